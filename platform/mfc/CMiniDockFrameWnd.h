#pragma once

#include "platform/mfc/CDockBar.h"

// The small captioned popup, owned by the dock site, that holds a floating
// bar in a dock bar filling its client area. Its caption drags the bar (it
// may dock again), its corners resize a bar of dynamic size, and its close
// box hides the bar. It deletes itself with its window.
class CMiniDockFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMiniDockFrameWnd)
public:
    CMiniDockFrameWnd();

    // On failure the object may be gone already: the caller leaves it alone.
    BOOL Create(CWnd* pDockSite, CPoint ptScreen, LPCSTR lpszTitle);
    // The bar it holds, or null.
    CControlBar* GetBar() const { return m_wndDockBar.GetBar(0, FALSE); }
    // Resizes the window so its client area is the bar's floating size.
    void SizeToBar();

    void RecalcLayout(BOOL bNotify = TRUE) override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

    CDockBar m_wndDockBar;

    afx_msg void OnClose();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);

protected:
    DECLARE_MESSAGE_MAP()
};
