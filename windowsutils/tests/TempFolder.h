/*
 * Gives a test a folder of its own for as long as a TempFolder object lives, and deletes the whole
 * tree in the destructor.
 */
#pragma once

#include <windows.h>

#include <string>

// A fresh folder below the Wine temp folder, removed with its files.
class TempFolder {
public:
    TempFolder() {
        char base[MAX_PATH];
        GetTempPathA(MAX_PATH, base);
        // The process id separates programs running at once, and the counter separates folders
        // within one program. The temp path already ends in a backslash, so the format adds none.
        static LONG counter = 0;
        char name[MAX_PATH];
        wsprintfA(name, "%swinutils-%lu-%ld", base, GetCurrentProcessId(), InterlockedIncrement(&counter));
        mPath = name;
        CreateDirectoryA(mPath.c_str(), nullptr);
    }
    ~TempFolder() { RemoveTree(mPath); }
    // A copy would remove the same folder a second time, perhaps while the other object still uses
    // it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return mPath; }
    std::string Path(const std::string& name) const { return mPath + "\\" + name; }

private:
    static void RemoveTree(const std::string& path) {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((path + "\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                // Both entries must be skipped, or the recursion would enter this folder again or
                // climb to its parent.
                std::string name = data.cFileName;
                if (name == "." || name == "..")
                    continue;
                std::string child = path + "\\" + name;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(child);
                else
                    DeleteFileA(child.c_str());
            } while (FindNextFileA(find, &data));
            FindClose(find);
        }
        // Only an empty folder can be removed, so this comes after the entries and after the
        // search handle is closed.
        RemoveDirectoryA(path.c_str());
    }

    std::string mPath;
};
