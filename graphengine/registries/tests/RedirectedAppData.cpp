/*
 * Creates a temporary registry key per object under the current user's Software key, builds a
 * machine root and a user root below it, and points the shell-folder values of each at a temporary
 * directory. The constructor then overrides the two predefined keys for the process, and the
 * destructor undoes this in reverse before deleting the keys. The free functions read and write
 * whole files for the tests.
 */
#include "graphengine/registries/tests/RedirectedAppData.h"

#include "mfcutils/persist/UDirectoryUtils.h"

namespace {

const char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

HKEY MakeRoot(const std::string& key, const char* value, const std::string& folder) {
    HKEY root = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &root,
                        nullptr))
        return nullptr;
    HKEY shell = nullptr;
    if (!RegCreateKeyExA(root, kShellFolders, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &shell, nullptr)) {
        // A REG_SZ size counts the terminating null, hence the extra byte.
        RegSetValueExA(shell, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                       static_cast<DWORD>(folder.size() + 1));
        RegCloseKey(shell);
    }
    return root;
}

} // namespace

RedirectedAppData::RedirectedAppData() : mMachine(nullptr), mUser(nullptr) {
    CreateDirectoryA(CommonFolder().c_str(), nullptr);
    CreateDirectoryA(UserFolder().c_str(), nullptr);
    char name[96];
    static LONG counter = 0;
    // Process id plus counter keeps keys apart: the second object in process 1234 gets
    // "Software\Selvane Tests\1234-2".
    wsprintfA(name, "Software\\Selvane Tests\\%lu-%ld", GetCurrentProcessId(),
              InterlockedIncrement(&counter));
    mKey = name;
    mMachine = MakeRoot(mKey + "\\machine", "Common AppData", CommonFolder());
    mUser = MakeRoot(mKey + "\\user", "AppData", UserFolder());
    // Both roots must exist by now: MakeRoot creates them through HKEY_CURRENT_USER, which the
    // next call redirects.
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, mMachine);
    RegOverridePredefKey(HKEY_CURRENT_USER, mUser);
}

RedirectedAppData::~RedirectedAppData() {
    // A null key restores the predefined root. This has to precede RegDeleteTreeA, because mKey is
    // relative to the real user root.
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    if (mMachine)
        RegCloseKey(mMachine);
    if (mUser)
        RegCloseKey(mUser);
    RegDeleteTreeA(HKEY_CURRENT_USER, mKey.c_str());
    // Fails while another test program still has its roots there.
    RegDeleteKeyA(HKEY_CURRENT_USER, mKey.substr(0, mKey.rfind('\\')).c_str());
}

std::string RedirectedAppData::CommonFile(const char* name) const {
    return CommonFolder() + UDirectoryUtils::kMakerFolder + name;
}

std::string RedirectedAppData::UserFile(const char* name) const {
    return static_cast<LPCSTR>(UDirectoryUtils::GetUserAppDataDirectory() + name);
}

std::string ReadFileText(const std::string& path) {
    std::string text;
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // A file that cannot be opened reads as empty text, just like an empty file.
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read != 0)
        text.append(buffer, read);
    CloseHandle(file);
    return text;
}

void WriteFileText(const std::string& path, const std::string& text) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}
