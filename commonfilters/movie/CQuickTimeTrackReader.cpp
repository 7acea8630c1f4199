/*
 * Reads the video and sound tracks of an open QuickTime movie as timed samples: pictures are drawn
 * in a chosen RGB format, sound is converted to PCM. A read marks its track started, waits in
 * Pace, then takes the owner's lock, delivers data from mCurrent and moves the position on.
 * mCurrent is where delivery stands, mNext where the next frame or media sample is expected. Open
 * must come before reading, because it sets the scale, offset and duration that the time
 * conversions rest on. A failed read sets mEnded, which stays set until SetTime or Close.
 */
#include "commonfilters/movie/CQuickTimeTrackReader.h"

#include "basicutils/video/UColorSpace.h"
#include "commonfilters/movie/CQuickTimeMovieReader.h"
#include "commonfilters/movie/UQuickTimeUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Attempts at one media sample before the track gives up.
const int kSampleAttempts = 4;
// Growing the buffer is counted apart from failed reads, so a large sample does not use up
// kSampleAttempts. Past this limit a too small buffer counts as a failure, which keeps the loop
// finite.
const int kGrowAttempts = 32;
// Seconds.
const double kLongestHold = 1.0;
// Milliseconds.
const DWORD kHoldStep = 5;

// Tells ReadFixed whether the stored byte count of a media sample can go to the converter's size
// query as it is.
bool IsUncompressed(OSType f) {
    return f == FourCC('N', 'O', 'N', 'E') || f == FourCC('f', 'l', '3', '2') ||
           f == FourCC('f', 'l', '6', '4') || f == FourCC('i', 'n', '2', '4') ||
           f == FourCC('i', 'n', '3', '2') || f == FourCC('r', 'a', 'w', ' ') ||
           f == FourCC('t', 'w', 'o', 's') || f == FourCC('s', 'o', 'w', 't');
}

} // namespace

// ---------------------------------------------------------------------------

CQuickTimeTrackReader::CQuickTimeTrackReader(CQuickTimeMovieReader* owner, Movie movie, Track track,
                                             double tolerance)
    : mOwner(owner), mMovie(movie), mTrack(track), mMedia(GetTrackMedia(track)), mSampleSize(0), mOffset(0),
      mDuration(0), mStop(0), mCurrent(0), mNext(0), mScale(1), mStarted(false), mEnded(false), mOpen(false),
      mTolerance(tolerance) {}

CQuickTimeTrackReader::~CQuickTimeTrackReader() {}

bool CQuickTimeTrackReader::Open() {
    // Close is virtual, so reopening also releases what the derived reader holds.
    if (mOpen)
        Close();
    mOpen = mMovie && mTrack && mMedia;
    return mOpen;
}

// Stop, scale, offset and duration keep their values; the position and the state flags are reset.
void CQuickTimeTrackReader::Close() {
    mCurrent = mNext = 0;
    mStarted = false;
    mEnded = false;
    mOpen = false;
}

// Rounds to the nearest unit, removes the track offset and clamps to the range of TimeValue. With
// scale 600 and offset 300, 1.0 s gives 600 - 300 = 300, while 0.25 s gives -150 and so 0.
TimeValue CQuickTimeTrackReader::ToMediaTime(double seconds) const {
    const double t = std::floor(double(mScale) * seconds + 0.5) - mOffset;
    return TimeValue(std::max(0.0, std::min(t, 2147483647.0)));
}

// mNext is left alone on purpose: the video reader compares it with mCurrent to notice the move,
// and with the next frame's time to report a break in continuity.
void CQuickTimeTrackReader::SetTime(double seconds) {
    CSlvSingleLock lock(mOwner->GetLock(), true);
    const TimeValue t = ToMediaTime(seconds);
    if (t != mCurrent)
        mCurrent = t;
    // Cleared even when the time is unchanged, so that a track at its end can be read again after
    // a move.
    mEnded = false;
}

double CQuickTimeTrackReader::GetTime() const { return double(mCurrent + mOffset) / double(mScale); }

void CQuickTimeTrackReader::SetStop(double seconds) {
    CSlvSingleLock lock(mOwner->GetLock(), true);
    // Zero stands for "no stop"; StopOrDuration then falls back to the duration.
    mStop = seconds > 0 ? ToMediaTime(seconds) : 0;
}

