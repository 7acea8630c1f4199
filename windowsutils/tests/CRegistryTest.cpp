/*
 * Checks how a registry object finds, reads and writes one value, and how an ini profile redirects
 * it to a file. Company, application, section and key name the value; without an ini file it lives
 * below Software in the chosen hive. The fixture deletes its application key before and after each
 * test, and tests that write elsewhere in the registry clean up themselves. The last two tests
 * cover URegistryUtils, which takes a single path whose last part is the value name.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/StApplicationId.h"
#include "platform/gtest/TestTempFolder.h"
#include "windowsutils/CIniProfile.h"
#include "windowsutils/CRegistry.h"
#include "windowsutils/URegistryUtils.h"

#include <cstring>
#include <string>

namespace {

// SetUp and TearDown spell this name out again, so the three places have to change together.
const char* const kTestApp = "zWindowsUtilsTest";

// Builds the expected path with the default company, so that results can be checked through the
// plain Windows API.
std::string AppPath(const char* section) {
    return std::string("Software\\Selvane\\") + kTestApp + "\\" + section;
}

// Opens without creating, unlike a read through CRegistry, so the check itself leaves no key
// behind.
bool KeyExists(HKEY hive, const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(hive, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Stores bytes of a chosen type without going through CRegistry, creating the key if it is
// missing. size counts bytes, including the NUL of a text: "abc" takes 4.
void WriteRaw(const std::string& path, const char* name, DWORD type, const void* bytes, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                             nullptr, &key, nullptr));
    RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(bytes), size);
    RegCloseKey(key);
}

class CRegistryTest : public ::testing::Test {
protected:
    // Also removes what an interrupted earlier run left. The result is ignored, since the key may
    // well be missing.
    void SetUp() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Selvane\\zWindowsUtilsTest"); }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Selvane\\zWindowsUtilsTest"); }

    // The object is returned by value, so application and profile have to survive a copy. The
    // profile is held by pointer; tests declare it first so that it outlives the objects using it.
    static CRegistry Make(const char* section, const char* key, CIniProfile* profile = nullptr) {
        CRegistry registry(section, key, profile);
        registry.SetApplication(kTestApp);
        return registry;
    }
};

} // namespace

TEST_F(CRegistryTest, ReadingAMissingValueGivesTheDefaultAndCreatesTheKeys) {
    CRegistry registry = Make("Debug", "Enable");
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, AppPath("Debug")));
    // Reading creates the section key on its way but not the value, so the text read that follows
    // still gets its default.
    EXPECT_EQ(7u, registry.GetValue(7));
    EXPECT_STREQ("fallback", registry.GetTextValue("fallback"));
    // A null default comes back as an empty text, not as null.
    EXPECT_STREQ("", registry.GetTextValue(nullptr));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, AppPath("Debug")));
}

TEST_F(CRegistryTest, TheDefaultApplicationFollowsTheApplicationId) {
    // This section lies under another application than the fixture's, so the test deletes it
    // itself, before and after.
    const char* section = "zWindowsUtilsTest Debug";
    RegDeleteTreeA(HKEY_CURRENT_USER,
                   (std::string("Software\\Selvane\\zQuilloVideoPsp\\") + section).c_str());
    CRegistry registry(section, "Enable", nullptr);
    EXPECT_STREQ("zSoftware", registry.GetApplicationKey());
    {
        StApplicationId id(63387);
        // The object was built before the id existed and still gives the new name, so the name is
        // looked up at each call and not fixed in the constructor.
        EXPECT_STREQ("zQuilloVideoPsp", registry.GetApplicationKey());
        EXPECT_EQ(5u, registry.GetValue(5));
        EXPECT_TRUE(
            KeyExists(HKEY_CURRENT_USER, std::string("Software\\Selvane\\zQuilloVideoPsp\\") + section));
        registry.SetValue(1);
        // A second object with the same names reads the 1, so the value reached the registry and
        // not just the first object.
        EXPECT_EQ(1u, CRegistry(section, "Enable", nullptr).GetValue(0));
    }
    RegDeleteTreeA(HKEY_CURRENT_USER,
                   (std::string("Software\\Selvane\\zQuilloVideoPsp\\") + section).c_str());
}

TEST_F(CRegistryTest, ValuesRoundTripThroughTheRegistry) {
    CRegistry number = Make("Open", "Count");
    // The largest DWORD must not be taken for a failure or change its sign; reading through a new
    // object rules out a remembered value.
    number.SetValue(0xFFFFFFFFu);
    EXPECT_EQ(0xFFFFFFFFu, Make("Open", "Count").GetValue(3));
    CRegistry text = Make("Open", "File Type");
    text.SetTextValue("MPEG-4 movie");
    EXPECT_STREQ("MPEG-4 movie", Make("Open", "File Type").GetTextValue("x"));

    // Stored as a REG_SZ with its NUL, and a REG_DWORD of 4 bytes.
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, AppPath("Open").c_str(), 0, KEY_READ, &key));
    DWORD type = 0, size = 0;
    // A null data pointer asks for the type and size alone.
    RegQueryValueExA(key, "File Type", nullptr, &type, nullptr, &size);
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    // 12 characters and the NUL.
    EXPECT_EQ(13u, size);
    RegQueryValueExA(key, "Count", nullptr, &type, nullptr, &size);
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
    EXPECT_EQ(4u, size);
    RegCloseKey(key);
}

TEST_F(CRegistryTest, ValuesOfAnotherTypeAreReadByTheirBytes) {
    // Stored little-endian as 04 03 02 01, the order in which the text read returns the bytes.
    const DWORD number = 0x01020304;
    WriteRaw(AppPath("Mixed"), "Number", REG_DWORD, &number, 4);
    WriteRaw(AppPath("Mixed"), "Short", REG_BINARY, "\x05\x06", 2);
    WriteRaw(AppPath("Mixed"), "Long", REG_BINARY, "123456789", 9);
    WriteRaw(AppPath("Mixed"), "Text", REG_SZ, "abc", 4);

    // The stored 4 bytes contain no NUL, so the read has to end the text itself.
    EXPECT_STREQ("\x04\x03\x02\x01", Make("Mixed", "Number").GetTextValue("d"));
    // Two bytes fill the low half and the rest is 0: 0x05 + 0x06 x 256 = 0x0605. The default 9 is
    // not used.
    EXPECT_EQ(0x0605u, Make("Mixed", "Short").GetValue(9));
    EXPECT_EQ(9u, Make("Mixed", "Long").GetValue(9)); // longer than 4 bytes
    // The bytes 61 62 63 00 are exactly 4, so the text is read as a little-endian number.
    EXPECT_EQ(0x00636261u, Make("Mixed", "Text").GetValue(9));
}

TEST_F(CRegistryTest, NumberedSectionsAndKeysAreDecimalTexts) {
    CIniProfile profile;
    // The objects are built before the profile gets its file. They see it all the same, because
    // they hold a pointer to the profile.
    struct {
        CRegistry registry;
        const char* section;
        const char* key;
    } cases[] = {
        {CRegistry(5, "Name", &profile), "5", "Name"},
        {CRegistry("List", 12, &profile), "List", "12"},
        {CRegistry(-3, 0, &profile), "-3", "0"},
    };
    TestTempFolder folder;
    // A full path is needed: the Windows profile functions look for a bare file name in the
    // Windows directory.
    std::string ini = folder.Path("numbers.ini");
    profile.SetIniFile(ini.c_str());
    for (auto& c : cases) {
        c.registry.SetTextValue("here");
        char text[64] = {0};
        // Reads the file without CRegistry, so a wrongly formed section or key name shows up as an
        // empty text.
        GetPrivateProfileStringA(c.section, c.key, "", text, sizeof text, ini.c_str());
        EXPECT_STREQ("here", text) << c.section << "/" << c.key;
    }
}

TEST_F(CRegistryTest, BoundObjectUsesTheIniFileOnlyButInRegistryCallsStillUseTheRegistry) {
    TestTempFolder folder;
    std::string ini = folder.Path("settings.ini");
    CIniProfile profile;
    profile.SetIniFile(ini.c_str());
    EXPECT_STREQ(ini.c_str(), profile.GetInitFile());

    // Puts a 1 under the same names in the registry, so that a mix-up of the two stores shows as a
    // wrong value below.
    Make("Debug", "Enable").SetValue(1);
    CRegistry bound = Make("Debug", "Enable", &profile);
    // The default wins although the registry holds 1: an entry missing from the ini file does not
    // fall back to the registry.
    EXPECT_EQ(0u, bound.GetValue(0));
    EXPECT_STREQ("none", bound.GetTextValue("none"));
    EXPECT_STREQ("", bound.GetTextValue(nullptr));
    // This call goes past the profile and finds the 1.
    EXPECT_EQ(1u, bound.GetValueInRegistry(0));

    bound.SetValue(4294967295u);
    bound.SetTextValue("ignored"); // overwrites the same entry
    bound.SetValue(4294967295u);
    char text[64] = {0};
    GetPrivateProfileStringA("Debug", "Enable", "", text, sizeof text, ini.c_str());
    // Numbers go into the file as signed decimals: 4294967295 is 0xFFFFFFFF and is written as -1.
    // Reading turns it back into the same DWORD.
    EXPECT_STREQ("-1", text);
    EXPECT_EQ(4294967295u, bound.GetValue(0));
    EXPECT_EQ(1u, Make("Debug", "Enable").GetValue(0)); // registry untouched

    // Without an ini file the same object goes back to the registry and finds the 1 written at the
    // start.
    bound.SetIniFile(nullptr);
    EXPECT_EQ(1u, bound.GetValue(0));
}

TEST_F(CRegistryTest, IniTextsAreCutAt1022Characters) {
    TestTempFolder folder;
    std::string ini = folder.Path("long.ini");
    CIniProfile profile;
    profile.SetIniFile(ini.c_str());
    // The lengths lie on both sides of the limit: 1022 comes back whole, 1023 loses one character,
    // and 3000 is cut to the same 1022.
    struct {
        size_t written;
        size_t read;
    } cases[] = {{1021, 1021}, {1022, 1022}, {1023, 1022}, {3000, 1022}};
    for (auto& c : cases) {
        std::string value(c.written, 'v');
        // A different first character shows that the text is cut at its end and not at its start.
        value[0] = 'A';
        WritePrivateProfileStringA("Text", "Long", value.c_str(), ini.c_str());
        char* read = Make("Text", "Long", &profile).GetTextValue("");
        EXPECT_EQ(c.read, std::strlen(read)) << c.written;
        EXPECT_EQ(value.substr(0, c.read), read);
    }
}

TEST_F(CRegistryTest, CopiesShareTheProfileAndKeepEveryField) {
    TestTempFolder folder;
    std::string ini = folder.Path("copy.ini");
    CIniProfile profile;
    profile.SetIniFile(ini.c_str());
    CRegistry original = Make("Window", "Left", &profile);
    CRegistry copy(original);
    // Written through the copy and read through the original, which works if section, key and
    // profile are all the same.
    copy.SetValue(42);
    EXPECT_EQ(42u, original.GetValue(0));
    // Starts with other names and no profile, so it can read the 42 only if the assignment
    // replaces all of them.
    CRegistry assigned("other", "other", nullptr);
    assigned = original;
    EXPECT_EQ(42u, assigned.GetValue(0));
    EXPECT_STREQ(kTestApp, assigned.GetApplicationKey());
}

TEST_F(CRegistryTest, CompanyApplicationAndHiveChooseTheKey) {
    CRegistry registry("Section", "Key", nullptr);
    EXPECT_STREQ("Selvane", registry.GetCompanyKey());
    registry.SetCompany("zWindowsUtilsCo");
    registry.SetApplication("App");
    EXPECT_STREQ("zWindowsUtilsCo", registry.GetCompanyKey());
    EXPECT_STREQ("App", registry.GetApplicationKey());
    registry.SetTextValue("user");
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\zWindowsUtilsCo\\App\\Section"));

    // The path stays and the hive changes. The machine hive has no such value yet, so the read
    // gives an empty text and not "user". Writing there needs a process with the rights to do so.
    registry.SetCurrentUser(false);
    EXPECT_STREQ("", registry.GetTextValue(nullptr));
    registry.SetTextValue("machine");
    EXPECT_STREQ("machine", registry.GetTextValue(nullptr));
    registry.SetCurrentUser(true);
    // The machine write left the user's text in place: each hive keeps its own.
    EXPECT_STREQ("user", registry.GetTextValue(nullptr));
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\zWindowsUtilsCo");
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\zWindowsUtilsCo");
}

TEST(URegistryUtils, ReadsTextAtAPath) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0,
                            KEY_READ, &key));
    char expected[64] = {0};
    // One byte is held back, so the zero-filled array stays terminated even if the stored text has
    // no NUL.
    DWORD size = sizeof expected - 1;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "CurrentVersion", nullptr, nullptr,
                                              reinterpret_cast<BYTE*>(expected), &size));
    RegCloseKey(key);

    // An array of its own, so the comparison after the call can tell whether the path was altered
    // while it was split.
    const char path[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\CurrentVersion";
    EXPECT_STREQ(expected, URegistryUtils::GetRegistryTextValue(true, path));
    EXPECT_STREQ(path, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\CurrentVersion");
    EXPECT_STREQ("", URegistryUtils::GetRegistryTextValue(true, "NoBackslash"));
    EXPECT_STREQ("", URegistryUtils::GetRegistryTextValue(true, nullptr));
    EXPECT_STREQ("", URegistryUtils::GetRegistryTextValue(true, "NoSuchTopKey\\Value"));
    // This function reports failure as null, where GetRegistryTextValue gives an empty text.
    EXPECT_EQ(nullptr, URegistryUtils::GetRegistryKeyTextValue(nullptr, "a\\b"));
}

TEST(URegistryUtils, MissingKeysBelowTheTopAreCreatedOnTheWay) {
    // Removes what an earlier run may have left, so that the keys found below come from the read.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\zWindowsUtilsPath");
    EXPECT_STREQ("", URegistryUtils::GetRegistryTextValue(false, "Software\\zWindowsUtilsPath\\A\\B\\Value"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\zWindowsUtilsPath\\A\\B"));
    // Five letters and the NUL make 6 bytes. The same read as before now finds a value in the keys
    // it created.
    WriteRaw("Software\\zWindowsUtilsPath\\A\\B", "Value", REG_SZ, "found", 6);
    EXPECT_STREQ("found",
                 URegistryUtils::GetRegistryTextValue(false, "Software\\zWindowsUtilsPath\\A\\B\\Value"));
    // A missing top key is never created.
    EXPECT_STREQ("", URegistryUtils::GetRegistryTextValue(false, "zWindowsUtilsNoTop\\A\\Value"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "zWindowsUtilsNoTop"));
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\zWindowsUtilsPath");
}
