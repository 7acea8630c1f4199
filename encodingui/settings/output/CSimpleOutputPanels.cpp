/*
 * Connects a set of small settings panels to their controllers, following one pattern. The
 * constructor picks the template and registers the controller, DoDataExchange attaches the
 * controls, and SetupController gives the controller their addresses. A selection or click then
 * runs a one-line handler that asks the controller to enter the new value. The handlers pass no
 * value along, because the controller reads it from the control it was given. The control members
 * must be attached before the controller can use their windows.
 */
#include "encodingui/settings/output/CSimpleOutputPanels.h"

#include "encodingui/EncodingUiResource.h"

// Windows sends CBN_SELCHANGE for a choice by the user and not for SetCurSel, so a controller that
// sets the combo from its object does not trigger these handlers.
BEGIN_MESSAGE_MAP(CAudioComplexityPanel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_MODE, OnSelchangeComboMode)
ON_CBN_SELCHANGE(IDC_COMPLEXITY, OnSelchangeComboComplexity)
END_MESSAGE_MAP()

CAudioComplexityPanel::CAudioComplexityPanel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_AUDIO_COMPLEXITY_PANEL, applicationId, parent) {
    // The member is fully built by the time the constructor body runs, so its address can be
    // handed to the base class here.
    SetController(&mController);
}

CAudioComplexityPanel::~CAudioComplexityPanel() {}

void CAudioComplexityPanel::DoDataExchange(CDataExchange* pDX) {
    // The base exchange runs first, then the panel attaches its own controls. DDX_Control
    // subclasses a control on the first pass and leaves it alone on later ones, so repeated
    // exchanges do no harm.
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MODE, mModeCombo);
    DDX_Control(pDX, IDC_COMPLEXITY, mComplexityCombo);
}

// Passes addresses of members, which stay the same for the life of the panel, whether or not the
// windows exist yet.
void CAudioComplexityPanel::SetupController() { mController.SetControls(&mModeCombo, &mComplexityCombo); }

// By the time this message arrives the combo already reports the new selection, so the controller
// can read it directly.
void CAudioComplexityPanel::OnSelchangeComboMode() { mController.EnterMode(); }

void CAudioComplexityPanel::OnSelchangeComboComplexity() { mController.EnterComplexity(); }

// The ids are the same as in the audio panel. They do not clash, because each panel is a parent
// window of its own and gets the messages of its own children.
BEGIN_MESSAGE_MAP(CVideoComplexityPanel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_MODE, OnSelchangeComboMode)
ON_CBN_SELCHANGE(IDC_COMPLEXITY, OnSelchangeComboComplexity)
END_MESSAGE_MAP()

CVideoComplexityPanel::CVideoComplexityPanel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_VIDEO_COMPLEXITY_PANEL, applicationId, parent) {
    SetController(&mController);
}

CVideoComplexityPanel::~CVideoComplexityPanel() {}

void CVideoComplexityPanel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MODE, mModeCombo);
    DDX_Control(pDX, IDC_COMPLEXITY, mComplexityCombo);
}

void CVideoComplexityPanel::SetupController() { mController.SetControls(&mModeCombo, &mComplexityCombo); }

void CVideoComplexityPanel::OnSelchangeComboMode() { mController.EnterMode(); }

void CVideoComplexityPanel::OnSelchangeComboComplexity() { mController.EnterComplexity(); }

// This panel has no message map: its two entry fields report to the controller, so there is
// nothing to forward.
CVideoKeyFramePanel::CVideoKeyFramePanel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_VIDEO_KEY_FRAME_PANEL, applicationId, parent) {
    SetController(&mController);
}

CVideoKeyFramePanel::~CVideoKeyFramePanel() {}

void CVideoKeyFramePanel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KEY_FRAME, mKeyFrameField);
    DDX_Control(pDX, IDC_LATENCY, mLatencyField);
}

// The link between the fields and the controller is made here; without this call an edit would
// have no receiver, as the panel has no handlers.
void CVideoKeyFramePanel::SetupController() { mController.SetControls(&mKeyFrameField, &mLatencyField); }

BEGIN_MESSAGE_MAP(CTvStandardPanel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_TV_STANDARD, OnSelchangeComboTvStandard)
END_MESSAGE_MAP()

CTvStandardPanel::CTvStandardPanel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_TV_STANDARD_PANEL, applicationId, parent) {
    SetController(&mController);
}

CTvStandardPanel::~CTvStandardPanel() {}

