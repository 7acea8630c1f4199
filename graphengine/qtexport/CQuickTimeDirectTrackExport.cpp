/*
 * Passes samples from a producer to the export thread through a queue of reusable buffers. Receive
 * takes a buffer, copies the sample in and queues it; on the export thread the component calls
 * DataProc, whose GetData takes the oldest one and lends its memory out until the next call. The
 * lock guards both lists and the running and ended flags, while one event announces data and the
 * other space. The video and audio classes add the format descriptions and answer the component's
 * property questions.
 */
#include "graphengine/qtexport/CQuickTimeDirectTrackExport.h"

#include "basicutils/video/UColorSpace.h"
#include "graphengine/qtexport/CQuickTimeDirectExporter.h"

#include <cmath>
#include <cstring>

namespace {

const OSType kImageDescriptionType = FourCC('v', 'i', 'd', 'e');
const OSType kSoundDescriptionType = FourCC('s', 'o', 'u', 'n');
const LONG kImageDescriptionSize = 86;
const LONG kSoundDescriptionSize = 36;
// The handles hold the whole structures as this platform lays them out, which
// the export component reads; the recorded sizes stay the published ones.
const LONG kSoundHandleSize = LONG(sizeof(SoundDescription)) > kSoundDescriptionSize
                                  ? LONG(sizeof(SoundDescription))
                                  : kSoundDescriptionSize;

// Adds a half and cuts the fraction: 2.5 gives 3 and 2.4 gives 2.
TimeValue Round(double value) { return static_cast<TimeValue>(std::trunc(value + 0.5)); }

} // namespace

CQuickTimeDirectTrackExport::CQuickTimeDirectTrackExport()
    : mExporter(nullptr), mFileType(0), mPropertyProc(nullptr), mDataProc(nullptr), mTrackId(0),
      mCompressor(nullptr), mFillEvent(nullptr), mSpaceEvent(nullptr), mRunning(false), mEnded(false),
      mEncoding(nullptr) {}

// The derived constructors open the compressor, but it is closed here. The other two calls find
// nothing left to do after a Close.
CQuickTimeDirectTrackExport::~CQuickTimeDirectTrackExport() {
    ResetBuffers();
    CloseEvents();
    if (mCompressor)
        CloseComponent(mCompressor);
}

void CQuickTimeDirectTrackExport::SetMovieExporter(CQuickTimeDirectExporter* exporter, OSType fileType) {
    mExporter = exporter;
    mFileType = fileType;
}

// The compressor exists from construction, so settings can arrive before the track is open.
bool CQuickTimeDirectTrackExport::SetSettings(QTAtomContainer settings) {
    return mCompressor && settings && SCSetSettingsFromAtomContainer(mCompressor, settings) == noErr;
}

// The exporter, its open component and both procedures have to be set beforehand. The component
// hands the last argument back as self in each callback, so the track must stay alive while the
// component may call it.
bool CQuickTimeDirectTrackExport::AddDataSource(OSType mediaType, TimeScale scale) {
    MovieExportComponent component = mExporter ? mExporter->GetMovieExporter() : nullptr;
    if (!component || !mPropertyProc || !mDataProc)
        return false;
    return MovieExportAddDataSource(component, mediaType, scale, &mTrackId, mPropertyProc, mDataProc, this) ==
           noErr;
}

void CQuickTimeDirectTrackExport::Close() {
    mPropertyProc = nullptr;
    mDataProc = nullptr;
    CloseEvents();
    ResetBuffers();
}

// The events reset themselves after one wait and start unsignalled. A signal set while nobody
// waits is kept for the next wait, so a wake between a waiter's check of the queue and its wait is
// not lost.
bool CQuickTimeDirectTrackExport::OpenEvents() {
    // Unnamed: a named event would be shared by every track of the process.
    if (!mFillEvent)
        mFillEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!mSpaceEvent)
        mSpaceEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    return mFillEvent && mSpaceEvent;
}

