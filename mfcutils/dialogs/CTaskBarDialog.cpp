/*
 * Refreshes the tray icon whenever the icon rotator reports a new icon, and decides whether
 * minimising hides the window. CTaskBarDialog keeps that choice in an ini file, reached through a
 * CIniProfile built for each call; CTaskBarDialog2 keeps it in two flags.
 */
#include "mfcutils/dialogs/CTaskBarDialog.h"

#include "mfcutils/persist/UDirectoryUtils.h"
#include "windowsutils/CIniProfile.h"
#include "windowsutils/CRegistry.h"

const char* const CTaskBarDialog::kSettingsFile = "settings.ini";
const char* const CTaskBarDialog::kSection = "Window";
const char* const CTaskBarDialog::kTrayKey = "Tray";

CTaskBarDialog::CTaskBarDialog(UINT templateId, CWnd* pParent) : CTrayIconDialog(templateId, pParent) {}

CTaskBarDialog::~CTaskBarDialog() {}

bool CTaskBarDialog::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CIconRotator::kIconChanged)
        SetTrayIcon();
    return CListener::ListenToMessage(message, p, q);
}

CString CTaskBarDialog::GetSettingsFile() {
    return UDirectoryUtils::GetUserAppDataDirectory() + kSettingsFile;
}

bool CTaskBarDialog::GetMinimizeToSystemTray() {
    CIniProfile profile;
    profile.SetIniFile(GetSettingsFile());
    // The default of 0 leaves hiding off until the setting has been stored as on.
    return CRegistry(kSection, kTrayKey, &profile).GetValue(0) != 0;
}

void CTaskBarDialog::SetMinimizeToSystemTray(bool on) {
    CString file = GetSettingsFile();
    UDirectoryUtils::EstablishPath(file);
    CIniProfile profile;
    profile.SetIniFile(file);
    CRegistry(kSection, kTrayKey, &profile).SetValue(on ? 1 : 0);
}

CTaskBarDialog2::CTaskBarDialog2(UINT templateId, CWnd* pParent)
    : CTrayIconDialog(templateId, pParent), mTrayFlag1(false), mTrayFlag2(false) {}

CTaskBarDialog2::~CTaskBarDialog2() {}

bool CTaskBarDialog2::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CIconRotator::kIconChanged) {
        SetTrayIcon();
        // The message ends here, whereas CTaskBarDialog also passes it on to CListener.
        return true;
    }
    return CListener::ListenToMessage(message, p, q);
}
