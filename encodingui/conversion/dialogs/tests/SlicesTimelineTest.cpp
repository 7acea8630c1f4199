// The slices timeline in a real window: its scale and time without a file,
// a click selecting the slice under it, the tubes with their cut ends, and
// the slice panel following the selection.
#include "encodingui/conversion/dialogs/CMediaSlicesTimelineWindow.h"
#include "encodingui/conversion/dialogs/CSliceDurationNode.h"
#include "encodingui/settings/input/CInputVideoPanels.h"
#include "encodingui/settings/output/tests/PanelTestSupport.h"
#include "graphengine/admin/CFilePlaybackAdministrator2.h"
#include "graphengine/core/CDirectShowWindow.h"
#include "graphengine/outputs/CRenderOutputFilters2.h"
#include "graphengine/registries/UEngineRegistries.h"
#include "graphengine/registries/tests/RedirectedAppData.h"
#include "mediadata/CMediaFile2.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "platform/gtest/WineGTest.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// 400 pixels of time line between the margins.
const int kWidth = 408;
const double kFileLength = 60.0;

// Keeps the selection and thumb messages in order of arrival, so that tests can check their
// sequence as well as their number. For a selection change it also stores q, the newly selected
// slice or null. The two recorded messages are answered with true; others go to CListener.
class CMessageRecorder : public CListener {
public:
    std::vector<LONG> messages;
    std::vector<void*> slices;
    bool ListenToMessage(LONG message, void* p, void* q) override {
        if (message == CMediaSlicesTimelineWindow::kSliceSelectionChanged) {
            messages.push_back(message);
            slices.push_back(q);
            return true;
        }
        if (message == CTimelineWindow::kTimelineThumbMoved) {
            messages.push_back(message);
            return true;
        }
        return CListener::ListenToMessage(message, p, q);
    }
};

// The limit is set first, then the end, then the start, so that a start such as 30 is not set
// against an end that is still missing. The caller gets a bare pointer and passes it on to a file
// with AddSlice.
CSliceDuration2* MakeSlice(double start, double end, bool linkNext) {
    CSliceDuration2* slice = new CSliceDuration2;
    slice->SetMax(kFileLength);
    slice->SetEnd(end);
    slice->SetStart(start);
    slice->SetLinkNext(linkNext);
    return slice;
}

// Holds a timeline in a real window, a recorder listening to it and a file with three slices. The
// file is not handed to the timeline here: tests call SetObject themselves, which leaves one free
// to look at the timeline without a file.
class SlicesTimelineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDialogTestControls(); }
    void SetUp() override {
        ASSERT_TRUE(timeline.CreateEx(0, nullptr, "Slices", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, 60),
                                      nullptr, 0));
        timeline.AddListener(&recorder);
        file.SetDuration(kFileLength);
        // 0-10 joined to 10-20, a gap, then 30-40 on its own.
        file.AddSlice(MakeSlice(0, 10, true));
        file.AddSlice(MakeSlice(10, 20, false));
        file.AddSlice(MakeSlice(30, 40, false));
    }
    void TearDown() override {
        // The recorder is a later member than the timeline and is destroyed before it, so it must
        // be taken off the listeners while both exist.
        timeline.RemoveListener(&recorder);
        timeline.DestroyWindow();
    }
    // SendMessage returns after the window has handled the message, so the time, the selection and
    // the recorded messages can be checked at once. x is in client pixels and includes the 4-pixel
    // margin.
    void Click(int x) {
        timeline.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 20));
        timeline.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 20));
    }
    std::string Label() {
        CString text;
        timeline.GetTimeLabel().GetWindowText(text);
        return static_cast<const char*>(text);
    }
    // The window as it paints itself, read back pixel by pixel.
    std::vector<COLORREF> Paint(const std::vector<POINT>& points) {
        HDC screen = ::GetDC(nullptr);
        CDC memory;
        memory.Attach(::CreateCompatibleDC(screen));
        // Made from the screen's DC: a bitmap compatible with a fresh memory DC would be
        // monochrome, and the colours would be lost.
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kWidth, 60);
        ::ReleaseDC(nullptr, screen);
        // The old bitmap is kept so that it can be selected back before ours is deleted, as a
        // bitmap must not be deleted while a DC holds it.
        HGDIOBJ old = ::SelectObject(memory.GetSafeHdc(), bitmap);
        timeline.Draw(&memory);
        std::vector<COLORREF> colors;
        for (const POINT& p : points)
            colors.push_back(::GetPixel(memory.GetSafeHdc(), p.x, p.y));
        ::SelectObject(memory.GetSafeHdc(), old);
        ::DeleteObject(bitmap);
        return colors;
    }

    CMediaSlicesTimelineWindow timeline;
    CMessageRecorder recorder;
    CMediaFile2 file;
};

