/*
 * Joins a row of buttons, a slider and two texts to a player that the panel only borrows. Clicks
 * and slider releases go to the player as calls, and the handlers do not refresh the controls
 * themselves: the player's broadcasts come back through CPlaybackInterface and end in UpdateState
 * and UpdatePosition. OnInitDialog lays the controls out once and hands them to the locators,
 * which move them on each later resize. There may be no player at any moment, and a player may be
 * set before the window exists, so the handlers check for the first and the update methods for
 * both.
 */
#include "graphengine/playback/CPlaybackControlPanel.h"

#include "basicutils/framework/UTimecodeUtils.h"
#include "graphengine/PlaybackResource.h"
#include "graphengine/admin/CFilePlaybackAdministrator2.h"
#include "mfcutils/app/UWindowsUtils.h"
#include "mfcutils/dialogs/CVolumeSliderDialog.h"
#include "platform/mfc/AfxMessageMacros.h"

namespace {

// What OnInitDialog needs to dress one button: the icon's resource id and the tooltip.
struct SButtonLook {
    UINT icon;
    const char* tooltip;
};

// Whole seconds of a time the player reported; nothing below 0.
DWORD WholeSeconds(double seconds) { return seconds > 0 ? static_cast<DWORD>(seconds) : 0; }

// Hundredths of a second, rounded, for the slider.
int Hundredths(double seconds) { return seconds > 0 ? static_cast<int>(seconds * 100 + 0.5) : 0; }

} // namespace

// The slider reports the release of its thumb with NM_RELEASEDCAPTURE. Scroll messages are not
// mapped here, so a drag seeks once, at its end.
BEGIN_MESSAGE_MAP(CPlaybackControlPanel, CPanel)
ON_WM_SIZE()
ON_BN_CLICKED(IDC_PLAYBACK_PLAY, OnButtonPlay)
ON_BN_CLICKED(IDC_PLAYBACK_PAUSE, OnButtonPause)
ON_BN_CLICKED(IDC_PLAYBACK_STOP, OnButtonStop)
ON_BN_CLICKED(IDC_PLAYBACK_STEP_BACKWARD, OnButtonStepBackward)
ON_BN_CLICKED(IDC_PLAYBACK_STEP_FORWARD, OnButtonStepForward)
ON_BN_CLICKED(IDC_PLAYBACK_CAPTURE_FRAME, OnButtonCaptureFrame)
ON_BN_CLICKED(IDC_PLAYBACK_VOLUME, OnButtonVolume)
ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_PLAYBACK_POSITION, OnReleasedCapturePosition)
END_MESSAGE_MAP()

CPlaybackControlPanel::CPlaybackControlPanel(CWnd* parent) : CPanel(IDD_PLAYBACK_CONTROL_PANEL, parent) {
    // Left, right, top and bottom edges, in 1/256 of the panel's growth.
    struct {
        // A factor of 0 keeps an edge in place and 256 moves it by the full growth. When the width
        // goes from 500 to 740, the slider (0, 256) keeps its left edge at 184 while its right
        // edge goes from 466 to 706. The volume button (256, 256) shifts by 240 and keeps its
        // width.
        ELocator locator;
        WORD left, right, top, bottom;
    } const factors[] = {{kLocateName, 0, 256, 0, 256},        {kLocateTime, 256, 256, 0, 256},
                         {kLocatePlay, 0, 0, 256, 256},        {kLocatePause, 0, 0, 256, 256},
                         {kLocateStop, 0, 0, 256, 256},        {kLocateStepBackward, 0, 0, 256, 256},
                         {kLocateStepForward, 0, 0, 256, 256}, {kLocateCaptureFrame, 0, 0, 256, 256},
                         {kLocateSlider, 0, 256, 256, 256},    {kLocateVolume, 256, 256, 256, 256}};
    for (const auto& f : factors) {
        // Rows are matched by locator, so their order is free, but a new ELocator value needs a
        // row of its own.
        CWindowLocator& locator = mLocators[f.locator];
        locator.SetLeft(f.left);
        locator.SetRight(f.right);
        locator.SetTop(f.top);
        locator.SetBottom(f.bottom);
    }
}

CPlaybackControlPanel::~CPlaybackControlPanel() {}

// DDX_Control attaches each member to its dialog item. Until then the members have no window,
// which is why PositionButtons tests each handle.
void CPlaybackControlPanel::DoDataExchange(CDataExchange* pDX) {
    CPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PLAYBACK_PLAY, mPlayButton);
    DDX_Control(pDX, IDC_PLAYBACK_PAUSE, mPauseButton);
    DDX_Control(pDX, IDC_PLAYBACK_STOP, mStopButton);
    DDX_Control(pDX, IDC_PLAYBACK_STEP_BACKWARD, mStepBackwardButton);
    DDX_Control(pDX, IDC_PLAYBACK_STEP_FORWARD, mStepForwardButton);
    DDX_Control(pDX, IDC_PLAYBACK_CAPTURE_FRAME, mCaptureFrameButton);
    DDX_Control(pDX, IDC_PLAYBACK_VOLUME, mVolumeButton);
    DDX_Control(pDX, IDC_PLAYBACK_POSITION, mPositionSlider);
    DDX_Control(pDX, IDC_PLAYBACK_NAME, mNameText);
    DDX_Control(pDX, IDC_PLAYBACK_TIME, mTimeText);
}

