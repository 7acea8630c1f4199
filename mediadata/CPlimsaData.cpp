/*
 * Extends the media writer document with an audio capture source. Construction and loading both
 * apply the shared audio settings and turn audio remuxing off, and loading does so only after the
 * stored values are in.
 */
#include "mediadata/CPlimsaData.h"

#include "mediadata/UEditionSettings.h"

CMetaClass CPlimsaData::sMetaClass;
bool CPlimsaData::sInitialized = CPlimsaData::Initialize();

bool CPlimsaData::Initialize() { return InitializeMetaClass<CPlimsaData>(sMetaClass, kPlimsaDataType); }

CPlimsaData::CPlimsaData() {
    CMediaOutput2& out = GetMediaOutput();
    UEditionSettings::ApplyAudioSet(out);
    // These calls follow ApplyAudioSet so that they have the last word on the settings they touch.
    out.GetAudioOutput().SetRemux(false);
    out.GetAudioOutput().SetAutoSettings(false);
    out.GetAudioOutput().SetAudioMode(CAudioOutput2::kAudioModeVoice);
}

CPlimsaData::CPlimsaData(const CPlimsaData& other) : CMediaWriter2(other), mAudioSource(other.mAudioSource) {}

CPlimsaData& CPlimsaData::operator=(const CPlimsaData& other) {
    CMediaWriter2::operator=(other);
    mAudioSource = other.mAudioSource;
    return *this;
}

CPlimsaData::~CPlimsaData() {}

bool CPlimsaData::IsInstanceOf(LONG type) const {
    return type == kPlimsaDataType || CMediaWriter2::IsInstanceOf(type);
}

CPersistObject* CPlimsaData::Clone() const { return ClonePersistObject(*this); }

void CPlimsaData::SaveSelf(const char* key, CPersistStorage& storage) {
    CMediaWriter2::SaveSelf(key, storage);
    mAudioSource.Save(kPlimsaAudioSourceTag, storage);
}

void CPlimsaData::LoadSelf(const char* key, CPersistStorage& storage) {
    CMediaWriter2::LoadSelf(key, storage);
    mAudioSource.Load(kPlimsaAudioSourceTag, storage);
    ApplyLoadedSettings();
}

// Automatic settings and voice mode are set directly only in the constructor, as starting values;
// this method repeats just the audio set and the remux switch.
void CPlimsaData::ApplyLoadedSettings() {
    CMediaOutput2& out = GetMediaOutput();
    UEditionSettings::ApplyAudioSet(out);
    out.GetAudioOutput().SetRemux(false);
}
