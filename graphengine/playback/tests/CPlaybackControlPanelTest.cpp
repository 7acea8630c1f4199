// The playback control panel over a real clip in a real window: which
// controls a player's state enables, the slider and time following the
// player's position broadcasts, the buttons reaching the player, and the
// layout when the panel is resized.
#include "graphengine/playback/CPlaybackControlPanel.h"
#include "graphengine/PlaybackResource.h"
#include "graphengine/playback/tests/PlaybackTestKit.h"
#include "mfcutils/dialogs/CVolumeSliderDialog.h"
#include "mfcutils/dialogs/tests/ModalDriver.h"
#include "platform/gtest/WineGTest.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

// A plain pointer, so the environment is built only when the suite starts and is gone when it
// ends.
CPlaybackEnvironment* gEnvironment = nullptr;

// Counts the player's position broadcasts.
class CPositionCounter : public CListener {
public:
    // Passes each message on after counting, so the base class still sees them all.
    bool ListenToMessage(LONG message, void* p, void* q) override {
        if (message == CFilePlaybackAdministrator2::kPositionChanged)
            ++mCount;
        return CListener::ListenToMessage(message, p, q);
    }
    int mCount = 0;
};

// Gives each test a new panel in a host window of 500 by 60. A player is there only after
// UsePlayer, and Player() must not be called before that.
class PlaybackControlPanelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gEnvironment = new CPlaybackEnvironment(); }
    static void TearDownTestSuite() {
        delete gEnvironment;
        gEnvironment = nullptr;
    }

    void SetUp() override {
        // A popup without a border, so the client area is the full 500 by 60 that the layout test
        // expects.
        ASSERT_TRUE(mHost.CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW)), "Panel host",
                                   WS_POPUP | WS_VISIBLE, CRect(20, 20, 520, 80), nullptr, 0));
        mPanel.reset(new CPlaybackControlPanel(&mHost));
        ASSERT_TRUE(mPanel->CreateInWindow(&mHost));
        mPanel->ShowWindow(SW_SHOW);
    }
    // The panel lets go of the player first, then the windows go from the inside out. The player
    // itself is destroyed later, with the fixture's members, when the panel no longer listens to
    // it.
    void TearDown() override {
        mPanel->SetPlayer(nullptr);
        mPanel->DestroyWindow();
        mPanel.reset();
        mHost.DestroyWindow();
    }

    // A failed ASSERT leaves only this helper, so tests wrap the call in ASSERT_NO_FATAL_FAILURE
    // to stop as well.
    void UsePlayer() {
        ASSERT_FALSE(CPlaybackEnvironment::ClipPath().empty()) << "QV_PLAYBACK_CLIP names the clip";
        mPlayer.reset(new CTestPlayer());
        // The player is cued before the panel gets it, so SetPlayer brings the controls up to date
        // from a paused graph.
        ASSERT_TRUE(mPlayer->CreatePaused()) << (const char*)mPlayer->Get().GetErrorText();
        mPanel->SetPlayer(&Player());
    }
    CFilePlaybackAdministrator2& Player() { return mPlayer->Get(); }

    HWND Item(int id) { return ::GetDlgItem(mPanel->GetSafeHwnd(), id); }
    bool On(int id) { return ::IsWindowEnabled(Item(id)) != FALSE; }
    std::string Text(int id) {
        char text[256] = "";
        ::GetWindowTextA(Item(id), text, sizeof text);
        return text;
    }
    // Sends the command to the panel instead of clicking the button. It therefore arrives even
    // when the button is disabled, and the handler has finished when the call returns.
    void Press(int id) {
        ::SendMessageA(mPanel->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(Item(id)));
    }
    int SliderPosition() {
        return static_cast<int>(::SendMessageA(Item(IDC_PLAYBACK_POSITION), TBM_GETPOS, 0, 0));
    }
    int SliderEnd() {
        return static_cast<int>(::SendMessageA(Item(IDC_PLAYBACK_POSITION), TBM_GETRANGEMAX, 0, 0));
    }
    // Moves the thumb and lets it go, as the user's drag ends.
    void ReleaseSliderAt(int position) {
        HWND slider = Item(IDC_PLAYBACK_POSITION);
        ::SendMessageA(slider, TBM_SETPOS, TRUE, position);
        // The panel's map entry matches the notification code and the control id, so both are
        // filled in as the slider itself would do.
        NMHDR header = {slider, static_cast<UINT_PTR>(IDC_PLAYBACK_POSITION),
                        static_cast<UINT>(NM_RELEASEDCAPTURE)};
        ::SendMessageA(mPanel->GetSafeHwnd(), WM_NOTIFY, IDC_PLAYBACK_POSITION,
                       reinterpret_cast<LPARAM>(&header));
    }
    CRect PlaceOf(int id) {
        // Converted from screen to client coordinates, the ones MoveWindow uses for child windows,
        // so results compare directly with the layout's numbers.
        CRect rect;
        ::GetWindowRect(Item(id), &rect);
        mPanel->ScreenToClient(&rect);
        return rect;
    }

    // Five flags for eight controls: both step buttons share one, and frame capture, slider and
    // volume share another. A player without a graph does not fit this pattern, since only its
    // slider is on.
    struct SEnabled {
        bool play, pause, stop, steps, others;
    };
    void ExpectEnabled(const SEnabled& e, const char* when) {
        // Names the situation in each failure message, as the helper is called from many places.
        SCOPED_TRACE(when);
        EXPECT_EQ(e.play, On(IDC_PLAYBACK_PLAY));
        EXPECT_EQ(e.pause, On(IDC_PLAYBACK_PAUSE));
        EXPECT_EQ(e.stop, On(IDC_PLAYBACK_STOP));
        EXPECT_EQ(e.steps, On(IDC_PLAYBACK_STEP_BACKWARD));
        EXPECT_EQ(e.steps, On(IDC_PLAYBACK_STEP_FORWARD));
        EXPECT_EQ(e.others, On(IDC_PLAYBACK_CAPTURE_FRAME));
        EXPECT_EQ(e.others, On(IDC_PLAYBACK_POSITION));
        EXPECT_EQ(e.others, On(IDC_PLAYBACK_VOLUME));
    }

    CWnd mHost;
    std::unique_ptr<CPlaybackControlPanel> mPanel;
    std::unique_ptr<CTestPlayer> mPlayer;
};

