/*
 * Connects the controls of the item panel to a CQuilloVideoController and holds no item logic
 * itself. DoDataExchange attaches the member controls to the dialog's windows, SetupController
 * gives the controller their addresses, and each message handler forwards a user's change to one
 * controller call.
 */
#include "encodingui/conversion/lists/CConversionMediaPanel.h"

#include "encodingui/ConversionItemResource.h"

BEGIN_MESSAGE_MAP(CConversionMediaPanel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_ITEM_MEDIA_TYPE, OnSelchangeType)
ON_CBN_SELCHANGE(IDC_ITEM_ASPECT_RATIO, OnSelchangeAspectRatio)
ON_CBN_SELCHANGE(IDC_ITEM_AUDIO, OnSelchangeAudio)
ON_CBN_SELCHANGE(IDC_ITEM_SUBTITLE, OnSelchangeSubtitle)
ON_BN_CLICKED(IDC_ITEM_ASPECT_RESET, OnResetAspectRatio)
ON_BN_CLICKED(IDC_ITEM_SHOW_SUBTITLE, OnShowSubtitle)
END_MESSAGE_MAP()

CConversionMediaPanel::CConversionMediaPanel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_CONVERSION_ITEM_PANEL, applicationId, parent) {
    // The controller is a member, so it is constructed after the base class but before this body
    // runs; the base can therefore be given its address here and not earlier.
    SetController(&mController);
}

CConversionMediaPanel::~CConversionMediaPanel() {}

void CConversionMediaPanel::SetFormatDecision(CFormatDecision* decision) {
    mController.SetFormatDecision(decision);
}

// Each id must exist in the panel's dialog template, as DDX_Control fails on a missing control.
void CConversionMediaPanel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ITEM_MEDIA_TYPE, mTypeCombo);
    DDX_Control(pDX, IDC_ITEM_FILE_NAME, mFileNameField);
    DDX_Control(pDX, IDC_ITEM_AUDIO_LABEL, mAudioLabel);
    DDX_Control(pDX, IDC_ITEM_AUDIO, mAudioCombo);
    DDX_Control(pDX, IDC_ITEM_SHOW_SUBTITLE, mShowSubtitleCheck);
    DDX_Control(pDX, IDC_ITEM_SUBTITLE, mSubtitleCombo);
    DDX_Control(pDX, IDC_ITEM_ASPECT_LABEL, mAspectRatioLabel);
    DDX_Control(pDX, IDC_ITEM_ASPECT_RATIO, mAspectRatioCombo);
    DDX_Control(pDX, IDC_ITEM_ASPECT_RESET, mResetButton);
}

// The three plain combo boxes share one type, as do the two buttons and the two labels. Swapping
// two of them would still compile and bind the wrong control, so keep the argument order.
void CConversionMediaPanel::SetupController() {
    mController.SetControls(&mTypeCombo, &mAspectRatioCombo, &mResetButton, &mAudioCombo, &mShowSubtitleCheck,
                            &mSubtitleCombo, &mFileNameField);
    mController.SetStatics(&mAspectRatioLabel, &mAudioLabel);
}

// Windows sends CBN_SELCHANGE for a user's choice, not for SetCurSel, so selecting an entry from
// code does not come back through these handlers.
void CConversionMediaPanel::OnSelchangeType() { mController.EnterType(); }

void CConversionMediaPanel::OnSelchangeAspectRatio() { mController.EnterAspectRatio(); }

void CConversionMediaPanel::OnSelchangeAudio() { mController.EnterAudio(); }

void CConversionMediaPanel::OnSelchangeSubtitle() { mController.EnterSubtitle(); }

void CConversionMediaPanel::OnResetAspectRatio() { mController.ResetAspectRatio(); }

void CConversionMediaPanel::OnShowSubtitle() { mController.EnterEnableSubtitle(); }
