/*
 * Shows the system's save and open dialogs and keeps the names the user picked. Filters are added
 * first; a prompt then empties the old selection, packs the filters into the dialog's text form,
 * runs the dialog and stores each result through AddFile, to be read back with GetFile. Filters
 * and files sit in two pointer lists whose entries this class allocates and deletes itself. The
 * registry value that carries the filter index is only borrowed.
 */
#include "mfcutils/persist/CFilePrompter.h"

#include "windowsutils/CRegistry.h"
#include "windowsutils/UFileUtils.h"

#include <afxwin.h>

#include <commdlg.h>

namespace {

// The dialogs belong to the program's main window when there is one.
HWND Owner() {
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetSafeHwnd() : nullptr;
}

} // namespace

// Serves both lists: a filter holds its pattern and title, a selected file its full path and
// extension.
struct CFilePrompter::Pair {
    CString first;
    CString second;
};

CFilePrompter::CFilePrompter(CRegistry* filterIndex) : mFilterIndex(filterIndex) {}

// Filters are duplicated entry by entry, since each object deletes its own. The selected files are
// not copied, and the registry pointer is shared.
CFilePrompter::CFilePrompter(const CFilePrompter& other)
    : mFilterIndex(other.mFilterIndex), mDefault(other.mDefault), mInitialFolder(other.mInitialFolder) {
    CopyFilters(other);
}

CFilePrompter& CFilePrompter::operator=(const CFilePrompter& other) {
    // Without this test a self-assignment would delete the filters before copying them.
    if (this != &other) {
        ResetFileList();
        ClearFilters();
        mFilterIndex = other.mFilterIndex;
        mDefault = other.mDefault;
        mInitialFolder = other.mInitialFolder;
        CopyFilters(other);
    }
    return *this;
}

CFilePrompter::~CFilePrompter() {
    ResetFileList();
    ClearFilters();
}

void CFilePrompter::CopyFilters(const CFilePrompter& other) {
    for (int i = 0; i < other.GetFilterCount(); ++i)
        mFilters.Add(new Pair(*static_cast<Pair*>(other.mFilters.GetAt(i))));
}

// The list holds untyped pointers, so the entries are deleted through their real type before the
// list is emptied.
void CFilePrompter::ClearFilters() {
    for (int i = 0; i < mFilters.GetItemCount(); ++i)
        delete static_cast<Pair*>(mFilters.GetAt(i));
    mFilters.RemoveAll();
}

void CFilePrompter::AddFilter(const char* pattern, const char* title) {
    Pair* filter = new Pair;
    filter->first = pattern ? pattern : "";
    // An empty or null pattern also takes this branch and becomes "*.".
    if (filter->first.Left(1) != "*")
        filter->first = "*." + filter->first;
    filter->second = title ? title : "";
    mFilters.Add(filter);
}

// The entry is used unchecked, so the index must be from 0 to GetFilterCount() - 1; the same holds
// for the title.
const CString& CFilePrompter::GetFilterPattern(int index) const {
    return static_cast<Pair*>(mFilters.GetAt(index))->first;
}

const CString& CFilePrompter::GetFilterTitle(int index) const {
    return static_cast<Pair*>(mFilters.GetAt(index))->second;
}

CString CFilePrompter::GetFile(int index, CString& extension) const {
    const Pair* file = static_cast<Pair*>(mFiles.GetAt(index));
    if (!file) {
        extension.Empty();
        return CString();
    }
    extension = file->second;
    return file->first;
}

void CFilePrompter::ResetFileList() {
    for (int i = 0; i < mFiles.GetItemCount(); ++i)
        delete static_cast<Pair*>(mFiles.GetAt(i));
    mFiles.RemoveAll();
}

void CFilePrompter::AddFile(const char* path) {
    Pair* file = new Pair;
    file->first = path;
    file->second = UFileUtils::GetFileExtension(path);
    mFiles.Add(file);
}

std::vector<char> CFilePrompter::FilterText(bool withAllFiles) const {
    std::vector<char> text;
    // The + 1 copies the terminating zero too. A filter "*.xml" titled "XML" gives XML, zero,
    // *.xml, zero; the last push_back adds the second zero that ends the whole list.
    auto add = [&text](const char* part) { text.insert(text.end(), part, part + lstrlenA(part) + 1); };
    for (int i = 0; i < GetFilterCount(); ++i) {
        add(GetFilterTitle(i));
        add(GetFilterPattern(i));
    }
    if (withAllFiles) {
        add(kAllFilesTitle);
        add(kAllFilesPattern);
    }
    text.push_back('\0');
    return text;
}

