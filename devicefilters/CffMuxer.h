#pragma once

#include "devicefilters/CMediaMuxer.h"
#include "ffmpegbridge/ffMpegBridge.h"

// A media writer over an FFmpeg output context, reached only through the
// bridge loader. The profile subclasses fix the container and the codecs.
class CffMuxer : public CMediaMuxer {
public:
    enum { kDefaultVideoBitRate = 1000000, kDefaultAudioBitRate = 96000, kMaxFormatName = 16 };

    CffMuxer();
    ~CffMuxer() override;

    bool IsVideoFormatSupported(WORD width, WORD height, int topDown, double fps, EColorFormat colour,
                                double aspect) override;
    bool IsAudioFormatSupported(int sampleRate, WORD channels, WORD bits) override;
    bool IsOpen() override { return mContext != nullptr; }

    const char* GetFormatName() const { return mFormatName; }
    AVCodecID GetVideoCodecId() const { return mVideoCodecId; }
    AVCodecID GetAudioCodecId() const { return mAudioCodecId; }

protected:
    bool OpenContext() override;
    bool WriteHeader() override;
    bool PrepareClose() override;
    bool CloseContext() override;
    CMuxerVideoTrack* CreateVideoTrack() override;
    CMuxerAudioTrack* CreateAudioTrack() override;

    void SetFormatName(const char* name);
    // Records "what: FFmpeg's reason" as the error; returns false.
    bool FailWith(const char* what, int code);

public:
    // The system's code for an FFmpeg error of the file: E_FAIL for one
    // that is not about the file.
    static HRESULT FileResult(int code);

protected:
    char mFormatName[kMaxFormatName];
    AVFormatContext* mContext;
    bool mFileOpen;
    bool mHeaderWritten;
    AVCodecID mVideoCodecId;
    AVCodecID mAudioCodecId;
};
