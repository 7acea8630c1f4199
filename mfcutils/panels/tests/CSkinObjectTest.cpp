/*
 * Checks how a skin bitmap is cut into frames, turned into a window shape and drawn by a button.
 * Paint builds bitmaps pixel by pixel, and PaintStrip uses it to lay out the four-frame strip, so
 * expected sizes, colours and region points follow from that layout. The object tests need no
 * window. The button tests first create a host window as parent, since capture, window region and
 * owner drawing belong to a real window, and they destroy it last.
 */
#include "mfcutils/panels/CSkinObject.h"
#include "mfcutils/panels/tests/PanelTestSupport.h"
#include "platform/gtest/WineGTest.h"

#include <functional>

namespace {

// A screen-compatible bitmap painted pixel by pixel.
void Paint(CBitmap& bitmap, int width, int height, const std::function<COLORREF(int, int)>& color) {
    // The bitmap is made from the screen DC, not from the memory DC: a new memory DC holds a
    // monochrome bitmap, and a bitmap compatible with it would lose the colours.
    HDC screen = ::GetDC(nullptr);
    // From here the CBitmap owns the handle, so it must be empty when passed in.
    bitmap.Attach(::CreateCompatibleBitmap(screen, width, height));
    HDC memory = ::CreateCompatibleDC(screen);
    // The old bitmap is selected back before the DC is deleted; a bitmap still selected in one DC
    // cannot be selected into another.
    HGDIOBJ previous = ::SelectObject(memory, bitmap.GetSafeHandle());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ::SetPixel(memory, x, y, color(x, y));
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
}

const COLORREF kKey = RGB(255, 0, 255);
// The position is the draw index: 0 normal, 1 pressed, 2 captured, 3 disabled.
const COLORREF kFrames[4] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(90, 90, 90)};

// Four 8 x 6 frames side by side, each of its own colour; the key colour at
// the top-left pixel and, in the first frame only, at (3, 2).
void PaintStrip(CBitmap& bitmap) {
    Paint(bitmap, 32, 6, [](int x, int y) {
        if ((x == 0 && y == 0) || (x == 3 && y == 2))
            return kKey;
        // Integer division gives the frame: x = 7 is still frame 0, x = 8 is frame 1 and x = 31 is
        // frame 3.
        return kFrames[x / 8];
    });
}

TEST(CSkinObject, PixelSizesFollowTheDepth) {
    struct {
        WORD bits;
        // Depths from 8 bits up round up to whole bytes, so 15 bits take 2; smaller depths answer
        // 0.
        ULONG bytes;
    } cases[] = {{8, 1}, {15, 2}, {16, 2}, {24, 3}, {32, 4}, {1, 0}, {4, 0}, {0, 0}};
    for (auto& c : cases)
        EXPECT_EQ(c.bytes, CSkinObject::GetPixelSize(c.bits)) << c.bits;
}

TEST(CSkinObject, TheShapeIsTheFirstFrameWithoutItsKeyColouredPixels) {
    CSkinButton object; // four frames
    CBitmap bitmap;
    PaintStrip(bitmap);
    object.LoadImageA(bitmap);
    EXPECT_EQ(nullptr, bitmap.GetSafeHandle()); // taken over
    // The 32 pixel strip divided by four frames.
    EXPECT_EQ(8u, object.GetWidth());
    EXPECT_EQ(6u, object.GetHeight());
    CRgn& region = object.GetRegion();
    ASSERT_NE(nullptr, region.GetSafeHandle());
    EXPECT_FALSE(region.PtInRegion(0, 0));
    EXPECT_FALSE(region.PtInRegion(3, 2));
    EXPECT_TRUE(region.PtInRegion(1, 0));
    EXPECT_TRUE(region.PtInRegion(7, 5));
    // Only the first frame is scanned: the rest of the strip stays inside.
    EXPECT_TRUE(region.PtInRegion(8, 0));
    EXPECT_TRUE(region.PtInRegion(31, 5));

    // The plain object has a single frame, so the width of 5 is not divided.
    CSkinObject single;
    CBitmap lonely;
    Paint(lonely, 5, 4, [](int x, int y) { return x == 0 && y == 0 ? kKey : RGB(1, 2, 3); });
    single.LoadImageA(lonely);
    EXPECT_EQ(5u, single.GetWidth());
    CRgn whole;
    whole.CreateRectRgn(0, 0, 5, 4);
    CRgn dot;
    dot.CreateRectRgn(0, 0, 1, 1);
    // The right and bottom edges of a rectangle region are exclusive, so dot is just the pixel (0,
    // 0) and the expected shape is the 5 x 4 area without it.
    whole.CombineRgn(&whole, &dot, RGN_DIFF);
    EXPECT_TRUE(single.GetRegion().EqualRgn(&whole));
}

