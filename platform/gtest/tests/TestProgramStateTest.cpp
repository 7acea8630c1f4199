/*
 * Checks the private state in which the program's main function runs the tests. The tests write
 * through HKEY_CURRENT_USER and look at the result from outside through HKEY_USERS, which is not
 * redirected. Two of them start this same program again: once as a child that inherits the state's
 * name, and once with that name removed, so that it makes a state of its own. Those tests pass
 * information through environment variables, which the child receives as they stand when it
 * starts.
 */
#include "platform/gtest/TestProgramState.h"
#include "platform/gtest/WineGTest.h"

#include <shlobj.h>

#include <string>

namespace {

// A relative path, so the same key can be looked for in the private state and below the user's
// real key.
const char kProbeKey[] = "Software\\QvStateProbe";

// The user's real key below HKEY_USERS: HKEY_CURRENT_USER is the state's own.
std::string RealUserKey() {
    char name[MAX_PATH];
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name;
        if (RegEnumKeyExA(HKEY_USERS, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return "";
        // With position 0, rfind can match only at the start, so this is a prefix test. Keys such
        // as ".DEFAULT" are passed over and the first match is taken.
        if (std::string(name).rfind("S-1-5-21-", 0) == 0)
            return name;
    }
}

std::string ProgramName() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name = path;
    name = name.substr(name.rfind('\\') + 1);
    // Cuts at the first dot, so "probe.exe.so" gives "probe". This equals the name used by
    // TestProgramState as long as the program's own name holds no dot.
    return name.substr(0, name.find('.'));
}

std::string OwnName() { return ProgramName() + "-" + std::to_string(GetCurrentProcessId()); }

std::string StatesKey() { return RealUserKey() + "\\" + TestProgramState::kRegistryRoot; }

bool KeyExists(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

bool IsFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so a missing path has
    // to be ruled out first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ShellFolder(int csidl) {
    char path[MAX_PATH + 1] = "";
    // EXPECT is used because ASSERT would need a function returning void.
    EXPECT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)));
    return path;
}

// The state's folder: the parent of its temp folder.
std::string StateFolder() {
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    std::string folder(temp);
    // GetTempPathA ends its result with a backslash. Once that is gone, cutting at the last
    // remaining one turns "C:\T\qvstates\p-12\Tmp" into "C:\T\qvstates\p-12".
    folder.resize(folder.size() - 1);
    return folder.substr(0, folder.rfind('\\'));
}

// Runs this program again with a filter; the exit code, or 0xFFFFFFFF.
DWORD RunSelf(const char* filter, DWORD* processId = nullptr) {
    char program[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, program, sizeof program);
    // The quotes keep a program path with spaces together. Disabled tests are allowed because the
    // child's test is marked DISABLED_ to keep it out of normal runs.
    std::string command =
        std::string("\"") + program + ".so\" --gtest_also_run_disabled_tests --gtest_filter=" + filter;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // The null environment argument lets the child inherit this process's variables, including
    // changes the tests have just made. The command line is passed as a writable buffer, as the
    // parameter requires.
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return 0xFFFFFFFF;
    // A child still running after 60 seconds is not ended. Its exit code then reads as
    // STILL_ACTIVE, which fails a test expecting 0.
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process.hProcess, &code);
    if (processId)
        *processId = process.dwProcessId;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return code;
}

} // namespace

TEST(TestProgramState, CurrentUserKeysLieBelowTheProgramsOwnKeyOnly) {
    // Without the real user's key the paths below would be wrong, and the check that the probe is
    // absent there would pass without proving anything.
    ASSERT_NE("", RealUserKey());
    HKEY probe = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kProbeKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                             nullptr, &probe, nullptr));
    RegCloseKey(probe);
    EXPECT_TRUE(KeyExists(HKEY_USERS, StatesKey() + "\\" + OwnName() + "\\" + kProbeKey));
    EXPECT_FALSE(KeyExists(HKEY_USERS, RealUserKey() + "\\" + kProbeKey));
    RegDeleteTreeA(HKEY_CURRENT_USER, kProbeKey);
}

TEST(TestProgramState, UserFoldersAndTempLieInTheProgramsOwnFolder) {
    const std::string folder = StateFolder();
    // The tail compared is both names and two backslashes long: for "\qvstates\p-12" that is 4 + 8
    // + 2 = 14 characters.
    EXPECT_EQ(std::string("\\") + TestProgramState::kFolderName + "\\" + OwnName(),
              folder.substr(folder.size() - OwnName().size() - lstrlenA(TestProgramState::kFolderName) - 2));
    for (int csidl : {CSIDL_APPDATA, CSIDL_LOCAL_APPDATA, CSIDL_PERSONAL}) {
        std::string path = ShellFolder(csidl);
        // Position 0 means that the path begins with the state's folder. The added backslash rules
        // out a sibling whose name merely starts the same way.
        EXPECT_EQ(0u, path.find(folder + "\\")) << path;
        EXPECT_TRUE(IsFolder(path)) << path;
    }
}