// The slider is left out, because it is not pressed but released, through ReleaseSliderAt.
const int kButtons[] = {IDC_PLAYBACK_PLAY,          IDC_PLAYBACK_PAUSE,        IDC_PLAYBACK_STOP,
                        IDC_PLAYBACK_STEP_BACKWARD, IDC_PLAYBACK_STEP_FORWARD, IDC_PLAYBACK_CAPTURE_FRAME,
                        IDC_PLAYBACK_VOLUME};

} // namespace

TEST_F(PlaybackControlPanelTest, WithoutAPlayerEverythingIsOffAndEmpty) {
    // A new panel already shows this state, because OnInitDialog runs both updates while there is
    // no player.
    ExpectEnabled({false, false, false, false, false}, "no player");
    EXPECT_EQ("", Text(IDC_PLAYBACK_NAME));
    EXPECT_EQ("", Text(IDC_PLAYBACK_TIME));
    // Commands that still arrive find no player to act on.
    for (int id : kButtons)
        Press(id);
    ReleaseSliderAt(0);

    // A player without a graph: only the slider follows the player.
    CTestPlayer idle;
    mPanel->SetPlayer(&idle.Get());
    for (int id : kButtons)
        EXPECT_FALSE(On(id)) << id;
    // SetPlayer ends with UpdatePosition, which turns the slider on for a player even without a
    // graph.
    EXPECT_TRUE(On(IDC_PLAYBACK_POSITION));
    EXPECT_EQ("", Text(IDC_PLAYBACK_NAME));
    // Without a graph, position and duration both come out as zero and are shown that way.
    EXPECT_EQ("00:00:00/00:00:00", Text(IDC_PLAYBACK_TIME));
    // Detaches while the player is still alive. The case of a deleted player has its own test
    // below.
    mPanel->SetPlayer(nullptr);
    EXPECT_FALSE(On(IDC_PLAYBACK_POSITION));
    EXPECT_EQ("", Text(IDC_PLAYBACK_TIME));
}

// Calls FormatTime directly, so it needs neither a player nor the clip.
TEST_F(PlaybackControlPanelTest, TheTimeReadsWholeSecondsOfPositionAndDuration) {
    struct {
        double position, duration;
        const char* text;
    } const cases[] = {{65, 2530, "00:01:05/00:42:10"},
                       {59.99, 90.5, "00:00:59/00:01:30"},
                       {0, 0, "00:00:00/00:00:00"},
                       {3725.5, 7200, "01:02:05/02:00:00"}};
    // Fractions are cut, not rounded: 59.99 stays 59, and 90.5 is one minute and 30 seconds. 2530
    // seconds are 42 * 60 + 10.
    for (const auto& c : cases) {
        mPanel->FormatTime(c.position, c.duration);
        EXPECT_EQ(c.text, Text(IDC_PLAYBACK_TIME)) << c.position << "/" << c.duration;
    }
}

