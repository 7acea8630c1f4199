/*
 * Lets the user drag from a small window onto another one and reports the window chosen. Button
 * down takes the mouse capture, so moves keep arriving from outside; each one looks up the window
 * under the cursor and shifts the frame. Button up looks once more, cleans up and broadcasts. The
 * mouse handlers treat an existing mIndicator as a drag in progress.
 */
#include "mfcutils/panels/CWindowPicker.h"

#include "platform/mfc/AfxMessageMacros.h"
#include "windowsutils/CObviousDragIndicator.h"

BEGIN_MESSAGE_MAP(CWindowPicker, CTooltipWindow)
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// The framework's resources are linked into the program's own module.
HINSTANCE ResourceModule(UINT id, LPCSTR type) { return AfxFindResourceHandle(MAKEINTRESOURCEA(id), type); }

} // namespace

CWindowPicker::CWindowPicker()
    : mIcon(static_cast<HICON>(::LoadImageA(ResourceModule(kIconId, RT_GROUP_ICON), MAKEINTRESOURCEA(kIconId),
                                            IMAGE_ICON, kIconSize, kIconSize, 0))),
      mDragCursor(::LoadCursorA(ResourceModule(kCursorId, RT_GROUP_CURSOR), MAKEINTRESOURCEA(kCursorId))),
      mSavedCursor(nullptr), mTracking(false), mIndicator(nullptr), mPicked(nullptr) {}

CWindowPicker::~CWindowPicker() {
    Reset();
    // The icon was loaded without LR_SHARED, so this object has to destroy it.
    if (mIcon)
        ::DestroyIcon(mIcon);
    if (mDragCursor)
        ::DestroyCursor(mDragCursor);
}

void CWindowPicker::StartTracking() {
    // A second start during a drag would save the drag cursor as the one to restore.
    if (mTracking)
        return;
    mSavedCursor = ::SetCursor(mDragCursor);
    mTracking = true;
    SetCapture();
    if (!mIndicator) {
        mIndicator = new CObviousDragIndicator(::GetDesktopWindow());
        CPoint point;
        ::GetCursorPos(&point);
        // Looking up the current position at once gives a pick and a frame before the mouse moves.
        // The indicator must already exist, or no frame is placed.
        ProcessDrag(point);
    }
}

void CWindowPicker::ProcessDrag(CPoint& screenPoint) {
    HWND window = ::WindowFromPoint(screenPoint);
    // With no window at the point, the previous pick stays.
    if (!window)
        return;
    mPicked = window;
    if (::IsZoomed(window) || !mIndicator)
        return;
    RECT rect;
    ::GetWindowRect(window, &rect);
    mIndicator->Move(static_cast<short>(rect.left), static_cast<short>(rect.top),
                     static_cast<short>(rect.right), static_cast<short>(rect.bottom));
}

// Removes only the frame; the capture and mTracking are left to the caller. Repeated calls do
// nothing, so the destructor can call it after a finished drag.
void CWindowPicker::Reset() {
    if (!mIndicator)
        return;
    mIndicator->Undraw();
    delete mIndicator;
    mIndicator = nullptr;
}

void CWindowPicker::OnLButtonDown(UINT nFlags, CPoint point) {
    StartTracking();
    CTooltipWindow::OnLButtonDown(nFlags, point);
}

void CWindowPicker::OnMouseMove(UINT nFlags, CPoint point) {
    if (mIndicator) {
        // Mouse messages carry client coordinates, which may be negative during capture, while
        // WindowFromPoint expects screen coordinates.
        ClientToScreen(&point);
        ProcessDrag(point);
    }
    CTooltipWindow::OnMouseMove(nFlags, point);
}

void CWindowPicker::OnLButtonUp(UINT nFlags, CPoint point) {
    if (mIndicator) {
        CPoint screen = point;
        ClientToScreen(&screen);
        ProcessDrag(screen);
        Reset();
        ::ReleaseCapture();
        mTracking = false;
        ::SetCursor(mSavedCursor);
        // The broadcast comes last, so listeners find the final window, no capture and IsTracking
        // false.
        Broadcast(kWindowPicked, this, nullptr);
    }
    CTooltipWindow::OnLButtonUp(nFlags, point);
}

void CWindowPicker::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.Draw3dRect(&client, RGB(255, 255, 255), RGB(32, 32, 32));
    // Centres the icon: a client width of 40 puts it at (40 - 32) / 2 = 4.
    if (mIcon)
        ::DrawIconEx(dc.GetSafeHdc(), (client.Width() - kIconSize) / 2, (client.Height() - kIconSize) / 2,
                     mIcon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
}
