/*
 * Plays a clip repeatedly through each of four platform parsers and checks that the graph stops
 * and rewinds at every end of stream. Build connects the file source to the parser and each parser
 * output to a null renderer of its own. The graph announces its events to a window, so the test
 * pumps messages until the recorder has counted another end. QV_STOP_CLIPS gives the clip folder
 * and is required; QV_STOP_RUNS may change the number of runs. A separate test checks which
 * filters the guard picks for watching.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/CDirectShowWindow.h"
#include "graphengine/core/StGraphStopGuard.h"
#include "graphengine/core/tests/GraphTestKit.h"

#include <uuids.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

const GUID kNullRenderer = {0xC1F400A4, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};

struct SParserCase {
    const char* clip;
    GUID parser;
};

// Wine's parsers, each with a clip of its own format (made by the test's fixture).
const SParserCase kParsers[] = {
    {"clip.mp4", {0xF9D8D64E, 0xA144, 0x47DC, {0x8E, 0xE0, 0xF5, 0x34, 0x98, 0x37, 0x2C, 0x29}}},
    {"clip.avi", {0x1B544C20, 0xFD0B, 0x11CE, {0x8C, 0x63, 0x00, 0xAA, 0x00, 0x44, 0xB5, 0x1E}}},
    {"clip.mp3", {0x336475D0, 0x942A, 0x11CE, {0xA8, 0x70, 0x00, 0xAA, 0x00, 0x2F, 0xEA, 0xB5}}},
    {"clip.wav", {0xD51BD5A1, 0x7548, 0x11CF, {0xA5, 0x20, 0x00, 0x80, 0xC7, 0x7E, 0xF5, 0x8A}}},
};

// A missing variable, a text that is no number, zero and negative values all give 50; "200" gives
// 200.
int Runs() {
    const char* runs = getenv("QV_STOP_RUNS");
    return runs && atoi(runs) > 0 ? atoi(runs) : 50;
}

// The reference belongs to the caller. The pointer stays null when the class cannot be created, so
// callers test it instead of a result code.
IBaseFilter* Create(const GUID& id) {
    IBaseFilter* filter = nullptr;
    CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void**>(&filter));
    return filter;
}

// The pins found keep the reference from Next and the caller must release them; pins of the other
// direction are released here.
std::vector<IPin*> Pins(IBaseFilter* filter, PIN_DIRECTION wanted) {
    std::vector<IPin*> found;
    IEnumPins* pins = nullptr;
    if (FAILED(filter->EnumPins(&pins)))
        return found;
    IPin* pin = nullptr;
    while (pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_DIRECTION direction;
        if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == wanted)
            found.push_back(pin);
        else
            pin->Release();
    }
    pins->Release();
    return found;
}

// A clip read by Wine's file source into one of Wine's parsers, each of its
// streams ending in a null renderer, in the engine's graph with its events
// coming through a window: the engine stops the graph itself at each end.
class CEngineStopTest : public ::testing::TestWithParam<SParserCase> {
protected:
    void SetUp() override {
        const char* folder = getenv("QV_STOP_CLIPS");
        ASSERT_NE(nullptr, folder) << "QV_STOP_CLIPS names the folder of the clips made for the test";
        mClip = std::string(folder) + "\\" + GetParam().clip;
        CoInitialize(nullptr);
        ASSERT_TRUE(mGraph.Create());
        mGraph.AddListener(&mRecorder);
    }
    // The window is taken from the graph before it is destroyed, so that no event is announced to
    // a dead window. The filter references and the graph then go while COM is still open.
    void TearDown() override {
        mGraph.SetVideoWindow(nullptr);
        if (mWindow.GetSafeHwnd())
            mWindow.DestroyWindow();
        for (IBaseFilter* filter : mFilters)
            filter->Release();
        mGraph.Release();
        CoUninitialize();
    }
    // The reference stays in mFilters until TearDown, so callers must not release what they get.
    IBaseFilter* Add(const GUID& id, LPCWSTR name) {
        IBaseFilter* filter = Create(id);
        if (filter) {
            mFilters.push_back(filter);
            mGraph.GetGraph()->AddFilter(filter, name);
        }
        return filter;
    }
    void Build() {
        IBaseFilter* source = Add(CLSID_AsyncReader, L"File Source");
        ASSERT_NE(nullptr, source);
        IFileSourceFilter* file = nullptr;
        ASSERT_EQ(S_OK, source->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&file)));
        WCHAR path[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, mClip.c_str(), -1, path, MAX_PATH);
        const HRESULT loaded = file->Load(path, nullptr);
        file->Release();
        ASSERT_EQ(S_OK, loaded) << mClip;
        IBaseFilter* parser = Add(GetParam().parser, L"Parser");
        ASSERT_NE(nullptr, parser);
        // The parser makes its output pins from the clip it reads, so its input has to be
        // connected before the outputs are listed.
        ConnectFirst(source, parser);
        std::vector<IPin*> outputs = Pins(parser, PINDIR_OUTPUT);
        mStreams = static_cast<int>(outputs.size());
        for (IPin* out : outputs) {
            IBaseFilter* renderer = Add(kNullRenderer, L"Null Renderer");
            std::vector<IPin*> inputs = renderer ? Pins(renderer, PINDIR_INPUT) : std::vector<IPin*>();
            EXPECT_FALSE(inputs.empty());
            if (!inputs.empty()) {
                // ConnectDirect puts no filter in between, so the renderers are the very filters
                // the parser feeds, whose state the guard looks at before it seeks.
                EXPECT_EQ(S_OK, mGraph.GetGraph()->ConnectDirect(out, inputs[0], nullptr));
            }
            for (IPin* in : inputs)
                in->Release();
            out->Release();
        }
        ASSERT_GT(mStreams, 0) << "the parser found no stream in " << mClip;
        mGraph.ConnectSeeker();
        // The window first: each event the graph queues from then on is
        // announced to it, one message an event.
        ASSERT_TRUE(
            mWindow.CreateEx(0, AfxRegisterWndClass(0), "Stop", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr));
        mGraph.SetVideoWindow(&mWindow);
        mGraph.TurnOffReferenceClock();
    }
    // Both lists hold references for all their pins, so all are released and not just the two that
    // were connected.
    void ConnectFirst(IBaseFilter* from, IBaseFilter* to) {
        std::vector<IPin*> outs = Pins(from, PINDIR_OUTPUT), ins = Pins(to, PINDIR_INPUT);
        ASSERT_FALSE(outs.empty());
        ASSERT_FALSE(ins.empty());
        EXPECT_EQ(S_OK, mGraph.GetGraph()->ConnectDirect(outs[0], ins[0], nullptr));
        for (IPin* pin : outs)
            pin->Release();
        for (IPin* pin : ins)
            pin->Release();
    }

    std::string mClip;
    CDirectShowGraph mGraph;
    CDirectShowWindow mWindow;
    CRecorder mRecorder;
    std::vector<IBaseFilter*> mFilters;
    int mStreams = 0;
};

} // namespace

TEST_P(CEngineStopTest, StopsAtEachEndOfTheClipAndRunsAgain) {
    Build();
    {
        // The scope ends this guard and its thread before the first run. Left alive, it would take
        // the stopped renderers for a stop in progress and seek the parser on its own.
        StGraphStopGuard guard(mGraph.GetGraph());
        EXPECT_EQ(1, guard.GetParserCount()) << "the guard watches the parser";
    }
    // The counter belongs to the process and earlier clips may have raised it, so only the
    // difference is this clip's.
    const LONG wakeUps = StGraphStopGuard::GetWakeUps();
    const int runs = Runs();
    for (int run = 0; run < runs; ++run) {
        // Taken before Play, so that an end is noticed however early it arrives.
        const int ends = mRecorder.Count(CDirectShowGraph::kEndOfStream);
        HRESULT result = E_FAIL;
        ASSERT_TRUE(mGraph.Play(result)) << "run " << run << ": " << std::hex << result;
        ASSERT_TRUE(PumpUntil([&] { return mRecorder.Count(CDirectShowGraph::kEndOfStream) > ends; }, 30000))
            << "run " << run << ": no end of stream";
        // The end's own stop has returned: the graph is stopped and rewound.
        ASSERT_TRUE(mGraph.IsStopped()) << "run " << run;
        // Starts at -1, so that a position left unwritten fails the comparison with 0.
        double position = -1;
        ASSERT_TRUE(mGraph.GetPosition(position));
        EXPECT_NEAR(0.0, position, 0.01) << "run " << run;
    }
    // Exactly one end for each run: a repeated event would push the count above the number of
    // runs.
    EXPECT_EQ(runs, mRecorder.Count(CDirectShowGraph::kEndOfStream));
    EXPECT_EQ(0, mRecorder.Count(CDirectShowGraph::kErrorAbort));
    // Only printed, not checked, because the number of wake-ups depends on thread timing.
    std::cout << GetParam().clip << ": " << runs << " runs of " << mStreams << " streams, "
              << StGraphStopGuard::GetWakeUps() - wakeUps << " lost wake-ups given again" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(WineParsers, CEngineStopTest, ::testing::ValuesIn(kParsers),
                         [](const ::testing::TestParamInfo<SParserCase>& info) {
                             std::string name = info.param.clip;
                             // "clip.mp4" becomes "mp4": a test name may hold only letters, digits
                             // and underscores, so the dot has to go.
                             return name.substr(name.find('.') + 1);
                         });

// A graph without the platform's parsers needs no watching.
TEST(StGraphStopGuard, WatchesOnlyThePlatformsParsers) {
    CoInitialize(nullptr);
    IGraphBuilder* graph = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                     reinterpret_cast<void**>(&graph)));
    IBaseFilter* renderer = Create(kNullRenderer);
    ASSERT_NE(nullptr, renderer);
    graph->AddFilter(renderer, L"Null Renderer");
    EXPECT_FALSE(StGraphStopGuard::IsPlatformParser(renderer));
    // The guard is a temporary that ends with the statement, so it holds no references when the
    // filters are released below.
    EXPECT_EQ(0, StGraphStopGuard(graph).GetParserCount());
    EXPECT_EQ(0, StGraphStopGuard(nullptr).GetParserCount());
    // A parser with no stream connected has no stream thread to lose.
    IBaseFilter* parser = Create(kParsers[0].parser);
    ASSERT_NE(nullptr, parser);
    EXPECT_TRUE(StGraphStopGuard::IsPlatformParser(parser));
    graph->AddFilter(parser, L"Parser");
    // The parser is recognised by its class id, but with no connected output the guard gets no
    // seeking interface from it and does not keep it.
    EXPECT_EQ(0, StGraphStopGuard(graph).GetParserCount());
    parser->Release();
    renderer->Release();
    graph->Release();
    CoUninitialize();
}
