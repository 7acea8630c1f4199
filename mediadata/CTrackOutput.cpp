/*
 * Holds the encoding settings of a track, and in a derived class those particular to audio. A
 * setter passes the validated value, a notification code and a SideEffect hook to
 * UDataCommon::Change, while loading writes the fields directly. Saving and loading run from the
 * base class outwards on the same storage. The encoder's name and its rate control sit under one
 * key, so their order in both methods must match.
 */
#include "mediadata/CTrackOutput.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CTrackOutput::sMetaClass;
// Registration uses sMetaClass, which therefore has to be defined before this line; the audio
// class below depends on the same order.
bool CTrackOutput::sInitialized = CTrackOutput::Initialize();

bool CTrackOutput::Initialize() { return InitializeMetaClass<CTrackOutput>(sMetaClass, kTrackOutputType); }

// Rate control 1 goes with quality: 1 & 0x71 is 1, while 1 & 0x7e is 0. So the quality of 95
// counts from the start and the bit rate of 0 does not.
CTrackOutput::CTrackOutput() : mRemux(false), mEncoderControl(1), mBitrate(0), mQuality(95), mComplexity(1) {}

// A member added to the class must be added here, in the assignment and in both storage methods,
// or it is lost on the way.
CTrackOutput::CTrackOutput(const CTrackOutput& other)
    : CPersistObject(other), mRemux(other.mRemux), mDisplayName(other.mDisplayName),
      mEncoderControl(other.mEncoderControl), mBitrate(other.mBitrate), mQuality(other.mQuality),
      mComplexity(other.mComplexity) {}

CTrackOutput& CTrackOutput::operator=(const CTrackOutput& other) {
    CPersistObject::operator=(other);
    mRemux = other.mRemux;
    mDisplayName = other.mDisplayName;
    mEncoderControl = other.mEncoderControl;
    mBitrate = other.mBitrate;
    mQuality = other.mQuality;
    mComplexity = other.mComplexity;
    return *this;
}

CTrackOutput::~CTrackOutput() {}

bool CTrackOutput::IsInstanceOf(LONG type) const {
    return type == kTrackOutputType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CTrackOutput::Clone() const { return ClonePersistObject(*this); }

bool CTrackOutput::SetRemux(bool remux) {
    return UDataCommon::Change(*this, mRemux, ValidateRemux(remux), kTrackOutputRemuxChanged,
                               &CTrackOutput::SideEffectRemuxChanged);
}

bool CTrackOutput::SetDisplayName(const char* name) {
    // The name passes through UDataCommon::Text first, so an override of ValidateDisplayName
    // receives that result and not the caller's own pointer.
    return UDataCommon::Change(*this, mDisplayName, ValidateDisplayName(UDataCommon::Text(name)),
                               kTrackOutputDisplayNameChanged, &CTrackOutput::SideEffectDisplayNameChanged);
}

bool CTrackOutput::SetEncoderControl(LONG control) {
    return UDataCommon::Change(*this, mEncoderControl, ValidateEncoderControl(control),
                               kTrackOutputEncoderControlChanged,
                               &CTrackOutput::SideEffectEncoderControlChanged);
}

bool CTrackOutput::SetBitrate(ULONG bitrate) {
    return UDataCommon::Change(*this, mBitrate, ValidateBitrate(bitrate), kTrackOutputBitrateChanged,
                               &CTrackOutput::SideEffectBitrateChanged);
}

bool CTrackOutput::SetQuality(unsigned char quality) {
    return UDataCommon::Change(*this, mQuality, ValidateQuality(quality), kTrackOutputQualityChanged,
                               &CTrackOutput::SideEffectQualityChanged);
}

bool CTrackOutput::SetComplexity(LONG complexity) {
    return UDataCommon::Change(*this, mComplexity, ValidateComplexity(complexity),
                               kTrackOutputComplexityChanged, &CTrackOutput::SideEffectComplexityChanged);
}

void CTrackOutput::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kTrackOutputRemuxTag, mRemux);
    // The name goes before the number under the shared key, and LoadSelf asks for them in that
    // order. Swapping one side alone would mix them up.
    storage.Save(kTrackOutputEncoderTag, static_cast<LPCSTR>(mDisplayName));
    storage.Save(kTrackOutputEncoderTag, mEncoderControl);
    storage.Save(kTrackOutputBitrateTag, mBitrate);
    storage.Save(kTrackOutputQualityTag, mQuality);
    storage.Save(kTrackOutputComplexityTag, mComplexity);
}

