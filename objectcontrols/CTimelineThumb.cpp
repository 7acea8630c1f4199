/*
 * Shapes and paints a small window from its skin bitmap and turns mouse input into broadcasts. The
 * messages carry no position, so a listener reads the cursor for itself and moves the thumb; this
 * class does neither.
 */
#include "objectcontrols/CTimelineThumb.h"

BEGIN_MESSAGE_MAP(CTimelineThumb, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CTimelineThumb::CTimelineThumb() {}

CTimelineThumb::~CTimelineThumb() {}

void CTimelineThumb::SetBitmapId(UINT id) {
    mSkin.SetBitmapId(id);
    ApplyRegion();
}

void CTimelineThumb::ApplyRegion() {
    // Nothing is cut before the window exists, so SetBitmapId has to be called after creation for
    // the shape to take effect.
    if (!m_hWnd || !mSkin.Load())
        return;
    // The window owns the region it is given, so it gets a copy.
    HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(copy, static_cast<HRGN>(mSkin.GetRegion().GetSafeHandle()), nullptr, RGN_COPY);
    // On success the system owns the copy and it must not be deleted; on failure it still belongs
    // to this code.
    if (!::SetWindowRgn(m_hWnd, copy, TRUE))
        ::DeleteObject(copy);
}

void CTimelineThumb::OnPaint() {
    // Constructed even if the bitmap cannot be loaded, because it validates the paint area;
    // otherwise WM_PAINT would keep coming.
    CPaintDC dc(this);
    if (mSkin.Load())
        mSkin.TransparentBitBlt(&dc, 0, 0, static_cast<int>(mSkin.GetWidth()),
                                static_cast<int>(mSkin.GetHeight()), &mSkin.GetMemoryDc(), 0, 0);
}

void CTimelineThumb::OnLButtonDown(UINT flags, CPoint point) {
    CWnd::OnLButtonDown(flags, point);
    mBroadcaster.Broadcast(kThumbPressed, nullptr, nullptr);
}

void CTimelineThumb::OnMouseMove(UINT flags, CPoint point) {
    CWnd::OnMouseMove(flags, point);
    // The flags must equal the left button exactly, so a move with Ctrl, Shift or another button
    // held is not announced.
    if (flags == MK_LBUTTON)
        mBroadcaster.Broadcast(kThumbDragged, nullptr, nullptr);
}

void CTimelineThumb::OnLButtonUp(UINT flags, CPoint point) {
    CWnd::OnLButtonUp(flags, point);
    mBroadcaster.Broadcast(kThumbReleased, nullptr, nullptr);
}
