#pragma once

#include "basicutils/framework/CBroadcaster.h"
#include "mfcutils/app/CTooltipWindow.h"
#include "mfcutils/panels/PanelsResource.h"

class CObviousDragIndicator;

// A small window with an icon from which the user drags the picker's cursor
// onto any window; the window under the cursor is framed while dragging and
// announced with kWindowPicked when the button is released.
class CWindowPicker : public CTooltipWindow, public CBroadcaster {
public:
    enum : LONG { kWindowPicked = 88433342 }; // p1: the picker
    enum : UINT { kIconId = IDI_WINDOW_PICKER, kCursorId = IDC_WINDOW_PICKER_CURSOR };
    enum : int { kIconSize = 32 };

    CWindowPicker();
    ~CWindowPicker() override;

    void StartTracking();
    // The window under the point becomes the picked one; the frame follows
    // it unless it is maximised.
    void ProcessDrag(CPoint& screenPoint);
    HWND GetWindow() const { return mPicked; }
    void Reset();
    bool IsTracking() const { return mTracking; }
    CObviousDragIndicator* GetIndicator() const { return mIndicator; }
    HICON GetIcon() const { return mIcon; }

protected:
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    HICON mIcon;
    HCURSOR mDragCursor;
    HCURSOR mSavedCursor;
    bool mTracking;
    CObviousDragIndicator* mIndicator;
    HWND mPicked;
};
