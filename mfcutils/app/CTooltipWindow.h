#pragma once

#include "mfcutils/app/COwnedToolTip.h"

// A window with a tooltip of its own over its whole client area.
class CTooltipWindow : public CWnd {
public:
    enum : UINT { kToolId = COwnedToolTip::kToolId, kMaxTipWidth = COwnedToolTip::kMaxTipWidth };

    CTooltipWindow();
    ~CTooltipWindow() override;

    // Creates the inactive tooltip control once this window exists.
    void InitToolTip();
    void SetTooltipText(const char* text);
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CToolTipCtrl& GetToolTip() { return mToolTip.Get(); }

protected:
    COwnedToolTip mToolTip;
    int mFlag;
};
