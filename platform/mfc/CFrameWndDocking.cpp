// The frame's docking operations: its dock bars, docking and floating bars.
#include "platform/mfc/CDockBar.h"
#include "platform/mfc/CDockContext.h"
#include "platform/mfc/CMiniDockFrameWnd.h"
#include "platform/mfc/afxres.h"

namespace {

// In layout order: the top and bottom dock bars span the frame's width.
const struct {
    UINT id;
    DWORD align;
} kDockBars[] = {{AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP},
                 {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM},
                 {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
                 {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT}};

// Returns null when the edge has no dock bar or when the id belongs to another kind of control
// bar, so callers can use the result as an existence test.
CDockBar* DockBarOf(CFrameWnd* frame, UINT id) {
    CControlBar* bar = frame->GetControlBar(id);
    return bar && bar->IsKindOf(RUNTIME_CLASS(CDockBar)) ? static_cast<CDockBar*>(bar) : nullptr;
}

// Answers from the bar's present parent, so it must be asked before the bar is moved.
CMiniDockFrameWnd* MiniFrameOf(CControlBar* bar) {
    if (!bar->IsFloating())
        return nullptr;
    CFrameWnd* frame = bar->GetParentFrame();
    return frame && frame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)) ? static_cast<CMiniDockFrameWnd*>(frame)
                                                                      : nullptr;
}

// The bar and its dock context each hold a pointer to the frame. Both change together, or a later
// drag would act on a different frame than the bar.
void AdoptBar(CFrameWnd* site, CControlBar* bar) {
    bar->m_pDockSite = site;
    if (bar->m_pDockContext)
        bar->m_pDockContext->m_pDockSite = site;
}

} // namespace

void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
    // Edges add up over several calls and are never taken away here.
    m_dwDockStyle |= dwDockStyle & CBRS_ALIGN_ANY;
    for (const auto& dock : kDockBars) {
        // An edge that already has its dock bar is skipped, so repeating a call creates no
        // duplicate.
        if (!(dwDockStyle & dock.align) || DockBarOf(this, dock.id))
            continue;
        CDockBar* bar = new CDockBar;
        bar->m_bAutoDelete = TRUE;
        if (!bar->Create(this, dock.align, dock.id)) {
            delete bar;
            continue;
        }
        // After the frame's other children: the layout visits them in this order.
        bar->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    RecalcLayout();
}

// Called by RecalcLayout once RepositionBars has sized the dock bars.
void CFrameWnd::LayoutDockBars() {
    for (const auto& dock : kDockBars)
        if (CDockBar* bar = DockBarOf(this, dock.id))
            bar->LayoutBars();
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID) {
    if (!pBar || !pBar->m_hWnd)
        return;
    CDockBar* target = nullptr;
    // With id 0 the search goes on past an allowed edge that has no dock bar: a bar that allows
    // top and left lands on the left if the frame has only that one. A nonzero id selects its dock
    // bar directly, without looking at the styles the bar allows.
    for (const auto& dock : kDockBars) {
        bool allowed = (pBar->m_dwDockStyle & dock.align) != 0;
        if ((nDockBarID == 0 && allowed) || dock.id == nDockBarID)
            target = DockBarOf(this, dock.id);
        if (target)
            break;
    }
    // Nothing has been changed yet, so a bar without a target stays where it was.
    if (!target)
        return;
    // Fetched before the move, because afterwards the bar no longer leads to its mini frame.
    CMiniDockFrameWnd* oldMini = MiniFrameOf(pBar);
    AdoptBar(this, pBar);
    target->DockControlBar(pBar);
    if (oldMini) {
        // It held only this bar. It may be handling the drag that docked the
        // bar: it closes itself once that is over.
        oldMini->ShowWindow(SW_HIDE);
        oldMini->PostMessage(WM_CLOSE);
    }
    RecalcLayout();
    if (pBar->GetBarStyle() & CBRS_SIZE_DYNAMIC) {
        // The dock bar's orientation, not the bar's own earlier one, selects the layout mode.
        BOOL horz = (target->GetBarStyle() & CBRS_ORIENT_HORZ) != 0;
        pBar->CalcDynamicLayout(0, horz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK);
    }
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint ptScreen, DWORD dwStyle) {
    if (!pBar || !pBar->m_hWnd)
        return;
    // A bar that already floats only has its mini frame moved; dwStyle is not applied in that
    // case.
    if (CMiniDockFrameWnd* mini = MiniFrameOf(pBar)) {
        mini->SetWindowPos(nullptr, ptScreen.x, ptScreen.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    CDockBar* old = pBar->m_pDockBar;
    // Notes the dock bar being left in the bar's dock context, before the move replaces
    // m_pDockBar.
    if (old && !old->m_bFloating && pBar->m_pDockContext)
        pBar->m_pDockContext->m_uMRUDockID = static_cast<UINT>(old->GetDlgCtrlID());
    CString title;
    pBar->GetWindowText(title);
    CMiniDockFrameWnd* mini = new CMiniDockFrameWnd;
    if (!mini->Create(this, ptScreen, title))
        return;
    AdoptBar(this, pBar);
    // Only the alignment bits are exchanged; the other styles survive. This comes before docking
    // into the mini frame, so that SizeToBar measures the new orientation.
    pBar->SetBarStyle((pBar->GetBarStyle() & ~CBRS_ALIGN_ANY) | (dwStyle & CBRS_ALIGN_ANY));
    mini->m_wndDockBar.DockControlBar(pBar);
    mini->SizeToBar();
    // A hidden bar gets a hidden mini frame, which ShowControlBar can show later.
    if (pBar->GetStyle() & WS_VISIBLE)
        mini->ShowWindow(SW_SHOWNA);
    RecalcLayout();
}
