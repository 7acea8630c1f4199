/*
 * Keeps a filter's GUID together with whether that filter is installed, as an object that can be
 * cloned, saved and loaded. The setters validate the value and pass it to UDataCommon::Change with
 * a change code and a side effect, whereas copying and loading write the fields directly and
 * bypass that path.
 */
#include "graphengine/outputs/CFilterCheck.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CFilterCheck::sMetaClass;
// Registers the class during static initialisation. sMetaClass has to stay defined above, since
// statics of one source file are built in order.
bool CFilterCheck::sInitialized = CFilterCheck::Initialize();

bool CFilterCheck::Initialize() { return InitializeMetaClass<CFilterCheck>(sMetaClass, kFilterCheckType); }

CFilterCheck::CFilterCheck() : mId(), mInstalled(false) {}

CFilterCheck::CFilterCheck(const CFilterCheck& other)
    : CPersistObject(other), mId(other.mId), mInstalled(other.mInstalled) {}

CFilterCheck& CFilterCheck::operator=(const CFilterCheck& other) {
    CPersistObject::operator=(other);
    mId = other.mId;
    mInstalled = other.mInstalled;
    return *this;
}

CFilterCheck::~CFilterCheck() {}

bool CFilterCheck::IsInstanceOf(LONG type) const {
    return type == kFilterCheckType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CFilterCheck::Clone() const { return ClonePersistObject(*this); }

bool CFilterCheck::SetId(const GUID& id) {
    return UDataCommon::Change(*this, mId, ValidateId(id), kFilterCheckIdChanged,
                               &CFilterCheck::SideEffectIdChanged);
}

bool CFilterCheck::SetInstalled(bool installed) {
    return UDataCommon::Change(*this, mInstalled, ValidateInstalled(installed), kFilterCheckInstalledChanged,
                               &CFilterCheck::SideEffectInstalledChanged);
}

void CFilterCheck::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kFilterCheckIdTag, mId);
    storage.Save(kFilterCheckInstalledTag, mInstalled);
}

void CFilterCheck::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    // Both fields return to the constructor's values first, so a tag that Load leaves unset does
    // not keep an old value.
    mId = GUID();
    mInstalled = false;
    storage.Load(kFilterCheckIdTag, mId);
    storage.Load(kFilterCheckInstalledTag, mInstalled);
}
