/*
 * Extends the media writer document with a two-camera recorder. The constructor applies the shared
 * camera settings and a voice audio mode; loading reads the base, then the recorder, and finally
 * applies the camera settings again over what was stored.
 */
#include "mediadata/COrbistData.h"

#include "mediadata/UEditionSettings.h"

CMetaClass COrbistData::sMetaClass;
bool COrbistData::sInitialized = COrbistData::Initialize();

bool COrbistData::Initialize() { return InitializeMetaClass<COrbistData>(sMetaClass, kOrbistDataType); }

COrbistData::COrbistData() {
    CMediaOutput2& out = GetMediaOutput();
    UEditionSettings::ApplyCameraSet(out);
    // Set after the camera set so that this choice has the last word on the audio mode.
    out.GetAudioOutput().SetAudioMode(CAudioOutput2::kAudioModeVoice);
}

COrbistData::COrbistData(const COrbistData& other) : CMediaWriter2(other), mVideoSource(other.mVideoSource) {}

COrbistData& COrbistData::operator=(const COrbistData& other) {
    CMediaWriter2::operator=(other);
    mVideoSource = other.mVideoSource;
    return *this;
}

COrbistData::~COrbistData() {}

bool COrbistData::IsInstanceOf(LONG type) const {
    return type == kOrbistDataType || CMediaWriter2::IsInstanceOf(type);
}

CPersistObject* COrbistData::Clone() const { return ClonePersistObject(*this); }

void COrbistData::SaveSelf(const char* key, CPersistStorage& storage) {
    CMediaWriter2::SaveSelf(key, storage);
    mVideoSource.Save(kOrbistVideoSourceTag, storage);
}

void COrbistData::LoadSelf(const char* key, CPersistStorage& storage) {
    CMediaWriter2::LoadSelf(key, storage);
    mVideoSource.Load(kOrbistVideoSourceTag, storage);
    ApplyLoadedSettings();
}

// Voice mode is only a starting value from the constructor; this method does not set it again.
void COrbistData::ApplyLoadedSettings() {
    CMediaOutput2& out = GetMediaOutput();
    UEditionSettings::ApplyCameraSet(out);
}