// A stop at or past the end has no effect. With a duration of 6000, a stop of 4500 gives 4500, and
// a stop of 0 or 9000 gives 6000.
TimeValue CQuickTimeTrackReader::StopOrDuration() const {
    return mStop > 0 && mStop < mDuration ? mStop : mDuration;
}

// Counts from the start of the movie, not of the track: duration 6000 and offset 600 at scale 600
// give 11 s.
double CQuickTimeTrackReader::GetDurationSeconds() const {
    return double(mDuration + mOffset) / double(mScale);
}

double CQuickTimeTrackReader::GetEndSeconds() const {
    return double(StopOrDuration() + mOffset) / double(mScale);
}

// Holds a track that runs ahead of the slowest other track by more than its
// tolerance, for at most as long as it is too far ahead. A track is not
// paced against itself, nor against a track that has ended: either would
// hold it for nothing. The hold is short sleeps, each followed by a fresh
// look, so the track goes on as soon as the others have caught up: one sleep
// guessed from their speed overslept whenever the other track was held
// itself, and both waited. The hold is cut to a second, so that a stop never
// waits long for a sleeping pin.
void CQuickTimeTrackReader::Pace() {
    // A positive tolerance lets the track lead by that much; a negative one holds it until the
    // others lead. At 10.0 s against a reference of 9.2 s, video (0.5) may wait 0.3 s, while sound
    // (-0.2) goes on once the reference reaches 10.2 s.
    const double a = GetTime(), c = mTolerance;
    double b = 0;
    if (!mOwner->GetReferenceTime(this, &b) || b + c >= a)
        return;
    const DWORD longest = DWORD(std::lround(std::min(a - b - c, kLongestHold) * 1000));
    // The last sleep is cut to what remains: a hold of 12 ms sleeps 5, 5 and 2.
    for (DWORD held = 0; held < longest && mOwner->GetReferenceTime(this, &b) && b + c < a; held += kHoldStep)
        Sleep(std::min(kHoldStep, longest - held));
}

// ---------------------------------------------------------------------------

CQuickTimeVideoTrackReader::CQuickTimeVideoTrackReader(CQuickTimeMovieReader* owner, Movie movie, Track track)
    : CQuickTimeTrackReader(owner, movie, track, 0.5), mColor(kColorArgb32), mWorldColor(kColorUnknown),
      mWorld(nullptr), mPixMap(nullptr), mSavedWorld(nullptr), mSavedDevice(nullptr), mWidth(0), mHeight(0),
      mFrameRate(0), mRowBytes(0), mPixels(nullptr) {}

// Releasing the offscreen picture calls into the movie, so the movie must still be open when this
// reader is destroyed.
CQuickTimeVideoTrackReader::~CQuickTimeVideoTrackReader() { ReleaseOffscreen(); }

bool CQuickTimeVideoTrackReader::Open() {
    if (!CQuickTimeTrackReader::Open())
        return false;
    Fixed w = 0, h = 0;
    GetTrackDimensions(mTrack, &w, &h);
    // Fixed is 16.16, so the shift keeps the whole pixels and drops the fraction.
    mWidth = WORD(w >> 16);
    mHeight = WORD(h >> 16);
    if (!mWidth || !mHeight) {
        // The base Open has already set mOpen, so each later failure has to take it back.
        mOpen = false;
        return false;
    }
    const LONG count = GetMediaSampleCount(mMedia);
    mScale = GetMediaTimeScale(mMedia);
    mDuration = GetMediaDuration(mMedia);
    mOffset = GetTrackOffset(mTrack);
    if (mScale <= 0) {
        mOpen = false;
        return false;
    }
    // An average over the whole media: 300 samples in 6000 units at scale 600 last 10 s and give
    // 30 frames per second.
    mFrameRate = mDuration > 0 ? double(count) / (double(mDuration) / mScale) : 0;
    // An estimate from the track's size, for callers that need a buffer size before the first
    // read. CreateOffscreen replaces it with the real row bytes times the height of the movie box.
    mSampleSize = LONG(UColorSpace::GetLineSize(mColor, mWidth)) * mHeight;
    return true;
}

void CQuickTimeVideoTrackReader::Close() {
    ReleaseOffscreen();
    CQuickTimeTrackReader::Close();
}

