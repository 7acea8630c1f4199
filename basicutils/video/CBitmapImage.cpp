/*
 * Owns a zeroed picture buffer sized from format, line width and height, and copies it deeply.
 * Allocate does the sizing for construction and assignment alike, and it may leave the object
 * without a buffer.
 */
#include "basicutils/video/CBitmapImage.h"

#include "basicutils/video/UColorSpace.h"

#include <cstdlib>
#include <cstring>

CBitmapImage::CBitmapImage(EColorFormat color, SHORT width, SHORT height, SHORT bitmapWidth)
    : mColor(color), mWidth(width), mHeight(height), mBitmapWidth(bitmapWidth) {
    Allocate();
}

CBitmapImage::CBitmapImage(const CBitmapImage& other)
    : mColor(other.mColor), mWidth(other.mWidth), mHeight(other.mHeight), mBitmapWidth(other.mBitmapWidth) {
    Allocate();
    if (mBuffer && other.mBuffer)
        std::memcpy(mBuffer, other.mBuffer, mSize);
}

CBitmapImage& CBitmapImage::operator=(const CBitmapImage& other) {
    if (this != &other) {
        delete[] mBuffer;
        // Allocate can return without setting the pointer, which would otherwise still refer to
        // the freed block.
        mBuffer = nullptr;
        mColor = other.mColor;
        mWidth = other.mWidth;
        mHeight = other.mHeight;
        mBitmapWidth = other.mBitmapWidth;
        Allocate();
        if (mBuffer && other.mBuffer)
            std::memcpy(mBuffer, other.mBuffer, mSize);
    }
    return *this;
}

CBitmapImage::~CBitmapImage() { delete[] mBuffer; }

SHORT CBitmapImage::GetInputLineSize() const {
    const SHORT w = mBitmapWidth != 0 ? mBitmapWidth : mWidth;
    return UColorSpace::GetLineSize(mColor, static_cast<WORD>(w < 0 ? 0 : w));
}

void CBitmapImage::Allocate() {
    const SHORT w = mBitmapWidth != 0 ? mBitmapWidth : mWidth;
    const LONG line = UColorSpace::GetLineBytes(mColor, static_cast<WORD>(w < 0 ? 0 : w));
    mSize = 0;
    // GetInputLineSize returns a SHORT, so a line of 32768 bytes gets no buffer and size 0.
    if (line > 32767 || w < 0)
        return;
    // Widened before abs because 32768 does not fit a SHORT. A zero height gives size 0 but still
    // a non-null buffer.
    mSize = static_cast<DWORD>(line) * static_cast<DWORD>(std::abs(static_cast<LONG>(mHeight)));
    mBuffer = new BYTE[mSize ? mSize : 1];
    std::memset(mBuffer, 0, mSize);
}
