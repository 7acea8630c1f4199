/*
 * Marks the pixels of an RGB bitmap that differ from a key colour. ProcessMask frees the previous
 * buffer, allocates one byte per pixel and fills it, choosing one of the two GetMask comparisons
 * by format. The object owns that buffer: copies get their own, and the destructor and ResetMask
 * free it.
 */
#include "basicutils/video/CWaterMarkMask.h"

#include "basicutils/video/UColorSpace.h"

#include <cstdlib>
#include <cstring>

CWaterMarkMask::CWaterMarkMask(const CWaterMarkMask& other) { *this = other; }

CWaterMarkMask& CWaterMarkMask::operator=(const CWaterMarkMask& other) {
    if (this == &other)
        return *this;
    ResetMask();
    mFormat = other.mFormat;
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    mRed = other.mRed, mGreen = other.mGreen, mBlue = other.mBlue;
    mValid = other.mValid;
    if (other.mMask) {
        const size_t n = static_cast<size_t>(mWidth) * mHeight;
        mMask = new BYTE[n ? n : 1];
        std::memcpy(mMask, other.mMask, n);
    }
    return *this;
}

CWaterMarkMask::~CWaterMarkMask() { ResetMask(); }

void CWaterMarkMask::SetMaskColor(BYTE r, BYTE g, BYTE b) {
    mRed = r;
    mGreen = g;
    mBlue = b;
}

void CWaterMarkMask::ResetMask() {
    delete[] mMask;
    mMask = nullptr;
}

BYTE CWaterMarkMask::GetMask(const BYTE* pixel, int red, int green, int blue) const {
    // A channel may be off by 15: with the default blue of 255, a blue of 240 still counts as the
    // key and 239 does not.
    return (std::abs(pixel[red] - mRed) > 15 || std::abs(pixel[green] - mGreen) > 15 ||
            std::abs(pixel[blue] - mBlue) > 15)
               ? 1
               : 0;
}

BYTE CWaterMarkMask::GetMask(const BYTE* pixel, WORD key) const {
    WORD w;
    // Copying the two bytes avoids a misaligned WORD read.
    std::memcpy(&w, pixel, 2);
    return w != key ? 1 : 0;
}

bool CWaterMarkMask::ProcessMask(const BYTE* bits, EColorFormat format, WORD width, WORD height,
                                 bool topDown) {
    // Every pixel is read as three bytes: only the 16-, 24- and 32-bit
    // layouts hold them.
    if (!bits || format < kColorRgb555 || format > kColorRgb32)
        return false;
    ResetMask();
    mFormat = format;
    mWidth = width;
    mHeight = height;
    const size_t n = static_cast<size_t>(width) * height;
    mMask = new BYTE[n ? n : 1];
    const LONG line = UColorSpace::GetLineBytes(format, width);
    const int step = UColorSpace::GetPixelSize(format);
    BYTE* m = mMask;
    for (LONG r = 0; r < height; ++r) {
        // A bottom-up bitmap holds its top row last: with 100 rows, mask row 0 is read from bitmap
        // row 99.
        const BYTE* p = bits + static_cast<LONGLONG>(topDown ? r : height - 1 - r) * line;
        for (WORD c = 0; c < width; ++c, p += step) {
            switch (format) {
            case kColorRgb555:
                *m++ = GetMask(p, static_cast<WORD>(62));
                break;
            case kColorRgb565:
                *m++ = GetMask(p, static_cast<WORD>(31));
                break;
            case kColorXbgr32:
                *m++ = GetMask(p, 3, 2, 1);
                break;
            default:
                *m++ = GetMask(p, 2, 1, 0);
                break;
            }
        }
    }
    mValid = true;
    return true;
}
