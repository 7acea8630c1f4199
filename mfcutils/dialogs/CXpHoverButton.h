#pragma once

#include "mfcutils/dialogs/CXpButton.h"

// A skin button that repeats its click while the mouse rests on it with the
// button held down, once the repeat delay has passed since the press.
class CXpHoverButton : public CXpButton {
public:
    enum : DWORD { kHoverTime = 20, kRepeatDelay = 500 };

    CXpHoverButton();
    ~CXpHoverButton() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    bool IsPressed() const { return mPressed; }

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void RequestHover();

    DWORD mPressTime;
    bool mPressed;
    TRACKMOUSEEVENT mTrack;
    DWORD mRepeatDelay;
};
