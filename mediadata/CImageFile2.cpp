/*
 * Stores a picture's path together with its size, and copies, saves, loads and cleans the two as a
 * pair. Neither is derived from the other here: a load takes the size from the storage.
 */
#include "mediadata/CImageFile2.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CImageFile2::sMetaClass;
bool CImageFile2::sInitialized = CImageFile2::Initialize();

bool CImageFile2::Initialize() { return InitializeMetaClass<CImageFile2>(sMetaClass, kImageFileType); }

CImageFile2::CImageFile2() {}

CImageFile2::CImageFile2(const CImageFile2& other)
    : CPersistObject(other), mImageFile(other.mImageFile), mImageInfo(other.mImageInfo) {}

CImageFile2& CImageFile2::operator=(const CImageFile2& other) {
    CPersistObject::operator=(other);
    mImageFile = other.mImageFile;
    mImageInfo = other.mImageInfo;
    return *this;
}

CImageFile2::~CImageFile2() {}

bool CImageFile2::IsInstanceOf(LONG type) const {
    // A type that isn't this class's own is passed up, so a query for a base type can still
    // succeed.
    return type == kImageFileType || CPersistObject::IsInstanceOf(type);
}

void CImageFile2::Clean() {
    // Both parts are cleaned together so that a size isn't kept for a path that was cleaned.
    mImageFile.Clean();
    mImageInfo.Clean();
}

CPersistObject* CImageFile2::Clone() const { return ClonePersistObject(*this); }

void CImageFile2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    mImageFile.Save(kImageFilePathTag, storage);
    mImageInfo.Save(kImageFileInfoTag, storage);
}

void CImageFile2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    mImageFile.Load(kImageFilePathTag, storage);
    mImageInfo.Load(kImageFileInfoTag, storage);
}
