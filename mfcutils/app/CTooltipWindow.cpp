/*
 * Shows each message to the tooltip before CWnd translates it, so that the control can follow the
 * mouse.
 */
#include "mfcutils/app/CTooltipWindow.h"

CTooltipWindow::CTooltipWindow() : mFlag(0) {}

CTooltipWindow::~CTooltipWindow() {}

void CTooltipWindow::InitToolTip() { mToolTip.Init(this); }

void CTooltipWindow::SetTooltipText(const char* text) { mToolTip.SetText(this, text); }

BOOL CTooltipWindow::PreTranslateMessage(MSG* pMsg) {
    mToolTip.Relay(this, pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}
