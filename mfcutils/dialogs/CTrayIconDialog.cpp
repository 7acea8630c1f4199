/*
 * Keeps one icon in the system tray for a dialog and reacts to the mouse on it. The constructor
 * registers the dialog with mIconRotator as a listener, and a subclass can answer its messages by
 * calling SetTrayIcon. Each tray call sends a record freshly built by FillTrayRecord.
 */
#include "mfcutils/dialogs/CTrayIconDialog.h"

BEGIN_MESSAGE_MAP(CTrayIconDialog, CDialog)
ON_WM_CLOSE()
ON_WM_SIZE()
ON_MESSAGE(kTrayMessage, OnSystemTray)
END_MESSAGE_MAP()

CTrayIconDialog::CTrayIconDialog(UINT templateId, CWnd* pParent)
    : CDialog(templateId, pParent), mIconShown(false) {
    mIconRotator.AddListener(this);
}

CTrayIconDialog::~CTrayIconDialog() { mIconRotator.RemoveListener(this); }

BOOL CTrayIconDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    return TRUE;
}

void CTrayIconDialog::HandleTaskBarMenuCommand(int) {}

void CTrayIconDialog::FillTrayRecord(NOTIFYICONDATAA& data) {
    memset(&data, 0, sizeof data);
    data.cbSize = sizeof data;
    data.hWnd = m_hWnd;
    // Window handle and id together identify the icon, so modify and delete must send the same
    // pair as add.
    data.uID = kTrayIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = mIconRotator.GetIcon();
    lstrcpynA(data.szTip, mTooltip, kTipLength);
}

BOOL CTrayIconDialog::NotifyTray(DWORD message, NOTIFYICONDATAA& data) {
    return ::Shell_NotifyIconA(message, &data);
}

void CTrayIconDialog::SetTrayIcon() {
    NOTIFYICONDATAA data;
    FillTrayRecord(data);
    // The first call adds the icon; later ones change it until ResetTrayIcon clears the flag.
    NotifyTray(mIconShown ? NIM_MODIFY : NIM_ADD, data);
    mIconShown = true;
}

void CTrayIconDialog::ResetTrayIcon() {
    NOTIFYICONDATAA data;
    FillTrayRecord(data);
    NotifyTray(NIM_DELETE, data);
    mIconShown = false;
}

LRESULT CTrayIconDialog::OnSystemTray(WPARAM wParam, LPARAM lParam) {
    if (wParam != kTrayIconId)
        return 0;
    if (lParam == WM_LBUTTONDBLCLK) {
        ShowWindow(SW_SHOWNORMAL);
        SetForegroundWindow();
        SetFocus();
    } else if (lParam == WM_RBUTTONUP) {
        mPopupMenu.PopupRight(this);
    }
    return 0;
}

void CTrayIconDialog::OnSize(UINT nType, int cx, int cy) {
    if (nType == SIZE_MINIMIZED && HidesOnMinimize()) {
        // Hiding takes the button off the task bar; a double-click on the tray icon brings the
        // window back.
        ShowWindow(SW_HIDE);
        return;
    }
    CDialog::OnSize(nType, cx, cy);
}

void CTrayIconDialog::OnClose() {
    // Done while m_hWnd is still valid, since the record needs it.
    ResetTrayIcon();
    CDialog::OnClose();
}
