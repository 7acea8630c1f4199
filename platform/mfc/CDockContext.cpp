/*
 * Tracks the mouse while a control bar is dragged or its mini frame is resized, then asks the
 * frame to dock or float the bar. Track is the shared modal loop: it holds the mouse capture,
 * reports each move and says whether the button was released normally. StartDrag decides from the
 * release point through DockBarIdAt, while StartResize applies each move at once. Dragging and
 * toggling do nothing until m_pDockSite is set.
 */
#include "platform/mfc/CDockContext.h"

#include "platform/mfc/CControlBar.h"
#include "platform/mfc/CDockBar.h"
#include "platform/mfc/afxres.h"

#include <cstdlib>

namespace {

// How near an inner edge of the frame's client area the cursor docks the bar.
const int kDockZone = 32;

// The order decides the corners, because the first match wins: top and bottom are tried before
// left and right.
const struct {
    UINT id;
    DWORD align;
} kDockBars[] = {{AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP},
                 {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM},
                 {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
                 {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT}};

// With the mouse captured, the cursor can be left of or above the window, so the halves of lParam
// are read as signed: 0xFFFB is -5, not 65531.
CPoint MessagePoint(const MSG& msg) {
    CPoint p(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
    ::ClientToScreen(msg.hwnd, &p);
    return p;
}

} // namespace

CDockContext::CDockContext(CControlBar* pBar)
    : m_pBar(pBar), m_pDockSite(nullptr), m_uMRUDockID(0), m_nHitTest(HTNOWHERE) {}

template <class Move> bool CDockContext::Track(Move onMove, CPoint* lastPoint) {
    HWND wnd = m_pBar->m_hWnd;
    ::SetCapture(wnd);
    bool accepted = false;
    // Losing the capture ends the loop as a cancel, for instance when a dispatched message makes
    // another window take it.
    while (::GetCapture() == wnd) {
        MSG msg;
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::WaitMessage();
            // After a wait the capture is tested again before the next message is fetched.
            continue;
        }
        // WM_QUIT is posted again so that the program's main loop sees it too.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            *lastPoint = MessagePoint(msg);
            onMove(*lastPoint);
        } else if (msg.message == WM_LBUTTONUP) {
            *lastPoint = MessagePoint(msg);
            accepted = true;
            break;
        } else if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || msg.message == WM_RBUTTONDOWN) {
            break;
        } else {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    // The capture is released only if it is still held here, so another window's capture is left
    // alone.
    if (::GetCapture() == wnd)
        ::ReleaseCapture();
    return accepted;
}

UINT CDockContext::DockBarIdAt(CPoint pt) const {
    if (!m_pDockSite)
        return 0;
    CRect client;
    m_pDockSite->GetClientRect(&client);
    m_pDockSite->ClientToScreen(&client);
    if (!client.PtInRect(pt))
        return 0;
    for (const auto& dock : kDockBars) {
        // Edges the bar's style does not allow, or for which the frame has no dock bar, are passed
        // over.
        if (!(m_pBar->m_dwDockStyle & dock.align) || !m_pDockSite->GetControlBar(dock.id))
            continue;
        // For a client area from 0 to 600 in height, y below 32 is the top zone and y from 568 on
        // is the bottom zone.
        bool inZone = dock.align == CBRS_ALIGN_TOP      ? pt.y < client.top + kDockZone
                      : dock.align == CBRS_ALIGN_BOTTOM ? pt.y >= client.bottom - kDockZone
                      : dock.align == CBRS_ALIGN_LEFT   ? pt.x < client.left + kDockZone
                                                        : pt.x >= client.right - kDockZone;
        if (inZone)
            return dock.id;
    }
    return 0;
}

void CDockContext::StartDrag(CPoint pt) {
    if (!m_pDockSite)
        return;
    int slackX = ::GetSystemMetrics(SM_CXDRAG), slackY = ::GetSystemMetrics(SM_CYDRAG);
    bool moved = false;
    CPoint last = pt;
    bool accepted = Track(
        [&](CPoint p) {
            // Once the cursor has left the system's drag distance the press counts as a move, even
            // if it comes back to the start.
            if (std::abs(p.x - pt.x) > slackX || std::abs(p.y - pt.y) > slackY)
                moved = true;
        },
        &last);
    if (!accepted || !moved)
        return;
    UINT id = DockBarIdAt(last);
    if (id) {
        // Dropping the bar on the dock bar that already holds it changes nothing.
        if (m_pBar->IsFloating() || !m_pBar->m_pDockBar ||
            static_cast<UINT>(m_pBar->m_pDockBar->GetDlgCtrlID()) != id)
            m_pDockSite->DockControlBar(m_pBar, id);
        return;
    }
    // The bar keeps the place under the cursor where it was grabbed.
    CRect window;
    (m_pBar->IsFloating() ? static_cast<CWnd*>(m_pBar->GetParentFrame()) : m_pBar)->GetWindowRect(&window);
    // The window moves by the distance dragged: grabbed at x 110 with its left edge at 100 and
    // released at 300, it lands at 290.
    m_pDockSite->FloatControlBar(m_pBar, CPoint(window.left + last.x - pt.x, window.top + last.y - pt.y));
}

void CDockContext::ToggleDocking() {
    if (!m_pDockSite)
        return;
    if (m_pBar->IsFloating()) {
        // The id stays 0 unless the remembered dock bar is still allowed by the bar's docking
        // style; with 0 the choice is left to the frame.
        UINT id = 0;
        for (const auto& dock : kDockBars)
            if (dock.id == m_uMRUDockID && (m_pBar->m_dwDockStyle & dock.align))
                id = m_uMRUDockID;
        m_pDockSite->DockControlBar(m_pBar, id);
    } else {
        CRect window;
        m_pBar->GetWindowRect(&window);
        m_pDockSite->FloatControlBar(m_pBar, window.TopLeft());
    }
}

void CDockContext::StartResize(int nHitTest, CPoint pt) {
    CFrameWnd* mini = m_pBar->GetParentFrame();
    if (!m_pBar->IsFloating() || !mini)
        return;
    // The corner and the starting rectangle are stored before tracking, so that they are ready
    // when the bar's layout code runs.
    m_nHitTest = nHitTest;
    mini->GetWindowRect(&m_rectFrameDragHorz);
    CPoint last = pt;
    Track(
        [&](CPoint) {
            // The cursor position is not passed on. The mini frame takes whatever
            // m_rectFrameDragHorz holds after this call, so a layout that follows the mouse has to
            // update that rectangle.
            m_pBar->CalcDynamicLayout(0, LM_HORZ);
            mini->SetWindowPos(nullptr, m_rectFrameDragHorz.left, m_rectFrameDragHorz.top,
                               m_rectFrameDragHorz.Width(), m_rectFrameDragHorz.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
        },
        &last);
    m_nHitTest = HTNOWHERE;
}
