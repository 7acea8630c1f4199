/*
 * Converts between RGB and YCbCr with integer tables of ready-made products, and works out the
 * byte sizes of pixels, rows and frames. Initialize fills the tables during static initialisation,
 * through the initialiser of sInitialized. Until then they hold zeros, so a static object in
 * another source file must not rely on them in its constructor.
 */
#include "basicutils/video/UColorSpace.h"

#include "basicutils/video/PlaneLayout.h"

LONG UColorSpace::sRedCy[256], UColorSpace::sGreenCy[256], UColorSpace::sBlueCy[256];
LONG UColorSpace::sRedCb[256], UColorSpace::sGreenCb[256], UColorSpace::sBlueCb[256];
LONG UColorSpace::sRedCr[256], UColorSpace::sGreenCr[256], UColorSpace::sBlueCr[256];
LONG UColorSpace::sY[256], UColorSpace::sCrRed[256], UColorSpace::sCrGreen[256];
LONG UColorSpace::sCbGreen[256], UColorSpace::sCbBlue[256];
BYTE UColorSpace::sGrey[256];
BYTE UColorSpace::sClipingTable[1024];
// Points 384 entries into the table, so indexes from -384 to 639 are valid and negative sums need
// no test.
BYTE* UColorSpace::sCliping = UColorSpace::sClipingTable + 384;
bool UColorSpace::sInitialized = UColorSpace::Initialize();

WORD UColorSpace::sRGB555RMask = 0x7C00, UColorSpace::sRGB555GMask = 0x03E0,
     UColorSpace::sRGB555BMask = 0x001F;
WORD UColorSpace::sRGB565RMask = 0xF800, UColorSpace::sRGB565GMask = 0x07E0,
     UColorSpace::sRGB565BMask = 0x001F;
// Each shift brings its field to the top of a byte: 0x7C00 >> 7 and 0x03E0 >> 2 both give 0xF8.
// Blue lies lowest and has to go left, 0x001F << 3 = 0xF8. A mask and its shift must change
// together.
BYTE UColorSpace::sRGB555RShift = 7, UColorSpace::sRGB555GShift = 2, UColorSpace::sRGB555BShift = 3;
BYTE UColorSpace::sRGB565RShift = 8, UColorSpace::sRGB565GShift = 3, UColorSpace::sRGB565BShift = 3;

bool UColorSpace::Initialize() {
    for (LONG i = 0; i < 256; ++i) {
        sRedCy[i] = 66 * i;
        sGreenCy[i] = 129 * i;
        sBlueCy[i] = 25 * i;
        // The weights of each chroma sum add up to zero, -38 - 74 + 112 and 112 - 94 - 18, so
        // equal red, green and blue add no colour. Changing one alone would tint greys.
        sRedCb[i] = -38 * i;
        sGreenCb[i] = -74 * i;
        sBlueCb[i] = 112 * i;
        sRedCr[i] = 112 * i;
        sGreenCr[i] = -94 * i;
        sBlueCr[i] = -18 * i;
        // The tables back to RGB are in 128ths. Y = 16 gives 0, and Y = 235 gives 149 * 219 =
        // 32631, which is 254 after >> 7.
        sY[i] = 149 * (i - 16);
        sCrRed[i] = 204 * (i - 128);
        sCrGreen[i] = -104 * (i - 128);
        sCbGreen[i] = -50 * (i - 128);
        sCbBlue[i] = 258 * (i - 128);
    }
    sCliping = sClipingTable + 384;
    // Blue has the widest sums: (-2384 - 33024) >> 7 = -277 and (35611 + 32766) >> 7 = 534. Both
    // stay inside the table; larger weights need this checked again.
    for (LONG v = -384; v < 640; ++v)
        sCliping[v] = static_cast<BYTE>(v < 0 ? 0 : (v > 255 ? 255 : v));
    for (int i = 0; i < 256; ++i)
        sGrey[i] = Limit(sY[i] >> 7);
    return true;
}

void UColorSpace::RGBtoYCbCr(const BYTE* rgb, BYTE* y, BYTE* cb, BYTE* cr) {
    *y = RGBtoY(rgb[0], rgb[1], rgb[2]);
    *cb = RGBtoCb(rgb[0], rgb[1], rgb[2]);
    *cr = RGBtoCr(rgb[0], rgb[1], rgb[2]);
}

void UColorSpace::RGBtoYCbCr(const BYTE* rgb, WORD* y, WORD* cb, WORD* cr) {
    *y = RGBtoY(rgb[0], rgb[1], rgb[2]);
    *cb = RGBtoCb(rgb[0], rgb[1], rgb[2]);
    *cr = RGBtoCr(rgb[0], rgb[1], rgb[2]);
}

