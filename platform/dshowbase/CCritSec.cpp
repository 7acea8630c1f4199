/*
 * Wraps a Windows critical section and records the holding thread's id and the nesting depth under
 * it.
 */
#include "platform/dshowbase/CCritSec.h"

CCritSec::CCritSec() : m_currentOwner(0), m_lockCount(0) { InitializeCriticalSection(&m_CritSec); }

CCritSec::~CCritSec() { DeleteCriticalSection(&m_CritSec); }

void CCritSec::Lock() {
    EnterCriticalSection(&m_CritSec);
    m_currentOwner = GetCurrentThreadId();
    ++m_lockCount;
}

void CCritSec::Unlock() {
    // Cleared before leaving, because the next owner may write its id once the section is free.
    if (--m_lockCount == 0)
        m_currentOwner = 0;
    LeaveCriticalSection(&m_CritSec);
}

BOOL WINAPI CritCheckIn(const CCritSec* pcCrit) { return pcCrit->m_currentOwner == GetCurrentThreadId(); }

BOOL WINAPI CritCheckOut(const CCritSec* pcCrit) { return pcCrit->m_currentOwner != GetCurrentThreadId(); }
