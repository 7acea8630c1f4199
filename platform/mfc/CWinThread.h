/*
 * Declares the thread object and the functions that start, find and end threads. The wrappers act
 * on m_hThread and m_nThreadID, which CreateThread fills in, so they need a started thread; the
 * virtual functions are the steps a user-interface thread can replace.
 */
#pragma once

#include "platform/mfc/CWnd.h"

// The returned value becomes the thread's exit code.
typedef UINT (*AFX_THREADPROC)(LPVOID);

// A Win32 thread with the framework's message loop. A worker thread runs its
// function; a user-interface thread runs InitInstance, Run and ExitInstance.
class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    ~CWinThread() override;

    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0,
                      LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
    DWORD SuspendThread() { return ::SuspendThread(m_hThread); }
    DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
    int GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
    BOOL SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }
    // Fails while the target thread has no message queue yet.
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        return ::PostThreadMessageA(m_nThreadID, message, wParam, lParam);
    }
    operator HANDLE() const { return m_hThread; }

    virtual CWnd* GetMainWnd();
    virtual BOOL InitInstance();
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PumpMessage();
    // Idle-time work: command user interfaces at count 0, temporary objects at 1.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual int ExitInstance();
    virtual void Delete();

    // Destroying this window clears the pointer and posts the quit message (CWnd::OnNcDestroy).
    CWnd* m_pMainWnd;
    CWnd* m_pActiveWnd;
    // When TRUE, Delete frees the object as the thread ends, so it must then come from new.
    BOOL m_bAutoDelete;
    HANDLE m_hThread;
    DWORD m_nThreadID;
    // The message PumpMessage fetched last; after WM_QUIT its wParam is the exit code.
    MSG m_msgCur;
    LPVOID m_pThreadParams;
    AFX_THREADPROC m_pfnThreadProc;

private:
    // Static, because Windows calls a plain function; the object travels as pParam.
    static DWORD WINAPI ThreadEntry(LPVOID pParam);
    // Place and kind of the last mouse move, which IsIdleMessage compares with the next one.
    POINT m_ptCursorLast;
    UINT m_nMsgLast;
};

CWinThread* AfxGetThread();
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                           int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
void AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);
