/*
 * Plays a real clip, named by the environment variable QV_GRAPH_CLIP, through a DirectShow graph
 * made of the wrapper classes, and checks its end, its seeking and what appears on the screen.
 * Build creates the filters, joins their pins from the source towards the renderers and connects
 * the seeker last. A test then gives the graph a window, runs it and pumps messages while it
 * waits, and the graph's messages are collected in mRecorder. TearDown takes the pins apart before
 * the filters and the filters before the graph.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/core/CDirectShowFilter.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/CDirectShowWindow.h"
#include "graphengine/core/CFilterPin.h"
#include "graphengine/core/DirectShowPinUtils.h"
#include "graphengine/core/tests/GraphTestKit.h"
#include "mfcutils/dialogs/tests/ScreenShot.h"

#include <uuids.h>

#include <cstdlib>
#include <memory>
#include <set>

namespace {

// Wine's own filters the clip goes through.
const GUID kSplitter = {0xF9D8D64E, 0xA144, 0x47DC, {0x8E, 0xE0, 0xF5, 0x34, 0x98, 0x37, 0x2C, 0x29}};
const GUID kDefaultVideoRenderer = {
    0x6BC1CFFA, 0x8FC1, 0x4261, {0xAC, 0x22, 0xCF, 0xB4, 0xCC, 0x38, 0xDB, 0x50}};
const GUID kVideoRenderer = {0x70E102B0, 0x5556, 0x11CE, {0x97, 0xC0, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};
const GUID kNullRenderer = {0xC1F400A4, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};

// Null when the variable is not set; SetUp stops the test in that case, so the later uses do not
// check it.
const char* ClipPath() { return getenv("QV_GRAPH_CLIP"); }

// A file source: the one wrapper here that configures its filter after creation.
class CClipSource : public CDirectShowFilter {
public:
    explicit CClipSource(CDirectShowGraph* graph) : CDirectShowFilter(graph, "File Source") {
        SetId(CLSID_AsyncReader, false, false, false);
        mStandardComponent = true;
    }
    // Loads the clip as soon as the filter exists. mLoaded stays E_FAIL if the filter has no
    // IFileSourceFilter, so Build's check for S_OK catches that as well as a failed Load.
    void CompleteCreate() override {
        IFileSourceFilter* source = nullptr;
        if (FAILED(mFilter->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&source))))
            return;
        WCHAR path[MAX_PATH];
        // The length of -1 makes the conversion copy the terminating null too.
        MultiByteToWideChar(CP_ACP, 0, ClipPath(), -1, path, MAX_PATH);
        mLoaded = source->Load(path, nullptr);
        source->Release();
    }
    HRESULT mLoaded = E_FAIL;
};

class CClipFilter : public CDirectShowFilter {
public:
    CClipFilter(CDirectShowGraph* graph, const char* name, const GUID& id, const GUID& fallback = GUID_NULL)
        : CDirectShowFilter(graph, name) {
        SetId(id, false, false, false);
        mFallbackId = fallback;
    }
};

// Source, splitter, video renderer and (for the audio) a null renderer, all
// joined through the wrappers' pins.
class CClipGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(nullptr, ClipPath()) << "QV_GRAPH_CLIP names the clip made for the test";
        CoInitialize(nullptr);
        ASSERT_TRUE(mGraph.Create());
        mGraph.AddListener(&mRecorder);
    }
    // Build adds its pins from the source onwards, so removing them from the back of mPins starts
    // at the renderers' inputs.
    void TearDown() override {
        mGraph.SetVideoWindow(nullptr);
        // Downstream first, as the chains tear down: Wine's splitter drops its
        // output pins when its input goes, and a later disconnection of them hangs.
        while (!mPins.empty())
            mPins.pop_back();
        // Each pin was built on one of these filters as its owner, so they go only when mPins is
        // empty.
        mFilters.clear();
        mGraph.Release();
        CoUninitialize();
    }
    // The fixture owns the pin. The returned pointer stays good while mPins grows, since only the
    // unique_ptr moves. The order of the calls also sets the order of the tear-down, so pins
    // further upstream have to be made first.
    CFilterPin* Pin(CDirectShowFilter* owner, const char* tag, bool input) {
        mPins.emplace_back(new CFilterPin(owner, tag, input));
        return mPins.back().get();
    }
    // Takes ownership of a filter made with new and returns it with its own type, which lets Build
    // read mLoaded from the source.
    template <typename T> T* Add(T* filter) {
        mFilters.emplace_back(filter);
        return filter;
    }
    void Build() {
        CClipSource* source = Add(new CClipSource(&mGraph));
        ASSERT_TRUE(source->Create());
        ASSERT_EQ(S_OK, source->mLoaded);
        CDirectShowFilter* splitter = Add(new CClipFilter(&mGraph, "Splitter", kSplitter));
        ASSERT_TRUE(splitter->Create());
        mRenderer = Add(new CClipFilter(&mGraph, "Video Renderer", mRendererId, kVideoRenderer));
        ASSERT_TRUE(mRenderer->Create());
        CDirectShowFilter* sink = Add(new CClipFilter(&mGraph, "Audio Sink", kNullRenderer));
        ASSERT_TRUE(sink->Create());

        // By direction: the source's one output and the splitter's one input.
        CFilterPin* sourceOut = Pin(source, "", false);
        CFilterPin* splitterIn = Pin(splitter, "", true);
        ASSERT_TRUE(splitterIn->Connect(sourceOut, nullptr));
        // The link was made from the input's side, yet the output's wrapper must know its partner
        // too.
        EXPECT_EQ(splitterIn, sourceOut->GetConnectedPin());

        // By media type: the decoded streams.
        mVideoOut = Pin(splitter, "", false);
        mVideoOut->SetMediaType(MEDIATYPE_Video, GUID_NULL);
        CFilterPin* audioOut = Pin(splitter, "", false);
        audioOut->SetMediaType(MEDIATYPE_Audio, GUID_NULL);
        ASSERT_NE(nullptr, mVideoOut->GetPin());
        ASSERT_NE(nullptr, audioOut->GetPin());
        // Both wrappers have the same owner, direction and empty tag; only the media type tells
        // them apart.
        EXPECT_NE(mVideoOut->GetPin(), audioOut->GetPin());
        EXPECT_TRUE(HasUncompressedVideoType(mVideoOut));
        EXPECT_TRUE(HasPcmAudioType(audioOut));
        WORD width = 0, height = 0;
        double rate = 0, aspect = 0;
        ASSERT_TRUE(GetPinVideoSetting(mVideoOut, width, height, rate, aspect));
        EXPECT_EQ(320, width);
        EXPECT_EQ(240, height);

        // By name: the renderers' inputs.
        CFilterPin* videoIn = Pin(mRenderer, "In", true);
        videoIn->SearchTag("In", true);
        CFilterPin* audioIn = Pin(sink, "In", true);
        audioIn->SearchTag("In", true);
        ASSERT_TRUE(mVideoOut->Connect(videoIn, nullptr));
        ASSERT_TRUE(audioIn->Connect(audioOut, nullptr)) << "input first: the graph puts the output first";
        // The two filters agree on the format between themselves, so either form of the video
        // header is accepted.
        EXPECT_TRUE(mVideoOut->HasFormatType(FORMAT_VideoInfo) ||
                    mVideoOut->HasFormatType(FORMAT_VideoInfo2));

        // Comes after all the links; the tests ask for durations and positions only from here on.
        mGraph.ConnectSeeker();
        ASSERT_TRUE(mGraph.SeekerConnected());
    }
    // The window is a borderless popup, so its client area is the full 320 by 240 of the clip. It
    // is topmost because the screen shot reads the display, where a window lying above would be
    // counted as picture.
    void MakeWindow(CDirectShowWindow& window, int x, int y) {
        ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "Clip", WS_POPUP | WS_VISIBLE, x, y,
                                    320, 240, nullptr, nullptr));
        ::SetWindowPos(window, HWND_TOPMOST, x, y, 320, 240, SWP_SHOWWINDOW);
    }

    CDirectShowGraph mGraph;
    CRecorder mRecorder;
    std::vector<std::unique_ptr<CDirectShowFilter>> mFilters;
    std::vector<std::unique_ptr<CFilterPin>> mPins;
    // Owned by mFilters and null until Build has run, as mVideoOut is with mPins.
    CDirectShowFilter* mRenderer = nullptr;
    // Build reads this when it creates the renderer, so a change has to come before that call.
    GUID mRendererId = kVideoRenderer;
    CFilterPin* mVideoOut = nullptr;
};

// Pixels of the window's client area on screen that are not the window's background.
int ForegroundPixels(const CScreenShot& shot, HWND window, std::set<COLORREF>* colours) {
    RECT client;
    ::GetClientRect(window, &client);
    POINT origin = {0, 0};
    ::ClientToScreen(window, &origin);
    int count = 0;
    // Takes every fourth pixel and keeps 4 pixels off the edges. In a client area of 320 by 240, x
    // runs from 4 to 312 and y from 4 to 232, which makes 78 by 58 points.
    for (int y = 4; y < client.bottom - 4; y += 4)
        for (int x = 4; x < client.right - 4; x += 4) {
            COLORREF c = shot.Pixel(origin.x + x, origin.y + y);
            // CLR_INVALID stands for a point with no colour, so it must not count as picture.
            if (c != RGB(0x40, 0x40, 0x40) && c != CLR_INVALID) {
                ++count;
                if (colours)
                    colours->insert(c);
            }
        }
    return count;
}

} // namespace

TEST_F(CClipGraphTest, RunsToItsEndWithOneEndOfStreamThroughTheWindow) {
    Build();
    CDirectShowWindow window;
    MakeWindow(window, 20, 600);
    mGraph.SetVideoWindow(&window);

    double duration = 0;
    ASSERT_TRUE(mGraph.GetDuration(duration));
    EXPECT_NEAR(2.0, duration, 0.1);

    // Without a reference clock the renderers do not wait for the time stamps, so the clip runs as
    // fast as it can be decoded.
    mGraph.TurnOffReferenceClock();
    HRESULT result = E_FAIL;
    ASSERT_TRUE(mGraph.Play(result)) << std::hex << result;
    ASSERT_TRUE(PumpUntil([&] { return mRecorder.Count(CDirectShowGraph::kEndOfStream) > 0; }, 20000))
        << "no end of stream";
    // Leaves time for a second end of stream to turn up, as there is both a video and an audio
    // stream to finish.
    PumpFor(500);
    EXPECT_EQ(1, mRecorder.Count(CDirectShowGraph::kEndOfStream));
    EXPECT_EQ(0, mRecorder.Count(CDirectShowGraph::kErrorAbort));
    // Not vetoed: stopped and rewound.
    EXPECT_TRUE(mGraph.IsStopped());
    // Starts at a value that fails the check below, so a call that succeeds without writing a
    // position is noticed.
    double position = -1;
    ASSERT_TRUE(mGraph.GetPosition(position));
    EXPECT_NEAR(0.0, position, 0.01);
    EXPECT_EQ(2, mRecorder.Count(CDirectShowGraph::kStateChanged)) << "run, then the stop at the end";
}

TEST_F(CClipGraphTest, VetoedEndOfStreamLeavesTheGraphRunning) {
    Build();
    CDirectShowWindow window;
    MakeWindow(window, 20, 600);
    mGraph.SetVideoWindow(&window);
    // The recorder now sets the flag that comes with the end of stream message, and the graph is
    // expected to keep running until the explicit Stop.
    mRecorder.mVeto = true;
    mGraph.TurnOffReferenceClock();
    HRESULT result;
    ASSERT_TRUE(mGraph.Play(result));
    ASSERT_TRUE(PumpUntil([&] { return mRecorder.Count(CDirectShowGraph::kEndOfStream) > 0; }, 20000));
    PumpFor(300);
    EXPECT_EQ(1, mRecorder.Count(CDirectShowGraph::kEndOfStream));
    EXPECT_TRUE(mGraph.IsPlaying());
    EXPECT_TRUE(mGraph.Stop());
}

TEST_F(CClipGraphTest, SeeksBeforeItRuns) {
    Build();
    CDirectShowWindow window;
    MakeWindow(window, 20, 600);
    mGraph.SetVideoWindow(&window);
    mGraph.SetStop(1.5);
    mGraph.SetPosition(1.0);
    double position = 0, stop = 0, left = 0;
    ASSERT_TRUE(mGraph.GetPosition(position));
    EXPECT_NEAR(1.0, position, 0.05);
    ASSERT_TRUE(mGraph.GetStop(stop));
    EXPECT_NEAR(1.5, stop, 0.001);
    // What is left to play runs from the position to the stop, not to the end of the clip: 1.5 -
    // 1.0 = 0.5 s.
    ASSERT_TRUE(mGraph.GetPlayDuration(left));
    EXPECT_NEAR(0.5, left, 0.05);
    mGraph.TurnOffReferenceClock();
    HRESULT result;
    ASSERT_TRUE(mGraph.Play(result));
    ASSERT_TRUE(PumpUntil([&] { return mRecorder.Count(CDirectShowGraph::kEndOfStream) > 0; }, 20000));
    EXPECT_TRUE(mGraph.IsStopped());
}

TEST_F(CClipGraphTest, VideoWindowShowsADecodedFrameInsideOurWindow) {
    CDirectShowWindow window;
    MakeWindow(window, 700, 100);
    // Text drawn in the window would count as foreground in the first shot.
    window.SetDrawText("");
    PumpFor(300);
    CScreenShot before;
    ASSERT_TRUE(before.Take()) << "xwd could not read the display";
    EXPECT_EQ(0, ForegroundPixels(before, window, nullptr)) << "an empty window shows only its background";

    Build();
    mGraph.SetVideoRenderer(mRenderer);
    mGraph.SetVideoWindow(&window);
    ASSERT_TRUE(mGraph.ShowWindow(true));
    // The renderer's window is a child of ours.
    IVideoWindow* video = nullptr;
    ASSERT_EQ(S_OK, mGraph.GetGraph()->QueryInterface(IID_IVideoWindow, reinterpret_cast<void**>(&video)));
    OAHWND owner = 0;
    video->get_Owner(&owner);
    video->Release();
    EXPECT_EQ(reinterpret_cast<OAHWND>(window.GetSafeHwnd()), owner);
    // A paused renderer shows one frame and holds it, so the picture does not change while the
    // shot is taken. The pause may complete later than the call, hence the wait for IsPaused and
    // then some time to paint.
    mGraph.Pause();
    PumpUntil([&] { return mGraph.IsPaused(); }, 5000);
    PumpFor(700);
    CScreenShot shot;
    ASSERT_TRUE(shot.Take());
    std::set<COLORREF> colours;
    const int shown = ForegroundPixels(shot, window, &colours);
    RECT client;
    ::GetClientRect(window, &client);
    // The number of points ForegroundPixels looks at; adding 3 rounds the division up. For 320 by
    // 240 it is 78 * 58 = 4524, so more than 2262 must show the picture.
    const int sampled = ((client.right - 8 + 3) / 4) * ((client.bottom - 8 + 3) / 4);
    EXPECT_GT(shown, sampled / 2) << "the frame covers the window";
    EXPECT_GT(colours.size(), 5u) << "a test picture, not a flat fill";
    mGraph.Stop();
}
