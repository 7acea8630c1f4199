#pragma once

#include "basicutils/framework/CHandle.h"
#include "devicefilters/CMuxerTrack.h"
#include "devicefilters/CffStream.h"

// 16-bit interleaved PCM through an FFmpeg encoder. PCM gathers until one
// encoder frame is complete; samples are converted to the encoder's sample
// format and stamped with the count of samples written before them. The
// tail that never filled a frame is encoded when the track is flushed.
class CffAudioTrack : public CMuxerAudioTrack, public CffStream {
public:
    CffAudioTrack(CMediaMuxer* owner, AVFormatContext* context, AVCodecID codecId);
    ~CffAudioTrack() override;

    bool Open() override;
    bool IsOpen() override { return mCodec != nullptr && mFrame != nullptr; }
    void Close() override;
    bool Write(const BYTE* data, DWORD size, double start, double duration) override;
    bool Flush() override;

    bool SetUpCodec() override;
    void ChooseEncoderFormat(const AVCodec* encoder) override;
    bool PrepareBuffers() override;
    bool Encode(const BYTE* data, DWORD size, double start, double duration) override;

    // Bytes of PCM per encoder call: whole encoder frames, or a quarter of a
    // second for encoders without a frame size.
    static DWORD GetFrameBytes(int frameSize, int sampleRate, int channels);
    DWORD GetFrameBytes() const { return mFrameBytes; }
    DWORD GetPendingBytes() const { return mPending.GetSize(); }

private:
    bool EncodeSamples(const BYTE* pcm, int samples);

    CHandle mPending;
    DWORD mFrameBytes;
    AVFrame* mFrame;
    SwrContext* mResampler;
    int64_t mSampleCount;
    bool mSmallLastFrame;
};
