/*
 * Runs a frame window: creates it, lays out its bars and client pane, routes commands and shows
 * their help text. Creation and any resize other than minimising lead to RecalcLayout. Menu items
 * are refreshed when their popup opens, and highlighting one sends WM_SETMESSAGESTRING, whose
 * handler writes to the status bar. Closing destroys the window and ends in PostNcDestroy, which
 * deletes the object, so a frame must be allocated with new and not touched afterwards.
 */
#include "platform/mfc/CFrameWnd.h"

#include "platform/mfc/AfxMessageMacros.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CControlBar.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CStatusBar.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxres.h"

#include <commctrl.h>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_CLOSE()
ON_WM_INITMENUPOPUP()
ON_WM_SETFOCUS()
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
ON_WM_MENUSELECT()
ON_MESSAGE(WM_EXITMENULOOP, OnExitMenuLoop)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::CFrameWnd()
    : m_bAutoMenuEnable(TRUE), m_hMenuDefault(nullptr), m_hAccelTable(nullptr), m_nIDHelp(0),
      m_dwDockStyle(0), m_bInRecalcLayout(FALSE) {}

// The frame owns its accelerator table. The menu is not freed here, because Windows destroys a
// menu together with the window it is assigned to.
CFrameWnd::~CFrameWnd() {
    if (m_hAccelTable)
        DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    // A default class is registered only when the caller named none, so LoadFrame's class with its
    // own icon is kept.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
    HMENU menu = nullptr;
    if (lpszMenuName) {
        menu = ::LoadMenuA(AfxFindResourceHandle(lpszMenuName, RT_MENU), lpszMenuName);
        if (!menu)
            return FALSE;
    }
    // These members are set before CreateEx because OnCreate already runs inside that call, and
    // because a failed call may have deleted the object.
    m_hMenuDefault = menu;
    m_strTitle = lpszWindowName;
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), menu,
                  pContext)) {
        // On failure the object may already be gone (PostNcDestroy); touch nothing of it.
        if (menu)
            ::DestroyMenu(menu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
    // Members are filled in before CreateEx for the same reason as in Create.
    m_nIDHelp = nIDResource;
    CString title;
    title.LoadString(nIDResource);
    // For a string such as "Editor\nDoc\nFiles" the title is "Editor".
    int newline = title.Find('\n');
    if (newline >= 0)
        title = title.Left(newline); // the frame's part of a document string
    LPCSTR name = MAKEINTRESOURCEA(nIDResource);
    HICON icon = ::LoadIconA(AfxFindResourceHandle(name, RT_GROUP_ICON), name);
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW),
                                     reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), icon);
    HMENU menu = ::LoadMenuA(AfxFindResourceHandle(name, RT_MENU), name);
    HACCEL accel = ::LoadAcceleratorsA(AfxFindResourceHandle(name, RT_ACCELERATOR), name);
    m_hMenuDefault = menu;
    m_hAccelTable = accel;
    m_strTitle = title;
    if (!CreateEx(0, cls, title, dwDefaultStyle, rectDefault.left, rectDefault.top, rectDefault.Width(),
                  rectDefault.Height(), pParentWnd->GetSafeHwnd(), menu, pContext)) {
        // As in Create, only the local handle may be used once creation has failed.
        if (menu)
            ::DestroyMenu(menu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(LPCSTR lpszResourceName) {
    // An existing table is not replaced: a second load returns FALSE and keeps the first,
    // including one set by LoadFrame.
    if (m_hAccelTable)
        return FALSE;
    m_hAccelTable =
        ::LoadAcceleratorsA(AfxFindResourceHandle(lpszResourceName, RT_ACCELERATOR), lpszResourceName);
    return m_hAccelTable != nullptr;
}

int CFrameWnd::OnCreate(LPCREATESTRUCTA lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    RecalcLayout();
    return 0;
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // A minimised frame has no useful client area, so the bars keep their places until it is
    // restored.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::RecalcLayout(BOOL) {
    // Moving bars can bring further layout requests. The flag makes nested calls return at once,
    // which prevents endless recursion.
    if (m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    // Child windows of any id take part, and AFX_IDW_PANE_FIRST receives the space left over.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
    // A dock bar whose size did not change still places bars that changed.
    LayoutDockBars();
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    // With -1 the present state decides: a minimised frame is restored, a visible one is shown as
    // it is, and a hidden one is shown at its normal size.
    if (nCmdShow == -1)
        nCmdShow = IsWindowVisible() ? (IsIconic() ? SW_RESTORE : SW_SHOW) : SW_SHOWNORMAL;
    ShowWindow(nCmdShow);
    BringWindowToTop();
}

void CFrameWnd::OnClose() { DestroyWindow(); }

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
    // The frame passes the focus on, so that typing reaches the client pane; it keeps the focus
    // only when there is no pane.
    HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
    if (pane)
        ::SetFocus(pane);
    else
        CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL bSysMenu) {
    if (bSysMenu || !pMenu)
        return;
    CCmdUI state;
    state.m_pMenu = pMenu;
    // One CCmdUI serves the whole popup. Index, id and submenu are set anew for each item before
    // DoUpdate sends it to the handlers.
    state.m_nIndexMax = pMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0)
            continue; // a separator
        if (state.m_nID == static_cast<UINT>(-1)) {
            // A popup item takes its state from its first command; its own state is kept.
            state.m_pSubMenu = pMenu->GetSubMenu(static_cast<int>(state.m_nIndex));
            if (!state.m_pSubMenu)
                continue;
            state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
            if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1))
                continue;
            // FALSE keeps a popup item from being disabled merely because its first command has no
            // handler.
            state.DoUpdate(this, FALSE);
        } else {
            state.m_pSubMenu = nullptr;
            // Ids from 0xF000 up are system commands, which Windows handles itself, so a missing
            // handler must not disable them.
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // An update handler may have removed items.
        UINT count = pMenu->GetMenuItemCount();
        if (count < state.m_nIndexMax) {
            // Stepping back by the number of removed items makes the loop visit the one that moved
            // up. If the handler for index 2 of 5 removes its item, the index becomes 1, the loop
            // raises it to 2, and the former item 3 is next.
            state.m_nIndex -= state.m_nIndexMax - count;
            state.m_nIndexMax = count;
        }
    }
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // The base class has the first chance at the message. Only keyboard messages can match an
    // accelerator, and a match is sent to this frame as a command.
    if (m_hAccelTable && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg);
    return FALSE;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The order matters: a command the frame handles does not reach the application object.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::PostNcDestroy() { delete this; }

