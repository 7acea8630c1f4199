#pragma once

#include "windowsutils/CDcBitmapFeeder.h"
#include "windowsutils/EScreenCapture.h"

// Copies part of the desktop, optionally with the cursor, into the feeder's
// bitmap. Sizes are kept to multiples of the block size and at least 32.
class CScreenCapture : public CDcBitmapFeeder {
public:
    enum : WORD { kMinimumSize = 32 };

    CScreenCapture();
    ~CScreenCapture() override;

    // The feeder's bitmap size when one was set, else the captured size.
    WORD GetBitmapWidth() override;
    WORD GetBitmapHeight() override;

    void SetCapture(EScreenCapture capture);
    void SetWindow(HWND window);
    void CalculateWindowSize();
    void SetX(WORD x) { mX = x; }
    void SetY(WORD y) { mY = y; }
    void SetWidth(WORD width);
    void SetHeight(WORD height);
    void SetWantCursor(bool want) { mWantCursor = want; }
    // Only 1, 2, 4, 8, 16, 32 and 64 are taken.
    void SetBlockSize(WORD size);

    EScreenCapture GetCapture() const { return mCapture; }
    bool GetWantCursor() const { return mWantCursor; }
    WORD GetBlockSize() const { return mBlockSize; }
    WORD GetScreenWidth() const { return mScreenWidth; }
    WORD GetScreenHeight() const { return mScreenHeight; }

    WORD AdjustWidth(WORD value, bool upward) const;
    WORD AdjustHeight(WORD value, bool upward) const { return AdjustWidth(value, upward); }
    // The area the next capture copies.
    WORD GetX();
    WORD GetY();
    WORD GetWidth();
    WORD GetHeight();

    // False for an empty area.
    bool Capture();
    // The cursor the user sees, also over another thread's window.
    HICON GetCurrentCursor();

private:
    WORD GetSize(WORD stored, WORD screen, bool horizontal);
    WORD GetPosition(bool horizontal);
    bool GetWindowRectangle(RECT& rect) const;

    EScreenCapture mCapture;
    HWND mWindow;
    WORD mScreenWidth;
    WORD mScreenHeight;
    WORD mX;
    WORD mY;
    WORD mWidth;
    WORD mHeight;
    bool mWantCursor;
    WORD mBlockSize;
};