TEST_F(SlicesTimelineTest, WithoutAFileTheLineShowsTenSecondsAtTenPixelsASecond) {
    EXPECT_EQ(10.0, timeline.GetDuration());
    EXPECT_EQ(10.0, timeline.GetPixelPerSecond());
    EXPECT_EQ(1.0, timeline.GetXScale());
    // No file, no time to choose.
    timeline.SetTime(4.0, true);
    EXPECT_EQ(0.0, timeline.GetTime());
    EXPECT_EQ("00:00:00.00 / 00:00:10.00", Label());
    EXPECT_EQ(nullptr, timeline.GetSliceSelection());
}

TEST_F(SlicesTimelineTest, AClickSetsTheTimeAndSelectsTheSliceUnderIt) {
    timeline.SetObject(&file);
    ASSERT_EQ(3, timeline.GetChildDisplayCount());
    EXPECT_EQ(kFileLength, timeline.GetDuration());
    EXPECT_DOUBLE_EQ(400.0 / kFileLength, timeline.GetXScale());
    // The time 0 lies in the first slice.
    EXPECT_EQ(file.GetSliceAt(0), timeline.GetSliceSelection());

    // The time is (x - 4) x 0.15: 104 gives 15.0 in the second slice, and 171 gives 25.05 in the
    // gap between 20 and 30. 504 would be 75 s and stops at 60, behind the last slice; 1 lies in
    // the left margin and stops at 0.
    struct {
        int x;
        double time;
        int slice; // -1: none
    } const cases[] = {{4 + 100, 15.0, 1},
                       {4 + 167, 25.05, -1},
                       {4 + 240, 36.0, 2},
                       {4 + 500, kFileLength, -1},
                       {1, 0.0, 0}};
    for (const auto& c : cases) {
        recorder.messages.clear();
        recorder.slices.clear();
        CSliceDuration2* before = timeline.GetSliceSelection();
        Click(c.x);
        EXPECT_NEAR(c.time, timeline.GetTime(), 1e-9) << c.x;
        CSliceDuration2* expected = c.slice < 0 ? nullptr : file.GetSliceAt(c.slice);
        EXPECT_EQ(expected, timeline.GetSliceSelection()) << c.x;
        // The selection message must come before the thumb message, and is expected only if the
        // slice differs from the one selected before the click. The thumb message is expected for
        // every click.
        std::vector<LONG> messages;
        if (expected != before)
            messages.push_back(CMediaSlicesTimelineWindow::kSliceSelectionChanged);
        messages.push_back(CTimelineWindow::kTimelineThumbMoved);
        EXPECT_EQ(messages, recorder.messages) << c.x;
        if (expected != before) {
            EXPECT_EQ(static_cast<void*>(expected), recorder.slices.front()) << c.x;
        }
    }
    Click(4 + 100);
    EXPECT_EQ("00:00:15.00 / 00:01:00.00", Label());
}

