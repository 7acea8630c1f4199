#pragma once

#include "encodingui/settings/output/CResourceObjectPanel.h"
#include "encodingui/settings/output/CVideoModeController.h"
#include "mfcutils/dialogs/CEntryCombo.h"

#include <afxcmn.h>

// The four bit-rate panels of the video track: the mode panel offers every
// bit-rate type of the codec, the others one kind of control each. The video
// output controller enables the one that fits the codec.
class CVideoModePanelBase : public CResourceObjectPanel {
public:
    CVideoModePanelBase(UINT templateId, DWORD applicationId, CWnd* parent);
    ~CVideoModePanelBase() override;
    void SetupController() override;
    CVideoModeController& GetModeController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelchangeComboBitrateType();
    afx_msg void OnSelchangeComboBitrate();
    afx_msg void OnReleasedCaptureQuality(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

    // Which of the controls the template holds.
    bool mHasBitrateType;
    bool mHasBitrate;
    bool mHasQuality;

private:
    CVideoModeController mController;
    CComboBox mBitrateTypeCombo;
    CEntryCombo mBitrateCombo;
    CSliderCtrl mQualitySlider;
    CStatic mBitrateLabel;
    CStatic mQualityText;
};

class CVideoModePanel : public CVideoModePanelBase {
public:
    explicit CVideoModePanel(DWORD applicationId = 0, CWnd* parent = nullptr);
};

class CVideoQualityPanel : public CVideoModePanelBase {
public:
    explicit CVideoQualityPanel(DWORD applicationId = 0, CWnd* parent = nullptr);
};

class CVideoBitratePanel : public CVideoModePanelBase {
public:
    explicit CVideoBitratePanel(DWORD applicationId = 0, CWnd* parent = nullptr);
};

class CVideoQualityBitratePanel : public CVideoModePanelBase {
public:
    explicit CVideoQualityBitratePanel(DWORD applicationId = 0, CWnd* parent = nullptr);
};