void CQuickTimeDirectTrackExport::CloseEvents() {
    if (mFillEvent)
        CloseHandle(mFillEvent);
    if (mSpaceEvent)
        CloseHandle(mSpaceEvent);
    mFillEvent = nullptr;
    mSpaceEvent = nullptr;
}

// The queue is left alone: buffers received before the start are exported too.
void CQuickTimeDirectTrackExport::Start() {
    CSlvSingleLock lock(mLock, true);
    mRunning = true;
    mEnded = false;
}

// Refuses further waiting but keeps the queued buffers, which GetEncodeBuffer still hands out. The
// flags change before the events are set, so a woken thread sees the new state.
void CQuickTimeDirectTrackExport::Stop() {
    {
        CSlvSingleLock lock(mLock, true);
        mRunning = false;
        mEnded = false;
    }
    // Wake both sides at once.
    if (mFillEvent)
        SetEvent(mFillEvent);
    if (mSpaceEvent)
        SetEvent(mSpaceEvent);
}

bool CQuickTimeDirectTrackExport::IsStopped() const {
    CSlvSingleLock lock(mLock, true);
    return !mRunning;
}

// Says that no more data will come: the export drains the queue and then gets end of file without
// waiting for its time-out. It does nothing on a stopped track. Only the export side is woken; a
// producer waiting for space notices at its next step.
void CQuickTimeDirectTrackExport::End() {
    {
        CSlvSingleLock lock(mLock, true);
        if (mRunning)
            mEnded = true;
    }
    if (mFillEvent)
        SetEvent(mFillEvent);
}

int CQuickTimeDirectTrackExport::GetQueuedCount() const {
    CSlvSingleLock lock(mLock, true);
    return static_cast<int>(mFilled.size());
}

int CQuickTimeDirectTrackExport::GetFreeCount() const {
    CSlvSingleLock lock(mLock, true);
    return static_cast<int>(mFree.size());
}

// The returned buffer is in neither list and belongs to the caller until SettleReceiveBuffer or
// ReleaseBuffer takes it back. Null means that there was no room.
CQtSampleHandle* CQuickTimeDirectTrackExport::GetReceiveBuffer() {
    // The queue never grows past its limit: a producer ahead of the export
    // waits for it, and gives up only when the track stops or the export
    // takes nothing for as long as it would itself wait for data.
    for (DWORD step = 0;; ++step) {
        {
            CSlvSingleLock lock(mLock, true);
            // Checked before the new buffer is filled and true at exactly kMaxQueued, so a single
            // producer can bring the queue to kMaxQueued + 1 buffers.
            if (mFilled.size() <= kMaxQueued) {
                if (mFree.empty())
                    return new CQtSampleHandle;
                CQtSampleHandle* buffer = mFree.back();
                mFree.pop_back();
                return buffer;
            }
            // Reached only with a full queue: while there is room, a stopped or ended track still
            // gives buffers out.
            if (!mRunning || mEnded || step >= kReceiveWaitSteps)
                return nullptr;
        }
        if (mSpaceEvent)
            WaitForSingleObject(mSpaceEvent, kReceiveWaitStep);
        else
            Sleep(kReceiveWaitStep);
    }
}

// Appends at the back while GetEncodeBuffer takes from the front, so samples leave in the order
// they were settled.
void CQuickTimeDirectTrackExport::SettleReceiveBuffer(CQtSampleHandle* buffer) {
    if (!buffer)
        return;
    {
        CSlvSingleLock lock(mLock, true);
        mFilled.push_back(buffer);
    }
    if (mFillEvent)
        SetEvent(mFillEvent);
}

// Null is allowed, since GetEncodeBuffer passes mEncoding before it has taken a first buffer.
void CQuickTimeDirectTrackExport::ReleaseBuffer(CQtSampleHandle* buffer) {
    if (!buffer)
        return;
    {
        CSlvSingleLock lock(mLock, true);
        mFree.push_back(buffer);
    }
    if (mSpaceEvent)
        SetEvent(mSpaceEvent);
}

