/*
 * Checks how a progress action turns clock readings and a progress fraction into passed and
 * remaining seconds. ClockedJob puts plain fields in place of the clock, the fraction and the
 * child, so a case sets the clock, calls StartProgress, moves the clock on and compares exact
 * results without waiting. The last test runs the class on its own clock.
 */
#include "platform/gtest/WineGTest.h"

#include "windowsutils/CWindowsProgressAction.h"

#include <cmath>
#include <limits>

namespace {

// A job on a clock the test sets.
class ClockedJob : public CWindowsProgressAction {
public:
    double GetProgress() override { return progress; }
    CProgressAction* GetChildAction() override { return child; }

    DWORD now = 0;
    double progress = 0.0;
    CProgressAction* child = nullptr;

protected:
    DWORD GetTickCountNow() override { return now; }
};

} // namespace

TEST(CWindowsProgressAction, PassedTimeIsWholeSecondsAcrossAWrap) {
    // Ticks are subtracted as unsigned 32-bit values, then cut to whole seconds: 3999 - 1000 =
    // 2999 gives 2.
    struct {
        DWORD start, now;
        double passed;
    } cases[] = {
        {1000, 1000, 0}, {1000, 3999, 2}, {1000, 4000, 3}, {0xFFFFFC18u, 0x000003E8u, 2}, // wrapped: 2000 ms
    };
    for (const auto& c : cases) {
        ClockedJob job;
        job.now = c.start;
        job.StartProgress();
        EXPECT_EQ(c.start, job.GetStart());
        job.now = c.now;
        EXPECT_EQ(c.passed, job.GetPassedTime()) << c.start << " " << c.now;
    }
}

TEST(CWindowsProgressAction, EstimateRoundsTheRemainingSeconds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The estimate is passed * (1 - progress) / progress, rounded: 30 * 0.75 / 0.25 = 90. Passed
    // time is cut to whole seconds first, so 5999 ms counts as 5 and gives 7.5, hence 8; 5.999
    // would give 9. Zero, negative, NaN or too large progress yields 0.
    struct {
        DWORD passedMs;
        double progress;
        double estimate;
    } cases[] = {
        {30000, 0.25, 90}, {5000, 0.4, 8}, // 7.5 rounds up
        {5999, 0.4, 8},    {1000, 0.8, 0}, // 0.25 rounds down
        {3000, 0.5, 3},    {9000, 1.0, 0},   {1000000, 0.0, 0}, {1000, nan, 0},
        {10000, 1.5, 0},   {10000, -0.5, 0}, {0, 0.5, 0},
    };
    for (const auto& c : cases) {
        ClockedJob job;
        job.now = 50;
        job.StartProgress();
        job.now = 50 + c.passedMs;
        job.progress = c.progress;
        EXPECT_EQ(c.estimate, job.GetEstimateTime()) << c.passedMs << " ms at " << c.progress;
    }
}

TEST(CWindowsProgressAction, DetailTimesComeFromTheChild) {
    ClockedJob job;
    EXPECT_EQ(0.0, job.GetDetailPassedTime());
    EXPECT_EQ(0.0, job.GetDetailEstimateTime());

    ClockedJob child;
    child.now = 0;
    child.StartProgress();
    child.now = 12000;
    child.progress = 0.5;
    // The job itself was never started, so the 12 seconds can only be the child's.
    job.child = &child;
    EXPECT_EQ(12.0, job.GetDetailPassedTime());
    EXPECT_EQ(12.0, job.GetDetailEstimateTime());

    // A child without a clock has no times.
    CProgressAction plain;
    job.child = &plain;
    EXPECT_EQ(0.0, job.GetDetailPassedTime());
    EXPECT_EQ(0.0, job.GetDetailEstimateTime());
}

TEST(CWindowsProgressAction, RealClockStartsAtZero) {
    CWindowsProgressAction job;
    EXPECT_EQ(0u, job.GetStart());
    job.StartProgress();
    EXPECT_EQ(0.0, job.GetPassedTime());
    CWindowsProgressAction copy(job);
    EXPECT_EQ(job.GetStart(), copy.GetStart());
}
