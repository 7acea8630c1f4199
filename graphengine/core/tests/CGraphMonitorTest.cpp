/*
 * Checks stall detection in CGraphMonitor against a clock that the tests move by hand, so that
 * limits are tested to the millisecond without waiting. A test feeds positions through
 * SetPosition, advances gNow and looks at whether the answer still means moving. The fixture
 * installs the fake clock before a test and puts the previous one back afterwards, because the
 * clock is set for the class and not for one monitor.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/core/CGraphMonitor.h"

namespace {

DWORD gNow = 0;
DWORD WINAPI FakeClock() { return gNow; }

class CGraphMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        gNow = 1000;
        mPrevious = CGraphMonitor::SetClock(FakeClock);
    }
    void TearDown() override { CGraphMonitor::SetClock(mPrevious); }
    CGraphMonitor::TClock mPrevious = nullptr;
};

} // namespace

TEST_F(CGraphMonitorTest, NewMonitorWaitsSixtySecondsForTheFirstPosition) {
    CGraphMonitor monitor;
    EXPECT_EQ(60u, monitor.GetTimeOut());
    EXPECT_EQ(0.0, monitor.GetDuration());
    // The first position is taken whatever it is, even the stored 0.
    EXPECT_TRUE(monitor.SetPosition(0.0));
    gNow += 60000;
    EXPECT_TRUE(monitor.SetPosition(0.0));
    gNow += 1;
    EXPECT_FALSE(monitor.SetPosition(0.0));
}

TEST_F(CGraphMonitorTest, StallBoundaryIsTheTimeOutToTheMillisecond) {
    struct Case {
        DWORD timeOut;
        DWORD elapsed;
        bool moving;
    } cases[] = {
        {30, 29999, true},  {30, 30000, true}, {30, 30001, false}, {60, 60000, true},
        {60, 60001, false}, {0, 0, true},      {0, 1, false},      {60, 3600000, false},
    };
    // The monitor is new in each case but gNow runs on, so only time differences count. With a
    // time-out of 30, 30000 ms still passes and 30001 ms does not.
    for (const Case& c : cases) {
        CGraphMonitor monitor;
        monitor.SetTimeOut(c.timeOut);
        ASSERT_TRUE(monitor.SetPosition(12.5));
        gNow += c.elapsed;
        EXPECT_EQ(c.moving, monitor.SetPosition(12.5)) << c.timeOut << " s after " << c.elapsed << " ms";
    }
}

TEST_F(CGraphMonitorTest, ChangedPositionRenewsTheTimeButTheSamePositionDoesNot) {
    CGraphMonitor monitor;
    monitor.SetTimeOut(10);
    ASSERT_TRUE(monitor.SetPosition(1.0));
    gNow += 9000;
    EXPECT_TRUE(monitor.SetPosition(1.0)); // same: the clock keeps running from the change
    gNow += 9000;
    EXPECT_TRUE(monitor.SetPosition(2.0)); // 18 s after the last change, but it moved
    // The change to 2.0 started a new 10 s span: 10000 ms is within it, 10001 ms is not.
    gNow += 10000;
    EXPECT_TRUE(monitor.SetPosition(2.0));
    gNow += 1;
    EXPECT_FALSE(monitor.SetPosition(2.0));
    // A position going back counts as a change as well.
    EXPECT_TRUE(monitor.SetPosition(1.5));
}

TEST_F(CGraphMonitorTest, NewDurationAfterAStallStartsAfresh) {
    CGraphMonitor monitor;
    monitor.SetTimeOut(5);
    ASSERT_TRUE(monitor.SetPosition(3.0));
    gNow += 5001;
    ASSERT_FALSE(monitor.SetPosition(3.0));
    monitor.SetDuration(120.0);
    EXPECT_EQ(120.0, monitor.GetDuration());
    // The position that has just stalled passes again, and the 5 s count from here.
    EXPECT_TRUE(monitor.SetPosition(3.0));
    gNow += 5000;
    EXPECT_TRUE(monitor.SetPosition(3.0));
    gNow += 1;
    EXPECT_FALSE(monitor.SetPosition(3.0));
}

TEST_F(CGraphMonitorTest, ResetRestoresTheNewMonitor) {
    CGraphMonitor monitor;
    monitor.SetTimeOut(1);
    monitor.SetDuration(9.0);
    monitor.SetPosition(4.0);
    monitor.Reset();
    EXPECT_EQ(60u, monitor.GetTimeOut());
    EXPECT_EQ(0.0, monitor.GetDuration());
    gNow += 59000;
    EXPECT_TRUE(monitor.SetPosition(4.0)); // first again, not the same as before
}

TEST_F(CGraphMonitorTest, ClockWrapDoesNotReadAsAStall) {
    CGraphMonitor monitor;
    monitor.SetTimeOut(60);
    gNow = 0xFFFFF000u;
    ASSERT_TRUE(monitor.SetPosition(7.0));
    // The unsigned difference is 0x2000, or 8192 ms, although the later reading is the smaller
    // number.
    gNow = 0x00001000u; // 8 s later across the wrap
    EXPECT_TRUE(monitor.SetPosition(7.0));
}
