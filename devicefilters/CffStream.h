#pragma once

#include "ffmpegbridge/ffMpegBridge.h"

class CMediaMuxer;

// The FFmpeg side of a track: one stream of the output context and the
// encoder that feeds it. The stream belongs to the context; the encoder, its
// options and the packet belong to this object.
class CffStream {
public:
    CffStream(CMediaMuxer* owner, AVFormatContext* context, AVCodecID codecId);
    CffStream(const CffStream&) = delete;
    CffStream& operator=(const CffStream&) = delete;
    virtual ~CffStream();

    virtual bool Open();
    virtual bool SetUpCodec() = 0;
    virtual bool OpenCodec();
    virtual bool PrepareBuffers() = 0;
    virtual void ChooseEncoderFormat(const AVCodec*) {}
    virtual void CloseCodec();
    virtual bool Write(const BYTE* data, DWORD size, double start, double duration);
    virtual bool Encode(const BYTE* data, DWORD size, double start, double duration) = 0;
    // Sends a frame, or the end of the stream when frame is null, and writes
    // every packet the encoder hands back.
    virtual bool EncodeFrame(const AVFrame* frame);
    virtual bool WritePackets();
    virtual bool Flush();

    AVStream* GetStream() const { return mStream; }
    AVCodecContext* GetCodecContext() const { return mCodec; }

protected:
    // Records "what: FFmpeg's reason" as the writer's error; returns false.
    bool Fail(const char* what, int code);
    void SetOption(const char* key, const char* value);
    void SetOption(const char* key, double value);

    CMediaMuxer* mMuxer;
    AVFormatContext* mContext;
    AVCodecID mCodecId;
    AVStream* mStream;
    AVCodecContext* mCodec;
    AVDictionary* mOptions;
    AVPacket* mPacket;
    bool mFlushed;
};
