/*
 * Gives a test a folder of its own and deletes folder trees. The constructor makes the folder and
 * the destructor hands its path to RemoveTree, which other code can also call for any folder.
 * RemoveTree converts the path to wide characters, and the recursive part then empties each folder
 * before removing it. Failures to create or delete are not reported.
 */
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A fresh folder below the Wine temp folder for one test, removed with
// everything in it (read-only files included).
class TestTempFolder {
public:
    TestTempFolder() {
        char base[MAX_PATH];
        GetTempPathA(MAX_PATH, base);
        static LONG counter = 0;
        char name[MAX_PATH];
        // The process id separates programs running side by side, and the atomic counter separates
        // folders within one program. The temp path already ends in a backslash: "C:\Temp\" gives
        // "C:\Temp\qvtest-1234-1" for the first folder of process 1234.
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
            // This also leaves out the "." and ".." entries, which are directories.
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                ++n;
        } while (FindNextFileA(find, &data));
        FindClose(find);
        return n;
    }

    // Removes a folder with everything in it (read-only files included),
    // names outside the code page and paths longer than MAX_PATH too.
    static void RemoveTree(const std::string& path) {
        // With length -1 the count includes the closing zero, so "abc" gives 4. The zero is cut
        // off again below, because the recursion appends to the path.
        int count = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
        std::vector<WCHAR> wide(count > 0 ? count : 1, 0);
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), count);
        RemoveTreeW(std::vector<WCHAR>(wide.begin(), wide.end() - 1));
    }

private:
    // The path without its closing zero.
    static void RemoveTreeW(const std::vector<WCHAR>& path) {
        // Takes its argument by value, so the caller's path stays without a zero and can still be
        // extended.
        auto terminated = [](std::vector<WCHAR> text) {
            text.push_back(0);
            return text;
        };
        std::vector<WCHAR> pattern = path;
        pattern.push_back('\\');
        pattern.push_back('*');
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(terminated(pattern).data(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const WCHAR* name = data.cFileName;
                // Following these entries would lead back into the same folder or up into its
                // parent.
                if ((name[0] == '.' && name[1] == 0) || (name[0] == '.' && name[1] == '.' && name[2] == 0))
                    continue;
                std::vector<WCHAR> child = path;
                child.push_back('\\');
                child.insert(child.end(), name, name + lstrlenW(name));
                // A read-only file cannot be deleted, so the attribute is cleared first.
                SetFileAttributesW(terminated(child).data(), FILE_ATTRIBUTE_NORMAL);
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTreeW(child);
                else
                    DeleteFileW(terminated(child).data());
            } while (FindNextFileW(find, &data));
            // The search handle is closed before the folder is removed, as an open one can keep
            // the folder in use.
            FindClose(find);
        }
        RemoveDirectoryW(terminated(path).data());
    }

    std::string mPath;
};
