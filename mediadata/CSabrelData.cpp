/*
 * Specialises the file batch for output that wants video. The flag is set on construction and
 * again at the end of LoadSelf, because the values read by the base could carry another setting;
 * saving adds nothing to what the batch writes.
 */
#include "mediadata/CSabrelData.h"

CMetaClass CSabrelData::sMetaClass;
bool CSabrelData::sInitialized = CSabrelData::Initialize();

bool CSabrelData::Initialize() { return InitializeMetaClass<CSabrelData>(sMetaClass, kSabrelDataType); }

CSabrelData::CSabrelData() {
    CMediaOutput2& out = GetMediaOutput();
    out.SetWantsVideo(true);
    out.GetAudioOutput().SetAudioMode(CAudioOutput2::kAudioModeMusic);
}

// This class has no data of its own, so copying the base is enough, and the constructor defaults
// are not applied to a copy.
CSabrelData::CSabrelData(const CSabrelData& other) : CFileBatch2(other) {}

CSabrelData& CSabrelData::operator=(const CSabrelData& other) {
    CFileBatch2::operator=(other);
    return *this;
}

CSabrelData::~CSabrelData() {}

bool CSabrelData::IsInstanceOf(LONG type) const {
    return type == kSabrelDataType || CFileBatch2::IsInstanceOf(type);
}

CPersistObject* CSabrelData::Clone() const { return ClonePersistObject(*this); }

void CSabrelData::SaveSelf(const char* key, CPersistStorage& storage) { CFileBatch2::SaveSelf(key, storage); }

void CSabrelData::LoadSelf(const char* key, CPersistStorage& storage) {
    CFileBatch2::LoadSelf(key, storage);
    // Must come after the base load, or a stored value could replace the flag.
    ApplyLoadedSettings();
}

void CSabrelData::ApplyLoadedSettings() {
    CMediaOutput2& out = GetMediaOutput();
    out.SetWantsVideo(true);
}
