/*
 * Tests CxImage through the DIB it exposes, reading raw rows to check byte order, row order and
 * palette indices. Pictures are built from arrays of 16, 24 or 32 bits, and bad arrays must leave
 * the image invalid.
 */
#include "platform/gtest/WineGTest.h"

#include "platform/standins/CxImage.h"

#include <cstring>
#include <vector>

namespace {

// Rows start after the header and the palette, and each is padded to a multiple of 4 bytes. Two
// 24-bit pixels take 48 bits: (48 + 31) / 32 = 2 words, so the stride is 8 bytes.
const BYTE* DibRow(CxImage& image, DWORD y) {
    const BITMAPINFOHEADER* h = static_cast<const BITMAPINFOHEADER*>(image.GetDIB());
    const DWORD stride = ((h->biWidth * h->biBitCount + 31) / 32) * 4;
    return reinterpret_cast<const BYTE*>(h) + h->biSize + h->biClrUsed * sizeof(RGBQUAD) + stride * y;
}

} // namespace

TEST(CxImage, ArraysBecomeBottomUp24BitDibs) {
    // Two rows of two RGB32 pixels; the first row in memory is red, the second blue.
    const BYTE pixels[] = {0, 0, 255, 0, 0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0};
    for (bool flip : {true, false}) {
        CxImage image;
        ASSERT_TRUE(image.CreateFromArray(pixels, 2, 2, 32, 8, flip));
        const BITMAPINFOHEADER* h = static_cast<const BITMAPINFOHEADER*>(image.GetDIB());
        EXPECT_EQ(2, h->biWidth);
        EXPECT_EQ(2, h->biHeight);
        EXPECT_EQ(24, h->biBitCount);
        // DIB row 0 is the bottom one: the blue row when the source was top-down.
        const BYTE* bottom = DibRow(image, 0);
        // Byte 0 is blue and byte 2 red. With flip the source counts as top-down, so its second
        // row, the blue one, lands at the bottom.
        EXPECT_EQ(flip ? 255 : 0, bottom[0]) << flip;
        EXPECT_EQ(flip ? 0 : 255, bottom[2]) << flip;
        EXPECT_FALSE(image.IsGrayScale());
    }

    const WORD rgb555[] = {0x7C00, 0x001F}; // red, blue
    CxImage image;
    ASSERT_TRUE(image.CreateFromArray(reinterpret_cast<const BYTE*>(rgb555), 2, 1, 16, 4, false));
    const BYTE* row = DibRow(image, 0);
    // A full 5-bit channel, 31, must widen to 255, not to 248.
    EXPECT_EQ(255, row[2]);
    EXPECT_EQ(0, row[0]);
    EXPECT_EQ(255, row[3]);
}

TEST(CxImage, RefusesBadArrays) {
    const BYTE pixels[64] = {};
    CxImage image;
    EXPECT_FALSE(image.CreateFromArray(nullptr, 2, 2, 32, 8, false));
    EXPECT_FALSE(image.CreateFromArray(pixels, 0, 2, 32, 8, false));
    EXPECT_FALSE(image.CreateFromArray(pixels, 2, 2, 8, 8, false));
    EXPECT_FALSE(image.CreateFromArray(pixels, 4, 2, 32, 8, false)); // rows shorter than the pixels
    EXPECT_FALSE(image.IsValid());
    BYTE* buffer = nullptr;
    int32_t size = 0;
    EXPECT_FALSE(image.Encode(buffer, size, CXIMAGE_FORMAT_JPG));
    EXPECT_EQ(nullptr, buffer);
}

TEST(CxImage, DecreaseBppMapsToTheNearestPaletteEntry) {
    std::vector<BYTE> pixels(4 * 3, 0);
    // None of these equals a palette colour, so an exact match would not be enough.
    const BYTE colors[][3] = {{250, 10, 10}, {10, 240, 10}, {5, 5, 5}, {10, 10, 250}}; // r, g, b
    for (int i = 0; i < 4; ++i) {
        pixels[3 * i] = colors[i][2];
        pixels[3 * i + 1] = colors[i][1];
        pixels[3 * i + 2] = colors[i][0];
    }
    RGBQUAD palette[256] = {};
    // RGBQUAD lists blue, green, red, so entry 1 is red and entry 3 is blue.
    palette[0] = {0, 0, 0, 0};
    palette[1] = {0, 0, 255, 0};
    palette[2] = {0, 255, 0, 0};
    palette[3] = {255, 0, 0, 0};
    CxImage image;
    ASSERT_TRUE(image.CreateFromArray(pixels.data(), 4, 1, 24, 12, false));
    ASSERT_TRUE(image.DecreaseBpp(8, false, palette, 4));
    const BYTE* row = DibRow(image, 0);
    // At 8 bits each pixel is one byte, its index in the palette.
    EXPECT_EQ(1, row[0]);
    EXPECT_EQ(2, row[1]);
    EXPECT_EQ(0, row[2]);
    EXPECT_EQ(3, row[3]);
    EXPECT_FALSE(image.DecreaseBpp(8, false, palette, 4)); // already 8 bits

    ASSERT_TRUE(image.IncreaseBpp(24));
    // Widening reads the palette, so the first pixel's red is now 255, not the 250 it began with;
    // byte 9 is the fourth pixel's blue.
    EXPECT_EQ(255, DibRow(image, 0)[2]);
    EXPECT_EQ(255, DibRow(image, 0)[3 * 3]);
}
