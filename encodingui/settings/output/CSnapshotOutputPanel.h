/*
 * Declares a dialog panel that owns both the controls for a snapshot output and the controller
 * that works on them, so the pointers the controller holds stay within one object.
 */
#pragma once

#include "encodingui/settings/output/CResourceObjectPanel.h"
#include "encodingui/settings/output/CSnapshotOutputController.h"
#include "mfcutils/dialogs/CEntryField.h"

// The thumbnail of a conversion.
class CSnapshotOutputPanel : public CResourceObjectPanel {
public:
    explicit CSnapshotOutputPanel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CSnapshotOutputPanel() override;
    void SetupController() override;
    CSnapshotOutputController& GetSnapshotController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnCheckSaveThumbnails();
    afx_msg void OnSelchangeComboFormat();
    afx_msg void OnCheckResize();
    DECLARE_MESSAGE_MAP()

private:
    // Declared before the controls and therefore destroyed after them: the controller still exists
    // while the entry fields go.
    CSnapshotOutputController mController;
    CButton mCaptureCheck;
    CComboBox mImageTypeCombo;
    CEntryField mPositionField;
    CButton mResizeCheck;
    CEntryField mWidthField;
    CEntryField mHeightField;
    CStatic mFormatLabel;
    CStatic mPositionLabel;
    CStatic mPercentLabel;
    CStatic mWidthLabel;
    CStatic mHeightLabel;
};
