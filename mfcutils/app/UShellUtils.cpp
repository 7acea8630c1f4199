/*
 * Hands texts and folders to the Windows shell, or to a replacement function when one is set. Both
 * opening methods consult gOpener after their own checks, so a replacement receives only what
 * passed them.
 */
#include "mfcutils/app/UShellUtils.h"

#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

// Shared by the whole process and not locked; null selects the real shell.
UShellUtils::TOpener gOpener = nullptr;

} // namespace

void UShellUtils::Open(const char* text) {
    if (!text || !*text)
        return;
    if (gOpener) {
        gOpener(text);
        return;
    }
    ::ShellExecuteA(nullptr, "open", text, nullptr, nullptr, SW_SHOW);
}

bool UShellUtils::Explore(const char* folder) {
    if (!folder || !*folder)
        return false;
    DWORD attributes = ::GetFileAttributesA(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    if (gOpener) {
        gOpener(folder);
        return true;
    }
    // The quotes keep a folder name with blanks together as one argument.
    std::string parameters = std::string("\"") + folder + "\"";
    // ShellExecute reports success as a value above 32.
    return reinterpret_cast<INT_PTR>(
               ::ShellExecuteA(nullptr, "open", "explorer.exe", parameters.c_str(), nullptr, SW_SHOW)) > 32;
}

UShellUtils::TOpener UShellUtils::SetOpener(TOpener opener) {
    TOpener previous = gOpener;
    gOpener = opener;
    return previous;
}
