/*
 * Checks screen capture against windows of known colour, and the green frame that a drag indicator
 * paints over the desktop. A capture turns its mode, the requested rectangle and the block size
 * into an area that fits the screen, then copies the pixels into a bottom-up bitmap. The tests
 * check that arithmetic first and the pixels afterwards. Setters take requests while getters give
 * the adjusted area, so one setter can change what several getters return. A real desktop is
 * needed.
 */
#include "platform/gtest/WineGTest.h"

#include "windowsutils/CObviousDragIndicator.h"
#include "windowsutils/CScreenCapture.h"
#include "windowsutils/tests/BitmapFixtures.h"
#include "windowsutils/tests/ScreenFixtures.h"

namespace {

// A COLORREF has red in its low byte, a 32-bit bitmap pixel has blue there: 0x030201 becomes
// 0x010203.
DWORD ToRgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// A pixel of the capture's bottom-up 32-bit bitmap, counted from the top.
DWORD PixelFromTop(CScreenCapture& capture, int x, int y) {
    // Row 0 of the buffer is the lowest line, so with 48 rows the top line y = 0 is row 47.
    return Rgb32At(capture.GetBuffer(), capture.GetBitmapWidth(), capture.GetBitmapHeight() - 1 - y, x);
}

} // namespace

TEST(CScreenCapture, BlockAlignment) {
    CScreenCapture capture;
    EXPECT_EQ(4, capture.GetBlockSize());
    // With blocks of 4, 1023 goes up to 1024 or down to 1020. 20 gives 32 in both directions, so
    // small widths are raised to 32 even when rounding down.
    struct {
        WORD value;
        bool upward;
        WORD adjusted;
    } cases[] = {{1023, true, 1024}, {1023, false, 1020}, {20, true, 32},  {20, false, 32},
                 {32, false, 32},    {1024, true, 1024},  {33, false, 32}, {33, true, 36}};
    for (const auto& c : cases)
        EXPECT_EQ(c.adjusted, capture.AdjustWidth(c.value, c.upward)) << c.value << " " << c.upward;

    capture.SetBlockSize(3);
    EXPECT_EQ(4, capture.GetBlockSize());
    // Repeats the refused 3 after a valid 16: the size in force stays, it does not fall back to 4.
    capture.SetBlockSize(16);
    capture.SetBlockSize(3);
    EXPECT_EQ(16, capture.GetBlockSize());
    // 1023 lies between 63 x 16 = 1008 and 64 x 16 = 1024.
    EXPECT_EQ(1024, capture.AdjustHeight(1023, true));
    EXPECT_EQ(1008, capture.AdjustHeight(1023, false));
}

TEST(CScreenCapture, AreaOfEachMode) {
    CScreenCapture capture;
    WORD screenWidth = capture.GetScreenWidth(), screenHeight = capture.GetScreenHeight();
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), screenWidth);
    EXPECT_EQ(kColorRgb32, capture.GetColor());

    // The whole screen.
    EXPECT_EQ(0, capture.GetX());
    EXPECT_EQ(capture.AdjustWidth(screenWidth, false), capture.GetWidth());
    EXPECT_EQ(capture.AdjustHeight(screenHeight, false), capture.GetHeight());

    // A region that would leave the screen is moved back onto it.
    capture.SetCapture(kCaptureRegion);
    // Leaves 124 pixels to the right, too few for a width of 200, so x is expected to move back to
    // screenWidth - 200.
    capture.SetX(static_cast<WORD>(screenWidth - 124));
    capture.SetY(10);
    capture.SetWidth(200);
    // Not a multiple of 4: a region is rounded up, to 104.
    capture.SetHeight(101);
    EXPECT_EQ(200, capture.GetWidth());
    EXPECT_EQ(104, capture.GetHeight());
    EXPECT_EQ(screenWidth - 200, capture.GetX());
    EXPECT_EQ(10, capture.GetY());
    capture.SetX(100);
    EXPECT_EQ(100, capture.GetX());
    // Wider than the screen: the screen's width, from 0.
    capture.SetWidth(static_cast<WORD>(screenWidth + 10));
    EXPECT_EQ(capture.AdjustWidth(screenWidth, false), capture.GetWidth());
    EXPECT_EQ(0, capture.GetX());

    // Centred on the cursor, kept on the screen.
    capture.SetCapture(kCaptureCursorRegion);
    capture.SetWidth(200);
    capture.SetHeight(100);
    // x is the cursor minus half the width, then clamped: 10 - 100 = -90 becomes 0, screenWidth -
    // 124 becomes screenWidth - 200, and 500 gives 400. y is 300 - 50 = 250 each time.
    struct {
        int cursor;
        int x;
    } cursorCases[] = {{10, 0}, {screenWidth - 24, screenWidth - 200}, {500, 400}};
    for (const auto& c : cursorCases) {
        // The getters follow the cursor when they are called, so moving it is enough.
        SetCursorPos(c.cursor, 300);
        EXPECT_EQ(c.x, capture.GetX()) << c.cursor;
        EXPECT_EQ(250, capture.GetY());
    }
}

