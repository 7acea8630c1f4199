/*
 * Declares the dialog panels for an audio source, a video recorder and a DV recorder. Each panel
 * owns its controller and the MFC objects for its controls, and the controller works on pointers
 * to these, which are good only while the panel lives. The host reaches the controller through
 * GetSourceController or GetRecorderController.
 */
#pragma once

#include "encodingui/settings/input/CCaptureSource2Controller.h"
#include "encodingui/settings/input/CVideoRecorder2Controller.h"
#include "encodingui/settings/output/CResourceObjectPanel.h"
#include "mfcutils/dialogs/CTooltipButton.h"

// An audio source: device, input connector and recording volume. With the
// DV flag it also offers the audio of DV camcorders.
class CAudioSource2Panel : public CResourceObjectPanel {
public:
    explicit CAudioSource2Panel(bool dv = false, DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CAudioSource2Panel() override;
    void SetupController() override;
    // With the DV flag this is the CDvAudioSource2Controller, seen through its base class.
    CAudioSource2Controller& GetSourceController() { return *mUsed; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSelchangeComboDevice();
    afx_msg void OnSelchangeComboConnector();
    afx_msg void OnRadioAuto();
    afx_msg void OnRadioManual();
    afx_msg void OnReleasedVolume(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // Both controllers are built whatever the flag says, and both register with the device lists;
    // only the one behind mUsed is given controls.
    CAudioSource2Controller mAudioController;
    CDvAudioSource2Controller mDvAudioController;
    // Points to one of the two members above, so it is never null and must not be deleted.
    CAudioSource2Controller* mUsed;
    CComboBox mDeviceCombo;
    CStatic mPortLabel;
    CComboBox mConnectorCombo;
    CStatic mVolumeLabel;
    CTooltipButton mAutoRadio;
    CTooltipButton mManualRadio;
    CSliderCtrl mSlider;
};

// A video recorder: device, size, frame rate and whether audio is recorded.
// "More..." asks the host for the device's own settings (message 69881234
// with the panel).
class CVideoRecorder2Panel : public CResourceObjectPanel {
public:
    enum : LONG { kMoreSettingsRequested = 69881234 };

    explicit CVideoRecorder2Panel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CVideoRecorder2Panel() override;
    void SetupController() override;
    // The pointer goes straight to the controller; the panel keeps no copy of it.
    void SetPanels(CPanel* audioPanel) { mController.SetPanels(audioPanel); }
    CVideoRecorder2Controller& GetRecorderController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSelchangeComboDevice();
    afx_msg void OnSelchangeComboSize();
    afx_msg void OnSelchangeComboFrameRate();
    afx_msg void OnCheckRecordAudio();
    afx_msg void OnButtonMore();
    DECLARE_MESSAGE_MAP()

private:
    CVideoRecorder2Controller mController;
    CComboBox mDeviceCombo;
    // A CTooltipButton because OnInitDialog gives it a tooltip, as it does for mRecordAudioCheck.
    CTooltipButton mMoreButton;
    CComboBox mSizeCombo;
    CComboBox mFrameRateCombo;
    CTooltipButton mRecordAudioCheck;
};

// A DV recorder: the camcorder it records from.
class CDvRecorder2Panel : public CResourceObjectPanel {
public:
    explicit CDvRecorder2Panel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CDvRecorder2Panel() override;
    void SetupController() override;
    CDvRecorder2Controller& GetRecorderController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelchangeComboDevice();
    DECLARE_MESSAGE_MAP()

private:
    CDvRecorder2Controller mController;
    CComboBox mDeviceCombo;
};
