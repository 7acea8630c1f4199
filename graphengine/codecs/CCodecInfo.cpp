/*
 * Implements the codec descriptor: plain marks and rate-control bits, plus a list of CMuxInfo
 * entries telling which output formats it supports. Each public setter passes its value through a
 * virtual Validate method, then hands the field, a change code and a side-effect method to
 * UDataCommon::Change. Support queries go by the entries, so a format without one counts as
 * unsupported. Copying, saving and loading handle the base class part first and then the same six
 * members.
 */
#include "graphengine/codecs/CCodecInfo.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"
#include "graphengine/codecs/UCodecListUtils.h"

CMetaClass CCodecInfo::sMetaClass;
// Must stay below sMetaClass: statics of one source file are initialised in order of definition,
// and Initialize uses that object.
bool CCodecInfo::sInitialized = CCodecInfo::Initialize();

bool CCodecInfo::Initialize() { return InitializeMetaClass<CCodecInfo>(sMetaClass, kCodecInfoType); }

CCodecInfo::CCodecInfo()
    : mFormat(0), mSkipped(false), mLoad(true), mTested(false), mEncoderControl(kEncoderNone),
      mFormats(true) {}

CCodecInfo::CCodecInfo(const CCodecInfo& other)
    : CDxDeviceInfo(other), mFormat(other.mFormat), mSkipped(other.mSkipped), mLoad(other.mLoad),
      mTested(other.mTested), mEncoderControl(other.mEncoderControl), mFormats(other.mFormats) {}

CCodecInfo& CCodecInfo::operator=(const CCodecInfo& other) {
    CDxDeviceInfo::operator=(other);
    mFormat = other.mFormat;
    mSkipped = other.mSkipped;
    mLoad = other.mLoad;
    mTested = other.mTested;
    mEncoderControl = other.mEncoderControl;
    // The guard covers just the list, since copying a plain value onto itself changes nothing.
    if (this != &other)
        mFormats = other.mFormats;
    return *this;
}

CCodecInfo::~CCodecInfo() {}

bool CCodecInfo::IsInstanceOf(LONG type) const {
    return type == kCodecInfoType || CDxDeviceInfo::IsInstanceOf(type);
}

CPersistObject* CCodecInfo::Clone() const { return ClonePersistObject(*this); }

bool CCodecInfo::SetFormat(ULONG format) {
    // Change receives the validated value, not the raw argument, so a subclass can adjust what is
    // stored by overriding ValidateFormat. The other setters follow the same pattern.
    return UDataCommon::Change(*this, mFormat, ValidateFormat(format), kCodecInfoFormatChanged,
                               &CCodecInfo::SideEffectFormatChanged);
}

bool CCodecInfo::SetSkipped(bool skipped) {
    return UDataCommon::Change(*this, mSkipped, ValidateSkipped(skipped), kCodecInfoSkippedChanged,
                               &CCodecInfo::SideEffectSkippedChanged);
}

bool CCodecInfo::SetLoad(bool load) {
    return UDataCommon::Change(*this, mLoad, ValidateLoad(load), kCodecInfoLoadChanged,
                               &CCodecInfo::SideEffectLoadChanged);
}

bool CCodecInfo::SetTested(bool tested) {
    return UDataCommon::Change(*this, mTested, ValidateTested(tested), kCodecInfoTestedChanged,
                               &CCodecInfo::SideEffectTestedChanged);
}

bool CCodecInfo::SetEncoderControl(LONG control) {
    return UDataCommon::Change(*this, mEncoderControl, ValidateEncoderControl(control),
                               kCodecInfoEncoderControlChanged, &CCodecInfo::SideEffectEncoderControlChanged);
}

// The combined bit rate and quality modes count both here and in HasBitrateEncoderControl, so the
// two can be true together: a control of 16 passes both tests, 1 passes this one alone and 2
// passes the other alone.
bool CCodecInfo::HasQualityEncoderControl() const {
    return (mEncoderControl & (kEncoderQuality | kEncoderConstantBitrateQuality |
                               kEncoderTargetBitrateQuality | kEncoderPeakBitrateQuality)) != 0;
}

bool CCodecInfo::HasBitrateEncoderControl() const {
    return (mEncoderControl & (kEncoderConstantBitrate | kEncoderTargetBitrate | kEncoderPeakBitrate |
                               kEncoderConstantBitrateQuality | kEncoderTargetBitrateQuality |
                               kEncoderPeakBitrateQuality)) != 0;
}

CMuxInfo* CCodecInfo::GetMuxInfo(int index) const {
    return UCodecListUtils::ItemAt<CMuxInfo>(mFormats, index, CMuxInfo::kMuxInfoType);
}

CMuxInfo* CCodecInfo::Find(ESplitterType type) const {
    for (int i = 0; i < mFormats.GetItemCount(); ++i) {
        CMuxInfo* info = GetMuxInfo(i);
        if (info && info->GetSplitterType() == type)
            return info;
    }
    return nullptr;
}

// Creates the entry on first use, even when supported is false. Looking it up first keeps repeated
// calls for one format from adding duplicates.
void CCodecInfo::SetSupported(ESplitterType type, bool supported) {
    CMuxInfo* info = Find(type);
    if (!info) {
        info = new CMuxInfo;
        info->SetSplitterType(type);
        mFormats.Add(info);
    }
    info->SetSupported(supported);
}

bool CCodecInfo::IsSupported(ESplitterType type) const {
    CMuxInfo* info = Find(type);
    return info && info->GetSupported();
}

bool CCodecInfo::HasSupported() const {
    for (int i = 0; i < mFormats.GetItemCount(); ++i) {
        CMuxInfo* info = GetMuxInfo(i);
        // An entry by itself proves nothing, because SetSupported also records formats as
        // unsupported.
        if (info && info->GetSupported())
            return true;
    }
    return false;
}

// Uses the same tags in the same order as LoadSelf. A new stored field needs a line in both, and
// one in the copy constructor and the assignment.
void CCodecInfo::SaveSelf(const char* key, CPersistStorage& storage) {
    CDxDeviceInfo::SaveSelf(key, storage);
    storage.Save(kCodecInfoFormatTag, mFormat);
    storage.Save(kCodecInfoSkippedTag, mSkipped);
    storage.Save(kCodecInfoLoadTag, mLoad);
    storage.Save(kCodecInfoTestedTag, mTested);
    storage.Save(kCodecInfoEncoderTag, mEncoderControl);
    mFormats.Save(kCodecInfoFormatsTag, storage);
}

void CCodecInfo::LoadSelf(const char* key, CPersistStorage& storage) {
    CDxDeviceInfo::LoadSelf(key, storage);
    storage.Load(kCodecInfoFormatTag, mFormat);
    storage.Load(kCodecInfoSkippedTag, mSkipped);
    storage.Load(kCodecInfoLoadTag, mLoad);
    storage.Load(kCodecInfoTestedTag, mTested);
    storage.Load(kCodecInfoEncoderTag, mEncoderControl);
    mFormats.Load(kCodecInfoFormatsTag, storage);
}
