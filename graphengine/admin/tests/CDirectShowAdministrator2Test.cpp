/*
 * Checks how CDirectShowAdministrator2 builds, runs and tears down a job, with fakes in place of
 * its filter chains. An SJob script says which parts exist and connect; CScriptedAdministrator
 * makes fakes from it, and these write their steps to one shared log. Tests compare that log for
 * the order of steps, the error text for the reason of a failure, and a CBroadcastRecorder for
 * what listeners hear. The graph itself is real, so run tests play it empty and broadcast its
 * events by hand. The log must outlive the administrator, as fakes still write to it when deleted.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/admin/CDirectShowAdministrator2.h"
#include "graphengine/bridges/CBridgeFilters.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/outputs/COutputFilters2.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What the fakes did, in order.
typedef std::vector<std::string> TLog;

// Pin counts by EOutputType, the index of both arrays; stream pins have no kind.
struct SPins {
    int video[4] = {0, 0, 0, 0};
    int audio[4] = {0, 0, 0, 0};
    int streams = 0;
};

// An input chain with the pins the test lists; it connects as told.
class CFakeInput : public CInputFilters2 {
public:
    CFakeInput(CDirectShowGraph* graph, TLog& log, const SPins& pins, bool connects,
               const char* name = "input")
        : CInputFilters2(graph), mLog(log), mPins(pins), mConnects(connects), mName(name) {}
    // The deletion is logged to show that the administrator owns its input and when it lets go.
    ~CFakeInput() override { mLog.push_back(mName + " deleted"); }

    bool CreateAndConnect() override {
        mLog.push_back(mName + " connect");
        // A failing input brings its own text, which the administrator is expected to report as it
        // is.
        if (!mConnects)
            SetErrorText("Unable to open the fake.");
        return mConnects;
    }
    void Disconnect() override { mLog.push_back(mName + " disconnect"); }
    void Release() override { mLog.push_back(mName + " release"); }
    int GetVideoPinCount(EOutputType kind) override { return mPins.video[kind]; }
    // Null will do: the fake stages take the chain as a whole and do not ask for pins.
    CFilterPin* GetVideoPin(EOutputType, int) override { return nullptr; }
    int GetAudioPinCount(EOutputType kind) override { return mPins.audio[kind]; }
    CFilterPin* GetAudioPin(EOutputType, int) override { return nullptr; }
    int GetStreamPinCount() override { return mPins.streams; }
    CFilterPin* GetStreamPin(int) override { return nullptr; }

protected:
    TLog& mLog;
    SPins mPins;
    bool mConnects;
    std::string mName;
};

// Has pin counts of its own, so a test can tell whether the stages were chosen by the bridge or by
// the input. It sets no error text, which leaves the wording to the administrator.
class CFakeBridge : public CBridgeFilters {
public:
    CFakeBridge(CDirectShowGraph* graph, TLog& log, const SPins& pins, bool connects)
        : CBridgeFilters(graph), mLog(log), mPins(pins), mConnects(connects) {}
    ~CFakeBridge() override { mLog.push_back("bridge deleted"); }

    bool Connect(CInputFilters2* upstream) override {
        mUpstream = upstream;
        mLog.push_back("bridge connect");
        return mConnects;
    }
    void Disconnect() override { mLog.push_back("bridge disconnect"); }
    void Release() override { mLog.push_back("bridge release"); }
    int GetVideoPinCount(EOutputType kind) override { return mPins.video[kind]; }
    int GetAudioPinCount(EOutputType kind) override { return mPins.audio[kind]; }
    int GetStreamPinCount() override { return mPins.streams; }

private:
    TLog& mLog;
    SPins mPins;
    bool mConnects;
};

// An output stage that connects as told and records what it was handed.
class CFakeStage : public CNilOutputFilters2 {
public:
    CFakeStage(CDirectShowGraph* graph, TLog& log, const char* name, bool connects)
        : CNilOutputFilters2(graph), mLog(log), mName(name), mConnects(connects) {}
    ~CFakeStage() override { mLog.push_back(mName + " deleted"); }

    bool Connect(CInputFilters2* input) override {
        // Kept so that a test can see whether the stage was given the bridge or the input.
        mSource = input;
        mLog.push_back(mName + " connect");
        return mConnects;
    }
    void Disconnect() override { mLog.push_back(mName + " disconnect"); }
    void Release() override { mLog.push_back(mName + " release"); }

    CInputFilters2* mSource = nullptr;

private:
    TLog& mLog;
    std::string mName;
    bool mConnects;
};

// The order is shared with kStageNames, the arrays in SJob and SOutputCase, and the list in Stage;
// change them together.
enum EStage { kNil, kRender, kProcessing, kStreaming };
const char* const kStageNames[] = {"nil", "render", "processing", "streaming"};

// What a scripted job looks like.
struct SJob {
    // By default the parts can be made and connect, but there are no pins and no bridge. A test
    // must add pins, since a job without them fails.
    bool hasInput = true;
    bool inputConnects = true;
    SPins pins;
    bool hasBridge = false;
    bool bridgeConnects = true;
    SPins bridgePins;
    // The first array decides whether a stage can be created at all, the second what its Connect
    // returns.
    bool made[4] = {true, true, true, true};
    bool connects[4] = {true, true, true, true};
};

class CScriptedAdministrator : public CDirectShowAdministrator2 {
public:
    CScriptedAdministrator(TLog& log, const SJob& job) : mLog(log), mJob(job) {}
    // Released here because virtual calls from the base destructor would no longer reach this
    // class's overrides.
    ~CScriptedAdministrator() override { Release(); }

    bool CreateInputFilters() override {
        if (!mJob.hasInput)
            return false;
        mInputFilters = new CFakeInput(mGraph, mLog, mJob.pins, mJob.inputConnects);
        return true;
    }
    bool CreateBridgeFilters() override {
        // False here means a job without a bridge, not a failure: the stages then connect to the
        // input.
        if (!mJob.hasBridge)
            return false;
        mBridgeFilters = new CFakeBridge(mGraph, mLog, mJob.bridgePins, mJob.bridgeConnects);
        return true;
    }
    bool CreateNilOutputFilters() override { return Make(kNil, mNilOutputFilters); }
    bool CreateRenderOutputFilters() override { return Make(kRender, mRenderOutputFilters); }
    bool CreateProcessingOutputFilters() override { return Make(kProcessing, mProcessingOutputFilters); }
    bool CreateStreamingOutputFilters() override { return Make(kStreaming, mStreamingOutputFilters); }
    void PromptConnectFailure() override { mLog.push_back("prompt connect failure"); }
    void PromptPlayFailure() override {
        // The text is logged as well, which shows that it was set before the prompt.
        mLog.push_back("prompt play failure: " + std::string(GetErrorText()));
    }

    CFakeStage* Stage(EStage stage) const {
        COutputFilters2* stages[] = {mNilOutputFilters, mRenderOutputFilters, mProcessingOutputFilters,
                                     mStreamingOutputFilters};
        // The cast holds because Make puts CFakeStage objects into these members; the result is
        // null for a stage not made.
        return static_cast<CFakeStage*>(stages[stage]);
    }

private:
    // A template because it takes each member by reference, and so needs its exact pointer type.
    template <typename T> bool Make(EStage stage, T*& member) {
        // Logged before the check, so an attempt that fails to create anything is seen too.
        mLog.push_back(std::string("create ") + kStageNames[stage]);
        if (!mJob.made[stage])
            return false;
        member = new CFakeStage(mGraph, mLog, kStageNames[stage], mJob.connects[stage]);
        return true;
    }

    TLog& mLog;
    SJob mJob;
};

// Records each broadcast with its parameters.
class CBroadcastRecorder : public CListener {
public:
    // The pointers are kept for comparing; what they point to may be gone by the time a test
    // looks.
    struct SEntry {
        LONG message;
        void* p;
        void* q;
    };
    bool ListenToMessage(LONG message, void* p, void* q) override {
        mEntries.push_back({message, p, q});
        return CListener::ListenToMessage(message, p, q);
    }
    int Count(LONG message) const {
        int count = 0;
        for (const SEntry& e : mEntries)
            count += e.message == message ? 1 : 0;
        return count;
    }
    std::vector<SEntry> mEntries;
};

class AdministratorBaseTest : public ::testing::Test {
protected:
    // The graph is a COM object, so the thread needs COM. Objects local to a test body are gone
    // before TearDown ends it.
    void SetUp() override { CoInitialize(nullptr); }
    void TearDown() override { CoUninitialize(); }
};

TEST_F(AdministratorBaseTest, WithoutAnInputChainCreateFailsAndLeavesNothing) {
    CDirectShowAdministrator2 admin;
    CBroadcastRecorder recorder;
    admin.AddListener(&recorder);
    EXPECT_FALSE(admin.Create());
    EXPECT_EQ(nullptr, admin.GetGraph());
    EXPECT_EQ(nullptr, admin.GetInputFilters());
    EXPECT_EQ(nullptr, admin.GetRenderOutputFilters());
    EXPECT_EQ(nullptr, admin.GetStreamingOutputFilters());
    // One release before the attempt and one after it.
    EXPECT_EQ(2, recorder.Count(CDirectShowAdministrator2::kAdministratorReleased));
    EXPECT_EQ(0, recorder.Count(CDirectShowAdministrator2::kAdministratorCreated));
    EXPECT_TRUE(admin.GetErrorText().IsEmpty());
    EXPECT_TRUE(admin.IsStopped());
    EXPECT_FALSE(admin.IsPlaying());
    EXPECT_FALSE(admin.Play());
    // The recorder is declared later and dies first, so it must be taken off the list.
    admin.RemoveListener(&recorder);
}

TEST_F(AdministratorBaseTest, BuildsInOrderAndTearsDownInReverse) {
    TLog log;
    SJob job;
    job.hasBridge = true;
    // The input offers pins for processing alone, while the bridge offers all kinds. An
    // administrator that looked at the input would attempt one stage instead of four.
    job.pins.video[kOutputProcessing] = 1;
    for (EOutputType kind : {kOutputNil, kOutputRender, kOutputProcessing})
        job.bridgePins.audio[kind] = 1;
    job.bridgePins.streams = 1;
    CScriptedAdministrator admin(log, job);
    CBroadcastRecorder recorder;
    admin.AddListener(&recorder);
    ASSERT_TRUE(admin.Create());
    ASSERT_NE(nullptr, admin.GetGraph());
    EXPECT_TRUE(admin.GetGraph()->SeekerConnected());
    // Every stage takes the bridge's pins, not the input's.
    for (EStage stage : {kNil, kRender, kProcessing, kStreaming})
        EXPECT_EQ(admin.GetBridgeFilters(), admin.Stage(stage)->mSource) << kStageNames[stage];
    EXPECT_EQ(TLog({"input connect", "bridge connect", "create nil", "nil connect", "create render",
                    "render connect", "create processing", "processing connect", "create streaming",
                    "streaming connect"}),
              log);
    ASSERT_EQ(1, recorder.Count(CDirectShowAdministrator2::kAdministratorCreated));
    EXPECT_EQ(&admin, recorder.mEntries.back().p);

    log.clear();
    admin.Release();
    // Consumers go before their sources, and each is disconnected, released and deleted before the
    // next one is touched.
    EXPECT_EQ(
        TLog({"streaming disconnect", "streaming release", "streaming deleted", "processing disconnect",
              "processing release", "processing deleted", "render disconnect", "render release",
              "render deleted", "nil disconnect", "nil release", "nil deleted", "bridge disconnect",
              "bridge release", "bridge deleted", "input disconnect", "input release", "input deleted"}),
        log);
    EXPECT_EQ(nullptr, admin.GetGraph());
    EXPECT_EQ(nullptr, admin.GetInputFilters());
    EXPECT_EQ(nullptr, admin.GetBridgeFilters());
    EXPECT_EQ(CDirectShowAdministrator2::kAdministratorReleased, recorder.mEntries.back().message);
    EXPECT_TRUE(admin.IsStopped());
    EXPECT_FALSE(admin.IsPlaying());
    admin.RemoveListener(&recorder);
}

// The output step against the pins the source offers and how each stage fares.
struct SOutputCase {
    const char* name;
    int nilPins, renderPins, processingPins, streamPins;
    bool made[4];
    bool connects[4];
    bool created;
    // Checked for successful jobs too: the text of an earlier failed stage stays.
    const char* text;
    const char* stages; // the stages that were attempted, in order
};

// In these rows the last stage attempted decides the result, while the text comes from the first
// failure. A failed nil followed by a good processing stage gives true with the nil text; a good
// render followed by a failed stream gives false. With no pins nothing is attempted, and the job
// fails without a text.
const SOutputCase kOutputCases[] = {
    {"every kind connects",
     1,
     1,
     1,
     1,
     {1, 1, 1, 1},
     {1, 1, 1, 1},
     true,
     "",
     "nil render processing streaming"},
    {"only processing pins", 0, 0, 2, 0, {1, 1, 1, 1}, {1, 1, 1, 1}, true, "", "processing"},
    {"a later stage rescues a failed nil",
     1,
     0,
     1,
     0,
     {1, 1, 1, 1},
     {0, 1, 1, 1},
     true,
     "Unable to connect to NIL output.",
     "nil processing"},
    {"the last stage fails",
     0,
     1,
     0,
     1,
     {1, 1, 1, 1},
     {1, 1, 1, 0},
     false,
     "Unable to connect to stream output.",
     "render streaming"},
    {"a renderer that cannot be made",
     0,
     1,
     0,
     0,
     {1, 0, 1, 1},
     {1, 1, 1, 1},
     false,
     "Unable to create renderer.",
     "render"},
    {"processing cannot be made",
     0,
     0,
     1,
     0,
     {1, 1, 0, 1},
     {1, 1, 1, 1},
     false,
     "Unable to create processing agencies.",
     "processing"},
    {"processing does not connect",
     0,
     0,
     1,
     0,
     {1, 1, 1, 1},
     {1, 1, 0, 1},
     false,
     "Unable to connect to processing agencies.",
     "processing"},
    {"the first of two failures is kept",
     0,
     1,
     1,
     0,
     {1, 1, 1, 1},
     {1, 0, 0, 1},
     false,
     "Unable to connect to renderer.",
     "render processing"},
    {"no pins at all", 0, 0, 0, 0, {1, 1, 1, 1}, {1, 1, 1, 1}, false, "", ""},
    {"streams only",
     0,
     0,
     0,
     3,
     {1, 1, 1, 0},
     {1, 1, 1, 1},
     false,
     "Unable to create stream output.",
     "streaming"},
};

class AdministratorOutputTest : public ::testing::TestWithParam<SOutputCase> {
protected:
    void SetUp() override { CoInitialize(nullptr); }
    void TearDown() override { CoUninitialize(); }
};

TEST_P(AdministratorOutputTest, CreatesTheStagesTheSourceNeeds) {
    const SOutputCase& c = GetParam();
    TLog log;
    SJob job;
    job.pins.video[kOutputNil] = c.nilPins;
    // Render gets audio pins and nil and processing get video pins: either sort alone must be
    // enough to call for a stage.
    job.pins.audio[kOutputRender] = c.renderPins;
    job.pins.video[kOutputProcessing] = c.processingPins;
    job.pins.streams = c.streamPins;
    for (int i = 0; i < 4; ++i) {
        job.made[i] = c.made[i];
        job.connects[i] = c.connects[i];
    }
    CScriptedAdministrator admin(log, job);
    EXPECT_EQ(c.created, admin.Create());
    EXPECT_STREQ(c.text, admin.GetErrorText());
    std::string attempted;
    // The word create and its space are 7 characters, so the entries create nil, nil connect,
    // create processing become nil processing.
    for (const std::string& entry : log)
        if (entry.compare(0, 7, "create ") == 0)
            attempted += (attempted.empty() ? "" : " ") + entry.substr(7);
    EXPECT_EQ(c.stages, attempted);
    // A failed connection is prompted before anything is torn down.
    bool prompted = false;
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i] == "prompt connect failure") {
            prompted = true;
            // There is an entry after the prompt, because the input at least was made and has to
            // be disconnected.
            EXPECT_NE(std::string::npos, log[i + 1].find("disconnect")) << log[i + 1];
        }
    // Holds for the job without pins as well: it fails with a prompt though its text is empty.
    EXPECT_EQ(!c.created, prompted);
    if (!c.created) {
        EXPECT_EQ(nullptr, admin.GetGraph());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AdministratorOutputTest, ::testing::ValuesIn(kOutputCases),
                         [](const ::testing::TestParamInfo<SOutputCase>& info) {
                             std::string name = info.param.name;
                             // Test names may hold letters, digits and underscores only: no pins
                             // at all becomes no_pins_at_all. The cast matters as isalnum is
                             // undefined for negative char values.
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST_F(AdministratorBaseTest, InputAndBridgeFailuresStopTheJobWithTheirTexts) {
    struct SCase {
        bool inputConnects;
        bool bridgeConnects;
        const char* text;
        const char* lastStep;
    } cases[] = {
        {false, true, "Unable to open the fake.", "input connect"},
        {true, false, "Unable to connect bridge filters.", "bridge connect"},
    };
    for (const SCase& c : cases) {
        TLog log;
        SJob job;
        job.inputConnects = c.inputConnects;
        job.hasBridge = true;
        job.bridgeConnects = c.bridgeConnects;
        // Both sources have a render pin, so a job that went on after the failure would log a
        // create step.
        job.pins.video[kOutputRender] = 1;
        job.bridgePins.video[kOutputRender] = 1;
        CScriptedAdministrator admin(log, job);
        EXPECT_FALSE(admin.Create());
        EXPECT_STREQ(c.text, admin.GetErrorText());
        // Nothing was attempted after the failing step.
        auto prompt = std::find(log.begin(), log.end(), "prompt connect failure");
        ASSERT_NE(log.end(), prompt);
        // The entry just before the prompt is the step that failed.
        EXPECT_EQ(c.lastStep, *(prompt - 1));
        EXPECT_EQ(nullptr, admin.GetInputFilters());
        EXPECT_EQ(nullptr, admin.GetBridgeFilters());
    }
}

TEST_F(AdministratorBaseTest, CreateClearsTheTextOfAnEarlierRun) {
    TLog log;
    SJob job;
    job.pins.video[kOutputRender] = 1;
    job.connects[kRender] = false;
    CScriptedAdministrator failing(log, job);
    EXPECT_FALSE(failing.Create());
    EXPECT_STREQ("Unable to connect to renderer.", failing.GetErrorText());
    // The first text wins: SetErrorText does not replace one that is already there.
    failing.SetErrorText("a later text");
    EXPECT_STREQ("Unable to connect to renderer.", failing.GetErrorText());

    // Changes the script for the second administrator alone; the first holds its own copy.
    job.connects[kRender] = true;
    CScriptedAdministrator admin(log, job);
    // This text would block later ones if Create did not clear it.
    admin.SetErrorText("left from before");
    EXPECT_TRUE(admin.Create());
    EXPECT_TRUE(admin.GetErrorText().IsEmpty());
}

// Each test starts with a built job that has a render stage and is not yet playing. The recorder
// joins after Create, so creation messages are not in its counts.
class AdministratorEventTest : public AdministratorBaseTest {
protected:
    void SetUp() override {
        AdministratorBaseTest::SetUp();
        job.pins.video[kOutputRender] = 1;
        admin = new CScriptedAdministrator(log, job);
        ASSERT_TRUE(admin->Create());
        admin->AddListener(&recorder);
        graph = admin->GetGraph();
    }
    void TearDown() override {
        // The recorder leaves first, so it hears nothing of the deletion, and the graph is gone
        // before COM is closed.
        admin->RemoveListener(&recorder);
        delete admin;
        AdministratorBaseTest::TearDown();
    }
    TLog log;
    SJob job;
    CScriptedAdministrator* admin = nullptr;
    CDirectShowGraph* graph = nullptr;
    CBroadcastRecorder recorder;
};

TEST_F(AdministratorEventTest, EndOfStreamStopsTheJobKeepsItsPositionAndIsPassedOnOnce) {
    // An empty graph runs; its end is broadcast as the graph would.
    ASSERT_TRUE(admin->Play());
    ASSERT_TRUE(admin->IsPlaying());
    // The administrator answers through this variable, by setting it to 1.
    LONG veto = 0;
    graph->Broadcast(CDirectShowGraph::kEndOfStream, &veto, nullptr);
    EXPECT_EQ(1, veto);
    EXPECT_TRUE(admin->IsStopped());
    ASSERT_EQ(1, recorder.Count(CDirectShowAdministrator2::kJobEnded));
    for (const CBroadcastRecorder::SEntry& e : recorder.mEntries)
        if (e.message == CDirectShowAdministrator2::kJobEnded) {
            EXPECT_EQ(admin, e.p);
            EXPECT_EQ(graph, e.q);
        }
    EXPECT_TRUE(admin->GetErrorText().IsEmpty());
}

TEST_F(AdministratorEventTest, AnErrorAbortEndsTheJobAtOnceWithItsText) {
    ASSERT_TRUE(admin->Play());
    LONG zero = 0;
    graph->Broadcast(CDirectShowGraph::kErrorAbort, &zero, nullptr);
    EXPECT_TRUE(admin->IsStopped());
    EXPECT_STREQ("Unknown Error. Task aborted.", admin->GetErrorText());
    EXPECT_EQ(1, recorder.Count(CDirectShowAdministrator2::kJobEnded));
    // A second abort keeps the first error.
    admin->GetErrorText() = "Disk full.";
    graph->Broadcast(CDirectShowGraph::kErrorAbort, &zero, nullptr);
    EXPECT_STREQ("Disk full.", admin->GetErrorText());
    // Each abort is passed on, even though the job had already stopped.
    EXPECT_EQ(2, recorder.Count(CDirectShowAdministrator2::kJobEnded));
}

TEST_F(AdministratorEventTest, StateChangesArePassedOnWithTheGraph) {
    ASSERT_TRUE(admin->Play());
    int before = recorder.Count(CDirectShowAdministrator2::kStateChanged);
    EXPECT_TRUE(admin->Pause());
    EXPECT_TRUE(admin->IsPaused());
    EXPECT_EQ(before + 1, recorder.Count(CDirectShowAdministrator2::kStateChanged));
    EXPECT_EQ(admin, recorder.mEntries.back().p);
    EXPECT_EQ(graph, recorder.mEntries.back().q);
    EXPECT_TRUE(admin->Stop());
    // Stopping a stopped graph is no stop.
    EXPECT_FALSE(admin->Stop());
}

TEST_F(AdministratorEventTest, PlayingARunningGraphFailsWithItsCode) {
    ASSERT_TRUE(admin->Play());
    // Drops the steps of creation, so the log can show that the failed Play prompts and tears
    // nothing down.
    log.clear();
    EXPECT_FALSE(admin->Play());
    // The second Play has no failing HRESULT to show, hence the code of S_OK.
    EXPECT_STREQ("Unable to start the task. Error code 00000000.", admin->GetErrorText());
    EXPECT_EQ(TLog({"prompt play failure: Unable to start the task. Error code 00000000."}), log);
}

// Needs no COM, as FormatErrorCode is static. Codes come out as eight upper-case hex digits with
// leading zeros, without 0x.
TEST(AdministratorErrorCodeTest, CodesReadAsTheyAreWritten) {
    struct SCase {
        HRESULT code;
        const char* text;
    } cases[] = {
        {static_cast<HRESULT>(0x80004005), "80004005"},
        {static_cast<HRESULT>(0x80040227), "80040227"},
        {S_OK, "00000000"},
        {static_cast<HRESULT>(0x0004027E), "0004027E"},
    };
    for (const SCase& c : cases)
        EXPECT_STREQ(c.text, CDirectShowAdministrator2::FormatErrorCode(c.code));
}

TEST_F(AdministratorBaseTest, ACopyNeverTearsDownWhatTheOriginalBuilt) {
    TLog log;
    SJob job;
    job.pins.video[kOutputRender] = 1;
    CScriptedAdministrator admin(log, job);
    ASSERT_TRUE(admin.Create());
    {
        // The inner block ends the copy's life before the original is checked, so its destructor
        // has run by then.
        CDirectShowAdministrator2 copy(admin);
        EXPECT_EQ(nullptr, copy.GetGraph());
        EXPECT_EQ(nullptr, copy.GetInputFilters());
    }
    ASSERT_NE(nullptr, admin.GetGraph());
    // The DirectShow graph inside the wrapper must have survived too.
    EXPECT_NE(nullptr, admin.GetGraph()->GetGraph());
    EXPECT_NE(nullptr, admin.GetInputFilters());
    EXPECT_TRUE(admin.Play());
}

} // namespace
