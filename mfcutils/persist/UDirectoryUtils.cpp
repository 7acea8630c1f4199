/*
 * Builds the folder texts under which files are kept and makes such folders exist. The getters ask
 * the shell or the module path for a base, then append subfolders and the closing backslash. When
 * the shell cannot supply an application-data folder, they fall back to the executable's folder.
 * Getting a text does not create the subfolders in it. EstablishPath does that: it cuts the file
 * name off and hands the rest to CreateDirectoryIfNotExist, which calls itself for the parent
 * before making the folder.
 */
#include "mfcutils/persist/UDirectoryUtils.h"

#include "basicutils/framework/StApplicationId.h"
#include "windowsutils/UApplicationUtils.h"

#include <shlobj.h>

const char* const UDirectoryUtils::kMakerFolder = "\\Selvane Z5\\";
const char* const UDirectoryUtils::kCommonName = "Common";
const char* const UDirectoryUtils::kMyDocumentsFallback = "C:\\My Documents\\";

namespace {

// The shell folder, created when missing; false when the shell cannot supply it.
bool GetShellFolder(int csidl, CString& folder) {
    char path[MAX_PATH + 1] = {0};
    if (FAILED(SHGetFolderPathA(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path)) ||
        !path[0])
        return false;
    folder = path;
    return true;
}

} // namespace

CString UDirectoryUtils::GetMyDocumentsDirectory() {
    CString folder;
    if (!GetShellFolder(CSIDL_PERSONAL, folder))
        return kMyDocumentsFallback;
    return folder + "\\";
}

CString UDirectoryUtils::GetMyDocumentsSubDirectory(const char* name) {
    return GetMyDocumentsDirectory() + (name ? name : "") + "\\";
}

CString UDirectoryUtils::GetUserAppDataDirectory() {
    CString folder;
    if (!GetShellFolder(CSIDL_APPDATA, folder))
        return GetAppDirectory();
    const char* name = StApplicationId::sId
                           ? UApplicationUtils::GetShortApplicationName(StApplicationId::Id())
                           : kCommonName;
    return folder + kMakerFolder + name + "\\";
}

CString UDirectoryUtils::GetCommonAppDataDirectory() {
    CString folder;
    if (!GetShellFolder(CSIDL_COMMON_APPDATA, folder))
        return GetAppDirectory();
    return folder + kMakerFolder;
}

CString UDirectoryUtils::GetAppDirectory() {
    char path[MAX_PATH + 1] = {0};
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A result equal to the size passed in means the path was cut short, so it counts as a failure
    // just like 0.
    if (length == 0 || length >= MAX_PATH)
        return CString();
    char* last = strrchr(path, '\\');
    if (!last)
        return CString();
    // Cutting after the last backslash keeps it: "C:\Apps\x.exe" becomes "C:\Apps\".
    last[1] = 0;
    return path;
}

CString UDirectoryUtils::GetAppSubDirectory(const char* name) {
    return GetAppDirectory() + (name ? name : "") + "\\";
}

bool UDirectoryUtils::Exist(const char* path) {
    if (!path || !path[0])
        return false;
    // This also ends the recursion of CreateDirectoryIfNotExist: the parent of "C:\Data" is cut to
    // "C:", which is accepted here.
    if (lstrlenA(path) == 2 && path[1] == ':')
        return true;
    char current[MAX_PATH + 1] = {0};
    DWORD length = GetCurrentDirectoryA(MAX_PATH, current);
    if (!SetCurrentDirectoryA(path))
        return false;
    if (length != 0 && length < MAX_PATH)
        SetCurrentDirectoryA(current);
    return true;
}

bool UDirectoryUtils::CreateDirectoryA(const char* path) { return path && ::CreateDirectoryA(path, nullptr); }

bool UDirectoryUtils::CreateDirectoryIfNotExist(const char* path) {
    if (!path)
        return false;
    if (Exist(path))
        return true;
    // A folder text ends in a backslash: its parent is found before that one.
    CString folder(path);
    // With the backslash left on, the cut would give the same folder again instead of its parent.
    // "C:\A\B\" becomes "C:\A\B", the cut falls at 4 and the parent is "C:\A".
    while (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == '\\')
        folder = folder.Left(folder.GetLength() - 1);
    int cut = folder.ReverseFind('\\');
    if (cut < 0)
        return false;
    if (!CreateDirectoryIfNotExist(folder.Left(cut)))
        return false;
    // Another process writing into the same place may make it meanwhile.
    return CreateDirectoryA(folder) || (GetLastError() == ERROR_ALREADY_EXISTS && Exist(folder));
}

bool UDirectoryUtils::EstablishPath(const char* filePath) {
    if (!filePath)
        return true;
    CString path(filePath);
    int cut = path.ReverseFind('\\');
    if (cut < 0)
        return true;
    return CreateDirectoryIfNotExist(path.Left(cut));
}
