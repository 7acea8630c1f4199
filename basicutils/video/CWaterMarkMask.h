#pragma once

#include "basicutils/video/EColorFormat.h"

// One byte per pixel of a watermark bitmap: 1 where the pixel differs from
// the transparent mask colour, so that a converter writes only those pixels.
class CWaterMarkMask {
public:
    CWaterMarkMask() = default;
    CWaterMarkMask(const CWaterMarkMask& other);
    CWaterMarkMask& operator=(const CWaterMarkMask& other);
    virtual ~CWaterMarkMask();

    void SetMaskColor(BYTE r, BYTE g, BYTE b);
    // Builds the mask of an RGB bitmap (101 to 107) of height rows of
    // UColorSpace::GetLineSize bytes; other formats are refused (false, and
    // the previous mask stays).
    bool ProcessMask(const BYTE* bits, EColorFormat format, WORD width, WORD height, bool topDown);
    const BYTE* GetMask() const { return mMask; }
    void ResetMask();
    bool IsValid() const { return mValid; }
    EColorFormat GetColor() const { return mFormat; }
    WORD GetWidth() const { return mWidth; }
    WORD GetHeight() const { return mHeight; }

    BYTE GetMask(const BYTE* pixel, int red, int green, int blue) const;
    BYTE GetMask(const BYTE* pixel, WORD key) const;

private:
    EColorFormat mFormat = kColorUnknown;
    WORD mWidth = 0;
    WORD mHeight = 0;
    BYTE mRed = 0, mGreen = 0, mBlue = 255;
    BYTE* mMask = nullptr;
    bool mValid = false;
};
