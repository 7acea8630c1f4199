#pragma once

#include "basicutils/framework/CPointerList.h"

#include <afx.h>

#include <shellapi.h>

class CPath;

// What was dropped on a window, as paths in drop order: a file as a
// CFilePath, a folder as a CDirectoryPath listed whole.
class CDropFileList {
public:
    CDropFileList() {}
    // The drop handle stays the caller's.
    explicit CDropFileList(HDROP drop);
    // A copy starts empty.
    CDropFileList(const CDropFileList& other);
    CDropFileList& operator=(const CDropFileList& other);
    virtual ~CDropFileList();

    // Appends the dropped names; a name that cannot be read is skipped.
    void Populate(HDROP drop);

    int GetPathCount() const { return mEntries.GetItemCount(); }
    CPath* GetPath(int index) const { return static_cast<CPath*>(mEntries.GetAt(index)); }
    void LetLoose(CPath* path) { mEntries.Remove(path); }

private:
    void Clear();

    CPointerList mEntries;
};
