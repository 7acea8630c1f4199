/*
 * Draws a solid frame straight onto the screen and erases it by copying back the whole picture
 * taken in the constructor. The drawn flag pairs the two steps, so a second Draw or Undraw in a
 * row does nothing. Without a snapshot both hand over to the base class.
 */
#include "windowsutils/CObviousDragIndicator.h"

CObviousDragIndicator::CObviousDragIndicator(HWND window)
    : CDragIndicator(window), mBrush(nullptr), mMemoryDc(nullptr), mHasSnapshot(false) {
    mHasSnapshot = mCapture.Capture() && mCapture.GetBitmap() != nullptr;
    mBrush = CreateSolidBrush(GetFrameColor());
    mMemoryDc = CreateCompatibleDC(mCapture.GetDesktopDc());
}

CObviousDragIndicator::~CObviousDragIndicator() {
    if (mMemoryDc)
        DeleteDC(mMemoryDc);
    if (mBrush)
        DeleteObject(mBrush);
}

void CObviousDragIndicator::Draw() {
    if (!mHasSnapshot) {
        CDragIndicator::Draw();
        return;
    }
    RECT rect;
    if (!IsStarted() || IsDrawn() || !GetDrawRect(rect))
        return;
    HDC screen = GetScreenDc();
    // A side under 7 pixels leaves no room between the 6-pixel corners, so the rectangle is filled
    // whole. Otherwise two nested one-pixel frames make the border; for 0,0 to 100,50 the last
    // corner square runs from 94,44 to 100,50.
    if (rect.right - rect.left < kSmallest || rect.bottom - rect.top < kSmallest) {
        FillRect(screen, &rect, mBrush);
    } else {
        FrameRect(screen, &rect, mBrush);
        RECT inner = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
        FrameRect(screen, &inner, mBrush);
        RECT corners[4] = {
            {rect.left, rect.top, rect.left + kCornerSize, rect.top + kCornerSize},
            {rect.right - kCornerSize, rect.top, rect.right, rect.top + kCornerSize},
            {rect.left, rect.bottom - kCornerSize, rect.left + kCornerSize, rect.bottom},
            {rect.right - kCornerSize, rect.bottom - kCornerSize, rect.right, rect.bottom},
        };
        for (const RECT& corner : corners)
            FillRect(screen, &corner, mBrush);
    }
    SetDrawn(true);
}

void CObviousDragIndicator::Undraw() {
    if (!mHasSnapshot) {
        CDragIndicator::Undraw();
        return;
    }
    if (!IsDrawn())
        return;
    // Removes the frame and anything else drawn since the snapshot.
    HGDIOBJ previous = SelectObject(mMemoryDc, mCapture.GetBitmap());
    BitBlt(GetScreenDc(), 0, 0, mCapture.GetBitmapWidth(), mCapture.GetBitmapHeight(), mMemoryDc, 0, 0,
           SRCCOPY);
    // GDI lets a bitmap be selected into only one device context at a time, so the snapshot is
    // released here.
    SelectObject(mMemoryDc, previous);
    SetDrawn(false);
}
