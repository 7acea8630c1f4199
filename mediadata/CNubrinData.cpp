/*
 * Keeps a DV writer document together with its video recorder and pins the output type to
 * kNubrinOutputType. The base class stores the type like any other setting, so it is set once at
 * construction and again after each load.
 */
#include "mediadata/CNubrinData.h"

CMetaClass CNubrinData::sMetaClass;
bool CNubrinData::sInitialized = CNubrinData::Initialize();

bool CNubrinData::Initialize() { return InitializeMetaClass<CNubrinData>(sMetaClass, kNubrinDataType); }

CNubrinData::CNubrinData() { GetOutputType().SetSplitterType(kNubrinOutputType); }

CNubrinData::CNubrinData(const CNubrinData& other) : CDvWriter2(other), mVideoSource(other.mVideoSource) {}

CNubrinData& CNubrinData::operator=(const CNubrinData& other) {
    CDvWriter2::operator=(other);
    mVideoSource = other.mVideoSource;
    return *this;
}

CNubrinData::~CNubrinData() {}

bool CNubrinData::IsInstanceOf(LONG type) const {
    return type == kNubrinDataType || CDvWriter2::IsInstanceOf(type);
}

CPersistObject* CNubrinData::Clone() const { return ClonePersistObject(*this); }

void CNubrinData::SaveSelf(const char* key, CPersistStorage& storage) {
    CDvWriter2::SaveSelf(key, storage);
    mVideoSource.Save(kNubrinVideoSourceTag, storage);
}

void CNubrinData::LoadSelf(const char* key, CPersistStorage& storage) {
    CDvWriter2::LoadSelf(key, storage);
    mVideoSource.Load(kNubrinVideoSourceTag, storage);
    // Has to come last: the base load has just replaced the output type with the stored one. A
    // document that held 100, for instance, ends up with 110 here.
    ApplyLoadedSettings();
}

void CNubrinData::ApplyLoadedSettings() { GetOutputType().SetSplitterType(kNubrinOutputType); }
