#pragma once

#include "basicutils/framework/CPersistObject.h"

// A named DirectShow object: a device or a codec, with the class identifier
// of its filter and whether it is present now (not stored) and virtual (the
// engine's own, not an enumerated system object).
class CDxDeviceInfo : public CPersistObject {
public:
    enum : LONG {
        kDxDeviceInfoType = 'dxdi',
        kDxDeviceInfoDeviceNameChanged = 'dxdi',
        kDxDeviceInfoDisplayNameChanged = 'dxdj',
        kDxDeviceInfoIdChanged = 'dxdk',
        kDxDeviceInfoVirtualChanged = 'dxdl',
        kDxDeviceInfoActivatedChanged = 'dxdm'
    };
    enum : size_t { kNameFieldSize = 256 };
    static constexpr const char* kDxDeviceInfoDeviceTag = "device";
    static constexpr const char* kDxDeviceInfoNameTag = "name";
    static constexpr const char* kDxDeviceInfoFilterIdTag = "filter id";
    static constexpr const char* kDxDeviceInfoVirtualTag = "virtual";

    CDxDeviceInfo();
    CDxDeviceInfo(const CDxDeviceInfo& other);
    // Copies names, id and the virtual flag; the target keeps its activated state.
    CDxDeviceInfo& operator=(const CDxDeviceInfo& other);
    ~CDxDeviceInfo() override;

    LONG GetObjectType() const override { return kDxDeviceInfoType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual const char* ValidateDisplayName(const char* name) { return name; }
    virtual void SideEffectDisplayNameChanged() {}
    virtual const char* ValidateDeviceName(const char* name) { return name; }
    virtual void SideEffectDeviceNameChanged() {}
    virtual GUID ValidateId(const GUID& id) { return id; }
    virtual void SideEffectIdChanged() {}
    virtual bool ValidateVirtual(bool isVirtual) { return isVirtual; }
    virtual void SideEffectVirtualChanged() {}
    // The setter of the activated state.
    virtual bool Activate(bool activate);
    virtual bool ValidateActivate(bool activate) { return activate; }
    virtual void SideEffectActivateChanged() {}

    // Texts longer than 255 bytes are cut to fit their field.
    bool SetDisplayName(const char* name);
    char* GetDisplayName() { return mDisplayName; }
    const char* GetDisplayName() const { return mDisplayName; }
    bool SetDeviceName(const char* name);
    char* GetDeviceName() { return mDeviceName; }
    const char* GetDeviceName() const { return mDeviceName; }
    bool SetId(const GUID& id);
    const GUID& GetId() const { return mId; }
    bool SetVirtual(bool isVirtual);
    bool GetVirtual() const { return mVirtual; }
    bool IsActivated() const { return mActivated; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    char mDisplayName[kNameFieldSize];
    char mDeviceName[kNameFieldSize];
    GUID mId;
    bool mActivated;
    bool mVirtual;
};
