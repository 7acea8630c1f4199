/*
 * Implements a video output setting with a quality and a maximum bit rate, and two device classes
 * built on it. The base holds the values, the validation and the persistence; a device class adds
 * its type code and meta-class and hands its change codes and bit rate figures to the base
 * constructor. A setter validates its argument and then passes field, value, change code and
 * side-effect hook to UDataCommon::Change.
 */
#include "graphengine/registries/CSettingQuilloVideoOutput.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

// The default bit rate is stored without going through ValidateMaxBitrate, so a device class must
// pass one between 160000 and its own limit. The PSP passes 768000 with a limit of 768000, the
// iPod 2000000 with a limit of 2500000.
CSettingQuilloVideoOutput::CSettingQuilloVideoOutput(LONG qualityCode, LONG maxBitrateCode,
                                                     ULONG defaultMaxBitrate, ULONG highestMaxBitrate)
    : mQualityCode(qualityCode), mMaxBitrateCode(maxBitrateCode), mHighestMaxBitrate(highestMaxBitrate),
      mQuality(kDefaultQuality), mMaxBitrate(defaultMaxBitrate) {}

CSettingQuilloVideoOutput::CSettingQuilloVideoOutput(const CSettingQuilloVideoOutput& other)
    : CPersistObject(other), mQualityCode(other.mQualityCode), mMaxBitrateCode(other.mMaxBitrateCode),
      mHighestMaxBitrate(other.mHighestMaxBitrate), mQuality(other.mQuality), mMaxBitrate(other.mMaxBitrate) {
}

// Takes over just the two values; the change codes and the bit rate limit stay as the target's
// constructor set them.
CSettingQuilloVideoOutput& CSettingQuilloVideoOutput::operator=(const CSettingQuilloVideoOutput& other) {
    CPersistObject::operator=(other);
    mQuality = other.mQuality;
    mMaxBitrate = other.mMaxBitrate;
    return *this;
}

CSettingQuilloVideoOutput::~CSettingQuilloVideoOutput() {}

unsigned char CSettingQuilloVideoOutput::StepQuality(unsigned char quality) {
    // Adding half a step (2 in integer division) before dividing rounds to the nearest multiple of
    // 5: 77 gives 79 / 5 * 5 = 75, and 78 gives 80. The sum is an int, so even 255 does not wrap.
    int stepped = (quality + kQualityStep / 2) / kQualityStep * kQualityStep;
    // Inputs 0 to 2 round to 0 and are raised to 5 here.
    if (stepped < kLowestQuality)
        return kLowestQuality;
    // Inputs from 103 up round to 105 or more and end at 100, which also makes the cast below
    // lossless.
    if (stepped > kHighestQuality)
        return kHighestQuality;
    return static_cast<unsigned char>(stepped);
}

// Clamps without rounding: 100000 becomes 160000, and 3000000 becomes 2500000 for the iPod but
// 768000 for the PSP.
ULONG CSettingQuilloVideoOutput::ValidateMaxBitrate(ULONG bitrate) {
    if (bitrate < kLowestMaxBitrate)
        return kLowestMaxBitrate;
    if (bitrate > mHighestMaxBitrate)
        return mHighestMaxBitrate;
    return bitrate;
}

bool CSettingQuilloVideoOutput::SetQuality(unsigned char quality) {
    return UDataCommon::Change(*this, mQuality, ValidateQuality(quality), mQualityCode,
                               &CSettingQuilloVideoOutput::SideEffectQualityChanged);
}

bool CSettingQuilloVideoOutput::SetMaxBitrate(ULONG bitrate) {
    return UDataCommon::Change(*this, mMaxBitrate, ValidateMaxBitrate(bitrate), mMaxBitrateCode,
                               &CSettingQuilloVideoOutput::SideEffectMaxBitrateChanged);
}

void CSettingQuilloVideoOutput::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    // Both device classes store under these same two tags, so the key or the enclosing record has
    // to tell them apart.
    storage.Save(kQualityTag, mQuality);
    storage.Save(kMaxBitrateTag, mMaxBitrate);
}

void CSettingQuilloVideoOutput::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    storage.Load(kQualityTag, mQuality);
    storage.Load(kMaxBitrateTag, mMaxBitrate);
}

CMetaClass CSettingQuilloVideoPsp::sMetaClass;
bool CSettingQuilloVideoPsp::sInitialized = CSettingQuilloVideoPsp::Initialize();

bool CSettingQuilloVideoPsp::Initialize() {
    return InitializeMetaClass<CSettingQuilloVideoPsp>(sMetaClass, kQuilloVideoPspType);
}

CSettingQuilloVideoPsp::CSettingQuilloVideoPsp()
    : CSettingQuilloVideoOutput(kQuilloVideoPspQualityChanged, kQuilloVideoPspMaxBitrateChanged,
                                kPspDefaultMaxBitrate, kPspHighestMaxBitrate) {}

CSettingQuilloVideoPsp::CSettingQuilloVideoPsp(const CSettingQuilloVideoPsp& other)
    : CSettingQuilloVideoOutput(other) {}

CSettingQuilloVideoPsp& CSettingQuilloVideoPsp::operator=(const CSettingQuilloVideoPsp& other) {
    CSettingQuilloVideoOutput::operator=(other);
    return *this;
}

CSettingQuilloVideoPsp::~CSettingQuilloVideoPsp() {}

bool CSettingQuilloVideoPsp::IsInstanceOf(LONG type) const {
    return type == kQuilloVideoPspType || CSettingQuilloVideoOutput::IsInstanceOf(type);
}

CPersistObject* CSettingQuilloVideoPsp::Clone() const { return ClonePersistObject(*this); }

CMetaClass CSettingQuilloVideoiPod::sMetaClass;
bool CSettingQuilloVideoiPod::sInitialized = CSettingQuilloVideoiPod::Initialize();

bool CSettingQuilloVideoiPod::Initialize() {
    return InitializeMetaClass<CSettingQuilloVideoiPod>(sMetaClass, kQuilloVideoiPodType);
}

CSettingQuilloVideoiPod::CSettingQuilloVideoiPod()
    : CSettingQuilloVideoOutput(kQuilloVideoiPodQualityChanged, kQuilloVideoiPodMaxBitrateChanged,
                                kiPodDefaultMaxBitrate, kiPodHighestMaxBitrate) {}

CSettingQuilloVideoiPod::CSettingQuilloVideoiPod(const CSettingQuilloVideoiPod& other)
    : CSettingQuilloVideoOutput(other) {}

CSettingQuilloVideoiPod& CSettingQuilloVideoiPod::operator=(const CSettingQuilloVideoiPod& other) {
    CSettingQuilloVideoOutput::operator=(other);
    return *this;
}

CSettingQuilloVideoiPod::~CSettingQuilloVideoiPod() {}

bool CSettingQuilloVideoiPod::IsInstanceOf(LONG type) const {
    return type == kQuilloVideoiPodType || CSettingQuilloVideoOutput::IsInstanceOf(type);
}

CPersistObject* CSettingQuilloVideoiPod::Clone() const { return ClonePersistObject(*this); }
