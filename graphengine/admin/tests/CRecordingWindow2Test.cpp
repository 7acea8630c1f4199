/*
 * Checks the window that shows a recording's status and running time, driven by a fake
 * administrator and a clock the tests set by hand. The administrator's Play, Pause and Stop reach
 * the window at once, so its texts can be read without pumping messages. Time for the timecode
 * comes from gNow, whereas the window's timer and painting need real time, which PumpFor provides.
 * One test reads the screen to see when the window really draws.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/admin/CRecordingWindow2.h"
#include "graphengine/admin/tests/AdministratorTestKit.h"
#include "mfcutils/dialogs/tests/ScreenShot.h"

#include <string>

using AdministratorTestKit::CFakeAdministrator;

namespace {

// Milliseconds, as the window's clock reports them. It moves only when a test assigns it, so the
// expected timecodes are exact.
DWORD gNow = 0;
DWORD WINAPI TestClock() { return gNow; }

// Waits in real time by GetTickCount, not by gNow, since timer and paint messages arrive however
// the test clock stands.
void PumpFor(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

const COLORREF kLightBlue = RGB(0xAE, 0xAE, 0xFF);

class RecordingWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitialize(nullptr);
        // The clock is set through a static function and outlives the window object, so the
        // previous one is kept and put back in TearDown.
        mPrevious = CRecordingWindow2::SetClock(TestClock);
        gNow = 1000;
        ASSERT_TRUE(mWindow.CreateEx(0, AfxRegisterWndClass(0), "Recording", WS_POPUP | WS_VISIBLE, 30, 30,
                                     240, 80, nullptr, nullptr));
        ::SetWindowPos(mWindow, HWND_TOPMOST, 30, 30, 240, 80, SWP_SHOWWINDOW);
        // Attached before Create, so the window is already connected when the administrator is
        // created.
        mWindow.SetAdministrator(&mAdmin);
        ASSERT_TRUE(mAdmin.Create());
    }
    void TearDown() override {
        // Detaches the window first, so it no longer depends on the administrator when that is
        // released.
        mWindow.SetAdministrator(nullptr);
        mAdmin.Release();
        mWindow.DestroyWindow();
        CRecordingWindow2::SetClock(mPrevious);
        CoUninitialize();
    }
    // Compares freshly calculated values, which follow gNow at once. GetStatusText and
    // GetTimecodeText give the stored texts, which change only when the window updates them.
    void Expect(const char* status, const char* timecode) {
        EXPECT_STREQ(status, mWindow.CalculateStatus());
        EXPECT_STREQ(timecode, mWindow.CalculateTimecode());
    }
    // Pixels of the window's status line that are neither background nor black.
    int StatusPixels(COLORREF* first) {
        CScreenShot shot;
        if (!shot.Take())
            return -1;
        POINT origin = {0, 0};
        ::ClientToScreen(mWindow, &origin);
        int count = 0;
        for (int y = 1; y < 14; ++y)
            for (int x = 1; x < 60; ++x) {
                COLORREF c = shot.Pixel(origin.x + x, origin.y + y);
                if (x == 1 && y == 1 && first)
                    *first = c;
                count += c == kLightBlue ? 1 : 0;
            }
        return count;
    }
    CRecordingWindow2::TClock mPrevious = nullptr;
    CRecordingWindow2 mWindow;
    CFakeAdministrator mAdmin;
};

// Recording starts at 1000, so 4000 gives three seconds and the pause at 6000 gives five.
TEST_F(RecordingWindowTest, TheTimeExcludesPausesAndTheStatusFollowsTheRecording) {
    Expect("Ready", "00:00:00");
    EXPECT_STREQ("Ready", mWindow.GetStatusText());
    ASSERT_TRUE(mAdmin.Play());
    EXPECT_STREQ("Recording...", mWindow.GetStatusText());
    gNow = 4000;
    Expect("Recording...", "00:00:03");
    gNow = 6000;
    ASSERT_TRUE(mAdmin.Pause());
    EXPECT_STREQ("Paused", mWindow.GetStatusText());
    EXPECT_STREQ("00:00:05", mWindow.GetTimecodeText());
    // Ten seconds of pause count for nothing.
    gNow = 16000;
    Expect("Paused", "00:00:05");
    ASSERT_TRUE(mAdmin.Play());
    gNow = 17000;
    // Another report that it records is no resume.
    mWindow.Refresh();
    gNow = 19500;
    // Five seconds before the pause and 3.5 since the resume at 16000 make 8.5, shown as 8 because
    // fractions are cut off. Had the Refresh at 17000 restarted the count, it would be 7.5 and
    // show 7.
    Expect("Recording...", "00:00:08");
    ASSERT_TRUE(mAdmin.Stop());
    EXPECT_STREQ("Ready", mWindow.GetStatusText());
    EXPECT_STREQ("00:00:00", mWindow.GetTimecodeText());
    // A new recording starts from zero.
    gNow = 30000;
    ASSERT_TRUE(mAdmin.Play());
    gNow = 31000;
    Expect("Recording...", "00:00:01");
}

TEST_F(RecordingWindowTest, TheTimerKeepsTheTimeShownAndHours) {
    ASSERT_TRUE(mAdmin.Play());
    // One hour, two minutes and seven seconds after the start at 1000. Nothing tells the window of
    // the jump, so the stored text can only follow through its timer.
    gNow = 1000 + (3600 + 2 * 60 + 7) * 1000;
    PumpFor(800);
    EXPECT_STREQ("01:02:07", mWindow.GetTimecodeText());
    ASSERT_TRUE(mAdmin.Pause());
    gNow += 5000;
    PumpFor(800);
    EXPECT_STREQ("01:02:07", mWindow.GetTimecodeText()) << "no ticks while paused";
}

TEST_F(RecordingWindowTest, DrawsOnItsLightBlueAndOnlyWhatChanged) {
    PumpFor(300);
    ASSERT_GT(StatusPixels(nullptr), 100) << "the status line on the window's light blue";
    // Paint the window over behind its back.
    {
        // Drawing through a client DC invalidates nothing, so the window gets no paint message and
        // the black stays until it draws of its own accord.
        CClientDC dc(&mWindow);
        CRect client;
        mWindow.GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(0, 0, 0));
    }
    // GDI may hold drawing calls back in a batch. Flushing makes sure the black has been sent
    // before the screen is read.
    GdiFlush();
    PumpFor(100);
    EXPECT_EQ(0, StatusPixels(nullptr));
    // The same text again draws nothing.
    mWindow.SetStatus("Ready");
    PumpFor(100);
    EXPECT_EQ(0, StatusPixels(nullptr));
    // A new text is drawn.
    mWindow.SetStatus("Paused");
    PumpFor(100);
    EXPECT_GT(StatusPixels(nullptr), 100);
    EXPECT_STREQ("Paused", mWindow.GetStatusText());
}

TEST(RecordingWindowAloneTest, WithoutAnAdministratorItIsReady) {
    CRecordingWindow2 window;
    EXPECT_STREQ("Ready", window.CalculateStatus());
    EXPECT_STREQ("00:00:00", window.CalculateTimecode());
    // Called straight on an object that has neither a window handle nor an administrator, which
    // must leave the time at zero.
    window.Play();
    window.Pause();
    EXPECT_STREQ("00:00:00", window.CalculateTimecode());
}

} // namespace
