/*
 * Extends the batch document with a single input file. The constructor applies the shared camera
 * settings and voice audio as starting values; loading reads the base, then the input, and then
 * only makes sure that video is wanted.
 */
#include "mediadata/CPellidorData.h"

#include "mediadata/UEditionSettings.h"

CMetaClass CPellidorData::sMetaClass;
bool CPellidorData::sInitialized = CPellidorData::Initialize();

bool CPellidorData::Initialize() { return InitializeMetaClass<CPellidorData>(sMetaClass, kPellidorDataType); }

CPellidorData::CPellidorData() {
    CMediaOutput2& out = GetMediaOutput();
    UEditionSettings::ApplyCameraSet(out);
    out.GetAudioOutput().SetAudioMode(CAudioOutput2::kAudioModeVoice);
}

CPellidorData::CPellidorData(const CPellidorData& other) : CMediaBatch2(other), mInput(other.mInput) {}

CPellidorData& CPellidorData::operator=(const CPellidorData& other) {
    CMediaBatch2::operator=(other);
    mInput = other.mInput;
    return *this;
}

// Chosen when the right side is typed as CMediaBatch2, even if it refers to a CPellidorData;
// mInput is then not copied.
CPellidorData& CPellidorData::operator=(const CMediaBatch2& other) {
    CMediaBatch2::operator=(other);
    return *this;
}

CPellidorData::~CPellidorData() {}

bool CPellidorData::IsInstanceOf(LONG type) const {
    return type == kPellidorDataType || CMediaBatch2::IsInstanceOf(type);
}

CPersistObject* CPellidorData::Clone() const { return ClonePersistObject(*this); }

void CPellidorData::SaveSelf(const char* key, CPersistStorage& storage) {
    CMediaBatch2::SaveSelf(key, storage);
    mInput.Save(kPellidorInputTag, storage);
}

void CPellidorData::LoadSelf(const char* key, CPersistStorage& storage) {
    CMediaBatch2::LoadSelf(key, storage);
    mInput.Load(kPellidorInputTag, storage);
    ApplyLoadedSettings();
}

void CPellidorData::ApplyLoadedSettings() {
    CMediaOutput2& out = GetMediaOutput();
    // Overrides a stored "no video" choice. The constructor's other settings are not applied
    // again, so loaded values for them stand.
    out.SetWantsVideo(true);
}
