#pragma once

#include "graphengine/admin/CDirectShowAdministrator2.h"
#include "graphengine/app/CTestItemList.h"

#include <windows.h>

// The DirectShow headers need the COM interfaces first.
#include <strmif.h>

class CAudioCaptureDevice2;
class CCaptureDevice2;
class CIniProfile;
class CVideoCaptureDevice2;

// Looks at capture devices whose abilities are not known yet: an audio
// device's inputs, a video device's stream output, settings, DV transport and
// its frame sizes, rates and colour formats. Each device is marked blocked
// in "devices.ini" while it is under test.
class CCaptureTestAdministrator2 : public CDirectShowAdministrator2 {
public:
    explicit CCaptureTestAdministrator2(bool unused);
    ~CCaptureTestAdministrator2() override;

    virtual void Test();
    virtual void LoopDevices();
    virtual void LoadDevices() = 0;
    virtual bool NeedTest(CCaptureDevice2* device) = 0;
    virtual void TestDevice(CCaptureDevice2* device) = 0;

    CTestItemList& GetItems() { return mItems; }

protected:
    CTestItemList mItems;

private:
    CCaptureTestAdministrator2(const CCaptureTestAdministrator2&) = delete;
    CCaptureTestAdministrator2& operator=(const CCaptureTestAdministrator2&) = delete;
};

class CAudioCaptureTestAdministrator2 : public CCaptureTestAdministrator2 {
public:
    explicit CAudioCaptureTestAdministrator2(bool unused);

    void LoopDevices() override;
    void LoadDevices() override;
    // A device without connector entries.
    bool NeedTest(CCaptureDevice2* device) override;
    void TestDevice(CCaptureDevice2* device) override;
    bool CreateInputFilters() override;

    // Every input pin of the filter becomes a connector of its name.
    static void TestFilter(IBaseFilter* filter, CAudioCaptureDevice2* device);
};

class CVideoCaptureTestAdministrator2 : public CCaptureTestAdministrator2 {
public:
    explicit CVideoCaptureTestAdministrator2(bool unused);

    void LoopDevices() override;
    void LoadDevices() override;
    // A device with no stream output recorded and no frame sizes.
    bool NeedTest(CCaptureDevice2* device) override;
    void TestDevice(CCaptureDevice2* device) override;
    bool CreateInputFilters() override;
};
