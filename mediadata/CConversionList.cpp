#include "mediadata/CConversionList.h"

#include "mediadata/UMediaData.h"

CMetaClass CConversionList::sMetaClass;
bool CConversionList::sInitialized = CConversionList::Initialize();

bool CConversionList::Initialize() {
    return InitializeMetaClass<CConversionList>(sMetaClass, kConversionListType);
}

CConversionList::CConversionList() {}

CConversionList::CConversionList(const CConversionList& other)
    : CPersistObject(other), mFiles(other.mFiles) {}

CConversionList& CConversionList::operator=(const CConversionList& other) {
    CPersistObject::operator=(other);
    mFiles = other.mFiles;
    return *this;
}

CConversionList::~CConversionList() {}

bool CConversionList::IsInstanceOf(LONG type) const {
    return type == kConversionListType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CConversionList::Clone() const { return ClonePersistObject(*this); }

void CConversionList::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    mFiles.Save(kConversionListFilesTag, storage);
}

void CConversionList::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    mFiles.Load(kConversionListFilesTag, storage);
    UMediaData::DropForeignItems(mFiles, CMediaConversionData::kMediaConversionDataType);
}
