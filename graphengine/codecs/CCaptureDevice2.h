#pragma once

#include "graphengine/codecs/CDxDeviceInfo.h"

// A capture device. The temporary flag, never stored, marks the devices found
// by the latest re-enumeration; the device list turns it into the activated state.
class CCaptureDevice2 : public CDxDeviceInfo {
public:
    enum : LONG { kCaptureDeviceType = 'cap2' };

    CCaptureDevice2();
    CCaptureDevice2(const CCaptureDevice2& other);
    CCaptureDevice2& operator=(const CCaptureDevice2& other);
    ~CCaptureDevice2() override;

    LONG GetObjectType() const override { return kCaptureDeviceType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;

    void SetTempActivated(bool activated) { mTempActivated = activated; }
    bool GetTempActivated() const { return mTempActivated; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    bool mTempActivated;
};
