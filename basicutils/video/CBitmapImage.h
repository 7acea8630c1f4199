#pragma once

#include "basicutils/video/EColorFormat.h"

// A picture buffer of a format and size; a negative height marks a
// top-down picture.
class CBitmapImage {
public:
    CBitmapImage(EColorFormat color, SHORT width, SHORT height, SHORT bitmapWidth = 0);
    CBitmapImage(const CBitmapImage& other);
    CBitmapImage& operator=(const CBitmapImage& other);
    virtual ~CBitmapImage();

    SHORT GetInputLineSize() const;
    EColorFormat GetColor() const { return mColor; }
    SHORT GetWidth() const { return mWidth; }
    SHORT GetHeight() const { return mHeight; }
    SHORT GetBitmapWidth() const { return mBitmapWidth; }
    // Rows of GetInputLineSize bytes; none when the row size does not fit 16 bits.
    BYTE* GetBuffer() const { return mBuffer; }
    DWORD GetBufferSize() const { return mSize; }

private:
    void Allocate();

    EColorFormat mColor;
    SHORT mWidth;
    SHORT mHeight;
    SHORT mBitmapWidth;
    BYTE* mBuffer = nullptr;
    DWORD mSize = 0;
};
