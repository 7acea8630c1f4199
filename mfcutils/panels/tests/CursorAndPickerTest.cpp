/*
 * Checks the scoped cursors and the three mouse tools that pick a screen region or a window. The
 * modal region picker is driven by a script that it runs on itself once its message loop is going;
 * the other tools get their messages or screen points straight from the test. Tracking, mouse
 * capture, cursor and indicator are checked together, as they start and end with a drag. Several
 * windows sit at the screen origin without a frame, so there client and screen coordinates agree.
 */
#include "mfcutils/panels/CDesktopDialog.h"
#include "mfcutils/panels/CDesktopDrag.h"
#include "mfcutils/panels/CWindowPicker.h"
#include "mfcutils/panels/StCursors.h"
#include "mfcutils/panels/tests/PanelTestSupport.h"
#include "platform/gtest/WineGTest.h"
#include "windowsutils/CObviousDragIndicator.h"

#include <functional>

namespace {

TEST(StCursors, NestedScopesRestoreTheCursorsInReverseOrder) {
    HCURSOR arrow = ::LoadCursorA(nullptr, IDC_ARROW);
    ::SetCursor(arrow);
    {
        StSelectCursor select;
        // LoadCursorA with a null instance hands out shared system cursors, the same handle each
        // time, so handles can be compared.
        EXPECT_EQ(::LoadCursorA(nullptr, IDC_SIZEALL), ::GetCursor());
        {
            StWaitCursor wait;
            EXPECT_EQ(::LoadCursorA(nullptr, IDC_WAIT), ::GetCursor());
            // The copy takes over the arrow that select had saved, not the wait cursor now
            // showing. It is destroyed before wait, so wait has the last word on the cursor when
            // the block ends.
            StSelectCursor copy(select);
            EXPECT_EQ(arrow, copy.GetSavedCursor());
        }
        EXPECT_EQ(::LoadCursorA(nullptr, IDC_SIZEALL), ::GetCursor());
    }
    EXPECT_EQ(arrow, ::GetCursor());
}

// A region picker that, once it shows, plays the given mouse messages
// (points in screen pixels: the dialog covers the screen from (0, 0)).
class CScriptedDesktopDialog : public CDesktopDialog {
public:
    enum : UINT { kPlay = WM_APP + 1 };
    CScriptedDesktopDialog() : CDesktopDialog(nullptr) {}
    BOOL OnInitDialog() override {
        CDesktopDialog::OnInitDialog();
        // The message is posted, not sent: the script then runs from the modal loop after
        // OnInitDialog has returned, and so may end the dialog.
        PostMessage(kPlay);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kPlay) {
            // State is stored here and checked after DoModal, because the script may already have
            // closed the dialog by then.
            trackingAtStart = IsTracking();
            screenSized = InParent(this) ==
                          CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
            if (script)
                script(this);
            return 0;
        }
        return CDesktopDialog::WindowProc(message, wParam, lParam);
    }
    // The button flag is set for press and move but not for the release, as in real mouse
    // messages, where the flags tell the state after the event.
    void Mouse(UINT message, int x, int y) {
        SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }
    std::function<void(CScriptedDesktopDialog*)> script;
    bool trackingAtStart = false;
    bool screenSized = false;
};

TEST(CDesktopDialog, AReleaseWithoutADragPicksTheWholeScreen) {
    CScriptedDesktopDialog dialog;
    // No press came before this release, so there is no rectangle and the result falls back to the
    // full screen.
    dialog.script = [](CScriptedDesktopDialog* d) { d->Mouse(WM_LBUTTONUP, 40, 40); };
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_TRUE(dialog.trackingAtStart);
    EXPECT_TRUE(dialog.screenSized);
    EXPECT_EQ(0, dialog.GetX());
    EXPECT_EQ(0, dialog.GetY());
    EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN), dialog.GetWidth());
    EXPECT_EQ(::GetSystemMetrics(SM_CYSCREEN), dialog.GetHeight());
}

