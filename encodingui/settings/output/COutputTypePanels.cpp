/*
 * Connects the output type dialogs' Windows controls to their controllers and holds no format
 * logic itself. Each panel registers its own controller member in the constructor, binds control
 * members to dialog items in DoDataExchange, and gives the controller their addresses in
 * SetupController. From then on a user action travels from the message map to a one-line handler
 * and on to the controller's matching Enter method. The handlers pass no values, so the controller
 * depends on the pointers it was given, and those point into the panel that also holds the
 * controller.
 */
#include "encodingui/settings/output/COutputTypePanels.h"

#include "encodingui/SettingsPanelsResource.h"

namespace {

const char* const kVideoOnlyTip = "Do not keep the audio";

} // namespace

BEGIN_MESSAGE_MAP(COutputType2Panel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_FILE_TYPE, OnSelchangeComboType)
END_MESSAGE_MAP()

COutputType2Panel::COutputType2Panel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_OUTPUT_TYPE_PANEL, applicationId, parent) {
    // The member controller is already constructed when the constructor body runs, so its address
    // can be registered here. The controls have no windows yet; they are handed over separately in
    // SetupController.
    SetController(&mController);
}

COutputType2Panel::~COutputType2Panel() {}

void COutputType2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    // DDX_Control attaches the member to the dialog item on the first exchange and leaves it
    // attached on later ones. The dialog template must contain an item with this ID, or MFC fails
    // the exchange.
    DDX_Control(pDX, IDC_FILE_TYPE, mTypeCombo);
}

// The controller stores this pointer without owning the combo box. The address is valid even
// before the combo box has a window.
void COutputType2Panel::SetupController() { mController.SetControls(&mTypeCombo); }

// Windows sends CBN_SELCHANGE for a user's choice, not for a selection set by code, so a
// controller that updates the combo box does not re-enter this handler.
void COutputType2Panel::OnSelchangeComboType() { mController.EnterSplitterType(); }

BEGIN_MESSAGE_MAP(CAudioOutputTypePanel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_FILE_TYPE, OnSelchangeComboType)
END_MESSAGE_MAP()

CAudioOutputTypePanel::CAudioOutputTypePanel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_AUDIO_OUTPUT_TYPE_PANEL, applicationId, parent) {
    SetController(&mController);
}

CAudioOutputTypePanel::~CAudioOutputTypePanel() {}

void CAudioOutputTypePanel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILE_TYPE, mTypeCombo);
    DDX_Control(pDX, IDC_TYPE_CONFIGURE, mConfigureButton);
}

void CAudioOutputTypePanel::SetupController() {
    mController.SetControls(&mTypeCombo);
    // The button is bound and passed on although the message map has no click entry for it: the
    // controller needs it in order to hide it.
    mController.SetMoreControls(&mConfigureButton);
}

void CAudioOutputTypePanel::OnSelchangeComboType() { mController.EnterSplitterType(); }

BEGIN_MESSAGE_MAP(CDvOutputTypePanel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_FILE_TYPE, OnSelchangeComboType)
END_MESSAGE_MAP()

CDvOutputTypePanel::CDvOutputTypePanel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_DV_OUTPUT_TYPE_PANEL, applicationId, parent) {
    SetController(&mController);
}

CDvOutputTypePanel::~CDvOutputTypePanel() {}

void CDvOutputTypePanel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILE_TYPE, mTypeCombo);
}

void CDvOutputTypePanel::SetupController() { mController.SetControls(&mTypeCombo); }

// The handler reads the same in every panel, but here it reaches a CDvOutputController, whose own
// list and default apply.
void CDvOutputTypePanel::OnSelchangeComboType() { mController.EnterSplitterType(); }

BEGIN_MESSAGE_MAP(CCaptureVideoOutputTypePanel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_FILE_TYPE, OnSelchangeComboType)
END_MESSAGE_MAP()

CCaptureVideoOutputTypePanel::CCaptureVideoOutputTypePanel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_CAPTURE_VIDEO_OUTPUT_TYPE_PANEL, applicationId, parent) {
    SetController(&mController);
}

CCaptureVideoOutputTypePanel::~CCaptureVideoOutputTypePanel() {}

void CCaptureVideoOutputTypePanel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILE_TYPE, mTypeCombo);
    DDX_Control(pDX, IDC_TYPE_CONFIGURE, mConfigureButton);
}

void CCaptureVideoOutputTypePanel::SetupController() {
    mController.SetControls(&mTypeCombo);
    // This dialog binds no Video Only or Loop check box, so null stands in for both. The
    // controller accepts null for these two, but the Configure button is still passed.
    mController.SetMoreControls(&mConfigureButton, nullptr, nullptr);
}

void CCaptureVideoOutputTypePanel::SetPanels(CPanel* tvPanel, CPanel* wmPanel, CPanel* realPanel,
                                             CPanel* videoPanel, CPanel* audioPanel,
                                             CPanel* videoComplexityPanel, CPanel* keyFramePanel,
                                             CPanel* audioComplexityPanel, CPanel* unused,
                                             CPanel* nonWebImagePanel, CPanel* webImagePanel) {
    // Widens 11 arguments to the controller's 13 by putting null in positions 5 and 7, the second
    // video and second audio panels. So audioPanel moves from fifth to sixth, and
    // videoComplexityPanel from sixth to eighth. All the parameters are CPanel pointers, so the
    // compiler will not notice two that are swapped.
    mController.SetPanels(tvPanel, wmPanel, realPanel, videoPanel, nullptr, audioPanel, nullptr,
                          videoComplexityPanel, keyFramePanel, audioComplexityPanel, unused, nonWebImagePanel,
                          webImagePanel);
}

