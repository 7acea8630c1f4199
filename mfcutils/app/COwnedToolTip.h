#pragma once

#include <afxcmn.h>

// The tooltip a window keeps over its whole client area: created inactive
// once the window exists, activated by the first text.
class COwnedToolTip {
public:
    enum : UINT { kToolId = 1, kMaxTipWidth = 400 };

    COwnedToolTip() = default;
    ~COwnedToolTip();
    COwnedToolTip(const COwnedToolTip&) = delete;
    COwnedToolTip& operator=(const COwnedToolTip&) = delete;

    void Init(CWnd* owner);
    void SetText(CWnd* owner, const char* text);
    void Relay(CWnd* owner, MSG* msg);
    CToolTipCtrl& Get() { return mToolTip; }

private:
    CToolTipCtrl mToolTip;
};
