/*
 * Shows a time on a horizontal scale with a draggable thumb and a text label. A time set from
 * outside goes through SetTime and SetTimeSelf to ReflectTime, which places the thumb and updates
 * the label. A drag runs the other way: thumb broadcasts reach ListenToMessage, the thumb follows
 * the cursor, and its centre is converted back into a time. The mDragging flag separates the two
 * paths, so that setting the time during a drag does not move the thumb again.
 */
#include "objectcontrols/CTimelineWindow.h"

#include "basicutils/framework/UTimecodeUtils.h"
#include "mfcutils/app/UDrawingUtils.h"
#include "objectcontrols/CDurationNode.h"

BEGIN_MESSAGE_MAP(CTimelineWindow, CObjectNodeWindow)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CTimelineWindow::CTimelineWindow()
    : mThumbBitmapId(0), mDragging(false), mLastPoint(0, 0), mBarHeight(kBarHeight), mTime(0.0) {
    // The label keeps to the right edge and stretches down with the window.
    mLabelLocator.SetLeft(256);
    mLabelLocator.SetRight(256);
    mLabelLocator.SetTop(0);
    mLabelLocator.SetBottom(256);
}

CTimelineWindow::~CTimelineWindow() { mThumb.GetBroadcaster().RemoveListener(this); }

int CTimelineWindow::OnCreate(LPCREATESTRUCTA create) {
    if (CObjectNodeWindow::OnCreate(create) == -1)
        return -1;
    Initialize();
    return 0;
}

void CTimelineWindow::OnDestroy() {
    Deinitialize();
    CObjectNodeWindow::OnDestroy();
}

void CTimelineWindow::Initialize() {
    if (mThumb.Create(nullptr, "", WS_CHILD, CRect(0, 0, 13, 7), this, 0)) {
        mThumb.ShowWindow(SW_SHOW);
        // Needs the window created just above, since the region is applied to its handle.
        mThumb.SetBitmapId(mThumbBitmapId);
        mThumb.GetBroadcaster().AddListener(this);
    }
    // The label ends at the right margin of the bar and begins one pixel below it.
    CRect client;
    GetClientRect(&client);
    CRect label(client.Width() - mXOrigin - kLabelWidth, mYOrigin + mBarHeight + 1, client.Width() - mXOrigin,
                client.bottom - 1);
    if (mTimeLabel.Create("", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SS_RIGHT, label, this,
                          kTimeLabelId)) {
        mLabelLocator.SetWindow(&mTimeLabel);
        mTimeLabel.SetFont(UDrawingUtils::GetSmallFont());
        mTimeLabel.ShowWindow(SW_SHOW);
    }
    // Comes last so that the new thumb and label show the current time; this also gives the thumb
    // its bitmap's size in place of 13 by 7.
    ReflectTime();
}

void CTimelineWindow::Deinitialize() {
    // The listener goes first, so no thumb message arrives during the teardown, and the locator
    // drops the label before its window is destroyed.
    mThumb.GetBroadcaster().RemoveListener(this);
    if (mThumb.GetSafeHwnd())
        mThumb.DestroyWindow();
    mLabelLocator.SetWindow(nullptr);
    if (mTimeLabel.GetSafeHwnd())
        mTimeLabel.DestroyWindow();
}

void CTimelineWindow::OnSize(UINT type, int cx, int cy) {
    CObjectNodeWindow::OnSize(type, cx, cy);
    mLabelLocator.Move();
}

HBRUSH CTimelineWindow::OnCtlColor(CDC* dc, CWnd* window, UINT type) {
    // The label gets transparent text on a white brush to match the white background of the
    // timeline.
    if (window && window->GetDlgCtrlID() == static_cast<int>(kTimeLabelId)) {
        dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(UDrawingUtils::GetWhiteBrush().GetSafeHandle());
    }
    return CObjectNodeWindow::OnCtlColor(dc, window, type);
}

CObjectDisplay* CTimelineWindow::CreateChildDisplay(CPersistObject* object) {
    return object ? new CDurationNode(this) : nullptr;
}

void CTimelineWindow::DisplayChanged(CObjectDisplay* display) {
    CObjectNodeWindow::DisplayChanged(display);
    Redraw();
}

void CTimelineWindow::Draw(CDC* dc) {
    CObjectNodeWindow::Draw(dc);
    DrawTime(dc);
}

void CTimelineWindow::DrawBackground(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    UDrawingUtils::FillRect(dc, &client, RGB(255, 255, 255));
    dc->DrawFocusRect(&client);
    CRect bar(mXOrigin, mYOrigin, client.Width() - mXOrigin, mYOrigin + mBarHeight);
    // Grown by one pixel on each side, so the edge is drawn around the bar and not over it.
    bar.InflateRect(1, 1);
    dc->Draw3dRect(&bar, 0x808080, 0xE0E0E0);
}

