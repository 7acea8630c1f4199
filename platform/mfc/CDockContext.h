#pragma once

#include "platform/mfc/CRect.h"

class CControlBar;
class CFrameWnd;

// How a dockable bar moves between the frame's edges and a floating mini
// frame: dragged by the user, toggled, or resized by a mini-frame corner.
class CDockContext {
public:
    explicit CDockContext(CControlBar* pBar);
    virtual ~CDockContext() = default;

    // A press at pt (screen) on the bar: follows the mouse until the button is
    // released (docks at an edge under the cursor, else floats there) or the
    // drag is cancelled (Escape, a right click, capture lost). A press without
    // a move changes nothing; no outline follows the mouse meanwhile.
    virtual void StartDrag(CPoint pt);
    // Floating: docks at the dock bar it last left (or the first edge it may
    // take); docked: floats where it is.
    virtual void ToggleDocking();
    // A press at pt (screen) on a corner (nHitTest HTTOPLEFT...HTBOTTOMRIGHT) of
    // the bar's mini frame: the bar's dynamic layout follows the cursor.
    virtual void StartResize(int nHitTest, CPoint pt);

    // The dock bar id a screen point would dock the bar at, or 0.
    UINT DockBarIdAt(CPoint pt) const;

    CControlBar* m_pBar;
    CFrameWnd* m_pDockSite;
    UINT m_uMRUDockID;         // the dock bar the bar last left
    int m_nHitTest;            // the corner being dragged while resizing, else HTNOWHERE
    CRect m_rectFrameDragHorz; // the mini frame's window rectangle while resizing

private:
    // Runs the capture loop; calls onMove with each cursor position. False when cancelled.
    template <class Move> bool Track(Move onMove, CPoint* lastPoint);
};
