#include "platform/mfc/CControlBar.h"

#include "platform/mfc/AfxMessageMacros.h"
#include "platform/mfc/CDockBar.h"
#include "platform/mfc/CDockContext.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::CControlBar()
    : m_pDockSite(nullptr), m_pDockBar(nullptr), m_pDockContext(nullptr), m_dwDockStyle(0), m_dwStyle(0) {}

CControlBar::~CControlBar() { delete m_pDockContext; }

CSize CControlBar::CalcDynamicLayout(int, DWORD dwMode) {
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

void CControlBar::EnableDocking(DWORD dwDockStyle) {
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
    if (m_dwDockStyle && !m_pDockContext)
        m_pDockContext = new CDockContext(this);
}

BOOL CControlBar::IsFloating() const { return m_pDockBar && m_pDockBar->m_bFloating; }

CSize CControlBar::CalcFixedLayout(BOOL, BOOL bHorz) {
    CRect rect;
    GetWindowRect(&rect);
    return bHorz ? CSize(32767, rect.Height()) : CSize(rect.Width(), 32767);
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
    AFX_SIZEPARENTPARAMS* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (!IsWindowVisible() || !(m_dwStyle & CBRS_ALIGN_ANY))
        return 0;
    RECT& space = layout->rect;
    BOOL horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    CSize size = CalcFixedLayout(layout->bStretch, horz);
    CRect bar;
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