void CTimelineWindow::SetTime(double seconds, bool flag) {
    double time = ValidateTime(seconds);
    // An unchanged time stops here, without a redraw or a broadcast. The comparison uses the
    // validated value, so two requests that validate to the same time count as one.
    if (time != mTime)
        SetTimeSelf(time, flag);
}

void CTimelineWindow::SetTimeSelf(double seconds, bool) {
    CString before = UTimecodeUtils::Format(mTime);
    CString after = UTimecodeUtils::Format(seconds);
    mTime = seconds;
    ReflectTime();
    // Redraws when the formatted timecode differs, so steps too small to show cost no repaint;
    // listeners are told in either case.
    if (before != after)
        Redraw();
    Broadcast(kTimelineTimeSet, nullptr, nullptr);
}

void CTimelineWindow::ReflectTime() {
    if (!mDragging && mThumb.GetSafeHwnd()) {
        CSkinObject& skin = mThumb.GetSkin();
        int width = static_cast<int>(skin.GetWidth());
        int height = static_cast<int>(skin.GetHeight());
        // Rounds to the nearest pixel and centres the thumb there. With a time of 2.0, 10 pixels
        // per second, an origin of 8 and a width of 13, left is 20 + 8 - 6 = 22.
        int left = static_cast<int>(mTime * GetPixelPerSecond() + 0.5) + mXOrigin - width / 2;
        mThumb.MoveWindow(left, mYOrigin - 2, width, height);
    }
    if (mTimeLabel.GetSafeHwnd()) {
        CString text = GetTimeText();
        CString shown;
        mTimeLabel.GetWindowText(shown);
        // Setting the same text again would repaint the label for nothing.
        if (text != shown)
            mTimeLabel.SetWindowText(text);
    }
}

bool CTimelineWindow::ListenToMessage(LONG message, void* p, void* q) {
    switch (message) {
    case CTimelineThumb::kThumbPressed:
        StartDragging();
        return true;
    case CTimelineThumb::kThumbDragged:
        Dragging();
        return true;
    case CTimelineThumb::kThumbReleased:
        StopDragging();
        return true;
    default:
        return CObjectNodeWindow::ListenToMessage(message, p, q);
    }
}

void CTimelineWindow::StartDragging() {
    if (mDragging)
        return;
    // Capture keeps the mouse messages coming to the thumb when the cursor leaves it.
    mThumb.SetCapture();
    mDragging = true;
    ::GetCursorPos(&mLastPoint);
}

void CTimelineWindow::Dragging() {
    if (!mDragging)
        return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    DragThumb(cursor);
}

void CTimelineWindow::StopDragging() {
    if (!mDragging)
        return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // The final position is applied while mDragging is still set, so the time change it causes
    // leaves the thumb where the cursor put it.
    DragThumb(cursor);
    mDragging = false;
    ::ReleaseCapture();
}

void CTimelineWindow::DragThumb(CPoint& screenPoint) {
    if (!mThumb.GetSafeHwnd())
        return;
    CPoint point = screenPoint;
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    int x = point.x;
    // The right limit is applied before the left, so the left margin wins in a window too narrow
    // for both: with a width of 10 and an origin of 8, x becomes 2 and then 8.
    if (x > client.Width() - mXOrigin)
        x = client.Width() - mXOrigin;
    if (x < mXOrigin)
        x = mXOrigin;
    CRect thumb;
    mThumb.GetWindowRect(&thumb);
    ScreenToClient(&thumb);
    // Moves sideways alone; top and size are those the window already has.
    mThumb.MoveWindow(x - thumb.Width() / 2, thumb.top, thumb.Width(), thumb.Height());
    mLastPoint = screenPoint;
    DragTime();
}

void CTimelineWindow::DragTime() {
    double pixelsPerSecond = GetPixelPerSecond();
    // A scale of zero would make the division below meaningless, so the time stays as it is.
    if (pixelsPerSecond == 0.0 || !mThumb.GetSafeHwnd())
        return;
    CRect thumb;
    mThumb.GetWindowRect(&thumb);
    ScreenToClient(&thumb);
    int centre = (thumb.left + thumb.right) / 2;
    // The inverse of the placement in ReflectTime: a thumb from 22 to 35 has its centre at 28, and
    // (28 - 8) / 10 gives 2.0 seconds again.
    SetTime((centre - mXOrigin) / pixelsPerSecond, true);
    Broadcast(kTimelineThumbMoved, nullptr, nullptr);
}
