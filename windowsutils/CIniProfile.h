#pragma once

#include <windows.h>

// The full path of one ini file; CRegistry objects bound to it read and
// write their values there instead of the registry.
class CIniProfile {
public:
    enum { kMaxPath = 1024 };

    CIniProfile();
    CIniProfile(const CIniProfile& other);
    CIniProfile& operator=(const CIniProfile& other);
    virtual ~CIniProfile();

    void SetIniFile(const char* path);
    // A borrowed string of UStringBuffer.
    char* GetInitFile() const;
    // The stored path itself, for the profile functions.
    const char* GetPath() const { return mPath; }

private:
    char mPath[kMaxPath];
};
