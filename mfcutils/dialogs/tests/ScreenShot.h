// A picture of the whole X display the tests run on, taken with xwd.
#pragma once

#include <windows.h>

#include <vector>

class CScreenShot {
public:
    // False when the display could not be read.
    bool Take();
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    size_t Size() const { return mData.size(); }
    // The colour at screen coordinates; CLR_INVALID outside the picture.
    COLORREF Pixel(int x, int y) const;

private:
    std::vector<unsigned char> mData;
    size_t mPixels = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mBytesPerLine = 0;
    bool mLsbFirst = true;
    int mPixelBytes = 4;
};
