/*
 * Adds samples one after another to the media of a movie track and inserts that media into the
 * track when it closes. A derived OpenTrack has to set mTrack and mMedia and begin the media
 * edits, since Add refuses samples without a media. Both AddSample forms end in Add, which
 * maintains the offset and end that the next length and CloseTrack depend on.
 */
#include "graphengine/system/CQuickTimeTrackEncoder.h"

#include <cmath>

namespace {
TimeValue Round(double value) { return static_cast<TimeValue>(std::trunc(value + 0.5)); }
} // namespace

CQuickTimeTrackEncoder::CQuickTimeTrackEncoder()
    : mMovie(nullptr), mTrack(nullptr), mMedia(nullptr), mFormat(0), mTimeScale(kDefaultTimeScale),
      mStartOffset(0), mEnd(0), mHasSamples(false), mDescription(nullptr), mRunning(false) {}

CQuickTimeTrackEncoder::~CQuickTimeTrackEncoder() {}

bool CQuickTimeTrackEncoder::Open() { return mTrack || OpenTrack(); }

void CQuickTimeTrackEncoder::CloseTrack() {
    if (mMedia) {
        EndMediaEdits(mMedia);
        if (mHasSamples) {
            TimeScale movieScale = GetMovieTimeScale(mMovie);
            // The product needs 64 bits: an offset of 9000000 at scale 90000 times a movie scale
            // of 600 is 5400000000, which divides back to 60000.
            TimeValue at = static_cast<TimeValue>(int64_t(mStartOffset) * movieScale / mTimeScale);
            InsertMediaIntoTrack(mTrack, at, 0, GetMediaDuration(mMedia), fixed1);
        }
    }
    mTrack = nullptr;
    mMedia = nullptr;
    mStartOffset = 0;
    mEnd = 0;
    mHasSamples = false;
}

bool CQuickTimeTrackEncoder::Add(Handle data, TimeValue start, TimeValue duration, LONG count, short flags,
                                 SampleDescriptionHandle description) {
    if (!mMedia || !data)
        return false;
    if (!mHasSamples && start != 0)
        mStartOffset = start;
    if (AddMediaSample(mMedia, data, 0, static_cast<ULONG>(GetHandleSize(data)), duration,
                       description ? description : mDescription, count, flags, nullptr) != noErr)
        return false;
    mHasSamples = true;
    mEnd += duration * count;
    return true;
}

bool CQuickTimeTrackEncoder::AddSample(Handle data, double start, double duration, short flags,
                                       SampleDescriptionHandle description) {
    // Add has not stored the first sample's offset yet, so it is worked out here the same way.
    TimeValue offset = !mHasSamples && start != 0 ? Round(start * mTimeScale) : mStartOffset;
    // Measuring from the rounded end to what the media already holds keeps rounding errors from
    // adding up. At scale 600, samples of 1/7 second end at 86 and 171, so they last 86 and 85
    // units. A length of zero or less becomes 1.
    TimeValue length = Round((start + duration) * mTimeScale) - offset - mEnd;
    return Add(data, Round(start * mTimeScale), length > 0 ? length : 1, 1, flags, description);
}

bool CQuickTimeTrackEncoder::AddSample(Handle data, TimeValue start, LONG count, short flags,
                                       SampleDescriptionHandle description) {
    return count > 0 && Add(data, start, 1, count, flags, description);
}
