#pragma once

#include <windows.h>

// A re-entrant Win32 critical section.
class CSlvCriticalSection {
public:
    CSlvCriticalSection();
    CSlvCriticalSection(const CSlvCriticalSection&) = delete;
    CSlvCriticalSection& operator=(const CSlvCriticalSection&) = delete;
    virtual ~CSlvCriticalSection();

    // Both return 1.
    int Lock();
    int Unlock();

private:
    CRITICAL_SECTION mSection;
};

// Holds a section for the lifetime of the object when asked to lock it at once.
class CSlvSingleLock {
public:
    CSlvSingleLock(CSlvCriticalSection& section, bool lockNow);
    CSlvSingleLock(const CSlvSingleLock&) = delete;
    CSlvSingleLock& operator=(const CSlvSingleLock&) = delete;
    virtual ~CSlvSingleLock();

private:
    CSlvCriticalSection* mSection;
    bool mLocked;
};
