/*
 * Keeps a mark for a running drag drawn on a window and converts between window pixels and model
 * coordinates. The POINT overloads convert and pass on to the model ones. Showing and erasing both
 * go through the same Draw, so a second Draw with unchanged state must undo the first, and mDrawn
 * records which is due.
 */
#include "objectcontrols/CDragIndicator.h"

#include <cmath>

CDragIndicator::CDragIndicator(CWnd* window, double xScale, double yScale, int xOrigin, int yOrigin)
    : mWindow(window), mDragType(kNotDragging), mDrawn(false), mXScale(xScale), mYScale(yScale),
      mXOrigin(xOrigin), mYOrigin(yOrigin) {}

// Both scales must be nonzero.
RealPoint CDragIndicator::TranslatePoint(POINT& point) const {
    RealPoint result;
    result.x = (point.x - mXOrigin) / mXScale;
    result.y = (point.y - mYOrigin) / mYScale;
    return result;
}

POINT CDragIndicator::TranslatePoint(RealPoint& point) const {
    POINT result;
    // Adding 0.5 before the cast rounds positive values: scale 2, origin 10 and x 3.3 give 17.1,
    // so 17.
    result.x = static_cast<LONG>(mXScale * point.x + mXOrigin + 0.5);
    result.y = static_cast<LONG>(mYScale * point.y + mYOrigin + 0.5);
    return result;
}

bool CDragIndicator::StartDrag(POINT& point) {
    RealPoint model = TranslatePoint(point);
    return StartDragSelf(model);
}

bool CDragIndicator::EndDrag(POINT& point) {
    RealPoint model = TranslatePoint(point);
    return EndDrag(model);
}

bool CDragIndicator::EndDrag(RealPoint&) {
    if (mDragType == kNotDragging)
        return false;
    Refresh(false);
    return true;
}

void CDragIndicator::Process(POINT& point) {
    RealPoint model = TranslatePoint(point);
    Process(model);
}

void CDragIndicator::Process(RealPoint& point) {
    if (mDragType == kNotDragging)
        return;
    // Erased before ProcessSelf and mCurrent change the state, or Draw would miss the old mark.
    Refresh(false);
    ProcessSelf(point);
    mCurrent = point;
    Refresh(true);
}

void CDragIndicator::Refresh(bool show) {
    // A repeated request must not draw, as that would flip the mark.
    if (show == mDrawn)
        return;
    // Without a window nothing can be drawn; the flag still follows.
    if (mWindow && mWindow->GetSafeHwnd()) {
        if (CDC* dc = mWindow->GetDC()) {
            Draw(dc);
            mWindow->ReleaseDC(dc);
        }
    }
    mDrawn = show;
}

bool CDragIndicator::CloseTo(POINT& a, POINT& b) {
    return std::abs(a.x - b.x) <= kCloseDistance && std::abs(a.y - b.y) <= kCloseDistance;
}

bool CDragIndicator::CloseTo(RealPoint& a, RealPoint& b) {
    return std::fabs(a.x - b.x) <= kCloseDistance && std::fabs(a.y - b.y) <= kCloseDistance;
}