TEST_F(SlicesTimelineTest, JoinedSlicesMeetWithCutEndsAndTheSelectedOneIsHighlighted) {
    timeline.SetObject(&file);
    Click(4 + 240); // selects 30-40
    ASSERT_EQ(file.GetSliceAt(2), timeline.GetSliceSelection());
    const int top = CMediaSlicesTimelineWindow::kTop;
    const int middle = top + 7;
    // Pixels 4 + seconds x 400 / 60: the joint at 10 s lies between 70 and
    // 71, the third slice starts at 204.
    const COLORREF dark = RGB(35, 60, 100), blue = RGB(68, 116, 194), orange = RGB(223, 136, 38),
                   white = RGB(255, 255, 255);
    // The colours come back in the order of the points. x = 100 is (100 - 4) x 0.15 = 14.4 s,
    // inside 10-20, and x = 237 is 34.95 s, inside 30-40. White at a top corner is the background
    // left free by the rounding.
    std::vector<COLORREF> colors = Paint({{70, middle},    // the first slice's cut end
                                          {71, middle},    // the second slice's cut start
                                          {71, top},       // a cut end has no round corner
                                          {204, top},      // the third slice's round start
                                          {100, middle},   // inside the second slice
                                          {237, middle}}); // inside the selected third slice
    EXPECT_EQ((std::vector<COLORREF>{dark, dark, dark, white, blue, orange}), colors);

    // Undoing the link rounds both ends again.
    file.GetSliceAt(0)->SetLinkNext(false);
    colors = Paint({{70, middle}, {71, middle}, {71, top}});
    EXPECT_EQ((std::vector<COLORREF>{blue, blue, white}), colors);
}

TEST_F(SlicesTimelineTest, TheSlicePanelShowsTheSelectionAndHidesWhenItIsDeleted) {
    CPanelHost host;
    ASSERT_TRUE(host.Make());
    CSliceDuration2Panel panel(1);
    ASSERT_TRUE(panel.CreateInWindow(&host));
    timeline.SetObject(&file);
    timeline.SetDurationPanel(&panel);
    Click(4 + 100);
    CSliceDuration2* selected = file.GetSliceAt(1);
    ASSERT_EQ(selected, timeline.GetSliceSelection());
    EXPECT_EQ(selected, panel.GetObjectA());
    EXPECT_TRUE(panel.IsWindowVisible());

    // Forgets the messages of the click, so that the check below sees only what the removal sends.
    recorder.messages.clear();
    // RemoveSlice takes the slice out of the file without freeing it, so the caller deletes it.
    // The timeline and the panel must both have let go of the pointer afterwards.
    file.RemoveSlice(selected);
    delete selected;
    EXPECT_EQ(nullptr, timeline.GetSliceSelection());
    EXPECT_EQ(2, timeline.GetChildDisplayCount());
    EXPECT_EQ(nullptr, panel.GetObjectA());
    EXPECT_FALSE(panel.IsWindowVisible());
    // One message and no thumb message: losing the slice changes the selection but does not move
    // the time.
    EXPECT_EQ(std::vector<LONG>{CMediaSlicesTimelineWindow::kSliceSelectionChanged}, recorder.messages);

    // A gap selects nothing and keeps the panel hidden.
    Click(4 + 167);
    EXPECT_FALSE(panel.IsWindowVisible());
    // The panel is a local and is destroyed before the fixture's timeline, so the timeline must
    // drop its pointer first.
    timeline.SetDurationPanel(nullptr);
    host.DestroyWindow();
}

// Wine's default video renderer needs Direct3D, which this display lacks:
// the player shows its video through the classic renderer.
class CClassicPlayer : public CFilePlaybackAdministrator2 {
public:
    bool CreateRenderOutputFilters() override {
        // The base has to run first, because it makes the filters that are adjusted here. If they
        // are null or of another class, the cast gives null and the base's result is returned
        // unchanged.
        bool made = CFilePlaybackAdministrator2::CreateRenderOutputFilters();
        if (CRenderOutputFilters2* render = dynamic_cast<CRenderOutputFilters2*>(mRenderOutputFilters))
            render->SetVideoFreeScale(true);
        return made;
    }
};

