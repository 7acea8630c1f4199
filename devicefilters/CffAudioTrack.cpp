/*
 * Cuts a stream of 16-bit PCM into encoder frames. Buffers of any size gather in mPending; Encode
 * takes whole frames from it, EncodeSamples converts and stamps each one, and CffStream encodes
 * it. Flush must come before Close, which throws away whatever is still pending. mFrameBytes,
 * fixed in PrepareBuffers, ties the steps together.
 */
#include "devicefilters/CffAudioTrack.h"

#include <cstring>
#include <vector>

CffAudioTrack::CffAudioTrack(CMediaMuxer* owner, AVFormatContext* context, AVCodecID codecId)
    : CMuxerAudioTrack(owner), CffStream(owner, context, codecId), mFrameBytes(0), mFrame(nullptr),
      mResampler(nullptr), mSampleCount(0), mSmallLastFrame(false) {}

// Named with its class because virtual calls no longer reach a subclass from a destructor.
CffAudioTrack::~CffAudioTrack() { CffAudioTrack::Close(); }

DWORD CffAudioTrack::GetFrameBytes(int frameSize, int sampleRate, int channels) {
    // Two bytes per sample and channel: 1024 samples of stereo make 1024 * 2 * 2 = 4096 bytes.
    // Without a frame size, 48000 Hz stereo gives 2 * 48000 * 2 / 4 = 48000 bytes, a quarter of a
    // second.
    if (frameSize > 1)
        return static_cast<DWORD>(frameSize) * channels * 2;
    return static_cast<DWORD>(channels) * sampleRate * 2 / 4;
}

bool CffAudioTrack::Open() { return CffStream::Open(); }

bool CffAudioTrack::Write(const BYTE* data, DWORD size, double start, double duration) {
    return CffStream::Write(data, size, start, duration);
}

void CffAudioTrack::Close() {
    ff_av_frame_free(&mFrame);
    ff_swr_free(&mResampler);
    mPending.Clean();
    CloseCodec();
}

bool CffAudioTrack::SetUpCodec() {
    if (!mSampleRate || !mChannels || !mBits || !mBitRate)
        return Fail("The audio format is incomplete", 0);
    AVCodecContext* c = mCodec;
    c->codec_type = AVMEDIA_TYPE_AUDIO;
    c->codec_id = mCodecId;
    c->bit_rate = mBitRate;
    c->sample_rate = mSampleRate;
    ff_av_channel_layout_default(&c->ch_layout, mChannels);
    c->strict_std_compliance = 0;
    c->thread_count = 1;
    // One tick is one sample, so the running sample count serves directly as the timestamp.
    c->time_base = AVRational{1, mSampleRate};
    return true;
}

// Prefers 16-bit interleaved samples, which need no change of format; otherwise the encoder's
// first listed format is used and the resampler converts to it.
void CffAudioTrack::ChooseEncoderFormat(const AVCodec* encoder) {
    mCodec->sample_fmt = AV_SAMPLE_FMT_S16;
    mSmallLastFrame = encoder && (encoder->capabilities &
                                  (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE));
    if (!encoder || !encoder->sample_fmts)
        return;
    for (const AVSampleFormat* format = encoder->sample_fmts; *format != AV_SAMPLE_FMT_NONE; ++format)
        if (*format == AV_SAMPLE_FMT_S16)
            return;
    mCodec->sample_fmt = encoder->sample_fmts[0];
}