void CTrackOutput::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    storage.Load(kTrackOutputRemuxTag, mRemux);
    UDataCommon::LoadText(storage, kTrackOutputEncoderTag, mDisplayName);
    storage.Load(kTrackOutputEncoderTag, mEncoderControl);
    // A storage that finds a key by its first element gives the control's
    // number as the name when the name was empty and so not written.
    CString number;
    // The control must be loaded by now, as its text is compared with the name. With control 1 and
    // a name read as "1" the name is cleared; a name such as "abc" differs from "1" and stays. The
    // cast is there because %d expects an int and LONG is a long.
    number.Format("%d", static_cast<int>(mEncoderControl));
    if (!mDisplayName.IsEmpty() && mDisplayName == number)
        mDisplayName.Empty();
    storage.Load(kTrackOutputBitrateTag, mBitrate);
    storage.Load(kTrackOutputQualityTag, mQuality);
    storage.Load(kTrackOutputComplexityTag, mComplexity);
}

CMetaClass CAudioOutput2::sMetaClass;
bool CAudioOutput2::sInitialized = CAudioOutput2::Initialize();

bool CAudioOutput2::Initialize() { return InitializeMetaClass<CAudioOutput2>(sMetaClass, kAudioOutputType); }

// The sound format is set through the setters of mAudioInfo, which is fully built before the body
// runs. Uncompressed, 48000 samples of 16 bits on 2 channels come to 1,536,000 bits a second.
CAudioOutput2::CAudioOutput2() : mAutoSettings(false), mAudioMode(kAudioModeMusic) {
    mAudioInfo.SetSampleRate(48000);
    mAudioInfo.SetChannel(2);
    mAudioInfo.SetBitsPerSample(16);
}

CAudioOutput2::CAudioOutput2(const CAudioOutput2& other)
    : CTrackOutput(other), mAudioInfo(other.mAudioInfo), mAutoSettings(other.mAutoSettings),
      mAudioMode(other.mAudioMode) {}

CAudioOutput2& CAudioOutput2::operator=(const CAudioOutput2& other) {
    CTrackOutput::operator=(other);
    mAudioInfo = other.mAudioInfo;
    mAutoSettings = other.mAutoSettings;
    mAudioMode = other.mAudioMode;
    return *this;
}

CAudioOutput2::~CAudioOutput2() {}

bool CAudioOutput2::IsInstanceOf(LONG type) const {
    // Accepts its own code, then whatever the base class accepts, so an audio output also passes
    // as a CTrackOutput.
    return type == kAudioOutputType || CTrackOutput::IsInstanceOf(type);
}

CPersistObject* CAudioOutput2::Clone() const { return ClonePersistObject(*this); }

bool CAudioOutput2::SetAutoSettings(bool automatic) {
    return UDataCommon::Change(*this, mAutoSettings, ValidateAutoSettings(automatic),
                               kAudioOutputAutoSettingsChanged,
                               &CAudioOutput2::SideEffectAutoSettingsChanged);
}

bool CAudioOutput2::SetAudioMode(EAudioMode mode) {
    return UDataCommon::Change(*this, mAudioMode, ValidateAudioMode(mode), kAudioOutputAudioModeChanged,
                               &CAudioOutput2::SideEffectAudioModeChanged);
}

void CAudioOutput2::SaveSelf(const char* key, CPersistStorage& storage) {
    CTrackOutput::SaveSelf(key, storage);
    // The sound format is an object of its own and saves itself under its key, unlike the plain
    // values around it.
    mAudioInfo.Save(kAudioOutputInfoTag, storage);
    storage.Save(kAudioOutputAutoSettingsTag, mAutoSettings);
    storage.Save(kAudioOutputAudioModeTag, static_cast<LONG>(mAudioMode));
}

void CAudioOutput2::LoadSelf(const char* key, CPersistStorage& storage) {
    CTrackOutput::LoadSelf(key, storage);
    mAudioInfo.Load(kAudioOutputInfoTag, storage);
    storage.Load(kAudioOutputAutoSettingsTag, mAutoSettings);
    // Starts from the current mode, so it survives a Load that does not touch the variable. The
    // number is then cast back without passing through ValidateAudioMode.
    LONG mode = mAudioMode;
    storage.Load(kAudioOutputAudioModeTag, mode);
    mAudioMode = static_cast<EAudioMode>(mode);
}
