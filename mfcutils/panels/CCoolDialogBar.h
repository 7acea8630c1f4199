#pragma once

#include <afxext.h>

class CPanel;

// A control bar that hosts a dialog filling its client area. Docked, it has a
// gripper with close and maximise buttons and a splitter edge by which the
// user resizes it; it may float in a mini frame. It keeps one size per state:
// docked horizontally, docked vertically and floating.
class CCoolDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CCoolDialogBar)
public:
    enum : int { kEdgeWidth = 6, kGripperWidth = 20, kBorderWidth = 3 };

    CCoolDialogBar();
    ~CCoolDialogBar() override;

    // Creates the bar and the dialog (not owned) from its template as the bar's
    // child; false when the bar's window cannot be created.
    virtual BOOL Create(CWnd* pParentWnd, CDialog* pDialog, LPCSTR lpszTitle, UINT nIDTemplate,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP);
    // The same with the panel's own template.
    virtual BOOL Create(CWnd* pParentWnd, CPanel* pPanel, LPCSTR lpszTitle,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    // Splitter tracking: the tracker starts on the splitter edge and follows the mouse.
    void StartTracking();
    void StopTracking(BOOL bAccept);
    void OnInvertTracker(const CRect& rect);
    // Docked at the top or bottom.
    bool IsHorz() const;
    // A client point into window coordinates (from the window's top-left corner).
    CPoint& ClientToWnd(CPoint& point);
    void DrawGripper(CDC& dc);

    CDialog* GetDialog() const { return mDialog; }
    CSize GetMinSize() const { return mSizeMin; }
    CSize GetHorzSize() const { return mSizeHorz; }
    CSize GetVertSize() const { return mSizeVert; }
    CSize GetFloatSize() const { return mSizeFloat; }
    bool IsTracking() const { return mTracking; }
    // In window coordinates.
    CRect GetTrackerRect() const { return mRectTracker; }
    CRect GetSplitterRect() const { return mRectSplitter; }

protected:
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnNcPaint();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);

    DECLARE_MESSAGE_MAP()

private:
    // The non-client parts for the dock bar that holds the bar now.
    void LayoutFrame(int width, int height);
    UINT CurrentDockBarId() const;

    COLORREF mColorHighlight;
    COLORREF mColorShadow;
    CSize mSizeMin;
    CSize mSizeHorz;
    CSize mSizeVert;
    CSize mSizeFloat;
    bool mTracking;
    CRect mRectSplitter;
    CRect mRectTracker;
    CPoint mPtOld;
    UINT mDockBarId;
    CRect mRectClose;
    CRect mRectMaximise;
    CRect mRectGripper;
    int mEdgeWidth;
    int mGripperWidth;
    int mBorderWidth;
    CDialog* mDialog;
    CBrush mBackground;
    int mSmallCaption;
    int mMinWindowWidth;
    int mMinWindowHeight;
};