BOOL CPlaybackControlPanel::OnInitDialog() {
    // Comes first, because the code below needs the controls attached.
    CPanel::OnInitDialog();
    struct {
        CXpButton* button;
        SButtonLook look;
    } const buttons[] = {{&mPlayButton, {IDI_PLAYBACK_PLAY, "Play"}},
                         {&mPauseButton, {IDI_PLAYBACK_PAUSE, "Pause"}},
                         {&mStopButton, {IDI_PLAYBACK_STOP, "Stop"}},
                         {&mStepBackwardButton, {IDI_PLAYBACK_STEP_BACKWARD, "Step backward"}},
                         {&mStepForwardButton, {IDI_PLAYBACK_STEP_FORWARD, "Step forward"}},
                         {&mCaptureFrameButton, {IDI_PLAYBACK_CAPTURE_FRAME, "Capture frame"}},
                         {&mVolumeButton, {IDI_PLAYBACK_VOLUME, "Change audio volume"}}};
    for (const auto& b : buttons) {
        LPCSTR name = MAKEINTRESOURCEA(b.look.icon);
        // Shared icons belong to the system: nothing to destroy.
        HICON icon = static_cast<HICON>(
            ::LoadImageA(AfxFindResourceHandle(name, RT_GROUP_ICON), name, IMAGE_ICON, 16, 16, LR_SHARED));
        // Without its icon a button still gets its tooltip and still works.
        if (icon)
            b.button->SetIcon(icon);
        b.button->MakeTooltip(b.look.tooltip);
    }
    PositionButtons();
    // Both updates return at once while there is no window, so these calls catch up with a player
    // that was set earlier.
    UpdateState();
    UpdatePosition();
    // TRUE leaves the first focus to the dialog manager.
    return TRUE;
}

// Works out the whole layout from the client area: the buttons in a row along the bottom, the
// slider in the gap before the volume button, and the two texts above them.
void CPlaybackControlPanel::PositionButtons() {
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    const int buttonTop = h - kButtonHeight;
    CWnd* const left[] = {&mPlayButton,         &mPauseButton,       &mStopButton,
                          &mStepBackwardButton, &mStepForwardButton, &mCaptureFrameButton};
    // Buttons are 29 wide and 30 apart, which leaves one pixel between neighbours: Play covers 4
    // to 33 and Pause starts at 34. The sixth ends at 183, just before the slider at 184.
    for (int i = 0; i < 6; ++i)
        if (left[i]->GetSafeHwnd())
            left[i]->MoveWindow(kMargin + i * kButtonSpacing, buttonTop, kButtonWidth, kButtonHeight, TRUE);
    if (mVolumeButton.GetSafeHwnd())
        mVolumeButton.MoveWindow(w - kButtonWidth - kMargin, buttonTop, kButtonWidth, kButtonHeight, TRUE);
    // In a panel 500 wide the slider is 500 - 184 - 34 = 282 wide and ends at 466, one pixel
    // before the volume button at 467.
    if (mPositionSlider.GetSafeHwnd())
        mPositionSlider.MoveWindow(kSliderLeft, buttonTop, w - kSliderLeft - kSliderRightSpace, kButtonHeight,
                                   TRUE);
    // For a height of 60 this is 37, so the texts run from 1 to 38 and the buttons start at 39.
    const int textHeight = h - kButtonHeight - 2;
    // Stays at the right margin if there is no time control, and the name then takes that space.
    int timeLeft = w - kMargin;
    if (mTimeText.GetSafeHwnd()) {
        CRect time;
        // Only the width is used, so screen coordinates will do. The time text keeps the width it
        // already has.
        mTimeText.GetWindowRect(&time);
        timeLeft = w - kMargin - time.Width();
        mTimeText.MoveWindow(timeLeft, kTextTop, time.Width(), textHeight, TRUE);
    }
    // Needs the final timeLeft, so the time is placed first. Five pixels stay free between the two
    // texts.
    if (mNameText.GetSafeHwnd())
        mNameText.MoveWindow(kMargin, kTextTop, timeLeft - 5 - kMargin, textHeight, TRUE);

    // The order must match ELocator, because the loop below pairs entry i with mLocators[i], whose
    // factors were set by that enum.
    CWnd* const controls[kLocatorCount] = {
        &mNameText,           &mTimeText,          &mPlayButton,         &mPauseButton,    &mStopButton,
        &mStepBackwardButton, &mStepForwardButton, &mCaptureFrameButton, &mPositionSlider, &mVolumeButton};
    // Done after the controls stand in their places, as from here on OnSize moves them only
    // through the locators.
    for (int i = 0; i < kLocatorCount; ++i)
        mLocators[i].SetWindow(controls[i]);
}

