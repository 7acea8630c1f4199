/*
 * Draws with the helpers into an off-screen bitmap and reads single pixels back, and also checks
 * the shared fonts and brushes and the conversion between real and integer points. Each drawing
 * test starts with its own white canvas, so a dark pixel must come from the helper being tested.
 */
#include "mfcutils/app/UDrawingUtils.h"
#include "platform/gtest/WineGTest.h"

namespace {

// A white 200 x 100 bitmap on a memory DC, drawn with a black pen and brush.
class CCanvas {
public:
    CCanvas() {
        CDC screen;
        screen.Attach(::GetDC(nullptr));
        // A new memory DC holds a monochrome bitmap, so the bitmap is made compatible with the
        // screen instead, or the red of the fill test would be lost. The screen DC is detached
        // before its release because the CDC destructor would otherwise try to delete it.
        dc.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, 200, 100);
        ::ReleaseDC(nullptr, screen.Detach());
        old = dc.SelectObject(&bitmap);
        dc.PatBlt(0, 0, 200, 100, WHITENESS);
        dc.SelectObject(static_cast<HGDIOBJ>(::GetStockObject(BLACK_PEN)));
        dc.SelectObject(static_cast<HGDIOBJ>(::GetStockObject(BLACK_BRUSH)));
    }
    // Members are destroyed in reverse order, bitmap before dc, and GDI does not delete a bitmap
    // that is still selected into a DC. Putting the old one back first frees it.
    ~CCanvas() { dc.SelectObject(old); }
    bool IsBlack(int x, int y) { return dc.GetPixel(x, y) == RGB(0, 0, 0); }
    // The truncated offsets put a turned corner within one unit of the exact one.
    bool IsBlackNear(int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (IsBlack(x + dx, y + dy))
                    return true;
        return false;
    }

    CDC dc;
    CBitmap bitmap;
    CBitmap* old;
};

TEST(UDrawingUtilsTest, SharedObjectsAreMadeOnce) {
    // The result is ignored, as something earlier in the process may already have done the work;
    // the second call has to return false in any case.
    UDrawingUtils::Initialize();
    EXPECT_FALSE(UDrawingUtils::Initialize());
    ASSERT_TRUE(UDrawingUtils::sInitialized);
    CFont* font = UDrawingUtils::GetFont();
    EXPECT_EQ(font, UDrawingUtils::GetFont());
    LOGFONTA log = {};
    ASSERT_TRUE(font->GetObject(sizeof log, &log));
    // A negative height asks for a character height of 12 units rather than a cell height.
    EXPECT_EQ(-12, log.lfHeight);
    EXPECT_STREQ("Arial", log.lfFaceName);
    ASSERT_TRUE(UDrawingUtils::GetCourier18Bold()->GetObject(sizeof log, &log));
    EXPECT_EQ(-18, log.lfHeight);
    EXPECT_EQ(FW_BOLD, log.lfWeight);
    LOGBRUSH brush = {};
    ASSERT_TRUE(UDrawingUtils::GetLightBlueBrush().GetLogBrush(&brush));
    EXPECT_EQ(RGB(174, 174, 255), brush.lbColor);
}

TEST(UDrawingUtilsTest, ArrowHeadIsTheTriangleTurnedWithTheLine) {
    struct {
        POINT from, to;
        // The base of the head lies 10 units behind the tip, with a corner 5 units to either side:
        // for the tip (110, 50) that is x = 100 and y = 45 and 55. At 45 degrees, 10 units back
        // are about 7.07 on each axis, which gives roughly (49.4, 43.5) and (56.5, 50.6).
        POINT corner1, corner2;
    } cases[] = {
        {{10, 50}, {110, 50}, {100, 45}, {100, 55}},  // to the right
        {{150, 10}, {150, 90}, {155, 80}, {145, 80}}, // down
        {{10, 90}, {60, 40}, {50, 43}, {57, 50}},     // up and right, at 45 degrees
    };
    for (auto& c : cases) {
        CCanvas canvas;
        UDrawingUtils::LineWithArrow(&canvas.dc, c.from, c.to, 10);
        EXPECT_TRUE(canvas.IsBlackNear(c.corner1.x, c.corner1.y)) << c.to.x << "," << c.to.y;
        EXPECT_TRUE(canvas.IsBlackNear(c.corner2.x, c.corner2.y)) << c.to.x << "," << c.to.y;
        // The head is filled between its corners, and nothing lies beyond them.
        EXPECT_TRUE(canvas.IsBlack((c.corner1.x + c.corner2.x + 2 * c.to.x) / 4,
                                   (c.corner1.y + c.corner2.y + 2 * c.to.y) / 4));
        // Probes half a base width outside the first corner, in the first case at (100, 40).
        EXPECT_FALSE(canvas.IsBlack(c.corner1.x + (c.corner1.x - c.corner2.x) / 2,
                                    c.corner1.y + (c.corner1.y - c.corner2.y) / 2));
    }
}

TEST(UDrawingUtilsTest, BitmapIsCentredOnThePoint) {
    CCanvas canvas;
    CBitmap black;
    BYTE bits[16 * 2] = {}; // 16 x 16 monochrome, all 0: black
    black.CreateBitmap(16, 16, 1, 1, bits);
    // Half of 16 is 8, so the bitmap covers x from 92 to 107 and y from 42 to 57.
    UDrawingUtils::DrawBitmap(&canvas.dc, &black, 100, 50);
    EXPECT_TRUE(canvas.IsBlack(92, 42));
    EXPECT_TRUE(canvas.IsBlack(107, 57));
    EXPECT_FALSE(canvas.IsBlack(91, 42));
    EXPECT_FALSE(canvas.IsBlack(108, 57));
}

TEST(UDrawingUtilsTest, RectanglesFillAndFrame) {
    CCanvas canvas;
    RECT fill = {10, 10, 30, 30};
    UDrawingUtils::FillRect(&canvas.dc, &fill, RGB(255, 0, 0));
    EXPECT_EQ(RGB(255, 0, 0), canvas.dc.GetPixel(20, 20));
    RECT frame = {40, 10, 60, 30};
    UDrawingUtils::FrameRect(&canvas.dc, &frame);
    EXPECT_TRUE(canvas.IsBlack(40, 20));
    // The right edge of the rectangle is exclusive, so the frame's last column is 59, not 60.
    EXPECT_TRUE(canvas.IsBlack(59, 20));
    EXPECT_FALSE(canvas.IsBlack(50, 20));
}

TEST(UDrawingUtilsTest, PointsTruncateTowardZero) {
    RealPoint real = {-2.7, 3.7};
    // -2.7 becomes -2; rounding down would give -3.
    POINT point = UDrawingUtils::TranslatePoint(real);
    EXPECT_EQ(-2, point.x);
    EXPECT_EQ(3, point.y);
    RealPoint back = UDrawingUtils::TranslatePoint(point);
    RealPoint expected = {-2.0, 3.0};
    EXPECT_TRUE(UDrawingUtils::Equal(back, expected));
    EXPECT_FALSE(UDrawingUtils::Equal(back, real));
}

} // namespace
