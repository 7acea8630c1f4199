/*
 * Keeps the recorder of a camera pair beside the settings of a CDvWriter2 and persists the two
 * together.
 */
#include "mediadata/CHarnixData.h"

CMetaClass CHarnixData::sMetaClass;
bool CHarnixData::sInitialized = CHarnixData::Initialize();

bool CHarnixData::Initialize() { return InitializeMetaClass<CHarnixData>(sMetaClass, kHarnixDataType); }

// Sets the starting type; LoadSelf doesn't apply it again, and the copy constructor leaves it to
// CDvWriter2.
CHarnixData::CHarnixData() { GetOutputType().SetSplitterType(kHarnixOutputType); }

CHarnixData::CHarnixData(const CHarnixData& other) : CDvWriter2(other), mVideoSource(other.mVideoSource) {}

CHarnixData& CHarnixData::operator=(const CHarnixData& other) {
    CDvWriter2::operator=(other);
    mVideoSource = other.mVideoSource;
    return *this;
}

CHarnixData::~CHarnixData() {}

bool CHarnixData::IsInstanceOf(LONG type) const {
    return type == kHarnixDataType || CDvWriter2::IsInstanceOf(type);
}

CPersistObject* CHarnixData::Clone() const { return ClonePersistObject(*this); }

void CHarnixData::SaveSelf(const char* key, CPersistStorage& storage) {
    CDvWriter2::SaveSelf(key, storage);
    mVideoSource.Save(kHarnixVideoSourceTag, storage);
}

void CHarnixData::LoadSelf(const char* key, CPersistStorage& storage) {
    // The base part goes first, as in SaveSelf, so both go through the storage in the same order.
    CDvWriter2::LoadSelf(key, storage);
    mVideoSource.Load(kHarnixVideoSourceTag, storage);
}
