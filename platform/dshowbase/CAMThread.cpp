#include "platform/dshowbase/CAMThread.h"

CAMThread::CAMThread(HRESULT* phr)
    : m_EventSend(TRUE, phr), m_EventComplete(FALSE, phr), m_dwParam(0), m_dwReturnVal(0), m_hThread(NULL),
      m_lRequested(0) {}

CAMThread::~CAMThread() { Close(); }

DWORD WINAPI CAMThread::InitialThreadProc(LPVOID pv) {
    CAMThread* pThread = static_cast<CAMThread*>(pv);
    return pThread->ThreadProc();
}

BOOL CAMThread::Create() {
    CAutoLock lock(&m_AccessLock);
    if (ThreadExists())
        return FALSE;
    DWORD threadId;
    m_hThread = CreateThread(NULL, 0, InitialThreadProc, this, 0, &threadId);
    return m_hThread != NULL;
}

DWORD CAMThread::CallWorker(DWORD dwParam) {
    CAutoLock lock(&m_AccessLock);
    if (!ThreadExists())
        return (DWORD)E_FAIL;
    m_dwParam = dwParam;
    InterlockedExchange(&m_lRequested, 1);
    m_EventSend.Set();
    // A worker that ends without replying must not leave the caller waiting.
    HANDLE handles[2] = {m_EventComplete, m_hThread};
    if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0)
        return (DWORD)E_FAIL;
    return m_dwReturnVal;
}

void CAMThread::Close() {
    HANDLE hThread = (HANDLE)InterlockedExchangePointer((PVOID*)&m_hThread, NULL);
    if (hThread != NULL) {
        WaitForSingleObject(hThread, INFINITE);
        CloseHandle(hThread);
    }
}

DWORD CAMThread::GetRequest() {
    m_EventSend.Wait();
    return m_dwParam;
}

BOOL CAMThread::CheckRequest(DWORD* pParam) {
    // A streaming worker asks once a sample; while nothing is asked the flag
    // answers in-process, sparing the wineserver a wait on the event.
    if (!InterlockedCompareExchange(&m_lRequested, 0, 0) || !m_EventSend.Check())
        return FALSE;
    if (pParam != NULL)
        *pParam = m_dwParam;
    return TRUE;
}

void CAMThread::Reply(DWORD dw) {
    m_dwReturnVal = dw;
    // The request is answered: the next Check or Get waits for a new one.
    m_EventSend.Reset();
    InterlockedExchange(&m_lRequested, 0);
    m_EventComplete.Set();
}
