/*
 * Checks the rectangle a drag indicator computes and the way it draws on the real screen. One test
 * feeds coordinates to Drag and Move and reads the result through GetDrawRect. The other puts a
 * window of known colour under the indicator and compares pixel snapshots taken before, during and
 * after drawing, which works because an XOR drawn twice gives back the old pixels.
 */
#include "platform/gtest/WineGTest.h"

#include "windowsutils/CDragIndicator.h"
#include "windowsutils/tests/ScreenFixtures.h"

#include <vector>

namespace {

// The screen's pixels in a rectangle, read through the display.
std::vector<COLORREF> Snapshot(const RECT& area) {
    // Pixels are stored row by row, so two snapshots of the same area can be compared with ==.
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    std::vector<COLORREF> pixels;
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x)
            pixels.push_back(GetPixel(screen, x, y));
    DeleteDC(screen);
    return pixels;
}

void ExpectRect(const CDragIndicator& indicator, LONG left, LONG top, LONG right, LONG bottom) {
    RECT rect;
    // On failure this leaves the helper alone, so rect is not compared uninitialised; the calling
    // test goes on.
    ASSERT_TRUE(indicator.GetDrawRect(rect));
    EXPECT_EQ(left, rect.left);
    EXPECT_EQ(top, rect.top);
    EXPECT_EQ(right, rect.right);
    EXPECT_EQ(bottom, rect.bottom);
}

} // namespace

TEST(CDragIndicator, TheRectangleSpansAnchorAndCornerSmallerFirst) {
    CDragIndicator indicator(nullptr);
    RECT rect;
    EXPECT_FALSE(indicator.GetDrawRect(rect));
    indicator.Drag(10, 10);
    EXPECT_TRUE(indicator.IsStarted());
    // A click without a drag is an empty rectangle at the click.
    ExpectRect(indicator, 10, 10, 10, 10);
    // The anchor stays at (10, 10): the corner (5, 20) gives left = min(10, 5) = 5 and bottom =
    // max(10, 20) = 20.
    indicator.Drag(5, 20);
    ExpectRect(indicator, 5, 10, 10, 20);
    indicator.Drag(30, 2);
    ExpectRect(indicator, 10, 2, 30, 10);
    // Move replaces both points, so nothing of the anchor at 10 remains; 40 and 20 are ordered
    // into 20..40.
    indicator.Move(40, 50, 20, 60);
    ExpectRect(indicator, 20, 50, 40, 60);
    indicator.Undraw();
}

TEST(CDragIndicator, DrawingTwiceRestoresTheScreen) {
    const LONG x = Left(), y = Top();
    ColouredWindow backdrop(x, y, 70, 50);
    RECT area = {x, y, x + 70, y + 50};
    std::vector<COLORREF> before = Snapshot(area);
    {
        CDragIndicator indicator(nullptr);
        indicator.Drag(static_cast<short>(x + 10), static_cast<short>(y + 10));
        EXPECT_FALSE(indicator.IsDrawn()); // the first call only anchors
        indicator.Drag(static_cast<short>(x + 60), static_cast<short>(y + 40));
        EXPECT_TRUE(indicator.IsDrawn());
        EXPECT_NE(before, Snapshot(area));
        indicator.Draw(); // drawn already: no second XOR
        EXPECT_NE(before, Snapshot(area));
        indicator.Drag(static_cast<short>(x + 50),
                       static_cast<short>(y + 30)); // erased and drawn at the new corner
        // The match with before also needs the frame of the previous corner to be gone.
        indicator.Undraw();
        EXPECT_FALSE(indicator.IsDrawn());
        EXPECT_EQ(before, Snapshot(area));
        indicator.Undraw(); // not drawn: nothing happens
        EXPECT_EQ(before, Snapshot(area));
    }
}
