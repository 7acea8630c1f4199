#include "mfcutils/app/UShellUtils.h"

#include <windows.h>

#include <shellapi.h>

namespace {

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

UShellUtils::TOpener UShellUtils::SetOpener(TOpener opener) {
    TOpener previous = gOpener;
    gOpener = opener;
    return previous;
}
