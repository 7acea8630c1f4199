/*
 * Hands sound and pictures from the filter's producer side to the export component, which pulls
 * them on the export thread. Receive() stores data under mLock and signals mFillEvent; GetData()
 * takes it out and signals mEmptyEvent, so each side can wait for the other. Sound passes through
 * a growing byte queue, video through two frame slots. mActive and mStopping end the waits: after
 * End() no new data is accepted but stored data can still be fetched, while Stop() deactivates the
 * track. Open() must succeed before Start(), since it creates the events and the description
 * handle.
 */
#include "commonfilters/movie/CQuickTimeTrackExport.h"

#include "basicutils/video/UColorSpace.h"
#include "commonfilters/movie/CQuickTimeExporter.h"
#include "commonfilters/movie/UQuickTimeUtils.h"
#include "windowsutils/CTracer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A producer waits at most 601 x 50 ms for room.
const int kReceiveWaits = 601;
const DWORD kReceiveWait = 50;
// One wait of the export thread in ms. Budgets are divided by the same 64 to get a number of
// waits.
const DWORD kEncodeWait = 64;
// The export thread waits for a first byte of sound at most this many times
// (about a minute) before the track ends.
const int kEmptyWaits = 940;

} // namespace

// ---------------------------------------------------------------------------

CQuickTimeTrackExport::CQuickTimeTrackExport()
    : mExporter(nullptr), mTrackId(0), mCodecType(0), mFillEvent(nullptr), mEmptyEvent(nullptr),
      mActive(false), mStopping(false) {}

CQuickTimeTrackExport::~CQuickTimeTrackExport() { CloseEvents(); }

void CQuickTimeTrackExport::Close() {
    // The source can only be removed while the component is open. Clearing mTrackId afterwards
    // makes a second Close() skip this.
    if (mTrackId && mExporter && mExporter->GetMovieExporter())
        MovieExportRemoveDataSource(mExporter->GetMovieExporter(), mTrackId);
    mTrackId = 0;
    CloseEvents();
}

void CQuickTimeTrackExport::Start() {
    mActive = true;
    mStopping = false;
}

void CQuickTimeTrackExport::Stop() {
    if (mActive) {
        mActive = false;
        mStopping = false;
    }
    // The flags are cleared before the events are set, so a woken thread sees the change and
    // leaves its loop. Both events are needed, as the producer and the export thread may each be
    // waiting.
    if (mFillEvent)
        SetEvent(mFillEvent);
    if (mEmptyEvent)
        SetEvent(mEmptyEvent);
}

void CQuickTimeTrackExport::End() {
    // mActive stays true so that GetData() can still hand out what is stored. Only the export
    // thread is woken; a waiting producer notices at its next 50 ms timeout.
    if (mActive)
        mStopping = true;
    if (mFillEvent)
        SetEvent(mFillEvent);
}

bool CQuickTimeTrackExport::OpenEvents() {
    CloseEvents();
    // Both are auto-reset events that start unsignaled. A signal set while nobody waits stays
    // until the next wait, so it may be stale; the waiting loops therefore test the real condition
    // again.
    mFillEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    mEmptyEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    return mFillEvent && mEmptyEvent;
}

void CQuickTimeTrackExport::CloseEvents() {
    if (mFillEvent)
        CloseHandle(mFillEvent);
    if (mEmptyEvent)
        CloseHandle(mEmptyEvent);
    mFillEvent = mEmptyEvent = nullptr;
}

bool CQuickTimeTrackExport::AddSource(OSType type, TimeScale scale) {
    if (!mExporter || !mExporter->GetMovieExporter())
        return false;
    // The component keeps this pointer as the callbacks' context, so the track must stay alive
    // until its source is removed or the export is over.
    return MovieExportAddDataSource(mExporter->GetMovieExporter(), type, scale, &mTrackId, PropertyProc,
                                    DataProc, this) == noErr;
}

OSErr CALLBACK CQuickTimeTrackExport::PropertyProc(void* refCon, LONG, OSType property, void* value) {
    return static_cast<CQuickTimeTrackExport*>(refCon)->GetProperty(property, value);
}

OSErr CALLBACK CQuickTimeTrackExport::DataProc(void* refCon, MovieExportGetDataParams* params) {
    return static_cast<CQuickTimeTrackExport*>(refCon)->GetData(params);
}