void CQuickTimeVideoTrackReader::SetPixelFormat(EColorFormat color) {
    CSlvSingleLock lock(mOwner->GetLock(), true);
    // A format without a QuickTime counterpart leaves the current one in force.
    if (UQuickTimeUtils::GetPixelFormat(color) == 0)
        return;
    // The existing picture is not touched here. CreateOffscreen finds that mWorldColor differs and
    // rebuilds it at the next read.
    mColor = color;
    mSampleSize = LONG(UColorSpace::GetLineSize(mColor, mWidth)) * mHeight;
}

// Keeps the current picture while its format still matches; otherwise builds a new one and points
// the movie at it. The caller holds the owner's lock.
bool CQuickTimeVideoTrackReader::CreateOffscreen() {
    if (mWorld && mWorldColor == mColor)
        return true;
    ReleaseOffscreen();
    Rect box;
    // The picture covers the whole movie box, which can differ from the track's own dimensions.
    GetMovieBox(mMovie, &box);
    if (QTNewGWorld(&mWorld, UQuickTimeUtils::GetPixelFormat(mColor), &box, nullptr, nullptr, 0) != noErr) {
        mWorld = nullptr;
        return false;
    }
    mPixMap = GetGWorldPixMap(mWorld);
    // The base address taken below is good only while the pixels stay locked, so they remain
    // locked until ReleaseOffscreen.
    if (!LockPixels(mPixMap)) {
        ReleaseOffscreen();
        return false;
    }
    mRowBytes = QTGetPixMapHandleRowBytes(mPixMap);
    mPixels = GetPixBaseAddr(mPixMap);
    // The movie's former world has to be fetched before it is replaced, as ReleaseOffscreen puts
    // it back.
    GetMovieGWorld(mMovie, &mSavedWorld, &mSavedDevice);
    SetMovieGWorld(mMovie, mWorld, nullptr);
    mWorldColor = mColor;
    mSampleSize = LONG(mRowBytes) * (box.bottom - box.top);
    return true;
}

void CQuickTimeVideoTrackReader::ReleaseOffscreen() {
    if (!mWorld)
        return;
    // The movie must leave this world before it is disposed of, or it would go on drawing into
    // freed memory.
    SetMovieGWorld(mMovie, mSavedWorld, mSavedDevice);
    UnlockPixels(mPixMap);
    DisposeGWorld(mWorld);
    mWorld = nullptr;
    mPixMap = nullptr;
    mPixels = nullptr;
    mWorldColor = kColorUnknown;
}

bool CQuickTimeVideoTrackReader::ReadSample(BYTE* buffer, LONG capacity, LONG* length, double* start,
                                            double* stop, bool* continuous) {
    // Started before pacing: the other tracks pace against this one from its first read.
    mStarted = true;
    // Pacing comes before the lock: sleeping with the owner's lock held would keep the other
    // tracks from reading and catching up.
    Pace();
    CSlvSingleLock lock(mOwner->GetLock(), true);
    if (!mOpen || mCurrent >= StopOrDuration() || !CreateOffscreen()) {
        mEnded = true;
        return false;
    }
    const OSType eyes = VisualMediaCharacteristic;
    // When the position is where the last frame ended, the search steps to the next frame; after a
    // move it looks for a media sample. nextTimeEdgeOK lets a frame that begins exactly at
    // mCurrent count.
    const short flags =
        mCurrent == mNext ? (nextTimeStep | nextTimeEdgeOK) : (nextTimeMediaSample | nextTimeEdgeOK);
    TimeValue t = -1, duration = 0;
    GetMovieNextInterestingTime(mMovie, flags, 1, &eyes, mCurrent, fixed1, &t, &duration);
    // t keeps its -1 when nothing is found. A duration below 1 is refused as well, since the
    // position would not advance and the same frame would come again.
    if (t < 0 || duration < 1 || (mStop > 0 && t >= mStop)) {
        mEnded = true;
        return false;
    }
    // Checked after CreateOffscreen, which sets the real size. A picture that does not fit ends
    // the track instead of being delivered in part.
    if (mSampleSize > capacity) {
        mEnded = true;
        return false;
    }
    // The frame is drawn straight into the sample when the buffer can take
    // the picture's rows; else into the offscreen picture and copied.
    Rect box;
    GetMovieBox(mMovie, &box);
    GWorldPtr target = nullptr;
    // Wraps the caller's memory using the row bytes of the offscreen picture, so both ways of
    // drawing yield the same layout and mSampleSize.
    if (QTNewGWorldFromPtr(&target, UQuickTimeUtils::GetPixelFormat(mColor), &box, nullptr, nullptr, 0,
                           buffer, mRowBytes) != noErr)
        target = nullptr;
    if (target)
        SetMovieGWorld(mMovie, target, nullptr);
    SetMovieTimeValue(mMovie, t);
    if (GetMoviesError() == noErr) {
        for (int i = 0; i < 3; ++i) {
            MoviesTask(mMovie, 0);
            if (GetMoviesError() == noErr)
                break;
        }
    }
    const OSErr drawn = GetMoviesError();
    if (target) {
        // The buffer belongs to the caller and may be gone by the next read, so the movie goes
        // back to the offscreen picture before the wrapper is disposed of.
        SetMovieGWorld(mMovie, mWorld, nullptr);
        DisposeGWorld(target);
    }
    if (drawn != noErr) {
        mEnded = true;
        return false;
    }
    if (!target)
        memcpy(buffer, mPixels, size_t(mSampleSize));
    *length = mSampleSize;
    *start = double(t + mOffset) / mScale;
    *stop = double(t + duration + mOffset) / mScale;
    *continuous = t == mNext;
    // Both move to the end of this frame, so the next read steps on from here. A frame at 40
    // lasting 20 units leaves them at 60.
    mCurrent = mNext = t + duration;
    return true;
}

