// The screen recording panel in a real window.
#include "encodingui/SettingsPanelsResource.h"
#include "encodingui/settings/input/CInputVideoPanels.h"
#include "encodingui/settings/input/CScreenRecorder2Panel.h"
#include "encodingui/settings/output/tests/PanelTestSupport.h"
#include "mediadata/CLiveRecorder2.h"
#include "mediadata/CScreenSource2.h"
#include "platform/gtest/WineGTest.h"

#include <string>

namespace {

// The host window is built anew for each test. The panels are locals of the test body, so they are
// gone before TearDown destroys the host they were created in.
class ScreenRecorderPanelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Make()); }
    void TearDown() override { host.DestroyWindow(); }
    // Copies the panel's text into a std::string so that it can be compared with a literal. The
    // valid flag it receives is ignored, so these checks say nothing about it.
    std::string Summary(CObjectPanel& panel) {
        bool valid = false;
        return static_cast<const char*>(panel.GetDetailedText(valid));
    }

    CPanelHost host;
};

TEST_F(ScreenRecorderPanelTest, TheModeShowsItsFieldsAndTypedSizesKeepTheirMinimum) {
    CScreenRecorder2Panel panel(1);
    EXPECT_EQ(11037u, panel.GetId());
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CDuration2Panel audioPanel(1);
    ASSERT_TRUE(audioPanel.CreateInWindow(&host));
    // The audio panel is attached before the recorder is bound. The record audio clicks at the end
    // of this test expect this second panel to be enabled and disabled along with the check box.
    panel.SetPanels(&audioPanel);
    CScreenRecorder2 recorder;
    CScreenSource2& source = recorder.GetScreenSource();
    panel.SetObject(&recorder);
    ASSERT_EQ(4, ItemCount(&panel, IDC_SCREEN_MODE));
    ASSERT_EQ(9, ItemCount(&panel, IDC_SCREEN_RATE));
    EXPECT_EQ("1.00", ItemText(&panel, IDC_SCREEN_RATE, 0));
    EXPECT_EQ("15.00", ItemText(&panel, IDC_SCREEN_RATE, 8));

    // One row for each of the four modes: whether the position and size fields show, whether X and
    // Y accept input, and whether the pick button and the window title with its picker show. In
    // "Cursor Area" the fields show but X and Y are disabled, since the position is not the user's
    // to set.
    struct {
        const char* mode;
        bool fields, xEnabled, pick, title;
    } const modes[] = {{"Region", true, true, true, false},
                       {"Cursor Area", true, false, false, false},
                       {"Window", false, false, false, true},
                       {"Screen", false, false, false, false}};
    for (const auto& m : modes) {
        ASSERT_TRUE(Choose(&panel, IDC_SCREEN_MODE, m.mode)) << m.mode;
        EXPECT_EQ(m.fields, IsShown(&panel, IDC_SCREEN_X)) << m.mode;
        EXPECT_EQ(m.fields, IsShown(&panel, IDC_SCREEN_HEIGHT_LABEL)) << m.mode;
        // The enabled state is compared only while the fields show, so the xEnabled value in the
        // "Window" and "Screen" rows is never looked at.
        if (m.fields) {
            EXPECT_EQ(m.xEnabled, IsEnabledControl(&panel, IDC_SCREEN_X)) << m.mode;
            EXPECT_EQ(m.xEnabled, IsEnabledControl(&panel, IDC_SCREEN_Y)) << m.mode;
        }
        EXPECT_EQ(m.pick, IsShown(&panel, IDC_SCREEN_PICK)) << m.mode;
        EXPECT_EQ(m.title, IsShown(&panel, IDC_SCREEN_WINDOW_TITLE)) << m.mode;
        EXPECT_EQ(m.title, IsShown(&panel, IDC_SCREEN_PICKER)) << m.mode;
    }
    // The loop ends on its last row, so the panel is in "Screen" mode here. Reordering the rows
    // would change this expected text.
    EXPECT_EQ("Screen", Summary(panel));

    ASSERT_TRUE(Choose(&panel, IDC_SCREEN_MODE, "Region"));
    // Two of the four values lie below their minimum: X of -5 becomes 0 and a width of 10 becomes
    // 32. Y of 20 and height of 200 are kept. Both the source and the edit boxes must show the
    // corrected numbers.
    Type(&panel, IDC_SCREEN_X, "-5");
    Type(&panel, IDC_SCREEN_Y, "20");
    Type(&panel, IDC_SCREEN_WIDTH, "10");
    Type(&panel, IDC_SCREEN_HEIGHT, "200");
    EXPECT_EQ(0, source.GetX());
    EXPECT_EQ(32, source.GetWidth());
    EXPECT_EQ("32", TextOf(&panel, IDC_SCREEN_WIDTH));
    EXPECT_EQ("0", TextOf(&panel, IDC_SCREEN_X));
    // The summary gives left, top, right and bottom, not width and height: 0 + 32 = 32 and 20 +
    // 200 = 220.
    EXPECT_EQ("Region - (0, 20, 32, 220)", Summary(panel));
    // The size typed for the region carries over to the new mode, and the summary now leaves the
    // position out.
    ASSERT_TRUE(Choose(&panel, IDC_SCREEN_MODE, "Cursor Area"));
    EXPECT_EQ("Cursor - 32 x 200", Summary(panel));

    // A typed rate not in the list is kept and shown with two decimals.
    Type(&panel, IDC_SCREEN_RATE, "7.5");
    ::SendMessageA(Control(&panel, IDC_SCREEN_RATE), WM_KILLFOCUS, 0, 0);
    EXPECT_DOUBLE_EQ(7.5, source.GetFrameRate());
    EXPECT_EQ("7.50", TextOf(&panel, IDC_SCREEN_RATE));
    ASSERT_TRUE(Choose(&panel, IDC_SCREEN_RATE, "12.00"));
    EXPECT_DOUBLE_EQ(12.0, source.GetFrameRate());

    // Asks for the opposite of the current state, so the click is a real change whatever the
    // recorder's default is.
    Click(&panel, IDC_SCREEN_CURSOR, !source.GetCaptureCursor());
    EXPECT_EQ(IsChecked(&panel, IDC_SCREEN_CURSOR), source.GetCaptureCursor());

    Click(&panel, IDC_SCREEN_RECORD_AUDIO, true);
    EXPECT_TRUE(recorder.GetCaptureAudio());
    EXPECT_TRUE(audioPanel.IsEnabled());
    Click(&panel, IDC_SCREEN_RECORD_AUDIO, false);
    EXPECT_FALSE(recorder.GetCaptureAudio());
    EXPECT_FALSE(audioPanel.IsEnabled());
}