TEST(CScreenCapture, CapturesAWindowsPixelsWithWhiteStripsBeyond) {
    ColouredWindow window(Left(), Top(), 64, 48);
    CScreenCapture capture;
    capture.SetWindow(window.Handle());
    capture.SetCapture(kCaptureWindow);
    EXPECT_EQ(Left(), capture.GetX());
    EXPECT_EQ(Top(), capture.GetY());
    EXPECT_EQ(64, capture.GetWidth());
    EXPECT_EQ(48, capture.GetHeight());
    EXPECT_EQ(64, capture.GetBitmapWidth());

    ASSERT_TRUE(capture.Capture());
    DWORD colour = ToRgb(kWindowColour);
    // The corners reveal a shift by a single pixel. The top byte holds no colour and is masked
    // out.
    for (POINT p : {POINT{0, 0}, POINT{63, 0}, POINT{0, 47}, POINT{63, 47}, POINT{30, 20}})
        EXPECT_EQ(colour, PixelFromTop(capture, p.x, p.y) & 0xFFFFFF) << p.x << "," << p.y;

    // A larger bitmap: white right of and below the captured area.
    capture.ResetBuffer();
    capture.SetBitmapWidth(80);
    capture.SetBitmapHeight(60);
    ASSERT_TRUE(capture.Capture());
    // Column 63 and row 47 are the last captured ones, column 64 and row 48 the first white ones.
    EXPECT_EQ(colour, PixelFromTop(capture, 63, 47) & 0xFFFFFF);
    EXPECT_EQ(0xFFFFFFu, PixelFromTop(capture, 64, 10) & 0xFFFFFF);
    EXPECT_EQ(0xFFFFFFu, PixelFromTop(capture, 79, 59) & 0xFFFFFF);
    EXPECT_EQ(0xFFFFFFu, PixelFromTop(capture, 10, 48) & 0xFFFFFF);

    // The window grew beyond the stored size: nothing to capture until measured again.
    SetWindowPos(window.Handle(), nullptr, 0, 0, 100, 48, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(0, capture.GetWidth());
    EXPECT_FALSE(capture.Capture());
    // Setting the same handle again measures the window anew, which a caller has to do after a
    // resize.
    capture.SetWindow(window.Handle());
    EXPECT_EQ(100, capture.GetWidth());
}

TEST(CScreenCapture, MinimisedOrMissingWindowCapturesNothing) {
    CScreenCapture capture;
    capture.SetWindow(nullptr);
    capture.SetCapture(kCaptureWindow);
    // A handle that is not null but is expected to name no window; the width is 0 and the capture
    // fails.
    capture.SetWindow(reinterpret_cast<HWND>(0x7654));
    EXPECT_EQ(0, capture.GetWidth());
    EXPECT_FALSE(capture.Capture());
}

TEST(CObviousDragIndicator, DrawsAGreenFrameAndRestoresTheSnapshot) {
    const int x = Left(), y = Top();
    ColouredWindow window(x, y, 100, 80);
    DWORD colour = ToRgb(kWindowColour);
    HDC screen = GetDC(nullptr);
    {
        // Built after the window is up, so that its snapshot holds the window's colour for Undraw
        // to paint back.
        CObviousDragIndicator indicator(nullptr);
        ASSERT_TRUE(indicator.HasSnapshot());
        indicator.Move(x + 10, y + 10, x + 70, y + 60);
        ColouredWindow::Settle();
        DWORD green = ToRgb(CObviousDragIndicator::GetFrameColor());
        EXPECT_EQ(green, ToRgb(GetPixel(screen, x + 10, y + 30)));  // outer frame line
        EXPECT_EQ(green, ToRgb(GetPixel(screen, x + 11, y + 30)));  // inner frame line
        EXPECT_EQ(colour, ToRgb(GetPixel(screen, x + 12, y + 30))); // inside the frame
        EXPECT_EQ(green, ToRgb(GetPixel(screen, x + 15, y + 15)));  // a corner square
        EXPECT_EQ(colour, ToRgb(GetPixel(screen, x + 40, y + 35)));

        indicator.Undraw();
        ColouredWindow::Settle();
        EXPECT_EQ(colour, ToRgb(GetPixel(screen, x + 10, y + 30)));
        EXPECT_EQ(colour, ToRgb(GetPixel(screen, x + 15, y + 15)));

        // A thin rectangle is filled.
        indicator.Move(x + 20, y + 20, x + 50, y + 24);
        ColouredWindow::Settle();
        EXPECT_EQ(green, ToRgb(GetPixel(screen, x + 35, y + 22)));
        indicator.Undraw();
        ColouredWindow::Settle();
        EXPECT_EQ(colour, ToRgb(GetPixel(screen, x + 35, y + 22)));
    }
    ReleaseDC(nullptr, screen);
}