CWnd* CFrameWnd::GetMessageBar() { return GetDlgItem(AFX_IDW_STATUS_BAR); }

void CFrameWnd::SetMessageText(LPCSTR lpszText) {
    CWnd* bar = GetMessageBar();
    if (bar)
        bar->SetWindowText(lpszText);
}

void CFrameWnd::SetMessageText(UINT nID) {
    CString text;
    text.LoadString(nID);
    SetMessageText(text);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    CWnd* bar = GetMessageBar();
    // The class is checked before the cast, since a derived frame may return another kind of
    // window from GetMessageBar.
    if (!bar || !bar->IsKindOf(RUNTIME_CLASS(CStatusBar)))
        return 0;
    CStatusBar* status = static_cast<CStatusBar*>(bar);
    UINT id = static_cast<UINT>(wParam);
    // Id 0 with no text ends the prompt. Id 0 with an empty string is different: it goes on to
    // ShowPrompt and blanks the pane.
    if (id == 0 && !lParam) {
        status->EndPrompt();
        return 0;
    }
    CString prompt;
    if (lParam) {
        prompt = reinterpret_cast<LPCSTR>(lParam);
    } else if (prompt.LoadString(id)) {
        int newline = prompt.Find('\n');
        if (newline >= 0)
            prompt = prompt.Left(newline);
    }
    status->ShowPrompt(prompt);
    return 0;
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
    // Flags of 0xFFFF with no menu handle are how Windows reports that the menu has closed.
    if (nFlags == 0xFFFF && !hSysMenu) {
        SendMessage(WM_SETMESSAGESTRING, 0); // the menu closed
        return;
    }
    // A popup, a separator or a command of the system menu has no prompt:
    // the pane shows nothing while it is highlighted.
    if (nItemID == 0 || (nFlags & (MF_POPUP | MF_SEPARATOR | MF_SYSMENU)))
        SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(""));
    else
        SendMessage(WM_SETMESSAGESTRING, nItemID);
}

// Gives the pane back when the menu loop ends, whatever the last selection message was.
LRESULT CFrameWnd::OnExitMenuLoop(WPARAM, LPARAM) {
    SendMessage(WM_SETMESSAGESTRING, 0);
    return 0;
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) {
    // Only the permanent map is asked, so the result is an object attached by the program and not
    // a temporary wrapper, whose class would fail the test.
    CWnd* child = FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(nID)));
    return child && child->IsKindOf(RUNTIME_CLASS(CControlBar)) ? static_cast<CControlBar*>(child) : nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
    if (!pBar || !pBar->m_hWnd)
        return;
    pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    CFrameWnd* holder = pBar->GetParentFrame();
    // A docked bar has this frame as its parent frame, and the second test keeps the frame from
    // hiding itself.
    if (pBar->IsFloating() && holder && holder != this)
        holder->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    // With bDelay the caller must call RecalcLayout itself, which allows several bars to be
    // changed with one layout.
    if (!bDelay)
        RecalcLayout();
}

BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    UINT_PTR id = pNMHDR->idFrom;
    bool wide = pNMHDR->code == TTN_NEEDTEXTW;
    UINT flags = wide ? reinterpret_cast<NMTTDISPINFOW*>(pNMHDR)->uFlags
                      : reinterpret_cast<NMTTDISPINFOA*>(pNMHDR)->uFlags;
    // The tool may be identified by its window instead of a command id, so the window's control id
    // is looked up first.
    if (flags & TTF_IDISHWND)
        id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
    CString tip;
    if (id != 0 && tip.LoadString(static_cast<UINT>(id))) {
        int newline = tip.Find('\n');
        // "Open a file\nOpen" gives the tip "Open"; a string without a newline gives an empty tip.
        tip = newline >= 0 ? tip.Mid(newline + 1) : CString();
    }
    if (wide) {
        NMTTDISPINFOW* info = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
        MultiByteToWideChar(CP_ACP, 0, tip, -1, info->szText, _countof(info->szText));
        // MultiByteToWideChar leaves no terminator when the text does not fit, so the last element
        // is set to zero.
        info->szText[_countof(info->szText) - 1] = 0;
        info->lpszText = info->szText;
    } else {
        NMTTDISPINFOA* info = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
        lstrcpynA(info->szText, tip, _countof(info->szText));
        info->lpszText = info->szText;
    }
    *pResult = 0;
    return TRUE; // the tip is given, even when empty
}
