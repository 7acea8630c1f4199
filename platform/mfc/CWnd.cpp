/*
 * Joins window handles to CWnd objects and routes window messages to their handlers. Creation goes
 * through a thread hook that attaches the object and installs AfxWndProc before the window gets
 * its first message; SubclassWindow does the same for an existing window. From then on AfxWndProc
 * finds the object in the thread's handle map and calls WindowProc, where OnWndMsg searches the
 * message maps and DefWindowProc takes whatever is left. The message being handled is kept in the
 * thread state, so Default can replay it. WM_NCDESTROY undoes the link, with PostNcDestroy as the
 * object's last call.
 */
#include "platform/mfc/CWnd.h"

#include "platform/mfc/AfxMessageMacros.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWinApp.h"

#include <shellapi.h>

// Handlers are called through the type their entry recorded.
#pragma GCC diagnostic ignored "-Wcast-function-type"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

namespace {

// The map lies in the thread state, so an object is found only on the thread that attached it.
CHandleMap* WindowMap() {
    return AfxTemporaryObjects<CWnd, HWND, &CWnd::m_hWnd>::Map(&AFX_THREAD_STATE::m_pmapHWND);
}

// Records what an update handler decides, without a user interface to change.
class CTestCmdUI : public CCmdUI {
public:
    // Starts as enabled, so a command without an update handler may run.
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL bOn) override {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}
};

// The system can create an IME window along with a program's own window. The buffer cuts longer
// class names, but a cut name of 15 characters cannot equal "IME".
bool IsImeWindow(HWND hWnd) {
    char name[16] = "";
    GetClassNameA(hWnd, name, sizeof(name));
    return lstrcmpiA(name, "IME") == 0;
}

// HCBT_CREATEWND arrives before WM_NCCREATE, so the object already sees the creation messages.
LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
    AFX_THREAD_STATE* state = AfxGetThreadState();
    if (code == HCBT_CREATEWND && state->m_pWndInit) {
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        if (!IsImeWindow(hWnd)) {
            CWnd* pWnd = state->m_pWndInit;
            // Cleared before anything else runs: windows created while this one is being set up,
            // such as its children, must not be attached to the same object.
            state->m_pWndInit = nullptr;
            // Attaching comes before the procedure is swapped, because AfxWndProc needs the map
            // entry and PreSubclassWindow may use m_hWnd.
            pWnd->Attach(hWnd);
            pWnd->PreSubclassWindow();
            WNDPROC old = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
            // Were AfxWndProc saved as its own predecessor, DefWindowProc would call back into it
            // without end.
            if (old != AfxWndProc)
                *pWnd->GetSuperWndProcAddr() = old;
        }
    }
    return CallNextHookEx(state->m_hHookOldCbtFilter, code, wParam, lParam);
}

} // namespace

// Must be paired with AfxUnhookWindowCreate. The hook covers just the current thread, and pWnd
// waits in m_pWndInit for the next window created there.
void AfxHookWindowCreate(CWnd* pWnd) {
    AFX_THREAD_STATE* state = AfxGetThreadState();
    if (!state->m_hHookOldCbtFilter)
        state->m_hHookOldCbtFilter = SetWindowsHookExA(WH_CBT, CbtFilterHook, nullptr, GetCurrentThreadId());
    state->m_pWndInit = pWnd;
}

BOOL AfxUnhookWindowCreate() {
    AFX_THREAD_STATE* state = AfxGetThreadState();
    if (state->m_hHookOldCbtFilter) {
        UnhookWindowsHookEx(state->m_hHookOldCbtFilter);
        state->m_hHookOldCbtFilter = nullptr;
    }
    // The hook clears m_pWndInit when it attaches the object, so a pointer still waiting here
    // means that no window came.
    if (state->m_pWndInit) {
        state->m_pWndInit = nullptr;
        return FALSE; // the window was never created
    }
    return TRUE;
}