TEST_F(PlaybackControlPanelTest, ControlsKeepTheirPlacesWhenThePanelGrows) {
    // The layout for a client area of w x h.
    auto expect = [&](int w, int h, const char* when) {
        SCOPED_TRACE(when);
        CRect client;
        mPanel->GetClientRect(&client);
        ASSERT_EQ(w, client.Width());
        ASSERT_EQ(h, client.Height());
        const int left[] = {IDC_PLAYBACK_PLAY,         IDC_PLAYBACK_PAUSE,
                            IDC_PLAYBACK_STOP,         IDC_PLAYBACK_STEP_BACKWARD,
                            IDC_PLAYBACK_STEP_FORWARD, IDC_PLAYBACK_CAPTURE_FRAME};
        // The panel's constants are written out as numbers, so a change to them shows up here. At
        // a height of 60 the buttons run from 39 to 60, and the second one from 34 to 63.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(CRect(4 + 30 * i, h - 21, 33 + 30 * i, h), PlaceOf(left[i])) << left[i];
        // At a width of 500 this button runs from 467 to 496 and the slider from 184 to 466. At
        // 740 they run from 707 to 736 and from 184 to 706.
        EXPECT_EQ(CRect(w - 33, h - 21, w - 4, h), PlaceOf(IDC_PLAYBACK_VOLUME));
        EXPECT_EQ(CRect(184, h - 21, w - 34, h), PlaceOf(IDC_PLAYBACK_POSITION));
        // The layout does not fix the width of the time text, so its left edge is read back and
        // the name is measured against it.
        CRect time = PlaceOf(IDC_PLAYBACK_TIME);
        EXPECT_EQ(w - 4, time.right);
        EXPECT_EQ(1, time.top);
        EXPECT_EQ(h - 22, time.bottom);
        EXPECT_EQ(CRect(4, 1, time.left - 5, h - 22), PlaceOf(IDC_PLAYBACK_NAME));
    };
    expect(500, 60, "as laid out");
    // Compared at the end to show that the time text was moved and not stretched.
    const int timeWidth = PlaceOf(IDC_PLAYBACK_TIME).Width();
    mHost.MoveWindow(20, 20, 740, 100, TRUE);
    // Gives the panel the host's new size. The controls then follow through OnSize and the
    // locators' factors, and have to land where a fresh layout for that size would put them.
    mPanel->FitInWindow(&mHost);
    expect(740, 100, "grown");
    EXPECT_EQ(timeWidth, PlaceOf(IDC_PLAYBACK_TIME).Width());
}

TEST_F(PlaybackControlPanelTest, PlayAndPauseFollowThePlayerAndItsPosition) {
    ASSERT_NO_FATAL_FAILURE(UsePlayer());
    ExpectEnabled({true, false, true, true, true}, "cued on the first frame");
    EXPECT_EQ("playback_clip", Text(IDC_PLAYBACK_NAME));
    const double duration = Player().GetDuration();
    // The clip lasts about 3.5 seconds, so the text below ends in 00:00:03 and the playing part of
    // the test has to finish before that.
    ASSERT_NEAR(3.5, duration, 0.1);
    EXPECT_EQ(static_cast<int>(duration * 100 + 0.5), SliderEnd());
    EXPECT_EQ(0, SliderPosition());
    EXPECT_EQ("00:00:00/00:00:03", Text(IDC_PLAYBACK_TIME));

    CPositionCounter counter;
    Player().AddListener(&counter);
    Press(IDC_PLAYBACK_PLAY);
    EXPECT_TRUE(Player().IsPlaying());
    ExpectEnabled({false, true, true, false, true}, "playing");
    // The player broadcasts its position ten times a second; the slider and
    // the time follow each broadcast.
    EXPECT_TRUE(PumpMessagesUntil([&] { return Player().GetPosition() >= 1.2; }, 5000));
    // Broadcasts come about every 100 ms, so this leaves time for one more to bring the panel up
    // to date.
    PumpMessagesFor(150);
    // Reaching 1.2 seconds should bring about twelve broadcasts. Asking for five leaves room for a
    // slow machine.
    EXPECT_GE(counter.mCount, 5);
    // The slack is 0.3 seconds, because the player moves on between the last broadcast and this
    // reading.
    EXPECT_NEAR(Player().GetPosition() * 100, SliderPosition(), 30);
    EXPECT_EQ("00:00:01/00:00:03", Text(IDC_PLAYBACK_TIME));

    Press(IDC_PLAYBACK_PAUSE);
    EXPECT_TRUE(Player().IsPaused());
    ExpectEnabled({true, false, true, true, true}, "paused");
    const int paused = SliderPosition();
    // No slack here: a paused player stands still, and the slider holds its position rounded by
    // the panel's own formula.
    EXPECT_EQ(static_cast<int>(Player().GetPosition() * 100 + 0.5), paused);
    PumpMessagesFor(300);
    EXPECT_EQ(paused, SliderPosition()) << "no broadcasts while paused";
    // The counter is a local while the player outlives this test body, so it must stop listening
    // before it goes away.
    Player().RemoveListener(&counter);
}

