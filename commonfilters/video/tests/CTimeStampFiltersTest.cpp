/*
 * Sends samples with chosen start and stop times through the time filters and compares the times
 * that reach the sink. Push delivers the samples and returns all times the sink holds, so results
 * add up over several calls until the sink is cleared. Interface settings are made before the
 * chain is built, and the graph must run before the first Push.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/audio/tests/AudioTypes.h"
#include "commonfilters/audio/tests/FilterChain.h"
#include "contracts/FilterInterfaces.h"

#include <uuids.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

// REFERENCE_TIME values, without the alignment attribute a template argument drops.
typedef std::vector<std::pair<int64_t, int64_t>> Times;

// Reads everything the sink has kept, in order of arrival, not just the samples of the latest
// Push.
Times Received(FilterChain& g) {
    Times times;
    for (const CTestSink::Sample& s : g.sink->Samples())
        times.push_back({s.start, s.stop});
    return times;
}

// Pushes samples of the given sizes and times, and returns the times that arrived.
Times Push(FilterChain& g, const Times& in, LONG size = 16) {
    // The content is the same for each sample; only size and times matter to most tests here.
    std::vector<BYTE> data(size, 0x5A);
    for (const auto& t : in)
        EXPECT_EQ(S_OK, g.source->Deliver(data.data(), size, t.first, t.second));
    return Received(g);
}

} // namespace

TEST(CTimeCleanerFilter, PcmBecomesGaplessFromItsByteCountOtherStreamsNeverGoBack) {
    {
        // 44100 Hz 16-bit stereo: 17640 bytes are 0.1 s.
        FilterChain g(CLSID_SelvaneTimeCleaner, WaveType(44100, 2, 16, MEDIASUBTYPE_PCM));
        ASSERT_TRUE(g.Build());
        ASSERT_EQ(S_OK, g.graph.Run());
        // The incoming stops are ignored and each sample lasts 1000000 units by its bytes. The
        // third start, 2000100, is 100 past the previous end and is pulled back to 2000000. The
        // fourth lies 600000 past the end at 3000000, and that gap is kept.
        EXPECT_EQ((Times{{0, 1000000}, {1000000, 2000000}, {2000000, 3000000}, {3600000, 4600000}}),
                  Push(g, {{0, 5}, {1000000, 5}, {2000100, 0}, {3600000, 3600001}}, 17640));
        // A new run starts the history again.
        ASSERT_EQ(S_OK, g.graph.Stop());
        // The sink keeps its samples over a stop, so without this the four times above would come
        // back as well.
        g.sink->Clear();
        ASSERT_EQ(S_OK, g.graph.Run());
        EXPECT_EQ((Times{{500, 1000500}}), Push(g, {{500, 600}}, 17640));
    }
    FilterChain g(CLSID_SelvaneTimeCleaner, VideoType(kColorI420, 8, 8));
    ASSERT_TRUE(g.Build());
    ASSERT_EQ(S_OK, g.graph.Run());
    // The third sample moves to 800000, which is also its stop, so its duration of 100000 is added
    // and it ends at 900000.
    EXPECT_EQ((Times{{0, 400000}, {400000, 800000}, {800000, 900000}, {900000, 1000000}}),
              Push(g, {{0, 400000},
                       {300000, 800000},   // starts before the previous end: moved to it
                       {700000, 800000},   // then not after its start: end is start + its duration
                       {850000, 1000000}}) // still before the last end
    );
}

TEST(CTimeDropperFilter, ContinuousRemovesGapsElseOnlyAfterResync) {
    {
        FilterChain g(CLSID_SelvaneTimeDropper, VideoType(kColorI420, 8, 8));
        ASSERT_TRUE(g.Build());
        ASSERT_EQ(S_OK, g.graph.Run());
        // By default each sample keeps its duration and starts where the one before ended, the
        // first at 0: the third lasts 200000 and runs from 800000 to 1000000.
        EXPECT_EQ((Times{{0, 400000}, {400000, 800000}, {800000, 1000000}}),
                  Push(g, {{5000000, 5400000}, {6000000, 6400000}, {6500000, 6700000}}));
    }
    FilterChain g(CLSID_SelvaneTimeDropper, VideoType(kColorI420, 8, 8));
    ITimeDropper* dropper = g.Interface<ITimeDropper>(IID_ITimeDropper);
    ASSERT_NE(nullptr, dropper);
    EXPECT_EQ(S_OK, dropper->SetContinuous(FALSE));
    ASSERT_TRUE(g.Build());
    ASSERT_EQ(S_OK, g.graph.Run());
    Push(g, {{5000000, 5400000}, {6000000, 6400000}});
    // The next sample is to start at the last end, 6400000. That shifts 9000000 by 2600000, and
    // the same shift takes 9600000 to 7000000, so the later gap of 100000 remains.
    EXPECT_EQ(S_OK, dropper->Resync());
    Times times = Push(g, {{9000000, 9500000}, {9600000, 9700000}});
    EXPECT_EQ((Times{{5000000, 5400000}, {6000000, 6400000}, {6400000, 6900000}, {7000000, 7100000}}), times);
    dropper->Release();
}

TEST(CTimeShifterFilter, StartsTheStreamAtZeroOrShiftsByTheSetAmount) {
    {
        FilterChain g(CLSID_SelvaneTimeShifter, VideoType(kColorI420, 8, 8));
        ASSERT_TRUE(g.Build());
        ASSERT_EQ(S_OK, g.graph.Run());
        Push(g, {{70000000, 70400000}, {70400000, 70800000}});
        // The automatic shift is taken once, not again after a stop.
        ASSERT_EQ(S_OK, g.graph.Stop());
        ASSERT_EQ(S_OK, g.graph.Run());
        // The first start, 70000000, became the shift, and it still applies in the second run:
        // 80000000 arrives as 10000000. The first two times are from before the stop.
        EXPECT_EQ((Times{{0, 400000}, {400000, 800000}, {10000000, 10400000}}),
                  Push(g, {{80000000, 80400000}}));
    }
    FilterChain g(CLSID_SelvaneTimeShifter, VideoType(kColorI420, 8, 8));
    ITimeShifter* shifter = g.Interface<ITimeShifter>(IID_ITimeShifter);
    ASSERT_NE(nullptr, shifter);
    // A set amount is subtracted as it stands and replaces the automatic one, so a start at 0
    // turns negative instead of being held at zero.
    EXPECT_EQ(S_OK, shifter->SetShift(10000000));
    shifter->Release();
    ASSERT_TRUE(g.Build());
    ASSERT_EQ(S_OK, g.graph.Run());
    EXPECT_EQ((Times{{-10000000, -9600000}, {20000000, 20400000}}),
              Push(g, {{0, 400000}, {30000000, 30400000}}));
}

TEST(CTimeSpyFilter, PassesSamplesUnchanged) {
    FilterChain g(CLSID_SelvaneTimeSpy, WaveType(48000, 2, 16, MEDIASUBTYPE_PCM));
    ASSERT_TRUE(g.Build());
    ASSERT_EQ(S_OK, g.graph.Run());
    // The second sample stops before it starts, and even that must pass unaltered.
    EXPECT_EQ((Times{{7, 9}, {5, 3}}), Push(g, {{7, 9}, {5, 3}}));
    EXPECT_EQ(std::vector<BYTE>(16, 0x5A), g.sink->Samples()[0].data);
}