bool CffAudioTrack::PrepareBuffers() {
    mSampleCount = 0;
    // The encoder fills in frame_size when it is opened, so this has to run after that.
    mFrameBytes = GetFrameBytes(mCodec->frame_size, mSampleRate, mChannels);
    mFrame = ff_av_frame_alloc();
    if (!mFrame)
        return Fail("No audio frame", 0);
    mFrame->format = mCodec->sample_fmt;
    mFrame->ch_layout = mCodec->ch_layout;
    mFrame->sample_rate = mSampleRate;
    // Must be set before the buffer is requested, because its size follows from the count, format
    // and layout.
    mFrame->nb_samples = static_cast<int>(mFrameBytes / (mChannels * 2));
    int result = ff_av_frame_get_buffer(mFrame, 0);
    if (result < 0)
        return Fail("No audio frame", result);

    AVChannelLayout input;
    ff_av_channel_layout_default(&input, mChannels);
    // Input and output rates are equal, so each conversion gives as many samples as it takes.
    result = ff_swr_alloc_set_opts2(&mResampler, &mCodec->ch_layout, mCodec->sample_fmt, mSampleRate, &input,
                                    AV_SAMPLE_FMT_S16, mSampleRate, 0, nullptr);
    if (result >= 0)
        result = ff_swr_init(mResampler);
    if (result < 0)
        return Fail("The audio samples cannot be converted", result);
    return true;
}

// The start and duration are ignored: time follows from the samples alone, so gaps between buffers
// are not reproduced.
bool CffAudioTrack::Encode(const BYTE* data, DWORD size, double, double) {
    if (size && !data)
        return Fail("An audio buffer is missing", 0);
    mPending.Append(data, size);
    DWORD used = 0;
    int samples = static_cast<int>(mFrameBytes / (mChannels * 2));
    bool written = true;
    // With 4096-byte frames, 10000 pending bytes give two frames; the remaining 1808 move to the
    // front for the next call.
    while (written && mPending.GetSize() - used >= mFrameBytes) {
        written = EncodeSamples(mPending.GetPtr(used), samples);
        used += mFrameBytes;
    }
    if (!written) {
        // Nothing after a refused frame reaches the file; kept, it would
        // outgrow the one frame the flush encodes.
        mPending.SetSize(0);
        return false;
    }
    DWORD left = mPending.GetSize() - used;
    if (used && left)
        std::memmove(mPending.GetBuffer(), mPending.GetPtr(used), left);
    mPending.SetSize(left);
    return written;
}

bool CffAudioTrack::EncodeSamples(const BYTE* pcm, int samples) {
    // The frame holds one encoder frame of samples, no more.
    if (samples > static_cast<int>(mFrameBytes / (mChannels * 2)))
        return Fail("More audio samples than one frame holds", 0);
    // The encoder may still hold a reference to the last frame's data, which must not be
    // overwritten.
    int result = ff_av_frame_make_writable(mFrame);
    if (result < 0)
        return Fail("No audio frame", result);
    mFrame->nb_samples = samples;
    const uint8_t* in[1] = {pcm};
    result = ff_swr_convert(mResampler, mFrame->data, samples, in, samples);
    if (result < 0)
        return Fail("The audio samples cannot be converted", result);
    mFrame->pts = mSampleCount;
    mSampleCount += samples;
    return EncodeFrame(mFrame);
}

bool CffAudioTrack::Flush() {
    if (!mCodec || !mFrame || mFlushed)
        return true;
    DWORD sampleBytes = static_cast<DWORD>(mChannels) * 2;
    // Encode leaves less than one frame behind, so the tail fits. The division drops an incomplete
    // last sample.
    int samples = static_cast<int>(mPending.GetSize() / sampleBytes);
    bool written = true;
    if (samples > 0) {
        if (mSmallLastFrame) {
            written = EncodeSamples(mPending.GetBuffer(), samples);
        } else {
            // Encoders that insist on full frames get the tail filled up with zeros, which is
            // silence: 300 stereo samples are 1200 bytes of a 4096-byte frame.
            std::vector<BYTE> padded(mFrameBytes, 0);
            std::memcpy(padded.data(), mPending.GetBuffer(), samples * sampleBytes);
            written = EncodeSamples(padded.data(), static_cast<int>(mFrameBytes / sampleBytes));
        }
    }
    mPending.SetSize(0);
    // The encoder is flushed even when the tail failed, since the call stands before the &&.
    return CffStream::Flush() && written;
}
