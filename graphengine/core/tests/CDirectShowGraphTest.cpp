/*
 * Drives the graph wrapper with test filters and checks play state, events, seeking, frame steps,
 * volume, window binding and aspect ratio. The fixture registers a factory under a class id;
 * creating the filter wrapper in AddTestFilter runs that factory, and only then does the pointer
 * to the test filter become valid. Tests act on mGraph and read the outcome back from the test pin
 * or filter, or from the recorder that listens to the graph. Events travel through a bound window,
 * so those tests pump messages until a count is reached rather than checking at once.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/core/CDirectShowFilter.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/CDirectShowWindow.h"
#include "graphengine/core/CFilterPin.h"
#include "graphengine/core/tests/GraphTestKit.h"

#include <d3d9.h>
#include <evcode.h>
#include <uuids.h>
#include <vmr9.h>

#include <memory>

namespace {

// A filter wrapper over a test filter served by class id.
class CGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitialize(nullptr);
        mFilterId = TestClassId(0x100);
        // The factory reads mSeeking and mFrames when it runs, not when it is registered, so a
        // test must set both before AddTestFilter.
        mRegistration.reset(new CTestClassRegistration(mFilterId, [this] {
            CTestFilter* filter = new CTestFilter(mFilterId, true);
            CTestPin* pin = filter->AddPin(L"Output", PINDIR_OUTPUT);
            if (mSeeking)
                pin->EnableSeeking(mFrames);
            // A bare pointer kept beside the returned one, so that tests can set levels and read
            // the positions the graph wrote.
            mTestFilter = filter;
            return filter;
        }));
        ASSERT_TRUE(mGraph.Create());
        // Attached after Create, so the counts in the tests begin with a graph that already
        // exists.
        mGraph.AddListener(&mRecorder);
    }
    // The pin wrapper points to the filter wrapper and that one to the graph, so they go in
    // reverse order of creation. mGraph is a member and is destroyed only after this method; its
    // interfaces therefore have to be released by hand before CoUninitialize.
    void TearDown() override {
        mPin.reset();
        mFilter.reset();
        mGraph.Release();
        mRegistration.reset();
        CoUninitialize();
    }
    // The test filter in the graph, its output pin wrapped.
    void AddTestFilter() {
        mFilter.reset(new CDirectShowFilter(&mGraph, "Test Source"));
        // The id has to be set before Create, which finds the class by it and so runs the factory.
        mFilter->SetId(mFilterId, false, false, false);
        ASSERT_TRUE(mFilter->Create());
        mPin.reset(new CFilterPin(mFilter.get(), "Output", false));
        ASSERT_NE(nullptr, mPin->GetPin());
    }
    // Takes the place of AddTestFilter and must not follow it: the flags set here reach the pin
    // only while the factory builds it.
    void ConnectTestSeeker(bool frames) {
        mSeeking = true;
        mFrames = frames;
        AddTestFilter();
        mGraph.ReconnectSeeker(mPin.get());
        ASSERT_TRUE(mGraph.SeekerConnected());
    }
    // Valid only after AddTestFilter; index 0 is the single output pin the factory adds.
    CTestPin* TestPin() { return mTestFilter->Pin(0); }
    // Sends an event into the graph as a filter would.
    void Notify(LONG code, LONG_PTR p1, LONG_PTR p2) {
        // The sink is the graph's own, so the event passes through its queue and default handling
        // before the wrapper sees it.
        IMediaEventSink* sink = nullptr;
        ASSERT_EQ(S_OK,
                  mGraph.GetGraph()->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void**>(&sink)));
        sink->Notify(code, p1, p2);
        sink->Release();
    }
    void MakeWindow(CDirectShowWindow& window) {
        ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "Video", WS_POPUP | WS_VISIBLE, 40,
                                    40, 160, 120, nullptr, nullptr));
    }

    GUID mFilterId;
    std::unique_ptr<CTestClassRegistration> mRegistration;
    CTestFilter* mTestFilter = nullptr;
    bool mSeeking = false, mFrames = false;
    CDirectShowGraph mGraph;
    CRecorder mRecorder;
    std::unique_ptr<CDirectShowFilter> mFilter;
    std::unique_ptr<CFilterPin> mPin;
};

} // namespace

TEST_F(CGraphTest, CreateOnAnExistingGraphKeepsIt) {
    IGraphBuilder* first = mGraph.GetGraph();
    ASSERT_NE(nullptr, first);
    EXPECT_NE(nullptr, mGraph.GetControl());
    EXPECT_NE(nullptr, mGraph.GetEvents());
    // A second Create reports false and leaves the pointers alone. Only after Release, which
    // clears them, can the same object build a graph again.
    EXPECT_FALSE(mGraph.Create());
    EXPECT_EQ(first, mGraph.GetGraph());
    mGraph.Release();
    EXPECT_EQ(nullptr, mGraph.GetGraph());
    EXPECT_EQ(nullptr, mGraph.GetControl());
    EXPECT_TRUE(mGraph.Create());
}

TEST_F(CGraphTest, StateChangesAreBroadcastOnlyWhenTheyHappen) {
    AddTestFilter();
    EXPECT_TRUE(mGraph.IsStopped());
    EXPECT_FALSE(mGraph.Stop()); // already stopped
    EXPECT_EQ(0, mRecorder.Count(CDirectShowGraph::kStateChanged));

    HRESULT result = E_FAIL;
    EXPECT_TRUE(mGraph.Play(result));
    EXPECT_TRUE(SUCCEEDED(result));
    EXPECT_TRUE(mGraph.IsPlaying());
    result = 12345;
    EXPECT_FALSE(mGraph.Play(result)); // running: nothing happens, result untouched
    EXPECT_EQ(12345, result);
    EXPECT_EQ(1, mRecorder.Count(CDirectShowGraph::kStateChanged));

    EXPECT_TRUE(mGraph.Pause());
    EXPECT_TRUE(mGraph.IsPaused());
    EXPECT_FALSE(mGraph.Pause());
    EXPECT_TRUE(mGraph.Stop());
    EXPECT_TRUE(mGraph.IsStopped());
    // Three changes by now: play, pause and stop. The refused first Stop and the repeated Play and
    // Pause add nothing.
    EXPECT_EQ(3, mRecorder.Count(CDirectShowGraph::kStateChanged));

    // Without Create the calls refuse, and IsStopped is false as well, so a false there does not
    // mean that something is playing.
    CDirectShowGraph empty;
    EXPECT_FALSE(empty.Play(result));
    EXPECT_FALSE(empty.Pause());
    EXPECT_FALSE(empty.Stop());
    EXPECT_FALSE(empty.IsStopped());
}

TEST_F(CGraphTest, EventsArriveOnlyThroughABoundWindowWithPointerSizedParameters) {
    AddTestFilter();
    // On a 64-bit build both values need more than 32 bits, and the second also needs its sign;
    // passing either through a 32-bit variable on the way would change it.
    const LONG_PTR big1 = static_cast<LONG_PTR>(0x123456789ALL),
                   big2 = static_cast<LONG_PTR>(-0x7654321012LL);
    CDirectShowWindow window;
    MakeWindow(window);
    ASSERT_TRUE(mGraph.SetVideoWindow(&window));
    Notify(EC_USER + 8, big1, big2);
    ASSERT_TRUE(PumpUntil([&] { return mRecorder.Count(CDirectShowGraph::kGraphEvent) == 1; }, 3000));
    EXPECT_EQ(EC_USER + 8, mRecorder.mEventCode);
    EXPECT_EQ(big1, mRecorder.mEventParam1);
    EXPECT_EQ(big2, mRecorder.mEventParam2);

    // An abort has a message of its own, so the count of general events has to stay at 1.
    Notify(EC_ERRORABORT, E_FAIL, 0);
    ASSERT_TRUE(PumpUntil([&] { return mRecorder.Count(CDirectShowGraph::kErrorAbort) == 1; }, 3000));
    EXPECT_EQ(1, mRecorder.Count(CDirectShowGraph::kGraphEvent));

    mGraph.SetVideoWindow(nullptr);
    Notify(EC_USER + 9, 1, 2);
    // The absence of an event cannot be waited for, so the loop is pumped for a fixed time before
    // the count is compared.
    PumpFor(200);
    EXPECT_EQ(1, mRecorder.Count(CDirectShowGraph::kGraphEvent)) << "no window bound, no events";
}

TEST_F(CGraphTest, EndOfStreamStopsTheGraphUnlessAListenerVetoes) {
    AddTestFilter();
    CDirectShowWindow window;
    MakeWindow(window);
    mGraph.SetVideoWindow(&window);
    // The graph's own completion counting needs running renderers: let the
    // test's completion through as it is.
    ASSERT_EQ(S_OK, mGraph.GetEvents()->CancelDefaultHandling(EC_COMPLETE));
    // The vetoed round comes first and must leave the graph playing; the round without a veto must
    // end with it stopped.
    for (bool veto : {true, false}) {
        mRecorder.mMessages.clear();
        mRecorder.mVeto = veto;
        HRESULT result;
        ASSERT_TRUE(mGraph.Play(result));
        Notify(EC_COMPLETE, S_OK, 0);
        ASSERT_TRUE(PumpUntil([&] { return mRecorder.Count(CDirectShowGraph::kEndOfStream) == 1; }, 3000));
        // Leaves time for a second end-of-stream message or a late stop to show itself before the
        // state is compared.
        PumpFor(100);
        EXPECT_EQ(1, mRecorder.Count(CDirectShowGraph::kEndOfStream));
        EXPECT_EQ(veto, mGraph.IsPlaying()) << "veto " << veto;
        EXPECT_EQ(!veto, mGraph.IsStopped()) << "veto " << veto;
        // Needed after the vetoed round, where the graph still runs and the next Play would return
        // false. In the other round it changes nothing.
        mGraph.Stop();
    }
    // The local window is destroyed before the fixture's graph, so the binding is undone while
    // both exist.
    mGraph.SetVideoWindow(nullptr);
}

TEST_F(CGraphTest, SeekerThroughAPinIsBroadcastAndReleasedFirst) {
    ConnectTestSeeker(false);
    EXPECT_EQ(1, mRecorder.Count(CDirectShowGraph::kSeekerConnected));
    mGraph.ReconnectSeeker(nullptr); // nothing for no pin
    EXPECT_TRUE(mGraph.SeekerConnected());
    mGraph.ConnectSeeker(); // connected already: nothing
    EXPECT_EQ(1, mRecorder.Count(CDirectShowGraph::kSeekerConnected));
    mGraph.DisconnectSeeker();
    EXPECT_FALSE(mGraph.SeekerConnected());
    EXPECT_EQ(1, mRecorder.Count(CDirectShowGraph::kSeekerReleased));
    // With no seeker connected this does nothing, and the release count stays at 1.
    mGraph.DisconnectSeeker();
    EXPECT_EQ(1, mRecorder.Count(CDirectShowGraph::kSeekerReleased));
    mGraph.ConnectSeeker(); // the graph's own
    EXPECT_TRUE(mGraph.SeekerConnected());
    // Releasing the graph also lets go of a connected seeker and broadcasts it, which makes the
    // second release message.
    mGraph.Release();
    EXPECT_EQ(2, mRecorder.Count(CDirectShowGraph::kSeekerReleased));
}

TEST_F(CGraphTest, PositionsAreSecondsThroughTheSeeker) {
    double seconds = -1;
    EXPECT_FALSE(mGraph.GetPosition(seconds)) << "no seeker";
    ConnectTestSeeker(false);
    // Media time counts units of 100 ns, 10,000,000 to the second, so 123456789 units are
    // 12.3456789 s.
    TestPin()->mDuration = 123456789;
    ASSERT_TRUE(mGraph.GetDuration(seconds));
    EXPECT_DOUBLE_EQ(12.3456789, seconds);
    EXPECT_EQ(2, TestPin()->mDurationReadings) << "a stable duration is read twice";

    // 1.23456789 s is 12345678.9 units. The position drops the fraction and the stop rounds it up,
    // so the two end one unit apart, and the play duration below is 0.0000001 s.
    mGraph.SetPosition(1.23456789);
    EXPECT_EQ(12345678, TestPin()->mCurrent) << "truncated";
    mGraph.SetStop(1.23456789);
    EXPECT_EQ(12345679, TestPin()->mStop) << "rounded";
    ASSERT_TRUE(mGraph.GetPosition(seconds));
    EXPECT_DOUBLE_EQ(1.2345678, seconds);
    ASSERT_TRUE(mGraph.GetPlayDuration(seconds));
    EXPECT_NEAR(0.0000001, seconds, 1e-12);
    mGraph.ResetPosition();
    EXPECT_EQ(0, TestPin()->mCurrent);
}

TEST_F(CGraphTest, PlayDurationStaysInsideTheDuration) {
    ConnectTestSeeker(false);
    TestPin()->mDuration = 100000000; // 10 s
    TestPin()->mCurrent = 30000000;
    // The stop is counted from the current position: 3 s + 2.5 s = 5.5 s, or 55000000 units. The
    // position itself must not move.
    mGraph.SetPlayDuration(2.5);
    EXPECT_EQ(30000000, TestPin()->mCurrent);
    EXPECT_EQ(55000000, TestPin()->mStop);
    // A marker value that shows whether the next call writes a stop at all.
    TestPin()->mStop = 1;
    mGraph.SetPlayDuration(7.0); // 3 + 7 is not before the end: nothing changes
    EXPECT_EQ(1, TestPin()->mStop);
}

TEST_F(CGraphTest, GrowingDurationIsReadABoundedNumberOfTimes) {
    ConnectTestSeeker(false);
    // No two readings agree here, so only the limit of kDurationReadings can end the repetition.
    TestPin()->mDurationGrowth = 400000; // 40 ms more at every reading
    double seconds = 0;
    // The unsigned difference stays right even if the tick counter wraps between the two calls.
    const DWORD start = GetTickCount();
    ASSERT_TRUE(mGraph.GetDuration(seconds));
    const DWORD elapsed = GetTickCount() - start;
    EXPECT_EQ(int(CDirectShowGraph::kDurationReadings), TestPin()->mDurationReadings);
    EXPECT_LT(elapsed, 3000u);
    // Each reading adds its 40 ms before it is returned, the first included, so n readings from a
    // start of 2 s end at 2.0 + 0.04 * n.
    EXPECT_DOUBLE_EQ(2.0 + 0.04 * CDirectShowGraph::kDurationReadings, seconds) << "the last reading";
}

TEST_F(CGraphTest, FrameStepsMoveOneFrameAndStopAtTheFirst) {
    ConnectTestSeeker(true);
    // A frame lasts 400000 units, or 40 ms. The test starts at frame 2, goes forward to 3, then
    // back through 2 and 1 to 0.
    TestPin()->mCurrent = 2 * 400000;
    EXPECT_TRUE(mGraph.StepForward());
    EXPECT_EQ(3 * 400000, TestPin()->mCurrent);
    EXPECT_TRUE(mGraph.StepBackward());
    EXPECT_TRUE(mGraph.StepBackward());
    EXPECT_TRUE(mGraph.StepBackward());
    EXPECT_EQ(0, TestPin()->mCurrent);
    EXPECT_TRUE(mGraph.StepBackward()) << "at frame 0: true, no move";
    EXPECT_EQ(0, TestPin()->mCurrent);
    // Positions elsewhere are taken as media time. If a step left another time format set on the
    // seeker, later reads and writes would be in the wrong unit.
    GUID format;
    TestPin()->GetTimeFormat(&format);
    EXPECT_TRUE(format == TIME_FORMAT_MEDIA_TIME) << "media time restored";
}

TEST_F(CGraphTest, SourcesWithoutFramesStepAFifteenthOfASecond) {
    ConnectTestSeeker(false);
    TestPin()->mCurrent = 10000000;
    EXPECT_TRUE(mGraph.StepForward());
    // A fifteenth of 10,000,000 units is 666666.67, and the fraction is dropped: 10000000 + 666666
    // = 10666666.
    EXPECT_EQ(10666666, TestPin()->mCurrent);
    EXPECT_TRUE(mGraph.StepBackward());
    EXPECT_TRUE(mGraph.StepBackward());
    // Two steps back take off about 1333333 units; the tolerance of 2 allows for the fraction lost
    // in each step.
    EXPECT_NEAR(9333333, TestPin()->mCurrent, 2);
    // Less than one step from the start: 300000 - 666666 would be negative, so the position is
    // held at 0.
    TestPin()->mCurrent = 300000;
    EXPECT_TRUE(mGraph.StepBackward());
    EXPECT_EQ(0, TestPin()->mCurrent) << "not before the start";
}

TEST_F(CGraphTest, VolumeFollowsASineCurveBetweenSilenceAndFull) {
    BYTE volume = 77;
    EXPECT_FALSE(CDirectShowGraph().GetVolume(volume));
    AddTestFilter();
    // Levels are hundredths of a decibel. Anything from -5000 down reads as 0, and just above that
    // as at least 1. Between, the values fit an arcsine: -1500 lies 3500/5000 = 0.7 up the range,
    // and the arcsine of 0.7 is 0.49 of a quarter turn, hence 49.
    const struct {
        LONG level;
        BYTE volume;
    } reads[] = {{-10000, 0}, {-5000, 0}, {-4999, 1}, {-1500, 49}, {-100, 87}, {0, 100}};
    for (const auto& r : reads) {
        mTestFilter->mVolume = r.level;
        ASSERT_TRUE(mGraph.GetVolume(volume));
        EXPECT_EQ(r.volume, volume) << r.level;
    }
    // The way back fits a sine, with levels in steps of 100. For 50, sin 45° = 0.707 gives about
    // -1464, written as -1500; for 1 it gives about -4921, written as -4900. Volumes above 100
    // count as full. Writing 50 and reading it back gives 49, so the two directions are not exact
    // inverses.
    const struct {
        BYTE volume;
        LONG level;
    } writes[] = {{0, -5000}, {50, -1500}, {99, 0}, {100, 0}, {150, 0}, {255, 0}, {1, -4900}};
    for (const auto& w : writes) {
        mGraph.SetVolume(w.volume);
        EXPECT_EQ(w.level, mTestFilter->mVolume) << int(w.volume);
    }
}

TEST_F(CGraphTest, WindowAndGraphBindEachOtherAndUnbindWhenEitherGoes) {
    CDirectShowWindow window;
    MakeWindow(window);
    EXPECT_TRUE(mGraph.SetVideoWindow(&window));
    EXPECT_EQ(&mGraph, window.GetGraph());
    EXPECT_EQ(&window, mGraph.GetVideoWindow());
    EXPECT_TRUE(mGraph.SetVideoWindow(&window));

    CDirectShowGraph other;
    ASSERT_TRUE(other.Create());
    // Binding works from the window's side too, and it moves the window: the old graph must lose
    // its pointer as the new one gains it.
    window.SetGraph(&other);
    EXPECT_EQ(&window, other.GetVideoWindow());
    EXPECT_EQ(nullptr, mGraph.GetVideoWindow()) << "the first graph forgot the window";
    {
        CDirectShowWindow second;
        MakeWindow(second);
        // A graph holds one window, so binding a second pushes the first out, and the first must
        // forget the graph as well.
        other.SetVideoWindow(&second);
        EXPECT_EQ(nullptr, window.GetGraph());
        EXPECT_EQ(&other, second.GetGraph());
    }
    EXPECT_EQ(nullptr, other.GetVideoWindow()) << "a destroyed window unbinds itself";
    {
        // Neither side keeps the other alive. Whichever is destroyed first has to clear the
        // pointer held by the other, or that pointer would dangle.
        CDirectShowGraph shortLived;
        shortLived.Create();
        shortLived.SetVideoWindow(&window);
    }
    EXPECT_EQ(nullptr, window.GetGraph()) << "a destroyed graph unbinds its window";
}

TEST_F(CGraphTest, RendererAspectRatioFollowsTheKeepFlag) {
    // Wine's mixing renderer answers the aspect-ratio control of its kind.
    const GUID mixingRenderer9 = {
        0x51B4ABF3, 0x748F, 0x4E3B, {0xA2, 0x76, 0xC8, 0x28, 0x33, 0x0E, 0x92, 0x6A}};
    CDirectShowFilter renderer(&mGraph, "Video Renderer");
    renderer.SetId(mixingRenderer9, false, false, false);
    ASSERT_TRUE(renderer.Create());
    IVMRAspectRatioControl9* control = nullptr;
    ASSERT_EQ(S_OK, renderer.GetFilter()->QueryInterface(IID_IVMRAspectRatioControl9,
                                                         reinterpret_cast<void**>(&control)));
    // A marker that is no valid mode, so a query that writes nothing would fail the comparison.
    DWORD mode = 99;
    mGraph.SetVideoRenderer(&renderer);
    control->GetAspectRatioMode(&mode);
    EXPECT_EQ(DWORD(VMR9ARMode_LetterBox), mode) << "kept by default";
    mGraph.SetKeepAspectRatio(false);
    control->GetAspectRatioMode(&mode);
    EXPECT_EQ(DWORD(VMR9ARMode_LetterBox), mode) << "the flag takes effect at the next configuration";
    mGraph.ConfigureAspectRatio();
    control->GetAspectRatioMode(&mode);
    EXPECT_EQ(DWORD(VMR9ARMode_None), mode);
    // Drops the graph's hold on the renderer's aspect-ratio control. The test keeps its own
    // reference to it and can still read that the mode stays unchanged.
    mGraph.SetVideoRenderer(nullptr);
    mGraph.SetKeepAspectRatio(true);
    mGraph.ConfigureAspectRatio();
    control->GetAspectRatioMode(&mode);
    EXPECT_EQ(DWORD(VMR9ARMode_None), mode) << "released with the renderer";
    control->Release();
}
