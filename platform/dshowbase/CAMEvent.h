/*
 * Wraps one Win32 event handle, converting to HANDLE so that it can join waits on several objects;
 * copying is deleted so that CloseHandle runs once.
 */
#pragma once

#include <windows.h>

// A Win32 event owned by the object (auto-reset unless asked otherwise).
class CAMEvent {
public:
    explicit CAMEvent(BOOL fManualReset = FALSE, HRESULT* phr = NULL);
    ~CAMEvent();
    CAMEvent(const CAMEvent&) = delete;
    CAMEvent& operator=(const CAMEvent&) = delete;

    operator HANDLE() const { return m_hEvent; }
    void Set() { SetEvent(m_hEvent); }
    void Reset() { ResetEvent(m_hEvent); }
    BOOL Wait(DWORD dwTimeout = INFINITE) {
        // A failed wait gives FALSE, just as a timeout does.
        return WaitForSingleObject(m_hEvent, dwTimeout) == WAIT_OBJECT_0;
    }
    BOOL Check() { return Wait(0); }

protected:
    HANDLE m_hEvent;
};
