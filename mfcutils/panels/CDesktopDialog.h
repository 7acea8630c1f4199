#pragma once

#include "mfcutils/panels/PanelsResource.h"
#include "windowsutils/CScreenCapture.h"

#include <afxwin.h>

class CDragIndicator;
class StSelectCursor;

// Freezes the desktop into a full-screen picture on which the user drags a
// rectangle; DoModal gives IDOK on release (the rectangle in screen pixels,
// the whole screen without a drag) and IDCANCEL on Escape.
class CDesktopDialog : public CDialog {
public:
    enum : UINT { kTemplateId = IDD_DESKTOP_DIALOG };

    explicit CDesktopDialog(CWnd* parent);
    ~CDesktopDialog() override;

    WORD GetX() const { return mX; }
    WORD GetY() const { return mY; }
    WORD GetWidth() const { return mWidth; }
    WORD GetHeight() const { return mHeight; }
    void StartTracking();
    void Reset();
    bool IsTracking() const { return mTracking; }
    CDragIndicator* GetIndicator() const { return mIndicator; }

    BOOL OnInitDialog() override;
    // Escape: the cursor and the mouse are given back as on a release.
    void OnCancel() override;
    void DoDataExchange(CDataExchange*) override {}

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    void DragTo(CPoint point);
    void EndCursor();

    CScreenCapture mCapture;
    StSelectCursor* mCursor;
    bool mTracking;
    CDragIndicator* mIndicator;
    WORD mX;
    WORD mY;
    WORD mWidth;
    WORD mHeight;
};
