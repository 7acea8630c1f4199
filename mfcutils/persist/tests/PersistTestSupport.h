#pragma once

#include <windows.h>

#include <string>

// A fresh folder below the Wine temp folder, removed with everything in it.
class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder &) = delete;
    TestFolder &operator=(const TestFolder &) = delete;

    const std::string &Path() const { return mPath; }
    std::string Path(const std::string &name) const { return mPath + "\\" + name; }
    // The names of the files directly in the folder.
    int FileCount() const;

private:
    std::string mPath;
};

std::string ReadBytes(const std::string &path);
void WriteBytes(const std::string &path, const std::string &bytes);
bool Exists(const std::string &path);

// The Unix file-size limit of this process, so that a write runs out of room
// part-way through a file, as on a full disk.
void LimitFileSize(unsigned long bytes);
void RestoreFileSize();
