#pragma once

#include "basicutils/framework/CBroadcaster.h"

#include <windows.h>

// A periodic tick on the user-interface thread, broadcast to the timer's
// listeners. All timers run on the shared hidden "Timers" window; each active
// timer holds one use of it.
class CTimer : public CBroadcaster {
public:
    enum : LONG { kTimerTick = 40002000 }; // p: the timer, q: NULL
    enum : DWORD { kFirstTimerId = 200 };

    CTimer();
    CTimer(const CTimer& other);
    CTimer& operator=(const CTimer& other);
    ~CTimer() override;

    // False when already active, or when the system refuses the timer (then
    // nothing is listed and no use of the window is kept).
    bool Activate(DWORD period);
    void Deactivate();
    bool IsActive() const { return mSystemTimer != 0; }
    DWORD GetTimerId() const { return mTimerId; }
    // The period of the last activation, in milliseconds.
    DWORD GetPeriod() const { return mPeriod; }
    // 200, or one more than the largest id listed.
    static DWORD GetFreeTimerId();

    virtual void OnTimer();

private:
    static void CALLBACK TimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

    UINT_PTR mSystemTimer;
    DWORD mTimerId;
    DWORD mPeriod;
};
