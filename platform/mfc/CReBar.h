#pragma once

#include "platform/mfc/AfxMessageMacros.h"
#include "platform/mfc/CControlBar.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxres.h"

#include <commctrl.h>

// A rebar that holds other bars as bands.
class CReBar : public CControlBar {
    DECLARE_DYNAMIC(CReBar)
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwCtrlStyle = RBS_BANDBORDERS,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                UINT nID = AFX_IDW_REBAR);
    // Adds the bar as a band, at least as large as the bar's own layout.
    BOOL AddBar(CWnd* pBar, LPCSTR pszText = nullptr, CBitmap* pbmp = nullptr,
                DWORD dwStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
    BOOL AddBar(CWnd* pBar, COLORREF clrFore, COLORREF clrBack, LPCSTR pszText = nullptr,
                DWORD dwStyle = RBBS_GRIPPERALWAYS);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    afx_msg void OnHeightChange(NMHDR* pNMHDR, LRESULT* pResult);

protected:
    BOOL InsertBand(CWnd* pBar, REBARBANDINFOA& info);
    DECLARE_MESSAGE_MAP()
};
