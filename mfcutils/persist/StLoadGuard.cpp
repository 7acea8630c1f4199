#include "mfcutils/persist/StLoadGuard.h"

#include "windowsutils/CRegistry.h"

// The marker's value name is the file's path in upper case, as paths are
// compared on this system.
namespace {

CRegistry Marker(const CString& path) {
    CString name = path;
    name.MakeUpper();
    return CRegistry(StLoadGuard::kSection, name, nullptr);
}

} // namespace

StLoadGuard::StLoadGuard(const char* path) : mPath(path ? path : ""), mCrashed(false) {
    CRegistry marker = Marker(mPath);
    DWORD last = marker.GetValue(kClear);
    DWORD interrupted = last >= kInterrupted ? last - kInterrupted : 0;
    mCrashed = last == kFailed || interrupted >= kMaxInterrupted;
    // A skipped load starts the count again: the next run reads the file.
    marker.SetValue(kInterrupted + (mCrashed ? 0 : interrupted + 1));
}

StLoadGuard::~StLoadGuard() { Marker(mPath).SetValue(kClear); }
