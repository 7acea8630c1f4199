/*
 * Wraps the common-controls rebar as a control bar whose bands hold other windows. Both AddBar
 * forms fill a band description with their optional parts and hand it to InsertBand, which adds
 * the child window and its minimum size. When the control changes height, its notification makes
 * the parent frame lay itself out again, and CalcFixedLayout reports the height the control has by
 * then.
 */
#include "platform/mfc/CReBar.h"

#include "platform/mfc/CGdiObject.h"

IMPLEMENT_DYNAMIC(CReBar, CControlBar)

BEGIN_MESSAGE_MAP(CReBar, CControlBar)
ON_NOTIFY_REFLECT(RBN_HEIGHTCHANGE, OnHeightChange)
END_MESSAGE_MAP()

BOOL CReBar::Create(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
    m_dwStyle = dwStyle & CBRS_ALL;
    DWORD windowStyle = (dwStyle & ~CBRS_ALL) | dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NODIVIDER;
    if (!CWnd::Create(REBARCLASSNAMEA, nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    REBARINFO info = {sizeof(info), 0, nullptr};
    SendMessage(RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info));
    return TRUE;
}

BOOL CReBar::InsertBand(CWnd* pBar, REBARBANDINFOA& info) {
    // The band takes over an existing window, so the bar must have been created before it is
    // added.
    if (!pBar || !pBar->m_hWnd)
        return FALSE;
    info.cbSize = sizeof(info);
    // Joined with an or, so that the text, bitmap or color bits set by an AddBar form stay in the
    // mask.
    info.fMask |= RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE;
    info.hwndChild = pBar->m_hWnd;
    CSize size;
    CControlBar* bar = pBar->IsKindOf(RUNTIME_CLASS(CControlBar)) ? static_cast<CControlBar*>(pBar) : nullptr;
    if (bar) {
        size = bar->CalcFixedLayout(FALSE, (m_dwStyle & CBRS_ORIENT_HORZ) != 0);
        // A bar may report 32767 as its length, as CalcFixedLayout below does. In a horizontal
        // rebar the width therefore comes from the bar's vertical layout: (32767, 26) and (26,
        // 32767) give a minimum of 26 by 26.
        CSize other = bar->CalcFixedLayout(FALSE, (m_dwStyle & CBRS_ORIENT_HORZ) == 0);
        size.cx = other.cx;
    } else {
        CRect rect;
        pBar->GetWindowRect(&rect);
        size = rect.Size();
    }
    info.cxMinChild = size.cx;
    info.cyMinChild = size.cy;
    // Position -1 appends the band after the existing ones.
    BOOL ok = SendMessage(RB_INSERTBANDA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&info)) != 0;
    return ok;
}

BOOL CReBar::AddBar(CWnd* pBar, LPCSTR pszText, CBitmap* pbmp, DWORD dwStyle) {
    REBARBANDINFOA info = {};
    info.fStyle = dwStyle;
    if (pszText) {
        info.fMask |= RBBIM_TEXT;
        info.lpText = const_cast<LPSTR>(pszText);
    }
    if (pbmp) {
        info.fMask |= RBBIM_BACKGROUND;
        info.hbmBack = static_cast<HBITMAP>(pbmp->GetSafeHandle());
    }
    return InsertBand(pBar, info);
}

BOOL CReBar::AddBar(CWnd* pBar, COLORREF clrFore, COLORREF clrBack, LPCSTR pszText, DWORD dwStyle) {
    REBARBANDINFOA info = {};
    info.fStyle = dwStyle;
    info.fMask = RBBIM_COLORS;
    info.clrFore = clrFore;
    info.clrBack = clrBack;
    if (pszText) {
        info.fMask |= RBBIM_TEXT;
        info.lpText = const_cast<LPSTR>(pszText);
    }
    return InsertBand(pBar, info);
}

CSize CReBar::CalcFixedLayout(BOOL, BOOL bHorz) {
    int height = static_cast<int>(SendMessage(RB_GETBARHEIGHT));
    return bHorz ? CSize(32767, height) : CSize(height, 32767);
}

void CReBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {
    // The bands are bars of their own and update themselves.
}

void CReBar::OnHeightChange(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    CFrameWnd* frame = GetParentFrame();
    if (frame)
        frame->RecalcLayout();
}
