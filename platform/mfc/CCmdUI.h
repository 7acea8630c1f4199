#pragma once

#include "platform/mfc/CCmdTarget.h"

class CMenu;
class CWnd;

// The user interface of one command (a menu item or a control) while its
// update handler decides its state.
class CCmdUI {
public:
    CCmdUI();
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCSTR lpszText);
    // Lets the targets further down the route handle the update as well.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks the target's update handler; without one, bDisableIfNoHndler disables
    // a command that has no command handler either.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID;
    UINT m_nIndex;
    CMenu* m_pMenu;
    CMenu* m_pSubMenu;
    CWnd* m_pOther;
    UINT m_nIndexMax;
    CMenu* m_pParentMenu;
    BOOL m_bEnableChanged;
    BOOL m_bContinueRouting;
};
