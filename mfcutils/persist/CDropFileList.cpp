#include "mfcutils/persist/CDropFileList.h"

#include "mfcutils/persist/CPath.h"

#include <vector>

CDropFileList::CDropFileList(HDROP drop) { Populate(drop); }

CDropFileList::CDropFileList(const CDropFileList &) {}

CDropFileList &CDropFileList::operator=(const CDropFileList &other) {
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

// Each name is asked for its length first, so that a long name is read whole
// rather than cut into the path of some other file.
void CDropFileList::Populate(HDROP drop) {
    if (!drop)
        return;
    UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        UINT length = DragQueryFileA(drop, i, nullptr, 0);
        if (length == 0)
            continue;
        std::vector<char> name(length + 1, 0);
        if (DragQueryFileA(drop, i, name.data(), length + 1) != length)
            continue;
        if (CPath::IsDir(name.data())) {
            CDirectoryPath *folder = new CDirectoryPath(CString(name.data()) + "\\");
            folder->Populate();
            mEntries.Add(folder);
        } else {
            mEntries.Add(new CFilePath(name.data()));
        }
    }
}
