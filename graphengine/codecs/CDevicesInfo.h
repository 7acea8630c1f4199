#pragma once

#include "basicutils/framework/CPersistList.h"
#include "graphengine/codecs/CAudioCaptureDevice2.h"
#include "graphengine/codecs/CVideoCaptureDevice2.h"

#include <afx.h>

// A list of capture devices sorted by display name. Devices that report the
// same friendly name are told apart by a number ("Camera", "Camera 2"); each
// keeps its name across runs, since names are stored with the moniker names.
class CDevicesInfo : public CPersistObject {
public:
    enum : LONG {
        kDevicesInfoType = 'cdif',
        kDevicesInfoDeviceAvailable = 6339852,  // p1 the list, p2 the device
        kDevicesInfoDeviceUnavailable = 6339853 // p1 the list, p2 the device
    };
    static constexpr const char* kDevicesInfoDevicesTag = "devices";

    CDevicesInfo();
    CDevicesInfo(const CDevicesInfo& other);
    CDevicesInfo& operator=(const CDevicesInfo& other);
    ~CDevicesInfo() override;

    LONG GetObjectType() const override { return kDevicesInfoType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    int GetDeviceInfoCount() const { return mDevices.GetItemCount(); }
    CCaptureDevice2* GetDeviceInfo(int index) const;
    void AddDeviceInfo(CCaptureDevice2* device);
    void RemoveDeviceInfo(CCaptureDevice2* device) { mDevices.Remove(device); }
    // By display name, exactly.
    CCaptureDevice2* Find(const char* name) const;
    // The moniker name of the device listed under that display name, else empty.
    CString FindDevice(const char* name) const;
    // The display name for a device of that friendly name and moniker name:
    // name, else "name 2", "name 3"... the first that no other device carries.
    CString ValidateDisplayName(const char* name, const char* deviceName) const;
    // Brings the device's activated state to its temporary flag, announcing
    // the change.
    void SyncActivated(CCaptureDevice2* device);

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CPersistList mDevices;
};

// The video capture devices. The first constructed while none is there is
// CVideoDevicesInfo::sInfo until it is destroyed; copies never are.
class CVideoDevicesInfo : public CDevicesInfo {
public:
    enum : LONG { kVideoDevicesInfoType = 'vdsi' };

    CVideoDevicesInfo();
    CVideoDevicesInfo(const CVideoDevicesInfo& other);
    CVideoDevicesInfo& operator=(const CVideoDevicesInfo& other);
    ~CVideoDevicesInfo() override;

    LONG GetObjectType() const override { return kVideoDevicesInfoType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;

    // The device listed for that friendly name and moniker, else a new one.
    CVideoCaptureDevice2* Add(const char* name, const char* deviceName);

    static CVideoDevicesInfo* sInfo;
    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();
};

// The audio capture devices; CAudioDevicesInfo::sInfo as for video.
class CAudioDevicesInfo : public CDevicesInfo {
public:
    enum : LONG { kAudioDevicesInfoType = 'adsi' };

    CAudioDevicesInfo();
    CAudioDevicesInfo(const CAudioDevicesInfo& other);
    CAudioDevicesInfo& operator=(const CAudioDevicesInfo& other);
    ~CAudioDevicesInfo() override;

    LONG GetObjectType() const override { return kAudioDevicesInfoType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;

    CAudioCaptureDevice2* Add(const char* name, const char* deviceName);

    static CAudioDevicesInfo* sInfo;
    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();
};