void CCaptureVideoOutputTypePanel::OnSelchangeComboType() { mController.EnterSplitterType(); }

BEGIN_MESSAGE_MAP(CVideoOutputTypePanel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_FILE_TYPE, OnSelchangeComboType)
ON_BN_CLICKED(IDC_VIDEO_ONLY, OnCheckVideoOnly)
ON_BN_CLICKED(IDC_TYPE_LOOP, OnCheckLoop)
ON_BN_CLICKED(IDC_TYPE_CONFIGURE, OnButtonConfigure)
END_MESSAGE_MAP()

CVideoOutputTypePanel::CVideoOutputTypePanel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_VIDEO_OUTPUT_TYPE_PANEL, applicationId, parent) {
    SetController(&mController);
}

CVideoOutputTypePanel::~CVideoOutputTypePanel() {}

void CVideoOutputTypePanel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILE_TYPE, mTypeCombo);
    DDX_Control(pDX, IDC_VIDEO_ONLY, mVideoOnlyCheck);
    DDX_Control(pDX, IDC_TYPE_LOOP, mLoopCheck);
    DDX_Control(pDX, IDC_TYPE_CONFIGURE, mConfigureButton);
}

BOOL CVideoOutputTypePanel::OnInitDialog() {
    // The base call comes first because MFC's dialog initialization runs the first data exchange,
    // which gives mVideoOnlyCheck its window. The tooltip is made for that window afterwards.
    CResourceObjectPanel::OnInitDialog();
    mVideoOnlyCheck.MakeTooltip(kVideoOnlyTip);
    return TRUE;
}

void CVideoOutputTypePanel::SetupController() {
    mController.SetControls(&mTypeCombo);
    // Unlike the capture panel, this one supplies both check boxes, so their state can be read and
    // shown by the controller.
    mController.SetMoreControls(&mConfigureButton, &mVideoOnlyCheck, &mLoopCheck);
}

void CVideoOutputTypePanel::OnSelchangeComboType() { mController.EnterSplitterType(); }

// The check box has the opposite sense to the method: ticking Video Only means that audio is not
// wanted.
void CVideoOutputTypePanel::OnCheckVideoOnly() { mController.EnterWantsAudio(); }

void CVideoOutputTypePanel::OnCheckLoop() { mController.EnterLoop(); }

void CVideoOutputTypePanel::OnButtonConfigure() { mController.RunConfigurationDialog(); }

BEGIN_MESSAGE_MAP(CDynamicOutputTypePanel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_FILE_TYPE, OnSelchangeComboType)
ON_BN_CLICKED(IDC_VIDEO_ONLY, OnCheckVideoOnly)
ON_BN_CLICKED(IDC_TYPE_LOOP, OnCheckLoop)
ON_BN_CLICKED(IDC_TYPE_CONFIGURE, OnButtonConfigure)
END_MESSAGE_MAP()

CDynamicOutputTypePanel::CDynamicOutputTypePanel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_VIDEO_OUTPUT_TYPE_PANEL, applicationId, parent) {
    // The constructor uses the same dialog template as CVideoOutputTypePanel, so a control added
    // to or removed from IDD_VIDEO_OUTPUT_TYPE_PANEL affects both classes and both DoDataExchange
    // methods.
    SetController(&mController);
}

CDynamicOutputTypePanel::~CDynamicOutputTypePanel() {}

void CDynamicOutputTypePanel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILE_TYPE, mTypeCombo);
    DDX_Control(pDX, IDC_VIDEO_ONLY, mVideoOnlyCheck);
    DDX_Control(pDX, IDC_TYPE_LOOP, mLoopCheck);
    DDX_Control(pDX, IDC_TYPE_CONFIGURE, mConfigureButton);
}

BOOL CDynamicOutputTypePanel::OnInitDialog() {
    CResourceObjectPanel::OnInitDialog();
    mVideoOnlyCheck.MakeTooltip(kVideoOnlyTip);
    return TRUE;
}

void CDynamicOutputTypePanel::SetupController() {
    mController.SetControls(&mTypeCombo);
    mController.SetMoreControls(&mConfigureButton, &mVideoOnlyCheck, &mLoopCheck);
}

void CDynamicOutputTypePanel::OnEnable(bool enabled) {
    CResourceObjectPanel::OnEnable(enabled);
    // The controller is told after the base has handled the change, so whatever it does to the
    // controls comes last and is not overridden by the base call.
    mController.OnEnable(enabled);
}

void CDynamicOutputTypePanel::OnSelchangeComboType() { mController.EnterSplitterType(); }

void CDynamicOutputTypePanel::OnCheckVideoOnly() { mController.EnterWantsAudio(); }

void CDynamicOutputTypePanel::OnCheckLoop() { mController.EnterLoop(); }

void CDynamicOutputTypePanel::OnButtonConfigure() { mController.RunConfigurationDialog(); }
