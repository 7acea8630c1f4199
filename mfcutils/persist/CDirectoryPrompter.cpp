#include "mfcutils/persist/CDirectoryPrompter.h"

#include <afxwin.h>

#include <shlobj.h>

namespace {

int CALLBACK SelectDefault(HWND window, UINT message, LPARAM, LPARAM folder) {
    if (message == BFFM_INITIALIZED && folder)
        SendMessageA(window, BFFM_SETSELECTIONA, TRUE, folder);
    return 0;
}

} // namespace

CDirectoryPrompter::CDirectoryPrompter() : mCreate(false) {}

CDirectoryPrompter::~CDirectoryPrompter() {}

bool CDirectoryPrompter::Prompt() {
    CString title = mTitle.IsEmpty() ? CString(kDefaultTitle) : mTitle;
    char display[MAX_PATH] = "";
    BROWSEINFOA info = {};
    CWnd* owner = AfxGetMainWnd();
    info.hwndOwner = owner ? owner->GetSafeHwnd() : nullptr;
    info.pszDisplayName = display;
    info.lpszTitle = title;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS | BIF_VALIDATE | BIF_NEWDIALOGSTYLE;
    if (!mCreate)
        info.ulFlags |= BIF_NONEWFOLDERBUTTON;
    // The chooser finds a folder by its name without the closing backslash
    // (a drive's root keeps it).
    CString start = mDefault;
    if (start.GetLength() > 3 && start[start.GetLength() - 1] == '\\')
        start = start.Left(start.GetLength() - 1);
    if (!start.IsEmpty()) {
        info.lpfn = SelectDefault;
        info.lParam = reinterpret_cast<LPARAM>(static_cast<LPCSTR>(start));
    }
    LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
    if (!chosen)
        return false;
    char path[MAX_PATH] = "";
    bool ok = SHGetPathFromIDListA(chosen, path) != FALSE;
    CoTaskMemFree(chosen);
    if (ok)
        mPath = path;
    return ok;
}

bool CDirectoryPrompter::PromptSaveAs() {
    mCreate = true;
    return Prompt();
}

bool CDirectoryPrompter::PromptOpen() {
    mCreate = false;
    return Prompt();
}