bool CQuickTimeDirectTrackExport::Receive(const BYTE* data, DWORD length, double start, double duration) {
    CQtSampleHandle* buffer = GetReceiveBuffer();
    if (!buffer)
        return false;
    // The copy runs without the lock. The buffer is in neither list at this point, so a large
    // frame does not hold up the export thread.
    CopyData(*buffer, data, length, start, duration);
    SettleReceiveBuffer(buffer);
    return true;
}

// Gives back the buffer of the previous call first, so memory lent to the component is valid only
// until the next call. On false mEncoding is null. The time-out is rounded up past its last step:
// were the step 100, a timeOut of 250 would give (2 + 1) * 100 = 300 ms, and 0 would still give
// 100.
bool CQuickTimeDirectTrackExport::GetEncodeBuffer(USHORT timeOut) {
    ReleaseBuffer(mEncoding);
    mEncoding = nullptr;
    // The waits end where their steps would: the last one starts at or
    // before the time-out. Time is read from the clock, not added up by
    // steps: on a loaded machine each wait wakes late, and counted steps
    // would stretch the time-out by every late wake.
    const DWORD deadline = (timeOut / kEncodeWaitStep + 1) * kEncodeWaitStep;
    const DWORD start = GetTickCount();
    for (;;) {
        // Unsigned subtraction keeps this right when the tick count wraps.
        DWORD waited = GetTickCount() - start;
        {
            CSlvSingleLock lock(mLock, true);
            // A buffer that came during the last wait is taken, time-out or not.
            if (!mFilled.empty()) {
                mEncoding = mFilled.front();
                mFilled.pop_front();
                break;
            }
            // Comes after the queue test, so a stopped or ended track first delivers what it
            // holds.
            if (!mRunning || mEnded || waited >= deadline)
                return false;
        }
        // Shortens the last wait to what is left: with a deadline of 300, a step of 100 and 260
        // waited, it is 40. The check above guarantees that the difference is not zero or
        // negative.
        DWORD step = deadline - waited < kEncodeWaitStep ? deadline - waited : kEncodeWaitStep;
        if (mFillEvent)
            WaitForSingleObject(mFillEvent, step);
        else
            Sleep(step);
    }
    // The queue is shorter only now. The signal from ReleaseBuffer came before the removal, when a
    // producer could still find the queue full.
    if (mSpaceEvent)
        SetEvent(mSpaceEvent);
    return true;
}

// Also frees the buffer lent to the component, so the export must be done with it. A buffer that a
// producer has taken and not yet settled is in neither list and is not freed here.
void CQuickTimeDirectTrackExport::ResetBuffers() {
    CSlvSingleLock lock(mLock, true);
    for (CQtSampleHandle* buffer : mFilled)
        delete buffer;
    for (CQtSampleHandle* buffer : mFree)
        delete buffer;
    mFilled.clear();
    mFree.clear();
    delete mEncoding;
    mEncoding = nullptr;
}

// Gives the producer a head start before the export begins. It goes on after kSafeModeWaitSteps
// steps even if fewer buffers have come.
void CQuickTimeDirectTrackExport::WaitForReceiving() {
    for (DWORD step = 0; step < kSafeModeWaitSteps && GetQueuedCount() < int(kSafeModeBuffers); ++step)
        Sleep(kSafeModeWaitStep);
}

// Video.

CQuickTimeDirectVideoExport::CQuickTimeDirectVideoExport()
    : mColor(kColorArgb32), mWidth(0), mHeight(0), mFrameRate(0.0), mTopDown(true), mBitrate(256000),
      mQuality(100), mTimeScale(0), mDescription(nullptr) {
    // Opened at construction so that the exporter can pass settings on before Open; the base
    // destructor closes it.
    mCompressor = OpenDefaultComponent(StandardCompressionType, StandardCompressionSubType);
}

