#pragma once

#include "basicutils/framework/CHandle.h"
#include "devicefilters/CMuxerTrack.h"
#include "devicefilters/CffStream.h"

// Video through an FFmpeg encoder. Frames are numbered by a counter that
// starts at each Open, in the encoder's time base; the sample times are not
// used, so the file plays at the configured frame rate.
class CffVideoTrack : public CMuxerVideoTrack, public CffStream {
public:
    CffVideoTrack(CMediaMuxer* owner, AVFormatContext* context, AVCodecID codecId);
    ~CffVideoTrack() override;

    bool Open() override;
    bool IsOpen() override { return mCodec != nullptr && mFrame != nullptr; }
    void Close() override;
    bool Write(const BYTE* data, DWORD size, double start, double duration) override;
    bool Flush() override { return CffStream::Flush(); }

    bool SetUpCodec() override;
    void ChooseEncoderFormat(const AVCodec* encoder) override;
    bool PrepareBuffers() override;
    bool Encode(const BYTE* data, DWORD size, double start, double duration) override;

    // Between the system's colour formats and FFmpeg's pixel formats;
    // AV_PIX_FMT_NONE and 0 where there is no counterpart.
    static AVPixelFormat ColorToPixelFormat(EColorFormat colour);
    static EColorFormat PixelFormatToColor(AVPixelFormat format);
    // The encoder's time base for a frame rate: 90 kHz ticks per frame,
    // reduced to a denominator the encoders accept.
    static AVRational FrameRateToTimeBase(double fps);

private:
    // The planes of a picture the way the filters lay them out; the bytes it takes.
    int FillPicture(const BYTE* data, AVPixelFormat format, uint8_t* planes[4], int strides[4]) const;

    EColorFormat mEncoderColor;
    CHandle mConversionBuffer;
    AVFrame* mFrame;
    SwsContext* mScaler;
    int64_t mFrameCount;
};
