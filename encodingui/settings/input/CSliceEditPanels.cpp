/*
 * Runs a bar of player and slicing buttons built from a dialog template. One table, kButtons,
 * drives the attaching of the buttons, their icons and their tooltips, and it uses the
 * controller's own indexes, so a control and its controller slot stay in step. Play, Pause, Stop,
 * frame capture and volume go straight to mPlayer, while stepping, skipping and slice edits go
 * through mController. The look of the buttons is refreshed by mController.Update, called at
 * dialog start, on the player's notifications and after an edit. Two subclasses choose the
 * template and whether Split, Add and Remove belong to the bar.
 */
#include "encodingui/settings/input/CSliceEditPanels.h"

#include "encodingui/SettingsPanelsResource.h"
#include "graphengine/admin/CFilePlaybackAdministrator2.h"
#include "mfcutils/dialogs/CVolumeSliderDialog.h"
#include "platform/mfc/AfxMessageMacros.h"

namespace {

typedef CSliceEditController C;

// The button field, not the row's place in the table, picks the slot in mButtons, so rows may be
// reordered freely.
struct SButtonInfo {
    int button; // the controller's order
    UINT id;
    UINT icon;
    const char* tooltip;
};

// The array size comes from the controller, so a forgotten row would not stop the build: the last
// row would be zero-filled and carry control id 0.
const SButtonInfo kButtons[C::kButtonCount] = {
    {C::kPlay, IDC_SLICE_PLAY, IDI_SLICE_PLAY, "Play"},
    {C::kPause, IDC_SLICE_PAUSE, IDI_SLICE_PAUSE, "Pause"},
    {C::kStop, IDC_SLICE_STOP, IDI_SLICE_STOP, "Stop"},
    {C::kStepBackward, IDC_SLICE_STEP_BACKWARD, IDI_SLICE_STEP_BACKWARD, "Step backward"},
    {C::kStepForward, IDC_SLICE_STEP_FORWARD, IDI_SLICE_STEP_FORWARD, "Step forward"},
    {C::kSkipBackward, IDC_SLICE_SKIP_BACKWARD, IDI_SLICE_SKIP_BACKWARD,
     "Move backward to the previous segment boundary"},
    {C::kSkipForward, IDC_SLICE_SKIP_FORWARD, IDI_SLICE_SKIP_FORWARD,
     "Move forward to the next segment boundary"},
    {C::kMoveBackward, IDC_SLICE_MOVE_BACKWARD, IDI_SLICE_MOVE_BACKWARD, "Move the boundary backward"},
    {C::kMoveForward, IDC_SLICE_MOVE_FORWARD, IDI_SLICE_MOVE_FORWARD, "Move the boundary forward"},
    {C::kTrimLeft, IDC_SLICE_TRIM_LEFT, IDI_SLICE_TRIM_LEFT, "Set start time"},
    {C::kTrimRight, IDC_SLICE_TRIM_RIGHT, IDI_SLICE_TRIM_RIGHT, "Set end time"},
    {C::kCaptureFrame, IDC_SLICE_CAPTURE_FRAME, IDI_SLICE_CAPTURE_FRAME, "Capture frame"},
    {C::kSplit, IDC_SLICE_SPLIT, IDI_SLICE_SPLIT, "Split video"},
    {C::kAdd, IDC_SLICE_ADD, IDI_SLICE_ADD, "Add a new slice"},
    {C::kRemove, IDC_SLICE_REMOVE, IDI_SLICE_REMOVE, "Remove selected slice"}};

// DoDataExchange and SetupController both ask this and must agree; otherwise the controller could
// be given a button that was never attached to a window.
bool IsSliceListButton(int button) {
    return button == C::kSplit || button == C::kAdd || button == C::kRemove;
}

void SetLook(CXpButton& button, UINT iconId, const char* tooltip) {
    // AfxFindResourceHandle also searches MFC extension DLLs, so the icon need not be in the
    // executable.
    LPCSTR name = MAKEINTRESOURCEA(iconId);
    // Shared icons belong to the system: nothing to destroy.
    HICON icon = static_cast<HICON>(
        ::LoadImageA(AfxFindResourceHandle(name, RT_GROUP_ICON), name, IMAGE_ICON, 16, 16, LR_SHARED));
    // Without an icon the button keeps its present look but still gets its tooltip.
    if (icon)
        button.SetIcon(icon);
    button.MakeTooltip(tooltip);
}

} // namespace

