/*
 * Checks that CWinApp registers itself as the current application and keeps its profile values in
 * the registry. The fixture gives each test a new application object and an empty key below
 * HKEY_CURRENT_USER, and removes the key afterwards. Values written through the application are
 * also read with the plain registry functions, so a mistake shared by its writer and reader would
 * still show.
 */
#include "platform/gtest/WineGTest.h"

#include "platform/mfc/afxwin.h"

namespace {

// Joins the registry key and the application name that SetUp passes on; the three must change
// together.
const char* kAppKey = "Software\\QvMfcTest\\Profile Test";

// Reads a value without going through CWinApp. It returns false when the section or entry is
// absent, and also when the data doesn't fit in size bytes.
bool ReadValue(const char* section, const char* entry, DWORD& type, BYTE* data, DWORD size) {
    CString path = CString(kAppKey) + "\\" + section;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    LONG r = RegQueryValueExA(key, entry, nullptr, &type, data, &size);
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

class CWinAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an interrupted run may have left, since TearDown would not have run then.
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\QvMfcTest");
        // A program replaces the name with a heap copy of its own before setting the key.
        free(const_cast<char*>(app.m_pszAppName));
        app.m_pszAppName = strdup("Profile Test");
        // Must follow the change of name: the profile name is taken from the application name, and
        // the tests expect "Profile Test", not "Initial Name".
        app.SetRegistryKey("QvMfcTest");
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\QvMfcTest"); }

    CWinApp app{"Initial Name"};
};

} // namespace

TEST_F(CWinAppTest, IsTheApplicationOfTheProgramWhileItLives) {
    EXPECT_EQ(&app, AfxGetApp());
    // The application object also stands for the main thread, so both functions give the same
    // address.
    EXPECT_EQ(&app, AfxGetThread());
    EXPECT_STREQ("Profile Test", app.m_pszProfileName);
    EXPECT_STREQ("Profile Test", AfxGetAppName());
}

TEST_F(CWinAppTest, ProfileValuesLieUnderTheRegistryKeyAndTheApplicationName) {
    EXPECT_TRUE(app.WriteProfileInt("Debug", "Enable", 1));
    EXPECT_TRUE(app.WriteProfileInt("Debug", "Negative", -1));
    EXPECT_TRUE(app.WriteProfileString("Open", "File Type", "mp4"));

    DWORD type = 0, number = 0;
    ASSERT_TRUE(ReadValue("Debug", "Enable", type, reinterpret_cast<BYTE*>(&number), sizeof(number)));
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
    EXPECT_EQ(1u, number);
    ASSERT_TRUE(ReadValue("Debug", "Negative", type, reinterpret_cast<BYTE*>(&number), sizeof(number)));
    // The registry type is unsigned, so -1 is stored as all 32 bits set and becomes -1 again by
    // the cast after reading.
    EXPECT_EQ(0xFFFFFFFFu, number);
    char text[32] = "";
    ASSERT_TRUE(ReadValue("Open", "File Type", type, reinterpret_cast<BYTE*>(text), sizeof(text)));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    EXPECT_STREQ("mp4", text);

    EXPECT_EQ(1u, app.GetProfileInt("Debug", "Enable", 7));
    EXPECT_EQ(-1, static_cast<int>(app.GetProfileInt("Debug", "Negative", 7)));
    EXPECT_STREQ("mp4", app.GetProfileString("Open", "File Type", "x"));
}

TEST_F(CWinAppTest, MissingOrMistypedValuesGiveTheDefault) {
    EXPECT_EQ(7u, app.GetProfileInt("Nowhere", "Enable", 7));
    EXPECT_STREQ("fallback", app.GetProfileString("Nowhere", "Text", "fallback"));
    EXPECT_STREQ("", app.GetProfileString("Nowhere", "Text"));
    app.WriteProfileString("Mixed", "Number", "12");
    EXPECT_EQ(5u, app.GetProfileInt("Mixed", "Number", 5)); // a text is not a number
    app.WriteProfileInt("Mixed", "Text", 12);
    EXPECT_STREQ("d", app.GetProfileString("Mixed", "Text", "d"));

    // A value stored without its terminator still reads back whole.
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, CString(kAppKey) + "\\Raw", 0, nullptr, 0,
                                             KEY_WRITE, nullptr, &key, nullptr));
    // The length of 3 leaves out the closing zero, so the reader has to add one itself.
    RegSetValueExA(key, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3);
    RegCloseKey(key);
    EXPECT_STREQ("abc", app.GetProfileString("Raw", "Name"));
}

TEST_F(CWinAppTest, NullEntriesAndValuesRemoveWhatWasWritten) {
    app.WriteProfileString("Gone", "A", "1");
    app.WriteProfileString("Gone", "B", "2");
    // A null value deletes this entry alone; B stays readable.
    EXPECT_TRUE(app.WriteProfileString("Gone", "A", nullptr));
    EXPECT_STREQ("none", app.GetProfileString("Gone", "A", "none"));
    EXPECT_STREQ("2", app.GetProfileString("Gone", "B", "none"));
    // A null entry deletes the whole section, so opening its key must fail afterwards.
    EXPECT_TRUE(app.WriteProfileString("Gone", nullptr, nullptr));
    HKEY key;
    EXPECT_NE(ERROR_SUCCESS,
              RegOpenKeyExA(HKEY_CURRENT_USER, CString(kAppKey) + "\\Gone", 0, KEY_READ, &key));
}