// A handler may send further messages that pass through here again. The outer message is saved and
// put back, so that Default, called after such a nested send, still replays the right one.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd)
        return DefWindowProcA(hWnd, nMsg, wParam, lParam);
    AFX_THREAD_STATE* state = AfxGetThreadState();
    MSG saved = state->m_lastSentMsg;
    state->m_lastSentMsg.hwnd = hWnd;
    state->m_lastSentMsg.message = nMsg;
    state->m_lastSentMsg.wParam = wParam;
    state->m_lastSentMsg.lParam = lParam;
    LRESULT result = pWnd->WindowProc(nMsg, wParam, lParam);
    // The object may have deleted itself in PostNcDestroy by now, so only the thread state is
    // touched after the call.
    state->m_lastSentMsg = saved;
    return result;
}

// A class that already exists under this name counts as success, whatever its attributes.
BOOL AfxRegisterClass(WNDCLASSA* lpWndClass) {
    WNDCLASSA existing;
    if (GetClassInfoA(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing))
        return TRUE;
    return RegisterClassA(lpWndClass) != 0;
}

// The name is built from the attributes, so equal requests share one class. The returned text
// belongs to the stored map entry; the caller must not free it.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    // One name per attribute set, kept for the life of the process.
    static CMapStringToString* names = new CMapStringToString;
    CString name;
    name.Format("Afx:%p:%x:%p:%p:%p", (void*)AfxGetInstanceHandle(), nClassStyle, (void*)hCursor,
                (void*)hbrBackground, (void*)hIcon);
    // The lookup adds an empty entry for a new name. If registration fails the entry stays empty,
    // and the next request tries again.
    CString& stored = (*names)[name];
    if (stored.IsEmpty()) {
        WNDCLASSA wc = {};
        wc.style = nClassStyle;
        // The creation hook replaces this procedure with AfxWndProc and keeps it as m_pfnSuper.
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hIcon = hIcon;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.lpszClassName = name;
        if (!AfxRegisterClass(&wc))
            return nullptr;
        stored = name;
    }
    return stored;
}

// The modal result is -1 until EndModalLoop sets one.
CWnd::CWnd()
    : m_hWnd(nullptr), m_nFlags(0), m_pfnSuper(nullptr), m_nModalResult(-1), m_bContinueModal(FALSE) {}

// Only an object that owns its map entry destroys the window; deleting a temporary wrapper leaves
// the window alone. Parts of derived classes are already gone here, so their overrides do not see
// the closing messages.
CWnd::~CWnd() {
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

HWND CWnd::GetSafeHwnd() const { return this ? m_hWnd : nullptr; }

// May return a temporary object, which DeleteTempMap removes at idle time. FromHandlePermanent
// finds only objects joined to the handle by Attach.
CWnd* CWnd::FromHandle(HWND hWnd) { return static_cast<CWnd*>(WindowMap()->FromHandle(hWnd)); }

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    return hWnd ? static_cast<CWnd*>(WindowMap()->LookupPermanent(hWnd)) : nullptr;
}

void CWnd::DeleteTempMap() { WindowMap()->DeleteTemp(); }

// An object holds one window at a time: a null handle or a second Attach without Detach is
// refused.
BOOL CWnd::Attach(HWND hWndNew) {
    if (!hWndNew || m_hWnd)
        return FALSE;
    m_hWnd = hWndNew;
    WindowMap()->SetPermanent(hWndNew, this);
    return TRUE;
}

// The map entry is removed while the handle is still known. The window itself lives on.
HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    WindowMap()->RemovePermanent(hWnd, this);
    m_hWnd = nullptr;
    return hWnd;
}

// Follows the same order as the creation hook: attach, let the object prepare, then swap the
// procedure. The old procedure is kept for DefWindowProc and UnsubclassWindow.
BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
    if (old != AfxWndProc)
        m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    HWND hWnd = ::GetDlgItem(pParent->GetSafeHwnd(), static_cast<int>(nID));
    return hWnd ? SubclassWindow(hWnd) : FALSE;
}

// The procedure is restored first, since Detach clears the handle this needs. The window then goes
// on without the object.
HWND CWnd::UnsubclassWindow() {
    if (m_pfnSuper)
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

// WS_CHILD is added here, so callers need not pass it; top-level windows go through CreateEx.
BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

// Converts the corners to position and size: (10, 20, 110, 70) becomes x 10, y 20, width 100,
// height 50.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    CREATESTRUCTA cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    // PreCreateWindow may change any field or refuse. A refusal still calls PostNcDestroy, so an
    // object that deletes itself there is not leaked, and such an object must not be used after a
    // failed create.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // The hook must surround just this one call, or some other window could take the waiting
    // object.
    AfxHookWindowCreate(this);
    HWND hWnd = CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // If the window did exist but was destroyed during creation, WM_NCDESTROY has already called
    // PostNcDestroy, and a second call must not follow.
    if (!AfxUnhookWindowCreate())
        PostNcDestroy(); // no window was made, so WM_NCDESTROY will never come
    // Tests the local handle, as the object may have deleted itself by now.
    return hWnd != nullptr;
}

