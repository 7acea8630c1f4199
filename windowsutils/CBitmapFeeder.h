#pragma once

#include "basicutils/video/EColorFormat.h"

// One frame buffer described by width, height, colour format and row order:
// with the negative-height flag rows are stored top row first, as a
// device-independent bitmap with a negative height stores them.
class CBitmapFeeder {
public:
    CBitmapFeeder();
    CBitmapFeeder(const CBitmapFeeder&) = delete;
    CBitmapFeeder& operator=(const CBitmapFeeder&) = delete;
    virtual ~CBitmapFeeder();

    // The buffer is not remade: callers call ResetBuffer.
    virtual void SetBitmapWidth(WORD width) { mWidth = width; }
    virtual void SetBitmapHeight(WORD height) { mHeight = height; }
    virtual void SetNegativeHeight(bool negative) { mNegativeHeight = negative; }
    virtual void SetColor(EColorFormat color) { mColor = color; }
    virtual WORD GetBitmapWidth() { return mWidth; }
    virtual WORD GetBitmapHeight() { return mHeight; }
    // Made on demand, of GetBufferSize bytes.
    virtual BYTE* GetBuffer();
    virtual void ResetBuffer();

    EColorFormat GetColor() const { return mColor; }
    bool GetNegativeHeight() const { return mNegativeHeight; }
    // 16 for 101 and 102, 24 for 103, 32 for every other format.
    int GetColorDepth() const;
    // 0 goes back to the size computed from the format and the size.
    void SetBufferSize(DWORD size) { mBufferSize = size; }
    DWORD GetBufferSize();

private:
    BYTE* mBuffer;
    EColorFormat mColor;
    WORD mWidth;
    WORD mHeight;
    bool mNegativeHeight;
    DWORD mBufferSize;
};
