/*
 * Keeps lists of capture devices sorted by display name, and makes sure that two devices with
 * different moniker names don't end up under one name. Add on the video or audio list goes through
 * AddDevice, which has ValidateDisplayName pick the name, looks it up with Find, and creates and
 * inserts a device only when no fitting one is listed. Activation takes a separate path: a caller
 * sets a device's temporary flag, then SyncActivated applies it and announces the change. The
 * video and audio lists each publish one default-constructed instance through their static sInfo.
 */
#include "graphengine/codecs/CDevicesInfo.h"

#include "basicutils/framework/CPersistStorage.h"
#include "graphengine/codecs/UCodecListUtils.h"

#include <algorithm>
#include <cstring>

CMetaClass CDevicesInfo::sMetaClass;
// Initialize writes to sMetaClass, so the metaclass must be defined above this line: statics in
// one source file are initialised in order of definition. The video and audio pairs below depend
// on the same order.
bool CDevicesInfo::sInitialized = CDevicesInfo::Initialize();
CVideoDevicesInfo* CVideoDevicesInfo::sInfo = nullptr;
CMetaClass CVideoDevicesInfo::sMetaClass;
bool CVideoDevicesInfo::sInitialized = CVideoDevicesInfo::Initialize();
CAudioDevicesInfo* CAudioDevicesInfo::sInfo = nullptr;
CMetaClass CAudioDevicesInfo::sMetaClass;
bool CAudioDevicesInfo::sInitialized = CAudioDevicesInfo::Initialize();

bool CDevicesInfo::Initialize() { return InitializeMetaClass<CDevicesInfo>(sMetaClass, kDevicesInfoType); }

CDevicesInfo::CDevicesInfo() : mDevices(true) {}

CDevicesInfo::CDevicesInfo(const CDevicesInfo& other) : CPersistObject(other), mDevices(other.mDevices) {}

CDevicesInfo& CDevicesInfo::operator=(const CDevicesInfo& other) {
    CPersistObject::operator=(other);
    if (this != &other)
        mDevices = other.mDevices;
    return *this;
}

CDevicesInfo::~CDevicesInfo() {}

bool CDevicesInfo::IsInstanceOf(LONG type) const {
    return type == kDevicesInfoType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CDevicesInfo::Clone() const { return ClonePersistObject(*this); }

CCaptureDevice2* CDevicesInfo::GetDeviceInfo(int index) const {
    return UCodecListUtils::ItemAt<CCaptureDevice2>(mDevices, index, CCaptureDevice2::kCaptureDeviceType);
}

// The order is that of strcmp, so it is bytewise and case-sensitive: "Zoom" sorts before "camera".
// The position is chosen on insertion, so the device needs its final display name before this
// call. A null device is ignored.
void CDevicesInfo::AddDeviceInfo(CCaptureDevice2* device) {
    if (device)
        UCodecListUtils::AddSorted(mDevices, device, [](const CCaptureDevice2& a, const CCaptureDevice2& b) {
            return std::strcmp(a.GetDisplayName(), b.GetDisplayName()) < 0;
        });
}

CCaptureDevice2* CDevicesInfo::Find(const char* name) const {
    if (!name)
        return nullptr;
    for (int i = 0; i < GetDeviceInfoCount(); ++i) {
        CCaptureDevice2* device = GetDeviceInfo(i);
        if (device && std::strcmp(device->GetDisplayName(), name) == 0)
            return device;
    }
    return nullptr;
}

// An empty result can mean that no device has this name, or that the listed device has an empty
// device name.
CString CDevicesInfo::FindDevice(const char* name) const {
    CCaptureDevice2* device = Find(name);
    return device ? CString(device->GetDeviceName()) : CString();
}

CString CDevicesInfo::ValidateDisplayName(const char* name, const char* deviceName) const {
    // A null moniker name counts as empty, so it matches a listed device whose device name is
    // empty.
    const char* moniker = deviceName ? deviceName : "";
    // Candidates as they would be stored: a long name is cut so that its
    // number still fits the field.
    char base[CDxDeviceInfo::kNameFieldSize] = "";
    UCodecListUtils::SetField(base, sizeof base, name);
    CString candidate = base;
    // A name is accepted when it is free or already belongs to this same moniker. With "Camera"
    // listed for moniker A, a call for A returns "Camera" and a call for B goes on to "Camera 2".
    // The loop ends because each number gives a new candidate and the list is finite.
    for (int number = 2;; ++number) {
        CCaptureDevice2* device = Find(candidate);
        if (!device || std::strcmp(device->GetDeviceName(), moniker) == 0)
            return candidate;
        char suffix[16];
        wsprintfA(suffix, " %d", number);
        // Room is left for the suffix and the terminator. For " 2", keep is 256 - 1 - 2 = 253, so
        // a 255-byte name loses its last two bytes and the result is again 255 bytes; "Camera" is
        // shorter than 253 and stays whole.
        size_t keep = sizeof base - 1 - std::strlen(suffix);
        candidate = CString(base, static_cast<int>(std::min(keep, std::strlen(base)))) + suffix;
    }
}

void CDevicesInfo::SyncActivated(CCaptureDevice2* device) {
    // Equal flags mean there is nothing to apply, so repeated calls announce a change only once.
    if (!device || device->GetTempActivated() == device->IsActivated())
        return;
    bool available = device->GetTempActivated();
    // The state is applied before the announcement, so that listeners are told after the device
    // has been asked to change.
    device->Activate(available);
    Notify(available ? kDevicesInfoDeviceAvailable : kDevicesInfoDeviceUnavailable,
           reinterpret_cast<LPARAM>(this), reinterpret_cast<LPARAM>(device));
}

void CDevicesInfo::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    mDevices.Save(kDevicesInfoDevicesTag, storage);
}

