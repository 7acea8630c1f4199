/*
 * Lets update handlers set the state of menu items and controls through one interface. DoUpdate
 * sends a CCmdUI through the target's OnCmdMsg, and the handler calls back into Enable, SetCheck
 * or SetText, which act on m_pMenu if set and otherwise on m_pOther. m_bEnableChanged tells
 * DoUpdate whether the handler settled the enabled state. UpdateDialogControls runs this for the
 * direct children of a window.
 */
#include "platform/mfc/CCmdUI.h"

#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWnd.h"

CCmdUI::CCmdUI()
    : m_nID(0), m_nIndex(0), m_pMenu(nullptr), m_pSubMenu(nullptr), m_pOther(nullptr), m_nIndexMax(0),
      m_pParentMenu(nullptr), m_bEnableChanged(FALSE), m_bContinueRouting(FALSE) {}

void CCmdUI::Enable(BOOL bOn) {
    if (m_pMenu) {
        if (m_pSubMenu)
            return; // a popup item keeps its state
        // m_nIndex is a position in the menu, not a command id.
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        // A control losing its state must not keep the focus.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
            // Focus moves on before the window is disabled, since a disabled window gets no
            // keyboard input.
            HWND parent = ::GetParent(m_pOther->m_hWnd);
            ::SendMessageA(parent, WM_NEXTDLGCTL, 0, FALSE);
        }
        m_pOther->EnableWindow(bOn);
    }
    // Set when enabling as well: it records that a decision was made, not which one.
    m_bEnableChanged = TRUE;
}

// A menu item shows any nonzero value as checked, while a button receives the value itself, so 2
// can mean the indeterminate state. Controls that do not report themselves as buttons are left
// alone.
void CCmdUI::SetCheck(int nCheck) {
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)) {
        m_pOther->SendMessage(BM_SETCHECK, nCheck);
    }
}

void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CCmdUI::SetText(LPCSTR lpszText) {
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        // ModifyMenu replaces the item's flags, so its grayed and checked state is read first and
        // passed back in.
        UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
    } else if (m_pOther) {
        m_pOther->SetWindowText(lpszText);
    }
}

// Ids 0 and 0xFFFF belong to items that carry no command, and count as done without asking the
// target.
BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF)
        return TRUE;
    // Cleared on each call because UpdateDialogControls reuses one object for all its children.
    m_bEnableChanged = FALSE;
    BOOL handled = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        // Passing info makes this a query: the command handler does not run, and its mere
        // existence decides whether the item is enabled.
        AFX_CMDHANDLERINFO info = {nullptr, nullptr};
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    CCmdUI state;
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
        if (id == 0 || LOWORD(id) == 0xFFFF)
            continue;
        state.m_nID = id;
        state.m_pOther = FromHandle(child);
        // Only push buttons are disabled for want of a handler; an edit box without one stays
        // usable.
        UINT code = static_cast<UINT>(::SendMessageA(child, WM_GETDLGCODE, 0, 0));
        BOOL pushButton = (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
        state.DoUpdate(pTarget, bDisableIfNoHndler && pushButton);
    }
}
