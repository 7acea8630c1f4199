/*
 * Declares a dialog panel that owns both the crop fields and the controller working on them.
 */
#pragma once

#include "encodingui/settings/input/CVideoCropController.h"
#include "encodingui/settings/output/CResourceObjectPanel.h"
#include "mfcutils/dialogs/CEntryField.h"

// The crop rectangle of a video track with a Reset to the whole frame.
class CVideoCropPanel : public CResourceObjectPanel {
public:
    explicit CVideoCropPanel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CVideoCropPanel() override;
    void SetupController() override;
    CVideoCropController& GetCropController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnButtonReset();
    DECLARE_MESSAGE_MAP()

private:
    // Declared before the fields and so destroyed after them: the controller still exists while
    // each field's destructor runs.
    CVideoCropController mController;
    CEntryField mLeftField;
    CEntryField mTopField;
    CEntryField mRightField;
    CEntryField mBottomField;
    CButton mResetButton;
};
