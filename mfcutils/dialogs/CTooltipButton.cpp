/*
 * Forwards the button's messages and tooltip calls to its COwnedToolTip.
 */
#include "mfcutils/dialogs/CTooltipButton.h"

CTooltipButton::CTooltipButton() {}

CTooltipButton::~CTooltipButton() {}

void CTooltipButton::InitToolTip() { mToolTip.Init(this); }

void CTooltipButton::SetTooltipText(const char* text) { mToolTip.SetText(this, text); }

void CTooltipButton::ActivateTooltip(bool activate) {
    CToolTipCtrl& tip = mToolTip.Get();
    // Does nothing until the tooltip window exists and has a tool registered.
    if (tip.GetSafeHwnd() && tip.GetToolCount() > 0)
        tip.Activate(activate);
}

BOOL CTooltipButton::PreTranslateMessage(MSG* pMsg) {
    mToolTip.Relay(this, pMsg);
    return CButton::PreTranslateMessage(pMsg);
}
