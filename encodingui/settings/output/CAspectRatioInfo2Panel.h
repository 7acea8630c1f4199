/*
 * Declares the dialog panel that owns both the aspect ratio controller and the controls it works
 * on.
 */
#pragma once

#include "encodingui/settings/output/CAspectRatioController.h"
#include "encodingui/settings/output/CResourceObjectPanel.h"
#include "mfcutils/dialogs/CEntryCombo.h"
#include "mfcutils/dialogs/CTooltipButton.h"

// The input and output aspect ratios of a video and its scaling.
class CAspectRatioInfo2Panel : public CResourceObjectPanel {
public:
    static constexpr const char* kResetTip = "Retrieve the aspect ratio information from the file";

    explicit CAspectRatioInfo2Panel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CAspectRatioInfo2Panel() override;
    void SetupController() override;
    BOOL OnInitDialog() override;
    CAspectRatioController& GetAspectController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelchangeComboInput();
    afx_msg void OnSelchangeComboOutput();
    afx_msg void OnSelchangeComboScaling();
    afx_msg void OnButtonReset();
    DECLARE_MESSAGE_MAP()

private:
    // Declared before the combos and so destroyed after them. The controller copes with this by
    // forgetting an entry combo when the message arrives that it has died.
    CAspectRatioController mController;
    CEntryCombo mInputCombo;
    CTooltipButton mResetButton;
    CEntryCombo mOutputCombo;
    CComboBox mScalingCombo;
};
