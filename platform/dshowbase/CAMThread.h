#pragma once

#include "platform/dshowbase/CAMEvent.h"
#include "platform/dshowbase/CCritSec.h"

// A Win32 worker thread that takes one command at a time: CallWorker posts
// a request and waits for the worker's Reply.
class CAMThread {
public:
    explicit CAMThread(HRESULT* phr = NULL);
    virtual ~CAMThread();
    CAMThread(const CAMThread&) = delete;
    CAMThread& operator=(const CAMThread&) = delete;

    // Starts the thread; FALSE when it already runs or cannot start.
    BOOL Create();
    // Sends a request and waits for the worker's reply.
    DWORD CallWorker(DWORD dwParam);
    // Waits for the thread to end and forgets it.
    void Close();
    BOOL ThreadExists() const { return m_hThread != NULL; }

    // On the worker: wait for, peek at and answer requests.
    DWORD GetRequest();
    BOOL CheckRequest(DWORD* pParam);
    void Reply(DWORD dw);
    HANDLE GetRequestHandle() const { return m_EventSend; }
    DWORD GetRequestParam() const { return m_dwParam; }

    virtual DWORD ThreadProc() = 0;

    CCritSec m_AccessLock; // one caller of CallWorker at a time
    CCritSec m_WorkerLock; // held by the worker while it works, if it chooses

private:
    static DWORD WINAPI InitialThreadProc(LPVOID pv);

    CAMEvent m_EventSend;
    CAMEvent m_EventComplete;
    DWORD m_dwParam;
    DWORD m_dwReturnVal;
    HANDLE m_hThread;
    LONG volatile m_lRequested; // set from a request until its reply, with m_EventSend
};