TEST(CDesktopDialog, ARectangleDraggedUpwardsComesBackNormalised) {
    CScriptedDesktopDialog dialog;
    // The press at (300, 250) and the release at (120, 100) are opposite corners: the origin
    // becomes (120, 100), the width 300 - 120 = 180 and the height 250 - 100 = 150. The move to
    // (200, 200) leaves no trace in the result.
    dialog.script = [](CScriptedDesktopDialog* d) {
        d->Mouse(WM_LBUTTONDOWN, 300, 250);
        d->Mouse(WM_MOUSEMOVE, 200, 200);
        d->Mouse(WM_LBUTTONUP, 120, 100);
    };
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(120, dialog.GetX());
    EXPECT_EQ(100, dialog.GetY());
    EXPECT_EQ(180, dialog.GetWidth());
    EXPECT_EQ(150, dialog.GetHeight());
    EXPECT_EQ(nullptr, dialog.GetIndicator());
    EXPECT_FALSE(dialog.IsTracking());
}

TEST(CDesktopDialog, EscapeCancelsAndGivesTheCursorBack) {
    HCURSOR arrow = ::LoadCursorA(nullptr, IDC_ARROW);
    ::SetCursor(arrow);
    CScriptedDesktopDialog dialog;
    HCURSOR during = nullptr;
    // The cursor is read inside the script, as it changes again when the dialog closes.
    dialog.script = [&during](CScriptedDesktopDialog* d) {
        during = ::GetCursor();
        d->SendMessage(WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ(::LoadCursorA(nullptr, IDC_SIZEALL), during);
    EXPECT_FALSE(dialog.IsTracking());
    // This only rules out the size-all cursor; which cursor follows the dialog is left open.
    EXPECT_NE(::LoadCursorA(nullptr, IDC_SIZEALL), ::GetCursor());
}

// Sets up a 40 x 40 picker at the screen origin and a topmost 200 x 150 target away from it, so
// that a point can lie over the target alone.
class CWindowPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(picker.CreateEx(0, AfxRegisterWndClass(0), "Picker", WS_POPUP | WS_VISIBLE,
                                    CRect(0, 0, 40, 40), nullptr, 0));
        ASSERT_TRUE(target.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), "Target",
                                    WS_POPUP | WS_VISIBLE | WS_MAXIMIZEBOX, CRect(500, 400, 700, 550),
                                    nullptr, 0));
        picker.AddListener(&listener);
        // Pending messages are handled first, so both windows are settled before a test looks for
        // one under a point.
        PumpPending();
    }
    void TearDown() override {
        ::ReleaseCapture();
        // Both windows are destroyed here, while the CWnd members that wrap them still exist.
        target.DestroyWindow();
        picker.DestroyWindow();
    }
    // Another test program's window may lie over ours on the shared screen.
    bool OursAt(CPoint point) { return ::WindowFromPoint(point) == target.GetSafeHwnd(); }

    CWindowPicker picker;
    CWnd target;
    CRecordingListener listener;
};

TEST_F(CWindowPickerTest, ItCarriesTheFrameworksIconAndCursor) {
    EXPECT_NE(nullptr, picker.GetIcon());
    HCURSOR arrow = ::LoadCursorA(nullptr, IDC_ARROW);
    ::SetCursor(arrow);
    picker.StartTracking();
    HCURSOR dragging = ::GetCursor();
    EXPECT_NE(nullptr, dragging);
    EXPECT_NE(arrow, dragging);
    EXPECT_EQ(picker.GetSafeHwnd(), ::GetCapture());
    picker.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(arrow, ::GetCursor()); // the saved cursor is back
    EXPECT_FALSE(picker.IsTracking());
}

