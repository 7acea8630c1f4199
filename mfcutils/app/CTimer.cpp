/*
 * Gives each active timer a system timer on one shared hidden window and finds the object for an
 * incoming id through a static list. Activate takes a use of the window, picks an id and lists the
 * object; Deactivate, also called by the destructor, undoes this. No lock is taken around the list
 * here, so timers belong on one thread.
 */
#include "mfcutils/app/CTimer.h"

#include "basicutils/framework/CPointerList.h"
#include "mfcutils/app/CHiddenWindowHolder.h"

namespace {

// The timers that Activate listed, in order of activation.
CPointerList& TimerList() {
    static CPointerList list;
    return list;
}

} // namespace

CTimer::CTimer() : mSystemTimer(0), mTimerId(0), mPeriod(0) {}

// A copy starts inactive: the system timer and the window's use stay with the original.
CTimer::CTimer(const CTimer& other) : CBroadcaster(other), mSystemTimer(0), mTimerId(0), mPeriod(0) {}

CTimer& CTimer::operator=(const CTimer& other) {
    // Only the broadcaster part is copied; this timer stays running or idle as it was.
    CBroadcaster::operator=(other);
    return *this;
}

CTimer::~CTimer() { Deactivate(); }

DWORD CTimer::GetFreeTimerId() {
    DWORD id = kFirstTimerId;
    CPointerList& list = TimerList();
    for (int i = 0; i < list.GetItemCount(); ++i) {
        CTimer* timer = static_cast<CTimer*>(list.GetAt(i));
        // With 200 and 203 listed the result is 204: gaps are not filled, which keeps the ids of
        // listed timers distinct.
        if (timer && timer->mTimerId >= id)
            id = timer->mTimerId + 1;
    }
    return id;
}

bool CTimer::Activate(DWORD period) {
    if (mSystemTimer != 0)
        return false;
    CHiddenWindowHolder& holder = CHiddenWindowHolder::GetTimersHolder();
    holder.Acquire();
    mTimerId = GetFreeTimerId();
    mPeriod = period;
    HWND window = holder.GetSafeHwnd();
    mSystemTimer = window ? ::SetTimer(window, mTimerId, period, TimerProc) : 0;
    if (mSystemTimer == 0) {
        holder.Release();
        return false;
    }
    TimerList().Add(this);
    return true;
}

void CTimer::Deactivate() {
    TimerList().Remove(this);
    if (mSystemTimer == 0)
        return;
    CHiddenWindowHolder& holder = CHiddenWindowHolder::GetTimersHolder();
    ::KillTimer(holder.GetSafeHwnd(), mTimerId);
    mSystemTimer = 0;
    // KillTimer needs the window's handle, so the use of the window is given up only after it.
    holder.Release();
}

void CTimer::OnTimer() { Broadcast(kTimerTick, this, nullptr); }

void CALLBACK CTimer::TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
    CPointerList& list = TimerList();
    for (int i = 0; i < list.GetItemCount(); ++i) {
        CTimer* timer = static_cast<CTimer*>(list.GetAt(i));
        if (timer && timer->mTimerId == id) {
            // OnTimer may delete the timer: nothing of it is touched afterwards.
            timer->OnTimer();
            // Leaving here also matters because the handler may have changed the list being
            // walked.
            return;
        }
    }
}