BEGIN_MESSAGE_MAP(CSliceEditButtonsPanel, CResourceObjectPanel)
ON_WM_SIZE()
ON_BN_CLICKED(IDC_SLICE_PLAY, OnButtonPlay)
ON_BN_CLICKED(IDC_SLICE_PAUSE, OnButtonPause)
ON_BN_CLICKED(IDC_SLICE_STOP, OnButtonStop)
ON_BN_CLICKED(IDC_SLICE_STEP_BACKWARD, OnButtonStepBackward)
ON_BN_CLICKED(IDC_SLICE_STEP_FORWARD, OnButtonStepForward)
ON_BN_CLICKED(IDC_SLICE_SKIP_BACKWARD, OnButtonSkipBackward)
ON_BN_CLICKED(IDC_SLICE_SKIP_FORWARD, OnButtonSkipForward)
ON_BN_CLICKED(IDC_SLICE_MOVE_BACKWARD, OnButtonMoveBackward)
ON_BN_CLICKED(IDC_SLICE_MOVE_FORWARD, OnButtonMoveForward)
ON_BN_CLICKED(IDC_SLICE_TRIM_LEFT, OnButtonTrimLeft)
ON_BN_CLICKED(IDC_SLICE_TRIM_RIGHT, OnButtonTrimRight)
ON_BN_CLICKED(IDC_SLICE_CAPTURE_FRAME, OnButtonCaptureFrame)
ON_BN_CLICKED(IDC_SLICE_SPLIT, OnButtonSplit)
ON_BN_CLICKED(IDC_SLICE_ADD, OnButtonSplit)
ON_BN_CLICKED(IDC_SLICE_REMOVE, OnButtonRemove)
ON_BN_CLICKED(IDC_SLICE_VOLUME, OnButtonVolume)
END_MESSAGE_MAP()

CSliceEditButtonsPanel::CSliceEditButtonsPanel(UINT templateId, bool withSliceButtons, DWORD applicationId,
                                               CWnd* parent)
    : CResourceObjectPanel(templateId, applicationId, parent), mWithSliceButtons(withSliceButtons) {
    SetController(&mController);
    // The Volume button keeps its distance to the right and bottom edges.
    mVolumeLocator.SetLeft(256);
    mVolumeLocator.SetRight(256);
    mVolumeLocator.SetTop(256);
    mVolumeLocator.SetBottom(256);
}

CSliceEditButtonsPanel::~CSliceEditButtonsPanel() {}

void CSliceEditButtonsPanel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    // DDX_Control throws when the dialog has no control with the given id, so a bar without the
    // slice-list buttons has to skip those three.
    for (const SButtonInfo& info : kButtons)
        if (mWithSliceButtons || !IsSliceListButton(info.button))
            DDX_Control(pDX, info.id, mButtons[info.button]);
    DDX_Control(pDX, IDC_SLICE_VOLUME, mVolumeButton);
}

BOOL CSliceEditButtonsPanel::OnInitDialog() {
    CResourceObjectPanel::OnInitDialog();
    // Buttons skipped in DoDataExchange have no window, and the handle test passes over them.
    for (const SButtonInfo& info : kButtons)
        if (mButtons[info.button].GetSafeHwnd())
            SetLook(mButtons[info.button], info.icon, info.tooltip);
    SetLook(mVolumeButton, IDI_SLICE_VOLUME, "Change audio volume");
    mVolumeLocator.SetWindow(&mVolumeButton);
    // Off until a player reports a graph.
    mController.Update(mPlayer);
    return TRUE;
}

void CSliceEditButtonsPanel::SetupController() {
    CButton* buttons[C::kButtonCount];
    // Absent buttons leave a null in their slot, so the indexes of the others do not shift.
    for (int i = 0; i < C::kButtonCount; ++i)
        buttons[i] = mWithSliceButtons || !IsSliceListButton(i) ? &mButtons[i] : nullptr;
    mController.SetControls(buttons);
}

