/*
 * Builds a camera recording document on CMediaWriter2 with one video recorder. A new document gets
 * the camera set and the voice audio mode; a loaded one gets the camera set again, after the base
 * part and the recorder are read.
 */
#include "mediadata/CJaskelData.h"

#include "mediadata/UEditionSettings.h"

CMetaClass CJaskelData::sMetaClass;
bool CJaskelData::sInitialized = CJaskelData::Initialize();

bool CJaskelData::Initialize() { return InitializeMetaClass<CJaskelData>(sMetaClass, kJaskelDataType); }

CJaskelData::CJaskelData() {
    CMediaOutput2& out = GetMediaOutput();
    UEditionSettings::ApplyCameraSet(out);
    // A starting value: ApplyLoadedSettings doesn't repeat this call.
    out.GetAudioOutput().SetAudioMode(CAudioOutput2::kAudioModeVoice);
}

CJaskelData::CJaskelData(const CJaskelData& other) : CMediaWriter2(other), mVideoSource(other.mVideoSource) {}

CJaskelData& CJaskelData::operator=(const CJaskelData& other) {
    CMediaWriter2::operator=(other);
    mVideoSource = other.mVideoSource;
    return *this;
}

CJaskelData::~CJaskelData() {}

bool CJaskelData::IsInstanceOf(LONG type) const {
    return type == kJaskelDataType || CMediaWriter2::IsInstanceOf(type);
}

CPersistObject* CJaskelData::Clone() const { return ClonePersistObject(*this); }

void CJaskelData::SaveSelf(const char* key, CPersistStorage& storage) {
    CMediaWriter2::SaveSelf(key, storage);
    mVideoSource.Save(kJaskelVideoSourceTag, storage);
}

void CJaskelData::LoadSelf(const char* key, CPersistStorage& storage) {
    CMediaWriter2::LoadSelf(key, storage);
    mVideoSource.Load(kJaskelVideoSourceTag, storage);
    // Comes after the loads so that stored output settings don't end up over the camera set.
    ApplyLoadedSettings();
}

void CJaskelData::ApplyLoadedSettings() {
    CMediaOutput2& out = GetMediaOutput();
    UEditionSettings::ApplyCameraSet(out);
}
