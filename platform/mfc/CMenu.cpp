/*
 * Binds CMenu objects to Windows menu handles through a handle map kept in the thread state.
 * Attach() enters the object in the map and Detach() takes it out; loading and destroying go
 * through these two, so map and m_hMenu change together.
 */
#include "platform/mfc/CMenu.h"

#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CWnd.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

CHandleMap* MenuMap() {
    return AfxTemporaryObjects<CMenu, HMENU, &CMenu::m_hMenu>::Map(&AFX_THREAD_STATE::m_pmapHMENU);
}

} // namespace

HMENU CMenu::GetSafeHmenu() const { return this ? m_hMenu : nullptr; }

CMenu* CMenu::FromHandle(HMENU hMenu) { return static_cast<CMenu*>(MenuMap()->FromHandle(hMenu)); }

void CMenu::DeleteTempMap() { MenuMap()->DeleteTemp(); }

BOOL CMenu::Attach(HMENU hMenu) {
    // A failed create or load arrives here as null and becomes FALSE.
    if (!hMenu || m_hMenu)
        return FALSE;
    m_hMenu = hMenu;
    MenuMap()->SetPermanent(hMenu, this);
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU hMenu = m_hMenu;
    MenuMap()->RemovePermanent(hMenu, this);
    m_hMenu = nullptr;
    return hMenu;
}

BOOL CMenu::LoadMenu(LPCSTR lpszResourceName) {
    HINSTANCE module = AfxFindResourceHandle(lpszResourceName, RT_MENU);
    return Attach(::LoadMenuA(module, lpszResourceName));
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu)
        return FALSE;
    // Detach() runs first so the map holds no entry for a destroyed handle, whose value Windows
    // may use again.
    return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    // The first call only measures the text; the second needs n + 1 for the terminator.
    int n = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
    ::GetMenuStringA(m_hMenu, nIDItem, rString.GetBuffer(n), n + 1, nFlags);
    rString.ReleaseBuffer();
    return rString.GetLength();
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
}