// Supplies a class with arrow cursor and window background if the caller named none. System
// colours are passed as a brush with 1 added to their index.
BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(nullptr, (LPCSTR)IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

// Before this returns, WM_NCDESTROY has detached the object, and PostNcDestroy may have deleted
// it.
BOOL CWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

// Objects created with new can override this to delete themselves; nothing here uses them
// afterwards.
void CWnd::PostNcDestroy() {}

BOOL CWnd::PreTranslateMessage(MSG* pMsg) {
    FilterToolTipMessage(pMsg);
    return FALSE;
}

// Offers the message to the target window first and then to each parent, so a dialog can take keys
// meant for its controls. Handles without a permanent object are passed over. hWndStop still gets
// its turn before the walk ends; with null the walk goes to the top.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

// For a subclassed control this is the control's own behaviour, so skipping it for an unhandled
// message would disable the control.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper)
        return CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Replays the message as it arrived. Arguments a handler changed are not seen here.
LRESULT CWnd::Default() {
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

// AfxWndProc records neither time nor position, so they are added on request; they belong to the
// message last taken from the queue. The casts keep the sign, as a screen left of the primary one
// has negative coordinates: 0xFFF6 becomes -10.
const MSG* CWnd::GetCurrentMessage() {
    AFX_THREAD_STATE* state = AfxGetThreadState();
    state->m_lastSentMsg.time = GetMessageTime();
    DWORD pos = GetMessagePos();
    state->m_lastSentMsg.pt.x = (short)LOWORD(pos);
    state->m_lastSentMsg.pt.y = (short)HIWORD(pos);
    return &state->m_lastSentMsg;
}

// Returns TRUE if the command was handled or swallowed. lParam tells the sources apart: it is null
// for menus and accelerators and holds the control's handle otherwise.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    if (!hWndCtrl) {
        // A menu command or an accelerator: a disabled command does not run.
        CTestCmdUI state;
        state.m_nID = nID;
        // Asks the update handler about the command at this moment, since a menu or accelerator
        // may be used before idle time has refreshed its state.
        OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
        if (!state.m_bEnabled)
            return TRUE;
        // Windows puts 0 for a menu and 1 for an accelerator in the high word; both become the one
        // command code.
        nCode = CN_COMMAND;
    } else {
        // The control's own object gets the first chance. The handle comparison keeps a window
        // from reflecting to itself.
        CWnd* pChild = FromHandlePermanent(hWndCtrl);
        if (pChild && pChild->m_hWnd != m_hWnd && pChild->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
        // Id 0 marks reflected notifications in ReflectChildNotify, so it is not routed as a
        // command.
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    CWnd* pChild = FromHandlePermanent(pNMHDR->hwndFrom);
    if (pChild && pChild->m_hWnd != m_hWnd && pChild->OnChildNotify(WM_NOTIFY, 0, lParam, pResult))
        return TRUE;
    AFX_NOTIFY notify = {pResult, pNMHDR};
    // The low word carries the notification code and the high word WM_NOTIFY, which keeps these
    // codes apart from those of WM_COMMAND. NM_CLICK (-2) becomes 0x004EFFFE.
    return OnCmdMsg(static_cast<UINT>(pNMHDR->idFrom), static_cast<int>(MAKELONG(pNMHDR->code, WM_NOTIFY)),
                    &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Sends a parent's notification back to the control that caused it, moved up by WM_REFLECT_BASE so
// that it cannot be confused with one from the control's own children. FALSE lets the parent go on
// with its own handling.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
    case WM_COMMAND:
        // Id 0 stands for the control itself, which need not know the id its parent gave it.
        return OnCmdMsg(0, static_cast<int>(MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND)), nullptr,
                        nullptr);
    case WM_NOTIFY: {
        NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        LRESULT ignored = 0;
        // Handlers write their result through this structure, so it needs a valid target even if
        // the caller wants none.
        AFX_NOTIFY notify = {pResult ? pResult : &ignored, pNMHDR};
        return OnCmdMsg(0, static_cast<int>(MAKELONG(pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY)), &notify,
                        nullptr);
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_HSCROLL:
    case WM_VSCROLL: {
        LRESULT result = 0;
        if (!OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, &result))
            return FALSE;
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC && !result)
            return FALSE; // no brush: the parent decides
        if (pResult)
            *pResult = result;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Tries commands and notifications first, then the child that caused the message, then this
// object's message maps. FALSE sends the message on to DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT ignored = 0;
    if (!pResult)
        pResult = &ignored;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        // A notification without a sender window is left to the default procedure.
        return pNMHDR && pNMHDR->hwndFrom && OnNotify(wParam, lParam, pResult);
    }

    // lookup is the number searched for in the maps, message the one that arrived. They differ for
    // the colour messages, which share a single WM_CTLCOLOR entry.
    UINT lookup = message;
    bool reflectedColor =
        message >= WM_REFLECT_BASE + WM_CTLCOLORMSGBOX && message <= WM_REFLECT_BASE + WM_CTLCOLORSTATIC;
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        CWnd* pChild = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
        if (pChild && pChild->m_hWnd != m_hWnd && pChild->OnChildNotify(message, wParam, lParam, pResult))
            return TRUE;
        lookup = WM_CTLCOLOR;
    } else if (reflectedColor) {
        lookup = WM_REFLECT_BASE + WM_CTLCOLOR;
    } else if ((message == WM_HSCROLL || message == WM_VSCROLL) && lParam) {
        // lParam names a scroll bar control. It is null for the window's own scroll bars, which go
        // straight to the maps.
        CWnd* pChild = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
        if (pChild && pChild->m_hWnd != m_hWnd && pChild->OnChildNotify(message, wParam, lParam, pResult))
            return TRUE;
    } else if (message == WM_DRAWITEM || message == WM_MEASUREITEM || message == WM_COMPAREITEM ||
               message == WM_DELETEITEM) {
        // Owner-drawn controls draw themselves when their object asks for it.
        HWND hCtl = nullptr;
        // A menu has no window to reflect to, so its items stay with this window. WM_MEASUREITEM
        // carries no handle, only an id, hence the lookup through GetDlgItem.
        if (message == WM_DRAWITEM)
            hCtl = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->CtlType == ODT_MENU
                       ? nullptr
                       : reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->hwndItem;
        else if (message == WM_MEASUREITEM)
            hCtl = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)->CtlType == ODT_MENU
                       ? nullptr
                       : ::GetDlgItem(m_hWnd, reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)->CtlID);
        else if (message == WM_COMPAREITEM)
            hCtl = reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam)->hwndItem;
        else
            hCtl = reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)->hwndItem;
        // FromHandlePermanent accepts the null handle of the menu case and gives null, so the
        // search goes on below.
        CWnd* pChild = FromHandlePermanent(hCtl);
        if (pChild && pChild->m_hWnd != m_hWnd && pChild->OnChildNotify(message, wParam, lParam, pResult))
            return TRUE;
    }

    // Goes from the most derived class to its bases, so the first entry found overrides the
    // inherited ones.
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(map->lpEntries, lookup, 0, 0);
        if (entry)
            return DispatchWindowMessage(entry, message, wParam, lParam, pResult);
    }
    return FALSE;
}

