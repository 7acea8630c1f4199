/*
 * Checks the folder helpers against paths worked out separately through the shell and Win32, so
 * the expected texts don't come from the helpers themselves. FolderTest gives its tests a root
 * name below the temp folder but creates nothing. A test passes each folder through Track, parents
 * before children, and TearDown removes them in reverse order.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/StApplicationId.h"
#include "mfcutils/persist/UDirectoryUtils.h"

#include <shlobj.h>

#include <string>

namespace {

std::string ShellFolder(int csidl) {
    char path[MAX_PATH + 1] = {0};
    EXPECT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)));
    return path;
}

// Keeps the text up to and including the last backslash: "C:\a\b.exe" gives "C:\a\". Without a
// backslash, npos + 1 wraps to 0 and the result is empty.
std::string ProgramFolder() {
    char path[MAX_PATH + 1] = {0};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string text(path);
    return text.substr(0, text.rfind('\\') + 1);
}

bool IsFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit too, so a missing path would
    // pass as a folder without the first test.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A fresh folder name below the temp folder, removed with what the test made in it.
class FolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char base[MAX_PATH];
        GetTempPathA(MAX_PATH, base);
        // GetTempPathA ends its result with a backslash, so the name is appended directly; the
        // process id keeps simultaneous runs apart.
        mRoot = std::string(base) + "winutils-folders-" + std::to_string(GetCurrentProcessId());
    }
    void TearDown() override {
        // RemoveDirectoryA removes empty folders only, so children must go before their parents.
        // For a tracked path that was not created the call just fails.
        for (auto it = mMade.rbegin(); it != mMade.rend(); ++it)
            RemoveDirectoryA(it->c_str());
    }
    std::string Track(const std::string& path) {
        mMade.push_back(path);
        return path;
    }

    std::string mRoot;
    std::vector<std::string> mMade;
};

} // namespace

TEST(UDirectoryUtils, FoldersOfTheUserTheMachineAndTheProgram) {
    ASSERT_EQ(0u, StApplicationId::Id());
    std::string appData = ShellFolder(CSIDL_APPDATA);
    EXPECT_STREQ((appData + "\\Selvane Z5\\Common\\").c_str(), UDirectoryUtils::GetUserAppDataDirectory());
    {
        // The last folder follows the id current at the call: 0 gives "Common", 63387 a product's
        // own name and 12 "Software".
        StApplicationId id(63387);
        EXPECT_STREQ((appData + "\\Selvane Z5\\Quillo Video for PSP\\").c_str(),
                     UDirectoryUtils::GetUserAppDataDirectory());
    }
    {
        StApplicationId other(12);
        EXPECT_STREQ((appData + "\\Selvane Z5\\Software\\").c_str(),
                     UDirectoryUtils::GetUserAppDataDirectory());
    }
    EXPECT_STREQ((ShellFolder(CSIDL_COMMON_APPDATA) + "\\Selvane Z5\\").c_str(),
                 UDirectoryUtils::GetCommonAppDataDirectory());
    std::string documents = ShellFolder(CSIDL_PERSONAL);
    EXPECT_STREQ((documents + "\\").c_str(), UDirectoryUtils::GetMyDocumentsDirectory());
    EXPECT_STREQ((documents + "\\Movies\\").c_str(), UDirectoryUtils::GetMyDocumentsSubDirectory("Movies"));
    EXPECT_STREQ(ProgramFolder().c_str(), UDirectoryUtils::GetAppDirectory());
    EXPECT_STREQ((ProgramFolder() + "Skins\\").c_str(), UDirectoryUtils::GetAppSubDirectory("Skins"));
    // Only the shell's own folders are created, not the maker's.
    EXPECT_TRUE(IsFolder(appData));
}

TEST_F(FolderTest, ExistTestsFoldersAndLeavesTheCurrentDirectory) {
    char before[MAX_PATH] = {0};
    GetCurrentDirectoryA(MAX_PATH, before);
    struct {
        std::string path;
        bool exists;
    } cases[] = {
        {"D:", true}, // a bare drive is never touched
        {"Q:", true},
        {ProgramFolder(), true},
        {ProgramFolder().substr(0, ProgramFolder().size() - 1), true},
        {mRoot + "\\missing", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.exists, UDirectoryUtils::Exist(c.path.c_str())) << c.path;
    // Null is tested outside the table because its paths are std::string, which must not be built
    // from a null pointer.
    EXPECT_FALSE(UDirectoryUtils::Exist(nullptr));
    char after[MAX_PATH] = {0};
    GetCurrentDirectoryA(MAX_PATH, after);
    // A test of existence done by changing into the folder would show up here.
    EXPECT_STREQ(before, after);
}

TEST_F(FolderTest, EstablishPathCreatesTheMissingFoldersParentsFirst) {
    std::string upper = Track(mRoot);
    std::string lower = Track(mRoot + "\\lower");
    EXPECT_FALSE(IsFolder(upper));
    // The text after the last backslash counts as a file name: "lower" is created, "Data.xml" is
    // not.
    EXPECT_TRUE(UDirectoryUtils::EstablishPath((lower + "\\Data.xml").c_str()));
    EXPECT_TRUE(IsFolder(upper));
    EXPECT_TRUE(IsFolder(lower));
    EXPECT_FALSE(IsFolder(lower + "\\Data.xml"));
    // Already there: nothing to do.
    EXPECT_TRUE(UDirectoryUtils::EstablishPath((lower + "\\Other.xml").c_str()));
    // A bare file name has no folder part.
    EXPECT_TRUE(UDirectoryUtils::EstablishPath("Data.xml"));
    EXPECT_FALSE(IsFolder("Data.xml"));
}

TEST_F(FolderTest, CreatingFolders) {
    std::string upper = Track(mRoot);
    // The tracked path has no trailing backslash; it is added only to the text under test.
    std::string withSlash = Track(mRoot + "\\slash") + "\\";
    std::string deep = Track(mRoot + "\\a");
    std::string deeper = Track(mRoot + "\\a\\b");
    EXPECT_TRUE(UDirectoryUtils::CreateDirectoryA(upper.c_str()));
    EXPECT_FALSE(UDirectoryUtils::CreateDirectoryA(upper.c_str())); // already there
    EXPECT_TRUE(UDirectoryUtils::CreateDirectoryA(withSlash.c_str()));
    EXPECT_TRUE(IsFolder(withSlash));
    // A folder text with its trailing backslash, two levels missing.
    EXPECT_TRUE(UDirectoryUtils::CreateDirectoryIfNotExist((deeper + "\\").c_str()));
    EXPECT_TRUE(IsFolder(deeper));
    // An existing folder counts as success here, while CreateDirectoryA above returns false for
    // one.
    EXPECT_TRUE(UDirectoryUtils::CreateDirectoryIfNotExist(deeper.c_str()));
    EXPECT_FALSE(UDirectoryUtils::CreateDirectoryIfNotExist("relative"));
    EXPECT_FALSE(IsFolder("relative"));
}
