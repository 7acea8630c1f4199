#pragma once

#include "platform/mfc/CControlBar.h"

// The strip along one edge of a frame (or the whole client area of a mini
// frame) that holds docked bars: its bars are its child windows, stacked away
// from the edge in their z-order, each as thick as its fixed layout.
class CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)
public:
    explicit CDockBar(BOOL bFloating = FALSE);

    // dwStyle: the edge (CBRS_ALIGN_*); nID: AFX_IDW_DOCKBAR_*.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    // Adopts the bar as its last one; the caller recalculates the layout.
    void DockControlBar(CControlBar* pBar);
    // The bars it holds, in layout order.
    int GetBarCount(BOOL bVisibleOnly) const;
    CControlBar* GetBar(int nIndex, BOOL bVisibleOnly) const;
    // Places the bars in the dock bar's current client area.
    void LayoutBars();

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
    void PostNcDestroy() override;

    BOOL m_bFloating;
    BOOL m_bAutoDelete; // deleted with its window (the frame's dock bars)

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();

protected:
    DECLARE_MESSAGE_MAP()
};
