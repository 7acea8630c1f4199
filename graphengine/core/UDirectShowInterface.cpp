/*
 * Compares the DirectX and Windows Media versions with the minimums and, for one too old, shows a
 * warning and then opens a download address. CheckValidVersion gives at most one warning, DirectX
 * first. Warn passes it to the replacement callback when one is set, otherwise to a new thread
 * that owns its data.
 */
#include "graphengine/core/UDirectShowInterface.h"

#include "graphengine/mediatypes/UDirectShowUtils.h"
#include "mfcutils/app/UShellUtils.h"
#include "mfcutils/app/UWebAddresses.h"

#include <afx.h>

const char* const UDirectShowInterface::kDxWarning =
    "This software requires DirectX 8.0 or above to function correctly.\n"
    "You do not have the correct DX version installed. "
    "You can still run the software but may encounter problems.";
const char* const UDirectShowInterface::kWmfWarning =
    "This software requires Windows Media Format 9.0 and above to run. Please install the latest version of "
    "WMF.";

namespace {

UDirectShowInterface::TWarning gWarning = nullptr;

// Deleted by the thread that receives it. The text is only pointed to, so it must live as long as
// the process, as both literals do; the address is copied because the caller's string may be gone
// by then.
struct SWarning {
    const char* text;
    char address[1024];
};

void OpenAddress(const char* address) {
    // links.ini is writable by others: only a web address goes to the shell.
    if (UWebAddresses::IsWebAddress(address))
        UShellUtils::Open(address);
}

DWORD WINAPI WarningThread(void* argument) {
    SWarning* warning = static_cast<SWarning*>(argument);
    MessageBoxA(nullptr, warning->text, nullptr, MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    OpenAddress(warning->address);
    CoUninitialize();
    delete warning;
    return 0;
}

void Warn(const char* text, const CString& address) {
    if (gWarning) {
        gWarning(text);
        OpenAddress(address);
        return;
    }
    SWarning* warning = new SWarning;
    warning->text = text;
    lstrcpynA(warning->address, address, sizeof warning->address);
    HANDLE thread = CreateThread(nullptr, 0, WarningThread, warning, 0, nullptr);
    // Closing the handle leaves the thread running. If no thread was made, nobody else would free
    // the data.
    if (thread)
        CloseHandle(thread);
    else
        delete warning;
}

} // namespace

bool UDirectShowInterface::CheckValidVersion(bool checkWindowsMedia) {
    if (UDirectShowUtils::GetDXVersion() < kMinimumDxVersion)
        Warn(kDxWarning, UWebAddresses::GetDxDownloadAddress());
    else if (checkWindowsMedia && UDirectShowUtils::GetWMFVersion() < kMinimumWmfVersion)
        Warn(kWmfWarning, UWebAddresses::GetWmfDownloadAddress());
    return true;
}

UDirectShowInterface::TWarning UDirectShowInterface::SetWarning(TWarning warning) {
    TWarning previous = gWarning;
    gWarning = warning;
    return previous;
}
