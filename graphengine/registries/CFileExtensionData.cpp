/*
 * Stores extension entries, finds them by extension and extends them with a list of filters.
 * Lookup compares exactly, so it relies on the stored text being lower case; the default setter
 * hook and LoadSelf both see to that. The filter variant does its own copying, saving and loading
 * after the base's, so the extension and options are handled in one place.
 */
#include "graphengine/registries/CFileExtensionData.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"
#include "graphengine/registries/UPersistListItems.h"

CMetaClass CFileExtensionData::sMetaClass;
// Runs Initialize during static initialisation and must stay below sMetaClass, which it fills.
bool CFileExtensionData::sInitialized = CFileExtensionData::Initialize();

bool CFileExtensionData::Initialize() {
    return InitializeMetaClass<CFileExtensionData>(sMetaClass, kFileExtensionDataType);
}

CFileExtensionData::CFileExtensionData() {}

CFileExtensionData::CFileExtensionData(const CFileExtensionData& other)
    : CPersistObject(other), mExtension(other.mExtension), mOptions(other.mOptions) {}

CFileExtensionData& CFileExtensionData::operator=(const CFileExtensionData& other) {
    CPersistObject::operator=(other);
    mExtension = other.mExtension;
    mOptions = other.mOptions;
    return *this;
}

CFileExtensionData::~CFileExtensionData() {}

bool CFileExtensionData::IsInstanceOf(LONG type) const {
    return type == kFileExtensionDataType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CFileExtensionData::Clone() const { return ClonePersistObject(*this); }

// An override must keep the result in lower case, or Find will miss the entry.
CString CFileExtensionData::ValidateExtension(const char* extension) {
    CString text(extension);
    text.MakeLower();
    return text;
}

bool CFileExtensionData::SetExtension(const char* extension) {
    return UDataCommon::Change(*this, mExtension, ValidateExtension(UDataCommon::Text(extension)),
                               kFileExtensionDataExtensionChanged,
                               &CFileExtensionData::SideEffectExtensionChanged);
}

// A query of "MP4" is turned into "mp4" and then matches an entry holding "mp4". Items for which
// PersistListItem gives null are skipped. With duplicates the lowest index wins; null means no
// match. The result is the list's own entry, not a copy, so changes to it show in the list.
CFileExtensionData* CFileExtensionData::Find(const CPersistList& list, const char* extension, LONG type) {
    CString query(UDataCommon::Text(extension));
    query.MakeLower();
    for (int i = 0; i < list.GetItemCount(); ++i) {
        CFileExtensionData* entry = PersistListItem<CFileExtensionData>(list, i, type);
        if (entry && entry->GetExtension() == query)
            return entry;
    }
    return nullptr;
}

void CFileExtensionData::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kFileExtensionDataExtensionTag, static_cast<LPCSTR>(mExtension));
    // The options are only copied, loaded and saved by this class, which carries them through a
    // load and save.
    mOptions.Save(kFileExtensionDataNodesTag, storage);
}

void CFileExtensionData::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    UDataCommon::LoadText(storage, kFileExtensionDataExtensionTag, mExtension);
    // Loading fills the field directly and bypasses ValidateExtension, so the lower-casing is
    // repeated here.
    mExtension.MakeLower();
    mOptions.Load(kFileExtensionDataNodesTag, storage);
}

// These statics hide the base's, giving the derived type a meta class of its own.
CMetaClass CFileExtensionFilterData::sMetaClass;
bool CFileExtensionFilterData::sInitialized = CFileExtensionFilterData::Initialize();

bool CFileExtensionFilterData::Initialize() {
    return InitializeMetaClass<CFileExtensionFilterData>(sMetaClass, kFileExtensionFilterDataType);
}

CFileExtensionFilterData::CFileExtensionFilterData() {}

CFileExtensionFilterData::CFileExtensionFilterData(const CFileExtensionFilterData& other)
    : CFileExtensionData(other), mFilters(other.mFilters) {}

CFileExtensionFilterData& CFileExtensionFilterData::operator=(const CFileExtensionFilterData& other) {
    CFileExtensionData::operator=(other);
    mFilters = other.mFilters;
    return *this;
}

CFileExtensionFilterData::~CFileExtensionFilterData() {}

// Also answers to the base's type, so a filter entry passes as a CFileExtensionData.
bool CFileExtensionFilterData::IsInstanceOf(LONG type) const {
    return type == kFileExtensionFilterDataType || CFileExtensionData::IsInstanceOf(type);
}

CPersistObject* CFileExtensionFilterData::Clone() const { return ClonePersistObject(*this); }

CFilterData* CFileExtensionFilterData::GetFilter(int index) const {
    return PersistListItem<CFilterData>(mFilters, index, CFilterData::kFilterDataType);
}

void CFileExtensionFilterData::SaveSelf(const char* key, CPersistStorage& storage) {
    CFileExtensionData::SaveSelf(key, storage);
    mFilters.Save(kFileExtensionFilterDataFiltersTag, storage);
}

// Must use the same tag as SaveSelf, and the base call reads the extension and options that the
// base's SaveSelf wrote.
void CFileExtensionFilterData::LoadSelf(const char* key, CPersistStorage& storage) {
    CFileExtensionData::LoadSelf(key, storage);
    mFilters.Load(kFileExtensionFilterDataFiltersTag, storage);
}
