/*
 * Shows a media file's slices on a time line and keeps the current time, the player's position and
 * the selected slice in step. Clicks and player positions both go through SetTime, and a flag
 * tells them apart so that only a user's time is sent on to the player. ReflectTime and SetObject
 * look up the slice under the time; SetSliceSelection then stores it, broadcasts the change and
 * updates the optional panel. The selection is a static of the node class, so windows of this kind
 * share it.
 */
#include "encodingui/conversion/dialogs/CMediaSlicesTimelineWindow.h"

#include "basicutils/framework/UTimecodeUtils.h"
#include "encodingui/MediaDetailsResource.h"
#include "encodingui/conversion/dialogs/CSliceDurationNode.h"
#include "encodingui/settings/input/CInputVideoPanels.h"
#include "graphengine/admin/CFilePlaybackAdministrator2.h"
#include "mediadata/CMediaFile2.h"

BEGIN_MESSAGE_MAP(CMediaSlicesTimelineWindow, CTimelineWindow)
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CMediaSlicesTimelineWindow::CMediaSlicesTimelineWindow() : mDurationPanel(nullptr) {
    mThumbBitmapId = IDB_TIMELINE_THUMB;
    // GetLineWidth and OnLButtonUp use the same margin, so that drawing and clicks agree on where
    // second 0 lies.
    mXOrigin = kMargin;
    mYOrigin = kTop;
}

// Both are let go here, while this class's overrides still answer. SetObject reaches the duration
// panel, so a panel that is destroyed earlier has to be detached first with
// SetDurationPanel(nullptr).
CMediaSlicesTimelineWindow::~CMediaSlicesTimelineWindow() {
    SetPlayer(nullptr);
    SetObject(nullptr);
}

bool CMediaSlicesTimelineWindow::ListenToMessage(LONG message, void* p, void* q) {
    // The player talks to the playback side, everything else to the time line.
    bool fromPlayer = mPlayer && static_cast<CBroadcaster*>(mPlayer) == static_cast<CBroadcaster*>(p);
    switch (message) {
    case kPlayerStateChanged:
    case kPlayerPositionChanged:
    case kPlayerCreated:
    case kPlayerReleased:
        return CPlaybackInterface::ListenToMessage(message, p, q);
    default:
        if (fromPlayer)
            return CPlaybackInterface::ListenToMessage(message, p, q);
        return CTimelineWindow::ListenToMessage(message, p, q);
    }
}

CMediaFile2* CMediaSlicesTimelineWindow::GetMediaFile() const {
    CPersistObject* object = GetObjectA();
    if (!object || !object->IsInstanceOf(CMediaFile2::kMediaFileType))
        return nullptr;
    return static_cast<CMediaFile2*>(object);
}

CPersistList* CMediaSlicesTimelineWindow::GetList(CPersistObject* object) {
    if (!object || !object->IsInstanceOf(CMediaFile2::kMediaFileType))
        return nullptr;
    return &static_cast<CMediaFile2*>(object)->GetSlices();
}

CObjectDisplay* CMediaSlicesTimelineWindow::CreateChildDisplay(CPersistObject* object) {
    if (!object)
        return nullptr;
    CSliceDurationNode* node = new CSliceDurationNode(this);
    node->SetMediaFile(GetMediaFile());
    // The height is known only after a node has loaded the shared bitmaps, so it is taken over
    // here and not in the constructor. It is 0 when the loading failed, and the bar then keeps its
    // height.
    if (CSliceDurationNode::sTubeHeight > 0)
        SetBarHeight(CSliceDurationNode::sTubeHeight);
    return node;
}

CObjectDisplay* CMediaSlicesTimelineWindow::CreateChild(CPersistObject* object, int index) {
    CObjectDisplay* child = CTimelineWindow::CreateChild(object, index);
    TellPlayer();
    return child;
}

void CMediaSlicesTimelineWindow::RemoveChildDisplay(CObjectDisplay* display) {
    // The selection is dropped before the display goes, so the static pointer does not go on
    // naming a slice that has left the time line.
    if (display && display->GetObjectA() && display->GetObjectA() == CSliceDurationNode::sSelection)
        SetSliceSelection(nullptr);
    CTimelineWindow::RemoveChildDisplay(display);
    TellPlayer();
}

void CMediaSlicesTimelineWindow::DisplayChanged(CObjectDisplay* display) {
    CTimelineWindow::DisplayChanged(display);
    TellPlayer();
}

void CMediaSlicesTimelineWindow::TellPlayer() {
    if (mPlayer)
        mPlayer->ChangePosition();
}

bool CMediaSlicesTimelineWindow::SetObject(CPersistObject* object) {
    bool result = CTimelineWindow::SetObject(object);
    // GetMediaFile already answers for the new object here, and the panel learns its file before
    // the selection hands it a slice.
    if (mDurationPanel)
        mDurationPanel->SetMediaFile(GetMediaFile());
    SelectSliceAtTime();
    return result;
}

