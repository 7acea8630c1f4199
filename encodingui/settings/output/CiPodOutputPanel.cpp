/*
 * Attaches the panel's two check boxes and field to member objects and lends them to the panel's
 * own controller. Clicks come through the message map, while the field needs no entry there
 * because its commits reach the controller as messages.
 */
#include "encodingui/settings/output/CiPodOutputPanel.h"

#include "encodingui/SettingsPanelsResource.h"

BEGIN_MESSAGE_MAP(CiPodOutputPanel, CResourceObjectPanel)
ON_BN_CLICKED(IDC_IPOD_ADD_TO_ITUNES, OnCheckAddToiTunes)
ON_BN_CLICKED(IDC_IPOD_ADD_TO_PLAY_LIST, OnCheckAddToPlayList)
END_MESSAGE_MAP()

CiPodOutputPanel::CiPodOutputPanel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_IPOD_OUTPUT_PANEL, applicationId, parent) {
    SetController(&mController);
}

CiPodOutputPanel::~CiPodOutputPanel() {}

void CiPodOutputPanel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    // Attaches the dialog's window to the member; until then the member has no window to read or
    // set.
    DDX_Control(pDX, IDC_IPOD_ADD_TO_ITUNES, mAddToiTunesCheck);
    DDX_Control(pDX, IDC_IPOD_ADD_TO_PLAY_LIST, mAddToPlayListCheck);
    DDX_Control(pDX, IDC_IPOD_PLAY_LIST, mPlayListField);
}

void CiPodOutputPanel::SetupController() {
    mController.SetControls(&mAddToiTunesCheck, &mAddToPlayListCheck, &mPlayListField);
}

void CiPodOutputPanel::OnCheckAddToiTunes() { mController.EnterAddToiTunes(); }

void CiPodOutputPanel::OnCheckAddToPlayList() { mController.EnterAddToPlayList(); }
