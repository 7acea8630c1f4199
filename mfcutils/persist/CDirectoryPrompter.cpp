#include "mfcutils/persist/CDirectoryPrompter.h"

#include "mfcutils/persist/CPath.h"

#include <afxwin.h>

#include <commctrl.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <vector>

namespace {

// The chooser's callback data: the folder to open at and the folder the
// chooser has selected so far.
struct SStart {
    CString folder;
    CString selected;
};

// The display names of the folder and its ancestors, from the desktop's
// child down to the folder, as the chooser's tree shows them; empty when
// the shell does not know the folder.
std::vector<CString> TreeNames(const CString& folder) {
    std::vector<CString> names;
    LPITEMIDLIST item = nullptr;
    int size = MultiByteToWideChar(CP_ACP, 0, folder, -1, nullptr, 0);
    std::vector<WCHAR> path(size > 0 ? size : 1, 0);
    MultiByteToWideChar(CP_ACP, 0, folder, -1, path.data(), size);
    if (FAILED(SHParseDisplayName(path.data(), nullptr, &item, 0, nullptr)) || !item)
        return names;
    while (item->mkid.cb) {
        IShellFolder* parent = nullptr;
        LPCITEMIDLIST last = nullptr;
        char name[MAX_PATH] = "";
        STRRET text = {};
        if (FAILED(SHBindToParent(item, IID_IShellFolder, reinterpret_cast<void**>(&parent), &last)))
            break;
        bool named = SUCCEEDED(parent->GetDisplayNameOf(last, SHGDN_NORMAL, &text)) &&
                     SUCCEEDED(StrRetToBufA(&text, last, name, sizeof name));
        parent->Release();
        if (!named)
            break;
        names.insert(names.begin(), CString(name));
        ILRemoveLastID(item);
    }
    if (item->mkid.cb)
        names.clear(); // an ancestor without a name: the tree cannot be walked
    ILFree(item);
    return names;
}

CString ItemText(HWND tree, HTREEITEM item) {
    char text[MAX_PATH] = "";
    TVITEMA data = {};
    data.mask = TVIF_TEXT;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = sizeof text;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&data));
    return text;
}

HTREEITEM NextItem(HWND tree, HTREEITEM item, UINT relation) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// The chooser walks its tree by item identifiers, which carry the times of
// the folders: a folder whose content changes meanwhile (a busy temporary
// or download folder) is not recognised, and the walk stops above it. The
// tree is walked again by the names it shows, expanding each level; when a
// level is not there, the deepest one found is selected.
void SelectByNames(HWND chooser, const CString& folder) {
    HWND tree = FindWindowExA(chooser, nullptr, WC_TREEVIEWA, nullptr);
    std::vector<CString> names = TreeNames(folder);
    if (!tree || names.empty())
        return;
    HTREEITEM item = NextItem(tree, NextItem(tree, nullptr, TVGN_ROOT), TVGN_CHILD);
    HTREEITEM found = nullptr;
    for (size_t level = 0; item && level < names.size();) {
        if (ItemText(tree, item).CompareNoCase(names[level]) != 0) {
            item = NextItem(tree, item, TVGN_NEXT);
            continue;
        }
        found = item;
        if (++level < names.size()) {
            SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
            item = NextItem(tree, item, TVGN_CHILD);
        }
    }
    if (!found)
        return;
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(found));
    SendMessageA(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(found));
}

int CALLBACK SelectDefault(HWND window, UINT message, LPARAM selection, LPARAM data) {
    SStart* start = reinterpret_cast<SStart*>(data);
    if (message == BFFM_SELCHANGED) {
        char path[MAX_PATH] = "";
        start->selected =
            selection && SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(selection), path) ? path : "";
    } else if (message == BFFM_INITIALIZED) {
        SendMessageA(window, BFFM_SETSELECTIONA, TRUE,
                     reinterpret_cast<LPARAM>(static_cast<LPCSTR>(start->folder)));
        if (start->selected.CompareNoCase(start->folder) != 0)
            SelectByNames(window, start->folder);
    }
    return 0;
}

// The folder the chooser opens at: the nearest existing one of the path and
// its parents, named without the closing backslash (a drive's root keeps
// it); empty when not even the drive exists.
CString StartFolder(CString path) {
    while (!path.IsEmpty()) {
        if (path.GetLength() > 3 && path[path.GetLength() - 1] == '\\')
            path = path.Left(path.GetLength() - 1);
        if (CPath::IsDir(path))
            return path;
        if (path.GetLength() <= 3)
            break;
        int slash = path.ReverseFind('\\');
        if (slash < 2)
            break;
        path = path.Left(slash + 1);
    }
    return CString();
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
    SStart start;
    start.folder = StartFolder(mDefault);
    if (!start.folder.IsEmpty()) {
        info.lpfn = SelectDefault;
        info.lParam = reinterpret_cast<LPARAM>(&start);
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
