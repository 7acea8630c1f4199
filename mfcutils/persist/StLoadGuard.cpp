#include "mfcutils/persist/StLoadGuard.h"

#include "windowsutils/CRegistry.h"

// The marker's value name is the file's path in upper case, as paths are
// compared on this system.
namespace {

CRegistry Marker(const CString &path) {
    CString name = path;
    name.MakeUpper();
    return CRegistry(StLoadGuard::kSection, name, nullptr);
}

} // namespace

StLoadGuard::StLoadGuard(const char *path) : mPath(path ? path : ""), mCrashed(false) {
    CRegistry marker = Marker(mPath);
    mCrashed = marker.GetValue(0) != 0;
    marker.SetValue(1);
}

StLoadGuard::~StLoadGuard() { Marker(mPath).SetValue(0); }
