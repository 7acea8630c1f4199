#pragma once

#include <afx.h>

// Guards the load of one file against a load that fails: while a guard
// lives, a marker of that file is set in the application's registry section
// "Crash Guard", and the next run reads what became of the load.
//
// A run that ends inside the load is no proof that the load failed: the user
// may have ended the program while a large file was read. So the marker
// counts the runs in a row that ended inside the load, and the file is given
// up (for one run) only when kMaxInterrupted of them did: a load that crashes
// or never finishes does so every time, a load the user ended does not.
// Other files are not affected.
class StLoadGuard {
public:
    static constexpr const char* kSection = "Crash Guard";
    enum : DWORD {
        kClear = 0,
        kFailed = 1,         // the load is to be given up once
        kInterrupted = 0x100 // + n: n runs in a row ended inside the load
    };
    enum : DWORD { kMaxInterrupted = 2 };

    explicit StLoadGuard(const char* path);
    virtual ~StLoadGuard();

    // The load did not finish the last kMaxInterrupted times: the file is not
    // to be read this time.
    bool Crashed() const { return mCrashed; }

private:
    StLoadGuard(const StLoadGuard&) = delete;
    StLoadGuard& operator=(const StLoadGuard&) = delete;

    CString mPath;
    bool mCrashed;
};
