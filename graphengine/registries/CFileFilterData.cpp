/*
 * Keeps three persistent lists, of file types, extensions and source filters, and reads each by
 * index through a lookup that checks the entry's type. Adding a type or extension by its text
 * searches the list first and builds an entry only when the search fails, so repeating a call
 * returns the entry already there. Saving and loading use the same three tags, after the base
 * class has done its part.
 */
#include "graphengine/registries/CFileFilterData.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"
#include "graphengine/registries/UPersistListItems.h"

CMetaClass CFileFilterData::sMetaClass;
// Must stay below sMetaClass: statics of one file are constructed in order of definition, and
// Initialize needs that object constructed.
bool CFileFilterData::sInitialized = CFileFilterData::Initialize();

bool CFileFilterData::Initialize() {
    return InitializeMetaClass<CFileFilterData>(sMetaClass, kFileFilterDataType);
}

CFileFilterData::CFileFilterData() {}

// The members are listed by hand, so a new one also has to be added here and in operator=, and in
// SaveSelf and LoadSelf if it is to be stored.
CFileFilterData::CFileFilterData(const CFileFilterData& other)
    : CPersistObject(other), mFileTypes(other.mFileTypes), mExtensions(other.mExtensions),
      mSources(other.mSources) {}

CFileFilterData& CFileFilterData::operator=(const CFileFilterData& other) {
    CPersistObject::operator=(other);
    mFileTypes = other.mFileTypes;
    mExtensions = other.mExtensions;
    mSources = other.mSources;
    return *this;
}

CFileFilterData::~CFileFilterData() {}

bool CFileFilterData::IsInstanceOf(LONG type) const {
    return type == kFileFilterDataType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CFileFilterData::Clone() const { return ClonePersistObject(*this); }

CFileTypeData* CFileFilterData::GetFileType(int index) const {
    return PersistListItem<CFileTypeData>(mFileTypes, index, CFileTypeData::kFileTypeDataType);
}

CFileTypeData* CFileFilterData::FindFileType(const char* name) const {
    CString query(UDataCommon::Text(name));
    for (int i = 0; i < mFileTypes.GetItemCount(); ++i) {
        CFileTypeData* type = GetFileType(i);
        if (type && type->GetName() == query)
            return type;
    }
    return nullptr;
}

CFileTypeData* CFileFilterData::AddFileType(const char* name, bool allowVideo, bool allowAudio) {
    // An existing type keeps its flags: after a call with ("MPEG", true, true), one with ("MPEG",
    // true, false) returns the same object, audio still allowed.
    CFileTypeData* type = FindFileType(name);
    if (type)
        return type;
    type = new CFileTypeData;
    type->SetName(name);
    type->SetAllowVideo(allowVideo);
    type->SetAllowAudio(allowAudio);
    // From here the list owns the type, and the caller holds only a borrowed pointer.
    mFileTypes.Add(type);
    return type;
}

CFileExtensionFilterData* CFileFilterData::GetFileExtension(int index) const {
    return PersistListItem<CFileExtensionFilterData>(mExtensions, index,
                                                     CFileExtensionFilterData::kFileExtensionFilterDataType);
}

CFileExtensionFilterData* CFileFilterData::FindExtension(const char* extension) const {
    // The downcast relies on the type code passed to Find, which limits the search to entries of
    // the derived class.
    return static_cast<CFileExtensionFilterData*>(CFileExtensionData::Find(
        mExtensions, extension, CFileExtensionFilterData::kFileExtensionFilterDataType));
}

CFileExtensionFilterData* CFileFilterData::AddExtension(const char* extension) {
    CFileExtensionFilterData* entry = FindExtension(extension);
    if (entry)
        return entry;
    entry = new CFileExtensionFilterData;
    entry->SetExtension(extension);
    mExtensions.Add(entry);
    return entry;
}

CFilterData* CFileFilterData::GetFileSource(int index) const {
    return PersistListItem<CFilterData>(mSources, index, CFilterData::kFilterDataType);
}

void CFileFilterData::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    mFileTypes.Save(kFileFilterDataFilesTypesTag, storage);
    mExtensions.Save(kFileFilterDataExtensionsTag, storage);
    mSources.Save(kFileFilterDataFitlersTag, storage);
}

void CFileFilterData::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    mFileTypes.Load(kFileFilterDataFilesTypesTag, storage);
    mExtensions.Load(kFileFilterDataExtensionsTag, storage);
    mSources.Load(kFileFilterDataFitlersTag, storage);
}
