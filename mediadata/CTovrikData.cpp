/*
 * Adds a disc reader to a batch of conversions and pins part of the audio output, both at
 * construction and after loading. The reader is copied with the object but takes no part in saving
 * or loading.
 */
#include "mediadata/CTovrikData.h"

#include "mediadata/UEditionSettings.h"

CMetaClass CTovrikData::sMetaClass;
bool CTovrikData::sInitialized = CTovrikData::Initialize();

bool CTovrikData::Initialize() { return InitializeMetaClass<CTovrikData>(sMetaClass, kTovrikDataType); }

CTovrikData::CTovrikData() {
    CMediaOutput2& out = GetMediaOutput();
    UEditionSettings::ApplyAudioSet(out);
    out.GetAudioOutput().SetRemux(false);
    // Music mode is set here but not in ApplyLoadedSettings, which repeats just the two steps
    // before it.
    out.GetAudioOutput().SetAudioMode(CAudioOutput2::kAudioModeMusic);
}

CTovrikData::CTovrikData(const CTovrikData& other) : CMediaBatch2(other), mCd(other.mCd) {}

CTovrikData& CTovrikData::operator=(const CTovrikData& other) {
    CMediaBatch2::operator=(other);
    mCd = other.mCd;
    return *this;
}

CTovrikData::~CTovrikData() {}

bool CTovrikData::IsInstanceOf(LONG type) const {
    return type == kTovrikDataType || CMediaBatch2::IsInstanceOf(type);
}

CPersistObject* CTovrikData::Clone() const { return ClonePersistObject(*this); }

void CTovrikData::SaveSelf(const char* key, CPersistStorage& storage) {
    CMediaBatch2::SaveSelf(key, storage);
}

void CTovrikData::LoadSelf(const char* key, CPersistStorage& storage) {
    CMediaBatch2::LoadSelf(key, storage);
    // Run after the base class has loaded, so that remux ends up off whatever the storage held.
    ApplyLoadedSettings();
}

void CTovrikData::ApplyLoadedSettings() {
    CMediaOutput2& out = GetMediaOutput();
    UEditionSettings::ApplyAudioSet(out);
    out.GetAudioOutput().SetRemux(false);
}
