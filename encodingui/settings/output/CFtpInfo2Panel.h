/*
 * Declares the dialog panel that holds the FTP controls together with the controller that serves
 * them.
 */
#pragma once

#include "encodingui/settings/output/CFtpInfo2Controller.h"
#include "encodingui/settings/output/CResourceObjectPanel.h"
#include "mfcutils/dialogs/CEntryField.h"
#include "mfcutils/dialogs/CTooltipButton.h"

// The FTP upload target of an output.
class CFtpInfo2Panel : public CResourceObjectPanel {
public:
    explicit CFtpInfo2Panel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CFtpInfo2Panel() override;
    void SetupController() override;
    CFtpInfo2Controller& GetFtpController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnCheckPassive();
    DECLARE_MESSAGE_MAP()

private:
    // Members are destroyed in reverse order, so the fields below die before the controller. Its
    // destructor still passes its field pointers to FollowEntry, so it relies on having forgotten
    // them when each field reported its end.
    CFtpInfo2Controller mController;
    CEntryField mServerField;
    CEntryField mPathField;
    CEntryField mUserField;
    CEntryField mPasswordField;
    CEntryField mPortField;
    CTooltipButton mPassiveCheck;
};
