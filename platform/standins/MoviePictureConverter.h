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

// The threads the decoder takes: as many as FFmpeg takes by itself on the
// CPUs this process may run on (one more than the CPUs when there are
// several, at most kMaxAutoThreads), so a conversion decodes as fast as
// ffmpeg does on the same CPUs.
int WorkerThreads();

// FFmpeg's ceiling on the threads it takes by itself.
enum { kMaxAutoThreads = 16 };

// Two bands halve the conversion on the streaming thread; more only moved the
// picture through more CPUs' caches, costing CPU time for no gain in speed.
enum { kConverterThreads = 2 };

// The second band pays only with CPUs to spare beyond the road's busy stages
// (the streaming thread, both encoders and the decoder's threads at work):
// with fewer, its thread waits for a CPU they hold, and the streaming thread
// waits for it (on 4 CPUs a conversion took 2.5 times its CPU time).
enum { kBandedCpus = 8 };

// kConverterThreads on kBandedCpus CPUs or more, else one.
int ConverterThreads();

// libswscale's fast YUV-to-RGB conversion truncates each channel, leaving
// every picture half a level darker on average; this brightness, half a step
// of 8-bit RGB in its units, makes it round to the nearest level instead.
enum { kRoundingBrightness = 128 };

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
    void RoundToRgb(AVPixelFormat source, AVPixelFormat format);

    SwsContext* mContext = nullptr;
    int mSourceWidth = 0, mSourceHeight = 0, mWidth = 0, mHeight = 0;
    AVPixelFormat mSourceFormat = AV_PIX_FMT_NONE, mFormat = AV_PIX_FMT_NONE;
};

} // namespace movietoolbox
