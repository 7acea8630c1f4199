/*
 * Declares a dialog panel that edits one keyboard shortcut through three modifier check boxes and
 * a key list. The panel owns its controls and its controller as members, so they share one
 * lifetime, and a host reaches the controller through GetHotKeyController.
 */
#pragma once

#include "encodingui/settings/input/CHotKey2Controller.h"
#include "encodingui/settings/output/CResourceObjectPanel.h"
#include "mfcutils/dialogs/CTooltipButton.h"

// One keyboard shortcut in a row.
class CHotKey2Panel : public CResourceObjectPanel {
public:
    explicit CHotKey2Panel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CHotKey2Panel() override;
    void SetupController() override;
    CHotKey2Controller& GetHotKeyController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnCheckCtl();
    afx_msg void OnCheckAlt();
    afx_msg void OnCheckShift();
    afx_msg void OnSelchangeComboKey();
    DECLARE_MESSAGE_MAP()

private:
    CHotKey2Controller mController;
    CTooltipButton mCtlCheck;
    CTooltipButton mAltCheck;
    CTooltipButton mShiftCheck;
    CComboBox mKeyCombo;
};
