/*
 * Couples an input file with the writer settings for its output and keeps the two together through
 * copying, saving and loading. The base class part is handled first each time, then the input.
 */
#include "mediadata/CMediaConversionData.h"

// Must stay above sInitialized: statics of one source file are initialised in the order of their
// definitions, and Initialize hands this object on.
CMetaClass CMediaConversionData::sMetaClass;
bool CMediaConversionData::sInitialized = CMediaConversionData::Initialize();

bool CMediaConversionData::Initialize() {
    return InitializeMetaClass<CMediaConversionData>(sMetaClass, kMediaConversionDataType);
}

CMediaConversionData::CMediaConversionData() {
    GetMediaOutput().SetWantsVideo(true);
    GetMediaOutput().GetAudioOutput().SetAudioMode(CAudioOutput2::kAudioModeMusic);
}

CMediaConversionData::CMediaConversionData(const CMediaConversionData& other)
    : CMediaWriter2(other), mInput(other.mInput) {}

CMediaConversionData& CMediaConversionData::operator=(const CMediaConversionData& other) {
    CMediaWriter2::operator=(other);
    mInput = other.mInput;
    return *this;
}

// Assigning another CMediaConversionData picks the other overload and replaces the input too; only
// a plain writer ends up here.
CMediaConversionData& CMediaConversionData::operator=(const CMediaWriter2& writer) {
    CMediaWriter2::operator=(writer);
    return *this;
}

CMediaConversionData::~CMediaConversionData() {}

bool CMediaConversionData::IsInstanceOf(LONG type) const {
    return type == kMediaConversionDataType || CMediaWriter2::IsInstanceOf(type);
}

CPersistObject* CMediaConversionData::Clone() const { return ClonePersistObject(*this); }

void CMediaConversionData::SaveSelf(const char* key, CPersistStorage& storage) {
    CMediaWriter2::SaveSelf(key, storage);
    mInput.Save(kMediaConversionDataInputTag, storage);
}

void CMediaConversionData::LoadSelf(const char* key, CPersistStorage& storage) {
    CMediaWriter2::LoadSelf(key, storage);
    mInput.Load(kMediaConversionDataInputTag, storage);
    // Has to come after the base's load, which could otherwise switch it off again.
    GetMediaOutput().SetWantsVideo(true);
}
