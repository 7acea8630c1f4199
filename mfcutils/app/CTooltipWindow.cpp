#include "mfcutils/app/CTooltipWindow.h"

CTooltipWindow::CTooltipWindow() : mFlag(0) {}

CTooltipWindow::~CTooltipWindow() {
    if (mToolTip.GetSafeHwnd())
        mToolTip.DestroyWindow();
}

void CTooltipWindow::InitToolTip() {
    if (mToolTip.GetSafeHwnd() || !GetSafeHwnd())
        return;
    if (!mToolTip.Create(this))
        return;
    mToolTip.Activate(FALSE);
    mToolTip.SetMaxTipWidth(kMaxTipWidth);
}

void CTooltipWindow::SetTooltipText(const char* text) {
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

BOOL CTooltipWindow::PreTranslateMessage(MSG* pMsg) {
    InitToolTip();
    if (mToolTip.GetSafeHwnd())
        mToolTip.RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}
