#pragma once

#include "basicutils/video/CVideoConverter.h"

#include <afxwin.h>

// Turns one raw frame of any colour format into a 32-bit GDI bitmap of the
// same size.
class CBitmapCapture : public CVideoConverter {
public:
    CBitmapCapture();
    CBitmapCapture(const CBitmapCapture& other) = default;
    CBitmapCapture& operator=(const CBitmapCapture& other) = default;
    ~CBitmapCapture() override;

    // The whole frame, unscaled, to ARGB32.
    void Initialize() override;
    // A new bitmap the caller owns; null when the frame cannot be converted.
    CBitmap* MakeBitmap(BYTE* data, EColorFormat format, WORD width, WORD height);
};
