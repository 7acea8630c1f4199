// The slice editing and playback button bars over a real clip: the buttons
// a player's position enables, and each button reaching the media file's
// slices or the player.
#include "encodingui/SettingsPanelsResource.h"
#include "encodingui/settings/input/CSliceEditPanels.h"
#include "encodingui/settings/output/tests/PanelTestSupport.h"
#include "graphengine/playback/tests/PlaybackTestKit.h"
#include "mediadata/CMediaFile2.h"
#include "mfcutils/dialogs/tests/ModalDriver.h"
#include "platform/gtest/WineGTest.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

// Shared by all tests of the suite: made before the first one and deleted after the last.
CPlaybackEnvironment* gEnvironment = nullptr;

typedef CSliceEditController C;

// Control ids in the controller's order.
const int kControllerButtons[C::kButtonCount] = {
    IDC_SLICE_PLAY,         IDC_SLICE_PAUSE,         IDC_SLICE_STOP,         IDC_SLICE_STEP_BACKWARD,
    IDC_SLICE_STEP_FORWARD, IDC_SLICE_SKIP_BACKWARD, IDC_SLICE_SKIP_FORWARD, IDC_SLICE_MOVE_BACKWARD,
    IDC_SLICE_MOVE_FORWARD, IDC_SLICE_TRIM_LEFT,     IDC_SLICE_TRIM_RIGHT,   IDC_SLICE_CAPTURE_FRAME,
    IDC_SLICE_SPLIT,        IDC_SLICE_ADD,           IDC_SLICE_REMOVE};

// Start and end of each slice in seconds. Comparing two lists compares the doubles exactly, so an
// expected value must be the very number the file was given.
typedef std::vector<std::pair<double, double>> TSlices;

// Puts real panels, and where a test asks for it a real player, over one media file. Tests press
// buttons through Press, then read the result from the file with Slices, from the player, or from
// the button states with On.
class SliceEditPanelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gEnvironment = new CPlaybackEnvironment(); }
    static void TearDownTestSuite() {
        delete gEnvironment;
        gEnvironment = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(mHost.Make());
        // One slice [1, 2] of the 3.5 s clip.
        mFile.SetDuration(3.5);
        mFile.GetSlice();
        // The trims cut the slice from both sides. The start state is asserted below because the
        // expected lists of the tests build on it.
        mFile.TrimLeft(1.0);
        mFile.TrimRight(2.0);
        ASSERT_EQ(TSlices({{1.0, 2.0}}), Slices());
    }
    // The order matters: each panel lets go of the player and loses its window first, then the
    // panels are freed, then the player, and the host window goes last. Freeing the player earlier
    // would leave the panels pointing at it.
    void TearDown() override {
        // The casts give both pointers the same type, which the braced list needs. A test may have
        // made one panel, both or neither, hence the null check.
        for (CSliceEditButtonsPanel* panel : {static_cast<CSliceEditButtonsPanel*>(mPanel.get()),
                                              static_cast<CSliceEditButtonsPanel*>(mDurationPanel.get())})
            if (panel) {
                panel->SetPlayer(nullptr);
                panel->DestroyWindow();
            }
        mPanel.reset();
        mDurationPanel.reset();
        mPlayer.reset();
        mHost.DestroyWindow();
    }

    // Creates and shows a panel of either kind, then binds it to the file. It uses EXPECT_TRUE
    // because the fatal ASSERT macros can only stand in functions that return void.
    template <class T> std::unique_ptr<T> Make() {
        std::unique_ptr<T> panel(new T(1, &mHost));
        EXPECT_TRUE(panel->CreateInWindow(&mHost));
        panel->ShowWindow(SW_SHOW);
        panel->SetObject(&mFile);
        return panel;
    }
    // Opens the clip paused and attaches the player to a new panel. A failed ASSERT here leaves
    // only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the test
    // too.
    void UsePlayer() {
        ASSERT_FALSE(CPlaybackEnvironment::ClipPath().empty()) << "QV_PLAYBACK_CLIP names the clip";
        mPlayer.reset(new CTestPlayer());
        ASSERT_TRUE(mPlayer->CreatePaused()) << (const char*)mPlayer->Get().GetErrorText();
        mPanel = Make<CSliceEditPanel>();
        mPanel->SetPlayer(&Player());
    }
    CFilePlaybackAdministrator2& Player() { return mPlayer->Get(); }

    // Takes a copy of the current slices, so a list read earlier does not change with later edits.
    TSlices Slices() const {
        TSlices slices;
        for (int i = 0; i < mFile.GetSliceCount(); ++i)
            slices.emplace_back(mFile.GetSlice(i)->GetStart(), mFile.GetSlice(i)->GetEnd());
        return slices;
    }
    // Sends the command straight to the panel, as a click would. This gets past a disabled button,
    // so it also tests the handler behind one. SendMessage returns after the command has been
    // handled, so results can be checked at once.
    void Press(int id) {
        ::SendMessageA(mPanel->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(Control(mPanel.get(), id)));
    }
    bool On(int id) { return IsEnabledControl(mPanel.get(), id); }

    CPanelHost mHost;
    CMediaFile2 mFile;
    std::unique_ptr<CTestPlayer> mPlayer;
    std::unique_ptr<CSliceEditPanel> mPanel;
    std::unique_ptr<CDurationEditPanel> mDurationPanel;
};

} // namespace

