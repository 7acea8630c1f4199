/*
 * Asks for an IP address in a modal dialog, converting between dotted text and the number the
 * address control uses. Text goes in through OnInitDialog and comes back in OnOK; Prompt changes
 * the caller's string only on OK.
 */
#include "mfcutils/dialogs/CIpPrompter.h"

#include "mfcutils/app/UIpUtils.h"

CIpPrompter::CIpPrompter(CWnd* pParent) : CDialog(kTemplateId, pParent) {}

CIpPrompter::~CIpPrompter() {}

bool CIpPrompter::Prompt(const char* prompt, CString& address) {
    CIpPrompter dialog;
    dialog.SetPromptText(prompt);
    dialog.SetResponseAddress(address);
    if (dialog.DoModal() != IDOK)
        return false;
    address = dialog.GetResponseAddress();
    return true;
}

void CIpPrompter::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kAddressControl, mAddress);
    DDX_Text(pDX, kPromptStatic, mPromptText);
}

BOOL CIpPrompter::OnInitDialog() {
    CDialog::OnInitDialog();
    mAddress.SetAddress(UIpUtils::ParseIpAddress(mResponseAddress));
    mAddress.SetFocus();
    // FALSE tells the dialog manager to keep the focus just set.
    return FALSE;
}

void CIpPrompter::OnOK() {
    DWORD address = 0;
    mAddress.GetAddress(address);
    mResponseAddress = UIpUtils::FormatIpAddress(address);
    CDialog::OnOK();
}
