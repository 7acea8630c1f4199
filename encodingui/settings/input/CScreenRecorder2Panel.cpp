/*
 * Implements the panel that sets up screen recording: capture mode, region, frame rate, cursor and
 * audio. Most input goes straight to the controller, which gets all the controls in
 * SetupController. The pick button is the exception, as the panel itself decides from the capture
 * mode whether to open a region dialog or start the window picker.
 */
#include "encodingui/settings/input/CScreenRecorder2Panel.h"

#include "encodingui/SettingsPanelsResource.h"
#include "mfcutils/app/UWindowsUtils.h"
#include "mfcutils/panels/CDesktopDialog.h"

BEGIN_MESSAGE_MAP(CScreenRecorder2Panel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_SCREEN_MODE, OnSelchangeComboMode)
ON_CBN_SELCHANGE(IDC_SCREEN_RATE, OnSelchangeComboFrameRate)
ON_BN_CLICKED(IDC_SCREEN_CURSOR, OnCheckCursor)
ON_BN_CLICKED(IDC_SCREEN_RECORD_AUDIO, OnCheckRecordAudio)
ON_BN_CLICKED(IDC_SCREEN_PICK, OnButtonPick)
END_MESSAGE_MAP()

CScreenRecorder2Panel::CScreenRecorder2Panel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_SCREEN_RECORDER_PANEL, applicationId, parent) {
    SetController(&mController);
}

CScreenRecorder2Panel::~CScreenRecorder2Panel() {}

void CScreenRecorder2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SCREEN_MODE, mModeCombo);
    DDX_Control(pDX, IDC_SCREEN_PICK, mPickButton);
    DDX_Control(pDX, IDC_SCREEN_PICKER, mPicker);
    DDX_Control(pDX, IDC_SCREEN_X, mXField);
    DDX_Control(pDX, IDC_SCREEN_Y, mYField);
    DDX_Control(pDX, IDC_SCREEN_WIDTH, mWidthField);
    DDX_Control(pDX, IDC_SCREEN_HEIGHT, mHeightField);
    DDX_Control(pDX, IDC_SCREEN_RATE, mFrameRateCombo);
    DDX_Control(pDX, IDC_SCREEN_WINDOW_TITLE, mWindowTitle);
    DDX_Control(pDX, IDC_SCREEN_CURSOR, mCursorCheck);
    DDX_Control(pDX, IDC_SCREEN_RECORD_AUDIO, mRecordAudioCheck);
    DDX_Control(pDX, IDC_SCREEN_X_LABEL, mXLabel);
    DDX_Control(pDX, IDC_SCREEN_Y_LABEL, mYLabel);
    DDX_Control(pDX, IDC_SCREEN_WIDTH_LABEL, mWidthLabel);
    DDX_Control(pDX, IDC_SCREEN_HEIGHT_LABEL, mHeightLabel);
}

BOOL CScreenRecorder2Panel::OnInitDialog() {
    // The base call has to come first, because in MFC the data exchange that attaches these
    // controls runs from there.
    CResourceObjectPanel::OnInitDialog();
    mRecordAudioCheck.MakeTooltip("Record audio with the video");
    mCursorCheck.MakeTooltip("Record cursor movement");
    mPicker.InitToolTip();
    mPicker.SetTooltipText("Pick recording region on screen");
    return TRUE;
}

void CScreenRecorder2Panel::SetupController() {
    mController.SetControls(&mModeCombo, &mXField, &mYField, &mWidthField, &mHeightField, &mFrameRateCombo,
                            &mPickButton, &mPicker, &mWindowTitle, &mCursorCheck, &mRecordAudioCheck);
    // The four labels are passed apart from the fields they describe.
    mController.SetStatics(&mXLabel, &mYLabel, &mWidthLabel, &mHeightLabel);
    // The picker and the pick button share one place: a mode shows one of them.
    CRect place;
    // The rectangle is used only if the call succeeds; otherwise the picker stays where the dialog
    // template put it. It has to be relative to the parent, because MoveWindow takes a child
    // window's position that way.
    if (UWindowsUtils::GetInParentRect(&mPickButton, &place))
        mPicker.MoveWindow(&place, TRUE);
}

void CScreenRecorder2Panel::OnSelchangeComboMode() { mController.EnterCapture(); }

void CScreenRecorder2Panel::OnSelchangeComboFrameRate() { mController.EnterFrameRate(); }

void CScreenRecorder2Panel::OnCheckCursor() { mController.EnterCaptureCursor(); }

void CScreenRecorder2Panel::OnCheckRecordAudio() { mController.EnterCaptureAudio(); }

namespace {

// The source's region and window modes; the desktop dialog's header has a
// capture enumeration of its own.
enum : LONG { kRegionMode = 100, kWindowMode = 101 };

} // namespace

// The mode is read from the controller, not from the list. In a mode other than region or window,
// the button does nothing.
void CScreenRecorder2Panel::OnButtonPick() {
    LONG mode = mController.GetCaptureMode();
    if (mode == kRegionMode) {
        CDesktopDialog dialog(this);
        // DoModal returns once the dialog is closed. Only OK passes the four values on, so
        // cancelling keeps the earlier region.
        if (dialog.DoModal() == IDOK)
            mController.SetRegion(dialog.GetX(), dialog.GetY(), dialog.GetWidth(), dialog.GetHeight());
    } else if (mode == kWindowMode) {
        mPicker.StartTracking();
    }
}
