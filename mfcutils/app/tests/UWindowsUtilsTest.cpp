/*
 * Checks the window helpers on real windows: a popup parent with a client area of 400 x 300 is
 * made for each test, and children are placed in it, changed through a helper and measured again
 * in parent coordinates. Besides the simple helpers it covers a locator that moves a child as its
 * parent is resized, a scoped drawing lock and a window with a tooltip.
 */
#include "mfcutils/app/UWindowsUtils.h"
#include "mfcutils/app/CTooltipWindow.h"
#include "mfcutils/app/CWindowLocator.h"
#include "mfcutils/app/StWindowUpdate.h"
#include "mfcutils/app/tests/AppTestSupport.h"
#include "platform/gtest/WineGTest.h"

// Rectangles in failure messages.
void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

// Counts the texts it is given.
class CTextCounter : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SETTEXT)
            ++setTexts;
        // The message is still passed on, so the text is really stored and can be read back.
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int setTexts = 0;
};

// A visible 400 x 300 client area with children placed in client coordinates.
class UWindowsUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No border and no client edge: the client area is the window.
        ASSERT_TRUE(parent->CreateEx(0, AfxRegisterWndClass(0), "Helpers", WS_POPUP | WS_VISIBLE,
                                     CRect(100, 100, 500, 400), nullptr, 0));
    }
    void TearDown() override { parent->DestroyWindow(); }
    // Ids count up from 100, so children made in the same test get different ones.
    void MakeChild(CWnd& child, const CRect& rect, const char* text = "") {
        ASSERT_TRUE(child.Create("STATIC", text, WS_CHILD | WS_VISIBLE, rect, parent, 100 + mChildren++));
    }
    CRect InParent(CWnd& child) {
        CRect rect;
        EXPECT_TRUE(UWindowsUtils::GetInParentRect(&child, &rect));
        return rect;
    }
    void ResizeParent(int width, int height) {
        parent->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    }

    CWnd mParent;
    CWnd* parent = &mParent;
    int mChildren = 0;
};

TEST_F(UWindowsUtilsTest, AlignmentMovesOneEdgeOntoTheReferences) {
    // The window keeps its size of 50 x 30 and moves along one axis. Aligned right, its right edge
    // goes to 200 and its left edge to 150. The values 0 and 5 match none of the four alignments:
    // the window stays where it is, yet the call still returns true.
    struct {
        int alignment;
        CRect expected;
    } cases[] = {
        {kAlignLeft, CRect(10, 100, 60, 130)}, {kAlignRight, CRect(150, 100, 200, 130)},
        {kAlignTop, CRect(100, 20, 150, 50)},  {kAlignBottom, CRect(100, 90, 150, 120)},
        {0, CRect(100, 100, 150, 130)},        {5, CRect(100, 100, 150, 130)},
    };
    CWnd reference;
    MakeChild(reference, CRect(10, 20, 200, 120));
    for (auto& c : cases) {
        CWnd window;
        MakeChild(window, CRect(100, 100, 150, 130));
        EXPECT_TRUE(UWindowsUtils::AlignWindow(&reference, &window, static_cast<EAlignWindow>(c.alignment)));
        EXPECT_EQ(c.expected, InParent(window)) << c.alignment;
        window.DestroyWindow();
    }
    EXPECT_FALSE(UWindowsUtils::AlignWindow(nullptr, &reference, kAlignLeft));
    EXPECT_FALSE(UWindowsUtils::GetInParentRect(nullptr, nullptr));
}

TEST_F(UWindowsUtilsTest, PlaceholderMovesAndShowHideEnableAndTextAreNullSafe) {
    CWnd window, placeholder;
    MakeChild(window, CRect(0, 0, 10, 10));
    MakeChild(placeholder, CRect(30, 40, 130, 90));
    // Hidden first, so that the visibility check below proves that ReplaceWindow shows the window
    // as well as moving it.
    UWindowsUtils::ShowWindow(&window, false);
    UWindowsUtils::ReplaceWindow(&window, &placeholder);
    EXPECT_EQ(CRect(30, 40, 130, 90), InParent(window));
    EXPECT_TRUE(window.IsWindowVisible());
    EXPECT_FALSE(placeholder.IsWindowVisible());
    // A negative distance moves up: the top goes from 40 to 25 and the bottom from 90 to 75.
    UWindowsUtils::MoveVertical(&window, -15);
    EXPECT_EQ(CRect(30, 25, 130, 75), InParent(window));
    UWindowsUtils::EnableWindow(&window, false);
    EXPECT_FALSE(window.IsWindowEnabled());

    // None of these calls may touch the missing window; in ReplaceWindow just one of the two is
    // null.
    CWnd* none = nullptr;
    UWindowsUtils::ShowWindow(none, true);
    UWindowsUtils::EnableWindow(none, true);
    UWindowsUtils::Refresh(none);
    UWindowsUtils::SetWindowText(none, "x");
    UWindowsUtils::MoveVertical(none, 3);
    UWindowsUtils::ReplaceWindow(none, &placeholder);
    EXPECT_FALSE(UWindowsUtils::GetCheck(nullptr));
}

