/*
 * Tests the video window's handling of drops, input and painting, and the timer that lets a
 * control follow the graph's seeker. Messages are sent straight to a real window and checked
 * through a recorder, which can also accept an offered path and so end the walk over the dropped
 * files. Painting is judged by counting pixels in a screenshot, so the window must be visible and
 * uncovered. The timer test runs without the fixture and does its own COM setup and cleanup.
 */
#include "platform/gtest/TestTempFolder.h"
#include "platform/gtest/WineGTest.h"

#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/CDirectShowInterface.h"
#include "graphengine/core/CDirectShowWindow.h"
#include "graphengine/core/tests/GraphTestKit.h"
#include "mfcutils/dialogs/tests/ScreenShot.h"
#include "mfcutils/persist/CPath.h"

#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Creates an empty file, or empties an existing one; the parent folder must be there already.
void Touch(const std::string& path) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(f);
}

// A drop handle holding the paths, as the shell hands one over.
HDROP MakeDrop(const std::vector<std::string>& paths) {
    // The extra byte closes the list: the paths stand one after another, each with its own null,
    // and an empty string marks the end.
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& p : paths)
        size += p.size() + 1;
    // GHND zeroes the block, which supplies that closing null, and makes it movable, so it has to
    // be locked before it is written.
    HGLOBAL memory = GlobalAlloc(GHND, size);
    DROPFILES* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // Offset from the start of the structure to the first path, which follows directly after it.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = FALSE;
    char* text = reinterpret_cast<char*>(drop + 1);
    for (const std::string& p : paths) {
        memcpy(text, p.c_str(), p.size() + 1);
        text += p.size() + 1;
    }
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// Accepts the n-th path offered (from 1), none for 0.
class CAcceptor : public CRecorder {
public:
    // The answer is set before the base class handles the message and records the path. mTexts
    // then still holds only the earlier offers, so its size plus 1 is the number of this one: with
    // mAcceptAt at 2, the first offer compares 1 and is refused, the second compares 2 and is
    // accepted.
    bool ListenToMessage(LONG message, void* p, void* q) override {
        if (message == CDirectShowWindow::kFileDropped)
            mAccept = mTexts.size() + 1 == mAcceptAt;
        return CRecorder::ListenToMessage(message, p, q);
    }
    size_t mAcceptAt = 0;
};

class CWindowTest : public ::testing::Test {
protected:
    // The window is a topmost popup without a border, so nothing ordinary covers it in a
    // screenshot and its client area is the full 320 by 120.
    void SetUp() override {
        CoInitialize(nullptr);
        ASSERT_TRUE(mWindow.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "Video", WS_POPUP | WS_VISIBLE, 500,
                                     500, 320, 120, nullptr, nullptr));
        ::SetWindowPos(mWindow, HWND_TOPMOST, 500, 500, 320, 120, SWP_SHOWWINDOW);
        mWindow.AddListener(&mRecorder);
    }
    // The window is a member and would outlive this method, so it is unbound and destroyed by hand
    // while COM is still open.
    void TearDown() override {
        mWindow.SetGraph(nullptr);
        mWindow.DestroyWindow();
        CoUninitialize();
    }
    // Forces a repaint, takes a screenshot and counts the white pixels, which are the text. Pixels
    // that are neither white nor the grey background, such as smoothed glyph edges, go to
    // mOtherPixels, which describes the latest call only.
    int WhitePixels() {
        ::RedrawWindow(mWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        PumpFor(200);
        CScreenShot shot;
        // An ASSERT macro needs a function that returns void, so this check can only be an EXPECT.
        EXPECT_TRUE(shot.Take());
        // The screenshot is addressed in screen coordinates, so the client origin is converted
        // once and added to every pixel.
        POINT origin = {0, 0};
        ::ClientToScreen(mWindow, &origin);
        int white = 0, other = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 320; ++x) {
                COLORREF c = shot.Pixel(origin.x + x, origin.y + y);
                if (c == RGB(255, 255, 255))
                    ++white;
                else if (c != RGB(0x40, 0x40, 0x40))
                    ++other;
            }
        mOtherPixels = other;
        return white;
    }

    CDirectShowWindow mWindow;
    CAcceptor mRecorder;
    int mOtherPixels = 0;
};

class CCountingInterface : public CDirectShowInterface {
public:
    void ReflectSeeker() override { ++mTicks; }
    int mTicks = 0;
};

} // namespace

