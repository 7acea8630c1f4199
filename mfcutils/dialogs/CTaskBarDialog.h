#pragma once

#include "mfcutils/dialogs/CTrayIconDialog.h"

// A tray dialog that hides on minimise when the user's "Tray" setting in
// "settings.ini" is on, read anew at every minimise.
class CTaskBarDialog : public CTrayIconDialog {
public:
    CTaskBarDialog(UINT templateId, CWnd* pParent = nullptr);
    ~CTaskBarDialog() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;

    static bool GetMinimizeToSystemTray();
    static void SetMinimizeToSystemTray(bool on);
    static CString GetSettingsFile();

    static const char* const kSettingsFile;
    static const char* const kSection;
    static const char* const kTrayKey;

protected:
    bool HidesOnMinimize() override { return GetMinimizeToSystemTray(); }
};

// A tray dialog that hides on minimise only when its subclass set both tray flags.
class CTaskBarDialog2 : public CTrayIconDialog {
public:
    CTaskBarDialog2(UINT templateId, CWnd* pParent = nullptr);
    ~CTaskBarDialog2() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;

protected:
    bool HidesOnMinimize() override { return mTrayFlag1 && mTrayFlag2; }

    bool mTrayFlag1;
    bool mTrayFlag2;
};
