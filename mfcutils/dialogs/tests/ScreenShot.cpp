/*
 * Reads the output of xwd through a pipe into memory and picks pixels straight out of it. Take
 * checks the sizes from which Pixel computes its offsets, so it has to succeed first.
 */
#include "mfcutils/dialogs/tests/ScreenShot.h"

#include <cstdio>

namespace {

// Header fields are four bytes each, highest byte first; field 4 starts at byte 16.
DWORD Card32(const std::vector<unsigned char>& data, int field) {
    const unsigned char* p = &data[static_cast<size_t>(field) * 4];
    return (DWORD(p[0]) << 24) | (DWORD(p[1]) << 16) | (DWORD(p[2]) << 8) | DWORD(p[3]);
}

} // namespace

bool CScreenShot::Take() {
    mData.clear();
    FILE* pipe = popen("xwd -root -silent 2>/dev/null", "r");
    if (!pipe)
        return false;
    unsigned char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        mData.insert(mData.end(), buffer, buffer + n);
    pclose(pipe);
    // Covers the highest field read below, number 19, which ends at byte 80.
    if (mData.size() < 100)
        return false;
    DWORD headerSize = Card32(mData, 0);
    mWidth = static_cast<int>(Card32(mData, 4));
    mHeight = static_cast<int>(Card32(mData, 5));
    mLsbFirst = Card32(mData, 7) == 0;
    mBytesPerLine = static_cast<int>(Card32(mData, 12));
    DWORD colours = Card32(mData, 19);
    // The pixels follow the header and a colour table of 12 bytes an entry: 256 colours take 3072
    // bytes.
    mPixels = headerSize + colours * 12;
    // A 24-bit screen may come packed, three bytes a pixel, in rows padded further.
    mPixelBytes = static_cast<int>(Card32(mData, 11) / 8);
    if (mWidth <= 0 || mPixelBytes < 3 || mPixelBytes > 4 || mBytesPerLine < mWidth * mPixelBytes)
        return false;
    // Refuses a picture that was cut off.
    return mPixels + static_cast<size_t>(mBytesPerLine) * mHeight <= mData.size();
}

COLORREF CScreenShot::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || mData.empty())
        return CLR_INVALID;
    const unsigned char* p = &mData[mPixels + static_cast<size_t>(y) * mBytesPerLine + x * mPixelBytes];
    DWORD value = 0;
    // With three bytes and the highest first, the shifts are 16, 8 and 0; with the lowest first,
    // 0, 8 and 16.
    for (int i = 0; i < mPixelBytes; ++i)
        value |= DWORD(p[i]) << (8 * (mLsbFirst ? i : mPixelBytes - 1 - i));
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}
