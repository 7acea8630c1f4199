/*
 * Runs the small popup window around a floating control bar. Create() makes the window and then
 * the dock bar inside it; SizeToBar() fits the window to the bar, and RecalcLayout() stretches the
 * dock bar over the client area. The mouse handlers work as a pair: the hit test decides what each
 * part of the frame is, and the button handler turns that answer into a drag or a resize by the
 * bar's dock context.
 */
#include "platform/mfc/CMiniDockFrameWnd.h"

#include "platform/mfc/AfxMessageMacros.h"
#include "platform/mfc/CDockContext.h"
#include "platform/mfc/afxres.h"

IMPLEMENT_DYNAMIC(CMiniDockFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CFrameWnd)
ON_WM_CLOSE()
ON_WM_NCHITTEST()
ON_WM_NCLBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// The width of the grip at each corner of the window.
const int kCornerGrip = 8;

} // namespace

CMiniDockFrameWnd::CMiniDockFrameWnd() : m_wndDockBar(TRUE) {}

// Goes straight to CWnd, so the preparation done by CFrameWnd is skipped.
BOOL CMiniDockFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) { return CWnd::PreCreateWindow(cs); }

BOOL CMiniDockFrameWnd::Create(CWnd* pDockSite, CPoint ptScreen, LPCSTR lpszTitle) {
    LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW),
                                     reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    m_strTitle = lpszTitle;
    if (!CreateEx(WS_EX_TOOLWINDOW, cls, lpszTitle,
                  WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN, ptScreen.x,
                  ptScreen.y, 64, 64, pDockSite->GetSafeHwnd(), nullptr))
        return FALSE;
    if (!m_wndDockBar.Create(this, CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_FLOAT)) {
        DestroyWindow(); // deletes this object
        return FALSE;
    }
    return TRUE;
}

void CMiniDockFrameWnd::SizeToBar() {
    CControlBar* bar = GetBar();
    if (!bar)
        return;
    // A dynamic bar is asked for its horizontal layout at the width it last used; others have one
    // fixed size.
    CSize size = (bar->GetBarStyle() & CBRS_SIZE_DYNAMIC) ? bar->CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH)
                                                          : bar->CalcFixedLayout(FALSE, TRUE);
    // After the layout: a bar may change the window's styles.
    CRect window(0, 0, size.cx, size.cy);
    ::AdjustWindowRectEx(&window, GetStyle(), FALSE, GetExStyle());
    // SWP_FRAMECHANGED makes Windows work out the frame again, which a style change needs to take
    // effect.
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RecalcLayout();
}

void CMiniDockFrameWnd::RecalcLayout(BOOL) {
    // A layout may be asked for before Create() has made the dock bar.
    if (!m_wndDockBar.m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    m_wndDockBar.MoveWindow(&client);
    m_wndDockBar.LayoutBars();
}

void CMiniDockFrameWnd::OnClose() {
    CControlBar* bar = GetBar();
    if (!bar)
        DestroyWindow(); // its bar docked again
    else if (bar->m_pDockSite)
        bar->m_pDockSite->ShowControlBar(bar, FALSE, FALSE);
    else
        ShowWindow(SW_HIDE);
}

// Replaces the default sizing border. For a dynamic bar, a square of kCornerGrip pixels at each
// corner resizes: with window.left at 100, x from 100 to 107 counts as left. The right and bottom
// edges are exclusive, so with window.right at 300 the grip covers 292 to 299. Remaining sizing
// codes become HTBORDER, which doesn't resize.
LRESULT CMiniDockFrameWnd::OnNcHitTest(CPoint point) {
    LRESULT hit = CFrameWnd::OnNcHitTest(point);
    CControlBar* bar = GetBar();
    bool dynamic = bar && (bar->GetBarStyle() & CBRS_SIZE_DYNAMIC);
    CRect window;
    GetWindowRect(&window);
    bool left = point.x < window.left + kCornerGrip, right = point.x >= window.right - kCornerGrip;
    bool top = point.y < window.top + kCornerGrip, bottom = point.y >= window.bottom - kCornerGrip;
    if (dynamic && (left || right) && (top || bottom))
        return top ? (left ? HTTOPLEFT : HTTOPRIGHT) : (left ? HTBOTTOMLEFT : HTBOTTOMRIGHT);
    // Only the corners resize: the bar's size follows them.
    if (hit == HTLEFT || hit == HTRIGHT || hit == HTTOP || hit == HTBOTTOM || hit == HTTOPLEFT ||
        hit == HTTOPRIGHT || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT)
        return HTBORDER;
    return hit;
}

void CMiniDockFrameWnd::OnNcLButtonDown(UINT nHitTest, CPoint point) {
    CControlBar* bar = GetBar();
    CDockContext* context = bar ? bar->m_pDockContext : nullptr;
    // The codes from HTTOPLEFT (13) to HTBOTTOMRIGHT (17) are the four corners plus HTBOTTOM (15),
    // hence the extra test below. Whatever the dock context doesn't take goes to the base class.
    if (context && nHitTest == HTCAPTION) {
        context->StartDrag(point);
    } else if (context && nHitTest >= HTTOPLEFT && nHitTest <= HTBOTTOMRIGHT && nHitTest != HTBOTTOM) {
        context->StartResize(static_cast<int>(nHitTest), point);
    } else {
        CFrameWnd::OnNcLButtonDown(nHitTest, point);
    }
}
