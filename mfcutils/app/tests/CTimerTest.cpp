/*
 * Exercises the timer classes: plain timers, one-shot delayed calls, a clock with a start and a
 * stop time, and an icon that steps through a list. Ticks arrive through the thread's message
 * loop, so the tests pump messages with PumpUntil or PumpFor and then read what a recording
 * listener heard. Active timers share one hidden window whose holder keeps a use count. The
 * fixture expects that count to be back at 0 after each test.
 */
#include "mfcutils/app/CTimer.h"
#include "mfcutils/app/CDelayedFunction.h"
#include "mfcutils/app/CHiddenWindowHolder.h"
#include "mfcutils/app/CIconRotator.h"
#include "mfcutils/app/CScheduleClock.h"
#include "mfcutils/app/tests/AppTestSupport.h"
#include "platform/gtest/WineGTest.h"

namespace {

const DWORD kLong = 100000; // a period that never ticks during a test

class CTimerTest : public ::testing::Test {
protected:
    // Runs after the locals of the test body are destroyed, so a timer still active at the end of
    // a test has to give up its use of the window in its destructor.
    void TearDown() override { EXPECT_EQ(0, CHiddenWindowHolder::GetTimersHolder().GetUseCount()); }
};

TEST_F(CTimerTest, IdsFollowTheLargestListedOneAndRestartWhenNoneIsListed) {
    CTimer a, b, c, d;
    ASSERT_TRUE(a.Activate(kLong));
    ASSERT_TRUE(b.Activate(kLong));
    ASSERT_TRUE(c.Activate(kLong));
    EXPECT_EQ(200u, a.GetTimerId());
    EXPECT_EQ(201u, b.GetTimerId());
    EXPECT_EQ(202u, c.GetTimerId());
    b.Deactivate();
    // The gap left by 201 is not filled: the largest listed id is 202, so d gets 203. Once c and d
    // are gone the largest is 200, and b gets 201 again.
    ASSERT_TRUE(d.Activate(kLong));
    EXPECT_EQ(203u, d.GetTimerId());
    c.Deactivate();
    d.Deactivate();
    ASSERT_TRUE(b.Activate(kLong)); // a (200) is still listed
    EXPECT_EQ(201u, b.GetTimerId());
    a.Deactivate();
    b.Deactivate();
    ASSERT_TRUE(a.Activate(kLong));
    EXPECT_EQ(200u, a.GetTimerId());
}

TEST_F(CTimerTest, SecondActivateIsRefusedAndKeepsTheFirstPeriod) {
    CTimer timer;
    ASSERT_TRUE(timer.Activate(kLong));
    // The refused call may neither replace the period nor take a second use of the window, so the
    // count below stays 1.
    EXPECT_FALSE(timer.Activate(10));
    EXPECT_EQ(kLong, timer.GetPeriod());
    EXPECT_EQ(1, CHiddenWindowHolder::GetTimersHolder().GetUseCount());
}

TEST_F(CTimerTest, TimersWindowExistsWhileATimerIsActive) {
    CHiddenWindowHolder& holder = CHiddenWindowHolder::GetTimersHolder();
    EXPECT_EQ(nullptr, holder.GetWindow());
    CTimer a, b;
    a.Activate(kLong);
    HWND window = holder.GetSafeHwnd();
    ASSERT_NE(nullptr, window);
    char title[32] = "";
    GetWindowTextA(window, title, sizeof title); // other test programs may have one too
    EXPECT_STREQ("Timers", title);
    b.Activate(kLong);
    // b still uses the window, so this release must leave it alive; the release by b is the last
    // and destroys it.
    a.Deactivate();
    EXPECT_TRUE(IsWindow(window));
    b.Deactivate();
    b.Deactivate(); // harmless when inactive
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(nullptr, holder.GetWindow());
    // The holder has to make a new window on demand after the old one was destroyed.
    a.Activate(kLong);
    EXPECT_TRUE(IsWindow(holder.GetSafeHwnd()));
}

TEST_F(CTimerTest, TicksAreBroadcastUntilDeactivated) {
    CTimer timer, other;
    CRecordingListener listener;
    timer.AddListener(&listener);
    // With a second timer listed, a tick has to be matched to its own timer, which the check of
    // h.p below confirms.
    other.Activate(kLong);
    ASSERT_TRUE(timer.Activate(20));
    ASSERT_TRUE(PumpUntil([&] { return listener.heard.size() >= 3; }));
    timer.Deactivate();
    for (const SHeard& h : listener.heard) {
        EXPECT_EQ(CTimer::kTimerTick, h.message);
        EXPECT_EQ(&timer, h.p);
        EXPECT_EQ(nullptr, h.q);
    }
    size_t heard = listener.heard.size();
    // 100 ms is five periods of 20 ms, enough for a timer that was still running to show up as
    // extra entries.
    PumpFor(100);
    EXPECT_EQ(heard, listener.heard.size());
}

// Written by DelayedTarget. The counter outlives a test, so a test that uses it sets it to 0
// first.
LPARAM gCalledA, gCalledB;
int gCalls;

int DelayedTarget(LPARAM a, LPARAM b) {
    gCalledA = a;
    gCalledB = b;
    ++gCalls;
    return 0;
}

TEST_F(CTimerTest, DelayedCallRunsOnceFromTheMessageLoopAfterTheCallerReturns) {
    gCalls = 0;
    int marker = 0;
    CDelayedFunction::Run(DelayedTarget, 5, reinterpret_cast<LPARAM>(&marker));
    // The caller keeps running without a message loop: nothing happens yet.
    Sleep(50);
    EXPECT_EQ(0, gCalls);
    ASSERT_TRUE(PumpUntil([] { return gCalls > 0; }));
    // Keeps the loop going after the first call, so that a repeating timer would push the count
    // past 1.
    PumpFor(60);
    EXPECT_EQ(1, gCalls);
    EXPECT_EQ(5, gCalledA);
    EXPECT_EQ(reinterpret_cast<LPARAM>(&marker), gCalledB);
}

TEST_F(CTimerTest, KeptDelayedFunctionFiresOnceAndCanBeArmedAgain) {
    gCalls = 0;
    // The object is on the stack and is armed again below, so it has to outlive its own firing.
    CDelayedFunction call(false);
    call.SetFunction(DelayedTarget, 1, 2);
    ASSERT_TRUE(call.Activate(10));
    ASSERT_TRUE(PumpUntil([] { return gCalls == 1; }));
    EXPECT_FALSE(call.IsActive());
    PumpFor(60);
    EXPECT_EQ(1, gCalls);
    // With a null function the timer still fires and disarms itself, but calls nothing: gCalls
    // stays at 1.
    call.SetFunction(nullptr, 0, 0);
    ASSERT_TRUE(call.Activate(10));
    ASSERT_TRUE(PumpUntil([&] { return !call.IsActive(); }));
    EXPECT_EQ(1, gCalls);
}

class CScheduleClockTest : public CTimerTest {
protected:
    CScheduleClockTest() { clock.AddListener(&listener); }
    // The clock is a member of the fixture and is still alive here, so its timers are stopped by
    // hand before the base class checks that the use count is 0.
    void TearDown() override {
        clock.GetStartTimer().Deactivate();
        clock.GetStopTimer().Deactivate();
        CTimerTest::TearDown();
    }
    CTime In(LONGLONG seconds) { return CTime::GetCurrentTime() + CTimeSpan(seconds); }