// ---------------------------------------------------------------------------

CQuickTimeAudioExport::CQuickTimeAudioExport()
    : mChannels(2), mBits(16), mSampleRate(22050), mFlag(0), mDescription(nullptr) {}

CQuickTimeAudioExport::~CQuickTimeAudioExport() { Close(); }

bool CQuickTimeAudioExport::Open() {
    if (!OpenEvents() || mChannels < 1 || mBits < 8 || mSampleRate < 1)
        return false;
    DisposeHandle(mDescription);
    mDescription = NewHandleClear(sizeof(SoundDescription));
    if (!mDescription)
        return false;
    SoundDescription* d = reinterpret_cast<SoundDescription*>(*mDescription);
    d->descSize = sizeof(SoundDescription);
    d->dataFormat = FourCC('s', 'o', 'w', 't');
    d->numChannels = mChannels;
    d->sampleSize = mBits;
    // The rate is 16.16 fixed point: 44100 becomes 2890137600, which fits an unsigned 32-bit value
    // but not a signed one.
    d->sampleRate = UnsignedFixed(mSampleRate) << 16;
    // With the sample rate as time scale, one time unit is one sample, which is why GetData()
    // reports a duration of 1 per sample.
    return AddSource(SoundMediaType, mSampleRate);
}

void CQuickTimeAudioExport::Close() {
    CQuickTimeTrackExport::Close();
    DisposeHandle(mDescription);
    mDescription = nullptr;
}

OSErr CQuickTimeAudioExport::GetProperty(OSType property, void* value) {
    switch (property) {
    case FourCC('c', 'd', 'e', 'c'):
        *static_cast<int32_t*>(value) = 0;
        return noErr;
    case FourCC('c', 'v', 'b', 'r'):
    case FourCC('u', 'c', 'f', 'g'):
        *static_cast<BYTE*>(value) = 0;
        return noErr;
    case scDataRateSettingsType:
    case scSpatialSettingsType:
    case scTemporalSettingsType:
        // Success without writing leaves the component's own values in place.
        return noErr;
    case scSoundChannelCountType:
        *static_cast<int16_t*>(value) = mChannels;
        return noErr;
    case scSoundCompressionType:
        *static_cast<OSType*>(value) = mCodecType;
        return noErr;
    case scSoundInputSampleRateType:
    case scSoundSampleRateType:
        *static_cast<UnsignedFixed*>(value) = UnsignedFixed(mSampleRate) << 16;
        return noErr;
    case scSoundSampleSizeType:
        *static_cast<int16_t*>(value) = mBits;
        return noErr;
    default:
        return paramErr;
    }
}

LONG CQuickTimeAudioExport::Buffered() {
    // The lock covers only the reading of the size; the producer may add more right after.
    CSlvSingleLock lock(mLock, true);
    return LONG(mReceive.size());
}

void CQuickTimeAudioExport::GetReceiveBuffer() {
    CTracer::Trace("CQuickTimeAudioExport::GetReceiveBuffer start");
    // The queue may hold 108 times BytesPerSecond() before the producer is slowed down. The check
    // comes before the append, so one block can take the queue past the limit.
    const size_t limit = size_t(BytesPerSecond()) * 108;
    for (int n = 0; n < kReceiveWaits && mActive && !mStopping && size_t(Buffered()) > limit; ++n)
        WaitForSingleObject(mEmptyEvent, kReceiveWait);
    CTracer::Trace("CQuickTimeAudioExport::GetReceiveBuffer end");
}

// A full buffer after the waits still takes the bytes: nothing is dropped.
bool CQuickTimeAudioExport::Receive(const BYTE* data, LONG length, double, double) {
    CTracer::Trace("CQuickTimeAudioExport::Receive start");
    GetReceiveBuffer();
    if (!mActive || mStopping || length < 0)
        return false;
    {
        CSlvSingleLock lock(mLock, true);
        mReceive.insert(mReceive.end(), data, data + length);
    }
    // Signaled after the lock is released, so the woken export thread does not run straight into
    // it.
    SetEvent(mFillEvent);
    CTracer::Trace("CQuickTimeAudioExport::Receive end");
    return true;
}