// Run by the next test in a program of its own: it sees the value its parent wrote.
TEST(TestProgramState, DISABLED_SharedWithTheParent) {
    char expected[32] = "", text[32] = "";
    GetEnvironmentVariableA("QV_PROBE_VALUE", expected, sizeof expected);
    DWORD size = sizeof text;
    LONG rc = RegGetValueA(HKEY_CURRENT_USER, kProbeKey, "Parent", RRF_RT_REG_SZ, nullptr, text, &size);
    // The exit code carries the answer to the parent: 0 for a match, otherwise 2. An unset
    // variable leaves expected empty and counts as a failure, even if the registry text is empty
    // too.
    ExitProcess(rc == ERROR_SUCCESS && expected[0] && lstrcmpA(expected, text) == 0 ? 0 : 2);
}

TEST(TestProgramState, AProgramStartedByATestSharesItsParentsState) {
    // The process id differs between programs running at the same time, so a fixed text left by
    // another one cannot pass for this value.
    const std::string value = std::to_string(GetCurrentProcessId());
    HKEY probe = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kProbeKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                             nullptr, &probe, nullptr));
    RegSetValueExA(probe, "Parent", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(probe);
    SetEnvironmentVariableA("QV_PROBE_VALUE", value.c_str());
    EXPECT_EQ(0u, RunSelf("TestProgramState.DISABLED_SharedWithTheParent"));
    SetEnvironmentVariableA("QV_PROBE_VALUE", nullptr);
    // The child left the state in place.
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kProbeKey));
    EXPECT_TRUE(IsFolder(StateFolder()));
    RegDeleteTreeA(HKEY_CURRENT_USER, kProbeKey);
}

TEST(TestProgramState, StatesOfEndedProgramsGoWithTheNextProgram) {
    // No process has this id: the state of a program that crashed.
    const std::string ended = "ended-4000000000";
    const std::string folders = StateFolder().substr(0, StateFolder().rfind('\\'));
    HKEY key = nullptr;
    // Goes through HKEY_USERS, because HKEY_CURRENT_USER would put the key inside this program's
    // own state. The subkey makes the cleanup remove a tree and not just an empty key.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_USERS, (StatesKey() + "\\" + ended + "\\Software").c_str(),
                                             0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    RegCloseKey(key);
    ASSERT_TRUE(CreateDirectoryA((folders + "\\" + ended).c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((folders + "\\" + ended + "\\Temp").c_str(), nullptr));

    // A program started on its own, with the prefix's temp folder, not as a
    // child sharing this state.
    char inherited[MAX_PATH] = "", temp[MAX_PATH] = "";
    GetEnvironmentVariableA(TestProgramState::kEnvironmentName, inherited, sizeof inherited);
    GetEnvironmentVariableA("TEMP", temp, sizeof temp);
    const std::string prefixTemp = folders.substr(0, folders.rfind('\\'));
    // With the name still set, the child would adopt this state and never reach the cleanup under
    // test.
    SetEnvironmentVariableA(TestProgramState::kEnvironmentName, nullptr);
    SetEnvironmentVariableA("TEMP", prefixTemp.c_str());
    SetEnvironmentVariableA("TMP", prefixTemp.c_str());
    DWORD child = 0;
    // No test matches the filter, so the child only makes its state, clears abandoned ones and
    // removes its own. GoogleTest reports success for a run without tests, hence 0.
    EXPECT_EQ(0u, RunSelf("NoTestHasThisName", &child));
    // Restored before the checks, because StateFolder derives its answer from the temp variables.
    SetEnvironmentVariableA(TestProgramState::kEnvironmentName, inherited);
    SetEnvironmentVariableA("TEMP", temp);
    SetEnvironmentVariableA("TMP", temp);

    EXPECT_FALSE(KeyExists(HKEY_USERS, StatesKey() + "\\" + ended));
    EXPECT_FALSE(IsFolder(folders + "\\" + ended));
    // The child removed its own state at its end; this program's state stays.
    const std::string childName = ProgramName() + "-" + std::to_string(child);
    EXPECT_FALSE(KeyExists(HKEY_USERS, StatesKey() + "\\" + childName));
    EXPECT_FALSE(IsFolder(folders + "\\" + childName));
    // The child's cleanup came across this state as well and had to keep it, since the process id
    // in its name is still running.
    EXPECT_TRUE(KeyExists(HKEY_USERS, StatesKey() + "\\" + OwnName()));
    EXPECT_TRUE(IsFolder(StateFolder()));
}
