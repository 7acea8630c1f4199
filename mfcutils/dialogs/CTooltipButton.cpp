#include "mfcutils/dialogs/CTooltipButton.h"

CTooltipButton::CTooltipButton() {}

CTooltipButton::~CTooltipButton() {
    if (mToolTip.GetSafeHwnd())
        mToolTip.DestroyWindow();
}

void CTooltipButton::InitToolTip() {
    if (mToolTip.GetSafeHwnd() || !GetSafeHwnd())
        return;
    if (!mToolTip.Create(this))
        return;
    mToolTip.Activate(FALSE);
    mToolTip.SetMaxTipWidth(kMaxTipWidth);
}

void CTooltipButton::SetTooltipText(const char* text) {
    if (!text)
        return;
    InitToolTip();
    if (!mToolTip.GetSafeHwnd())
        return;
    if (mToolTip.GetToolCount() == 0) {
        CRect client;
        GetClientRect(&client);
        mToolTip.AddTool(this, text, &client, kToolId);
    }
    mToolTip.UpdateTipText(text, this, kToolId);
    mToolTip.Activate(TRUE);
}

void CTooltipButton::ActivateTooltip(bool activate) {
    if (mToolTip.GetSafeHwnd() && mToolTip.GetToolCount() > 0)
        mToolTip.Activate(activate);
}

BOOL CTooltipButton::PreTranslateMessage(MSG* pMsg) {
    InitToolTip();
    if (mToolTip.GetSafeHwnd())
        mToolTip.RelayEvent(pMsg);
    return CButton::PreTranslateMessage(pMsg);
}