CQuickTimeDirectVideoExport::CQuickTimeDirectVideoExport(CQuickTimeDirectExporter* exporter, OSType fileType)
    : CQuickTimeDirectVideoExport() {
    SetMovieExporter(exporter, fileType);
}

CQuickTimeDirectVideoExport::~CQuickTimeDirectVideoExport() { Close(); }

// A zero or negative size from the colour table becomes 0, which CopyData takes as a sign not to
// reorder rows.
DWORD CQuickTimeDirectVideoExport::GetLineSize() const {
    SHORT size = UColorSpace::GetLineSize(mColor, mWidth);
    return size > 0 ? static_cast<DWORD>(size) : 0;
}

bool CQuickTimeDirectVideoExport::Open() {
    if (IsOpen())
        return true;
    if (!OpenEvents())
        return false;
    // The order matters: the time scale is an argument of AddDataSource, which also refuses to run
    // before SetupExportProc has set the procedures. Close undoes a partly finished opening.
    CalculateTimeScale();
    SetupDescriptions();
    if (!mDescription || !SetupExportProc() || !AddDataSource(VideoMediaType, mTimeScale)) {
        Close();
        return false;
    }
    return true;
}

// The base part frees events and buffers; the description belongs to this class.
void CQuickTimeDirectVideoExport::Close() {
    CQuickTimeDirectTrackExport::Close();
    if (mDescription)
        DisposeHandle(mDescription);
    mDescription = nullptr;
}

bool CQuickTimeDirectVideoExport::SetupExportProc() {
    mPropertyProc = PropertyProc;
    mDataProc = DataProc;
    return true;
}

void CQuickTimeDirectVideoExport::SetupDescriptions() {
    if (!mDescription)
        mDescription = NewHandleClear(static_cast<LONG>(sizeof(ImageDescription)));
    SyncDescription();
}

// Rewrites the whole description from the current size and colour, and runs again for each frame
// delivered. At 320 by 240 with 4 bytes per pixel and unpadded lines, depth is 32 and dataSize
// 1280 * 240 = 307200.
void CQuickTimeDirectVideoExport::SyncDescription() {
    if (!mDescription || GetHandleSize(mDescription) < static_cast<LONG>(sizeof(ImageDescription)))
        return;
    ImageDescription d;
    std::memset(&d, 0, sizeof(d));
    d.idSize = kImageDescriptionSize;
    d.cType = FourCC('B', 'G', 'R', 'A');
    d.spatialQuality = 512;
    d.width = static_cast<int16_t>(mWidth);
    d.height = static_cast<int16_t>(mHeight);
    // 72 dots per inch as 16.16 fixed point: 0x48 is 72.
    d.hRes = 0x480000;
    d.vRes = 0x480000;
    d.dataSize = static_cast<int32_t>(GetLineSize() * mHeight);
    d.frameCount = 1;
    d.depth = static_cast<int16_t>(UColorSpace::GetPixelSize(mColor) * 8);
    // Means that no colour table goes with the image.
    d.clutID = -1;
    std::memcpy(*mDescription, &d, sizeof(d));
}

void CQuickTimeDirectVideoExport::CopyData(CQtSampleHandle& buffer, const BYTE* data, DWORD length,
                                           double start, double duration) {
    buffer.SetStart(start);
    buffer.SetDuration(duration);
    // The buffer is reused, so the old sample has to go first. Null data leaves it empty but with
    // its times set.
    buffer.Clean();
    if (!data)
        return;
    DWORD line = GetLineSize();
    DWORD frame = line * mHeight;
    // The flip reads line * mHeight bytes, so data shorter than that is copied as it came. With a
    // height of 3 the loop below appends rows 2, 1 and 0; bytes after the last whole row are
    // dropped.
    if (mTopDown || line == 0 || length < frame) {
        buffer.Append(data, length);
        return;
    }
    // Bottom-up rows: the last row of the source first.
    for (DWORD row = mHeight; row-- > 0;)
        buffer.Append(data + row * line, line);
}

