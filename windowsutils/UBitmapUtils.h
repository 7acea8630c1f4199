#pragma once

#include <windows.h>

class UBitmapUtils {
public:
    // 2 for 15 and 16, 3 for 24, 4 for 32, else 0.
    static BYTE GetBytesPerPixel(WORD bitsPerPixel);
    // Turns a bitmap of 15, 16, 24 or 32 bits into light greys in place for
    // disabled icons; pixels of luma 30 or less, the outlines, stay as they
    // are. Other bitmaps are left unchanged.
    static void MakeMonochrome(HBITMAP& bitmap);
};
