#pragma once

#include "mfcutils/app/UDrawingUtils.h"

#include <afxwin.h>

typedef LONG DragT;

// On-screen feedback while something is dragged on a canvas, kept in the
// canvas's model coordinates. Draw toggles what it paints (exclusive-or), so
// drawing twice removes the indicator.
class CDragIndicator {
public:
    enum : DragT { kNotDragging = 0 };
    enum { kCloseDistance = 4 };

    CDragIndicator(CWnd* window, double xScale, double yScale, int xOrigin, int yOrigin);
    CDragIndicator(const CDragIndicator& other) = default;
    CDragIndicator& operator=(const CDragIndicator& other) = default;
    virtual ~CDragIndicator() {}

    virtual bool StartDragSelf(RealPoint& /*point*/) { return false; }
    virtual bool EndDrag(RealPoint& point);
    virtual void ProcessSelf(RealPoint& /*point*/) {}
    virtual void Draw(CDC* /*dc*/) {}

    RealPoint TranslatePoint(POINT& point) const;
    POINT TranslatePoint(RealPoint& point) const;
    bool StartDrag(POINT& point);
    bool EndDrag(POINT& point);
    void Process(POINT& point);
    void Process(RealPoint& point);
    void Refresh(bool show);
    static bool CloseTo(POINT& a, POINT& b);
    static bool CloseTo(RealPoint& a, RealPoint& b);

    DragT GetDragType() const { return mDragType; }
    RealPoint& GetCurrentPoint() { return mCurrent; }
    bool IsDrawn() const { return mDrawn; }

protected:
    CWnd* mWindow;
    RealPoint mCurrent;
    DragT mDragType;
    bool mDrawn;
    double mXScale;
    double mYScale;
    int mXOrigin;
    int mYOrigin;
};