// ---------------------------------------------------------------------------

CQuickTimeSoundTrackReader::CQuickTimeSoundTrackReader(CQuickTimeMovieReader* owner, Movie movie, Track track)
    : CQuickTimeTrackReader(owner, movie, track, -0.2), mFormat(0), mChannels(0), mSampleBits(0),
      mSampleRate(0), mConverter(nullptr), mVbr(false), mSampleBuffer(nullptr), mSampleData(nullptr),
      mSampleBytes(0), mSampleFrames(0), mBufferSize(0), mState(0), mData{}, mLeftStart(0), mLeftTime(0) {}

CQuickTimeSoundTrackReader::~CQuickTimeSoundTrackReader() { Close(); }

// Takes the format from the first sample description and opens a converter for it. The
// descriptions are needed just for this, so both handles are released before the result is judged.
bool CQuickTimeSoundTrackReader::Open() {
    if (!CQuickTimeTrackReader::Open())
        return false;
    mScale = GetMediaTimeScale(mMedia);
    mDuration = GetMediaDuration(mMedia);
    mOffset = GetTrackOffset(mTrack);
    Handle description = NewHandle(0);
    if (!description || mScale <= 0) {
        DisposeHandle(description);
        mOpen = false;
        return false;
    }
    GetMediaSampleDescription(mMedia, 1, description);
    // The fields are read through a cast, so the handle must hold at least a whole
    // SoundDescription.
    if (GetHandleSize(description) < LONG(sizeof(SoundDescription))) {
        DisposeHandle(description);
        mOpen = false;
        return false;
    }
    SoundDescriptionHandle sound = reinterpret_cast<SoundDescriptionHandle>(description);
    mFormat = (*sound)->dataFormat;
    mChannels = (*sound)->numChannels;
    mSampleBits = (*sound)->sampleSize;
    // The rate is 16.16 fixed point; the whole part is kept here and shifted back in
    // OpenConverter.
    mSampleRate = (*sound)->sampleRate >> 16;
    mVbr = (*sound)->compressionID == variableCompression;
    Handle wave = nullptr;
    if (GetSoundDescriptionExtension(sound, &wave, siDecompressionParams) != noErr)
        wave = nullptr;
    bool ok = mChannels > 0 && mSampleRate > 0 && OpenConverter(mFormat, wave, false);
    // Second chance for 16-bit 'raw ' sound, opened as 'twos'. With retry set, paramErr from the
    // decompression parameters is no longer tolerated.
    if (!ok && mFormat == FourCC('r', 'a', 'w', ' ') && mSampleBits == 16)
        ok = OpenConverter(FourCC('t', 'w', 'o', 's'), wave, true);
    DisposeHandle(wave);
    DisposeHandle(description);
    if (!ok) {
        Close();
        return false;
    }
    // PeekBufferSize is used because GetBufferSize would enlarge the size as a side effect.
    mSampleSize = PeekBufferSize();
    return true;
}