// The signature tag of the entry tells which member function type to cast to and how to unpack
// wParam and lParam. A handler whose real signature differs from its tag would get wrong
// arguments, so tags and handlers must change together.
BOOL CWnd::DispatchWindowMessage(const AFX_MSGMAP_ENTRY* entry, UINT message, WPARAM wParam, LPARAM lParam,
                                 LRESULT* pResult) {
    AFX_PMSG pfn = entry->pfn;
    // Unpacked once for the cases that take a point; the others ignore it.
    CPoint point(static_cast<DWORD>(lParam));
    LRESULT result = 0;
    switch (entry->nSig) {
    case AfxSig_vv:
        (this->*reinterpret_cast<void (CWnd::*)()>(pfn))();
        break;
    case AfxSig_lwl:
        result = (this->*reinterpret_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(pfn))(wParam, lParam);
        break;
    case AfxSig_is:
        result = (this->*reinterpret_cast<int (CWnd::*)(LPCREATESTRUCTA)>(pfn))(
            reinterpret_cast<LPCREATESTRUCTA>(lParam));
        break;
    case AfxSig_vwii:
        (this->*reinterpret_cast<void (CWnd::*)(UINT, int, int)>(pfn))(
            static_cast<UINT>(wParam), (short)LOWORD(lParam), (short)HIWORD(lParam));
        break;
    // The short casts keep the sign: a window moved to x = -10 arrives as 0xFFF6.
    case AfxSig_vii:
        (this->*reinterpret_cast<void (CWnd::*)(int, int)>(pfn))((short)LOWORD(lParam),
                                                                 (short)HIWORD(lParam));
        break;
    case AfxSig_bD:
        result = (this->*reinterpret_cast<BOOL (CWnd::*)(CDC*)>(pfn))(
            CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        break;
    case AfxSig_vt:
        (this->*reinterpret_cast<void (CWnd::*)(UINT_PTR)>(pfn))(static_cast<UINT_PTR>(wParam));
        break;
    case AfxSig_vW:
        (this->*reinterpret_cast<void (CWnd::*)(CWnd*)>(pfn))(FromHandle(reinterpret_cast<HWND>(wParam)));
        break;
    case AfxSig_vwp:
        (this->*reinterpret_cast<void (CWnd::*)(UINT, CPoint)>(pfn))(static_cast<UINT>(wParam), point);
        break;
    case AfxSig_vwww:
        (this->*reinterpret_cast<void (CWnd::*)(UINT, UINT, UINT)>(pfn))(static_cast<UINT>(wParam),
                                                                         LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_vwl:
        (this->*reinterpret_cast<void (CWnd::*)(UINT, LPARAM)>(pfn))(static_cast<UINT>(wParam), lParam);
        break;
    case AfxSig_vbw:
        (this->*reinterpret_cast<void (CWnd::*)(BOOL, UINT)>(pfn))(static_cast<BOOL>(wParam),
                                                                   static_cast<UINT>(lParam));
        break;
    case AfxSig_vPOS:
        (this->*reinterpret_cast<void (CWnd::*)(WINDOWPOS*)>(pfn))(reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case AfxSig_vCALC:
        (this->*reinterpret_cast<void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*)>(pfn))(
            static_cast<BOOL>(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
        break;
    case AfxSig_lp:
        result = (this->*reinterpret_cast<LRESULT (CWnd::*)(CPoint)>(pfn))(point);
        break;
    case AfxSig_hDWw:
    case AfxSig_hDw: {
        // Subtracting the first colour message gives the control type: WM_CTLCOLORSTATIC is 0x138,
        // less 0x132 leaves 6, which is CTLCOLOR_STATIC. Reflected messages need their base taken
        // off as well.
        UINT ctlColor = message >= WM_REFLECT_BASE ? message - WM_REFLECT_BASE - WM_CTLCOLORMSGBOX
                                                   : message - WM_CTLCOLORMSGBOX;
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        HBRUSH brush;
        // The parent's handler also gets the control's window; the reflected form does not need
        // it, as the object is the control.
        if (entry->nSig == AfxSig_hDWw)
            brush = (this->*reinterpret_cast<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(pfn))(
                dc, FromHandle(reinterpret_cast<HWND>(lParam)), ctlColor);
        else
            brush = (this->*reinterpret_cast<HBRUSH (CWnd::*)(CDC*, UINT)>(pfn))(dc, ctlColor);
        result = reinterpret_cast<LRESULT>(brush);
        break;
    }
    case AfxSig_vh:
        (this->*reinterpret_cast<void (CWnd::*)(HDROP)>(pfn))(reinterpret_cast<HDROP>(wParam));
        break;
    case AfxSig_bwl:
        result = (this->*reinterpret_cast<BOOL (CWnd::*)(UINT, DWORD_PTR)>(pfn))(
            static_cast<UINT>(wParam), static_cast<DWORD_PTR>(lParam));
        break;
    case AfxSig_vOWNER:
        (this->*reinterpret_cast<void (CWnd::*)(int, LPDRAWITEMSTRUCT)>(pfn))(
            static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        // The handler returns nothing, but the message must report TRUE once it is processed.
        result = TRUE;
        break;
    case AfxSig_vMEASURE:
        (this->*reinterpret_cast<void (CWnd::*)(int, LPMEASUREITEMSTRUCT)>(pfn))(
            static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        result = TRUE;
        break;
    case AfxSig_vwwS:
        (this->*reinterpret_cast<void (CWnd::*)(UINT, UINT, CScrollBar*)>(pfn))(
            LOWORD(wParam), HIWORD(wParam), (CScrollBar*)FromHandle(reinterpret_cast<HWND>(lParam)));
        break;
    case AfxSig_vwwx:
        (this->*reinterpret_cast<void (CWnd::*)(UINT, UINT)>(pfn))(LOWORD(wParam), HIWORD(wParam));
        break;
    case AfxSig_vWp:
        (this->*reinterpret_cast<void (CWnd::*)(CWnd*, CPoint)>(pfn))(
            FromHandle(reinterpret_cast<HWND>(wParam)), point);
        break;
    case AfxSig_bWww:
        result = (this->*reinterpret_cast<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(
            FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_vMMI:
        (this->*reinterpret_cast<void (CWnd::*)(MINMAXINFO*)>(pfn))(reinterpret_cast<MINMAXINFO*>(lParam));
        break;
    // The low word of wParam is the activation state and the high word the minimised flag.
    case AfxSig_vwWb:
        (this->*reinterpret_cast<void (CWnd::*)(UINT, CWnd*, BOOL)>(pfn))(
            LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam));
        break;
    case AfxSig_vb:
        (this->*reinterpret_cast<void (CWnd::*)(BOOL)>(pfn))(static_cast<BOOL>(wParam));
        break;
    case AfxSig_hv:
        result = reinterpret_cast<LRESULT>((this->*reinterpret_cast<HCURSOR (CWnd::*)()>(pfn))());
        break;
    case AfxSig_vMwb:
        (this->*reinterpret_cast<void (CWnd::*)(CMenu*, UINT, BOOL)>(pfn))(
            CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_wv:
        result = (this->*reinterpret_cast<UINT (CWnd::*)()>(pfn))();
        break;
    // The wheel distance is signed: 0xFF88 is -120, one notch towards the user.
    case AfxSig_bwsp:
        result = (this->*reinterpret_cast<BOOL (CWnd::*)(UINT, short, CPoint)>(pfn))(
            LOWORD(wParam), (short)HIWORD(wParam), point);
        break;
    case AfxSig_vwwh:
        (this->*reinterpret_cast<void (CWnd::*)(UINT, UINT, HMENU)>(pfn))(LOWORD(wParam), HIWORD(wParam),
                                                                          reinterpret_cast<HMENU>(lParam));
        break;
    case AfxSig_iwWw:
        result = (this->*reinterpret_cast<int (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(
            FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
        break;
    // An unknown tag counts as not handled, and *pResult stays as it was.
    default:
        return FALSE;
    }
    *pResult = result;
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

// Grows the client rectangle in place to the window rectangle for the current styles. No menu
// height is included.
void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT) {
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, GetExStyle());
}

// These objects never get a window. SetWindowPos recognises them by address and passes the
// matching HWND constant.
const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

BOOL CWnd::ContinueModal() { return m_bContinueModal; }

// The result is stored even if no loop is running. The window is not destroyed here; that is left
// to the caller of RunModalLoop.
void CWnd::EndModalLoop(int nResult) {
    m_nModalResult = nResult;
    if (m_bContinueModal) {
        m_bContinueModal = FALSE;
        PostMessage(WM_NULL); // wakes the loop up
    }
}

// Handles messages until EndModalLoop clears the flag or a quit message arrives. The outer Run is
// suspended meanwhile, and this loop does no idle work.
int CWnd::RunModalLoop(DWORD) {
    m_bContinueModal = TRUE;
    // Counts nested loops for the thread; the decrement below must be reached on every way out of
    // the loop, which is why it ends with break.
    AfxGetThreadState()->m_nModalDepth++;
    while (ContinueModal()) {
        MSG msg;
        BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // A quit request ends the loop and goes on to the loop below.
            PostQuitMessage(static_cast<int>(msg.wParam));
            m_bContinueModal = FALSE;
            break;
        }
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    AfxGetThreadState()->m_nModalDepth--;
    // After a quit this is the value held before, which is -1 if EndModalLoop was never called.
    return m_nModalResult;
}

void CWnd::GetWindowText(CString& rString) const {
    // The length excludes the terminator, hence n + 1 in the next call.
    int n = ::GetWindowTextLengthA(m_hWnd);
    ::GetWindowTextA(m_hWnd, rString.GetBuffer(n), n + 1);
    rString.ReleaseBuffer();
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
    HWND hItem = ::GetDlgItem(m_hWnd, nID);
    // A missing control gives an empty text and length 0.
    int n = hItem ? ::GetWindowTextLengthA(hItem) : 0;
    ::GetDlgItemTextA(m_hWnd, nID, rString.GetBuffer(n), n + 1);
    rString.ReleaseBuffer();
    return rString.GetLength();
}

// Relies on the ids of the group being consecutive. The result is 0 if none is checked.
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (IsDlgButtonChecked(id))
            return id;
    return 0;
}

// The window uses the font without owning it, so the font must outlive that use. Null selects the
// system font.
void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const { return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))); }

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) const {
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep);
}

// Sends to every child from the top of the order down and, with bDeep, to a child's own children
// before the next sibling. It goes by handle, so windows without an object receive the message
// too.
void CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) {
    for (HWND child = ::GetTopWindow(hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::SendMessageA(child, message, wParam, lParam);
        if (bDeep && ::GetTopWindow(child))
            SendMessageToDescendants(child, message, wParam, lParam, bDeep);
    }
}

// Bits are removed before others are added, so a bit in both sets ends up set: 0x5 without 0x1,
// with 0x3, gives 0x7. FALSE means that nothing had to change.
BOOL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD style = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLongA(hWnd, GWL_STYLE, static_cast<LONG>(newStyle));
    // Windows caches frame data, so a changed border shows only after a call with
    // SWP_FRAMECHANGED, which the caller passes in nFlags.
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD style = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_EXSTYLE));
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLongA(hWnd, GWL_EXSTYLE, static_cast<LONG>(newStyle));
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags);
}

