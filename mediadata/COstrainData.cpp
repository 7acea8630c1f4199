/*
 * Extends the media writer document with one input file. New documents start from the shared
 * camera settings with voice audio, while loaded ones keep their stored output settings except for
 * the few that ApplyLoadedSettings forces.
 */
#include "mediadata/COstrainData.h"

#include "mediadata/UEditionSettings.h"

CMetaClass COstrainData::sMetaClass;
bool COstrainData::sInitialized = COstrainData::Initialize();

bool COstrainData::Initialize() { return InitializeMetaClass<COstrainData>(sMetaClass, kOstrainDataType); }

COstrainData::COstrainData() {
    CMediaOutput2& out = GetMediaOutput();
    UEditionSettings::ApplyCameraSet(out);
    out.GetAudioOutput().SetAudioMode(CAudioOutput2::kAudioModeVoice);
}

COstrainData::COstrainData(const COstrainData& other) : CMediaWriter2(other), mInput(other.mInput) {}

COstrainData& COstrainData::operator=(const COstrainData& other) {
    CMediaWriter2::operator=(other);
    mInput = other.mInput;
    return *this;
}

// Chosen when the right side is typed as CMediaWriter2, even if it refers to a COstrainData;
// mInput is then not copied.
COstrainData& COstrainData::operator=(const CMediaWriter2& other) {
    CMediaWriter2::operator=(other);
    return *this;
}

COstrainData::~COstrainData() {}

bool COstrainData::IsInstanceOf(LONG type) const {
    return type == kOstrainDataType || CMediaWriter2::IsInstanceOf(type);
}

CPersistObject* COstrainData::Clone() const { return ClonePersistObject(*this); }

void COstrainData::SaveSelf(const char* key, CPersistStorage& storage) {
    CMediaWriter2::SaveSelf(key, storage);
    mInput.Save(kOstrainInputTag, storage);
}

void COstrainData::LoadSelf(const char* key, CPersistStorage& storage) {
    CMediaWriter2::LoadSelf(key, storage);
    mInput.Load(kOstrainInputTag, storage);
    ApplyLoadedSettings();
}

// Runs after the base load, since earlier it would be overwritten by stored values. The camera set
// is not applied again, so other loaded choices survive.
void COstrainData::ApplyLoadedSettings() {
    CMediaOutput2& out = GetMediaOutput();
    out.SetWantsVideo(true);
    out.GetAudioOutput().SetRemux(false);
    out.GetVideoOutput().SetRemux(false);
    out.GetVideoOutput().SetGreyScale(false);
}
