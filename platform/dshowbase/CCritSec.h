#pragma once

#include <windows.h>

// A recursive lock that remembers its owner, so code can assert that the
// caller holds it (CritCheckIn).
class CCritSec {
public:
    CCritSec();
    ~CCritSec();
    CCritSec(const CCritSec&) = delete;
    CCritSec& operator=(const CCritSec&) = delete;

    void Lock();
    void Unlock();

private:
    friend BOOL WINAPI CritCheckIn(const CCritSec* pcCrit);
    friend BOOL WINAPI CritCheckOut(const CCritSec* pcCrit);
    CRITICAL_SECTION m_CritSec;
    volatile DWORD m_currentOwner;
    DWORD m_lockCount;
};

BOOL WINAPI CritCheckIn(const CCritSec* pcCrit);
BOOL WINAPI CritCheckOut(const CCritSec* pcCrit);

// Holds a CCritSec for the lifetime of a scope.
class CAutoLock {
public:
    explicit CAutoLock(CCritSec* plock) : m_pLock(plock) { m_pLock->Lock(); }
    ~CAutoLock() { m_pLock->Unlock(); }
    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;

protected:
    CCritSec* m_pLock;
};
