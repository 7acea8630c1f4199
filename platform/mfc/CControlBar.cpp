/*
 * Places a bar along a frame edge, updates its items at idle time and drives the fly-by prompt.
 * During frame layout OnSizeParent cuts a strip from a rectangle shared by the windows being laid
 * out, so the order of calls decides who sits outermost. Mouse moves seen by PreTranslateMessage
 * and timer ticks both end in TrackFlyBy, which compares the item under the cursor with m_nFlyBy
 * and informs the parent frame on a change. That timer runs while m_nFlyBy is nonzero; OnDestroy
 * ends both.
 */
#include "platform/mfc/CControlBar.h"

#include "platform/mfc/AfxMessageMacros.h"
#include "platform/mfc/CDockBar.h"
#include "platform/mfc/CDockContext.h"

#include <commctrl.h>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CControlBar::CControlBar()
    : m_pDockSite(nullptr), m_pDockBar(nullptr), m_pDockContext(nullptr), m_dwDockStyle(0), m_dwStyle(0),
      m_nFlyBy(0) {}

void CControlBar::SetBarStyle(DWORD dwStyle) {
    m_dwStyle = dwStyle;
    EnableToolTips((dwStyle & CBRS_TOOLTIPS) != 0);
}

BOOL CControlBar::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if ((m_dwStyle & CBRS_FLYBY) && (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)))
        TrackFlyBy();
    // Tracking merely watches the mouse message, which still has to reach its window.
    return FALSE;
}

BOOL CControlBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    // Tip requests arrive in an ANSI or a Unicode form; the frame is asked first, and the base
    // class handles what it declines.
    if (header && (header->code == TTN_NEEDTEXTA || header->code == TTN_NEEDTEXTW)) {
        CFrameWnd* frame = GetParentFrame();
        if (frame && frame->OnNotify(wParam, lParam, pResult))
            return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

void CControlBar::TrackFlyBy() {
    CPoint point;
    ::GetCursorPos(&point);
    UINT id = 0;
    // Over a child window or a window covering the bar this test fails, id stays 0 and the prompt
    // is cleared.
    if (::WindowFromPoint(point) == m_hWnd) {
        ScreenToClient(&point);
        LONG_PTR hit = OnToolHitTest(point, nullptr);
        id = hit > 0 ? static_cast<UINT>(hit) : 0;
    }
    if (id == m_nFlyBy)
        return;
    // Stored before the frame is told, so a nested call that finds the same item returns early.
    m_nFlyBy = id;
    if (CFrameWnd* frame = GetParentFrame())
        frame->SendMessage(WM_SETMESSAGESTRING, id);
    // Leaving the bar sends it nothing: a timer notices.
    if (id)
        SetTimer(kFlyByTimer, 200, nullptr);
    else
        KillTimer(kFlyByTimer);
}

void CControlBar::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kFlyByTimer)
        TrackFlyBy();
    else
        Default();
}

void CControlBar::OnDestroy() {
    // Done while the window still exists, because KillTimer needs its handle and GetParentFrame
    // its parent.
    if (m_nFlyBy) {
        m_nFlyBy = 0;
        KillTimer(kFlyByTimer);
        if (CFrameWnd* frame = GetParentFrame())
            frame->SendMessage(WM_SETMESSAGESTRING, 0);
    }
    CWnd::OnDestroy();
}

// The dock context is the one pointer owned here; the dock site and dock bar are left alone.
CControlBar::~CControlBar() { delete m_pDockContext; }

CSize CControlBar::CalcDynamicLayout(int, DWORD dwMode) {
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

void CControlBar::EnableDocking(DWORD dwDockStyle) {
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
    // A context made by an earlier call is kept, even if the style is now 0.
    if (m_dwDockStyle && !m_pDockContext)
        m_pDockContext = new CDockContext(this);
}

BOOL CControlBar::IsFloating() const { return m_pDockBar && m_pDockBar->m_bFloating; }

CSize CControlBar::CalcFixedLayout(BOOL, BOOL bHorz) {
    CRect rect;
    GetWindowRect(&rect);
    // Just the thickness is measured; the length is a large filler. A horizontal bar 28 pixels
    // high gives (32767, 28).
    return bHorz ? CSize(32767, rect.Height()) : CSize(rect.Width(), 32767);
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
    AFX_SIZEPARENTPARAMS* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    // A hidden or unaligned bar leaves the rectangle untouched and so takes no space.
    if (!IsWindowVisible() || !(m_dwStyle & CBRS_ALIGN_ANY))
        return 0;
    RECT& space = layout->rect;
    BOOL horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    CSize size = CalcFixedLayout(layout->bStretch, horz);
    CRect bar;
    // With space (0, 0, 800, 600) and a top bar 28 high, the bar gets (0, 0, 800, 28) and the next
    // window starts at top 28.
    if (m_dwStyle & CBRS_ALIGN_TOP) {
        bar.SetRect(space.left, space.top, space.right, space.top + size.cy);
        space.top += size.cy;
    } else if (m_dwStyle & CBRS_ALIGN_BOTTOM) {
        bar.SetRect(space.left, space.bottom - size.cy, space.right, space.bottom);
        space.bottom -= size.cy;
    } else if (m_dwStyle & CBRS_ALIGN_LEFT) {
        bar.SetRect(space.left, space.top, space.left + size.cx, space.bottom);
        space.left += size.cx;
    } else {
        bar.SetRect(space.right - size.cx, space.top, space.right, space.bottom);
        space.right -= size.cx;
    }
    // Without a handle the pass just measures the space that remains. DeferWindowPos may return a
    // different handle, so the result must replace the old one.
    if (layout->hDWP)
        layout->hDWP = ::DeferWindowPos(layout->hDWP, m_hWnd, nullptr, bar.left, bar.top, bar.Width(),
                                        bar.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    if (!IsWindowVisible())
        return 0;
    CFrameWnd* target = GetParentFrame();
    if (target)
        OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
    return 0;
}