LONG CQuickTimeAudioExport::GetEncodeBuffer(LONG count, LONG budgetMs) {
    CTracer::Trace("CQuickTimeAudioExport::GetEncodeBuffer start");
    for (int n = 1;; ++n) {
        const LONG buffered = Buffered();
        if (buffered >= count || !mActive || mStopping)
            break;
        WaitForSingleObject(mFillEvent, kEncodeWait);
        const bool empty = Buffered() == 0;
        // For the first 40 waits only the budget can end the loop: 500 ms gives 500 / 64 = 7, so
        // it ends after wait 8. A budget of 10000 gives 156 and never applies; instead, from wait
        // 41 on, any sound at all is enough, and an empty queue is waited on up to wait 940. These
        // are counts of waits, not of time, since a fill signal cuts a wait short.
        if (n > 40 ? !empty || n >= kEmptyWaits : n > budgetMs / 64)
            break;
    }
    CTracer::Trace("CQuickTimeAudioExport::GetEncodeBuffer end");
    return Buffered();
}

OSErr CQuickTimeAudioExport::GetData(MovieExportGetDataParams* params) {
    CTracer::Trace("CQuickTimeAudioExport::GetData start");
    // Bytes per sample over all channels: 2 channels x 16 bits / 8 = 4.
    const LONG frame = LONG(mChannels) * mBits / 8;
    LONG samples = params->requestedSampleCount;
    // A missing request, or one above 8 seconds, is replaced by half a second: 11025 samples at
    // 22050 Hz.
    if (samples <= 0 || samples > 8 * mSampleRate)
        samples = mSampleRate / 2;
    LONG count = samples * frame;
    GetEncodeBuffer(count, 10000);
    {
        CSlvSingleLock lock(mLock, true);
        count = std::min<LONG>(count, LONG(mReceive.size()));
        // Only whole samples are handed out: with 4 bytes each and 4099 queued, 4096 go out and 3
        // stay for the next call.
        count -= count % frame;
        if (count <= 0 || !mActive) {
            // Clearing the flag here makes later Receive() calls fail, as the component has been
            // told that the track is over.
            mActive = false;
            return eofErr;
        }
        // The bytes are copied out because the component reads them after this call returns, while
        // Receive() may reallocate mReceive. The copy stays valid until the next GetData().
        mOutput.assign(mReceive.begin(), mReceive.begin() + count);
        mReceive.erase(mReceive.begin(), mReceive.begin() + count);
    }
    SetEvent(mEmptyEvent);
    SoundDescription* d = reinterpret_cast<SoundDescription*>(*mDescription);
    d->numChannels = mChannels;
    d->sampleSize = mBits;
    d->sampleRate = UnsignedFixed(mSampleRate) << 16;
    // Sound is treated as continuous: each block starts at the time asked for, and the times given
    // to Receive() are not used.
    params->actualTime = params->requestedTime;
    params->dataPtr = reinterpret_cast<Ptr>(mOutput.data());
    params->dataSize = count;
    params->desc = mDescription;
    params->descType = SoundMediaType;
    params->descSeed = 1;
    // Back from bytes to samples: 4096 x 8 / (16 x 2) = 1024.
    params->actualSampleCount = count * 8 / (mBits * mChannels);
    params->durationPerSample = 1;
    params->sampleFlags = 0;
    CTracer::Trace("CQuickTimeAudioExport::GetData OK");
    if (mExporter)
        mExporter->WaitForReceiving();
    return noErr;
}

// Waits for at least 4 bytes of sound, or about half a second.
void CQuickTimeAudioExport::WaitForReceiving() { GetEncodeBuffer(4, 500); }

// ---------------------------------------------------------------------------

CQuickTimeVideoExport::CQuickTimeVideoExport()
    : mColor(kColorArgb32), mWidth(0), mHeight(0), mFrameRate(0), mTopDown(true), mQuality(512),
      mBitrate(320000), mTimeScale(90000), mLastEnd(0), mPending(-1), mExporting(-1), mRowBytes(0),
      mDescription(nullptr), mStart(0), mDuration(0) {}

CQuickTimeVideoExport::~CQuickTimeVideoExport() { Close(); }