TEST_F(ScreenRecorderPanelTest, ThePickedWindowIsNamedUntilItIsHidden) {
    CScreenRecorder2Panel panel(1);
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CScreenRecorder2 recorder;
    CScreenSource2& source = recorder.GetScreenSource();
    panel.SetObject(&recorder);
    ASSERT_TRUE(Choose(&panel, IDC_SCREEN_MODE, "Window"));
    EXPECT_EQ("No window selected", TextOf(&panel, IDC_SCREEN_WINDOW_TITLE));

    CWnd untitled;
    // The title must be empty and the window visible at first: the steps below tell apart no
    // window, a window without a title, a titled one and a hidden one.
    ASSERT_TRUE(untitled.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50),
                                  nullptr, 0));
    // Setting the window on the source updates the title text without a call to Refresh, so the
    // panel follows the source by itself.
    ASSERT_TRUE(source.SetWindow(untitled.GetSafeHwnd()));
    EXPECT_EQ("Unnamed window selected", TextOf(&panel, IDC_SCREEN_WINDOW_TITLE));
    untitled.SetWindowText("Notes");
    // The new title was given to the window and not to the source, so the test asks the controller
    // to read it again. The same holds for hiding the window below.
    panel.GetRecorderController().Refresh();
    EXPECT_EQ("Notes", TextOf(&panel, IDC_SCREEN_WINDOW_TITLE));
    EXPECT_EQ("Window - Notes", Summary(panel));
    // The source is not given another window, yet a hidden one must read the same as none at all.
    untitled.ShowWindow(SW_HIDE);
    panel.GetRecorderController().Refresh();
    EXPECT_EQ("No window selected", TextOf(&panel, IDC_SCREEN_WINDOW_TITLE));
    untitled.DestroyWindow();
}

} // namespace
