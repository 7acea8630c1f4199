#pragma once

#include "platform/standins/ImageCompression.h"

#include <windows.h>

// Compresses samples into a new track of a movie the caller made: the media
// collects them while it runs and is placed in the track, from the time of
// its first sample, when the track closes.
class CQuickTimeTrackEncoder {
public:
    enum : TimeScale { kDefaultTimeScale = 600 };

    CQuickTimeTrackEncoder();
    CQuickTimeTrackEncoder(const CQuickTimeTrackEncoder&) = delete;
    CQuickTimeTrackEncoder& operator=(const CQuickTimeTrackEncoder&) = delete;
    virtual ~CQuickTimeTrackEncoder();

    virtual bool IsOpen() const { return false; }
    // Opens the track when there is none.
    virtual bool Open();
    virtual void Close() {}
    virtual bool OpenTrack() = 0;
    // A sample of the bytes, from start for duration seconds.
    virtual bool Encode(const BYTE* data, DWORD length, double start, double duration) = 0;

    void SetMovie(Movie movie) { mMovie = movie; }
    Movie GetMovie() const { return mMovie; }
    Track GetTrack() const { return mTrack; }
    Media GetMedia() const { return mMedia; }
    void SetFormat(OSType format) { mFormat = format; }
    OSType GetFormat() const { return mFormat; }
    TimeScale GetTimeScale() const { return mTimeScale; }

    // Ends the edits and places the whole media in the track.
    void CloseTrack();
    // Times in seconds; the description is the current one when none is given.
    bool AddSample(Handle data, double start, double duration, short flags,
                   SampleDescriptionHandle description = nullptr);
    // Start and count in media units, each sample lasting one.
    bool AddSample(Handle data, TimeValue start, LONG count, short flags,
                   SampleDescriptionHandle description = nullptr);
    void SetSampleDescription(SampleDescriptionHandle description) { mDescription = description; }

    void Start() { mRunning = true; }
    void Stop() { mRunning = false; }
    bool IsStopped() const { return !mRunning; }

protected:
    Movie mMovie;
    Track mTrack;
    Media mMedia;
    OSType mFormat;
    TimeScale mTimeScale;
    TimeValue mStartOffset; // of the first sample, media units
    TimeValue mEnd;         // of the last sample, media units, after the offset
    bool mHasSamples;
    SampleDescriptionHandle mDescription;
    bool mRunning;

private:
    bool Add(Handle data, TimeValue start, TimeValue duration, LONG count, short flags,
             SampleDescriptionHandle description);
};
