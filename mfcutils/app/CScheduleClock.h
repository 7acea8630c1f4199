#pragma once

#include "basicutils/framework/CBroadcaster.h"
#include "mfcutils/app/CTimer.h"

#include <afx.h>

// Announces a scheduled start time and a scheduled stop time. A side whose
// moment is less than 25 s away triggers at once; otherwise its timer waits
// (at most 0x7FFFFFFF ms at a time) and checks again.
class CScheduleClock : public CBroadcaster, public CListener {
public:
    // Broadcast with the clock as first parameter and NULL as second.
    enum : LONG { kScheduleChanged = 86653401, kStartReached = 86653402, kStopReached = 86653403 };
    enum : LONG { kTriggerMargin = 25 };    // seconds
    enum : DWORD { kMaxWait = 0x7FFFFFFF }; // milliseconds

    // Both sides off; both times at 0 (1970-01-01 00:00:00 UTC).
    CScheduleClock();
    CScheduleClock(const CScheduleClock& other);
    CScheduleClock& operator=(const CScheduleClock& other);
    ~CScheduleClock() override;

    void SetStartTime(CTime& time, bool on);
    void SetStopTime(CTime& time, bool on);
    bool StartTimerOn() const { return mStartOn; }
    bool StopTimerOn() const { return mStopOn; }
    CTime GetStartTime() const { return mStartTime; }
    CTime GetStopTime() const { return mStopTime; }
    CTimer& GetStartTimer() { return mStartTimer; }
    CTimer& GetStopTimer() { return mStopTimer; }

    void ProcessStartTimer();
    void ProcessStopTimer();
    void TriggerStart();
    void TriggerStop();
    CString GetText() const;

    bool ListenToMessage(LONG message, void* p, void* q) override;

private:
    // Triggers at once or arms the timer for the wait until the time.
    bool ArmOrTrigger(CTimer& timer, const CTime& time);

    bool mStartOn;
    bool mStopOn;
    CTime mStartTime;
    CTime mStopTime;
    CTimer mStartTimer;
    CTimer mStopTimer;
};
