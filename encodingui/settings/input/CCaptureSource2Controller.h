#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxcmn.h>
#include <afxwin.h>

class CAudioCaptureDevice2;
class CCaptureDevice2;
class CDevicesInfo;

// The capture device a source records from, chosen among the devices of
// the engine's list that suit the source.
class CCaptureSource2Controller : public CObjectController2 {
public:
    explicit CCaptureSource2Controller(CDevicesInfo* devices = nullptr);
    ~CCaptureSource2Controller() override;

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override;
    virtual CCaptureDevice2* GetDevice();
    virtual void PopulateDeviceCombo();
    virtual bool ShowDevice(CCaptureDevice2* device);
    virtual void ReflectDevice();

    void SetControls(CComboBox* deviceCombo) { mDeviceCombo = deviceCombo; }
    void EnterDevice();
    CDevicesInfo* GetDevices() const { return mDevices; }
    // The first device of the list that ShowDevice accepts.
    CCaptureDevice2* GetFirstOffered();

protected:
    CCaptureDevice2* FindIn(CDevicesInfo* devices);
    void AddOffered(CDevicesInfo* devices);
    const CString& GetSourceName();

    CDevicesInfo* mDevices;
    CComboBox* mDeviceCombo;
};

// An audio source: its device, input connector and recording volume. It
// follows audio devices being plugged in and out.
class CAudioSource2Controller : public CCaptureSource2Controller {
public:
    static constexpr const char* kPreferredConnector = "mic";

    CAudioSource2Controller();
    ~CAudioSource2Controller() override;

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void SetDefault() override;
    void Refresh() override;
    const char* GetText() override;
    bool ShowDevice(CCaptureDevice2* device) override;
    void ReflectDevice() override;
    virtual void PopulateConnectorCombo();
    virtual void SetDefaultConnector();
    virtual void HotPlugAddDevice(CCaptureDevice2* device);
    virtual void HotPlugRemoveDevice(CCaptureDevice2* device);

    void SetMoreControls(CComboBox* connectorCombo, CButton* autoRadio, CButton* manualRadio,
                         CSliderCtrl* slider);
    void SetMoreStatics(CStatic* portLabel, CStatic* volumeLabel);
    void ReflectConnector();
    void ReflectAutoVolume();
    void ReflectVolume();
    void EnterConnector();
    void EnterAutoVolume(bool on);
    void EnterVolume();

protected:
    // The device as an audio capture device with its connectors; null for
    // any other device.
    virtual CAudioCaptureDevice2* GetAudioDevice();

    CComboBox* mConnectorCombo;
    CButton* mAutoRadio;
    CButton* mManualRadio;
    CSliderCtrl* mSlider;
    CStatic* mPortLabel;
    CStatic* mVolumeLabel;
};

// An audio source that may also take the audio of a DV camcorder.
class CDvAudioSource2Controller : public CAudioSource2Controller {
public:
    CDvAudioSource2Controller();
    ~CDvAudioSource2Controller() override;

    CCaptureDevice2* GetDevice() override;
    void PopulateDeviceCombo() override;
    bool ShowDevice(CCaptureDevice2* device) override;
    void SetDefaultConnector() override;
};

// A video source: devices that offer at least one capture size.
class CVideoSource2Controller : public CCaptureSource2Controller {
public:
    CVideoSource2Controller();
    ~CVideoSource2Controller() override;

    const char* GetText() override;
    bool ShowDevice(CCaptureDevice2* device) override;
};

// A DV source: activated DV devices.
class CDvSource2Controller : public CCaptureSource2Controller {
public:
    CDvSource2Controller();
    ~CDvSource2Controller() override;

    const char* GetText() override;
    bool ShowDevice(CCaptureDevice2* device) override;
};
