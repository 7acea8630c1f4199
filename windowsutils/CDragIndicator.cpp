/*
 * Draws a rectangle between an anchor and a moving corner directly on the screen. Drawing the same
 * focus rectangle twice restores the pixels, so Drag and Move erase with the old corners before
 * they store new ones. mDrawn keeps drawing and erasing in step.
 */
#include "windowsutils/CDragIndicator.h"

CDragIndicator::CDragIndicator(HWND window)
    : mWindow(window), mScreenDc(CreateDCA("DISPLAY", nullptr, nullptr, nullptr)), mAnchorX(0), mAnchorY(0),
      mCornerX(0), mCornerY(0), mStarted(false), mDrawn(false) {}

CDragIndicator::~CDragIndicator() {
    if (mScreenDc)
        DeleteDC(mScreenDc);
}

void CDragIndicator::Drag(short x, short y) {
    if (!mStarted) {
        mAnchorX = x;
        mAnchorY = y;
        mCornerX = x;
        mCornerY = y;
        mStarted = true;
        return;
    }
    Undraw();
    mCornerX = x;
    mCornerY = y;
    Draw();
}

void CDragIndicator::Move(short left, short top, short right, short bottom) {
    Undraw();
    mAnchorX = left;
    mAnchorY = top;
    mCornerX = right;
    mCornerY = bottom;
    mStarted = true;
    Draw();
}

bool CDragIndicator::GetDrawRect(RECT& rect) const {
    if (!mStarted)
        return false;
    // Sorts the corners, since the user may drag in any direction: anchor (50, 40) and corner (10,
    // 90) give left 10, top 40, right 50, bottom 90.
    rect.left = mAnchorX < mCornerX ? mAnchorX : mCornerX;
    rect.right = mAnchorX < mCornerX ? mCornerX : mAnchorX;
    rect.top = mAnchorY < mCornerY ? mAnchorY : mCornerY;
    rect.bottom = mAnchorY < mCornerY ? mCornerY : mAnchorY;
    return true;
}

void CDragIndicator::Draw() {
    RECT rect;
    if (!mStarted || mDrawn || !GetDrawRect(rect))
        return;
    // Set only after a successful drawing; otherwise Undraw would paint a rectangle instead of
    // erasing one.
    if (mScreenDc && DrawFocusRect(mScreenDc, &rect))
        mDrawn = true;
}

void CDragIndicator::Undraw() {
    RECT rect;
    if (!mDrawn || !GetDrawRect(rect))
        return;
    DrawFocusRect(mScreenDc, &rect);
    mDrawn = false;
}