// The four marker objects are compared by address, so a copy of one would not be recognised.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    HWND after = pWndInsertAfter == &wndTop         ? HWND_TOP
                 : pWndInsertAfter == &wndBottom    ? HWND_BOTTOM
                 : pWndInsertAfter == &wndTopMost   ? HWND_TOPMOST
                 : pWndInsertAfter == &wndNoTopMost ? HWND_NOTOPMOST
                                                    : pWndInsertAfter->GetSafeHwnd();
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, nFlags);
}

// A RECT is laid out as two points, left-top and right-bottom, so each corner is converted by
// itself.
void CWnd::ClientToScreen(LPRECT lpRect) const {
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(lpRect));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(lpRect) + 1);
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect) + 1);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    // Without an alternate window a child is centred in its parent, and a popup over its owner.
    HWND center = pAlternateOwner
                      ? pAlternateOwner->m_hWnd
                      : ((GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER));
    RECT area, rect;
    ::GetWindowRect(m_hWnd, &rect);
    // A child's position counts from its parent's client area, so that area is used; other windows
    // are placed in screen coordinates.
    if (GetStyle() & WS_CHILD) {
        ::GetClientRect(center, &area);
    } else {
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
        // A hidden or minimised owner has no useful place on the screen, so the work area stays
        // the reference.
        if (center && ::IsWindowVisible(center) && !::IsIconic(center))
            ::GetWindowRect(center, &area);
    }
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // In an area from 0 to 800, a width of 300 gives x = 250.
    int x = (area.left + area.right - width) / 2;
    int y = (area.top + area.bottom - height) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Stops at the first window without WS_CHILD: for a button in a dialog that is the dialog, even if
