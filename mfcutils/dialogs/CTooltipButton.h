#pragma once

#include "mfcutils/app/COwnedToolTip.h"

// A push button with a tooltip of its own over its client area.
class CTooltipButton : public CButton {
public:
    enum : UINT { kToolId = COwnedToolTip::kToolId, kMaxTipWidth = COwnedToolTip::kMaxTipWidth };

    CTooltipButton();
    ~CTooltipButton() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Creates the inactive tooltip control once the button exists.
    void InitToolTip();
    void SetTooltipText(const char* text);
    void MakeTooltip(const char* text) { SetTooltipText(text); }
    void ActivateTooltip(bool activate);
    CToolTipCtrl& GetToolTip() { return mToolTip.Get(); }

protected:
    COwnedToolTip mToolTip;

private:
    CTooltipButton(const CTooltipButton&) = delete;
    CTooltipButton& operator=(const CTooltipButton&) = delete;
};
