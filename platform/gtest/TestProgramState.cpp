/*
 * Gives a test program a private HKEY_CURRENT_USER and private folders, or joins it to the state
 * of the program that started it. The constructor first tries the state named in the environment
 * and makes a new one if that fails. Making one clears leftovers of ended programs, creates
 * folders and keys, redirects the registry and only then changes the environment, which child
 * processes inherit. The real root key has to be opened before the redirection, because afterwards
 * HKEY_CURRENT_USER leads into the state itself. Only the program that made a state removes it.
 */
#include "platform/gtest/TestProgramState.h"

#include "platform/gtest/TestTempFolder.h"

#include <cstdlib>
#include <vector>

const char* const TestProgramState::kRegistryRoot = "Software\\QuilloVideo Test States";
const char* const TestProgramState::kFolderName = "qvstates";
const char* const TestProgramState::kEnvironmentName = "QV_TEST_STATE";

namespace {

// Created below the state's own key. Once that key stands in for HKEY_CURRENT_USER, the shell
// looks up the user's folders here.
const char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// The running program's file name without folder and extension.
std::string ProgramName() {
    // The extra zeroed byte keeps the text terminated even if the path fills all MAX_PATH
    // characters.
    char path[MAX_PATH + 1] = {0};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name(path);
    name = name.substr(name.find_last_of("\\/") + 1);
    // The order matters: "player.exe.so" loses ".so" first and then ".exe", leaving "player". The
    // other way round, ".exe" would remain.
    for (const char* extension : {".so", ".exe"}) {
        size_t length = lstrlenA(extension);
        if (name.size() > length && lstrcmpiA(name.c_str() + name.size() - length, extension) == 0)
            name.resize(name.size() - length);
    }
    return name;
}

// The process id ending a state's name, or 0.
DWORD OwnerOf(const std::string& name) {
    // The last dash counts, so a program name may hold dashes itself: "a-b-1234" gives 1234.
    size_t dash = name.rfind('-');
    return dash == std::string::npos ? 0 : std::strtoul(name.c_str() + dash + 1, nullptr, 10);
}

bool Runs(DWORD processId) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    // Id 0, which OwnerOf gives for a name without a number, cannot be opened either and so counts
    // as ended.
    if (!process)
        return false;
    DWORD code = 0;
    // A process can still be opened after its end while someone holds a handle to it, so the exit
    // code is asked too.
    bool runs = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return runs;
}

bool SetText(HKEY key, const char* name, const std::string& text) {
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

} // namespace

TestProgramState::TestProgramState() : mRoot(nullptr), mState(nullptr), mOwner(false) {
    char inherited[MAX_PATH] = {0};
    if (GetEnvironmentVariableA(kEnvironmentName, inherited, sizeof inherited) && Adopt(inherited))
        return;
    Make();
}

TestProgramState::~TestProgramState() {
    // The override stays: what runs after this (static destructors) writes into
    // a removed key and fails, instead of reaching the real profile.
    if (mState)
        RegCloseKey(mState);
    if (!mOwner)
        return;
    // mRoot was opened before the redirection and still leads to the real key.
    RegDeleteTreeA(mRoot, mName.c_str());
    RegCloseKey(mRoot);
    TestTempFolder::RemoveTree(mFolder);
}

bool TestProgramState::Adopt(const std::string& name) {
    HKEY state = nullptr;
    // The redirection holds for one process only, so a child starts with the real
    // HKEY_CURRENT_USER and finds its parent's state below it. mOwner stays false, which leaves
    // the removal to the parent.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, (std::string(kRegistryRoot) + "\\" + name).c_str(), 0,
                      KEY_ALL_ACCESS, &state) != ERROR_SUCCESS)
        return false;
    if (RegOverridePredefKey(HKEY_CURRENT_USER, state) != ERROR_SUCCESS) {
        RegCloseKey(state);
        return false;
    }
    // The temp folder came with the environment.
    mName = name;
    mState = state;
    return true;
}

void TestProgramState::Make() {
    char temp[MAX_PATH + 1] = {0};
    if (!GetTempPathA(MAX_PATH, temp) ||
        RegCreateKeyExA(HKEY_CURRENT_USER, kRegistryRoot, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &mRoot, nullptr) != ERROR_SUCCESS)
        return;
    const std::string folders = std::string(temp) + kFolderName;
    CreateDirectoryA(folders.c_str(), nullptr);
    RemoveAbandoned(mRoot, folders);

    mName = ProgramName() + "-" + std::to_string(GetCurrentProcessId());
    mFolder = folders + "\\" + mName;
    // A program of the same name may have ended earlier with the same process id. RemoveAbandoned
    // keeps what it left, because that id is now running again as this process.
    RegDeleteTreeA(mRoot, mName.c_str());
    TestTempFolder::RemoveTree(mFolder);
    // Not "Temp": Wine's folder browser now and then stops short of a default
    // folder whose path holds one folder name twice (...\Temp\...\Temp\...).
    const std::string temporary = mFolder + "\\Tmp", roaming = mFolder + "\\Roaming",
                      local = mFolder + "\\Local", documents = mFolder + "\\Documents";
    // The state's folder comes first, since CreateDirectoryA makes only the last part of a path.
    for (const std::string& folder : {mFolder, temporary, roaming, local, documents})
        if (!CreateDirectoryA(folder.c_str(), nullptr))
            return;

    HKEY state = nullptr, shell = nullptr;
    if (RegCreateKeyExA(mRoot, mName.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &state, nullptr) != ERROR_SUCCESS)
        return;
    // Set as soon as the key exists, so that the destructor cleans up even if a later step fails.
    mOwner = true;
    bool made = RegCreateKeyExA(state, kShellFolders, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                nullptr, &shell, nullptr) == ERROR_SUCCESS;
    made = made && SetText(shell, "AppData", roaming) && SetText(shell, "Local AppData", local) &&
           SetText(shell, "Personal", documents);
    if (shell)
        RegCloseKey(shell);
    if (!made || RegOverridePredefKey(HKEY_CURRENT_USER, state) != ERROR_SUCCESS) {
        RegCloseKey(state);
        return;
    }
    mState = state;
    // Both names are set because programs and libraries may consult either one.
    SetEnvironmentVariableA("TMP", temporary.c_str());
    SetEnvironmentVariableA("TEMP", temporary.c_str());
    SetEnvironmentVariableA(kEnvironmentName, mName.c_str());
}

void TestProgramState::RemoveAbandoned(HKEY root, const std::string& folders) {
    // States of programs that ended without removing theirs (a crash, a time-out).
    std::vector<std::string> keys;
    char name[MAX_PATH];
    for (DWORD i = 0;; ++i) {
        // The call replaces the buffer size with the length of the name, so it is set anew for
        // each key.
        DWORD length = sizeof name;
        if (RegEnumKeyExA(root, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        keys.push_back(name);
    }
    // Deleting during the enumeration would shift the indexes and skip keys, so the names are
    // collected first.
    for (const std::string& key : keys)
        if (!Runs(OwnerOf(key)))
            RegDeleteTreeA(root, key.c_str());

    WIN32_FIND_DATAA data;
    // Folders are searched separately from keys, so a folder whose key is already gone is still
    // found.
    HANDLE find = FindFirstFileA((folders + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::string> stale;
    do {
        std::string folder = data.cFileName;
        if (folder != "." && folder != ".." && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !Runs(OwnerOf(folder)))
            stale.push_back(folders + "\\" + folder);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    for (const std::string& folder : stale)
        TestTempFolder::RemoveTree(folder);
}
