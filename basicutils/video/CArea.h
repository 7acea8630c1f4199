/*
 * Holds a rectangle as a start and a size per axis in 16-bit fields; the setters store values
 * unchecked, and a default area is empty.
 */
#pragma once

#include <windows.h>

// A rectangle in pixels, used by the aspect-ratio and motion code.
class CArea {
public:
    CArea() = default;
    CArea(WORD left, WORD top, WORD width, WORD height)
        : mLeft(left), mTop(top), mWidth(width), mHeight(height) {}
    virtual ~CArea() = default;

    void SetLeft(WORD v) { mLeft = v; }
    void SetTop(WORD v) { mTop = v; }
    void SetWidth(WORD v) { mWidth = v; }
    void SetHeight(WORD v) { mHeight = v; }
    WORD GetLeft() const { return mLeft; }
    WORD GetTop() const { return mTop; }
    WORD GetWidth() const { return mWidth; }
    WORD GetHeight() const { return mHeight; }
    // Halving cuts the fraction: left 10 and width 5 give 12.
    WORD GetXCenter() const { return static_cast<WORD>(mLeft + mWidth / 2); }
    WORD GetYCenter() const { return static_cast<WORD>(mTop + mHeight / 2); }

private:
    WORD mLeft = 0;
    WORD mTop = 0;
    WORD mWidth = 0;
    WORD mHeight = 0;
};