// Sets up a conversion that changes the format alone; channels, sample size and rate stay those of
// the media. Each failure closes the converter and clears mConverter, so that Open can try again
// and Close has nothing left to end.
bool CQuickTimeSoundTrackReader::OpenConverter(OSType format, Handle wave, bool retry) {
    SoundComponentData in{}, out{};
    in.format = format;
    in.numChannels = mChannels;
    in.sampleSize = mSampleBits;
    in.sampleRate = mSampleRate << 16;
    out = in;
    out.format = kSoundNotCompressed;
    if (SoundConverterOpen(&in, &out, &mConverter) != noErr) {
        mConverter = nullptr;
        return false;
    }
    if (wave) {
        const OSErr e = SoundConverterSetInfo(mConverter, siDecompressionParams, *wave);
        // siUnknownInfoType just means that the decoder does not take such parameters, so
        // conversion can go ahead without them.
        if (e != noErr && e != siUnknownInfoType && (retry || e != paramErr)) {
            SoundConverterClose(mConverter);
            mConverter = nullptr;
            return false;
        }
    }
    memset(&mData, 0, sizeof(mData));
    // These fields stay the same for the whole conversion. LoadNextSample fills in the buffer, its
    // size and the sample count each time.
    mData.desc.flags = kExtendedSoundData;
    mData.desc.format = format;
    mData.desc.numChannels = mChannels;
    mData.desc.sampleSize = mSampleBits;
    mData.desc.sampleRate = mSampleRate << 16;
    mData.recordSize = sizeof(ExtendedSoundComponentData);
    mData.extendedFlags = kExtendedSoundSampleCountNotValid | kExtendedSoundBufferSizeValid;
    if (mVbr) {
        SoundConverterSetInfo(mConverter, siClientAcceptsVBR, reinterpret_cast<void*>(1));
        mData.extendedFlags |= kExtendedSoundCommonFrameSizeValid;
    }
    if (SoundConverterBeginConversion(mConverter) != noErr) {
        SoundConverterClose(mConverter);
        mConverter = nullptr;
        return false;
    }
    mState = 2;
    return true;
}

void CQuickTimeSoundTrackReader::Close() {
    if (mConverter) {
        ULONG frames = 0, bytes = 0;
        SoundConverterEndConversion(mConverter, nullptr, &frames, &bytes);
        SoundConverterClose(mConverter);
        mConverter = nullptr;
    }
    // mSampleData points into this handle, so the two are cleared together.
    DisposeHandle(mSampleBuffer);
    mSampleBuffer = nullptr;
    mSampleData = nullptr;
    mSampleBytes = mSampleFrames = 0;
    mLeft.clear();
    mLeftStart = 0;
    mState = 0;
    CQuickTimeTrackReader::Close();
}

// Half a second, rounded down to a multiple of 256: 16-bit stereo at 44100 Hz has 176400 bytes per
// second, and 88200 becomes 88064. The minimum of 256 covers rates so low that rounding gives 0.
LONG CQuickTimeSoundTrackReader::PeekBufferSize() {
    if (mBufferSize == 0)
        mBufferSize = (GetBytesPerSecond() / 2) & ~255L;
    return std::max<LONG>(mBufferSize, 256);
}

LONG CQuickTimeSoundTrackReader::GetBufferSize() {
    if (mBufferSize == 0)
        return PeekBufferSize();
    // 88064 grows to 105677 and is cut to 105472. A size of 256 stays at 256, as 307 is cut back,
    // which is why LoadNextSample also considers the size the sample needs.
    mBufferSize = LONG(std::lround(mBufferSize * 1.2)) & ~255L;
    return std::max<LONG>(mBufferSize, 256);
}

// Moves forward to a media sample boundary, because media samples are fetched whole. Bit 0 of
// mState makes ReadVariable restart the converter; converted bytes still waiting belong to the old
// place and are dropped.
void CQuickTimeSoundTrackReader::SetTime(double seconds) {
    CSlvSingleLock lock(mOwner->GetLock(), true);
    TimeValue boundary = -1, duration = 0;
    GetMediaNextInterestingTime(mMedia, nextTimeMediaSample | nextTimeEdgeOK, ToMediaTime(seconds), fixed1,
                                &boundary, &duration);
    if (boundary >= 0) {
        mCurrent = mNext = boundary;
        mState |= 1;
    }
    mLeft.clear();
    mLeftStart = 0;
    mEnded = false;
}

