#pragma once

#include "basicutils/framework/CBroadcaster.h"

#include <windows.h>

// Tells a stalled conversion: a graph position that has not moved for the
// time-out. The conversion application derives its monitors from it.
class CGraphMonitor : public CListener {
public:
    enum : DWORD { kDefaultTimeOut = 60 };
    // The clock the monitor reads, in milliseconds.
    typedef DWORD(WINAPI* TClock)();

    CGraphMonitor();
    CGraphMonitor(const CGraphMonitor& other) = default;
    CGraphMonitor& operator=(const CGraphMonitor& other) = default;
    ~CGraphMonitor() override;

    void Reset();
    void SetTimeOut(DWORD seconds) { mTimeOut = seconds; }
    DWORD GetTimeOut() const { return mTimeOut; }
    // A new duration makes the next position the first again.
    void SetDuration(double seconds);
    double GetDuration() const { return mDuration; }
    // False once the position has stayed the same for longer than the time-out.
    bool SetPosition(double seconds);

    // Replaces the multimedia timer (tests); null restores it. Returns the previous clock.
    static TClock SetClock(TClock clock);

private:
    static DWORD Now();

    DWORD mTimeOut;
    double mDuration;
    double mLastPosition;
    bool mFirstPosition;
    DWORD mLastChange;
};
