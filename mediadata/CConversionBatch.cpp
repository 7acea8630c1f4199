/*
 * Stores a list of conversions with their target path and records, on loading, which of the two
 * did not come through. The two parts are loaded one after the other, and the storage's failure
 * count is compared around each to tell their failures apart.
 */
#include "mediadata/CConversionBatch.h"

#include "mediadata/UMediaData.h"

CMetaClass CConversionBatch::sMetaClass;
bool CConversionBatch::sInitialized = CConversionBatch::Initialize();

bool CConversionBatch::Initialize() {
    return InitializeMetaClass<CConversionBatch>(sMetaClass, kConversionBatchType);
}

CConversionBatch::CConversionBatch() {}

CConversionBatch::CConversionBatch(const CConversionBatch& other)
    : CPersistObject(other), mConversionList(other.mConversionList), mFilePath(other.mFilePath) {}

CConversionBatch& CConversionBatch::operator=(const CConversionBatch& other) {
    CPersistObject::operator=(other);
    mConversionList = other.mConversionList;
    mFilePath = other.mFilePath;
    return *this;
}

CConversionBatch::~CConversionBatch() {}

bool CConversionBatch::IsInstanceOf(LONG type) const {
    return type == kConversionBatchType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CConversionBatch::Clone() const { return ClonePersistObject(*this); }

// The batch is checked together with its path; the conversion list is not passed on.
const char* CConversionBatch::Validate() { return UMediaData::ValidateWithMember(*this, mFilePath); }

void CConversionBatch::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    mConversionList.Save(kConversionBatchConversionListTag, storage);
    mFilePath.Save(kConversionBatchLocationTag, storage);
}

void CConversionBatch::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    // Taken after the base class has loaded, so earlier failures are not blamed on the list: 2
    // before and 3 after mean damage, 2 and 2 do not.
    ULONG failures = storage.GetLoadFailureCount();
    mConversionList.Load(kConversionBatchConversionListTag, storage);
    mListDamaged = storage.GetLoadFailureCount() != failures;
    // Counted afresh, or a failure in the list would also mark the folder as lost.
    failures = storage.GetLoadFailureCount();
    // A storage that cannot tell which objects it holds counts as having the path, so its absence
    // is not assumed.
    bool stored = !storage.TellsStoredObjects() || storage.HasObject(kConversionBatchLocationTag);
    mFilePath.Load(kConversionBatchLocationTag, storage);
    // A path known to be absent counts as lost only if the storage also reports a failed load;
    // otherwise it may simply never have been saved.
    mFolderLost = storage.GetLoadFailureCount() != failures || (!stored && storage.HasLoadFailed());
}
