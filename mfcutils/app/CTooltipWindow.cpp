#include "mfcutils/app/CTooltipWindow.h"

#include <commctrl.h>

CTooltipWindow::CTooltipWindow() : mFlag(0) {}

CTooltipWindow::~CTooltipWindow() {
    if (mToolTip.GetSafeHwnd())
        mToolTip.DestroyWindow();
}

void CTooltipWindow::InitToolTip() {
    if (mToolTip.GetSafeHwnd() || !GetSafeHwnd())
        return;
    if (!mToolTip.CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetSafeHwnd(), nullptr))
        return;
    mToolTip.SendMessage(TTM_ACTIVATE, FALSE, 0);
    mToolTip.SendMessage(TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
}

void CTooltipWindow::SetTooltipText(const char *text) {
    if (!text)
        return;
    InitToolTip();
    if (!mToolTip.GetSafeHwnd())
        return;
    TTTOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = GetSafeHwnd();
    tool.uId = kToolId;
    tool.lpszText = const_cast<char *>(text);
    if (mToolTip.SendMessage(TTM_GETTOOLCOUNT, 0, 0) == 0) {
        GetClientRect(&tool.rect);
        mToolTip.SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
    mToolTip.SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
    mToolTip.SendMessage(TTM_ACTIVATE, TRUE, 0);
}

BOOL CTooltipWindow::PreTranslateMessage(MSG *pMsg) {
    InitToolTip();
    if (mToolTip.GetSafeHwnd())
        mToolTip.SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
    return CWnd::PreTranslateMessage(pMsg);
}