// Fetches the media sample at mNext, moves mNext past it and describes it in mData. mCurrent is
// left to the callers, which still need it as the start time of their output.
bool CQuickTimeSoundTrackReader::LoadNextSample() {
    const TimeValue limit = StopOrDuration();
    bool loaded = false;
    if (mNext < limit) {
        int failures = 0, grows = 0;
        while (failures < kSampleAttempts) {
            // Also reached after a failed enlargement, when the handle is null and has to be
            // allocated again.
            if (!mSampleBuffer && !(mSampleBuffer = NewHandle(GetBufferSize())))
                break;
            LONG size = 0, count = 0;
            TimeValue sampleTime = 0, perSample = 0;
            const OSErr e = GetMediaSample(mMedia, mSampleBuffer, 0, &size, mNext, &sampleTime, &perSample,
                                           nullptr, nullptr, 0, &count, nullptr);
            if (e == bufferTooSmallErr && ++grows <= kGrowAttempts) {
                // The next buffer grows by the usual step, and at least to the sample.
                DisposeHandle(mSampleBuffer);
                mSampleBuffer = NewHandle(std::max<LONG>(GetBufferSize(), size));
                continue;
            }
            if (e != noErr || size <= 0 || perSample <= 0 || count <= 0) {
                ++failures;
                continue;
            }
            // Counted from the start the media reports, not from the time asked for: 1024 samples
            // of 1 unit at 2048 give 3072.
            mNext = sampleTime + count * perSample;
            mSampleData = *mSampleBuffer;
            mSampleBytes = size;
            mSampleFrames = count * perSample;
            loaded = true;
            break;
        }
    }
    if (loaded) {
        mData.desc.sampleCount = mSampleFrames;
        mData.desc.buffer = reinterpret_cast<uint8_t*>(mSampleData);
        mData.bufferSize = mSampleBytes;
        mData.commonFrameSize = mVbr ? mSampleBytes / std::max<LONG>(1, mSampleFrames) : 0;
    } else {
        // An empty record, so that the converter never sees the previous sample again once the
        // track has run out.
        mData.desc.sampleCount = 0;
        mData.desc.buffer = nullptr;
        mData.bufferSize = 0;
        mData.commonFrameSize = 0;
    }
    return loaded;
}

// Called by the converter inside ReadVariable, so the owner's lock is already held. The record
// handed out lives in the reader and is overwritten by the next call; false tells the converter
// that the source is exhausted.
bool CALLBACK CQuickTimeSoundTrackReader::FillBufferData(SoundComponentDataPtr* data, void* refCon) {
    CQuickTimeSoundTrackReader* self = static_cast<CQuickTimeSoundTrackReader*>(refCon);
    const bool loaded = self->LoadNextSample();
    *data = &self->mData.desc;
    return loaded;
}

bool CQuickTimeSoundTrackReader::ReadSample(BYTE* buffer, LONG capacity, LONG* length, double* start,
                                            double* stop, bool* continuous) {
    // Started before pacing: the other tracks pace against this one from its first read.
    mStarted = true;
    Pace();
    CSlvSingleLock lock(mOwner->GetLock(), true);
    const LONG block = LONG(mChannels) * mSampleBits / 8;
    // Cut to whole PCM frames, so that none is split between two reads: with 4 bytes per frame,
    // 1003 becomes 1000.
    capacity -= block > 0 ? capacity % block : 0;
    bool ok = false;
    if (mOpen && mConverter && capacity > 0) {
        if (mVbr) {
            *continuous = true;
            ok = ReadVariable(buffer, capacity, length, start, stop);
        } else {
            ok = ReadFixed(buffer, capacity, length, start, stop, continuous);
        }
    }
    // Set on failure as well as at the real end, so that other tracks do not wait for one that
    // gives nothing more.
    if (!ok)
        mEnded = true;
    return ok;
}

