/*
 * Checks the path text helpers first, then the helpers that touch the disk. The text cases are
 * plain tables and need no files. The disk tests each work in their own temporary folder, with
 * MakeFile laying out the files through the system calls directly, so that the setup does not rest
 * on the functions under test.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CHandle.h"
#include "platform/gtest/TestTempFolder.h"
#include "windowsutils/UFileUtils.h"

#include <string>

namespace {

// Replaces a file that already exists, and closes it before returning so that later opens meet no
// sharing conflict.
void MakeFile(const std::string& path, const std::string& content = "x") {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
}

} // namespace

TEST(UFileUtils, PathParts) {
    // A dot counts only in the last part, so the one in C:\v.1\file starts no extension.
    // GetFileNameOnly and GetPathOnly split at backslashes alone and return the whole text when
    // there is none, whereas GetFileNameWithoutExtension also splits at forward slashes.
    struct {
        const char* path;
        const char* extension;
        const char* nameOnly;
        const char* nameWithoutExtension;
        const char* pathOnly;
    } cases[] = {
        {"C:\\out\\file.mp4", "mp4", "file.mp4", "file", "C:\\out"},
        {"C:\\v.1\\file", "", "file", "file", "C:\\v.1"},
        {"movie.tar.mp4", "mp4", "movie.tar.mp4", "movie.tar", "movie.tar.mp4"},
        {"file.mp4", "mp4", "file.mp4", "file", "file.mp4"},
        {"C:/unix/style.avi", "avi", "C:/unix/style.avi", "style", "C:/unix/style.avi"},
        {"C:\\out\\", "", "", "", "C:\\out"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.extension, UFileUtils::GetFileExtension(c.path)) << c.path;
        EXPECT_STREQ(c.nameOnly, UFileUtils::GetFileNameOnly(c.path)) << c.path;
        EXPECT_STREQ(c.nameWithoutExtension, UFileUtils::GetFileNameWithoutExtension(c.path)) << c.path;
        EXPECT_STREQ(c.pathOnly, UFileUtils::GetPathOnly(c.path)) << c.path;
    }
}

TEST(UFileUtils, OutputNames) {
    // The new extension may come with or without its dot, an empty one removes the dot too, and an
    // empty path stays empty.
    struct {
        const char* path;
        const char* extension;
        const char* replaced;
    } replaced[] = {
        {"C:\\out\\a.avi", "THM", "C:\\out\\a.THM"},
        {"C:\\out\\a.avi", ".THM", "C:\\out\\a.THM"},
        {"C:\\out\\a.avi", "", "C:\\out\\a"},
        {"C:\\MP_ROOT\\100MNV01\\M4V12.MP4", "THM", "C:\\MP_ROOT\\100MNV01\\M4V12.THM"},
        {"C:\\out\\noext", "THM", "C:\\out\\noext.THM"},
        {"", "THM", ""},
    };
    for (const auto& c : replaced)
        EXPECT_STREQ(c.replaced, UFileUtils::ReplaceExtension(c.path, c.extension))
            << c.path << " " << c.extension;

    // Index 0 leaves the name alone and index n inserts n + 1 before the last extension, so the
    // first duplicate is called 2.
    struct {
        const char* path;
        DWORD n;
        const char* numbered;
    } numbered[] = {
        {"C:\\out\\M4V1.MP4", 0, "C:\\out\\M4V1.MP4"},
        {"C:\\out\\M4V1.MP4", 1, "C:\\out\\M4V1 2.MP4"},
        {"C:\\out\\M4V1.MP4", 59999, "C:\\out\\M4V1 60000.MP4"},
        {"C:\\out\\noext", 2, "C:\\out\\noext 3"},
        {"D:name.a.b", 1, "D:name.a 2.b"},
    };
    for (const auto& c : numbered)
        EXPECT_STREQ(c.numbered, UFileUtils::GetNumberedFileName(c.path, c.n)) << c.path << " " << c.n;

    // Results are held in 260 characters.
    std::string longName = "C:\\" + std::string(300, 'n') + ".avi";
    // The full result would be 3 + 300 + 4 = 307 characters; it is cut to 259, leaving room for
    // the terminating null.
    EXPECT_EQ(259u, strlen(UFileUtils::ReplaceExtension(longName.c_str(), "THM")));
}

TEST(UFileUtils, NonExistingNamesSkipThoseTaken) {
    TestTempFolder folder;
    std::string path = folder.Path("M4V1.MP4");
    // The name is returned unchanged while nothing has taken it.
    EXPECT_EQ(path, UFileUtils::GetNonExistingFileName(path.c_str()));
    MakeFile(path);
    MakeFile(folder.Path("M4V1 2.MP4"));
    EXPECT_EQ(folder.Path("M4V1 3.MP4"), UFileUtils::GetNonExistingFileName(path.c_str()));
    // A gap is reused.
    MakeFile(folder.Path("M4V1 4.MP4"));
    // The search goes upwards from the plain name and stops at the first free number, so the file
    // numbered 4 makes no difference.
    EXPECT_EQ(folder.Path("M4V1 3.MP4"), UFileUtils::GetNonExistingFileName(path.c_str()));
}

TEST(UFileUtils, FileExist) {
    TestTempFolder folder;
    std::string file = folder.Path("present.txt");
    MakeFile(file);
    // Open without sharing: locked, but present.
    HANDLE locked = CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, locked);
    // Opening the file here would fail with a sharing violation, which must not be taken for
    // absence.
    EXPECT_TRUE(UFileUtils::FileExist(file.c_str()));
    CloseHandle(locked);
    EXPECT_TRUE(UFileUtils::FileExist(file.c_str()));
    EXPECT_TRUE(UFileUtils::FileExist(folder.Path().c_str())); // a folder cannot be opened as a file
    EXPECT_FALSE(UFileUtils::FileExist(folder.Path("missing.txt").c_str()));
    EXPECT_FALSE(UFileUtils::FileExist(folder.Path("no folder\\missing.txt").c_str()));
    EXPECT_FALSE(UFileUtils::FileExist(nullptr));
    UFileUtils::DeleteFileA(file.c_str());
    EXPECT_FALSE(UFileUtils::FileExist(file.c_str()));
}

TEST(UFileUtils, WholeFilesRoundTrip) {
    TestTempFolder folder;
    std::string path = folder.Path("data.bin");
    // The size exceeds 65535, so a 16-bit length would show. Since 7 is odd, i * 7 runs through
    // all 256 byte values, zeros included, and text handling that stops at a null would be
    // noticed.
    std::string bytes(70000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    MakeFile(path, std::string(100000, 'o')); // the old, longer file goes
    ASSERT_TRUE(UFileUtils::WriteFile(path.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                      static_cast<DWORD>(bytes.size())));
    CHandle data;
    // Reading must replace what the handle holds: appending would give 70005 bytes.
    data.Append("stale", 5);
    ASSERT_TRUE(UFileUtils::ReadFile(path.c_str(), data));
    // The sizes must agree before memcmp, which would otherwise read past the shorter buffer.
    ASSERT_EQ(bytes.size(), data.GetSize());
    EXPECT_EQ(0, memcmp(bytes.data(), data.GetBuffer(), bytes.size()));

    // Writing no bytes from a null pointer succeeds and empties the file; reading an empty file is
    // also a success, with size 0.
    ASSERT_TRUE(UFileUtils::WriteFile(path.c_str(), nullptr, 0));
    EXPECT_TRUE(UFileUtils::ReadFile(path.c_str(), data));
    EXPECT_EQ(0u, data.GetSize());

    // A failed read clears the handle as well, so old bytes cannot pass for file content.
    data.Append("stale", 5);
    EXPECT_FALSE(UFileUtils::ReadFile(folder.Path("missing.bin").c_str(), data));
    EXPECT_EQ(0u, data.GetSize());
    // WriteFile does not create missing folders; it reports failure.
    EXPECT_FALSE(UFileUtils::WriteFile(folder.Path("no folder\\x.bin").c_str(),
                                       reinterpret_cast<const unsigned char*>("abc"), 3));
}

TEST(UFileUtils, ShortWriteIsAFailure) {
    TestTempFolder folder;
    std::string path = folder.Path("short.bin");
    // Bytes that end inside an unreadable page: the system writes nothing of them.
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    // Two adjacent pages are needed: the first stays readable, the second is closed below, and the
    // write spans both.
    BYTE* pages = static_cast<BYTE*>(VirtualAlloc(nullptr, 2 * info.dwPageSize, MEM_COMMIT, PAGE_READWRITE));
    DWORD old = 0;
    VirtualProtect(pages + info.dwPageSize, info.dwPageSize, PAGE_NOACCESS, &old);
    // The result must reflect the bytes actually written, not merely that the file could be
    // created.
    EXPECT_FALSE(UFileUtils::WriteFile(path.c_str(), pages, 2 * info.dwPageSize));
    // With MEM_RELEASE the size must be 0, and the whole allocation goes, including the protected
    // page.
    VirtualFree(pages, 0, MEM_RELEASE);
}
