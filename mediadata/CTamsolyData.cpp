/*
 * Holds one input file next to the writer settings of the base class and pins part of the audio
 * output. The same three steps run at construction and after loading, so stored values for
 * automatic settings and quality do not outlast a load.
 */
#include "mediadata/CTamsolyData.h"

#include "mediadata/UEditionSettings.h"

CMetaClass CTamsolyData::sMetaClass;
bool CTamsolyData::sInitialized = CTamsolyData::Initialize();

bool CTamsolyData::Initialize() { return InitializeMetaClass<CTamsolyData>(sMetaClass, kTamsolyDataType); }

CTamsolyData::CTamsolyData() {
    CMediaOutput2& out = GetMediaOutput();
    UEditionSettings::ApplyAudioSet(out);
    // These two calls follow ApplyAudioSet so that they have the last word on what they set.
    out.GetAudioOutput().SetAutoSettings(true);
    out.GetAudioOutput().SetQuality(kTamsolyAudioQuality);
}

CTamsolyData::CTamsolyData(const CTamsolyData& other) : CMediaWriter2(other), mInput(other.mInput) {}

CTamsolyData& CTamsolyData::operator=(const CTamsolyData& other) {
    CMediaWriter2::operator=(other);
    mInput = other.mInput;
    return *this;
}

// The static type of the argument picks the overload: a CTamsolyData passed as a CMediaWriter2
// reference lands here.
CTamsolyData& CTamsolyData::operator=(const CMediaWriter2& other) {
    CMediaWriter2::operator=(other);
    return *this;
}

CTamsolyData::~CTamsolyData() {}

bool CTamsolyData::IsInstanceOf(LONG type) const {
    return type == kTamsolyDataType || CMediaWriter2::IsInstanceOf(type);
}

CPersistObject* CTamsolyData::Clone() const { return ClonePersistObject(*this); }

void CTamsolyData::SaveSelf(const char* key, CPersistStorage& storage) {
    CMediaWriter2::SaveSelf(key, storage);
    mInput.Save(kTamsolyInputTag, storage);
}

void CTamsolyData::LoadSelf(const char* key, CPersistStorage& storage) {
    CMediaWriter2::LoadSelf(key, storage);
    mInput.Load(kTamsolyInputTag, storage);
    // This has to come last: a quality of 80 read by the base class would end up as 50.
    ApplyLoadedSettings();
}

void CTamsolyData::ApplyLoadedSettings() {
    CMediaOutput2& out = GetMediaOutput();
    UEditionSettings::ApplyAudioSet(out);
    out.GetAudioOutput().SetAutoSettings(true);
    out.GetAudioOutput().SetQuality(kTamsolyAudioQuality);
}
