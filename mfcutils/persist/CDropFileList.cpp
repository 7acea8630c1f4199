#include "mfcutils/persist/CDropFileList.h"

#include "mfcutils/persist/CPath.h"

#include <vector>

CDropFileList::CDropFileList(HDROP drop) { Populate(drop); }

CDropFileList::CDropFileList(const CDropFileList&) {}

CDropFileList& CDropFileList::operator=(const CDropFileList& other) {
    if (this != &other)
        Clear();
    return *this;
}

CDropFileList::~CDropFileList() { Clear(); }

void CDropFileList::Clear() {
    for (int i = 0; i < GetPathCount(); ++i)
        delete GetPath(i);
    mEntries.RemoveAll();
}

namespace {

// A name in the ANSI code page, as the rest of the program reads names:
// the name itself when each of its characters has an ANSI form; else its
// short (8.3) form, as the system hands names to ANSI programs. Without
// a short form the nearest ANSI text stands, which opens nothing and so
// is refused by name rather than lost.
CString AnsiName(const WCHAR* name) {
    auto convert = [](const WCHAR* wide, CString& text) {
        BOOL lossy = FALSE;
        int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, nullptr, 0, nullptr, &lossy);
        std::vector<char> bytes(size > 0 ? size : 1, 0);
        if (size > 0)
            WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, bytes.data(), size, nullptr, &lossy);
        text = bytes.data();
        return !lossy;
    };
    CString text;
    if (convert(name, text))
        return text;
    DWORD length = GetShortPathNameW(name, nullptr, 0);
    if (length > 0) {
        std::vector<WCHAR> shortName(length + 1, 0);
        CString shortText;
        if (GetShortPathNameW(name, shortName.data(), length + 1) > 0 && convert(shortName.data(), shortText))
            return shortText;
    }
    return text;
}

} // namespace

// Each name is asked for its length first, so that a long name is read whole
// rather than cut into the path of some other file. Names are read wide:
// the drop may carry characters the ANSI code page lacks.
void CDropFileList::Populate(HDROP drop) {
    if (!drop)
        return;
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        UINT length = DragQueryFileW(drop, i, nullptr, 0);
        if (length == 0)
            continue;
        std::vector<WCHAR> wide(length + 1, 0);
        if (DragQueryFileW(drop, i, wide.data(), length + 1) != length)
            continue;
        CString name = AnsiName(wide.data());
        if (CPath::IsDir(name)) {
            CDirectoryPath* folder = new CDirectoryPath(name + "\\");
            folder->Populate();
            mEntries.Add(folder);
        } else {
            mEntries.Add(new CFilePath(name));
        }
    }
}