TEST_F(PlaybackControlPanelTest, StepsSeeksAndStopReachThePlayer) {
    ASSERT_NO_FATAL_FAILURE(UsePlayer());
    // Released thumb: a seek in hundredths of a second, the graph stays paused.
    ReleaseSliderAt(150);
    // The tolerance is a little more than one frame, which lasts 0.04 seconds at 25 frames per
    // second.
    EXPECT_NEAR(1.5, Player().GetPosition(), 0.05);
    EXPECT_TRUE(Player().IsPaused());
    EXPECT_EQ(150, SliderPosition());
    EXPECT_EQ("00:00:01/00:00:03", Text(IDC_PLAYBACK_TIME));

    // One frame of the 25 frames/s clip each way.
    const double before = Player().GetPosition();
    Press(IDC_PLAYBACK_STEP_FORWARD);
    const double forward = Player().GetPosition();
    EXPECT_GT(forward, before);
    // Room for one frame of 0.04 seconds, but not for three.
    EXPECT_LT(forward, before + 0.1);
    EXPECT_EQ(static_cast<int>(forward * 100 + 0.5), SliderPosition());
    Press(IDC_PLAYBACK_STEP_BACKWARD);
    EXPECT_LT(Player().GetPosition(), forward);
    EXPECT_EQ(static_cast<int>(Player().GetPosition() * 100 + 0.5), SliderPosition());

    // Stop rewinds and cues the graph again.
    Press(IDC_PLAYBACK_STOP);
    EXPECT_TRUE(Player().IsPaused());
    EXPECT_NEAR(0, Player().GetPosition(), 0.01);
    EXPECT_EQ(0, SliderPosition());
    ExpectEnabled({true, false, true, true, true}, "stopped and cued");

    // A release while playing seeks and keeps playing.
    Press(IDC_PLAYBACK_PLAY);
    ReleaseSliderAt(250);
    EXPECT_TRUE(Player().IsPlaying());
    // There is no upper bound, because the clip goes on playing after the seek. The lower one
    // allows it to land a little before 2.5.
    EXPECT_GE(Player().GetPosition(), 2.4);
    Press(IDC_PLAYBACK_PAUSE);
}

TEST_F(PlaybackControlPanelTest, ADraggedThumbIgnoresPositionBroadcasts) {
    ASSERT_NO_FATAL_FAILURE(UsePlayer());
    HWND slider = Item(IDC_PLAYBACK_POSITION);
    ::SendMessageA(slider, TBM_SETPOS, TRUE, 300);
    ::SetCapture(slider);
    // The capture set above is how UpdatePosition recognises a drag, so the move to 1.0 second
    // leaves the thumb at 300.
    Player().SetPosition(1.0);
    EXPECT_EQ(300, SliderPosition()) << "the user's drag wins";
    ::ReleaseCapture();
    // Broadcasts the position by hand, as a paused player sends none by itself. With the capture
    // gone the slider follows, and 1.0 second is 100.
    Player().ChangePosition();
    EXPECT_EQ(100, SliderPosition());
}

TEST_F(PlaybackControlPanelTest, VolumeShowsNoDialogWhenThePlayerHasNoVolume) {
    ASSERT_NO_FATAL_FAILURE(UsePlayer());
    // The clip plays without its sound here: the graph has no volume.
    BYTE volume = 0;
    // This is what the test rests on: with a volume, the panel would rightly open the dialog.
    ASSERT_FALSE(Player().GetVolume(volume));
    // Should a dialog appear after all, it is ended with IDCANCEL, so the failure shows in Ran()
    // and the test does not hang.
    CModalDriver driver("", [](HWND dialog) { ::EndDialog(dialog, IDCANCEL); });
    Press(IDC_PLAYBACK_VOLUME);
    // Gives a dialog time to appear before the test concludes that there is none.
    PumpMessagesFor(200);
    EXPECT_FALSE(driver.Ran());
}

TEST_F(PlaybackControlPanelTest, APlayerDeletedWhileShownLeavesThePanelOff) {
    ASSERT_NO_FATAL_FAILURE(UsePlayer());
    ExpectEnabled({true, false, true, true, true}, "cued");
    // Nobody calls SetPlayer(nullptr) here. The panel learns of the deletion only from the
    // broadcaster's last message, on which it clears its pointer and updates itself.
    mPlayer.reset();
    ExpectEnabled({false, false, false, false, false}, "player gone");
    EXPECT_EQ("", Text(IDC_PLAYBACK_NAME));
    EXPECT_EQ("", Text(IDC_PLAYBACK_TIME));
    // The handlers must find the cleared pointer and return. A stale one would be used here.
    for (int id : kButtons)
        Press(id);
    ReleaseSliderAt(10);
}
