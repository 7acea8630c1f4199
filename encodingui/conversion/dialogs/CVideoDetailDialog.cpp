/*
 * Runs a modal window around a private copy of one media file: panels edit that copy while a
 * built-in player previews it. OnInitDialog puts the child windows on the template's placeholders,
 * ties them to locators, hands the file to the player and panels, and ends in SelectTrack, which
 * picks the track to preview. From then on the copy's own broadcasts drive the dialog, as Respond
 * turns a changed track selection into SelectTrack or StartVideo. The destructor detaches the
 * listener, the track followers and the player's users before it releases the player.
 */
#include "encodingui/conversion/dialogs/CVideoDetailDialog.h"

#include "encodingui/MediaDetailsResource.h"
#include "mediadata/CVideoTrack.h"

BEGIN_MESSAGE_MAP(CVideoDetailDialog, CDialog)
ON_WM_SIZE()
ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

const UINT kTimelineId = 11137;

} // namespace

CVideoDetailDialog::CVideoDetailDialog(CWnd* parent)
    : CDialog(kTemplateId, parent), mMonitor(&mPlayer), mAspectRatioPanel(kCompactLayout),
      mCropPanel(kCompactLayout), mDurationEditPanel(0), mInputVideoPanel(kCompactLayout),
      mInitialized(false) {
    mFile.AddListener(this);
}

CVideoDetailDialog::~CVideoDetailDialog() {
    // Comes first so that nothing done during teardown can return through Respond and restart the
    // player. mFile is the first member declared and so the last destroyed, which keeps its tracks
    // valid throughout this body.
    mFile.RemoveListener(this);
    // Nothing may follow the copy's tracks once the dialog goes.
    mMonitor.SetVideoTrack(nullptr);
    mMonitor.SetAspectRatio(nullptr);
    mVideoLocator.SetAspectRatio(nullptr);
    mTimeline.SetPlayer(nullptr);
    mDurationEditPanel.SetPlayer(nullptr);
    mPlayer.Stop();
    mPlayer.Release();
}

// The converter shows pictures; a sound-only variant would answer true.
bool CVideoDetailDialog::IsAudio() const { return false; }

void CVideoDetailDialog::Anchor(CWindowLocator& locator, CWnd* window, WORD left, WORD right, WORD top,
                                WORD bottom) {
    locator.SetLeft(left);
    locator.SetRight(right);
    locator.SetTop(top);
    locator.SetBottom(bottom);
    locator.SetWindow(window);
}

void CVideoDetailDialog::Place(CWnd& window, UINT placeholderId) {
    CWnd* placeholder = GetDlgItem(placeholderId);
    // Without a placeholder, or before the window exists, the window simply keeps the position it
    // was created with.
    if (!placeholder || !window.GetSafeHwnd())
        return;
    CRect rect;
    placeholder->GetWindowRect(&rect);
    ScreenToClient(&rect);
    placeholder->ShowWindow(SW_HIDE);
    window.MoveWindow(&rect, TRUE);
}

BOOL CVideoDetailDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    mAspectRatioPlace.SubclassDlgItem(IDC_DETAILS_ASPECT_RATIO, this);
    mCropPlace.SubclassDlgItem(IDC_DETAILS_CROP, this);
    mTimelinePlace.SubclassDlgItem(IDC_DETAILS_TIMELINE, this);
    mButtonsPlace.SubclassDlgItem(IDC_DETAILS_BUTTONS, this);
    mDurationPlace.SubclassDlgItem(IDC_DETAILS_DURATION, this);
    mOk.SubclassDlgItem(IDOK, this);
    mCancel.SubclassDlgItem(IDCANCEL, this);

    mAspectRatioPanel.CreateInWindow(this);
    Place(mAspectRatioPanel, IDC_DETAILS_ASPECT_RATIO);
    mCropPanel.CreateInWindow(this);
    Place(mCropPanel, IDC_DETAILS_CROP);
    // The 200 by 100 rectangle is provisional; Place replaces it on the next line.
    mTimeline.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), this, kTimelineId);
    Place(mTimeline, IDC_DETAILS_TIMELINE);
    mInputVideoPanel.CreateInWindow(this);
    // The names cross here: the input video panel sits on the DURATION placeholder and the
    // duration edit panel on the BUTTONS one. The locators below follow the same pairing.
    Place(mInputVideoPanel, IDC_DETAILS_DURATION);
    mDurationEditPanel.CreateInWindow(this);
    Place(mDurationEditPanel, IDC_DETAILS_BUTTONS);

    // The video area of the template is the window's place.
    CWnd* videoArea = GetDlgItem(IDC_DETAILS_VIDEO);
    // Stays empty if the template has no video area; the video window is then still created, with
    // no size.
    CRect videoRect(0, 0, 0, 0);
    if (videoArea) {
        videoArea->GetWindowRect(&videoRect);
        ScreenToClient(&videoRect);
        videoArea->ShowWindow(SW_HIDE);
    }
    mVideoWindow.CreateEx(WS_EX_CLIENTEDGE, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, videoRect,
                          this, IDC_DETAILS_VIDEO + 1);

    Anchor(mAspectRatioLocator, &mAspectRatioPanel, 0, 0, 0, 0);
    Anchor(mCropLocator, &mCropPanel, 0, 0, 0, 0);
    Anchor(mVideoLocator, &mVideoWindow, 0, 256, 0, 256);
    Anchor(mTimelineLocator, &mTimeline, 0, 256, 256, 256);
    Anchor(mButtonsLocator, &mDurationEditPanel, 0, 256, 256, 256);
    Anchor(mDurationLocator, &mInputVideoPanel, 0, 0, 256, 256);
    Anchor(mCancelLocator, &mCancel, 256, 256, 256, 256);
    Anchor(mOkLocator, &mOk, 256, 256, 256, 256);
    // Must be set before ArrangePanels, whose resize reaches OnSize and has to move the anchored
    // windows.
    mInitialized = true;

    ArrangePanels();

    mPlayer.SetVideoWindow(&mVideoWindow);
    mDurationEditPanel.SetPlayer(&mPlayer);
    mTimeline.SetPlayer(&mPlayer);
    mPlayer.SetFilePath(mFile.GetFilePath().GetFilePath());
    mPlayer.SetInputId(mFile.GetFileSourceId());
    for (int i = 0; i < CMediaFile2::kSplitterCount; ++i)
        mPlayer.SetSplitterId(mFile.GetSplitterId(i), i);
    mPlayer.SetChainSplitter(mFile.GetChainSplitter());

    mTimeline.SetObject(&mFile);
    mDurationEditPanel.SetObject(&mFile);
    mInputVideoPanel.SetObject(&mFile);
    // Comes last because it may create the player, which needs the window, path, source and
    // splitters set above.
    SelectTrack();
    return TRUE;
}