bool CQuickTimeVideoExport::Open() {
    CTracer::Trace("CQuickTimeVideoExport::Open start");
    if (!OpenEvents() || !mWidth || !mHeight)
        return false;
    mRowBytes = UColorSpace::GetLineSize(mColor, mWidth);
    DisposeHandle(mDescription);
    mDescription = NewHandleClear(sizeof(ImageDescription));
    if (!mDescription)
        return false;
    ImageDescription* d = reinterpret_cast<ImageDescription*>(*mDescription);
    d->idSize = sizeof(ImageDescription);
    d->cType = FourCC('B', 'G', 'R', 'A');
    d->spatialQuality = 512;
    d->width = int16_t(mWidth);
    d->height = int16_t(mHeight);
    d->hRes = d->vRes = Fixed(72) << 16;
    d->dataSize = mRowBytes * mHeight;
    d->frameCount = 1;
    // Bits per pixel from the line size: 2560 bytes for 640 pixels give 32.
    d->depth = int16_t(mRowBytes / mWidth * 8);
    d->clutID = -1;
    mTimeScale = 90000;
    mLastEnd = 0;
    // Both are indexes into mFrames, with -1 for none: mPending is the frame waiting to be
    // fetched, mExporting the one last handed to the component.
    mPending = mExporting = -1;
    return AddSource(VideoMediaType, mTimeScale);
}

void CQuickTimeVideoExport::Close() {
    CTracer::Trace("CQuickTimeVideoExport::Close start");
    CQuickTimeTrackExport::Close();
    DisposeHandle(mDescription);
    mDescription = nullptr;
}

OSErr CQuickTimeVideoExport::GetProperty(OSType property, void* value) {
    switch (property) {
    case scDataRateSettingsType: {
        int32_t* v = static_cast<int32_t*>(value);
        // The component wants bytes per second, so 320000 bits become 40000. The next field is the
        // frame duration in ms, 40 at 25 frames per second, or 0 when the rate is unknown.
        v[0] = mBitrate / 8;
        v[1] = mFrameRate > 0 ? int32_t(std::lround(1000 / mFrameRate)) : 0;
        v[2] = mQuality;
        v[3] = mQuality;
        return noErr;
    }
    case movieExportDuration:
    case FourCC('u', 'c', 'f', 'g'):
        return noErr;
    case movieExportHeight:
        *static_cast<Fixed*>(value) = Fixed(mHeight) << 16;
        return noErr;
    case movieExportWidth:
        *static_cast<Fixed*>(value) = Fixed(mWidth) << 16;
        return noErr;
    case scSpatialSettingsType: {
        int32_t* v = static_cast<int32_t*>(value);
        v[0] = int32_t(mCodecType);
        v[1] = 0;
        v[2] = 0;
        v[3] = mQuality;
        return noErr;
    }
    case scTimeScaleType:
        *static_cast<int32_t*>(value) = mTimeScale;
        return noErr;
    case scTemporalSettingsType: {
        int32_t* v = static_cast<int32_t*>(value);
        v[0] = mQuality;
        v[1] = UQuickTimeUtils::DoubleToFixed(mFrameRate);
        // The key frame interval follows the frame rate within 4 to 15: 25 gives 15, 10 stays 10,
        // 2 gives 4.
        v[2] = std::max(4, std::min(15, int(mFrameRate)));
        return noErr;
    }
    default:
        return paramErr;
    }
}

bool CQuickTimeVideoExport::GetReceiveBuffer() {
    CTracer::Trace("CQuickTimeVideoExport::GetReceiveBuffer");
    for (int n = 0; n < kReceiveWaits && mActive && !mStopping; ++n) {
        {
            CSlvSingleLock lock(mLock, true);
            if (mPending < 0)
                return true;
        }
        WaitForSingleObject(mEmptyEvent, kReceiveWait);
    }
    CSlvSingleLock lock(mLock, true);
    // Checked once more because the slot may have been freed during the last wait. After a stop
    // this can still be true, so Receive() tests the flags itself.
    return mPending < 0;
}

