/*
 * Copies a GDI bitmap into a 32-bit DIB section, whose pixels can then be read straight from
 * memory. CopyBitmap makes the section and a memory context, blits the source across and leaves
 * the section deselected. The copy stays until ResetBuffer, which has to come before another copy.
 */
#include "windowsutils/CDcBitmap.h"

#include <cstdlib>
#include <cstring>

CDcBitmap::CDcBitmap()
    : mBits(nullptr), mDesktopWindow(GetDesktopWindow()), mDesktopDc(GetDC(mDesktopWindow)), mBitmap(nullptr),
      mMemoryDc(nullptr), mPrevious(nullptr) {}

CDcBitmap::~CDcBitmap() {
    ResetBuffer();
    if (mDesktopDc)
        ReleaseDC(mDesktopWindow, mDesktopDc);
}

void CDcBitmap::CopyBitmap(HBITMAP source, int width, int height) {
    if (mBitmap || !source || width <= 0 || height == 0)
        return;
    int rows = std::abs(height);
    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(width) * rows * 4;
    void* bits = nullptr;
    mBitmap = CreateDIBSection(mDesktopDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!mBitmap)
        return;
    mBits = static_cast<BYTE*>(bits);
    mMemoryDc = CreateCompatibleDC(mDesktopDc);
    HDC sourceDc = CreateCompatibleDC(mDesktopDc);
    mPrevious = SelectObject(mMemoryDc, mBitmap);
    HGDIOBJ sourcePrevious = SelectObject(sourceDc, source);
    // Drawing coordinates run downwards in either case, so the row count is positive here; the
    // sign of height only sets the order in memory.
    BitBlt(mMemoryDc, 0, 0, width, rows, sourceDc, 0, 0, SRCCOPY);
    SelectObject(sourceDc, sourcePrevious);
    DeleteDC(sourceDc);
    // A bitmap can be selected into only one context at a time, so callers could not select it
    // elsewhere without this.
    SelectObject(mMemoryDc, mPrevious);
    mPrevious = nullptr;
    // GDI may batch the blit; flushing completes it before mBits is read.
    GdiFlush();
}

void CDcBitmap::ResetBuffer() {
    if (mMemoryDc)
        DeleteDC(mMemoryDc);
    if (mBitmap)
        DeleteObject(mBitmap);
    mMemoryDc = nullptr;
    mBitmap = nullptr;
    mBits = nullptr;
}
