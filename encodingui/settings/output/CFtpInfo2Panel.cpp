/*
 * Connects the dialog's FTP controls to the controller that does the work. Data exchange attaches
 * the members to their windows, and SetupController then hands them over.
 */
#include "encodingui/settings/output/CFtpInfo2Panel.h"

#include "encodingui/SettingsPanelsResource.h"

BEGIN_MESSAGE_MAP(CFtpInfo2Panel, CResourceObjectPanel)
ON_BN_CLICKED(IDC_FTP_PASSIVE, OnCheckPassive)
END_MESSAGE_MAP()

CFtpInfo2Panel::CFtpInfo2Panel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_FTP_INFO_PANEL, applicationId, parent) {
    // The controller is a member and is fully built by the time the constructor body runs, so its
    // address can be given to the base class here.
    SetController(&mController);
}

CFtpInfo2Panel::~CFtpInfo2Panel() {}

void CFtpInfo2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FTP_SERVER, mServerField);
    DDX_Control(pDX, IDC_FTP_PATH1, mPathField);
    DDX_Control(pDX, IDC_FTP_USER, mUserField);
    DDX_Control(pDX, IDC_FTP_PASSWORD, mPasswordField);
    DDX_Control(pDX, IDC_FTP_PORT, mPortField);
    DDX_Control(pDX, IDC_FTP_PASSIVE, mPassiveCheck);
}

BOOL CFtpInfo2Panel::OnInitDialog() {
    // The base class comes first because it runs the data exchange, which gives the check box its
    // window before the tooltip is made.
    CResourceObjectPanel::OnInitDialog();
    mPassiveCheck.MakeTooltip("PASV setting for the FTP server");
    return TRUE;
}

void CFtpInfo2Panel::SetupController() {
    // The dialog has one path field, so the other three paths stay null.
    mController.SetControls(&mServerField, &mUserField, &mPasswordField, &mPortField, &mPassiveCheck,
                            &mPathField, nullptr, nullptr, nullptr);
}

void CFtpInfo2Panel::OnCheckPassive() { mController.EnterPassive(); }