void CPlaybackControlPanel::OnSize(UINT nType, int cx, int cy) {
    CPanel::OnSize(nType, cx, cy);
    for (CWindowLocator& locator : mLocators)
        locator.Move();
}

// Reads everything afresh from the player, so it may run at any time. Without a player or a graph
// all flags are false, which turns all the controls off and empties the name.
void CPlaybackControlPanel::UpdateState() {
    if (!GetSafeHwnd())
        return;
    const bool graph = mPlayer && mPlayer->GetGraph();
    const bool playing = graph && mPlayer->IsPlaying();
    const bool paused = graph && mPlayer->IsPaused();
    const bool stopped = graph && mPlayer->IsStopped();
    // Each of these three is off in the state it would lead to. While paused, Play and Stop are on
    // and Pause is off.
    UWindowsUtils::EnableWindow(&mPlayButton, graph && !playing);
    UWindowsUtils::EnableWindow(&mPauseButton, graph && !paused);
    UWindowsUtils::EnableWindow(&mStopButton, graph && !stopped);
    UWindowsUtils::EnableWindow(&mStepBackwardButton, paused);
    UWindowsUtils::EnableWindow(&mStepForwardButton, paused);
    UWindowsUtils::EnableWindow(&mCaptureFrameButton, graph);
    // UpdatePosition sets the slider too, but by whether there is a player at all, so the later
    // call decides. SetPlayer calls it second, which leaves the slider on for a player without a
    // graph.
    UWindowsUtils::EnableWindow(&mPositionSlider, graph);
    UWindowsUtils::EnableWindow(&mVolumeButton, graph);
    UWindowsUtils::SetWindowText(&mNameText, graph ? static_cast<const char*>(mPlayer->GetVideoName()) : "");
}

void CPlaybackControlPanel::UpdatePosition() {
    if (!GetSafeHwnd())
        return;
    UWindowsUtils::EnableWindow(&mPositionSlider, mPlayer != nullptr);
    if (!mPlayer) {
        UWindowsUtils::SetWindowText(&mTimeText, "");
        return;
    }
    // The user is dragging the thumb: the release seeks.
    if (::GetCapture() == mPositionSlider.GetSafeHwnd())
        return;
    const double position = mPlayer->GetPosition();
    const double duration = mPlayer->GetDuration();
    // The range goes first, because the control clips a position to its current range. A clip of
    // 3.5 seconds gives 0 to 350.
    mPositionSlider.SetRange(0, Hundredths(duration), TRUE);
    mPositionSlider.SetPos(Hundredths(position));
    FormatTime(position, duration);
}

// The text cuts fractions while the slider rounds hundredths: 59.99 seconds read 00:00:59, but the
// thumb stands at 5999.
void CPlaybackControlPanel::FormatTime(double position, double duration) {
    CString text = UTimecodeUtils::FormatTime(WholeSeconds(position));
    text += "/";
    text += UTimecodeUtils::FormatTime(WholeSeconds(duration));
    CString shown;
    if (mTimeText.GetSafeHwnd())
        mTimeText.GetWindowText(shown);
    // Positions arrive several times a second and the text changes only once, so comparing saves
    // needless redrawing.
    if (shown != text)
        UWindowsUtils::SetWindowText(&mTimeText, text);
}

// This and the other handlers test mPlayer themselves, because a command can reach the panel even
// when its button is disabled.
void CPlaybackControlPanel::OnButtonPlay() {
    if (mPlayer)
        mPlayer->Play();
}

void CPlaybackControlPanel::OnButtonPause() {
    if (mPlayer)
        mPlayer->Pause();
}

void CPlaybackControlPanel::OnButtonStop() {
    // Stopped and cued again: the first frame shows.
    if (!mPlayer)
        return;
    // The order matters: the player ends up paused, so the panel then shows Pause off and the
    // frame steps on.
    mPlayer->Stop();
    mPlayer->Pause();
}

void CPlaybackControlPanel::OnButtonStepBackward() {
    if (mPlayer)
        mPlayer->StepBackward();
}

void CPlaybackControlPanel::OnButtonStepForward() {
    if (mPlayer)
        mPlayer->StepForward();
}

void CPlaybackControlPanel::OnButtonCaptureFrame() {
    if (mPlayer)
        mPlayer->Snap();
}

void CPlaybackControlPanel::OnButtonVolume() {
    if (!mPlayer)
        return;
    BYTE volume = 100;
    // A player without a volume gets no dialog, and SetVolume is skipped unless Prompt returns
    // true.
    if (mPlayer->GetVolume(volume) && CVolumeSliderDialog::Prompt(&mVolumeButton, volume))
        mPlayer->SetVolume(volume);
}

void CPlaybackControlPanel::OnReleasedCapturePosition(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    if (!mPlayer)
        return;
    // Turns hundredths back into seconds: 150 seeks to 1.5.
    mPlayer->SetPosition(mPositionSlider.GetPos() * 0.01);
    // A playing graph plays on from the new place. In any other state the player is paused there,
    // even if it was stopped.
    if (!mPlayer->IsPlaying())
        mPlayer->Pause();
}
