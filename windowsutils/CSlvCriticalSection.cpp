/*
 * Wraps a Win32 critical section and a scope lock for it. The scope lock leaves the section in its
 * destructor only if its constructor entered it, so the two calls stay paired.
 */
#include "windowsutils/CSlvCriticalSection.h"

CSlvCriticalSection::CSlvCriticalSection() { InitializeCriticalSection(&mSection); }

CSlvCriticalSection::~CSlvCriticalSection() { DeleteCriticalSection(&mSection); }

int CSlvCriticalSection::Lock() {
    EnterCriticalSection(&mSection);
    return 1;
}

int CSlvCriticalSection::Unlock() {
    LeaveCriticalSection(&mSection);
    return 1;
}

CSlvSingleLock::CSlvSingleLock(CSlvCriticalSection& section, bool lockNow)
    : mSection(&section), mLocked(false) {
    if (lockNow) {
        mSection->Lock();
        mLocked = true;
    }
}

CSlvSingleLock::~CSlvSingleLock() {
    if (mLocked)
        mSection->Unlock();
}