// The component needs a plain function; self is the track that AddDataSource registered.
OSErr CALLBACK CQuickTimeDirectVideoExport::PropertyProc(void* self, LONG trackId, OSType property,
                                                         void* value) {
    return static_cast<CQuickTimeDirectVideoExport*>(self)->GetProperty(trackId, property, value);
}

OSErr CALLBACK CQuickTimeDirectVideoExport::DataProc(void* self, MovieExportGetDataParams* params) {
    return static_cast<CQuickTimeDirectVideoExport*>(self)->GetData(params);
}

// Size and time scale come from the track, the three compression groups from the compressor with
// some fields replaced. Other properties and a null value get paramErr. Sizes are 16.16 fixed
// point: a width of 320 is written as 0x01400000.
OSErr CQuickTimeDirectVideoExport::GetProperty(LONG, OSType property, void* value) {
    if (!value)
        return paramErr;
    switch (property) {
    case movieExportWidth:
        *static_cast<Fixed*>(value) = static_cast<Fixed>(mWidth) << 16;
        return noErr;
    case movieExportHeight:
        *static_cast<Fixed*>(value) = static_cast<Fixed>(mHeight) << 16;
        return noErr;
    case scTimeScaleType:
        *static_cast<Fixed*>(value) = static_cast<Fixed>(mTimeScale) << 16;
        return noErr;
    case scDataRateSettingsType:
    case scSpatialSettingsType:
    case scTemporalSettingsType:
        break;
    default:
        return paramErr;
    }
    // The compressor's settings, with the track's own rate and quality over them.
    if (!mCompressor || SCGetInfo(mCompressor, property, value) != noErr)
        return paramErr;
    // The compressor has filled the whole structure, so fields not assigned below keep the values
    // chosen in its settings.
    if (property == scDataRateSettingsType) {
        SCDataRateSettings* v = static_cast<SCDataRateSettings*>(value);
        // Bits to bytes per second: 256000 becomes 32000.
        v->dataRate = static_cast<int32_t>(mBitrate / 8);
        // Milliseconds per frame, rounded: 25 frames a second give 40 and 29.97 give 33. An unset
        // rate gives 0 instead of a division by zero.
        v->frameDuration = mFrameRate > 0 ? static_cast<int32_t>(std::trunc(1000.0 / mFrameRate + 0.5)) : 0;
        v->minSpatialQuality = mQuality;
        v->minTemporalQuality = mQuality;
    } else if (property == scSpatialSettingsType) {
        static_cast<SCSpatialSettings*>(value)->spatialQuality = mQuality;
    } else {
        // Only the temporal group is left here, as the switch lets just three properties through.
        SCTemporalSettings* v = static_cast<SCTemporalSettings*>(value);
        v->temporalQuality = mQuality;
        // Rounded 16.16 fixed point: 25 becomes 1638400 and 29.97 becomes 1964114.
        v->frameRate = static_cast<Fixed>(std::trunc(mFrameRate * 65536.0 + 0.5));
    }
    return noErr;
}

// Delivers one frame per call. When the track is stopped or ended with an empty queue, or nothing
// arrives within the time-out, it stops the track, which also wakes a producer waiting for space,
// and reports end of file. A gap longer than the time-out therefore ends the track just as End
// does.
OSErr CQuickTimeDirectVideoExport::GetData(MovieExportGetDataParams* params) {
    if (!params || !GetEncodeBuffer(kEncodeTimeOut)) {
        Stop();
        return eofErr;
    }
    CQtSampleHandle* buffer = GetCurrentBuffer();
    SyncDescription();
    params->actualTime = Round(buffer->GetStart() * kTimeScale);
    // Points into the buffer itself without a copy; mEncoding holds it until the next
    // GetEncodeBuffer or ResetBuffers.
    params->dataPtr = reinterpret_cast<Ptr>(buffer->GetBuffer());
    params->dataSize = static_cast<LONG>(buffer->GetSize());
    params->desc = mDescription;
    params->descType = kImageDescriptionType;
    params->descSeed = 1;
    params->sampleFlags = 0;
    params->actualSampleCount = 1;
    params->durationPerSample = Round(buffer->GetDuration() * kTimeScale);
    return noErr;
}

