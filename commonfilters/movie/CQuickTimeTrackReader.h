#pragma once

#include "basicutils/video/EColorFormat.h"
#include "platform/standins/MovieToolbox.h"
#include "platform/standins/SoundConverter.h"

#include <windows.h>

#include <vector>

class CQuickTimeMovieReader;

// One track of an open movie, read by one decoder pin on its streaming
// thread. Times are media time units of the track; seconds on the movie's
// time line are (time + offset) / scale.
class CQuickTimeTrackReader {
public:
    CQuickTimeTrackReader(CQuickTimeMovieReader* owner, Movie movie, Track track, double tolerance);
    virtual ~CQuickTimeTrackReader();
    CQuickTimeTrackReader(const CQuickTimeTrackReader&) = delete;
    CQuickTimeTrackReader& operator=(const CQuickTimeTrackReader&) = delete;

    virtual bool IsOpen() const { return mOpen; }
    virtual bool Open();
    virtual void Close();
    virtual bool HasStarted() const { return mStarted; }
    virtual OSType GetType() const = 0;
    virtual void SetTime(double seconds);
    virtual double GetTime() const;
    // Reads the next sample into at most `capacity` bytes; false at the end.
    virtual bool ReadSample(BYTE* buffer, LONG capacity, LONG* length, double* start, double* stop,
                            bool* continuous) = 0;
    virtual void Pace();

    void SetStop(double seconds);
    double GetDurationSeconds() const;
    double GetEndSeconds() const;
    // True once the track has given its last sample (until it is moved).
    bool HasEnded() const { return mEnded; }
    LONG GetSampleSize() const { return mSampleSize; }
    double GetTolerance() const { return mTolerance; }

protected:
    TimeValue StopOrDuration() const;
    TimeValue ToMediaTime(double seconds) const;

    CQuickTimeMovieReader* const mOwner;
    Movie const mMovie;
    Track const mTrack;
    Media mMedia;
    LONG mSampleSize;
    TimeValue mOffset, mDuration, mStop, mCurrent, mNext;
    TimeScale mScale;
    volatile bool mStarted;
    volatile bool mEnded;
    bool mOpen;
    double mTolerance;
};

// Renders the movie frame by frame into an offscreen picture of a chosen
// RGB format.
class CQuickTimeVideoTrackReader : public CQuickTimeTrackReader {
public:
    CQuickTimeVideoTrackReader(CQuickTimeMovieReader* owner, Movie movie, Track track);
    ~CQuickTimeVideoTrackReader() override;

    bool Open() override;
    void Close() override;
    OSType GetType() const override { return VideoMediaType; }
    bool ReadSample(BYTE* buffer, LONG capacity, LONG* length, double* start, double* stop,
                    bool* continuous) override;

    // Takes effect at the next read.
    void SetPixelFormat(EColorFormat color);
    EColorFormat GetPixelFormat() const { return mColor; }
    WORD GetWidth() const { return mWidth; }
    WORD GetHeight() const { return mHeight; }
    double GetFrameRate() const { return mFrameRate; }

private:
    bool CreateOffscreen();
    void ReleaseOffscreen();

    EColorFormat mColor;
    EColorFormat mWorldColor;
    GWorldPtr mWorld;
    PixMapHandle mPixMap;
    CGrafPtr mSavedWorld;
    GDHandle mSavedDevice;
    WORD mWidth, mHeight;
    double mFrameRate;
    LONG mRowBytes;
    Ptr mPixels;
};

// Decodes the sound media to PCM of the track's channels, rate and sample size.
class CQuickTimeSoundTrackReader : public CQuickTimeTrackReader {
public:
    CQuickTimeSoundTrackReader(CQuickTimeMovieReader* owner, Movie movie, Track track);
    ~CQuickTimeSoundTrackReader() override;

    bool Open() override;
    void Close() override;
    OSType GetType() const override { return SoundMediaType; }
    void SetTime(double seconds) override;
    bool ReadSample(BYTE* buffer, LONG capacity, LONG* length, double* start, double* stop,
                    bool* continuous) override;

    // The PCM sample buffer size: half a second of sound at first, 1.2 times
    // larger on each later call (when a media sample did not fit).
    LONG GetBufferSize();
    // The size kept now, without growing it.
    LONG PeekBufferSize();
    short GetChannels() const { return mChannels; }
    short GetSampleBits() const { return mSampleBits; }
    ULONG GetSampleRate() const { return mSampleRate; }
    bool IsVariableBitRate() const { return mVbr; }
    LONG GetBytesPerSecond() const { return LONG(mSampleBits) * mChannels * LONG(mSampleRate) / 8; }

private:
    bool OpenConverter(OSType format, Handle wave, bool retry);
    bool LoadNextSample();
    static bool CALLBACK FillBufferData(SoundComponentDataPtr* data, void* refCon);
    bool ReadFixed(BYTE* buffer, LONG capacity, LONG* length, double* start, double* stop, bool* continuous);
    bool ReadVariable(BYTE* buffer, LONG capacity, LONG* length, double* start, double* stop);

    OSType mFormat;
    short mChannels, mSampleBits;
    ULONG mSampleRate;
    SoundConverter mConverter;
    bool mVbr;
    Handle mSampleBuffer;
    Ptr mSampleData;
    LONG mSampleBytes, mSampleFrames;
    LONG mBufferSize;
    DWORD mState; // bit 0: seek pending, bit 1: converting
    ExtendedSoundComponentData mData;
    std::vector<BYTE> mLeft; // converted bytes that did not fit the last output
    size_t mLeftStart;
    double mLeftTime;
};
