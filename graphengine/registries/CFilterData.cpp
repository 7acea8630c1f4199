/*
 * Stores a filter's id and the list of filters that may follow it, each of which has such a list
 * itself, so that the chains form a tree. The static Find and FindOrAdd work on whatever list they
 * are given; the methods for following filters pass them mNext, and other owners of filter lists
 * can share them.
 */
#include "graphengine/registries/CFilterData.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"
#include "graphengine/registries/UPersistListItems.h"

CMetaClass CFilterData::sMetaClass;
bool CFilterData::sInitialized = CFilterData::Initialize();

bool CFilterData::Initialize() { return InitializeMetaClass<CFilterData>(sMetaClass, kFilterDataType); }

// GUID() gives an id of all zeros; GUID is a plain struct, and without the initialiser its bytes
// would be undefined.
CFilterData::CFilterData() : mId(GUID()) {}

CFilterData::CFilterData(const CFilterData& other)
    : CNamedObject(other), mId(other.mId), mNext(other.mNext) {}

CFilterData& CFilterData::operator=(const CFilterData& other) {
    CNamedObject::operator=(other);
    mId = other.mId;
    mNext = other.mNext;
    return *this;
}

CFilterData::~CFilterData() {}

bool CFilterData::IsInstanceOf(LONG type) const {
    return type == kFilterDataType || CNamedObject::IsInstanceOf(type);
}

CPersistObject* CFilterData::Clone() const { return ClonePersistObject(*this); }

bool CFilterData::SetId(const GUID& id) {
    return UDataCommon::Change(*this, mId, ValidateId(id), kFilterDataIdChanged,
                               &CFilterData::SideEffectIdChanged);
}

CFilterData* CFilterData::GetNextFilter(int index) const {
    return PersistListItem<CFilterData>(mNext, index, kFilterDataType);
}

CFilterData* CFilterData::Find(const CPersistList& list, const GUID& id) {
    // Searches this one list in order and does not descend into the filters that follow its
    // entries.
    for (int i = 0; i < list.GetItemCount(); ++i) {
        CFilterData* filter = PersistListItem<CFilterData>(list, i, kFilterDataType);
        if (filter && filter->GetId() == id)
            return filter;
    }
    return nullptr;
}

CFilterData* CFilterData::FindOrAdd(CPersistList& list, const char* name, const GUID& id) {
    // Only the id decides a match. With an entry "A" of id X in the list, a call for "B" with id X
    // returns "A", its name unchanged.
    CFilterData* filter = Find(list, id);
    if (filter)
        return filter;
    filter = new CFilterData;
    filter->SetName(name);
    filter->SetId(id);
    list.Add(filter);
    return filter;
}

CFilterData* CFilterData::FindNextFilter(const GUID& id) const { return Find(mNext, id); }

CFilterData* CFilterData::AddNextFilter(const char* name, const GUID& id) {
    return FindOrAdd(mNext, name, id);
}

void CFilterData::SaveSelf(const char* key, CPersistStorage& storage) {
    CNamedObject::SaveSelf(key, storage);
    storage.Save(kFilterDataIdTag, mId);
    mNext.Save(kFilterDataNextTag, storage);
}

void CFilterData::LoadSelf(const char* key, CPersistStorage& storage) {
    CNamedObject::LoadSelf(key, storage);
    // Clears the old id first, so that it cannot survive in a reused object should the load leave
    // mId untouched.
    mId = GUID();
    storage.Load(kFilterDataIdTag, mId);
    mNext.Load(kFilterDataNextTag, storage);
}
