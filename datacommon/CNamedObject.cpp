/*
 * Gives a persistent object a name that can be set, copied, saved and loaded. SetName runs the
 * virtual validator and passes its result to UDataCommon::Change, while loading puts the stored
 * text straight into the field. Derived classes call these methods first and then treat their own
 * data.
 */
#include "datacommon/CNamedObject.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CNamedObject::sMetaClass;
bool CNamedObject::sInitialized = CNamedObject::Initialize();

bool CNamedObject::Initialize() { return InitializeMetaClass<CNamedObject>(sMetaClass, kNamedObjectType); }

CNamedObject::CNamedObject() {}

CNamedObject::CNamedObject(const CNamedObject& other) : CPersistObject(other), mName(other.mName) {}

CNamedObject& CNamedObject::operator=(const CNamedObject& other) {
    CPersistObject::operator=(other);
    mName = other.mName;
    return *this;
}

CNamedObject::~CNamedObject() {}

// Derived classes end their own test with this one. A CNamedData asked for kNamedObjectType fails
// its own comparison and gets true here.
bool CNamedObject::IsInstanceOf(LONG type) const {
    return type == kNamedObjectType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CNamedObject::Clone() const { return ClonePersistObject(*this); }

bool CNamedObject::SetName(const char* name) {
    return UDataCommon::Change(*this, mName, ValidateName(UDataCommon::Text(name)), kNamedObjectNameChanged,
                               &CNamedObject::SideEffectNameChanged);
}

void CNamedObject::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    // The cast hands Save a character pointer instead of the CString object.
    storage.Save(kNamedObjectNameTag, static_cast<LPCSTR>(mName));
}

void CNamedObject::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    UDataCommon::LoadText(storage, kNamedObjectNameTag, mName);
}