// Covers two states, no player at all and a player that has opened nothing. In both the
// controller's buttons are off and only the volume button is on.
TEST_F(SliceEditPanelTest, WithoutAGraphOnlyVolumeIsUsable) {
    mPanel = Make<CSliceEditPanel>();
    mDurationPanel = Make<CDurationEditPanel>();
    for (int id : {IDC_SLICE_SPLIT, IDC_SLICE_ADD, IDC_SLICE_REMOVE}) {
        EXPECT_NE(nullptr, Control(mPanel.get(), id)) << id;
        EXPECT_EQ(nullptr, Control(mDurationPanel.get(), id)) << "the duration bar has no slice-list buttons";
    }
    auto expectOff = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int id : kControllerButtons) {
            EXPECT_FALSE(IsEnabledControl(mPanel.get(), id)) << id;
            // The duration bar lacks the split, add and remove buttons, so its state is asked only
            // for ids it has.
            if (Control(mDurationPanel.get(), id)) {
                EXPECT_FALSE(IsEnabledControl(mDurationPanel.get(), id)) << id;
            }
        }
        EXPECT_TRUE(IsEnabledControl(mPanel.get(), IDC_SLICE_VOLUME));
        EXPECT_TRUE(IsEnabledControl(mDurationPanel.get(), IDC_SLICE_VOLUME));
    };
    expectOff("no player");
    // Commands find no player to act on and change nothing.
    for (int id : kControllerButtons)
        Press(id);
    // The presses above reached the handlers although the buttons are disabled, so this shows that
    // the handlers themselves cope with having no player.
    EXPECT_EQ(TSlices({{1.0, 2.0}}), Slices());
    CTestPlayer idle;
    mPanel->SetPlayer(&idle.Get());
    mDurationPanel->SetPlayer(&idle.Get());
    expectOff("a player without a graph");
    // The player cannot tell its volume: no dialog.
    CModalDriver driver("", [](HWND dialog) { ::EndDialog(dialog, IDCANCEL); });
    // Should a dialog open after all, the driver cancels it so the test cannot hang. The messages
    // are pumped for 200 ms to give one time to appear before the check.
    Press(IDC_SLICE_VOLUME);
    PumpMessagesFor(200);
    EXPECT_FALSE(driver.Ran());
    // The idle player is a local of this test and is gone before TearDown runs, so the panels must
    // let go of it here.
    mPanel->SetPlayer(nullptr);
    mDurationPanel->SetPlayer(nullptr);
}

