#pragma once

#include "encodingui/conversion/lists/CQuilloVideoController.h"
#include "encodingui/settings/output/CResourceObjectPanel.h"
#include "mfcutils/dialogs/CEntryCombo.h"
#include "mfcutils/dialogs/CEntryField.h"

class CFormatDecision;

// The selected conversion item under the conversion list: media type,
// aspect ratio, audio and subtitle tracks and the output file name.
class CConversionMediaPanel : public CResourceObjectPanel {
public:
    explicit CConversionMediaPanel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CConversionMediaPanel() override;

    // Once, after creating the panel and before binding items.
    void SetFormatDecision(CFormatDecision* decision);
    void SetupController() override;
    CQuilloVideoController& GetItemController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelchangeType();
    afx_msg void OnSelchangeAspectRatio();
    afx_msg void OnSelchangeAudio();
    afx_msg void OnSelchangeSubtitle();
    afx_msg void OnResetAspectRatio();
    afx_msg void OnShowSubtitle();
    DECLARE_MESSAGE_MAP()

private:
    CQuilloVideoController mController;
    CComboBox mTypeCombo;
    CEntryField mFileNameField;
    CStatic mAudioLabel;
    CComboBox mAudioCombo;
    CButton mShowSubtitleCheck;
    CComboBox mSubtitleCombo;
    CStatic mAspectRatioLabel;
    CEntryCombo mAspectRatioCombo;
    CButton mResetButton;
};