void CSliceEditButtonsPanel::OnSize(UINT nType, int cx, int cy) {
    CResourceObjectPanel::OnSize(nType, cx, cy);
    mVolumeLocator.Move();
}

// The four player notifications make the same call, so nothing here depends on which of them
// arrived.
void CSliceEditButtonsPanel::UpdateCreate() { mController.Update(mPlayer); }

void CSliceEditButtonsPanel::UpdateRelease() { mController.Update(mPlayer); }

void CSliceEditButtonsPanel::UpdateState() { mController.Update(mPlayer); }

void CSliceEditButtonsPanel::UpdatePosition() { mController.Update(mPlayer); }

void CSliceEditButtonsPanel::AfterEdit() { mController.Update(mPlayer); }

void CSliceEditButtonsPanel::OnButtonPlay() {
    if (mPlayer)
        mPlayer->Play();
}

void CSliceEditButtonsPanel::OnButtonPause() {
    if (mPlayer)
        mPlayer->Pause();
}

void CSliceEditButtonsPanel::OnButtonStop() {
    // The graph ends up paused on the first frame.
    if (!mPlayer)
        return;
    // Pause has to come second: in the reverse order the graph would be left stopped.
    mPlayer->Stop();
    mPlayer->Pause();
}

// Here and in the other controller actions mPlayer is passed on untested; a null player is left to
// the controller.
void CSliceEditButtonsPanel::OnButtonStepBackward() { mController.ActionStepBackward(mPlayer); }

void CSliceEditButtonsPanel::OnButtonStepForward() { mController.ActionStepForward(mPlayer); }

void CSliceEditButtonsPanel::OnButtonSkipBackward() { mController.ActionSkipBackward(mPlayer); }

void CSliceEditButtonsPanel::OnButtonSkipForward() { mController.ActionSkipForward(mPlayer); }

// Handlers that change slices end with AfterEdit. Stepping and skipping do not, as the player's
// own notifications refresh the buttons there.
void CSliceEditButtonsPanel::OnButtonMoveBackward() {
    mController.ActionMoveBackward(mPlayer);
    AfterEdit();
}

void CSliceEditButtonsPanel::OnButtonMoveForward() {
    mController.ActionMoveForward(mPlayer);
    AfterEdit();
}

void CSliceEditButtonsPanel::OnButtonTrimLeft() {
    mController.ActionTrimLeft(mPlayer);
    AfterEdit();
}

void CSliceEditButtonsPanel::OnButtonTrimRight() {
    mController.ActionTrimRight(mPlayer);
    AfterEdit();
}

void CSliceEditButtonsPanel::OnButtonCaptureFrame() {
    if (mPlayer)
        mPlayer->Snap();
}

// The message map sends both Split and Add here, so the two buttons do the same thing.
void CSliceEditButtonsPanel::OnButtonSplit() {
    mController.ActionSplit(mPlayer);
    AfterEdit();
}

void CSliceEditButtonsPanel::OnButtonRemove() {
    mController.ActionRemove(mPlayer);
    AfterEdit();
}

void CSliceEditButtonsPanel::OnButtonVolume() {
    if (!mPlayer)
        return;
    BYTE volume = 100;
    // The order of the tests matters: when GetVolume fails no slider is shown, and when Prompt
    // returns false the player's volume is left alone.
    if (mPlayer->GetVolume(volume) && CVolumeSliderDialog::Prompt(&mVolumeButton, volume))
        mPlayer->SetVolume(volume);
}

// The template must hold the Volume button and the twelve buttons of kButtons other than Split,
// Add and Remove.
CDurationEditPanel::CDurationEditPanel(DWORD applicationId, CWnd* parent)
    : CSliceEditButtonsPanel(IDD_DURATION_EDIT_PANEL, false, applicationId, parent) {}

CDurationEditPanel::~CDurationEditPanel() {}

// Passing true makes DoDataExchange attach all fifteen buttons of kButtons, so this template must
// hold them and the Volume button.
CSliceEditPanel::CSliceEditPanel(DWORD applicationId, CWnd* parent)
    : CSliceEditButtonsPanel(IDD_SLICE_EDIT_PANEL, true, applicationId, parent) {}

CSliceEditPanel::~CSliceEditPanel() {}
