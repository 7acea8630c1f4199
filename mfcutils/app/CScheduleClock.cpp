/*
 * Runs two independent schedules, start and stop, each made of a flag, a time and a timer. Setting
 * a side re-arms its timer, and each tick checks the remaining time again, then either waits once
 * more or clears the flag and announces the moment. When a setter triggers at once, the reached
 * message goes out before the schedule-changed one.
 */
#include "mfcutils/app/CScheduleClock.h"

CScheduleClock::CScheduleClock() : mStartOn(false), mStopOn(false), mStartTime(0), mStopTime(0) {
    mStartTimer.AddListener(this);
    mStopTimer.AddListener(this);
}

CScheduleClock::CScheduleClock(const CScheduleClock& other)
    : CBroadcaster(other), CListener(other), mStartOn(other.mStartOn), mStopOn(other.mStopOn),
      mStartTime(other.mStartTime), mStopTime(other.mStopTime) {
    // The copy listens to its own timers; it arms them at the next change.
    mStartTimer.AddListener(this);
    mStopTimer.AddListener(this);
}

CScheduleClock& CScheduleClock::operator=(const CScheduleClock& other) {
    if (this == &other)
        return *this;
    // The timers are not assigned: one already running reads the new flag and time at its next
    // tick.
    CBroadcaster::operator=(other);
    mStartOn = other.mStartOn;
    mStopOn = other.mStopOn;
    mStartTime = other.mStartTime;
    mStopTime = other.mStopTime;
    return *this;
}

CScheduleClock::~CScheduleClock() {
    mStartTimer.RemoveListener(this);
    mStopTimer.RemoveListener(this);
}

void CScheduleClock::SetStartTime(CTime& time, bool on) {
    if (on == mStartOn && time == mStartTime)
        return;
    mStartOn = on;
    mStartTime = time;
    ProcessStartTimer();
    Broadcast(kScheduleChanged, this, nullptr);
}

void CScheduleClock::SetStopTime(CTime& time, bool on) {
    if (on == mStopOn && time == mStopTime)
        return;
    mStopOn = on;
    mStopTime = time;
    ProcessStopTimer();
    Broadcast(kScheduleChanged, this, nullptr);
}

bool CScheduleClock::ArmOrTrigger(CTimer& timer, const CTime& time) {
    CTime now = CTime::GetCurrentTime();
    // At 12:00:00 a time of 12:00:24, or one already past, triggers at once; 12:00:25 arms a wait
    // of 25000 ms.
    if (time < now + CTimeSpan(kTriggerMargin))
        return true;
    LONGLONG seconds = (time - now).GetTotalSeconds();
    // Above 2147483 s, nearly 25 days, the wait is capped so the product fits; the tick then finds
    // time left and arms again.
    DWORD wait =
        seconds > static_cast<LONGLONG>(kMaxWait / 1000) ? kMaxWait : static_cast<DWORD>(seconds * 1000);
    timer.Activate(wait);
    return false;
}

void CScheduleClock::ProcessStartTimer() {
    // Activate refuses a timer that is already active, so the old wait has to end first.
    mStartTimer.Deactivate();
    if (mStartOn && ArmOrTrigger(mStartTimer, mStartTime))
        TriggerStart();
}

void CScheduleClock::ProcessStopTimer() {
    mStopTimer.Deactivate();
    if (mStopOn && ArmOrTrigger(mStopTimer, mStopTime))
        TriggerStop();
}

void CScheduleClock::TriggerStart() {
    mStartTimer.Deactivate();
    // Cleared before the broadcast, so a new start time set by a listener is not overwritten
    // afterwards.
    mStartOn = false;
    Broadcast(kStartReached, this, nullptr);
}

void CScheduleClock::TriggerStop() {
    mStopTimer.Deactivate();
    mStopOn = false;
    Broadcast(kStopReached, this, nullptr);
}

CString CScheduleClock::GetText() const {
    CString text;
    // A pending start hides a pending stop; with both off the text is empty.
    if (mStartOn)
        text = "Start recording at: " + mStartTime.Format("%c");
    else if (mStopOn)
        text = "Stop recording at: " + mStopTime.Format("%c");
    return text;
}

bool CScheduleClock::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CTimer::kTimerTick && p == &mStartTimer) {
        ProcessStartTimer();
        return true;
    }
    if (message == CTimer::kTimerTick && p == &mStopTimer) {
        ProcessStopTimer();
        return true;
    }
    return CListener::ListenToMessage(message, p, q);
}
