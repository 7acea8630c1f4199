/*
 * Feeds CBitmapCapture a small frame built in memory and reads the resulting bitmap back through
 * GDI, checking its format, its size and which way up it is, then checks that unusable input gives
 * null.
 */
#include "mfcutils/panels/CBitmapCapture.h"
#include "platform/gtest/WineGTest.h"

#include <memory>
#include <vector>

namespace {

// A 4 x 2 frame of 24-bit RGB, stored as bitmaps store it: the bottom row
// first, rows padded to 4 bytes. The top row is red, the bottom row blue.
std::vector<BYTE> RedOverBlue() {
    // Four pixels of 3 bytes make 12 bytes, already a multiple of 4, so these rows carry no
    // padding.
    std::vector<BYTE> frame(2 * 12, 0);
    for (int x = 0; x < 4; ++x) {
        BYTE* bottom = &frame[x * 3];
        BYTE* top = &frame[12 + x * 3];
        bottom[0] = 255; // blue
        top[2] = 255;    // red
    }
    return frame;
}

TEST(CBitmapCapture, AFrameBecomesA32BitBitmapOfItsSize) {
    CBitmapCapture capture;
    std::vector<BYTE> frame = RedOverBlue();
    std::unique_ptr<CBitmap> bitmap(capture.MakeBitmap(frame.data(), kColorRgb24, 4, 2));
    ASSERT_NE(nullptr, bitmap);
    BITMAP info = {};
    bitmap->GetBitmap(&info);
    EXPECT_EQ(4, info.bmWidth);
    EXPECT_EQ(2, info.bmHeight);
    EXPECT_EQ(32, info.bmBitsPixel);
    EXPECT_EQ(1, info.bmPlanes);

    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    // A bitmap has to be selected into a memory DC before GetPixel can read it. The old object is
    // put back afterwards, because GDI cannot delete a bitmap that is still selected.
    HGDIOBJ previous = ::SelectObject(memory, bitmap->GetSafeHandle());
    EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(memory, 0, 0));
    EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(memory, 3, 0));
    // Blue at y 1 shows that the bottom-up rows were not flipped.
    EXPECT_EQ(RGB(0, 0, 255), ::GetPixel(memory, 0, 1));
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);

    EXPECT_EQ(kColorArgb32, capture.GetOutputColor());
    EXPECT_EQ(4, capture.GetOutputWidth());
    EXPECT_EQ(2, capture.GetInputHeight());
}

TEST(CBitmapCapture, AFrameThatCannotBeConvertedGivesNoBitmap) {
    CBitmapCapture capture;
    std::vector<BYTE> frame = RedOverBlue();
    EXPECT_EQ(nullptr, capture.MakeBitmap(nullptr, kColorRgb24, 4, 2));
    EXPECT_EQ(nullptr, capture.MakeBitmap(frame.data(), kColorRgb24, 0, 2));
    EXPECT_EQ(nullptr, capture.MakeBitmap(frame.data(), kColorUnknown, 4, 2));
}

} // namespace