TEST_F(CWindowPickerTest, DraggingFramesTheWindowUnderTheCursorAndTheReleaseAnnouncesIt) {
    CPoint point(600, 470);
    if (!OursAt(point))
        GTEST_SKIP() << "another window covers the target";
    picker.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ASSERT_TRUE(picker.IsTracking());
    ASSERT_NE(nullptr, picker.GetIndicator());
    // ProcessDrag takes a screen point, so the real mouse need not move. (600, 470) lies inside
    // the target, which spans 500 to 700 by 400 to 550.
    picker.ProcessDrag(point);
    EXPECT_EQ(target.GetSafeHwnd(), picker.GetWindow());
    RECT frame;
    ASSERT_TRUE(picker.GetIndicator()->GetDrawRect(frame));
    EXPECT_EQ(CRect(500, 400, 700, 550), CRect(frame));

    // Mouse messages carry client coordinates, so the screen point is converted for the picker. It
    // lies outside the picker's own 40 x 40 area, where a real release would reach it only through
    // capture.
    CPoint client = point;
    picker.ScreenToClient(&client);
    picker.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    EXPECT_FALSE(picker.IsTracking());
    EXPECT_EQ(nullptr, picker.GetIndicator());
    EXPECT_EQ(target.GetSafeHwnd(), picker.GetWindow());
    ASSERT_EQ(1, listener.Count(CWindowPicker::kWindowPicked));
    // The message must carry the address of the picker object itself.
    EXPECT_EQ(static_cast<void*>(&picker), listener.heard.back().p);
}

TEST_F(CWindowPickerTest, OverAMaximisedWindowThePickChangesButTheFrameStays) {
    picker.StartTracking();
    ASSERT_NE(nullptr, picker.GetIndicator());
    // An arbitrary small rectangle serves as a marker: if the frame followed the target, it would
    // no longer read (1, 2, 3, 4).
    picker.GetIndicator()->Move(1, 2, 3, 4);
    target.ShowWindow(SW_MAXIMIZE);
    PumpPending();
    ASSERT_TRUE(target.IsZoomed());
    // This point is outside the target's normal rectangle, so it hits the target only while that
    // is maximised.
    CPoint point(900, 800);
    if (!OursAt(point))
        GTEST_SKIP() << "another window covers the target";
    picker.ProcessDrag(point);
    EXPECT_EQ(target.GetSafeHwnd(), picker.GetWindow());
    RECT frame;
    ASSERT_TRUE(picker.GetIndicator()->GetDrawRect(frame));
    EXPECT_EQ(CRect(1, 2, 3, 4), CRect(frame));
    // Reset removes the indicator without a button release.
    picker.Reset();
    EXPECT_EQ(nullptr, picker.GetIndicator());
}

TEST(CDesktopDrag, TheRubberBandLivesFromThePressToTheRelease) {
    CDesktopDrag drag;
    ASSERT_TRUE(drag.CreateEx(0, AfxRegisterWndClass(0), "Drag", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300),
                              nullptr, 0));
    // A press before StartTracking must not begin a band.
    drag.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(nullptr, drag.GetIndicator()); // not tracking yet
    drag.StartTracking();
    EXPECT_EQ(drag.GetSafeHwnd(), ::GetCapture());
    drag.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 60));
    ASSERT_NE(nullptr, drag.GetIndicator());
    // The move goes up and left of the press at (50, 60), so the corners swap and the band reads
    // (20, 30, 50, 60).
    drag.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 30));
    RECT rect;
    ASSERT_TRUE(drag.GetIndicator()->GetDrawRect(rect));
    EXPECT_EQ(CRect(20, 30, 50, 60), CRect(rect));
    drag.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(25, 35));
    EXPECT_EQ(nullptr, drag.GetIndicator());
    EXPECT_FALSE(drag.IsTracking());
    // The end of the drag must also give up the mouse capture, or other windows would get no mouse
    // input.
    EXPECT_NE(drag.GetSafeHwnd(), ::GetCapture());
    drag.DestroyWindow();
}

} // namespace
