/*
 * A file batch with no fields of its own that applies the edition's audio set to its media output,
 * both when created and after each load.
 */
#include "mediadata/CWendralData.h"

#include "mediadata/UEditionSettings.h"

CMetaClass CWendralData::sMetaClass;
bool CWendralData::sInitialized = CWendralData::Initialize();

bool CWendralData::Initialize() { return InitializeMetaClass<CWendralData>(sMetaClass, kWendralDataType); }

CWendralData::CWendralData() {
    CMediaOutput2& out = GetMediaOutput();
    // Applied before the music mode is set, so that the mode chosen here has the last word.
    UEditionSettings::ApplyAudioSet(out);
    out.GetAudioOutput().SetAudioMode(CAudioOutput2::kAudioModeMusic);
}

CWendralData::CWendralData(const CWendralData& other) : CFileBatch2(other) {}

CWendralData& CWendralData::operator=(const CWendralData& other) {
    CFileBatch2::operator=(other);
    return *this;
}

CWendralData::~CWendralData() {}

bool CWendralData::IsInstanceOf(LONG type) const {
    return type == kWendralDataType || CFileBatch2::IsInstanceOf(type);
}

CPersistObject* CWendralData::Clone() const { return ClonePersistObject(*this); }

void CWendralData::SaveSelf(const char* key, CPersistStorage& storage) {
    CFileBatch2::SaveSelf(key, storage);
}

void CWendralData::LoadSelf(const char* key, CPersistStorage& storage) {
    CFileBatch2::LoadSelf(key, storage);
    // Must follow the base class's load, which could otherwise overwrite the audio set. The music
    // mode is not set again here.
    ApplyLoadedSettings();
}

void CWendralData::ApplyLoadedSettings() {
    CMediaOutput2& out = GetMediaOutput();
    UEditionSettings::ApplyAudioSet(out);
}
