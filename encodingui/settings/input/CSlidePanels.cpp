/*
 * Connects two dialog panels, one for a slide show and one for a single slide, to their
 * controllers. The panels hold the controls and hand their addresses to the controller in
 * SetupController; they store no values themselves. A choice from a list reaches the controller
 * through the message maps, while typed text gets there through a message of the entry controls,
 * which the controllers listen for.
 */
#include "encodingui/settings/input/CSlidePanels.h"

#include "encodingui/SettingsPanelsResource.h"

BEGIN_MESSAGE_MAP(CSlideShow2Panel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_SLIDE_DURATION_TYPE, OnSelchangeComboDurationType)
ON_CBN_SELCHANGE(IDC_SLIDE_SHOW_DURATION, OnSelchangeComboDuration)
END_MESSAGE_MAP()

CSlideShow2Panel::CSlideShow2Panel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_SLIDE_SHOW_PANEL, applicationId, parent) {
    SetController(&mController);
}

CSlideShow2Panel::~CSlideShow2Panel() {}

void CSlideShow2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SLIDE_DURATION_TYPE, mDurationTypeCombo);
    DDX_Control(pDX, IDC_SLIDE_SHOW_DURATION, mDurationCombo);
    DDX_Control(pDX, IDC_SLIDE_SECONDS, mSecondsLabel);
}

// The combos and the label are passed in separate calls because the controller listens to the
// duration combo but only shows or hides the label.
void CSlideShow2Panel::SetupController() {
    mController.SetControls(&mDurationTypeCombo, &mDurationCombo);
    mController.SetStatics(&mSecondsLabel);
}

// Chosen entries are stored at once, as typed durations are: the type list
// offers no other way to change the type.
void CSlideShow2Panel::OnSelchangeComboDurationType() { mController.EnterDurationType(); }

// Stores the list's selection; text typed into the same combo goes to EnterDurationByEditing
// instead.
void CSlideShow2Panel::OnSelchangeComboDuration() { mController.EnterDuration(); }

// mDurationField needs no entry here: the controller hears of its committed text directly.
BEGIN_MESSAGE_MAP(CSlideInfo2Panel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_SLIDE_ASPECT, OnSelchangeComboAspect)
END_MESSAGE_MAP()

CSlideInfo2Panel::CSlideInfo2Panel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_SLIDE_INFO_PANEL, applicationId, parent) {
    SetController(&mController);
}

CSlideInfo2Panel::~CSlideInfo2Panel() {}

void CSlideInfo2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SLIDE_PATH, mFilePathLabel);
    DDX_Control(pDX, IDC_SLIDE_ASPECT, mAspectCombo);
    DDX_Control(pDX, IDC_SLIDE_DURATION, mDurationField);
    DDX_Control(pDX, IDC_SLIDE_DURATION_LABEL, mDurationLabel);
    DDX_Control(pDX, IDC_SLIDE_SECONDS, mSecondsLabel);
}

void CSlideInfo2Panel::SetupController() {
    mController.SetControls(&mFilePathLabel, &mAspectCombo, &mDurationField);
    mController.SetStatics(&mDurationLabel, &mSecondsLabel);
}

void CSlideInfo2Panel::OnSelchangeComboAspect() { mController.EnterAspectRatio(); }
