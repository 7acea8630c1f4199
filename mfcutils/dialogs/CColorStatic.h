#pragma once

#include <afxwin.h>

// A static text with its own text and background colours, each of which can
// blink between two colours; text and background blinking share one timer.
class CColorStatic : public CStatic {
public:
    enum : UINT { kBlinkTimer = 1, kDefaultNotifyMessage = WM_USER };
    enum : COLORREF { kSystemColor = 0xFFFFFFFF };
    enum : UINT { kSpeedSlow = 0, kSpeedMedium = 1, kSpeedFast = 2 };

    CColorStatic();
    ~CColorStatic() override;

    void SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return mTextColor; }
    void SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return mBkColor; }
    void SetBlinkTextColors(COLORREF first, COLORREF second);
    void SetBlinkBkColors(COLORREF first, COLORREF second);
    // Start 1 starts, anything else stops; speeds 0, 1 and 2 blink every 2000,
    // 1000 and 500 ms, any other value is the period in milliseconds.
    void StartTextBlink(int start, UINT speed);
    void StartBkBlink(int start, UINT speed);
    // The message is posted at every blink phase that is on.
    void EnableNotify(CWnd* window, UINT message);
    static short GetVersionI() { return 10; }
    static const char* GetVersionC() { return "1.0"; }
    static UINT GetBlinkPeriod(UINT speed);

    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    void StartBlink(int& blinking, int& phase, int start, UINT speed);
    void Repaint();

    UINT_PTR mTimerId;
    COLORREF mTextColor;
    COLORREF mBlinkTextColors[2];
    int mTextBlink;
    int mTextBlinkPhase;
    COLORREF mBkColor;
    COLORREF mBlinkBkColors[2];
    int mBkBlink;
    int mBkBlinkPhase;
    CBrush mBkBrush;
    CBrush mBlinkBkBrushes[2];
    CWnd* mNotifyWindow;
    UINT mNotifyMessage;
};