// Uncompressed media: one media sample converted at a time; what does not
// fit the output waits for the next read.
bool CQuickTimeSoundTrackReader::ReadFixed(BYTE* buffer, LONG capacity, LONG* length, double* start,
                                           double* stop, bool* continuous) {
    const double bytesPerSecond = double(std::max<LONG>(1, GetBytesPerSecond()));
    // Waiting bytes go out before anything new is fetched, or the sound would come out of order.
    if (mLeftStart < mLeft.size()) {
        const size_t n = std::min(size_t(capacity), mLeft.size() - mLeftStart);
        memcpy(buffer, mLeft.data() + mLeftStart, n);
        mLeftStart += n;
        *length = LONG(n);
        *start = mLeftTime;
        *stop = mLeftTime + double(n) / bytesPerSecond;
        mLeftTime = *stop;
        *continuous = true;
        return true;
    }
    *continuous = mCurrent == mNext || (mCurrent == 0 && mOffset != 0);
    if (!LoadNextSample())
        return false;
    // For other formats the size is reckoned as decoded PCM: 1024 frames of 16-bit stereo count as
    // 4096 bytes.
    const LONG inBytes =
        IsUncompressed(mFormat) ? mSampleBytes : mSampleFrames * mChannels * (mSampleBits / 8);
    ULONG inFrames = 0, inUsed = 0, outBytes = 0;
    if (SoundConverterGetBufferSizes(mConverter, (ULONG)inBytes, &inFrames, &inUsed, &outBytes) != noErr)
        return false;
    // Sized to the converter's own estimate before it writes, then cut to the bytes it really
    // made.
    mLeft.resize(outBytes);
    ULONG framesMade = 0, bytesMade = 0;
    if (SoundConverterConvertBuffer(mConverter, mSampleData, inFrames, mLeft.data(), &framesMade,
                                    &bytesMade) != noErr)
        return false;
    mLeft.resize(std::min<size_t>(bytesMade, mLeft.size()));
    const size_t n = std::min(size_t(capacity), mLeft.size());
    memcpy(buffer, mLeft.data(), n);
    // What lies beyond n waits for the next read: of 100000 converted bytes and a capacity of
    // 88064, 11936 remain.
    mLeftStart = n;
    *length = LONG(n);
    *start = double(mCurrent + mOffset) / mScale;
    *stop = n == mLeft.size() ? double(mNext + mOffset) / mScale : *start + double(n) / bytesPerSecond;
    mLeftTime = *stop;
    // Follows mNext only now, since the start time above needed the old position. It already
    // covers the whole media sample, even if part of it still waits in mLeft.
    mCurrent = mNext;
    return n > 0;
}

// Compressed media: the converter pulls media samples as it needs them.
bool CQuickTimeSoundTrackReader::ReadVariable(BYTE* buffer, LONG capacity, LONG* length, double* start,
                                              double* stop) {
    // A move is carried out here, on the reading side: ending and beginning the conversion empties
    // the converter, and setting mState to 2 clears the pending bit.
    if (mState & 1) {
        TimeValue boundary = -1, duration = 0;
        GetMediaNextInterestingTime(mMedia, nextTimeMediaSample | nextTimeEdgeOK, mCurrent, fixed1, &boundary,
                                    &duration);
        if (boundary < 0)
            return false;
        mCurrent = mNext = boundary;
        // What the converter holds from before the move belongs to the old place.
        ULONG frames = 0, bytes = 0;
        SoundConverterEndConversion(mConverter, nullptr, &frames, &bytes);
        if (SoundConverterBeginConversion(mConverter) != noErr)
            return false;
        mState = 2;
    }
    ULONG written = 0, frames = 0, flags = 0;
    // One call may pull several media samples through FillBufferData, or none if the converter
    // still holds enough. No output counts as the end.
    if (SoundConverterFillBuffer(mConverter, FillBufferData, this, buffer, (ULONG)capacity, &written, &frames,
                                 &flags) != noErr ||
        written == 0)
        return false;
    *length = LONG(written);
    *start = double(mCurrent + mOffset) / mScale;
    *stop = *start + double(written) / double(std::max<LONG>(1, GetBytesPerSecond()));
    // Advanced by the sound delivered, not to mNext, because the converter may have fetched ahead.
    // From 0 with no offset, 88200 bytes at 176400 per second are 0.5 s, or 22050 units at scale
    // 44100.
    mCurrent = TimeValue(std::floor(*stop * mScale + 0.5)) - mOffset;
    return true;
}