TEST_F(SliceEditPanelTest, ThePositionEnablesTheSliceButtons) {
    ASSERT_NO_FATAL_FAILURE(UsePlayer());
    struct {
        // The slice is [1, 2] and both its ends belong to it: at 1.0 and 2.0 the clip buttons and
        // the move buttons are on together. Split and remove are never on along with add.
        double position;
        bool onClip, betweenClips, onBoundary;
    } const cases[] = {{1.5, true, false, false},
                       {1.0, true, false, true},
                       {2.0, true, false, true},
                       {2.5, false, true, false},
                       {0.5, false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        Player().SetPosition(c.position);
        // The seek must land exactly on the asked position. If it were rounded to a frame, the
        // rows for 1.0 and 2.0 would no longer be on a boundary.
        ASSERT_DOUBLE_EQ(c.position, Player().GetPosition());
        // These depend on having a graph and not on where the position lies, so they stay on in
        // each row.
        for (int id : {IDC_SLICE_PLAY, IDC_SLICE_STEP_FORWARD, IDC_SLICE_SKIP_BACKWARD, IDC_SLICE_TRIM_LEFT,
                       IDC_SLICE_CAPTURE_FRAME})
            EXPECT_TRUE(On(id)) << id;
        EXPECT_EQ(c.onClip, On(IDC_SLICE_SPLIT));
        EXPECT_EQ(c.onClip, On(IDC_SLICE_REMOVE));
        EXPECT_EQ(c.betweenClips, On(IDC_SLICE_ADD));
        EXPECT_EQ(c.onBoundary, On(IDC_SLICE_MOVE_BACKWARD));
        EXPECT_EQ(c.onBoundary, On(IDC_SLICE_MOVE_FORWARD));
    }
    // The graph goes: every controller button goes off.
    Player().Release();
    // The test does not refresh the panel after the release, so the bar has to notice the lost
    // graph by itself.
    for (int id : kControllerButtons)
        EXPECT_FALSE(On(id)) << id;
    EXPECT_TRUE(On(IDC_SLICE_VOLUME));
}

TEST_F(SliceEditPanelTest, SkipsJumpFromBoundaryToBoundary) {
    ASSERT_NO_FATAL_FAILURE(UsePlayer());
    Player().SetPosition(1.5);
    struct {
        // Each press starts where the one before it ended, so the order of the rows matters: from
        // 1.5 back to 1.0 and 0.0, then forward to 1.0, 2.0 and the end of the clip.
        int button;
        double to;
    } const steps[] = {{IDC_SLICE_SKIP_BACKWARD, 1.0},
                       {IDC_SLICE_SKIP_BACKWARD, 0.0},
                       {IDC_SLICE_SKIP_FORWARD, 1.0},
                       {IDC_SLICE_SKIP_FORWARD, 2.0},
                       {IDC_SLICE_SKIP_FORWARD, Player().GetDuration()}};
    for (const auto& s : steps) {
        Press(s.button);
        EXPECT_NEAR(s.to, Player().GetPosition(), 0.05) << s.button;
        EXPECT_TRUE(Player().IsPaused());
    }
    // Skipping only moves the position and must leave the slices as they were.
    EXPECT_EQ(TSlices({{1.0, 2.0}}), Slices());
}

TEST_F(SliceEditPanelTest, MovesStepAndTakeABoundaryAlong) {
    ASSERT_NO_FATAL_FAILURE(UsePlayer());
    // On the start: one frame forward, and the slice starts there.
    Player().SetPosition(1.0);
    Press(IDC_SLICE_MOVE_FORWARD);
    // The length of a frame is not written into the test. The position reached is read back and
    // only has to lie within 0.1 s of the start, while the slice must start at exactly that value.
    const double start = Player().GetPosition();
    EXPECT_GT(start, 1.0);
    EXPECT_LT(start, 1.1);
    EXPECT_EQ(TSlices({{start, 2.0}}), Slices());
    EXPECT_TRUE(On(IDC_SLICE_MOVE_BACKWARD)) << "still on the boundary it moved";

    // Inside the slice: only a step.
    Player().SetPosition(1.5);
    Press(IDC_SLICE_MOVE_BACKWARD);
    // A position of 1.5 is on no boundary, so nothing is taken along and the slice keeps the start
    // moved above.
    EXPECT_LT(Player().GetPosition(), 1.5);
    EXPECT_EQ(TSlices({{start, 2.0}}), Slices());

    // On the end: one frame back, and the slice ends there.
    Player().SetPosition(2.0);
    Press(IDC_SLICE_MOVE_BACKWARD);
    const double end = Player().GetPosition();
    EXPECT_LT(end, 2.0);
    EXPECT_GT(end, 1.9);
    // Both edges have now moved inward by a step, and the earlier change to the start is still
    // there.
    EXPECT_EQ(TSlices({{start, end}}), Slices());
}

TEST_F(SliceEditPanelTest, SliceButtonsCutTheMediaFileAtThePosition) {
    ASSERT_NO_FATAL_FAILURE(UsePlayer());
    // A new slice at the end runs to the file's end as the player reports it.
    const double d = Player().GetDuration();
    // The duration set on the file is 3.5, but the player's own value may differ slightly. The
    // rows below use the player's value because the lists are compared exactly.
    ASSERT_NEAR(3.5, d, 0.1);
    struct {
        // The rows build on each other, each starting from the slices the last one left. Split at
        // 0.5 lies outside any slice and so adds [0.5, 1.5]. Trim left at 1.75 drops [1.0, 1.5]
        // and shortens [1.5, 2.0]. Trim right at 2.0 drops [2.5, 3.0] and leaves [1.75, 2.0].
        double position;
        int button;
        TSlices after;
    } const edits[] = {
        {1.5, IDC_SLICE_SPLIT, {{1.0, 1.5}, {1.5, 2.0}}},
        {1.55, IDC_SLICE_SPLIT, {{1.0, 1.5}, {1.5, 2.0}}}, // too close to an edge
        {1.25, IDC_SLICE_REMOVE, {{1.5, 2.0}}},
        {2.5, IDC_SLICE_ADD, {{1.5, 2.0}, {2.5, d}}},
        {0.5, IDC_SLICE_SPLIT, {{0.5, 1.5}, {1.5, 2.0}, {2.5, d}}}, // fills the gap up to the next slice
        {1.0, IDC_SLICE_TRIM_LEFT, {{1.0, 1.5}, {1.5, 2.0}, {2.5, d}}},
        {3.0, IDC_SLICE_TRIM_RIGHT, {{1.0, 1.5}, {1.5, 2.0}, {2.5, 3.0}}},
        {1.75, IDC_SLICE_TRIM_LEFT, {{1.75, 2.0}, {2.5, 3.0}}},
        {2.0, IDC_SLICE_TRIM_RIGHT, {{1.75, 2.0}}},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.position);
        Player().SetPosition(e.position);
        Press(e.button);
        EXPECT_EQ(e.after, Slices());
        // The bar follows the cut at once.
        CSliceDuration2* slice = mFile.GetSlice(e.position);
        // The expected state is taken from the file and not from the table, so the bar has to
        // agree with the file's own answer on whether an edge belongs to a slice. Exactly one of
        // the two buttons is on.
        EXPECT_EQ(slice != nullptr, On(IDC_SLICE_REMOVE));
        EXPECT_EQ(slice == nullptr, On(IDC_SLICE_ADD));
    }
}