// The dialog appends its default extension after a dot, so it takes the bare
// extension of the first filter's first pattern ("*.3gp;*.3g2" gives "3gp").
CString CFilePrompter::DefaultExtension() const {
    if (GetFilterCount() == 0)
        return CString();
    CString pattern = GetFilterPattern(0).SpanExcluding(";");
    int dot = pattern.Find('.');
    CString extension = dot < 0 ? CString() : pattern.Mid(dot + 1);
    // A wildcard is no usable extension: "*.*" leaves "*" after the dot and so gives an empty
    // result.
    return extension.FindOneOf("*?") >= 0 ? CString() : extension;
}

bool CFilePrompter::PromptSaveAs() {
    ResetFileList();
    std::vector<char> filters = FilterText(false);
    CString extension = DefaultExtension();
    // The dialog counts filters from 1; 0 would mean a custom filter.
    DWORD index = mFilterIndex ? mFilterIndex->GetValue(1) : 1;
    CString name = mDefault;
    // The name buffer and the structure are built anew for each attempt, because the dialog writes
    // into both.
    for (int attempt = 0; attempt < 2; ++attempt) {
        char file[kSaveNameBufferSize] = "";
        lstrcpynA(file, name, sizeof file);
        OPENFILENAMEA ofn = {};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = Owner();
        ofn.lpstrFilter = GetFilterCount() ? filters.data() : nullptr;
        ofn.nFilterIndex = index;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrTitle = kSaveTitle;
        ofn.lpstrInitialDir = mInitialFolder.IsEmpty() ? nullptr : static_cast<LPCSTR>(mInitialFolder);
        ofn.lpstrDefExt = extension.IsEmpty() ? nullptr : static_cast<LPCSTR>(extension);
        ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_EXPLORER;
        if (GetSaveFileNameA(&ofn)) {
            AddFile(file);
            if (mFilterIndex)
                mFilterIndex->SetValue(ofn.nFilterIndex);
            return true;
        }
        // Zero means the user cancelled, which must not bring the dialog up again; another code
        // means the dialog itself failed.
        if (CommDlgExtendedError() == 0)
            return false;
        name.Empty(); // a default name the dialog refuses: once more without it
    }
    return false;
}

bool CFilePrompter::PromptOpen(bool multiSelect) {
    ResetFileList();
    std::vector<char> filters = FilterText(true);
    CString extension = DefaultExtension();
    // FilterText(true) puts "All Files" last, so with two filters its index is 3.
    DWORD allFiles = static_cast<DWORD>(GetFilterCount() + 1);
    DWORD index = mFilterIndex ? mFilterIndex->GetValue(allFiles) : allFiles;
    // The zero fill gives the dialog an empty starting name and guarantees a zero after a single
    // returned path, which the test on next relies on.
    std::vector<char> names(kOpenNameBufferSize, 0);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = Owner();
    ofn.lpstrFilter = filters.data();
    ofn.nFilterIndex = index;
    ofn.lpstrFile = names.data();
    ofn.nMaxFile = kOpenNameBufferSize;
    ofn.lpstrTitle = kOpenTitle;
    ofn.lpstrInitialDir = mInitialFolder.IsEmpty() ? nullptr : static_cast<LPCSTR>(mInitialFolder);
    ofn.lpstrDefExt = extension.IsEmpty() ? nullptr : static_cast<LPCSTR>(extension);
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST | OFN_EXPLORER;
    if (multiSelect)
        ofn.Flags |= OFN_ALLOWMULTISELECT;
    if (!GetOpenFileNameA(&ofn))
        return false;
    // One name is a full path; several are the folder followed by the names.
    const char* first = names.data();
    // Steps past the first string's zero. For two files the buffer reads C:\pics, zero, a.jpg,
    // zero, b.jpg, zero, zero, so next stands at a.jpg and the loop adds C:\pics\a.jpg and
    // C:\pics\b.jpg.
    const char* next = first + lstrlenA(first) + 1;
    if (!multiSelect || !*next) {
        AddFile(first);
    } else {
        CString folder(first);
        if (folder.Right(1) != "\\")
            folder += '\\';
        for (; *next; next += lstrlenA(next) + 1)
            AddFile(folder + next);
    }
    // Reached only after a confirmed choice, so a cancelled dialog leaves the remembered filter as
    // it was.
    if (mFilterIndex)
        mFilterIndex->SetValue(ofn.nFilterIndex);
    return true;
}
