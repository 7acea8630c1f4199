/*
 * Greys a bitmap by editing a copy of its bits. MakeMonochrome reads the bits, passes each pixel
 * through Replace and writes the whole block back at the end. Replace reduces a pixel to its luma,
 * keeps dark ones and has Grey turn the others back into RGB. An unsupported depth or a failed
 * read returns before anything is written.
 */
#include "windowsutils/UBitmapUtils.h"

#include "basicutils/video/UColorSpace.h"

#include <vector>

namespace {

const LONG kDarkest = 30; // luma of outlines that stay as they are
const LONG kLightest = 128;

BYTE Luma(BYTE r, BYTE g, BYTE b) {
    // The 4096 adds 16 to the result, as the sum is shifted right by 8.
    return UColorSpace::sCliping[(UColorSpace::sRedCy[r] + UColorSpace::sGreenCy[g] +
                                  UColorSpace::sBlueCy[b] + 4096) >>
                                 8];
}

void Grey(BYTE y, BYTE& r, BYTE& g, BYTE& b) {
    // Both chroma inputs are fixed at 128, the neutral value, so luma alone decides the result.
    LONG d = UColorSpace::sY[y];
    r = UColorSpace::sCliping[(d + UColorSpace::sCrRed[128]) >> 7];
    g = UColorSpace::sCliping[(d + UColorSpace::sCbGreen[128] + UColorSpace::sCrGreen[128]) >> 7];
    b = UColorSpace::sCliping[(d + UColorSpace::sCbBlue[128]) >> 7];
}

// The grey that replaces a pixel, or false when it stays.
bool Replace(BYTE& r, BYTE& g, BYTE& b) {
    // Luma 30 stays with its colour, 31 to 127 are lifted to 128, and from 128 up the luma is kept
    // and only the colour goes.
    LONG y = Luma(r, g, b);
    if (y <= kDarkest)
        return false;
    if (y < kLightest)
        y = kLightest;
    Grey(static_cast<BYTE>(y), r, g, b);
    return true;
}

} // namespace

BYTE UBitmapUtils::GetBytesPerPixel(WORD bitsPerPixel) {
    switch (bitsPerPixel) {
    case 15:
    case 16:
        return 2;
    case 24:
        return 3;
    case 32:
        return 4;
    default:
        return 0;
    }
}

void UBitmapUtils::MakeMonochrome(HBITMAP& bitmap) {
    BITMAP description;
    if (!bitmap || GetObjectA(bitmap, sizeof description, &description) == 0)
        return;
    WORD depth = description.bmBitsPixel;
    BYTE step = GetBytesPerPixel(depth);
    if (step == 0 || description.bmWidthBytes <= 0 || description.bmHeight <= 0)
        return;
    LONG rowBytes = description.bmWidthBytes;
    std::vector<BYTE> bits(static_cast<size_t>(rowBytes) * description.bmHeight);
    if (GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data()) == 0)
        return;
    // Rows can end in padding, so the smaller count is used: 5 pixels of 2 bytes in a 12-byte row
    // give 12 / 2 = 6, and the width of 5 wins.
    LONG pixelsPerRow = rowBytes / step < description.bmWidth ? rowBytes / step : description.bmWidth;
    for (LONG row = 0; row < description.bmHeight; ++row) {
        BYTE* pixel = bits.data() + static_cast<size_t>(row) * rowBytes;
        for (LONG x = 0; x < pixelsPerRow; ++x, pixel += step) {
            BYTE r, g, b;
            if (step == 2) {
                // The low byte comes first; the write below keeps that order.
                WORD value = static_cast<WORD>(pixel[0] | (pixel[1] << 8));
                bool is555 = depth == 15;
                r = is555 ? UColorSpace::RGB555toR(value) : UColorSpace::RGB565toR(value);
                g = is555 ? UColorSpace::RGB555toG(value) : UColorSpace::RGB565toG(value);
                b = is555 ? UColorSpace::RGB555toB(value) : UColorSpace::RGB565toB(value);
                // The loop header advances pixel, so skipping one here still moves on to the next.
                if (!Replace(r, g, b))
                    continue;
                value = is555 ? UColorSpace::MakeRgb555(r, g, b) : UColorSpace::MakeRgb565(r, g, b);
                pixel[0] = static_cast<BYTE>(value & 0xFF);
                pixel[1] = static_cast<BYTE>(value >> 8);
            } else {
                // Stored as blue, green, red. With 32 bits the fourth byte is neither read nor
                // changed.
                b = pixel[0];
                g = pixel[1];
                r = pixel[2];
                if (!Replace(r, g, b))
                    continue;
                pixel[0] = b;
                pixel[1] = g;
                pixel[2] = r;
            }
        }
    }
    SetBitmapBits(bitmap, static_cast<DWORD>(bits.size()), bits.data());
}
