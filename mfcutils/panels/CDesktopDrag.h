/*
 * Declares a window that follows a single drag between StartTracking and the button's release.
 */
#pragma once

#include <afxwin.h>

class CDragIndicator;

// Draws a rubber-band rectangle over the desktop while the user drags.
class CDesktopDrag : public CWnd {
public:
    CDesktopDrag();
    ~CDesktopDrag() override;

    void StartTracking();
    void Reset();
    bool IsTracking() const { return mTracking; }
    // Null except between press and release; the window keeps ownership, so callers must not
    // delete it.
    CDragIndicator* GetIndicator() const { return mIndicator; }

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void DragTo(CPoint point);

    bool mTracking;
    CDragIndicator* mIndicator;
};
