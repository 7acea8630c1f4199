#pragma once

#include <afxwin.h>

// The start-up bitmap, centred on the desktop and topmost, for a number of
// seconds or until clicked. The object deletes itself with its window.
class CSplashWindow : public CFrameWnd {
    DECLARE_DYNCREATE(CSplashWindow)
public:
    enum : UINT { kTimerId = 200, kDefaultBitmap = 10059, kDefaultSeconds = 3 };
    // The size shown when the bitmap cannot be loaded.
    enum : int { kEmptyWidth = 40, kEmptyHeight = 23 };

    CSplashWindow();
    ~CSplashWindow() override;

    // The new window object, or null when its window could not be made.
    static CSplashWindow* SplashWindow(UINT bitmapId, LONG seconds);
    static CSplashWindow* DefaultSplash();

    virtual BOOL Splash(UINT bitmapId, LONG seconds);
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    CSize GetBitmapSize() const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()

private:
    void Close();

    CBitmap mBitmap;
    UINT_PTR mTimer;
};
