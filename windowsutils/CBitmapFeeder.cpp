/*
 * Holds one frame buffer, allocated and zeroed on first request. Its size is the fixed one if set,
 * otherwise it follows from depth, width and height. Changing any of these leaves an existing
 * buffer as it is until ResetBuffer.
 */
#include "windowsutils/CBitmapFeeder.h"

#include "basicutils/video/UColorSpace.h"

CBitmapFeeder::CBitmapFeeder()
    : mBuffer(nullptr), mColor(kColorRgb32), mWidth(0), mHeight(0), mNegativeHeight(false), mBufferSize(0) {}

CBitmapFeeder::~CBitmapFeeder() { delete[] mBuffer; }

int CBitmapFeeder::GetColorDepth() const {
    switch (mColor) {
    case kColorRgb555:
    case kColorRgb565:
        // A 5-5-5 pixel uses 15 bits but still occupies two bytes.
        return 16;
    case kColorRgb24:
        return 24;
    default:
        return 32;
    }
}

DWORD CBitmapFeeder::GetBufferSize() {
    if (mBufferSize != 0)
        return mBufferSize;
    return UColorSpace::GetImageSize(static_cast<WORD>(GetColorDepth()), GetBitmapWidth(), GetBitmapHeight());
}

BYTE* CBitmapFeeder::GetBuffer() {
    if (!mBuffer)
        mBuffer = new BYTE[GetBufferSize()]();
    return mBuffer;
}

void CBitmapFeeder::ResetBuffer() {
    delete[] mBuffer;
    mBuffer = nullptr;
}