double CMediaSlicesTimelineWindow::GetDuration() {
    if (CMediaFile2* file = GetMediaFile()) {
        // Every slice shares the file's maximum; asking for the whole-file
        // slice would add one to the list while drawing.
        if (CSliceDuration2* slice = file->GetSliceAt(0))
            return slice->GetMax();
        return file->GetDuration();
    }
    // Reached only without a file. A file's duration is returned even when it is 0, which is why
    // the scale methods test it before dividing.
    if (mPlayer) {
        double duration = mPlayer->GetDuration();
        if (duration != 0.0)
            return duration;
    }
    return kDefaultDuration;
}

double CMediaSlicesTimelineWindow::GetXScale() {
    if (!GetMediaFile())
        return 1.0;
    double duration = GetDuration();
    // A scale of 0 means that pixels cannot be turned into seconds; OnLButtonUp tests for it
    // before it divides.
    if (duration <= 0.0)
        return 0.0;
    // A client area 608 pixels wide leaves a line of 600, so a file of 120 s gets 5 pixels per
    // second.
    return GetLineWidth() / duration;
}

double CMediaSlicesTimelineWindow::GetPixelPerSecond() {
    double duration = GetDuration();
    if (!GetMediaFile() || duration == 0.0)
        return 10.0;
    return GetLineWidth() / duration;
}

double CMediaSlicesTimelineWindow::GetLineWidth() {
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd())
        GetClientRect(&client);
    int width = client.Width() - 2 * kMargin;
    // A window narrower than its two margins, or one not created yet, has a line of 0 pixels and
    // never a negative one.
    return width > 0 ? width : 0;
}

double CMediaSlicesTimelineWindow::ValidateTime(double seconds) {
    if (!GetMediaFile())
        return 0.0;
    double duration = GetDuration();
    if (seconds > duration)
        seconds = duration;
    // A click left of the line's start is its start, not a time before the file.
    return seconds < 0.0 ? 0.0 : seconds;
}

void CMediaSlicesTimelineWindow::SetTimeSelf(double seconds, bool flag) {
    CTimelineWindow::SetTimeSelf(seconds, flag);
    // UpdatePosition passes false for the flag, so a position that came from the player is not
    // sent back to it as a seek. A playing player is left alone as well.
    if (mPlayer && flag && !mPlayer->IsPlaying()) {
        mPlayer->SetPosition(GetTime());
        mPlayer->Pause();
    }
}

void CMediaSlicesTimelineWindow::ReflectTime() {
    CTimelineWindow::ReflectTime();
    SelectSliceAtTime();
}

void CMediaSlicesTimelineWindow::SelectSliceAtTime() {
    CMediaFile2* file = GetMediaFile();
    SetSliceSelection(file ? file->GetSlice(GetTime()) : nullptr);
}

CString CMediaSlicesTimelineWindow::GetTimeText() {
    CString text = UTimecodeUtils::Format(GetTime());
    text += " / ";
    text += UTimecodeUtils::Format(GetDuration());
    return text;
}

void CMediaSlicesTimelineWindow::SetSliceSelection(CSliceDuration2* slice) {
    // An unchanged selection ends here, so time steps within one slice cause no redraw, broadcast
    // or panel update.
    if (slice == CSliceDurationNode::sSelection)
        return;
    CSliceDurationNode::sSelection = slice;
    Redraw();
    Broadcast(kSliceSelectionChanged, static_cast<CObjectDisplay*>(this), slice);
    ShowDurationPanel();
}

CSliceDuration2* CMediaSlicesTimelineWindow::GetSliceSelection() const {
    return CSliceDurationNode::sSelection;
}

void CMediaSlicesTimelineWindow::SetDurationPanel(CSliceDuration2Panel* panel) {
    mDurationPanel = panel;
    if (mDurationPanel)
        mDurationPanel->SetMediaFile(GetMediaFile());
    // SetSliceSelection updates the panel only on a change, so a panel attached later has to be
    // given the present selection here.
    ShowDurationPanel();
}

void CMediaSlicesTimelineWindow::ShowDurationPanel() {
    if (!mDurationPanel)
        return;
    CSliceDuration2* slice = CSliceDurationNode::sSelection;
    mDurationPanel->SetObject(slice);
    if (mDurationPanel->GetSafeHwnd())
        mDurationPanel->ShowWindow(slice ? SW_SHOW : SW_HIDE);
}

void CMediaSlicesTimelineWindow::UpdatePosition() {
    if (mPlayer)
        SetTime(mPlayer->GetPosition(), false);
}

void CMediaSlicesTimelineWindow::UpdateState() { ReflectTime(); }

void CMediaSlicesTimelineWindow::UpdateCreate() { Redraw(); }

void CMediaSlicesTimelineWindow::OnLButtonUp(UINT flags, CPoint point) {
    double scale = GetXScale();
    if (scale != 0.0) {
        // Reverses the drawing: at 5 pixels per second a click at x = 54 gives (54 - 4) / 5 = 10
        // s. The true marks the time as the user's, so a player that is not playing follows it.
        SetTime((point.x - kMargin) / scale, true);
        Broadcast(kTimelineThumbMoved, nullptr, nullptr);
    }
    CTimelineWindow::OnLButtonUp(flags, point);
}
