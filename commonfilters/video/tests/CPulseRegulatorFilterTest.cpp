/*
 * Checks at which times a frame rate regulator passes on video frames and what frame time it
 * announces downstream. Regulate does the work for both tests: it configures the filter, connects
 * it between a source and a sink, plays a list of frames and returns what arrived. Each frame is
 * filled with one byte value, so the output shows which input frame landed in which period.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/audio/tests/FilterChain.h"
#include "contracts/FilterInterfaces.h"

#include <ocidl.h>
#include <uuids.h>

#include <cstdint>
#include <tuple>
#include <vector>

namespace {

// A sample's times and the byte its frame is filled with.
// Start and stop as REFERENCE_TIME values, without its alignment attribute.
typedef std::tuple<int64_t, int64_t, int> Frame;
// Given as both start and stop, it stands for a sample that carries no times.
const REFERENCE_TIME kNoTimes = -1;

bool AcceptVideo(const AM_MEDIA_TYPE& type) { return type.majortype == MEDIATYPE_Video; }

// Reads the format block as a VIDEOINFOHEADER without checking its type or size, so it suits only
// types that carry one.
REFERENCE_TIME FrameTimeOf(const AM_MEDIA_TYPE& type) {
    return reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->AvgTimePerFrame;
}

// A rate of 0 falls back on inputFrameTime, and to 30 fps when that is 0 too. passThrough wins
// over regulate. Times are in units of 100 ns, so 1000000 means 10 fps.
struct Setting {
    double rate;
    BOOL regulate, passThrough;
    REFERENCE_TIME inputFrameTime;
};

std::vector<Frame> Regulate(const Setting& setting, const std::vector<Frame>& in,
                            CMediaType* connected = nullptr) {
    FilterChain g(CLSID_SelvanePulseRegulator,
                  VideoType(kColorI420, 8, 8, false, false, setting.inputFrameTime), AcceptVideo);
    IPulseRegulator* regulator = g.Interface<IPulseRegulator>(IID_IPulseRegulator);
    EXPECT_NE(nullptr, regulator);
    if (!regulator)
        return {};
    // The settings go in before Build because the frame time in the downstream connection follows
    // from the target rate.
    regulator->SetFrameRate(setting.rate);
    regulator->SetRegulation(setting.regulate);
    regulator->SetPassThrough(setting.passThrough);
    regulator->Release();
    EXPECT_TRUE(g.Build());
    if (connected)
        *connected = g.sink->ConnectionType();
    EXPECT_EQ(S_OK, g.graph.Run());
    // One 8x8 I420 frame: 64 luma bytes and two planes of 16, 96 in all.
    std::vector<BYTE> data(8 * 8 * 3 / 2);
    for (const Frame& f : in) {
        std::fill(data.begin(), data.end(), BYTE(std::get<2>(f)));
        EXPECT_EQ(S_OK, g.source->Deliver(data.data(), LONG(data.size()), std::get<0>(f), std::get<1>(f)));
    }
    // Must come before the samples are read: when closing gaps the filter holds a frame until the
    // next start is known, so the last one has no successor to release it.
    EXPECT_EQ(S_OK, g.source->DeliverEndOfStream());
    std::vector<Frame> out;
    for (const CTestSink::Sample& s : g.sink->Samples()) {
        EXPECT_TRUE(s.hasTimes);
        EXPECT_EQ(data.size(), s.data.size());
        // An empty sample becomes -1, which no byte value can match.
        out.push_back(Frame(s.start, s.stop, s.data.empty() ? -1 : s.data[0]));
    }
    return out;
}

} // namespace

TEST(CPulseRegulatorFilter, DeliversOneFramePerPeriodOfTheTargetRate) {
    // At 10 fps, frame 1 fills the period from 0 to 1000000, so frame 2, starting at 600000, is
    // dropped although it runs 100000 into the next period. At 30 fps the period ends are rounded
    // from the exact rate, not summed: the second is 666667, not 2 * 333333. In gap closing the
    // last frame has no next start and takes the length of the one before, 1000000 - 400000 =
    // 600000.
    struct Case {
        const char* what;
        Setting setting;
        std::vector<Frame> in, out;
    } cases[] = {
        {"20 fps from 10 fps repeats each frame",
         {20, TRUE, FALSE, 1000000},
         {Frame(0, 1000000, 1), Frame(1000000, 2000000, 2)},
         {Frame(0, 500000, 1), Frame(500000, 1000000, 1), Frame(1000000, 1500000, 2),
          Frame(1500000, 2000000, 2)}},
        {"frames into filled periods are dropped",
         {10, TRUE, FALSE, 500000},
         {Frame(100000, 600000, 1), Frame(600000, 1100000, 2), Frame(1100000, 1600000, 3),
          Frame(1600000, 2100000, 4)},
         {Frame(0, 1000000, 1), Frame(1000000, 2000000, 3)}},
        {"a late first frame fills the periods from zero",
         {10, TRUE, FALSE, 1000000},
         {Frame(2000000, 2500000, 7)},
         {Frame(0, 1000000, 7), Frame(1000000, 2000000, 7), Frame(2000000, 3000000, 7)}},
        {"a sample without times is one period long",
         {25, TRUE, FALSE, 400000},
         {Frame(kNoTimes, kNoTimes, 3)},
         {Frame(0, 400000, 3)}},
        {"no rate anywhere regulates at 30 fps",
         {0, TRUE, FALSE, 0},
         {Frame(0, 1000000, 5)},
         {Frame(0, 333333, 5), Frame(333333, 666667, 5), Frame(666667, 1000000, 5)}},
        {"pass-through keeps times",
         {20, TRUE, TRUE, 1000000},
         {Frame(100, 200, 1), Frame(150, 160, 2)},
         {Frame(100, 200, 1), Frame(150, 160, 2)}},
        {"gap closing delivers each frame one late, up to the next start",
         {0, FALSE, FALSE, 400000},
         {Frame(0, 1, 1), Frame(400000, 400001, 2), Frame(1000000, 1000001, 3)},
         {Frame(0, 400000, 1), Frame(400000, 1000000, 2), Frame(1000000, 1600000, 3)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, Regulate(c.setting, c.in)) << c.what;
}

TEST(CPulseRegulatorFilter, ConnectsDownstreamWithTheTargetFrameTime) {
    CMediaType connected;
    // No frames are needed, as the type is fixed on connecting. 10000000 / 29.97 rounds to 333667.
    Regulate({29.97, TRUE, FALSE, 400000}, {}, &connected);
    EXPECT_EQ(333667, FrameTimeOf(connected));
    // Without a rate of its own it takes the input's.
    Regulate({0, TRUE, FALSE, 400000}, {}, &connected);
    EXPECT_EQ(400000, FrameTimeOf(connected));

    IBaseFilter* filter = CreateFilter(CLSID_SelvanePulseRegulator);
    ASSERT_NE(nullptr, filter);
    for (REFIID iid : {IID_IPulseRegulator, IID_IPulseRegulator2, IID_IPulseRegulator3}) {
        IPulseRegulator* regulator = Query<IPulseRegulator>(filter, iid);
        ASSERT_NE(nullptr, regulator);
        // Starts at -1 so that a call which leaves the value untouched is not mistaken for the
        // default rate of 0.
        double fps = -1;
        EXPECT_EQ(S_OK, regulator->GetFrameRate(&fps));
        EXPECT_EQ(0.0, fps);
        regulator->Release();
    }
    ISpecifyPropertyPages* pages = Query<ISpecifyPropertyPages>(filter, IID_ISpecifyPropertyPages);
    ASSERT_NE(nullptr, pages);
    CAUUID ids = {};
    ASSERT_EQ(S_OK, pages->GetPages(&ids));
    ASSERT_EQ(1u, ids.cElems);
    EXPECT_TRUE(ids.pElems[0] == CLSID_PulseRegulatorPropertyPage);
    // The caller owns the array that GetPages allocated.
    CoTaskMemFree(ids.pElems);
    pages->Release();
    // A count of 0 shows that every interface obtained above has been released.
    EXPECT_EQ(0u, filter->Release());
}
