/*
 * Holds the encoding options of one video track and moves them to and from storage. Most setters
 * pass the requested value through a Validate method and hand the result to UDataCommon::Change
 * with a message code and a SideEffect method; the settings block and the disc presets take their
 * own paths. Grey scale rules out remuxing, and the settings block is tied to the display name.
 * Saving and loading work on the fields directly, under the same tags.
 */
#include "mediadata/CVideoOutput2.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

// Must stay above sInitialized: statics of one source file are initialized in the order of their
// definitions, and Initialize works on this object.
CMetaClass CVideoOutput2::sMetaClass;
bool CVideoOutput2::sInitialized = CVideoOutput2::Initialize();

bool CVideoOutput2::Initialize() { return InitializeMetaClass<CVideoOutput2>(sMetaClass, kVideoOutputType); }

// The bitrate is set through the inherited setter in the body, when mGreyScale, which
// ValidateRemux reads, already has its value.
CVideoOutput2::CVideoOutput2()
    : mKeepSize(true), mKeepFrameRate(true), mRegulateTimecode(true), mGreyScale(false),
      mVideoMode(kVideoModeNormal), mKeyFrame(15), mLatency(4) {
    SetBitrate(kDefaultBitrate);
    mVideoInfo.SetWidth(320);
    mVideoInfo.SetHeight(240);
    mVideoInfo.SetFrameRate(29.97);
}

CVideoOutput2::CVideoOutput2(const CVideoOutput2& other)
    : CTrackOutput(other), mVideoInfo(other.mVideoInfo), mKeepSize(other.mKeepSize),
      mKeepFrameRate(other.mKeepFrameRate), mRegulateTimecode(other.mRegulateTimecode),
      mGreyScale(other.mGreyScale), mVideoMode(other.mVideoMode), mKeyFrame(other.mKeyFrame),
      mLatency(other.mLatency), mSettings(other.mSettings) {}

// The fields below are assigned without their Validate and SideEffect methods. A new field has to
// be added here, in the copy constructor, in SaveSelf and in LoadSelf.
CVideoOutput2& CVideoOutput2::operator=(const CVideoOutput2& other) {
    CTrackOutput::operator=(other);
    mVideoInfo = other.mVideoInfo;
    mKeepSize = other.mKeepSize;
    mKeepFrameRate = other.mKeepFrameRate;
    mRegulateTimecode = other.mRegulateTimecode;
    mGreyScale = other.mGreyScale;
    mVideoMode = other.mVideoMode;
    mKeyFrame = other.mKeyFrame;
    mLatency = other.mLatency;
    mSettings = other.mSettings;
    return *this;
}

CVideoOutput2::~CVideoOutput2() {}

bool CVideoOutput2::IsInstanceOf(LONG type) const {
    return type == kVideoOutputType || CTrackOutput::IsInstanceOf(type);
}

CPersistObject* CVideoOutput2::Clone() const { return ClonePersistObject(*this); }

// Drops remuxing that was already on, while ValidateRemux keeps it from being turned on later.
// Turning grey scale off does not bring remuxing back.
void CVideoOutput2::SideEffectGreyScaleChanged() {
    if (mGreyScale)
        SetRemux(false);
}

// The value is validated before Change sees it. The method pointer names a virtual method, so a
// call through it reaches a subclass's override.
bool CVideoOutput2::SetKeepSize(bool keep) {
    return UDataCommon::Change(*this, mKeepSize, ValidateKeepSize(keep), kVideoOutputKeepSizeChanged,
                               &CVideoOutput2::SideEffectKeepSizeChanged);
}

bool CVideoOutput2::SetKeepFrameRate(bool keep) {
    return UDataCommon::Change(*this, mKeepFrameRate, ValidateKeepFrameRate(keep),
                               kVideoOutputKeepFrameRateChanged,
                               &CVideoOutput2::SideEffectKeepFrameRateChanged);
}

bool CVideoOutput2::SetRegulateTimecode(bool regulate) {
    return UDataCommon::Change(*this, mRegulateTimecode, ValidateRegulateTimecode(regulate),
                               kVideoOutputRegulateTimecodeChanged,
                               &CVideoOutput2::SideEffectRegulateTimecodeChanged);
}

bool CVideoOutput2::SetGreyScale(bool grey) {
    return UDataCommon::Change(*this, mGreyScale, ValidateGreyScale(grey), kVideoOutputGreyScaleChanged,
                               &CVideoOutput2::SideEffectGreyScaleChanged);
}

bool CVideoOutput2::SetVideoMode(EVideoMode mode) {
    return UDataCommon::Change(*this, mVideoMode, ValidateVideoMode(mode), kVideoOutputVideoModeChanged,
                               &CVideoOutput2::SideEffectVideoModeChanged);
}

bool CVideoOutput2::SetKeyFrame(ULONG interval) {
    return UDataCommon::Change(*this, mKeyFrame, ValidateKeyFrame(interval), kVideoOutputKeyFrameChanged,
                               &CVideoOutput2::SideEffectKeyFrameChanged);
}