void CVideoDetailDialog::ArrangePanels() {
    bool hasVideo = mFile.HasVideo() && !IsAudio();
    mAspectRatioPanel.ShowWindow(hasVideo ? SW_SHOW : SW_HIDE);
    mCropPanel.ShowWindow(hasVideo ? SW_SHOW : SW_HIDE);
    if (hasVideo)
        return;
    mVideoWindow.ShowWindow(SW_HIDE);
    // The picture's rows go: the lower panels follow the bottom edge up.
    CRect video;
    mVideoWindow.GetWindowRect(&video);
    ScreenToClient(&video);
    CRect window;
    GetWindowRect(&window);
    // video.bottom is measured from the top of the client area, so everything down to the
    // picture's lower edge is cut off. A 600 pixel high dialog whose picture ends at 350 shrinks
    // to 250.
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - video.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CVideoDetailDialog::SelectTrack() {
    CVideoTrack* track = mFile.GetSelectedVideo();
    if (!track) {
        StartVideo();
        return;
    }
    mPlayer.SetSelectVideo(mFile.GetSelectVideo());
    // The locator and both panels share the track's own aspect ratio or crop data, so an edit in a
    // panel acts directly on the copy.
    mVideoLocator.SetAspectRatio(&track->GetAspectRatio());
    mAspectRatioPanel.SetObject(&track->GetAspectRatio());
    mCropPanel.SetObject(track);
    mMonitor.SetVideoTrack(track);
}

void CVideoDetailDialog::StartVideo() {
    mPlayer.Stop();
    mPlayer.Release();
    // The selections are passed between Release and Create, so the new player is built with them.
    // If Create fails, the player is left unpaused and no error is shown.
    mPlayer.SetSelectVideo(mFile.GetSelectVideo());
    mPlayer.SetSelectAudio(mFile.GetSelectAudio());
    mPlayer.SetWantsSubtitle(mFile.GetShowSubtitle());
    mPlayer.SetSelectSubtitle(mFile.GetSelectSubtitle());
    if (mPlayer.Create())
        mPlayer.Pause();
}

bool CVideoDetailDialog::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    switch (code) {
    case CMediaStream::kMediaStreamSelectVideoChanged:
        SelectTrack();
        return true;
    case CMediaStream::kMediaStreamSelectAudioChanged:
    case CMediaStream::kMediaStreamShowSubtitleChanged:
    case CMediaStream::kMediaStreamSelectSubtitleChanged:
        StartVideo();
        return true;
    default:
        return CListener::Respond(code, sender, p1, p2);
    }
}

void CVideoDetailDialog::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    // Sizes that arrive while the dialog is still being built are ignored, as the locators have no
    // windows yet.
    if (!mInitialized)
        return;
    mDurationLocator.Move();
    mTimelineLocator.Move();
    mButtonsLocator.Move();
    mVideoLocator.Move();
    mCancelLocator.Move();
    mOkLocator.Move();
}

void CVideoDetailDialog::OnClose() { CDialog::OnClose(); }