TEST_F(UWindowsUtilsTest, TextIsSetOnlyWhenItDiffers) {
    CTextCounter label;
    MakeChild(label, CRect(0, 0, 100, 20), "same");
    // Leaves out any text message that arrived while the window was being created.
    label.setTexts = 0;
    UWindowsUtils::SetWindowText(&label, "same");
    EXPECT_EQ(0, label.setTexts);
    UWindowsUtils::SetWindowText(&label, "other");
    EXPECT_EQ(1, label.setTexts);
    CString text;
    label.GetWindowText(text);
    EXPECT_EQ(CString("other"), text);
}

TEST_F(UWindowsUtilsTest, CheckBoxesFollowTheFlag) {
    CButton box;
    ASSERT_TRUE(box.Create("Box", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 0, 80, 20), parent, 200));
    UWindowsUtils::SetCheck(&box, true);
    EXPECT_TRUE(UWindowsUtils::GetCheck(&box));
    UWindowsUtils::SetCheck(&box, false);
    EXPECT_FALSE(UWindowsUtils::GetCheck(&box));
}

TEST_F(UWindowsUtilsTest, LocatorKeepsEdgesAnchoredFromTheRecordedLayout) {
    struct {
        // Each value is the share of the parent's growth that the edge follows, in 256ths. For a
        // growth of 100 x 50, 256 moves an edge by the full 100 or 50 and 128 by half. A value of
        // 100 gives 39.06 and 19.5, cut to 39 and 19, so the right edge goes from 110 to 149 and
        // the bottom from 70 to 89.
        WORD left, right, top, bottom;
        CRect grown; // after the parent grows by 100 x 50
    } cases[] = {
        {0, 256, 0, 256, CRect(10, 20, 210, 120)},    // grows with the parent
        {256, 256, 0, 0, CRect(110, 20, 210, 70)},    // follows the right edge
        {128, 128, 128, 128, CRect(60, 45, 160, 95)}, // stays centred
        {0, 100, 0, 100, CRect(10, 20, 149, 89)},     // the defaults: 100/256 of the growth
    };
    for (auto& c : cases) {
        ResizeParent(400, 300);
        CWnd child;
        MakeChild(child, CRect(10, 20, 110, 70));
        CWindowLocator locator;
        // The last row skips the setters, so it tests the values that a new locator starts with.
        if (c.left != 0 || c.right != 100 || c.top != 0 || c.bottom != 100) {
            locator.SetLeft(c.left);
            locator.SetRight(c.right);
            locator.SetTop(c.top);
            locator.SetBottom(c.bottom);
        }
        // Records the child's place in the parent at its present size, so it has to come before
        // the parent is resized.
        locator.SetWindow(&child);
        ResizeParent(500, 350);
        locator.Move();
        EXPECT_EQ(c.grown, InParent(child)) << c.left << " " << c.right;
        ResizeParent(457, 333); // odd sizes truncate, but every move starts from the record
        locator.Move();
        // Back at the recorded size the growth is 0, so the child must return to its exact place.
        // Moves that built on each other would carry the truncated fractions along.
        ResizeParent(400, 300);
        locator.Move();
        EXPECT_EQ(CRect(10, 20, 110, 70), InParent(child)) << c.left << " " << c.right;
        child.DestroyWindow();
    }
    CWindowLocator empty;
    empty.Move(); // no child: nothing
}

TEST_F(UWindowsUtilsTest, DrawingLockIsReleasedWithItsScope) {
    {
        StWindowUpdate lock(parent);
        EXPECT_TRUE(lock.IsLocked());
        StWindowUpdate second(parent); // the system allows one locked window
        EXPECT_FALSE(second.IsLocked());
    }
    // This can succeed only if the scope above gave its lock back.
    StWindowUpdate again(parent);
    EXPECT_TRUE(again.IsLocked());
}

TEST_F(UWindowsUtilsTest, TooltipWindowHasOneToolWithTheLatestText) {
    CTooltipWindow window;
    ASSERT_TRUE(window.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 50), parent, 300));
    // A null text given before there is a tooltip must not create one.
    window.SetTooltipText(nullptr);
    EXPECT_EQ(nullptr, window.GetToolTip().GetSafeHwnd());
    window.SetTooltipText("first");
    // The second text has to replace that of the existing tool; adding a tool per call would make
    // the count 2.
    window.SetTooltipText("second");
    ASSERT_NE(nullptr, window.GetToolTip().GetSafeHwnd());
    EXPECT_EQ(1, window.GetToolTip().GetToolCount());
    CString text;
    window.GetToolTip().GetText(text, &window, CTooltipWindow::kToolId);
    EXPECT_EQ(CString("second"), text);
}

} // namespace
