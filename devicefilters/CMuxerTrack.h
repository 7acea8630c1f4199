/*
 * Declares what CMediaMuxer needs from a track, whatever encoder stands behind it: the muxer sets
 * format and bit rate, opens the track, writes to it and closes it before deleting it. The video
 * and audio classes add only the stored format, and concrete tracks implement the rest.
 */
#pragma once

#include "basicutils/video/EColorFormat.h"

#include <windows.h>

class CMediaMuxer;

// One elementary stream of a media writer. Times are in seconds.
class CMuxerTrack {
public:
    explicit CMuxerTrack(CMediaMuxer* owner);
    CMuxerTrack(const CMuxerTrack&) = delete;
    CMuxerTrack& operator=(const CMuxerTrack&) = delete;
    // Virtual because the muxer deletes tracks through the video and audio base classes.
    virtual ~CMuxerTrack();

    virtual bool Open() = 0;
    virtual bool IsOpen() = 0;
    virtual void Close() = 0;
    virtual bool Write(const BYTE* data, DWORD size, double start, double duration) = 0;
    // Hands out what the encoder still holds; called once before the trailer.
    virtual bool Flush() { return true; }

    void SetBitRate(int bitRate) { mBitRate = bitRate; }
    int GetBitRate() const { return mBitRate; }
    CMediaMuxer* GetOwner() const { return mOwner; }

protected:
    // Not owned: the muxer creates and deletes its tracks, so it outlives them.
    CMediaMuxer* mOwner;
    // Zero until SetBitRate is called; CffAudioTrack refuses to open with zero.
    int mBitRate;
};

class CMuxerVideoTrack : public CMuxerTrack {
public:
    explicit CMuxerVideoTrack(CMediaMuxer* owner);

    void SetFormat(WORD width, WORD height, int topDown, double fps, EColorFormat colour, double aspect);
    WORD GetWidth() const { return mWidth; }
    WORD GetHeight() const { return mHeight; }
    int GetTopDown() const { return mTopDown; }
    double GetFrameRate() const { return mFrameRate; }
    double GetAspectRatio() const { return mAspectRatio; }
    EColorFormat GetColor() const { return mColor; }

protected:
    WORD mWidth;
    WORD mHeight;
    // Nonzero when the first row in memory is the top one.
    int mTopDown;
    double mFrameRate;
    double mAspectRatio;
    EColorFormat mColor;
};

class CMuxerAudioTrack : public CMuxerTrack {
public:
    explicit CMuxerAudioTrack(CMediaMuxer* owner);

    void SetFormat(int sampleRate, WORD channels, WORD bits);
    int GetSampleRate() const { return mSampleRate; }
    WORD GetChannels() const { return mChannels; }
    WORD GetBits() const { return mBits; }

protected:
    int mSampleRate;
    WORD mChannels;
    WORD mBits;
};
