#pragma once

#include "platform/mfc/CWnd.h"

class CControlBar;

// What a frame hands to its client windows at creation; no document or view
// objects exist in this system, so only the frame is carried.
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    void* m_pCurrentDoc = nullptr;
    void* m_pNewDocTemplate = nullptr;
    CWnd* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// Frame styles.
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#define FWS_SNAPTOBARS 0x00002000L

// A top-level window with a menu, accelerators, control bars and one client
// window (id AFX_IDW_PANE_FIRST) that fills what the bars leave. The object
// deletes itself when its window is destroyed.
class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    static const CRect rectDefault;

    CFrameWnd();
    ~CFrameWnd() override;

    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // Creates the frame from the resources of one id: title string, menu,
    // accelerator table and icon.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL LoadAccelTable(LPCSTR lpszResourceName);
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual CFrameWnd* GetActiveFrame() { return this; }
    void SetMessageText(LPCSTR lpszText);
    void SetMessageText(UINT nID);
    virtual CWnd* GetMessageBar();
    CControlBar* GetControlBar(UINT nID);
    // A floating bar is shown or hidden with its mini frame.
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);

    // Docking: the edges (CBRS_ALIGN_*) that get a dock bar; a bar that
    // EnableDocking allowed docks at one of them or floats in a mini frame.
    void EnableDocking(DWORD dwDockStyle);
    // nDockBarID 0: the first edge (top, bottom, left, right) the bar and the frame allow.
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0);
    // ptScreen: the top-left corner of the mini frame; dwStyle: the floating
    // orientation (CBRS_ALIGN_TOP: horizontal).
    void FloatControlBar(CControlBar* pBar, CPoint ptScreen, DWORD dwStyle = 0x2000L /* CBRS_ALIGN_TOP */);
    void SetTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle; }
    CString GetTitle() const { return m_strTitle; }

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Routes commands to the frame, then to the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void PostNcDestroy() override;

    BOOL m_bAutoMenuEnable; // commands without any handler are disabled in menus
    HMENU m_hMenuDefault;
    HACCEL m_hAccelTable;
    CString m_strTitle;
    UINT m_nIDHelp;
    DWORD m_dwDockStyle;
    BOOL m_bInRecalcLayout; // a bar may ask for the layout while it is being made

    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    // Tool tips of bar buttons: the part after '\n' of the command's string.
    afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    // Fly-by help: the part before '\n' of the command's string (wParam)
    // over the status bar's message pane, or the text lParam points to; 0
    // and no text give the pane back.
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    // The highlighted menu item's prompt, as over a bar button; the pane has
    // its own text back when the menu closes.
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg LRESULT OnExitMenuLoop(WPARAM wParam, LPARAM lParam);

protected:
    void LayoutDockBars();

    DECLARE_MESSAGE_MAP()
};
