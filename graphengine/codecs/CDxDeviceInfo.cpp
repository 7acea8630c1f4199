/*
 * Stores the identity of a DirectShow object: two fixed-size name buffers, a filter id and two
 * flags. Each setter passes the new value through its Validate hook, and a change leads to a
 * notification and a SideEffect hook, so derived classes can adjust or react without replacing the
 * setter. The name setters spell these steps out, while the id and flag setters hand them to
 * UDataCommon::Change. Copying and loading write the fields directly and bypass the hooks.
 */
#include "graphengine/codecs/CDxDeviceInfo.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"
#include "graphengine/codecs/UCodecListUtils.h"

#include <cstring>

CMetaClass CDxDeviceInfo::sMetaClass;
bool CDxDeviceInfo::sInitialized = CDxDeviceInfo::Initialize();

bool CDxDeviceInfo::Initialize() { return InitializeMetaClass<CDxDeviceInfo>(sMetaClass, kDxDeviceInfoType); }

CDxDeviceInfo::CDxDeviceInfo() : mId(GUID_NULL), mActivated(false), mVirtual(false) {
    mDisplayName[0] = 0;
    mDeviceName[0] = 0;
}

// Unlike assignment, construction from another object also takes over its activated state, as
// there is no earlier state to keep.
CDxDeviceInfo::CDxDeviceInfo(const CDxDeviceInfo& other)
    : CPersistObject(other), mId(other.mId), mActivated(other.mActivated), mVirtual(other.mVirtual) {
    std::memcpy(mDisplayName, other.mDisplayName, sizeof mDisplayName);
    std::memcpy(mDeviceName, other.mDeviceName, sizeof mDeviceName);
}

CDxDeviceInfo& CDxDeviceInfo::operator=(const CDxDeviceInfo& other) {
    CPersistObject::operator=(other);
    // memcpy has undefined behaviour when source and target overlap, so self-assignment must skip
    // the buffers. The plain members below can be assigned to themselves.
    if (this != &other) {
        std::memcpy(mDeviceName, other.mDeviceName, sizeof mDeviceName);
        std::memcpy(mDisplayName, other.mDisplayName, sizeof mDisplayName);
    }
    mId = other.mId;
    mVirtual = other.mVirtual;
    return *this;
}

CDxDeviceInfo::~CDxDeviceInfo() {}

bool CDxDeviceInfo::IsInstanceOf(LONG type) const {
    return type == kDxDeviceInfoType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CDxDeviceInfo::Clone() const { return ClonePersistObject(*this); }

bool CDxDeviceInfo::SetDisplayName(const char* name) {
    // The hook runs first, so what is stored is its result, not the caller's text. When SetField
    // returns false, neither the notification nor the side effect happens.
    if (!UCodecListUtils::SetField(mDisplayName, sizeof mDisplayName, ValidateDisplayName(name)))
        return false;
    // The new name is already in the buffer here, so listeners and the side-effect hook read the
    // new value through GetDisplayName.
    Notify(kDxDeviceInfoDisplayNameChanged, 0, 0);
    SideEffectDisplayNameChanged();
    return true;
}

bool CDxDeviceInfo::SetDeviceName(const char* name) {
    if (!UCodecListUtils::SetField(mDeviceName, sizeof mDeviceName, ValidateDeviceName(name)))
        return false;
    Notify(kDxDeviceInfoDeviceNameChanged, 0, 0);
    SideEffectDeviceNameChanged();
    return true;
}

bool CDxDeviceInfo::SetId(const GUID& id) {
    return UDataCommon::Change(*this, mId, ValidateId(id), kDxDeviceInfoIdChanged,
                               &CDxDeviceInfo::SideEffectIdChanged);
}

bool CDxDeviceInfo::SetVirtual(bool isVirtual) {
    return UDataCommon::Change(*this, mVirtual, ValidateVirtual(isVirtual), kDxDeviceInfoVirtualChanged,
                               &CDxDeviceInfo::SideEffectVirtualChanged);
}

bool CDxDeviceInfo::Activate(bool activate) {
    return UDataCommon::Change(*this, mActivated, ValidateActivate(activate), kDxDeviceInfoActivatedChanged,
                               &CDxDeviceInfo::SideEffectActivateChanged);
}

void CDxDeviceInfo::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    // The cast makes the array a const char* argument, so that the overload for text is chosen.
    // The tags must match those in LoadSelf, or stored devices lose their values.
    storage.Save(kDxDeviceInfoDeviceTag, static_cast<const char*>(mDeviceName));
    storage.Save(kDxDeviceInfoNameTag, static_cast<const char*>(mDisplayName));
    storage.Save(kDxDeviceInfoFilterIdTag, mId);
    storage.Save(kDxDeviceInfoVirtualTag, mVirtual);
}

void CDxDeviceInfo::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    // A missing key leaves the buffer alone in some storages: empty first.
    mDeviceName[0] = 0;
    mDisplayName[0] = 0;
    // The buffer size goes along because the stored text may come from outside and the field holds
    // 256 bytes including the terminator.
    storage.Load(kDxDeviceInfoDeviceTag, mDeviceName, sizeof mDeviceName);
    storage.Load(kDxDeviceInfoNameTag, mDisplayName, sizeof mDisplayName);
    storage.Load(kDxDeviceInfoFilterIdTag, mId);
    storage.Load(kDxDeviceInfoVirtualTag, mVirtual);
}