void CTvStandardPanel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    // The id must exist in the template chosen for the product, since DDX_Control throws when the
    // control is missing.
    DDX_Control(pDX, IDC_TV_STANDARD, mTvCombo);
}

void CTvStandardPanel::SetupController() { mController.SetControls(&mTvCombo); }

void CTvStandardPanel::OnSelchangeComboTvStandard() { mController.EnterTvType(); }

// Version and profile have separate handlers, so the controller is told which of the two the user
// changed.
BEGIN_MESSAGE_MAP(CWmOutput2Panel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_WM_VERSION, OnSelchangeComboVersion)
ON_CBN_SELCHANGE(IDC_PROFILE, OnSelchangeComboProfile)
END_MESSAGE_MAP()

CWmOutput2Panel::CWmOutput2Panel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_WM_OUTPUT_PANEL, applicationId, parent) {
    SetController(&mController);
}

CWmOutput2Panel::~CWmOutput2Panel() {}

void CWmOutput2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WM_VERSION, mVersionCombo);
    DDX_Control(pDX, IDC_PROFILE, mProfileCombo);
}

// The version combo goes first. Both arguments have the same type, so swapping them would compile
// and mix up the two settings.
void CWmOutput2Panel::SetupController() { mController.SetControls(&mVersionCombo, &mProfileCombo); }

void CWmOutput2Panel::OnSelchangeComboVersion() { mController.EnterVersion(); }

void CWmOutput2Panel::OnSelchangeComboProfile() { mController.EnterProfile(); }

// IDC_PROFILE is also used by the panel above, with a different controller behind it.
BEGIN_MESSAGE_MAP(CRealProfilePanel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_PROFILE, OnSelchangeComboProfile)
END_MESSAGE_MAP()

CRealProfilePanel::CRealProfilePanel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_REAL_PROFILE_PANEL, applicationId, parent) {
    SetController(&mController);
}

CRealProfilePanel::~CRealProfilePanel() {}

void CRealProfilePanel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROFILE, mProfileCombo);
}

// The panel adds no entries itself; the list is filled by the controller's PopulateProfileCombo.
void CRealProfilePanel::SetupController() { mController.SetControls(&mProfileCombo); }

void CRealProfilePanel::OnSelchangeComboProfile() { mController.EnterProfile(); }

// A check box reports through BN_CLICKED, which Windows does not send for SetCheck, so showing a
// stored value does not enter it again.
BEGIN_MESSAGE_MAP(CAdvAudioOutputPanel, CResourceObjectPanel)
ON_BN_CLICKED(IDC_REMUX, OnCheckRemux)
END_MESSAGE_MAP()

CAdvAudioOutputPanel::CAdvAudioOutputPanel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_ADV_AUDIO_OUTPUT_PANEL, applicationId, parent) {
    SetController(&mController);
}

CAdvAudioOutputPanel::~CAdvAudioOutputPanel() {}

void CAdvAudioOutputPanel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_REMUX, mRemuxCheck);
}

void CAdvAudioOutputPanel::SetupController() { mController.SetControls(&mRemuxCheck); }

void CAdvAudioOutputPanel::OnCheckRemux() { mController.EnterRemux(); }

BEGIN_MESSAGE_MAP(CAdvVideoOutputPanel, CResourceObjectPanel)
ON_BN_CLICKED(IDC_REMUX, OnCheckRemux)
ON_BN_CLICKED(IDC_GREY_SCALE, OnCheckGreyScale)
END_MESSAGE_MAP()

CAdvVideoOutputPanel::CAdvVideoOutputPanel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_ADV_VIDEO_OUTPUT_PANEL, applicationId, parent) {
    SetController(&mController);
}

CAdvVideoOutputPanel::~CAdvVideoOutputPanel() {}

void CAdvVideoOutputPanel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_REMUX, mRemuxCheck);
    DDX_Control(pDX, IDC_GREY_SCALE, mGreyScaleCheck);
}

// The remux box goes through the same call as in the audio panel, and the grey scale box needs the
// second one. Leaving that out would leave its click handler with no control to read.
void CAdvVideoOutputPanel::SetupController() {
    mController.SetControls(&mRemuxCheck);
    mController.SetMoreControls(&mGreyScaleCheck);
}

void CAdvVideoOutputPanel::OnCheckRemux() { mController.EnterRemux(); }

void CAdvVideoOutputPanel::OnCheckGreyScale() { mController.EnterGreyScale(); }
