#pragma once

#include "basicutils/framework/CPointerList.h"

#include <afx.h>

// A path text; derived classes tell files from folders.
class CPath {
public:
    CPath();
    explicit CPath(const char* path);
    CPath(const CPath& other);
    CPath& operator=(const CPath& other);
    virtual bool IsDir() const { return false; }
    virtual ~CPath();

    // True when path names an existing folder.
    static bool IsDir(const char* path);

    void SetFilePath(const char* path) { mPath = path ? path : ""; }
    CString& GetFilePath() { return mPath; }
    const CString& GetFilePath() const { return mPath; }

private:
    CString mPath;
};

class CFilePath : public CPath {
public:
    CFilePath() {}
    explicit CFilePath(const char* path) : CPath(path) {}
};

// A folder (its path ends in a backslash) with what a listing found in it:
// files and, listed whole, the folders below. Links and junctions to
// folders are not followed (they could lead back up the tree) and the
// listing stops kMaxDepth folders down.
class CDirectoryPath : public CPath {
public:
    enum : int { kMaxDepth = 16 };

    CDirectoryPath() {}
    explicit CDirectoryPath(const char* path) : CPath(path) {}
    // A copy has the path only; its list starts empty.
    CDirectoryPath(const CDirectoryPath& other);
    CDirectoryPath& operator=(const CDirectoryPath& other);
    ~CDirectoryPath() override;
    bool IsDir() const override { return true; }

    // Appends the entries matching "*.<extension>"; matching folders are
    // listed whole, recursively.
    void Populate(const char* extension);
    // Appends every entry, recursively.
    void Populate();

    int GetPathCount() const { return mEntries.GetItemCount(); }
    CPath* GetPath(int index) const { return static_cast<CPath*>(mEntries.GetAt(index)); }
    // Takes the entry out of the list without deleting it: the caller owns it.
    void LetLoose(CPath* path) { mEntries.Remove(path); }

private:
    void List(const CString& pattern, int depth);
    void PopulateAt(int depth);
    void Clear();

    CPointerList mEntries;
};
