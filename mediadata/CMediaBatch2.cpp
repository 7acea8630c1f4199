/*
 * Persists batch settings in two layers: CMediaBatch2 joins a media output with a location, and
 * CFileBatch2 adds a media list. The derived class calls the base for copying, saving and loading
 * before it handles its list, so a stored file batch holds the base's keys as well. Validation
 * takes in the location.
 */
#include "mediadata/CMediaBatch2.h"

#include "mediadata/UMediaData.h"

CMetaClass CMediaBatch2::sMetaClass;
bool CMediaBatch2::sInitialized = CMediaBatch2::Initialize();

bool CMediaBatch2::Initialize() { return InitializeMetaClass<CMediaBatch2>(sMetaClass, kMediaBatchType); }

CMediaBatch2::CMediaBatch2() {}

CMediaBatch2::CMediaBatch2(const CMediaBatch2& other)
    : CPersistObject(other), mMediaOutput(other.mMediaOutput), mFilePath(other.mFilePath) {}

CMediaBatch2& CMediaBatch2::operator=(const CMediaBatch2& other) {
    CPersistObject::operator=(other);
    mMediaOutput = other.mMediaOutput;
    mFilePath = other.mFilePath;
    return *this;
}

CMediaBatch2::~CMediaBatch2() {}

bool CMediaBatch2::IsInstanceOf(LONG type) const {
    return type == kMediaBatchType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CMediaBatch2::Clone() const { return ClonePersistObject(*this); }

// The batch and its location go in; the media output isn't passed as a member to check.
const char* CMediaBatch2::Validate() { return UMediaData::ValidateWithMember(*this, mFilePath); }

void CMediaBatch2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    mMediaOutput.Save(kMediaBatchOutputTag, storage);
    mFilePath.Save(kMediaBatchLocationTag, storage);
}

void CMediaBatch2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    mMediaOutput.Load(kMediaBatchOutputTag, storage);
    mFilePath.Load(kMediaBatchLocationTag, storage);
}

CMetaClass CFileBatch2::sMetaClass;
bool CFileBatch2::sInitialized = CFileBatch2::Initialize();

bool CFileBatch2::Initialize() { return InitializeMetaClass<CFileBatch2>(sMetaClass, kFileBatchType); }

CFileBatch2::CFileBatch2() {}

CFileBatch2::CFileBatch2(const CFileBatch2& other) : CMediaBatch2(other), mMediaList(other.mMediaList) {}

CFileBatch2& CFileBatch2::operator=(const CFileBatch2& other) {
    // Without the base call, an assigned batch would take the new list but keep its old output and
    // location.
    CMediaBatch2::operator=(other);
    mMediaList = other.mMediaList;
    return *this;
}

CFileBatch2::~CFileBatch2() {}

bool CFileBatch2::IsInstanceOf(LONG type) const {
    // A query for kMediaBatchType fails the first test and matches in the base, so a file batch
    // passes for a media batch too.
    return type == kFileBatchType || CMediaBatch2::IsInstanceOf(type);
}

CPersistObject* CFileBatch2::Clone() const { return ClonePersistObject(*this); }

void CFileBatch2::SaveSelf(const char* key, CPersistStorage& storage) {
    CMediaBatch2::SaveSelf(key, storage);
    mMediaList.Save(kFileBatchFileListTag, storage);
}

void CFileBatch2::LoadSelf(const char* key, CPersistStorage& storage) {
    // The base reads the output and the location; the list is then loaded from the same storage
    // under its own key.
    CMediaBatch2::LoadSelf(key, storage);
    mMediaList.Load(kFileBatchFileListTag, storage);
}
