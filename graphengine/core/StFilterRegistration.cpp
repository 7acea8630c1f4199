/*
 * Loads each listed module and calls its registration entry point. The constructor looks for them
 * in the application folder, Execute finds them in a folder tree handed to it; both go through
 * Register and add to one count of successes. Failures are not reported, they only leave the count
 * lower.
 */
#include "graphengine/core/StFilterRegistration.h"

#include "mfcutils/persist/CPath.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "windowsutils/UFileUtils.h"

#include <windows.h>

const char* const StFilterRegistration::kOwnModules[] = {"commonfilters.dll", "devicefilters.dll"};
const int StFilterRegistration::kOwnModuleCount = sizeof(kOwnModules) / sizeof(kOwnModules[0]);

namespace {

// "C:\x.dll" and "\\server\x.dll" pass, "C:x.dll" and "x.dll" do not. Setting bit 0x20 folds the
// drive letter to lower case, and a short string ends the test at its terminator.
bool IsFullPath(const char* path) {
    if (!path)
        return false;
    bool drive = ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':' && path[2] == '\\';
    bool share = path[0] == '\\' && path[1] == '\\';
    return drive || share;
}

} // namespace

StFilterRegistration::StFilterRegistration() : mRegistered(0) {
    CString folder = UDirectoryUtils::GetAppDirectory();
    if (folder.IsEmpty())
        return;
    for (int i = 0; i < kOwnModuleCount; ++i) {
        // The name is appended as it is, so the folder has to end in its separator.
        CString path = folder + kOwnModules[i];
        if (UFileUtils::FileExist(path) && Register(path))
            ++mRegistered;
    }
}

StFilterRegistration::~StFilterRegistration() {}

void StFilterRegistration::Execute(CPath* path) {
    if (!path)
        return;
    if (path->IsDir()) {
        CDirectoryPath* folder = static_cast<CDirectoryPath*>(path);
        for (int i = 0; i < folder->GetPathCount(); ++i)
            Execute(folder->GetPath(i));
        return;
    }
    if (IsOwnModule(path->GetFilePath()) && Register(path->GetFilePath()))
        ++mRegistered;
}

bool StFilterRegistration::IsOwnModule(const char* path) {
    if (!path)
        return false;
    const char* name = UFileUtils::GetFileNameOnly(path);
    for (int i = 0; i < kOwnModuleCount; ++i)
        if (lstrcmpiA(name, kOwnModules[i]) == 0)
            return true;
    return false;
}

bool StFilterRegistration::Register(const char* path) {
    // A bare name would let the loader's search order pick another module.
    if (!IsFullPath(path))
        return false;
    HMODULE module = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module)
        return false;
    typedef HRESULT(STDAPICALLTYPE * TEntry)();
    TEntry entry =
        reinterpret_cast<TEntry>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    HRESULT hr = entry ? entry() : E_FAIL;
    // The entry point lies inside the module, so the call has to be over before the library is let
    // go.
    FreeLibrary(module);
    return SUCCEEDED(hr);
}
