/*
 * Holds docked control bars as child windows and keeps no list of its own: the z-order of the
 * children is the layout order. DockControlBar adopts a bar and puts it last, CalcFixedLayout
 * reports the space the visible bars need, and LayoutBars places them whenever the size changes.
 * Each adopted bar points back through m_pDockBar, which is cleared when this window is destroyed.
 */
#include "platform/mfc/CDockBar.h"

#include "platform/mfc/AfxMessageMacros.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating), m_bAutoDelete(FALSE) {}

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    m_dwStyle = dwStyle & CBRS_ALL;
    // A class brush given as a system colour must be the colour index plus one.
    LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW),
                                     reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    return CreateEx(0, cls, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(),
                    pParentWnd, nID);
}

void CDockBar::DockControlBar(CControlBar* pBar) {
    if (pBar->GetParent() != this)
        pBar->SetParent(this);
    // Last in the z-order is last in the layout.
    pBar->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    pBar->m_pDockBar = this;
    // A docked bar takes over this edge's alignment, so a top-aligned bar moved to the left edge
    // becomes left-aligned. A floating one keeps its own alignment and gains CBRS_FLOATING.
    DWORD style = pBar->GetBarStyle() & ~(CBRS_ALIGN_ANY | CBRS_FLOATING);
    if (m_bFloating)
        style |= CBRS_FLOATING | (pBar->GetBarStyle() & CBRS_ALIGN_ANY);
    else
        style |= m_dwStyle & CBRS_ALIGN_ANY;
    pBar->SetBarStyle(style);
}

int CDockBar::GetBarCount(BOOL bVisibleOnly) const {
    int count = 0;
    while (GetBar(count, bVisibleOnly))
        ++count;
    return count;
}

CControlBar* CDockBar::GetBar(int nIndex, BOOL bVisibleOnly) const {
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // Only children that already have a permanent control bar object count; others are skipped
        // without using up an index.
        CWnd* wnd = FromHandlePermanent(child);
        if (!wnd || !wnd->IsKindOf(RUNTIME_CLASS(CControlBar)))
            continue;
        // This tests the bar's own style bit, so a shown bar still counts while the frame around
        // it is hidden.
        if (bVisibleOnly && !(::GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        if (nIndex-- == 0)
            return static_cast<CControlBar*>(wnd);
    }
    return nullptr;
}

CSize CDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CSize total(0, 0);
    for (int i = 0; CControlBar* bar = GetBar(i, TRUE); ++i) {
        CSize size = bar->CalcFixedLayout(FALSE, bHorz);
        // Thicknesses add up and the longest bar sets the length. Horizontal bars of 300x26 and
        // 200x30 give 300x56, or 32767x56 when stretched.
        if (bHorz) {
            total.cx = std::max<LONG>(total.cx, size.cx);
            total.cy += size.cy;
        } else {
            total.cx += size.cx;
            total.cy = std::max<LONG>(total.cy, size.cy);
        }
    }
    if (bStretch) {
        if (bHorz)
            total.cx = 32767;
        else
            total.cy = 32767;
    }
    return total;
}

void CDockBar::LayoutBars() {
    CRect client;
    GetClientRect(&client);
    BOOL horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    int offset = 0;
    for (int i = 0; CControlBar* bar = GetBar(i, TRUE); ++i) {
        CRect place = client;
        if (!m_bFloating) {
            // A bar longer than its edge is cut to it.
            CSize size = bar->CalcFixedLayout(FALSE, horz);
            // In a client area 250 wide, bars of 300x26 and 200x30 are placed at y 0 to 26 with
            // width 250 and at y 26 to 56 with width 200. When floating, this step is skipped and
            // the bar fills the client area.
            if (horz)
                place.SetRect(0, offset, std::min<int>(size.cx, client.Width()), offset + size.cy);
            else
                place.SetRect(offset, 0, offset + size.cx, std::min<int>(size.cy, client.Height()));
            offset += horz ? size.cy : size.cx;
        }
        bar->SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(),
                          SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CDockBar::OnSize(UINT nType, int cx, int cy) {
    CControlBar::OnSize(nType, cx, cy);
    LayoutBars();
}

// WM_DESTROY reaches a parent before its children are destroyed, so hidden and visible bars can
// still be enumerated here.
void CDockBar::OnDestroy() {
    // The bars may outlive their windows; they must not keep this one.
    for (int i = 0; CControlBar* bar = GetBar(i, FALSE); ++i)
        if (bar->m_pDockBar == this)
            bar->m_pDockBar = nullptr;
    CControlBar::OnDestroy();
}

void CDockBar::PostNcDestroy() {
    // The object must be on the heap when the flag is set, and nothing may touch it after this.
    if (m_bAutoDelete)
        delete this;
}
