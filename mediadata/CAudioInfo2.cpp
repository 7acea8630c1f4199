/*
 * Implements a plain record of sample rate, channel count and sample size that can be copied,
 * saved and loaded. The three values are independent: setting one leaves the others as they are.
 * Changes made through setters go by way of UDataCommon::Change, while loading writes the members
 * directly.
 */
#include "mediadata/CAudioInfo2.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CAudioInfo2::sMetaClass;
bool CAudioInfo2::sInitialized = CAudioInfo2::Initialize();

bool CAudioInfo2::Initialize() { return InitializeMetaClass<CAudioInfo2>(sMetaClass, kAudioInfoType); }

// Zeros stand until a setter or LoadSelf supplies a format, so code that divides by these values
// has to check them first.
CAudioInfo2::CAudioInfo2() : mSampleRate(0), mChannel(0), mBitsPerSample(0) {}

CAudioInfo2::CAudioInfo2(const CAudioInfo2& other)
    : CPersistObject(other), mSampleRate(other.mSampleRate), mChannel(other.mChannel),
      mBitsPerSample(other.mBitsPerSample) {}

CAudioInfo2& CAudioInfo2::operator=(const CAudioInfo2& other) {
    CPersistObject::operator=(other);
    mSampleRate = other.mSampleRate;
    mChannel = other.mChannel;
    mBitsPerSample = other.mBitsPerSample;
    return *this;
}

CAudioInfo2::~CAudioInfo2() {}

bool CAudioInfo2::IsInstanceOf(LONG type) const {
    return type == kAudioInfoType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CAudioInfo2::Clone() const { return ClonePersistObject(*this); }

// ValidateSampleRate runs before Change is entered, since it is an argument. The side effect is
// passed as a pointer to a virtual method, so an override in a subclass is the one that gets
// called.
bool CAudioInfo2::SetSampleRate(ULONG rate) {
    return UDataCommon::Change(*this, mSampleRate, ValidateSampleRate(rate), kAudioInfoSampleRateChanged,
                               &CAudioInfo2::SideEffectSampleRateChanged);
}

bool CAudioInfo2::SetChannel(unsigned short channels) {
    return UDataCommon::Change(*this, mChannel, ValidateChannel(channels), kAudioInfoChannelChanged,
                               &CAudioInfo2::SideEffectChannelChanged);
}

bool CAudioInfo2::SetBitsPerSample(unsigned short bits) {
    return UDataCommon::Change(*this, mBitsPerSample, ValidateBitsPerSample(bits),
                               kAudioInfoBitsPerSampleChanged, &CAudioInfo2::SideEffectBitsPerSampleChanged);
}

void CAudioInfo2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kAudioInfoSampleRateTag, mSampleRate);
    storage.Save(kAudioInfoChannelTag, mChannel);
    storage.Save(kAudioInfoBitsPerSampleTag, mBitsPerSample);
}

// Reads the same tags SaveSelf writes; a new field needs a line in both.
void CAudioInfo2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    storage.Load(kAudioInfoSampleRateTag, mSampleRate);
    storage.Load(kAudioInfoChannelTag, mChannel);
    storage.Load(kAudioInfoBitsPerSampleTag, mBitsPerSample);
}