// Audio.

CQuickTimeDirectAudioExport::CQuickTimeDirectAudioExport()
    : mChannels(2), mSampleRate(22050), mBits(16), mBitrate(128000), mDescription(nullptr) {
    mCompressor = OpenDefaultComponent(StandardCompressionType, StandardSoundCompressionSubType);
}

CQuickTimeDirectAudioExport::CQuickTimeDirectAudioExport(CQuickTimeDirectExporter* exporter, OSType fileType)
    : CQuickTimeDirectAudioExport() {
    SetMovieExporter(exporter, fileType);
}

CQuickTimeDirectAudioExport::~CQuickTimeDirectAudioExport() { Close(); }

bool CQuickTimeDirectAudioExport::Open() {
    if (IsOpen())
        return true;
    // None of the three may be zero: the rate becomes the time scale, and bits and channels give
    // the frame size that GetData divides by.
    if (!OpenEvents() || mSampleRate == 0 || mChannels == 0 || mBits == 0)
        return false;
    SetupDescriptions();
    if (!mDescription || !SetupExportProc() ||
        !AddDataSource(SoundMediaType, static_cast<TimeScale>(mSampleRate))) {
        Close();
        return false;
    }
    return true;
}

void CQuickTimeDirectAudioExport::Close() {
    CQuickTimeDirectTrackExport::Close();
    if (mDescription)
        DisposeHandle(mDescription);
    mDescription = nullptr;
}

// The exporter passes its settings on before it opens the tracks, so the rate, channels and sample
// size set here go over them. A refusal of one of them makes Open fail.
bool CQuickTimeDirectAudioExport::SetupExportProc() {
    mPropertyProc = PropertyProc;
    mDataProc = DataProc;
    // The component answers for the sound as the track gives it; without a
    // component the properties go unanswered.
    if (!mCompressor)
        return true;
    // 16.16 fixed point needs the unsigned type: 44100 << 16 is 2890137600, more than a signed
    // 32-bit value holds.
    UnsignedFixed rate = static_cast<UnsignedFixed>(mSampleRate) << 16;
    int16_t channels = static_cast<int16_t>(mChannels);
    int16_t bits = static_cast<int16_t>(mBits);
    return SCSetInfo(mCompressor, scSoundSampleRateType, &rate) == noErr &&
           SCSetInfo(mCompressor, scSoundChannelCountType, &channels) == noErr &&
           SCSetInfo(mCompressor, scSoundSampleSizeType, &bits) == noErr;
}

// The 0 returned on failure matches neither of the formats that GetProperty looks for.
OSType CQuickTimeDirectAudioExport::GetCompressionType() const {
    OSType type = 0;
    if (!mCompressor || SCGetInfo(mCompressor, scSoundCompressionType, &type) != noErr)
        return 0;
    return type;
}

void CQuickTimeDirectAudioExport::SetupDescriptions() {
    if (!mDescription)
        mDescription = NewHandleClear(kSoundHandleSize);
    SyncDescription();
}