void CQuickTimeVideoExport::CopyVideo(BYTE* target, const BYTE* source, LONG length) const {
    CTracer::Trace("CQuickTimeVideoExport::CopyVideo");
    const size_t frame = size_t(mRowBytes) * mHeight;
    // A short buffer is copied as it comes, without flipping, because its missing lines could not
    // be read from the end.
    if (mTopDown || size_t(length) < frame) {
        memcpy(target, source, std::min(size_t(length), frame));
        return;
    }
    for (WORD y = 0; y < mHeight; ++y)
        memcpy(target + size_t(y) * size_t(mRowBytes), source + size_t(mHeight - 1 - y) * size_t(mRowBytes),
               size_t(mRowBytes));
}

// A frame that still finds the previous one pending after the waits is
// refused rather than written over it.
bool CQuickTimeVideoExport::Receive(const BYTE* data, LONG length, double start, double duration) {
    CTracer::Trace("CQuickTimeVideoExport::Receive start");
    if (!GetReceiveBuffer() || !mActive || mStopping || length < 0)
        return false;
    {
        CSlvSingleLock lock(mLock, true);
        // The component may still be reading the slot in mExporting, so the new frame goes to the
        // other one. With mExporting at 0 the target is 1; with 1 or -1 it is 0.
        const int target = mExporting == 0 ? 1 : 0;
        // Zeroing first gives a short picture a defined remainder.
        mFrames[target].assign(size_t(mRowBytes) * mHeight, 0);
        CopyVideo(mFrames[target].data(), data, length);
        mPending = target;
        mStart = start;
        mDuration = duration;
    }
    SetEvent(mFillEvent);
    CTracer::Trace("CQuickTimeVideoExport::Receive success");
    return true;
}

bool CQuickTimeVideoExport::GetEncodeBuffer(LONG budgetMs) {
    CTracer::Trace("CQuickTimeVideoExport::GetEncodeBuffer");
    for (int n = 1; mActive && !mStopping; ++n) {
        {
            CSlvSingleLock lock(mLock, true);
            if (mPending >= 0)
                return true;
        }
        WaitForSingleObject(mFillEvent, kEncodeWait);
        // A budget of 10000 ms gives 156, so the loop ends after wait 157, about 10 s; 2000 ms
        // ends it after wait 32, about 2 s.
        if (n > budgetMs / 64)
            break;
    }
    CSlvSingleLock lock(mLock, true);
    // A frame that was pending when the track was told to end is still found here.
    return mPending >= 0;
}

OSErr CQuickTimeVideoExport::GetData(MovieExportGetDataParams* params) {
    CTracer::Trace("CQuickTimeVideoExport::GetData start");
    double start, duration;
    {
        GetEncodeBuffer(10000);
        CSlvSingleLock lock(mLock, true);
        // No frame within the budget, or none left after End(), finishes the track for good.
        if (mPending < 0) {
            mActive = false;
            CTracer::Trace("CQuickTimeVideoExport::GetData end");
            return eofErr;
        }
        // The slot stays reserved until the next GetData() replaces the index. The times are
        // copied under the same lock, as the next Receive() overwrites them.
        mExporting = mPending;
        mPending = -1;
        start = mStart;
        duration = mDuration;
    }
    SetEvent(mEmptyEvent);
    ImageDescription* d = reinterpret_cast<ImageDescription*>(*mDescription);
    d->width = int16_t(mWidth);
    d->height = int16_t(mHeight);
    // Times become units of 1/90000 s: a frame at 1.0 s lasting 0.04 s ends at 93600.
    const TimeValue end = TimeValue(std::lround((start + duration) * mTimeScale));
    // Each frame begins where the last one ended, which closes gaps: after an end at 90000, a
    // frame ending at 97200 lasts 7200 units, or 80 ms, whatever its own start.
    params->actualTime = mLastEnd;
    params->dataPtr = reinterpret_cast<Ptr>(mFrames[mExporting].data());
    params->dataSize = LONG(mFrames[mExporting].size());
    params->desc = mDescription;
    params->descType = VideoMediaType;
    params->descSeed = 1;
    params->actualSampleCount = 1;
    params->durationPerSample = end - mLastEnd;
    params->sampleFlags = 0;
    mLastEnd = end;
    CTracer::Trace("CQuickTimeVideoExport::GetData success");
    if (mExporter)
        mExporter->WaitForReceiving();
    return noErr;
}

void CQuickTimeVideoExport::WaitForReceiving() { GetEncodeBuffer(2000); }
