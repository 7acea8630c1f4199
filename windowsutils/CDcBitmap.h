#pragma once

#include <windows.h>

// A 32-bit device-independent copy of a bitmap on a memory device context.
class CDcBitmap {
public:
    CDcBitmap();
    CDcBitmap(const CDcBitmap&) = delete;
    CDcBitmap& operator=(const CDcBitmap&) = delete;
    virtual ~CDcBitmap();

    // A positive height stores the bottom row first. Does nothing while a
    // copy is held.
    virtual void CopyBitmap(HBITMAP source, int width, int height);
    virtual void ResetBuffer();
    virtual HBITMAP GetBitmap() { return mBitmap; }
    virtual HDC GetDc() { return mMemoryDc; }
    virtual BYTE* GetBuffer() { return mBits; }

private:
    BYTE* mBits;
    HWND mDesktopWindow;
    HDC mDesktopDc;
    HBITMAP mBitmap;
    HDC mMemoryDc;
    HGDIOBJ mPrevious;
};
