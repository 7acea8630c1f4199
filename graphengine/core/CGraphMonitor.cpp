/*
 * Records the clock reading of the last position change and reports a stall once the same position
 * has lasted beyond the time-out; the clock is shared by the monitors.
 */
#include "graphengine/core/CGraphMonitor.h"

#include <mmsystem.h>

namespace {

CGraphMonitor::TClock gClock = nullptr;

} // namespace

CGraphMonitor::CGraphMonitor() { Reset(); }

CGraphMonitor::~CGraphMonitor() {}

void CGraphMonitor::Reset() {
    mTimeOut = kDefaultTimeOut;
    mDuration = 0;
    mLastPosition = 0;
    mFirstPosition = true;
    mLastChange = 0;
}

void CGraphMonitor::SetDuration(double seconds) {
    mDuration = seconds;
    mFirstPosition = true;
}

bool CGraphMonitor::SetPosition(double seconds) {
    if (mFirstPosition || seconds != mLastPosition) {
        mFirstPosition = false;
        mLastPosition = seconds;
        mLastChange = Now();
        return true;
    }
    // Unsigned difference: a wrap of the millisecond counter still measures right.
    DWORD now = Now();
    // The smaller direction counts, so 0xFFFFFFF0 to 0x10 is 32 ms, and a reading slightly behind
    // mLastChange is also short.
    DWORD a = now - mLastChange, b = mLastChange - now;
    DWORD elapsed = a < b ? a : b;
    // At 60 seconds, 60000 ms still passes and 60001 does not.
    return elapsed <= mTimeOut * 1000;
}

CGraphMonitor::TClock CGraphMonitor::SetClock(TClock clock) {
    TClock previous = gClock;
    gClock = clock;
    return previous;
}

DWORD CGraphMonitor::Now() { return gClock ? gClock() : timeGetTime(); }
