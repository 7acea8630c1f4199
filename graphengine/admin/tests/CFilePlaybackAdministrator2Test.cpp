/*
 * Plays a real clip through the file players into an on-screen window and checks playback,
 * seeking, frame stepping, pausing and rebuilding, then checks settings and disc players without a
 * graph. The fixture registers the filters and starts the registries once for its tests, and gives
 * each test a window, a player and a listener that logs the broadcasts. Playback reports arrive as
 * window messages, so tests that wait for them must pump the message loop rather than sleep.
 * Expectations come from three places: the player's own state, the logged positions with their
 * times, and a checksum of what the screen shows.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/admin/CAdjustedFilePlaybackAdministrator2.h"
#include "graphengine/admin/CDiscPlaybackAdministrators2.h"
#include "graphengine/admin/CFilePlaybackAdministrator2.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/CDirectShowWindow.h"
#include "graphengine/inputs/CFileInputFilters2.h"
#include "graphengine/outputs/CRenderOutputFilters2.h"
#include "graphengine/registries/UEngineRegistries.h"
#include "graphengine/registries/tests/RedirectedAppData.h"
#include "mfcutils/dialogs/tests/ScreenShot.h"

#include <uuids.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// An unset QV_INPUT_CLIPS must be caught here, because building a std::string from a null pointer
// is undefined. The path then starts at the root of the current drive, as in "\h264.mp4".
std::string ClipPath(const char* name) {
    const char* folder = getenv("QV_INPUT_CLIPS");
    return std::string(folder ? folder : "") + "\\" + name;
}

// Registers the filter DLL that lies beside the test program by calling its DllRegisterServer
// directly. It returns void because the ASSERT macros leave a function with a plain return. COM
// must already be initialised, which is why the suite calls CoInitialize first.
void RegisterOwnFilters() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string module(path);
    // The +1 keeps the trailing backslash, so the DLL name can be appended directly:
    // "C:\bin\tests.exe" gives "C:\bin\commonfilters.dll".
    module = module.substr(0, module.find_last_of('\\') + 1) + "commonfilters.dll";
    HMODULE library = LoadLibraryA(module.c_str());
    typedef HRESULT(STDAPICALLTYPE * TEntry)();
    TEntry entry =
        library
            ? reinterpret_cast<TEntry>(reinterpret_cast<void*>(GetProcAddress(library, "DllRegisterServer")))
            : nullptr;
    // A DLL that fails to load and one without the entry point both end up here as null, and the
    // message names the path that was tried.
    ASSERT_NE(nullptr, entry) << module;
    ASSERT_EQ(S_OK, entry());
}

// Dispatches messages until done answers true or the time is up, and tells which of the two
// happened. With an empty function it simply waits out the time and returns false.
bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // The condition is tested after the queue is drained and before the time limit, so an
        // event delivered in the last round still counts as success.
        if (done && done())
            return true;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // it gives 32 milliseconds.
        if (GetTickCount() - start >= milliseconds)
            return false;
        // Sleeps until a message arrives, but for 10 milliseconds at most, so that the condition
        // and the time limit are looked at again even when the queue stays empty.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void PumpFor(DWORD milliseconds) { PumpUntil(nullptr, milliseconds); }

// The player's broadcasts, with the positions and when they came.
class CPlayerRecorder : public CListener {
public:
    // Logs the message and passes it on to the base class, whose answer is returned unchanged.
    // Only for kPositionChanged does q point to a double. The value is copied at once, so the log
    // doesn't depend on the sender's variable.
    bool ListenToMessage(LONG message, void* p, void* q) override {
        mMessages.push_back(message);
        if (message == CFilePlaybackAdministrator2::kPositionChanged) {
            mPositions.push_back(*static_cast<double*>(q));
            mTimes.push_back(GetTickCount());
        }
        return CListener::ListenToMessage(message, p, q);
    }
    int Count(LONG message) const {
        int count = 0;
        for (LONG m : mMessages)
            count += m == message ? 1 : 0;
        return count;
    }
    // Empties all three logs together. Tests call it just before the action they examine, so that
    // the counts afterwards belong to that action alone.
    void Clear() {
        mMessages.clear();
        mPositions.clear();
        mTimes.clear();
    }
    std::vector<LONG> mMessages;
    // Runs parallel to mTimes: entry i of both belongs to the same kPositionChanged. Other
    // messages appear in mMessages only, so its indexes don't match these.
    std::vector<double> mPositions;
    std::vector<DWORD> mTimes;
};

// A checksum of the window's client area as it shows on the screen.
unsigned long long Picture(HWND window) {
    // Gives 0 when no screen shot can be taken. Two failed shots therefore compare equal, and a
    // test that expects different pictures fails.
    CScreenShot shot;
    if (!shot.Take())
        return 0;
    RECT client;
    ::GetClientRect(window, &client);
    // The shot is addressed in screen coordinates, so the client area's corner has to be
    // translated first.
    POINT origin = {0, 0};
    ::ClientToScreen(window, &origin);
    unsigned long long sum = 1469598103934665603ull;
    // Every second pixel in both directions is enough to notice a new frame. A client area of 320
    // by 240 gives 160 * 120 = 19200 samples.
    for (int y = 0; y < client.bottom; y += 2)
        for (int x = 0; x < client.right; x += 2) {
            sum ^= shot.Pixel(origin.x + x, origin.y + y);
            // Multiplying after each exclusive or makes the order count, so the same colours in
            // other places give another sum. Overflow is harmless, as unsigned arithmetic wraps.
            sum *= 1099511628211ull;
        }
    return sum;
}

// Wine's default video renderer needs Direct3D, which this display lacks
// (it overflows its stack while allocating surfaces): the players here show
// their video through the classic renderer.
template <typename TPlayer> class CClassicRendering : public TPlayer {
public:
    // The renderer object exists only after the base class has run, so the switch comes second. If
    // the base made some other kind of output, the cast gives null and nothing is changed. The
    // base's result is passed on either way.
    bool CreateRenderOutputFilters() override {
        bool made = TPlayer::CreateRenderOutputFilters();
        if (CRenderOutputFilters2* render = dynamic_cast<CRenderOutputFilters2*>(this->mRenderOutputFilters))
            render->SetVideoFreeScale(true);
        return made;
    }
};

class FilePlaybackTest : public ::testing::Test {
protected:
    // The order matters: COM comes before the filter registration, and the redirected folders
    // exist before the registries start. TearDownTestSuite goes the opposite way, so the
    // registries shut down while the redirection is still in place.
    static void SetUpTestSuite() {
        CoInitialize(nullptr);
        RegisterOwnFilters();
        sFolders = new RedirectedAppData();
        ASSERT_TRUE(UEngineRegistries::StartUp());
    }
    static void TearDownTestSuite() {
        UEngineRegistries::ShutDown();
        delete sFolders;
        CoUninitialize();
    }
    // Prepares the player but doesn't create its graph. Each test calls Create itself, after any
    // settings of its own. The window is topmost because Picture reads the screen, where a window
    // lying over it would change the checksum.
    void SetUp() override {
        ASSERT_TRUE(mWindow.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "Player", WS_POPUP | WS_VISIBLE, 40,
                                     40, 320, 240, nullptr, nullptr));
        ::SetWindowPos(mWindow, HWND_TOPMOST, 40, 40, 320, 240, SWP_SHOWWINDOW);
        mPlayer.SetFilePath(ClipPath("h264.mp4").c_str());
        // No sound device here: the sound goes to a null renderer.
        mPlayer.SetWantsAudio(false);
        mPlayer.SetVideoWindow(&mWindow);
        mPlayer.AddListener(&mRecorder);
    }
    // The recorder is detached first, so it hears nothing of the release. The player then lets go
    // of its graph while the window it was given still exists.
    void TearDown() override {
        mPlayer.RemoveListener(&mRecorder);
        mPlayer.Release();
        mWindow.DestroyWindow();
    }
    static RedirectedAppData* sFolders;
    // Declared before the player, so it is destroyed after it, since the player was given its
    // address. The recorder is destroyed first of the three, which is one more reason to detach it
    // in TearDown.
    CDirectShowWindow mWindow;
    CClassicRendering<CFilePlaybackAdministrator2> mPlayer;
    CPlayerRecorder mRecorder;
};
RedirectedAppData* FilePlaybackTest::sFolders = nullptr;

TEST_F(FilePlaybackTest, PlaysIntoTheWindowWithAPositionEveryTenthOfASecond) {
    ASSERT_TRUE(mPlayer.Create()) << (const char*)mPlayer.GetErrorText();
    EXPECT_EQ(mPlayer.GetGraph(), mWindow.GetGraph());
    ASSERT_TRUE(mPlayer.Play());
    ASSERT_TRUE(mPlayer.GetPositionTimer().IsActive());
    // Ten seconds is only the limit for a slow machine. The wait ends as soon as kJobEnded has
    // been logged.
    ASSERT_TRUE(PumpUntil([&] { return mRecorder.Count(CDirectShowAdministrator2::kJobEnded) > 0; }, 10000))
        << "the end of the clip arrives through the window";
    // A one-second clip at ten positions a second, each further on.
    EXPECT_GE(mRecorder.mPositions.size(), 6u);
    EXPECT_LE(mRecorder.mPositions.size(), 14u);
    // The last entry is left out because it is the rewind to zero, which is neither further on nor
    // a tenth of a second later. The remaining gaps may lie between 40 and 160 milliseconds, which
    // allows for late timer messages.
    for (size_t i = 1; i + 1 < mRecorder.mTimes.size(); ++i) {
        EXPECT_GE(mRecorder.mPositions[i], mRecorder.mPositions[i - 1]) << i;
        EXPECT_NEAR(100.0, double(mRecorder.mTimes[i] - mRecorder.mTimes[i - 1]), 60.0) << i;
    }
    // The end stops the player, which rewinds and tells so.
    EXPECT_TRUE(mPlayer.IsStopped());
    EXPECT_FALSE(mPlayer.GetPositionTimer().IsActive());
    EXPECT_NEAR(0.0, mPlayer.GetPosition(), 0.01);
    EXPECT_NEAR(0.0, mRecorder.mPositions.back(), 0.01);
    EXPECT_EQ(1, mRecorder.Count(CDirectShowAdministrator2::kJobEnded));
}

TEST_F(FilePlaybackTest, ASeekWhileStoppedEndsPausedThere) {
    ASSERT_TRUE(mPlayer.Create()) << (const char*)mPlayer.GetErrorText();
    ASSERT_TRUE(mPlayer.IsStopped());
    // Drops whatever Create broadcast, so that the seek must account for exactly one position.
    mRecorder.Clear();
    mPlayer.SetPosition(0.5);
    EXPECT_TRUE(mPlayer.IsPaused());
    EXPECT_NEAR(0.5, mPlayer.GetPosition(), 0.05);
    ASSERT_EQ(1u, mRecorder.mPositions.size());
    EXPECT_NEAR(0.5, mRecorder.mPositions[0], 0.05);
    // The same position again is no seek.
    mPlayer.SetPosition(mPlayer.GetPosition());
    EXPECT_EQ(1u, mRecorder.mPositions.size());
    // Stop rewinds.
    ASSERT_TRUE(mPlayer.Stop());
    EXPECT_NEAR(0.0, mPlayer.GetPosition(), 0.01);
    // The second entry is the rewind: one position from the seek, none from the repeated seek, one
    // from Stop.
    EXPECT_EQ(2u, mRecorder.mPositions.size());
}

TEST_F(FilePlaybackTest, FrameStepsWhilePausedShowTheNextPicture) {
    ASSERT_TRUE(mPlayer.Create()) << (const char*)mPlayer.GetErrorText();
    mPlayer.SetPosition(0.2);
    ASSERT_TRUE(mPlayer.IsPaused());
    // Gives the renderer time to bring the frame to the screen before it is photographed. The same
    // wait follows each step below.
    PumpFor(500);
    // Entry 0 is the state before any step, so three steps leave four pictures and four positions,
    // and each is compared with the one before it.
    std::vector<unsigned long long> pictures = {Picture(mWindow)};
    std::vector<double> positions = {mPlayer.GetPosition()};
    for (int step = 0; step < 3; ++step) {
        mPlayer.StepForward();
        PumpFor(500);
        pictures.push_back(Picture(mWindow));
        positions.push_back(mPlayer.GetPosition());
    }
    for (size_t i = 1; i < pictures.size(); ++i) {
        EXPECT_NE(pictures[i - 1], pictures[i]) << "step " << i;
        EXPECT_GT(positions[i], positions[i - 1]) << "step " << i;
    }
    mPlayer.StepBackward();
    PumpFor(300);
    // Only the direction is checked for the step back, not its exact length.
    EXPECT_LT(mPlayer.GetPosition(), positions.back());

    // Steps act only while paused.
    ASSERT_TRUE(mPlayer.Play());
    // No messages are pumped between this count and the check, so no timer message gets dispatched
    // that could add a position.
    size_t before = mRecorder.mPositions.size();
    mPlayer.StepForward();
    mPlayer.StepBackward();
    EXPECT_EQ(before, mRecorder.mPositions.size());
}

TEST_F(FilePlaybackTest, PauseStopsTheClockAndTellsThePosition) {
    ASSERT_TRUE(mPlayer.Create());
    ASSERT_TRUE(mPlayer.Play());
    PumpFor(300);
    // Removes the ticks of the first 300 milliseconds. As nothing is pumped before the check, the
    // one entry left must come from Pause itself.
    mRecorder.Clear();
    ASSERT_TRUE(mPlayer.Pause());
    EXPECT_FALSE(mPlayer.GetPositionTimer().IsActive());
    ASSERT_EQ(1u, mRecorder.mPositions.size());
    EXPECT_GT(mRecorder.mPositions[0], 0.1);
    PumpFor(300);
    EXPECT_EQ(1u, mRecorder.mPositions.size()) << "no ticks while paused";
}

TEST_F(FilePlaybackTest, TheAsfReaderIsReplacedByTheOlderSourceWithoutSplitters) {
    const GUID asf = {0x187463A0, 0x5BB7, 0x11D3, {0xAC, 0xBE, 0x00, 0x80, 0xC7, 0x5E, 0x24, 0x6E}};
    const GUID older = {0x6B6D0800, 0x9ADA, 0x11D0, {0xA5, 0x20, 0x00, 0xA0, 0xD1, 0x01, 0x29, 0xC0}};
    const GUID splitter = {0x1B544C20, 0xFD0B, 0x11CE, {0x8C, 0x63, 0x00, 0xAA, 0x00, 0x44, 0xB5, 0x1E}};
    struct SCase {
        GUID input;
        GUID expectedInput;
        GUID expectedSplitter;
        bool expectedChain;
    } cases[] = {{asf, older, GUID_NULL, false}, {CLSID_AsyncReader, CLSID_AsyncReader, splitter, true}};
    // In the first case the input is exchanged, the splitter is emptied and chaining is switched
    // off. In the second all three settings arrive in the input filters as they were given, which
    // shows that the exchange depends on the input id.
    for (const SCase& c : cases) {
        CFilePlaybackAdministrator2 player;
        player.SetInputId(c.input);
        player.SetSplitterId(splitter, 1);
        player.SetChainSplitter(true);
        ASSERT_TRUE(player.CreateInputFilters());
        // The cast isn't checked at run time: it relies on this player making CFileInputFilters2
        // as its input. The settings are read before Release.
        CFileInputFilters2* input = static_cast<CFileInputFilters2*>(player.GetInputFilters());
        EXPECT_EQ(c.expectedInput, input->GetInputId());
        EXPECT_EQ(c.expectedSplitter, input->GetSplitterId(1));
        EXPECT_EQ(c.expectedChain, input->GetChainSplitter());
        player.Release();
    }
}

TEST(FilePlaybackSettingsTest, ResetRestoresTheDefaults) {
    CFilePlaybackAdministrator2 player;
    player.SetFilePath("Z:\\clips\\a.avi");
    player.SetInputId(CLSID_AsyncReader);
    player.SetSplitterId(CLSID_AsyncReader, 3);
    player.SetChainSplitter(true);
    // Splitter slots are separate: filling slot 3 leaves slot 4 at GUID_NULL.
    EXPECT_EQ(GUID_NULL, player.GetSplitterId(4));
    EXPECT_EQ(CLSID_AsyncReader, player.GetSplitterId(3));
    player.Reset();
    EXPECT_TRUE(player.GetFilePath().IsEmpty());
    EXPECT_EQ(GUID_NULL, player.GetInputId());
    EXPECT_EQ(GUID_NULL, player.GetSplitterId(3));
    EXPECT_FALSE(player.GetChainSplitter());
    // Without a graph nothing moves and nothing is told.
    CPlayerRecorder recorder;
    // Added only after Reset, so the log covers just the four calls that follow.
    player.AddListener(&recorder);
    player.SetPosition(3.0);
    player.ChangePosition();
    player.StepForward();
    EXPECT_EQ(0.0, player.GetPosition());
    EXPECT_TRUE(recorder.mMessages.empty());
    // The recorder was declared after the player and is destroyed before it, so it must be taken
    // off the list here.
    player.RemoveListener(&recorder);
}

// The adjusted player's scaler decision and when it asks to be rebuilt.
TEST(AdjustedPlaybackTest, NeedsAScalerOnlyForACropAspectOrScaling) {
    struct SCase {
        const char* name;
        WORD width, height, left, top, right, bottom;
        double in, out;
        TVideoScaling scaling;
        bool needs;
    } cases[] = {
        {"the whole picture", 640, 480, 0, 0, 640, 480, 1.333, 1.333, kVideoScalingStretch, false},
        {"a narrower crop", 640, 480, 8, 0, 640, 480, 1.333, 1.333, kVideoScalingStretch, true},
        {"a lower crop", 640, 480, 0, 0, 640, 470, 1.333, 1.333, kVideoScalingStretch, true},
        {"another aspect", 640, 480, 0, 0, 640, 480, 1.333, 1.777, kVideoScalingStretch, true},
        {"letter box", 640, 480, 0, 0, 640, 480, 1.333, 1.333, kVideoScalingLetterBox, true},
    };
    // Each row differs from the first in one respect only, so a failure points to a single
    // condition. The crop edges are coordinates, not margins: right 640 on a width of 640 cuts
    // nothing off, while bottom 470 on a height of 480 drops ten lines.
    for (const SCase& c : cases) {
        CAdjustedFilePlaybackAdministrator2 player;
        player.SetWidth(c.width);
        player.SetHeight(c.height);
        player.SetCropLeft(c.left);
        player.SetCropTop(c.top);
        player.SetCropRight(c.right);
        player.SetCropBottom(c.bottom);
        player.SetInputAspectRatio(c.in);
        player.SetOutputAspectRatio(c.out);
        player.SetScaling(c.scaling);
        EXPECT_EQ(c.needs, player.GetNeedsScaler()) << c.name;
    }
}

TEST(AdjustedPlaybackTest, SettingsMarkTheGraphForRebuilding) {
    CAdjustedFilePlaybackAdministrator2 player;
    // With the crop equal to the whole picture, only the aspect ratios can change the need for a
    // scaler in the steps below. SetRefresh(false) clears the mark between steps, so each
    // expectation concerns one setter.
    player.SetWidth(640);
    player.SetHeight(480);
    player.SetCropRight(640);
    player.SetCropBottom(480);
    EXPECT_TRUE(player.GetRefresh()) << "a new player is built once";
    player.SetRefresh(false);
    // An unchanged scaler need of false leaves the graph as it is.
    player.SetNeedsScaler(false);
    EXPECT_FALSE(player.GetRefresh());
    player.SetInputAspectRatio(0.0);
    EXPECT_FALSE(player.GetRefresh()) << "an equal value changes nothing";
    // The output aspect is handed to the renderer: it always rebuilds.
    player.SetOutputAspectRatio(0.0);
    EXPECT_FALSE(player.GetRefresh());
    // The input is now 1.5 against an output of 0.0, so the ratios differ and a scaler is needed.
    player.SetInputAspectRatio(1.5);
    EXPECT_TRUE(player.GetRefresh()) << "the scaler goes in";
    player.SetRefresh(false);
    // Both ratios are 1.5 again, so the need falls away, and that change also calls for a rebuild.
    player.SetOutputAspectRatio(1.5);
    EXPECT_TRUE(player.GetRefresh()) << "the scaler goes out";
    player.SetRefresh(false);
    player.SetOutputAspectRatio(1.6);
    EXPECT_TRUE(player.GetRefresh());
    player.SetRefresh(false);
    // Input and output meet at 1.6, which ends the need that the output of 1.6 against 1.5 had
    // created.
    player.SetInputAspectRatio(1.6);
    EXPECT_TRUE(player.GetRefresh()) << "a scaler that goes out";
    player.SetRefresh(false);
    player.SetCropLeft(8);
    EXPECT_FALSE(player.GetRefresh()) << "the crop is only stored";
    // The need already reflects the new left edge of 8, although storing it set no mark.
    EXPECT_TRUE(player.GetNeedsScaler());
    player.SetOutputAspectRatio(1.7);
    EXPECT_TRUE(player.GetRefresh());
    // Creating the renderer takes the mark away; a refresh then does nothing.
    player.SetRefresh(true);
    // Called directly rather than through Create, so there are output filters but no graph. That
    // lets the null graph after Refresh prove that Refresh built nothing.
    ASSERT_TRUE(player.CreateRenderOutputFilters());
    EXPECT_FALSE(player.GetRefresh());
    player.Refresh();
    EXPECT_EQ(nullptr, player.GetGraph());
    player.Release();
}

TEST_F(FilePlaybackTest, AnAdjustedPlayerRebuildsPausedOnItsFirstFrame) {
    // A player of its own, while the fixture's mPlayer stays without a graph. It draws into the
    // fixture's window and must therefore be released before TearDown destroys that window.
    CClassicRendering<CAdjustedFilePlaybackAdministrator2> player;
    player.SetFilePath(ClipPath("h264.mp4").c_str());
    player.SetWantsAudio(false);
    player.SetVideoWindow(&mWindow);
    player.SetWidth(160);
    player.SetHeight(120);
    player.SetCropRight(160);
    player.SetCropBottom(120);
    // The crop covers the whole 160 by 120 picture, so it is the step from 1.333 to 1.778 that
    // makes the scaler necessary.
    player.SetInputAspectRatio(4.0 / 3);
    player.SetOutputAspectRatio(16.0 / 9);
    ASSERT_TRUE(player.GetRefresh());
    // Stands in for Create here: the mark is still set from construction, so this call builds the
    // graph and leaves it paused.
    player.Refresh();
    ASSERT_NE(nullptr, player.GetGraph()) << (const char*)player.GetErrorText();
    EXPECT_TRUE(player.IsPaused());
    EXPECT_FALSE(player.GetRefresh());
    // Kept so that the second Refresh can be checked by address: a rebuild would be expected to
    // show as a different graph object.
    CDirectShowGraph* graph = player.GetGraph();
    player.Refresh();
    EXPECT_EQ(graph, player.GetGraph()) << "nothing changed, nothing rebuilt";
    player.Release();
}

TEST(DiscPlaybackTest, NewPlayersWithoutADiscAnswerEmpty) {
    CAudioCdPlaybackAdministrator2 cd;
    EXPECT_EQ(255, cd.GetAdapterId());
    EXPECT_EQ(0.0, cd.GetPosition());
    CDvdPlaybackAdministrator2 dvd;
    CPlayerRecorder recorder;
    dvd.AddListener(&recorder);
    EXPECT_EQ(0u, dvd.GetTitleCount());
    EXPECT_EQ(0u, dvd.GetChapterCount(1));
    EXPECT_EQ(0, dvd.GetAudioStreamCount());
    EXPECT_TRUE(dvd.GetAudioStream(0).IsEmpty());
    EXPECT_FALSE(dvd.GetSupicOn());
    EXPECT_EQ(0.0, dvd.GetDuration());
    // Neither the call nor the queries above may broadcast anything, because the recorder has been
    // listening since before the first query.
    dvd.PlayTitle(1, 1);
    EXPECT_TRUE(recorder.mMessages.empty()) << "no title starts without a disc";
    dvd.RemoveListener(&recorder);
}

} // namespace
