/*
 * Adds a byte block to a named object and carries it through copying, saving and loading. The name
 * is left to CNamedObject, whose version of each of these operations runs before the block is
 * handled.
 */
#include "datacommon/CNamedData.h"

CMetaClass CNamedData::sMetaClass;
bool CNamedData::sInitialized = CNamedData::Initialize();

bool CNamedData::Initialize() { return InitializeMetaClass<CNamedData>(sMetaClass, kNamedDataType); }

CNamedData::CNamedData() {}

CNamedData::CNamedData(const CNamedData& other) : CNamedObject(other), mData(other.mData) {}

CNamedData& CNamedData::operator=(const CNamedData& other) {
    CNamedObject::operator=(other);
    mData = other.mData;
    return *this;
}

CNamedData::~CNamedData() {}

bool CNamedData::IsInstanceOf(LONG type) const {
    return type == kNamedDataType || CNamedObject::IsInstanceOf(type);
}

CPersistObject* CNamedData::Clone() const { return ClonePersistObject(*this); }

void CNamedData::SaveSelf(const char* key, CPersistStorage& storage) {
    CNamedObject::SaveSelf(key, storage);
    // Here the handle writes itself to the storage under the tag; LoadSelf must use the same tag.
    mData.Save(kNamedDataDataTag, storage);
}

void CNamedData::LoadSelf(const char* key, CPersistStorage& storage) {
    CNamedObject::LoadSelf(key, storage);
    mData.Load(kNamedDataDataTag, storage);
}