TEST_F(SliceEditPanelTest, PlaybackButtonsDriveThePlayer) {
    ASSERT_NO_FATAL_FAILURE(UsePlayer());
    // Starts away from zero, so that playing on is told apart from starting over, and so that the
    // return to 0 after stop is visible.
    Player().SetPosition(1.0);
    Press(IDC_SLICE_PLAY);
    EXPECT_TRUE(Player().IsPlaying());
    // Lets playback run while the window's messages are handled. The position is read only after
    // the pause, so it holds still for the comparisons below.
    PumpMessagesFor(300);
    Press(IDC_SLICE_PAUSE);
    EXPECT_TRUE(Player().IsPaused());
    const double paused = Player().GetPosition();
    EXPECT_GT(paused, 1.0);
    Press(IDC_SLICE_STEP_FORWARD);
    EXPECT_GT(Player().GetPosition(), paused);
    Press(IDC_SLICE_STEP_BACKWARD);
    // One step back must undo one step forward, with 10 ms allowed for rounding.
    EXPECT_NEAR(paused, Player().GetPosition(), 0.01);
    Press(IDC_SLICE_STOP);
    EXPECT_TRUE(Player().IsPaused()) << "stopped, then cued on the first frame";
    EXPECT_NEAR(0, Player().GetPosition(), 0.01);
}
