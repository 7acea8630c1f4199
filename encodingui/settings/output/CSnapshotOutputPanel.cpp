/*
 * Connects the snapshot dialog template to its controller. DoDataExchange attaches the dialog's
 * controls to members, SetupController passes their addresses on, and the click and selection
 * handlers each call one Enter method. The entry fields have no message map entry because the
 * controller listens to them itself.
 */
#include "encodingui/settings/output/CSnapshotOutputPanel.h"

#include "encodingui/EncodingUiResource.h"

BEGIN_MESSAGE_MAP(CSnapshotOutputPanel, CResourceObjectPanel)
ON_BN_CLICKED(IDC_SAVE_THUMBNAILS, OnCheckSaveThumbnails)
ON_CBN_SELCHANGE(IDC_IMAGE_FORMAT, OnSelchangeComboFormat)
ON_BN_CLICKED(IDC_RESIZE, OnCheckResize)
END_MESSAGE_MAP()

CSnapshotOutputPanel::CSnapshotOutputPanel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_SNAPSHOT_OUTPUT_PANEL, applicationId, parent) {
    // The base class gets a pointer to a member, which is fully constructed by the time this body
    // runs.
    SetController(&mController);
}

CSnapshotOutputPanel::~CSnapshotOutputPanel() {}

void CSnapshotOutputPanel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SAVE_THUMBNAILS, mCaptureCheck);
    DDX_Control(pDX, IDC_IMAGE_FORMAT, mImageTypeCombo);
    DDX_Control(pDX, IDC_POSITION, mPositionField);
    DDX_Control(pDX, IDC_RESIZE, mResizeCheck);
    DDX_Control(pDX, IDC_WIDTH, mWidthField);
    DDX_Control(pDX, IDC_HEIGHT, mHeightField);
    DDX_Control(pDX, IDC_FORMAT_LABEL, mFormatLabel);
    DDX_Control(pDX, IDC_POSITION_LABEL, mPositionLabel);
    DDX_Control(pDX, IDC_PERCENT_LABEL, mPercentLabel);
    DDX_Control(pDX, IDC_WIDTH_LABEL, mWidthLabel);
    DDX_Control(pDX, IDC_HEIGHT_LABEL, mHeightLabel);
}

void CSnapshotOutputPanel::SetupController() {
    // The width and height fields have the same type, so swapping them would compile and silently
    // exchange the two values.
    mController.SetControls(&mCaptureCheck, &mImageTypeCombo, &mPositionField, &mResizeCheck, &mWidthField,
                            &mHeightField);
    mController.SetStatics(&mFormatLabel, &mPositionLabel, &mPercentLabel, &mWidthLabel, &mHeightLabel);
}

void CSnapshotOutputPanel::OnCheckSaveThumbnails() { mController.EnterFrameCapture(); }

void CSnapshotOutputPanel::OnSelchangeComboFormat() { mController.EnterImageType(); }

void CSnapshotOutputPanel::OnCheckResize() { mController.EnterResize(); }
