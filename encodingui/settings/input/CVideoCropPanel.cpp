/*
 * Joins the crop fields of a dialog resource to a CVideoCropController: data exchange attaches the
 * controls, SetupController hands the four fields over, and the Reset button acts on the track
 * through the controller.
 */
#include "encodingui/settings/input/CVideoCropPanel.h"

#include "encodingui/SettingsPanelsResource.h"

BEGIN_MESSAGE_MAP(CVideoCropPanel, CResourceObjectPanel)
ON_BN_CLICKED(IDC_CROP_RESET, OnButtonReset)
END_MESSAGE_MAP()

CVideoCropPanel::CVideoCropPanel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_VIDEO_CROP_PANEL, applicationId, parent) {
    SetController(&mController);
}

CVideoCropPanel::~CVideoCropPanel() {}

void CVideoCropPanel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CROP_LEFT, mLeftField);
    DDX_Control(pDX, IDC_CROP_TOP, mTopField);
    DDX_Control(pDX, IDC_CROP_RIGHT, mRightField);
    DDX_Control(pDX, IDC_CROP_BOTTOM, mBottomField);
    DDX_Control(pDX, IDC_CROP_RESET, mResetButton);
}

void CVideoCropPanel::SetupController() {
    // The controller gets the addresses of the panel's own members, not copies.
    mController.SetControls(&mLeftField, &mTopField, &mRightField, &mBottomField);
}

void CVideoCropPanel::OnButtonReset() { mController.ResetCrop(); }
