#pragma once

#include <windows.h>

// A library loaded on demand. A failed load is not repeated until Load names
// the library again. A bare file name is looked for only in the program's
// folder and the system folder, a path only where it points; never in the
// current directory or along PATH.
class CLibrary {
public:
    enum { kMaxPath = 260 };

    CLibrary();
    explicit CLibrary(const char* path);
    CLibrary(const CLibrary&) = delete;
    CLibrary& operator=(const CLibrary&) = delete;
    virtual ~CLibrary();

    virtual bool LoadLibraryA();

    void Load(const char* path);
    // A borrowed string of UStringBuffer.
    char* GetFilePath() const;
    bool IsLoaded() const { return reinterpret_cast<ULONG_PTR>(mModule) > 32; }
    HMODULE GetModule() const { return mModule; }

private:
    char mPath[kMaxPath];
    HMODULE mModule;
    bool mTried;
};
