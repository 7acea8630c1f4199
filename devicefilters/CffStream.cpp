/*
 * Feeds one encoder and writes its packets to the shared output context. Open adds the stream,
 * lets the derived class configure the encoder, opens it and prepares the buffers. After that,
 * Write passes data to the derived Encode, which sends frames through EncodeFrame, and
 * WritePackets moves the finished packets to the file. Flush ends the encoder once, after which
 * Write refuses data.
 */
#include "devicefilters/CffStream.h"

#include "devicefilters/CffMuxer.h"

#include <cstdio>

CffStream::CffStream(CMediaMuxer* owner, AVFormatContext* context, AVCodecID codecId)
    : mMuxer(owner), mContext(context), mCodecId(codecId), mStream(nullptr), mCodec(nullptr),
      mOptions(nullptr), mPacket(nullptr), mFlushed(false) {}

// A derived Close may already have called CloseCodec; the FFmpeg free functions null the pointers
// they are given, so running it again does nothing.
CffStream::~CffStream() { CffStream::CloseCodec(); }

bool CffStream::Fail(const char* what, int code) {
    char reason[AV_ERROR_MAX_STRING_SIZE] = "";
    if (code < 0)
        ff_av_strerror(code, reason, sizeof reason);
    char text[CMediaMuxer::kMaxErrorText];
    std::snprintf(text, sizeof text, code < 0 ? "%s: %s" : "%s", what, reason);
    return mMuxer->Fail(text, CffMuxer::FileResult(code));
}

void CffStream::SetOption(const char* key, const char* value) { ff_av_dict_set(&mOptions, key, value, 0); }

void CffStream::SetOption(const char* key, double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    SetOption(key, text);
}

bool CffStream::Open() {
    if (!mContext)
        return Fail("No output context", 0);
    // Read before the stream is added, so the first stream gets id 0 and the second id 1.
    unsigned int id = mContext->nb_streams;
    mStream = ff_avformat_new_stream(mContext, nullptr);
    if (!mStream)
        return Fail("A stream could not be added", 0);
    mStream->id = static_cast<int>(id);
    mCodec = ff_avcodec_alloc_context3(nullptr);
    if (!mCodec)
        return Fail("No encoder context", 0);
    return SetUpCodec() && OpenCodec();
}

bool CffStream::OpenCodec() {
    const AVCodec* encoder = ff_avcodec_find_encoder(mCodecId);
    if (!encoder)
        return Fail("The encoder is not available", 0);
    // Must precede the opening, which fixes the pixel format.
    ChooseEncoderFormat(encoder);
    int result = ff_avcodec_open2(mCodec, encoder, &mOptions);
    // Opening leaves the options the encoder did not recognise in the dictionary; they are dropped
    // whether or not it succeeded.
    ff_av_dict_free(&mOptions);
    if (result < 0)
        return Fail("The encoder could not be opened", result);
    // Copied only after opening, since the encoder may fill in fields such as its extra data while
    // it opens.
    result = ff_avcodec_parameters_from_context(mStream->codecpar, mCodec);
    if (result < 0)
        return Fail("The stream parameters could not be set", result);
    // Only a proposal: the container may choose another time base when the header is written,
    // which is why WritePackets rescales.
    mStream->time_base = mCodec->time_base;
    mPacket = ff_av_packet_alloc();
    if (!mPacket)
        return Fail("No packet", 0);
    return PrepareBuffers();
}

void CffStream::CloseCodec() {
    ff_av_dict_free(&mOptions);
    ff_av_packet_free(&mPacket);
    ff_avcodec_free_context(&mCodec);
    mStream = nullptr;
}

bool CffStream::Write(const BYTE* data, DWORD size, double start, double duration) {
    // Refuses data before Open has finished and after Flush; no error text is recorded here.
    if (!mCodec || !mPacket || mFlushed)
        return false;
    return Encode(data, size, start, duration);
}

bool CffStream::EncodeFrame(const AVFrame* frame) {
    int result = ff_avcodec_send_frame(mCodec, frame);
    if (result < 0)
        return Fail("Encoding failed", result);
    // Emptying the encoder after each send makes room for the next frame.
    return WritePackets();
}

bool CffStream::WritePackets() {
    for (;;) {
        int result = ff_avcodec_receive_packet(mCodec, mPacket);
        // EAGAIN means the encoder wants more input, EOF that it is fully drained; both end the
        // loop normally.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            return Fail("Encoding failed", result);
        mPacket->stream_index = mStream->index;
        // A picture lasts one tick of the video time base; the container takes
        // the last picture's duration from its packet.
        if (mPacket->duration <= 0 && mCodec->codec_type == AVMEDIA_TYPE_VIDEO)
            mPacket->duration = 1;
        // With an encoder base of 1/25 and a stream base of 1/90000, time 3 becomes 10800.
        ff_av_packet_rescale_ts(mPacket, mCodec->time_base, mStream->time_base);
        // The tracks share one context, so each write is locked. The lock ends with the iteration
        // and is not held while the encoder works.
        CSlvSingleLock lock(mMuxer->GetFileLock(), true);
        // Takes over the packet's data and leaves the packet blank, ready for the next round.
        result = ff_av_interleaved_write_frame(mContext, mPacket);
        if (result < 0)
            return Fail("Writing to the output file failed", result);
    }
}

bool CffStream::Flush() {
    if (!mCodec || !mPacket || mFlushed)
        return true;
    // Set before sending, so a second Flush does not send the end of stream again, even if this
    // one failed.
    mFlushed = true;
    return EncodeFrame(nullptr);
}