void CDevicesInfo::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    mDevices.Load(kDevicesInfoDevicesTag, storage);
}

namespace {

// The list's device of that name, or a new one of class T added with it.
template <class T> T* AddDevice(CDevicesInfo& list, const char* name, const char* deviceName, LONG type) {
    // The validated name is either free or listed for this same moniker, so the Find below can't
    // return a device that has another moniker name.
    CString displayName = list.ValidateDisplayName(name, deviceName);
    CCaptureDevice2* listed = list.Find(displayName);
    // The type check is what makes the static_cast valid, since the list holds plain
    // CCaptureDevice2 pointers.
    if (listed && listed->IsInstanceOf(type))
        return static_cast<T*>(listed);
    T* device = new T;
    // Both names are set before insertion because AddDeviceInfo sorts by display name and later
    // ValidateDisplayName calls compare the device name.
    device->SetDisplayName(displayName);
    device->SetDeviceName(deviceName);
    list.AddDeviceInfo(device);
    return device;
}

} // namespace

bool CVideoDevicesInfo::Initialize() {
    return InitializeMetaClass<CVideoDevicesInfo>(sMetaClass, kVideoDevicesInfoType);
}

CVideoDevicesInfo::CVideoDevicesInfo() {
    if (!sInfo)
        sInfo = this;
}

// Leaves sInfo alone, so a temporary copy or a Clone can't take the place of the shared list.
CVideoDevicesInfo::CVideoDevicesInfo(const CVideoDevicesInfo& other) : CDevicesInfo(other) {}

CVideoDevicesInfo& CVideoDevicesInfo::operator=(const CVideoDevicesInfo& other) {
    CDevicesInfo::operator=(other);
    return *this;
}

CVideoDevicesInfo::~CVideoDevicesInfo() {
    // Only the published list clears the pointer. Another list that is still alive does not take
    // over: sInfo stays null until the next default construction.
    if (sInfo == this)
        sInfo = nullptr;
}

bool CVideoDevicesInfo::IsInstanceOf(LONG type) const {
    return type == kVideoDevicesInfoType || CDevicesInfo::IsInstanceOf(type);
}

// Returns null when memory runs out, so the caller has to check the result.
CPersistObject* CVideoDevicesInfo::Clone() const { return new (std::nothrow) CVideoDevicesInfo(*this); }

CVideoCaptureDevice2* CVideoDevicesInfo::Add(const char* name, const char* deviceName) {
    return AddDevice<CVideoCaptureDevice2>(*this, name, deviceName,
                                           CVideoCaptureDevice2::kVideoCaptureDeviceType);
}

bool CAudioDevicesInfo::Initialize() {
    return InitializeMetaClass<CAudioDevicesInfo>(sMetaClass, kAudioDevicesInfoType);
}

CAudioDevicesInfo::CAudioDevicesInfo() {
    if (!sInfo)
        sInfo = this;
}

CAudioDevicesInfo::CAudioDevicesInfo(const CAudioDevicesInfo& other) : CDevicesInfo(other) {}

CAudioDevicesInfo& CAudioDevicesInfo::operator=(const CAudioDevicesInfo& other) {
    CDevicesInfo::operator=(other);
    return *this;
}

CAudioDevicesInfo::~CAudioDevicesInfo() {
    if (sInfo == this)
        sInfo = nullptr;
}

bool CAudioDevicesInfo::IsInstanceOf(LONG type) const {
    return type == kAudioDevicesInfoType || CDevicesInfo::IsInstanceOf(type);
}

CPersistObject* CAudioDevicesInfo::Clone() const { return new (std::nothrow) CAudioDevicesInfo(*this); }

CAudioCaptureDevice2* CAudioDevicesInfo::Add(const char* name, const char* deviceName) {
    return AddDevice<CAudioCaptureDevice2>(*this, name, deviceName,
                                           CAudioCaptureDevice2::kAudioCaptureDeviceType);
}
