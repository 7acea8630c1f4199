#pragma once

// How the movie services turn decoded pictures into the offscreen picture.
extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <cstdint>

namespace movietoolbox {

// The CPUs this process may run on.
int ProcessCpus();

// The threads the decoder may use: the CPUs this process may run on, at
// most kMaxWorkerThreads.
int WorkerThreads();

// Frame threads beyond four gave little more speed to the conversion road,
// whose other stages run one thread each, and each holds a few more decoded
// pictures (some 3.5 MB at 720p): the process's peak memory grows by as much.
enum { kMaxWorkerThreads = 4 };

// Two bands halve the conversion on the streaming thread; more only moved the
// picture through more CPUs' caches, costing CPU time for no gain in speed.
enum { kConverterThreads = 2 };

// The second band pays only with CPUs to spare beyond the decoder's threads
// and the road's other busy stages (the streaming thread and both encoders):
// with fewer, its thread waits for a CPU they hold, and the streaming thread
// waits for it (on 4 CPUs a conversion took 2.5 times its CPU time).
enum { kBandedCpus = kMaxWorkerThreads + 4 };

// kConverterThreads on kBandedCpus CPUs or more, else one.
int ConverterThreads();

// Converts decoded pictures into a caller's picture memory in bands of rows
// over libswscale's own threads; the result is the same as one pass's.
class PictureConverter {
public:
    PictureConverter() = default;
    PictureConverter(const PictureConverter&) = delete;
    PictureConverter& operator=(const PictureConverter&) = delete;
    ~PictureConverter();

    // The frame into rows of rowBytes at base, width x height of the format; false when it cannot.
    bool Convert(const AVFrame* frame, uint8_t* base, int rowBytes, int width, int height,
                 AVPixelFormat format);

private:
    bool Prepare(const AVFrame* frame, int width, int height, AVPixelFormat format);

    SwsContext* mContext = nullptr;
    int mSourceWidth = 0, mSourceHeight = 0, mWidth = 0, mHeight = 0;
    AVPixelFormat mSourceFormat = AV_PIX_FMT_NONE, mFormat = AV_PIX_FMT_NONE;
};

} // namespace movietoolbox
