/*
 * Runs threads and their message loops. AfxBeginThread creates a CWinThread and starts it;
 * ThreadEntry records it in the new thread's state and calls either the worker function or
 * InitInstance, Run and ExitInstance. Run alternates idle work with PumpMessage, which offers each
 * message to the window objects before dispatching it. AfxEndThread finally deletes the object,
 * frees the thread state and ends the thread.
 */
#include "platform/mfc/CWinThread.h"

#include "platform/mfc/CWinApp.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread()
    : m_pMainWnd(nullptr), m_pActiveWnd(nullptr), m_bAutoDelete(TRUE), m_hThread(nullptr), m_nThreadID(0),
      m_msgCur(), m_pThreadParams(nullptr), m_pfnThreadProc(nullptr), m_ptCursorLast{-1, -1}, m_nMsgLast(0) {}

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam) : CWinThread() {
    m_pfnThreadProc = pfnThreadProc;
    m_pThreadParams = pParam;
}

// GetCurrentThread returns a pseudo handle that needs no closing. Closing a real handle does not
// stop the thread. The state entry is cleared so that AfxGetThread cannot return a dead object.
CWinThread::~CWinThread() {
    if (m_hThread && m_hThread != GetCurrentThread())
        CloseHandle(m_hThread);
    AFX_THREAD_STATE* state = AfxGetThreadState();
    if (state->m_pThread == this)
        state->m_pThread = nullptr;
}

// The thread state belongs to the running thread, so the object must be recorded here and not by
// the creator. A set m_pfnThreadProc marks a worker thread.
DWORD WINAPI CWinThread::ThreadEntry(LPVOID pParam) {
    CWinThread* thread = static_cast<CWinThread*>(pParam);
    AfxGetThreadState()->m_pThread = thread;
    UINT result;
    if (thread->m_pfnThreadProc) {
        result = thread->m_pfnThreadProc(thread->m_pThreadParams);
    } else if (!thread->InitInstance()) {
        if (thread->m_pMainWnd)
            thread->m_pMainWnd->DestroyWindow();
        result = static_cast<UINT>(thread->ExitInstance());
    } else {
        result = static_cast<UINT>(thread->Run());
    }
    // This may delete the thread object, so only the local result is used. ExitThread does not
    // come back, and the return below just satisfies the signature.
    AfxEndThread(result);
    return result;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    // Started suspended, so the handle and id are stored before the thread can end.
    m_hThread =
        ::CreateThread(lpSecurityAttrs, nStackSize, ThreadEntry, this, CREATE_SUSPENDED, &m_nThreadID);
    if (!m_hThread)
        return FALSE;
    // A caller that asked for a suspended thread must call ResumeThread itself.
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        ::ResumeThread(m_hThread);
    return TRUE;
}

CWnd* CWinThread::GetMainWnd() { return m_pMainWnd; }

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

void CWinThread::Delete() {
    if (m_bAutoDelete)
        delete this;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    // A thread message has no window whose parents could be walked.
    if (!pMsg->hwnd) // a thread message
        return FALSE;
    return CWnd::WalkPreTranslateTree(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, pMsg);
}

BOOL AfxPreTranslateMessage(MSG* pMsg) {
    CWinThread* thread = AfxGetThread();
    if (thread)
        return thread->PreTranslateMessage(pMsg);
    return pMsg->hwnd && CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

// GetMessageA returns 0 for WM_QUIT and -1 on an error; both end the loop.
BOOL CWinThread::PumpMessage() {
    if (::GetMessageA(&m_msgCur, nullptr, 0, 0) <= 0)
        return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

// Tells Run whether to do idle work again after this message. A second WM_MOUSEMOVE at (10, 20)
// answers FALSE, a move to (11, 20) TRUE.
BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
    // Repeated mouse moves at the same place and the system's timers do not end idleness.
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        if (pMsg->message == m_nMsgLast && pMsg->pt.x == m_ptCursorLast.x && pMsg->pt.y == m_ptCursorLast.y)
            return FALSE;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118 /* WM_SYSTIMER */;
}

BOOL CWinThread::OnIdle(LONG lCount) {
    // TRUE asks Run for another call, which arrives with count 1 if no message came in between.
    if (lCount <= 0) {
        CWnd* main = GetMainWnd();
        if (main && main->m_hWnd && main->IsWindowVisible()) {
            main->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
            main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
        }
        return TRUE;
    }
    // Pointers obtained from FromHandle can die here, so they must not be kept beyond the message
    // being handled.
    AfxDeleteTempMaps();
    return FALSE;
}

int CWinThread::Run() {
    BOOL idle = TRUE;
    LONG idleCount = 0;
    for (;;) {
        MSG msg;
        // Idle work goes on only while the queue is empty, and PeekMessageA leaves the message
        // there for PumpMessage. Once OnIdle returns FALSE, PumpMessage waits in GetMessageA.
        while (idle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = FALSE;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                // Idle work restarts from count 0, so command states are refreshed after real
                // input.
                idle = TRUE;
                idleCount = 0;
            }
        } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

CWinThread* AfxGetThread() {
    CWinThread* thread = AfxGetThreadState()->m_pThread;
    if (!thread) {
        // The application object runs the thread that constructed it.
        CWinApp* app = AfxGetApp();
        if (app && app->m_nThreadID == GetCurrentThreadId())
            return app;
    }
    return thread;
}

namespace {

// Starts the thread at its priority; a thread that cannot start is deleted.
CWinThread* StartThread(CWinThread* thread, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                        LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    // Always created suspended, so the priority is in force before the thread runs its first
    // instruction.
    if (!thread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        thread->Delete();
        return nullptr;
    }
    thread->SetThreadPriority(nPriority);
    // With m_bAutoDelete set, the object can be gone as soon as the thread runs. A caller that
    // needs it longer starts it with CREATE_SUSPENDED and clears the flag first.
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        thread->ResumeThread();
    return thread;
}

} // namespace

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    return StartThread(new CWinThread(pfnThreadProc, pParam), nPriority, nStackSize, dwCreateFlags,
                       lpSecurityAttrs);
}

CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    CObject* object = pThreadClass ? pThreadClass->CreateObject() : nullptr;
    if (!object)
        return nullptr;
    // The class is known only at run time, so the cast below needs this check.
    if (!object->IsKindOf(RUNTIME_CLASS(CWinThread))) {
        delete object;
        return nullptr;
    }
    return StartThread(static_cast<CWinThread*>(object), nPriority, nStackSize, dwCreateFlags,
                       lpSecurityAttrs);
}

void AfxEndThread(UINT nExitCode, BOOL bDelete) {
    AFX_THREAD_STATE* state = AfxGetThreadState();
    CWinThread* thread = state->m_pThread;
    if (thread) {
        // Cleared first, so nothing that runs during the deletion finds the object through
        // AfxGetThread.
        state->m_pThread = nullptr;
        if (bDelete)
            thread->Delete();
    }
    AfxFreeThreadState();
    ExitThread(nExitCode);
}