void CQuickTimeDirectAudioExport::SyncDescription() {
    // Guards the writes below, which cover kSoundHandleSize bytes.
    if (!mDescription || GetHandleSize(mDescription) < kSoundHandleSize)
        return;
    // The leading fields of the platform's sound description.
    BYTE* d = reinterpret_cast<BYTE*>(*mDescription);
    // Clears the fields that are not set below. They are written by offset, so the platform's own
    // layout of the structure decides where they go.
    std::memset(d, 0, kSoundHandleSize);
    int32_t size = kSoundDescriptionSize;
    // DirectShow's PCM is little-endian: 'twos' would have the sound byte-swapped.
    OSType format = FourCC('s', 'o', 'w', 't');
    int16_t channels = static_cast<int16_t>(mChannels);
    int16_t bits = static_cast<int16_t>(mBits);
    UnsignedFixed rate = static_cast<UnsignedFixed>(mSampleRate) << 16;
    std::memcpy(d + offsetof(SoundDescription, descSize), &size, sizeof(size));
    std::memcpy(d + offsetof(SoundDescription, dataFormat), &format, sizeof(format));
    std::memcpy(d + offsetof(SoundDescription, numChannels), &channels, sizeof(channels));
    std::memcpy(d + offsetof(SoundDescription, sampleSize), &bits, sizeof(bits));
    std::memcpy(d + offsetof(SoundDescription, sampleRate), &rate, sizeof(rate));
}

// Samples are stored as they come. Null or empty data gives an empty buffer, which GetData reports
// as 0 samples.
void CQuickTimeDirectAudioExport::CopyData(CQtSampleHandle& buffer, const BYTE* data, DWORD length,
                                           double start, double duration) {
    buffer.Clean();
    if (data && length)
        buffer.Append(data, length);
    buffer.SetStart(start);
    buffer.SetDuration(duration);
}

OSErr CALLBACK CQuickTimeDirectAudioExport::PropertyProc(void* self, LONG trackId, OSType property,
                                                         void* value) {
    return static_cast<CQuickTimeDirectAudioExport*>(self)->GetProperty(trackId, property, value);
}

OSErr CALLBACK CQuickTimeDirectAudioExport::DataProc(void* self, MovieExportGetDataParams* params) {
    return static_cast<CQuickTimeDirectAudioExport*>(self)->GetData(params);
}

OSErr CQuickTimeDirectAudioExport::GetProperty(LONG, OSType property, void* value) {
    if (!value)
        return paramErr;
    // Answered by the track from the chosen compression; the value is a single byte, 1 for the two
    // formats named here and 0 otherwise, also without a compressor.
    if (property == siClientAcceptsVBR) {
        const OSType type = GetCompressionType();
        *static_cast<BYTE*>(value) = type == FourCC('m', 'p', '4', 'a') || type == FourCC('Q', 'c', 'l', 'p');
        return noErr;
    }
    // Everything else comes from the compressor, including the sound format that SetupExportProc
    // stored in it.
    if (!mCompressor || SCGetInfo(mCompressor, property, value) != noErr)
        return paramErr;
    return noErr;
}

// Ends the track in the same way as the video: no buffer in time means a stop and end of file.
OSErr CQuickTimeDirectAudioExport::GetData(MovieExportGetDataParams* params) {
    if (!params || !GetEncodeBuffer(kEncodeTimeOut)) {
        Stop();
        return eofErr;
    }
    CQtSampleHandle* buffer = GetCurrentBuffer();
    SyncDescription();
    // The time scale is the sample rate, so times count sample frames: a start of 0.5 s at 22050
    // Hz is 11025.
    params->actualTime = Round(buffer->GetStart() * mSampleRate);
    params->dataPtr = reinterpret_cast<Ptr>(buffer->GetBuffer());
    params->dataSize = static_cast<LONG>(buffer->GetSize());
    params->desc = mDescription;
    params->descType = kSoundDescriptionType;
    params->descSeed = 1;
    params->sampleFlags = 0;
    // Bits in one sample frame over all channels: 16 bits in stereo make 32, so 4096 bytes hold
    // 4096 * 8 / 32 = 1024 frames. An incomplete frame at the end is not counted.
    DWORD frameBits = DWORD(mBits) * mChannels;
    params->actualSampleCount = frameBits ? static_cast<LONG>(buffer->GetSize() * 8 / frameBits) : 0;
    // One sample frame lasts one unit of the time scale.
    params->durationPerSample = 1;
    return noErr;
}
