#include "mediadata/CMediaList2.h"

#include "mediadata/UMediaData.h"

CMetaClass CMediaList2::sMetaClass;
bool CMediaList2::sInitialized = CMediaList2::Initialize();

bool CMediaList2::Initialize() { return InitializeMetaClass<CMediaList2>(sMetaClass, kMediaListType); }

CMediaList2::CMediaList2() {}

CMediaList2::CMediaList2(const CMediaList2& other) : CPersistObject(other), mFiles(other.mFiles) {}

CMediaList2& CMediaList2::operator=(const CMediaList2& other) {
    CPersistObject::operator=(other);
    mFiles = other.mFiles;
    return *this;
}

CMediaList2::~CMediaList2() {}

bool CMediaList2::IsInstanceOf(LONG type) const {
    return type == kMediaListType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CMediaList2::Clone() const { return ClonePersistObject(*this); }

void CMediaList2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    mFiles.Save(kMediaListFilesTag, storage);
}

void CMediaList2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    mFiles.Load(kMediaListFilesTag, storage);
    UMediaData::DropForeignItems(mFiles, CMediaFile2::kMediaFileType);
}