// a main window owns it.
CWnd* CWnd::GetTopLevelParent() const {
    HWND hWnd = m_hWnd;
    while (hWnd && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    return FromHandle(hWnd);
}

// The search starts above this window, so a frame does not find itself. For a popup GetParent
// returns the owner, so the search continues through owners.
CFrameWnd* CWnd::GetParentFrame() const {
    for (HWND hWnd = ::GetParent(m_hWnd); hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(pWnd);
    }
    return nullptr;
}

// Each device context taken here or by GetWindowDC has to go back through ReleaseDC. The wrapper
// is a temporary object and must not be kept.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }

int CWnd::ReleaseDC(CDC* pDC) { return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0; }

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }

BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr); }

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }

// Sets size and mask itself, so the caller need not prepare the structure.
BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) {
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

// Without a caption the application's name is used. The box is owned by this window, unlike that
// of CWinApp::DoMessageBox, which searches for an owner.
int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
    CWinApp* app = AfxGetApp();
    if (!lpszCaption)
        lpszCaption = app && app->m_pszAppName ? app->m_pszAppName : "";
    return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}

void CWnd::DragAcceptFiles(BOOL bAccept) { ::DragAcceptFiles(m_hWnd, bAccept); }

// Lets the control bars take their edges of the client area in turn and gives the rest to the
// window nIDLeftOver. The bars receive WM_SIZEPARENT with one shared layout, so their order among
// the children decides who gets the outer place.
void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch) {
    AFX_SIZEPARENTPARAMS layout = {};
    layout.bStretch = bStretch;
    if (lpRectClient)
        layout.rect = *lpRectClient;
    else
        ::GetClientRect(m_hWnd, &layout.rect);
    bool query = nFlag & 1; // reposQuery: only measure
    // Collecting the moves lets all windows change place in one step. In a query hDWP stays null
    // and nothing is moved here.
    if (!query)
        layout.hDWP = ::BeginDeferWindowPos(8);
    HWND leftOver = nullptr;
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
        // The remaining window is only noted now, since its space is known after all bars have
        // taken theirs.
        if (id == nIDLeftOver)
            leftOver = child;
        else if (id >= nIDFirst && id <= nIDLast)
            ::SendMessageA(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
    if (query) {
        if (lpRectParam)
            *lpRectParam = layout.rect;
        return;
    }
    // Outside a query lpRectParam gives margins: with 2 on each side, (0, 0, 800, 600) becomes (2,
    // 2, 798, 598).
    if (lpRectParam) {
        RECT& r = layout.rect;
        r.left += lpRectParam->left;
        r.top += lpRectParam->top;
        r.right -= lpRectParam->right;
        r.bottom -= lpRectParam->bottom;
    }
    // DeferWindowPos may return a new handle, or null on failure, so its result replaces the old
    // one and is tested again before the end call.
    if (leftOver && layout.hDWP)
        layout.hDWP = ::DeferWindowPos(layout.hDWP, leftOver, nullptr, layout.rect.left, layout.rect.top,
                                       layout.rect.right - layout.rect.left,
                                       layout.rect.bottom - layout.rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (layout.hDWP)
        ::EndDeferWindowPos(layout.hDWP);
}

// The default handlers.
int CWnd::OnCreate(LPCREATESTRUCTA) { return static_cast<int>(Default()); }
// These take their arguments only to match the message map signatures; an override that calls its
// base with changed values does not alter what Default sends.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
// Default returns the brush the system would choose for the actual colour message.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
void CWnd::OnDropFiles(HDROP) { Default(); }
BOOL CWnd::OnDeviceChange(UINT, DWORD_PTR) { return static_cast<BOOL>(Default()); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnCancelMode() { Default(); }

// Handles the last message a window receives. An override must call this version, or the object
// stays attached to a dead handle.
void CWnd::OnNcDestroy() {
    // The main window of a thread takes the thread's message loop with it.
    CWinThread* thread = AfxGetThread();
    // Cleared before the rest, so idle work and message filtering no longer reach the dying
    // window.
    if (thread && thread->m_pMainWnd == this) {
        thread->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    // The previous procedure needs this message for its own cleanup, so it runs while m_pfnSuper
    // is still set.
    Default();
    // Restores the old procedure only if AfxWndProc is still in place; code that subclassed the
    // window later keeps its own.
    if (m_pfnSuper && reinterpret_cast<WNDPROC>(GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC)) == AfxWndProc)
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    Detach();
    // Must stay last, because an override may delete the object.
    PostNcDestroy();
}

// Gives null on a thread that has neither a thread object nor the application's thread id.
CWnd* AfxGetMainWnd() {
    CWinThread* thread = AfxGetThread();
    return thread ? thread->GetMainWnd() : nullptr;
}
