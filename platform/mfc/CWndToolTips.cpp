// The tool tips of windows that enable them: one tool-tip control per thread
// holds the tool under the mouse, found by the window's OnToolHitTest, and
// gets the mouse messages of that window relayed.
#include "platform/mfc/CCommonControls.h"
#include "platform/mfc/CWnd.h"

#include <commctrl.h>

struct AFX_TOOLTIP_STATE {
    CToolTipCtrl tip;
    HWND owner = nullptr;      // the top-level window the control belongs to
    HWND lastWindow = nullptr; // the window whose tool the control holds
    LONG_PTR lastHit = -1;
    TTTOOLINFOA lastTool = {};
};

namespace {

// Long tips wrap at this width, in pixels.
const int kMaxTipWidth = 400;

bool IsMouseMessage(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_NCMOUSEMOVE ||
           message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN || message == WM_NCMBUTTONDOWN;
}

// A key hides a tip (buttons do, through the relayed messages).
bool CancelsTip(UINT message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }

void ForgetTool(AFX_TOOLTIP_STATE& state) {
    if (state.lastWindow && state.tip.GetSafeHwnd())
        state.tip.SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&state.lastTool));
    state.lastWindow = nullptr;
    state.lastHit = -1;
    state.lastTool = {};
}

// The thread's control, made for the window's top-level window: a tip shows
// over its owner, and goes with it.
AFX_TOOLTIP_STATE* ToolTipState(HWND window) {
    AFX_THREAD_STATE* thread = AfxGetThreadState();
    if (!thread->m_pToolTipState)
        thread->m_pToolTipState = new AFX_TOOLTIP_STATE;
    AFX_TOOLTIP_STATE* state = thread->m_pToolTipState;
    HWND owner = ::GetAncestor(window, GA_ROOT);
    if (state->tip.GetSafeHwnd() && state->owner == owner)
        return state;
    if (state->tip.GetSafeHwnd())
        state->tip.DestroyWindow();
    state->lastWindow = nullptr;
    state->lastHit = -1;
    state->owner = nullptr;
    // Tips show whether or not the program is the active one.
    if (!state->tip.Create(CWnd::FromHandle(owner), TTS_ALWAYSTIP | TTS_NOPREFIX))
        return nullptr;
    state->owner = owner;
    state->tip.SetMaxTipWidth(kMaxTipWidth);
    return state;
}

} // namespace

void AfxFreeToolTipState(AFX_THREAD_STATE* thread) {
    if (!thread || !thread->m_pToolTipState)
        return;
    if (thread->m_pToolTipState->tip.GetSafeHwnd())
        thread->m_pToolTipState->tip.DestroyWindow();
    delete thread->m_pToolTipState;
    thread->m_pToolTipState = nullptr;
}

void CWnd::EnableToolTips(BOOL bEnable) {
    if (bEnable) {
        m_nFlags |= WF_TOOLTIPS;
        return;
    }
    m_nFlags &= ~WF_TOOLTIPS;
    AFX_TOOLTIP_STATE* state = AfxGetThreadState()->m_pToolTipState;
    if (state && state->lastWindow == m_hWnd)
        ForgetTool(*state);
}

LONG_PTR CWnd::OnToolHitTest(CPoint point, TTTOOLINFOA* pTI) const {
    HWND child = ::ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (!child || child == m_hWnd)
        return -1;
    int id = ::GetDlgCtrlID(child);
    if (id == 0 || id == -1)
        return -1;
    if (pTI) {
        // As a rectangle of this window, so the relayed messages find it.
        pTI->hwnd = m_hWnd;
        pTI->uId = static_cast<UINT_PTR>(id);
        ::GetWindowRect(child, &pTI->rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&pTI->rect), 2);
        pTI->lpszText = LPSTR_TEXTCALLBACKA;
    }
    return id;
}

void CWnd::CancelToolTips() {
    AFX_TOOLTIP_STATE* state = AfxGetThreadState()->m_pToolTipState;
    if (state && state->tip.GetSafeHwnd())
        state->tip.Pop();
}

void CWnd::FilterToolTipMessage(MSG* pMsg) {
    if (!(m_nFlags & WF_TOOLTIPS) || !m_hWnd || !pMsg)
        return;
    if (!IsMouseMessage(pMsg->message)) {
        if (CancelsTip(pMsg->message))
            CancelToolTips();
        return;
    }
    // Only messages of this window or of its children are this window's.
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return;
    CPoint point(pMsg->pt);
    ::ScreenToClient(m_hWnd, &point);
    TTTOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    LONG_PTR hit = OnToolHitTest(point, &tool);
    AFX_TOOLTIP_STATE* state = ToolTipState(m_hWnd);
    if (!state)
        return;
    if (hit != state->lastHit || state->lastWindow != m_hWnd) {
        ForgetTool(*state);
        if (hit == -1)
            return;
        tool.cbSize = sizeof tool;
        tool.uFlags &= ~TTF_IDISHWND;
        if (!tool.hwnd)
            tool.hwnd = m_hWnd;
        if (!state->tip.SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)))
            return;
        state->lastWindow = m_hWnd;
        state->lastHit = hit;
        state->lastTool = tool;
        state->tip.Activate(TRUE);
    }
    if (hit == -1)
        return;
    // The control finds its tool by the window and the point of the message.
    MSG relayed = *pMsg;
    relayed.hwnd = state->lastTool.hwnd;
    CPoint at(pMsg->pt);
    ::ScreenToClient(relayed.hwnd, &at);
    relayed.lParam = MAKELPARAM(at.x, at.y);
    if (relayed.message == WM_NCMOUSEMOVE)
        relayed.message = WM_MOUSEMOVE;
    state->tip.RelayEvent(&relayed);
}
