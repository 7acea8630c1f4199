/*
 * Holds path texts and lists folders from disk into a tree of entries. List does the work for both
 * Populate forms and, through PopulateAt, calls itself for each subfolder. A folder owns its
 * entries and deletes them with itself, except those taken out with LetLoose.
 */
#include "mfcutils/persist/CPath.h"

CPath::CPath() {}

CPath::CPath(const char* path) : mPath(path ? path : "") {}

CPath::CPath(const CPath& other) : mPath(other.mPath) {}

CPath& CPath::operator=(const CPath& other) {
    mPath = other.mPath;
    return *this;
}

CPath::~CPath() {}

bool CPath::IsDir(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

CDirectoryPath::CDirectoryPath(const CDirectoryPath& other) : CPath(other) {}

CDirectoryPath& CDirectoryPath::operator=(const CDirectoryPath& other) {
    // Clearing on self-assignment would delete this folder's own entries.
    if (this != &other) {
        Clear();
        CPath::operator=(other);
    }
    return *this;
}

CDirectoryPath::~CDirectoryPath() { Clear(); }

void CDirectoryPath::Clear() {
    for (int i = 0; i < GetPathCount(); ++i)
        delete GetPath(i);
    mEntries.RemoveAll();
}

void CDirectoryPath::Populate(const char* extension) { List(GetFilePath() + "*." + extension, 0); }

void CDirectoryPath::Populate() { PopulateAt(0); }

void CDirectoryPath::PopulateAt(int depth) { List(GetFilePath() + "*.*", depth); }

// Appends to what is already listed, so a second Populate without a Clear repeats the entries.
void CDirectoryPath::List(const CString& pattern, int depth) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern, &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (lstrcmpA(data.cFileName, ".") == 0 || lstrcmpA(data.cFileName, "..") == 0)
            continue;
        CString path = GetFilePath() + data.cFileName;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The starting folder has depth 0. At depth 16 files are still added, but folders are
            // left out altogether.
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || depth >= kMaxDepth)
                continue;
            // PopulateAt puts the pattern directly behind the path, hence the added backslash.
            CDirectoryPath* folder = new CDirectoryPath(path + "\\");
            folder->PopulateAt(depth + 1);
            mEntries.Add(folder);
        } else {
            mEntries.Add(new CFilePath(path));
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
}
