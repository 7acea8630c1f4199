#pragma once

#include "encodingui/settings/input/CRecorder3d2Controllers.h"
#include "encodingui/settings/output/CResourceObjectPanel.h"
#include "mfcutils/dialogs/CTooltipButton.h"

// A DV stereo pair: the left and right camcorders and whether each is on.
class CDvRecorder3d2Panel : public CResourceObjectPanel {
public:
    explicit CDvRecorder3d2Panel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CDvRecorder3d2Panel() override;
    void SetupController() override;
    CDvRecorder3d2Controller& GetRecorderController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSelchangeComboDevice();
    afx_msg void OnSelchangeComboDevice2();
    afx_msg void OnCheckLeft();
    afx_msg void OnCheckRight();
    DECLARE_MESSAGE_MAP()

private:
    CDvRecorder3d2Controller mController;
    CComboBox mDeviceCombo;
    CComboBox mDeviceCombo2;
    CTooltipButton mLeftCheck;
    CTooltipButton mRightCheck;
};

// A video stereo pair: both devices, size, frame rate and audio. "More..."
// asks the host for a device's own settings: 69881234 for the left device,
// 69881235 for the right, with the panel.
class CVideoRecorder3d2Panel : public CResourceObjectPanel {
public:
    enum : LONG { kMoreSettingsRequested = 69881234, kMoreSettings2Requested = 69881235 };

    explicit CVideoRecorder3d2Panel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CVideoRecorder3d2Panel() override;
    void SetupController() override;
    void SetPanels(CPanel* audioPanel, CPanel* panel3d);
    CVideoRecorder3d2Controller& GetRecorderController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSelchangeComboDevice();
    afx_msg void OnSelchangeComboDevice2();
    afx_msg void OnSelchangeComboSize();
    afx_msg void OnSelchangeComboFrameRate();
    afx_msg void OnCheckRecordAudio();
    afx_msg void OnCheckLeft();
    afx_msg void OnCheckRight();
    afx_msg void OnButtonMore();
    afx_msg void OnButtonMore2();
    DECLARE_MESSAGE_MAP()

private:
    CVideoRecorder3d2Controller mController;
    CComboBox mDeviceCombo;
    CComboBox mDeviceCombo2;
    CTooltipButton mMoreButton;
    CTooltipButton mMoreButton2;
    CComboBox mSizeCombo;
    CComboBox mFrameRateCombo;
    CTooltipButton mRecordAudioCheck;
    CTooltipButton mLeftCheck;
    CTooltipButton mRightCheck;
};
