/*
 * Hosts the hot key controls in a dialog panel and forwards their clicks and selection changes to
 * a controller held as a member. The constructor registers that controller, DoDataExchange binds
 * the control members to the dialog items, and SetupController passes their addresses on.
 */
#include "encodingui/settings/input/CHotKey2Panel.h"

#include "encodingui/SettingsPanelsResource.h"

BEGIN_MESSAGE_MAP(CHotKey2Panel, CResourceObjectPanel)
ON_BN_CLICKED(IDC_HOT_KEY_CTL, OnCheckCtl)
ON_BN_CLICKED(IDC_HOT_KEY_ALT, OnCheckAlt)
ON_BN_CLICKED(IDC_HOT_KEY_SHIFT, OnCheckShift)
ON_CBN_SELCHANGE(IDC_HOT_KEY_CODE, OnSelchangeComboKey)
END_MESSAGE_MAP()

CHotKey2Panel::CHotKey2Panel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_HOT_KEY_PANEL, applicationId, parent) {
    SetController(&mController);
}

CHotKey2Panel::~CHotKey2Panel() {}

void CHotKey2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HOT_KEY_CTL, mCtlCheck);
    DDX_Control(pDX, IDC_HOT_KEY_ALT, mAltCheck);
    DDX_Control(pDX, IDC_HOT_KEY_SHIFT, mShiftCheck);
    DDX_Control(pDX, IDC_HOT_KEY_CODE, mKeyCombo);
}

BOOL CHotKey2Panel::OnInitDialog() {
    // The base call comes first because MFC binds the controls during dialog initialization, and
    // the tooltips need bound buttons.
    CResourceObjectPanel::OnInitDialog();
    mCtlCheck.MakeTooltip("Hold the CTRL key down");
    mAltCheck.MakeTooltip("Hold the ALT key down");
    mShiftCheck.MakeTooltip("Hold the SHIFT key down");
    return TRUE;
}

// The controller keeps these addresses, so the controls must outlive its use of them.
void CHotKey2Panel::SetupController() {
    mController.SetControls(&mCtlCheck, &mAltCheck, &mShiftCheck, &mKeyCombo);
}

void CHotKey2Panel::OnCheckCtl() { mController.EnterCtl(); }

void CHotKey2Panel::OnCheckAlt() { mController.EnterAlt(); }

void CHotKey2Panel::OnCheckShift() { mController.EnterShift(); }

void CHotKey2Panel::OnSelchangeComboKey() { mController.EnterKeyCode(); }
