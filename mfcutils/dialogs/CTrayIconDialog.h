#pragma once

#include "basicutils/framework/CBroadcaster.h"
#include "mfcutils/app/CIconRotator.h"
#include "mfcutils/app/CPopupMenu.h"

#include <afxwin.h>
#include <shellapi.h>

// What the two tray dialogs share: an icon in the notification area that
// follows an icon rotator, a double click that brings the dialog back, a
// right click that opens a popup menu, and hiding on minimise when the
// subclass says so.
class CTrayIconDialog : public CDialog, public CListener {
public:
    enum : UINT { kTrayIconId = 100, kTrayMessage = WM_USER + 2, kTipLength = 128 };

    CTrayIconDialog(UINT templateId, CWnd* pParent);
    ~CTrayIconDialog() override;

    BOOL OnInitDialog() override;
    virtual void HandleTaskBarMenuCommand(int commandId);

    void SetTrayIcon();
    void ResetTrayIcon();
    bool IsIconShown() const { return mIconShown; }
    void SetTooltipText(const char* text) { mTooltip = text ? text : ""; }
    CIconRotator& GetIconRotator() { return mIconRotator; }
    CPopupMenu& GetPopupMenu() { return mPopupMenu; }

protected:
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnSystemTray(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // Whether minimising hides the window, leaving it to the tray icon.
    virtual bool HidesOnMinimize() = 0;
    // Hands the record to the shell; tests replace it.
    virtual BOOL NotifyTray(DWORD message, NOTIFYICONDATAA& data);
    void FillTrayRecord(NOTIFYICONDATAA& data);

    CString mTooltip;
    CPopupMenu mPopupMenu;
    CIconRotator mIconRotator;
    bool mIconShown;
};
