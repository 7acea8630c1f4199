#pragma once

#include <windows.h>

// The four parts of a file's version, from the fixed file information of
// its version resource; all 0 when the file has none.
class CVersion {
public:
    explicit CVersion(const char* path);
    CVersion(const CVersion& other) = default;
    CVersion& operator=(const CVersion& other) = default;
    virtual ~CVersion();

    // Borrowed 128-byte strings of UStringBuffer: "1.3.0.51215", and the
    // simple form "1.3" or "6.9.2" (release only when not 0, never the build).
    char* GetVersionText() const;
    char* GetSimpleVersionText() const;

    WORD GetMajor() const { return mMajor; }
    WORD GetMinor() const { return mMinor; }
    WORD GetRelease() const { return mRelease; }
    WORD GetBuild() const { return mBuild; }

private:
    WORD mMajor;
    WORD mMinor;
    WORD mRelease;
    WORD mBuild;
};