// The timeline over a real player of a one-second clip of the input fixture.
class SlicesTimelinePlayerTest : public ::testing::Test {
protected:
    // The order matters: COM is started before the filters register themselves, and the redirected
    // folders stand before the registries start up in them. The teardown goes through the same
    // steps backwards.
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
    static void RegisterOwnFilters() {
        char path[MAX_PATH];
        ::GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string module(path);
        // The library is looked for beside the test program: "C:\out\tests.exe" becomes
        // "C:\out\commonfilters.dll". It is not freed again, so it stays loaded for the tests.
        module = module.substr(0, module.find_last_of('\\') + 1) + "commonfilters.dll";
        HMODULE library = ::LoadLibraryA(module.c_str());
        typedef HRESULT(STDAPICALLTYPE * TEntry)();
        TEntry entry = library ? reinterpret_cast<TEntry>(
                                     reinterpret_cast<void*>(::GetProcAddress(library, "DllRegisterServer")))
                               : nullptr;
        ASSERT_NE(nullptr, entry) << module;
        ASSERT_EQ(S_OK, entry());
    }
    void SetUp() override {
        // QV_INPUT_CLIPS must name the folder that holds h264.mp4. Without it the test fails
        // instead of being skipped.
        const char* clips = std::getenv("QV_INPUT_CLIPS");
        ASSERT_NE(nullptr, clips);
        ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "Player", WS_POPUP | WS_VISIBLE, 40, 40, 320,
                                    240, nullptr, nullptr));
        ASSERT_TRUE(timeline.CreateEx(0, nullptr, "Slices", WS_POPUP | WS_VISIBLE, CRect(0, 300, kWidth, 360),
                                      nullptr, 0));
        std::string clip = std::string(clips) + "\\h264.mp4";
        player.SetFilePath(clip.c_str());
        // No sound device here.
        player.SetWantsAudio(false);
        // The path, the missing sound and the window are set before the test calls Create, which
        // builds the player from them.
        player.SetVideoWindow(&window);
        file.GetFilePath().SetFilePath(clip.c_str());
        file.SetDuration(1.0);
        CSliceDuration2* slice = new CSliceDuration2;
        slice->SetMax(1.0);
        slice->SetEnd(1.0);
        file.AddSlice(slice);
    }
    void TearDown() override {
        // The timeline lets go of the player before the player is released, and the player is
        // released while the window it shows its video in still exists.
        timeline.SetPlayer(nullptr);
        player.Release();
        timeline.DestroyWindow();
        window.DestroyWindow();
    }

    static RedirectedAppData* sFolders;
    CDirectShowWindow window;
    CClassicPlayer player;
    CMediaSlicesTimelineWindow timeline;
    CMediaFile2 file;
};
RedirectedAppData* SlicesTimelinePlayerTest::sFolders = nullptr;

TEST_F(SlicesTimelinePlayerTest, TheTimeFollowsThePlayerAndAClickMovesAPlayerThatIsNotPlaying) {
    // Without a file the line is the player's length.
    ASSERT_TRUE(player.Create()) << static_cast<const char*>(player.GetErrorText());
    timeline.SetPlayer(&player);
    EXPECT_NEAR(1.0, timeline.GetDuration(), 0.1);

    timeline.SetObject(&file);
    // The timeline is not touched here; it has to learn the new position from the player by the
    // time SetPosition returns.
    player.SetPosition(0.5);
    EXPECT_NEAR(0.5, timeline.GetTime(), 0.01);

    // A click at a quarter of the line: the player goes there and pauses.
    timeline.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(4 + 100, 20));
    // 100 of 400 pixels on a line of one second is 0.25 s. The timeline must hold that exactly,
    // while the player's own position only has to come near it.
    EXPECT_DOUBLE_EQ(0.25, timeline.GetTime());
    EXPECT_NEAR(0.25, player.GetPosition(), 0.05);
    EXPECT_TRUE(player.IsPaused());
}

} // namespace
