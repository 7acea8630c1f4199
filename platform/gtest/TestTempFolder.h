#pragma once

#include <windows.h>

#include <string>

// A fresh folder below the Wine temp folder for one test, removed with
// everything in it (read-only files included).
class TestTempFolder {
public:
    TestTempFolder() {
        char base[MAX_PATH];
        GetTempPathA(MAX_PATH, base);
        static LONG counter = 0;
        char name[MAX_PATH];
        wsprintfA(name, "%sqvtest-%lu-%ld", base, GetCurrentProcessId(), InterlockedIncrement(&counter));
        mPath = name;
        CreateDirectoryA(mPath.c_str(), nullptr);
    }
    ~TestTempFolder() { RemoveTree(mPath); }
    TestTempFolder(const TestTempFolder&) = delete;
    TestTempFolder& operator=(const TestTempFolder&) = delete;

    const std::string& Path() const { return mPath; }
    std::string Path(const std::string& name) const { return mPath + "\\" + name; }

    // The number of files directly in the folder.
    int FileCount() const {
        int n = 0;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((mPath + "\\*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return 0;
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                ++n;
        } while (FindNextFileA(find, &data));
        FindClose(find);
        return n;
    }

    // Removes a folder with everything in it (read-only files included).
    static void RemoveTree(const std::string& path) {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((path + "\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                std::string name = data.cFileName;
                if (name == "." || name == "..")
                    continue;
                std::string child = path + "\\" + name;
                SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(child);
                else
                    DeleteFileA(child.c_str());
            } while (FindNextFileA(find, &data));
            FindClose(find);
        }
        RemoveDirectoryA(path.c_str());
    }

private:
    std::string mPath;
};