    CScheduleClock clock;
    CRecordingListener listener;
};

TEST_F(CScheduleClockTest, StartInThePastOrWithinTheMarginTriggersBeforeTheChange) {
    // An hour ago, now, and 20 seconds ahead all count as reached. The clock announces the start
    // first and the change of schedule second, and leaves the start side switched off with no
    // timer running.
    for (LONGLONG ahead : {-3600LL, 0LL, 20LL}) {
        listener.heard.clear();
        CTime start = In(ahead);
        clock.SetStartTime(start, true);
        std::vector<LONG> expected = {CScheduleClock::kStartReached, CScheduleClock::kScheduleChanged};
        EXPECT_EQ(expected, listener.Messages()) << ahead;
        EXPECT_FALSE(clock.StartTimerOn());
        EXPECT_FALSE(clock.GetStartTimer().IsActive());
        EXPECT_EQ(&clock, listener.heard[0].p);
    }
}

TEST_F(CScheduleClockTest, LaterStartWaitsForItsTimeAndCapsTheWait) {
    CTime start = In(100);
    clock.SetStartTime(start, true);
    EXPECT_EQ(std::vector<LONG>{CScheduleClock::kScheduleChanged}, listener.Messages());
    EXPECT_TRUE(clock.StartTimerOn());
    ASSERT_TRUE(clock.GetStartTimer().IsActive());
    // 100 seconds are 100000 ms. CTime holds whole seconds, so the clock may tick over between In
    // and SetStartTime, which explains the lower bound of 99000.
    EXPECT_GE(clock.GetStartTimer().GetPeriod(), 99000u);
    EXPECT_LE(clock.GetStartTimer().GetPeriod(), 100000u);

    // 30 days are 2,592,000,000 ms, more than the longest single wait, so the timer is set to
    // kMaxWait and has to be armed again when that runs out.
    CTime stop = In(30LL * 24 * 3600);
    clock.SetStopTime(stop, true);
    ASSERT_TRUE(clock.GetStopTimer().IsActive());
    EXPECT_EQ(CScheduleClock::kMaxWait, clock.GetStopTimer().GetPeriod());

    // A tick long before the time arms the timer again instead of triggering.
    listener.heard.clear();
    // Plays the part of the stop timer by handing the clock its tick directly, as a real one would
    // take far too long.
    clock.ListenToMessage(CTimer::kTimerTick, &clock.GetStopTimer(), nullptr);
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_TRUE(clock.GetStopTimer().IsActive());
    EXPECT_TRUE(clock.StopTimerOn());

    // The same setting again changes nothing; switching off disarms.
    clock.SetStopTime(stop, true);
    EXPECT_TRUE(listener.heard.empty());
    clock.SetStopTime(stop, false);
    EXPECT_EQ(std::vector<LONG>{CScheduleClock::kScheduleChanged}, listener.Messages());
    EXPECT_FALSE(clock.GetStopTimer().IsActive());
}

TEST_F(CScheduleClockTest, TextNamesTheArmedSide) {
    EXPECT_EQ(CString(""), clock.GetText());
    CTime stop = In(3600);
    clock.SetStopTime(stop, true);
    EXPECT_EQ("Stop recording at: " + stop.Format("%c"), clock.GetText());
    // The stop time is still set, but with both sides armed the text names the start.
    CTime start = In(1800);
    clock.SetStartTime(start, true);
    EXPECT_EQ("Start recording at: " + start.Format("%c"), clock.GetText());
}

TEST_F(CTimerTest, IconRotatorStepsThroughItsIcons) {
    CIconRotator rotator;
    CRecordingListener listener;
    rotator.AddListener(&listener);
    EXPECT_EQ(0u, rotator.GetId());
    EXPECT_EQ(nullptr, rotator.GetIcon());
    rotator.SetRotate(true); // no icons: nothing to time
    EXPECT_FALSE(rotator.GetTimer().IsActive());
    rotator.SetRotate(false);
    EXPECT_TRUE(listener.heard.empty());

    for (DWORD id : {31, 32, 33})
        rotator.AddIcon(id);
    EXPECT_EQ(31u, rotator.GetId());
    // Switching on steps at once, from 31 to 32, without waiting for the first tick.
    rotator.SetRotate(true);
    EXPECT_EQ(32u, rotator.GetId());
    EXPECT_EQ(333u, rotator.GetTimer().GetPeriod());
    ASSERT_EQ(1u, listener.heard.size());
    EXPECT_EQ(CIconRotator::kIconChanged, listener.heard[0].message);
    EXPECT_EQ(&rotator, listener.heard[0].p);

    // Goes from 32 to 33; the next call wraps to 31. With the step made by SetRotate that makes
    // three announcements.
    rotator.Advance();
    rotator.Advance(); // past the last icon: back to the first
    EXPECT_EQ(31u, rotator.GetId());
    rotator.SetRotate(false); // already on the first icon: no change to announce
    EXPECT_EQ(3u, listener.heard.size());
    EXPECT_FALSE(rotator.GetTimer().IsActive());

    // Index 2 is the last of the three icons, so the step made by SetRotate(true) has to wrap to
    // index 0.
    rotator.SetCurrent(2);
    rotator.SetRotate(true); // past the last icon again
    rotator.SetRotate(false);
    EXPECT_EQ(0, rotator.GetCurrent());

    rotator.Reset();
    EXPECT_EQ(0, rotator.GetIconCount());
    EXPECT_EQ(nullptr, rotator.GetIcon());
}

TEST_F(CTimerTest, RotatingIconsFollowTheTimer) {
    CIconRotator rotator;
    for (DWORD id : {1, 2, 3, 4, 5})
        rotator.AddIcon(id);
    CRecordingListener listener;
    rotator.AddListener(&listener);
    rotator.SetRotate(true);
    // The first change comes from SetRotate itself, so four of them need three ticks of 333 ms,
    // about a second.
    ASSERT_TRUE(PumpUntil([&] { return listener.heard.size() >= 4; }));
    rotator.SetRotate(false);
}

} // namespace
