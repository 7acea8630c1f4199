/*
 * Tracks one mouse drag with an indicator made for the desktop window. StartTracking arms it and
 * takes the mouse capture, a press creates the indicator, moves update it, and the release removes
 * it and disarms, so each drag needs its own StartTracking call.
 */
#include "mfcutils/panels/CDesktopDrag.h"

#include "platform/mfc/AfxMessageMacros.h"
#include "windowsutils/CObviousDragIndicator.h"

BEGIN_MESSAGE_MAP(CDesktopDrag, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CDesktopDrag::CDesktopDrag() : mTracking(false), mIndicator(nullptr) {}

CDesktopDrag::~CDesktopDrag() { Reset(); }

// The window must exist by now, as SetCapture works on its handle.
void CDesktopDrag::StartTracking() {
    if (mTracking)
        return;
    mTracking = true;
    SetCapture();
}

void CDesktopDrag::Reset() {
    if (!mIndicator)
        return;
    mIndicator->Undraw();
    delete mIndicator;
    mIndicator = nullptr;
}

void CDesktopDrag::DragTo(CPoint point) {
    ClientToScreen(&point);
    mIndicator->Drag(static_cast<short>(point.x), static_cast<short>(point.y));
}

void CDesktopDrag::OnLButtonDown(UINT nFlags, CPoint point) {
    if (mTracking && !mIndicator) {
        mIndicator = new CObviousDragIndicator(::GetDesktopWindow());
        DragTo(point);
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CDesktopDrag::OnMouseMove(UINT nFlags, CPoint point) {
    if (mIndicator)
        DragTo(point);
    CWnd::OnMouseMove(nFlags, point);
}

void CDesktopDrag::OnLButtonUp(UINT nFlags, CPoint point) {
    if (mIndicator) {
        DragTo(point);
        Reset();
    }
    // Outside the indicator check, so a release without a press also gives the mouse back.
    if (mTracking) {
        ::ReleaseCapture();
        mTracking = false;
    }
    CWnd::OnLButtonUp(nFlags, point);
}