void UColorSpace::RGBtoYCbCr(BYTE* pixels, DWORD length, DWORD count) {
    // Widened before multiplying, as 70000 * 70000 already exceeds 32 bits.
    const unsigned long long n = static_cast<unsigned long long>(length) * count;
    for (unsigned long long i = 0; i < n; ++i, pixels += 4) {
        // Copied first because the results overwrite the pixel while later channels still need its
        // old values. The fourth byte is left alone.
        const BYTE r = pixels[0], g = pixels[1], b = pixels[2];
        pixels[0] = RGBtoY(r, g, b);
        pixels[1] = RGBtoCb(r, g, b);
        pixels[2] = RGBtoCr(r, g, b);
    }
}

// The inputs are read again for each channel, so rgb must not overlap them.
void UColorSpace::YCbCrtoRGB(const BYTE* y, const BYTE* cb, const BYTE* cr, BYTE* rgb) {
    rgb[0] = YCbCrtoR(*y, *cb, *cr);
    rgb[1] = YCbCrtoG(*y, *cb, *cr);
    rgb[2] = YCbCrtoB(*y, *cb, *cr);
}

// Two neighbouring Y samples share one Cb and Cr pair. The output pixels are 4 bytes apart, and
// bytes 3 and 7 are not written.
void UColorSpace::YCbCrtoRGB2(const BYTE* y, const BYTE* cb, const BYTE* cr, BYTE* rgb) {
    YCbCrtoRGB(y, cb, cr, rgb);
    YCbCrtoRGB(y + 1, cb, cr, rgb + 4);
}

void UColorSpace::YCbCrtoRGB(BYTE* pixels, DWORD length, DWORD count) {
    const unsigned long long n = static_cast<unsigned long long>(length) * count;
    for (unsigned long long i = 0; i < n; ++i, pixels += 4) {
        const BYTE y = pixels[0], cb = pixels[1], cr = pixels[2];
        pixels[0] = YCbCrtoR(y, cb, cr);
        pixels[1] = YCbCrtoG(y, cb, cr);
        pixels[2] = YCbCrtoB(y, cb, cr);
    }
}

BYTE UColorSpace::GetPixelSize(LONG format) {
    switch (format) {
    case kColorRgb8:
        return 1;
    case kColorRgb555:
    case kColorRgb565:
        return 2;
    case kColorRgb24:
        return 3;
    default:
        return 4;
    }
}

LONG UColorSpace::GetLineBytes(LONG format, WORD width) {
    const LONG w = width;
    switch (format) {
    case kColorRgb8:
        return w;
    case kColorRgb555:
    case kColorRgb565:
        return 2 * w;
    case kColorUyvy:
    case kColorYuy2:
    case kColorYvyu:
        // Rounds up to whole 4-byte groups of two pixels: width 5 needs 10 bytes and gets 12.
        return (2 * w + 3) & ~3;
    case kColorRgb24:
        return (3 * w + 3) & ~3;
    default:
        return 4 * w;
    }
}

DWORD UColorSpace::GetBufferSize(LONG format, WORD width, WORD height) {
    // 64-bit products: large planar frames would wrap in 32 bits and yield a
    // buffer far smaller than the frame; sizes beyond 32 bits saturate.
    const ULONGLONG w = width, h = height;
    ULONGLONG size;
    TPlaneLayout layout = {};
    switch (format) {
    case kColorRgb555:
    case kColorRgb565:
        size = 2 * w * h;
        break;
    case kColorRgb24:
        size = h * static_cast<ULONGLONG>(GetLineBytes(format, width));
        break;
    case kColorUyvy:
    case kColorYuy2:
    case kColorYvyu:
    case kColorIyuv:
    case kColorYv12:
    case kColorI420:
    case kColorYvu9:
        GetPlaneLayout(format, layout);
        size = layout.Size(width, height);
        break;
    default:
        size = 4 * w * h;
        break;
    }
    return size > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(size);
}

DWORD UColorSpace::GetImageSize(WORD bitsPerPixel, WORD width, WORD height) {
    WORD row = static_cast<WORD>((static_cast<DWORD>(bitsPerPixel) * width) / 8);
    // Only 24-bit rows are padded here: width 5 gives 15 bytes, raised to 16.
    if (bitsPerPixel == 24 && (row % 4) != 0)
        row = static_cast<WORD>((row + 3) & ~3);
    return static_cast<DWORD>(row) * height;
}
