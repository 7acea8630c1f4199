#pragma once

#include <afx.h>

// Guards the load of one file against a crash: while a guard lives, a marker
// of that file is set in the application's registry section "Crash Guard".
// A marker still set when the next run guards the same file means an
// earlier run ended inside that load; other files are not affected.
class StLoadGuard {
public:
    static constexpr const char *kSection = "Crash Guard";

    explicit StLoadGuard(const char *path);
    virtual ~StLoadGuard();

    // The marker was set when the guard began.
    bool Crashed() const { return mCrashed; }

private:
    StLoadGuard(const StLoadGuard &) = delete;
    StLoadGuard &operator=(const StLoadGuard &) = delete;

    CString mPath;
    bool mCrashed;
};