TEST_F(CWindowTest, DroppedPathsAreOfferedUntilOneIsAccepted) {
    TestTempFolder temp;
    CreateDirectoryA(temp.Path("clips").c_str(), nullptr);
    for (const char* name : {"clips\\a.avi", "clips\\b.avi", "clips\\c.avi", "single.mp4"})
        Touch(temp.Path(name));
    // The folder is listed first, so its three files are offers 1 to 3 and the single file is
    // offer 4.
    const std::vector<std::string> dropped = {temp.Path("clips"), temp.Path("single.mp4")};
    struct Case {
        size_t acceptAt;
        size_t offered;
    } cases[] = {
        {2, 2}, // the folder's second file: the walk stops there, the file after it is not offered
        {4, 4}, // the single file after the folder's three
        {0, 4},
        {1, 1},
    };
    for (const Case& c : cases) {
        // Clearing the texts also restarts the numbering, since CAcceptor derives the number of an
        // offer from their count.
        mRecorder.mTexts.clear();
        mRecorder.mAcceptAt = c.acceptAt;
        HDROP drop = MakeDrop(dropped);
        mWindow.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
        DragFinish(drop);
        ASSERT_EQ(c.offered, mRecorder.mTexts.size()) << "accepting offer " << c.acceptAt;
        // Four offers must end with the single file, fewer must end inside the folder. The order
        // of files within the folder is left open.
        EXPECT_EQ(c.offered == 4, mRecorder.mTexts.back() == temp.Path("single.mp4"));
    }
    // The cast gives the null a pointer type, so the call resolves to the version that takes one
    // path.
    EXPECT_FALSE(mWindow.ImportPath(static_cast<CPath*>(nullptr), nullptr));
    CFilePath file(temp.Path("single.mp4").c_str());
    mRecorder.mTexts.clear();
    mRecorder.mAcceptAt = 1;
    EXPECT_TRUE(mWindow.ImportPath(&file, nullptr));
}

TEST_F(CWindowTest, MouseAndKeysAreBroadcast) {
    mWindow.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    mWindow.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    // The low word of the parameter is the repeat count, here 3; the bits from 16 up hold the scan
    // code, which must not leak into it.
    mWindow.SendMessage(WM_KEYDOWN, VK_SPACE, 3 | (0x39 << 16));
    EXPECT_EQ(UINT(VK_SPACE), mRecorder.mKey);
    EXPECT_EQ(3u, mRecorder.mRepeat);
    // 0xC000 in the high word sets bits 30 and 31, as Windows does for a key being released.
    mWindow.SendMessage(WM_KEYUP, VK_RIGHT, 1 | (0xC000u << 16));
    EXPECT_EQ(UINT(VK_RIGHT), mRecorder.mKey);
    const std::vector<LONG> expected = {CDirectShowWindow::kClicked, CDirectShowWindow::kDoubleClicked,
                                        CDirectShowWindow::kKeyDown, CDirectShowWindow::kKeyUp};
    EXPECT_EQ(expected, mRecorder.mMessages);
}

TEST_F(CWindowTest, TextIsPaintedOnlyWhileNoGraphIsBound) {
    EXPECT_EQ(0, WhitePixels()) << "no text yet";
    EXPECT_EQ(0, mOtherPixels) << "the background fills the window";
    mWindow.SetDrawText("Drop a file here");
    // The exact number depends on the font, so only a lower bound is checked.
    EXPECT_GT(WhitePixels(), 20);
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    graph.SetVideoWindow(&mWindow);
    // An empty graph with nothing to show already suppresses the text; being bound is what counts,
    // not playing.
    EXPECT_EQ(0, WhitePixels());
    graph.SetVideoWindow(nullptr);
    EXPECT_GT(WhitePixels(), 20);
}

TEST(CDirectShowInterface, SeekerTimerRunsWhileTheGraphHasASeeker) {
    CoInitialize(nullptr);
    CCountingInterface control;
    EXPECT_FALSE(control.IsSeekerEnabled());
    {
        // The block ends the graph before CoUninitialize, while the control declared outside it
        // lives on.
        CDirectShowGraph graph;
        ASSERT_TRUE(graph.Create());
        control.SetGraph(&graph);
        EXPECT_TRUE(control.IsSeekerEnabled()) << "a bound graph enables it";
        // Disconnecting first gives a known start: ConnectSeeker does nothing when a seeker is
        // connected already, so only now is the next call sure to act.
        graph.DisconnectSeeker();
        graph.ConnectSeeker();
        graph.DisconnectSeeker();
        EXPECT_FALSE(control.IsSeekerEnabled()) << "released seeker";
        graph.ConnectSeeker();
        EXPECT_TRUE(control.IsSeekerEnabled());
        PumpFor(200);
        // About 20 ticks fit into 200 ms. Asking for more than 3 proves repetition and still
        // passes on a slow machine.
        EXPECT_GT(control.mTicks, 3) << "10 ms ticks reach ReflectSeeker";
        control.SetGraph(nullptr);
        EXPECT_FALSE(control.IsSeekerEnabled());
        // Bound again so that the graph's destructor has a binding to undo; the control must not
        // keep a pointer to it.
        control.SetGraph(&graph);
    } // the graph goes while bound
    EXPECT_EQ(nullptr, control.GetGraph());
    CoUninitialize();
}