bool CVideoOutput2::SetLatency(unsigned short latency) {
    return UDataCommon::Change(*this, mLatency, ValidateLatency(latency), kVideoOutputLatencyChanged,
                               &CVideoOutput2::SideEffectLatencyChanged);
}

void CVideoOutput2::SetSettings(const void* bytes, DWORD length) {
    CHandle& data = mSettings.GetData();
    // Emptied first because Append adds to what is there, so bytes must not point into this same
    // block.
    data.Clean();
    if (bytes && length)
        data.Append(bytes, length);
    Notify(kVideoOutputSettingsChanged, 0, 0);
}

void CVideoOutput2::SetSettings(const CHandle& settings) {
    mSettings.SetData(settings);
    Notify(kVideoOutputSettingsChanged, 0, 0);
}

// The TV standard picks both rate and height: kDisc1 with variant 1 gives 352x480 at 29.97 for
// kTvNtsc and 352x576 at 25 for anything else, kTvNone included. The variant counts only for
// kDisc1.
void CVideoOutput2::ShortCut(EDiscType disc, ETvType tv, int variant) {
    SetKeepSize(false);
    SetKeepFrameRate(false);
    SetRegulateTimecode(true);
    bool ntsc = tv == kTvNtsc;
    mVideoInfo.SetFrameRate(ntsc ? 29.97 : 25.0);
    unsigned short width = 0, ntscHeight = 0, otherHeight = 0;
    switch (disc) {
    case kDisc1:
        switch (variant) {
        case 0:
            width = 352, ntscHeight = 240, otherHeight = 288;
            break;
        case 1:
            width = 352, ntscHeight = 480, otherHeight = 576;
            break;
        case 2:
            width = 704, ntscHeight = 480, otherHeight = 576;
            break;
        case 3:
            width = 720, ntscHeight = 480, otherHeight = 576;
            break;
        }
        break;
    case kDisc2:
        width = 480, ntscHeight = 480, otherHeight = 576;
        break;
    case kDisc3:
        width = 352, ntscHeight = 240, otherHeight = 288;
        break;
    case kDisc4:
        width = 720, ntscHeight = 480, otherHeight = 576;
        break;
    default:
        break;
    }
    // Width 0 means no preset matched, as with kDiscNone or variant 4 of kDisc1. The size then
    // stays as it was, though the flags and the frame rate are already set.
    if (width == 0)
        return;
    mVideoInfo.SetWidth(width);
    mVideoInfo.SetHeight(ntsc ? ntscHeight : otherHeight);
}

void CVideoOutput2::SaveSelf(const char* key, CPersistStorage& storage) {
    CTrackOutput::SaveSelf(key, storage);
    mVideoInfo.Save(kVideoOutputInfoTag, storage);
    storage.Save(kVideoOutputKeepSizeTag, mKeepSize);
    storage.Save(kVideoOutputKeepFrameRateTag, mKeepFrameRate);
    storage.Save(kVideoOutputRegulateTimecodeTag, mRegulateTimecode);
    storage.Save(kVideoOutputGreyScaleTag, mGreyScale);
    storage.Save(kVideoOutputVideoModeTag, static_cast<LONG>(mVideoMode));
    storage.Save(kVideoOutputKeyFrameTag, mKeyFrame);
    storage.Save(kVideoOutputLatencyTag, mLatency);
    mSettings.Save(kVideoOutputSettingsTag, storage);
}

void CVideoOutput2::LoadSelf(const char* key, CPersistStorage& storage) {
    CTrackOutput::LoadSelf(key, storage);
    mVideoInfo.Load(kVideoOutputInfoTag, storage);
    storage.Load(kVideoOutputKeepSizeTag, mKeepSize);
    storage.Load(kVideoOutputKeepFrameRateTag, mKeepFrameRate);
    storage.Load(kVideoOutputRegulateTimecodeTag, mRegulateTimecode);
    storage.Load(kVideoOutputGreyScaleTag, mGreyScale);
    // The mode is stored as a LONG and so is read through one. It starts with the current mode,
    // which stays if Load writes nothing.
    LONG mode = mVideoMode;
    storage.Load(kVideoOutputVideoModeTag, mode);
    mVideoMode = static_cast<EVideoMode>(mode);
    storage.Load(kVideoOutputKeyFrameTag, mKeyFrame);
    storage.Load(kVideoOutputLatencyTag, mLatency);
    mSettings.Load(kVideoOutputSettingsTag, storage);
    // Encoder names of older documents.
    CString name = GetDisplayName();
    // The renamed encoder keeps its settings block, which is loaded by now. A rename that ran
    // SideEffectDisplayNameChanged would empty it.
    if (name == "MPEG-4 Video ISMA Profile 0")
        StoreDisplayName("MPEG-4 Video Basic");
    else if (name == "MPEG-4 Video ISMA Profile 1")
        StoreDisplayName("MPEG-4 Video Improved");
}