TEST(CSkinObject, ABitmapIdThatNamesNoResourceLeavesNoShape) {
    CSkinObject object;
    EXPECT_FALSE(object.Load()); // no id yet
    object.SetBitmapId(29999);
    EXPECT_FALSE(object.Load());
    EXPECT_EQ(nullptr, object.GetRegion().GetSafeHandle());
}

TEST(CSkinButton, DrawIndexPutsPressedBeforeCaptureBeforeDisabled) {
    CTestHost host;
    ASSERT_TRUE(host.Make(200, 100));
    CSkinButton button;
    ASSERT_TRUE(
        button.Create("Skin", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 50, 40), &host, 1));
    // The low four bits hold the button type; the other style bits are masked out.
    EXPECT_EQ(BS_OWNERDRAW, static_cast<int>(button.GetStyle() & 0xF)); // a push button becomes owner-drawn
    struct {
        bool pressed, focused, disabled, captured;
        int index;
    } cases[] = {
        {false, false, false, false, 0}, {false, true, false, false, 0}, {true, false, false, false, 1},
        {true, false, true, false, 1},   {false, false, true, false, 3}, {false, false, true, true, 2},
        {false, true, false, true, 2},
    };
    for (auto& c : cases) {
        // Capture is not an argument of GetDrawIndex, so it has to be real window state. Releasing
        // it in the other rows keeps one row's capture from reaching the next.
        if (c.captured)
            button.SetCapture();
        else
            ::ReleaseCapture();
        EXPECT_EQ(c.index, button.GetDrawIndex(c.pressed, c.focused, c.disabled))
            << c.pressed << c.focused << c.disabled << c.captured;
    }
    ::ReleaseCapture();
    host.DestroyWindow();
}

TEST(CSkinButton, ItDrawsTheFrameOfItsStateThroughTheShapeAndShapesItsWindow) {
    CTestHost host;
    ASSERT_TRUE(host.Make(200, 100));
    CSkinButton button;
    // The button is 8 x 6 pixels, the size of one frame.
    ASSERT_TRUE(button.Create("Skin", WS_CHILD | WS_VISIBLE, CRect(10, 10, 18, 16), &host, 1));
    CBitmap strip;
    PaintStrip(strip);
    button.LoadImageA(strip);
    // GetWindowRgn copies into an existing region, so an empty one is made first; it answers ERROR
    // when the window has no region.
    HRGN window = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(button.GetSafeHwnd(), window));
    EXPECT_FALSE(::PtInRegion(window, 3, 2));
    EXPECT_TRUE(::PtInRegion(window, 4, 2));
    ::DeleteObject(window);

    struct {
        UINT state;
        COLORREF color;
    } cases[] = {{0, kFrames[0]},
                 {ODS_SELECTED, kFrames[1]},
                 {ODS_DISABLED, kFrames[3]},
                 {ODS_SELECTED | ODS_DISABLED, kFrames[1]},
                 {ODS_FOCUS, kFrames[0]}};
    HDC screen = ::GetDC(nullptr);
    for (auto& c : cases) {
        // Each state gets a fresh white target, so a colour left by an earlier row cannot satisfy
        // the check.
        HDC memory = ::CreateCompatibleDC(screen);
        HBITMAP target = ::CreateCompatibleBitmap(screen, 8, 6);
        HGDIOBJ previous = ::SelectObject(memory, target);
        RECT all = {0, 0, 8, 6};
        ::FillRect(memory, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_BUTTON;
        item.hwndItem = button.GetSafeHwnd();
        item.hDC = memory;
        item.rcItem = all;
        item.itemState = c.state;
        button.DrawItem(&item);
        EXPECT_EQ(c.color, ::GetPixel(memory, 4, 3)) << c.state;
        // Only frame 0 has the key colour at (3, 2). White there for the other frames too shows
        // that the shape of the first frame clips them all.
        EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(memory, 3, 2)) << c.state; // outside the shape
        ::SelectObject(memory, previous);
        ::DeleteObject(target);
        ::DeleteDC(memory);
    }
    ::ReleaseDC(nullptr, screen);
    host.DestroyWindow();
}

} // namespace
