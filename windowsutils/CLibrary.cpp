/*
 * Load only notes the path and clears the tried flag; the first LoadLibraryA call does the work,
 * and later ones answer from the handle or the remembered failure.
 */
#include "windowsutils/CLibrary.h"

#include "basicutils/framework/UStringBuffer.h"

#include <cstring>

CLibrary::CLibrary() : mModule(nullptr), mTried(false) { mPath[0] = 0; }

CLibrary::CLibrary(const char* path) : CLibrary() { Load(path); }

CLibrary::~CLibrary() {
    if (IsLoaded())
        FreeLibrary(mModule);
}

void CLibrary::Load(const char* path) {
    lstrcpynA(mPath, path ? path : "", kMaxPath);
    mTried = false;
}

bool CLibrary::LoadLibraryA() {
    if (!IsLoaded() && !mTried) {
        mTried = true;
        // A bare name has no slash, backslash or colon: "a.dll" is bare, "C:\x\a.dll" is not.
        bool bare = mPath[0] && !std::strpbrk(mPath, "\\/:");
        DWORD where = bare ? LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32
                           : LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;
        if (mPath[0])
            mModule = LoadLibraryExA(mPath, nullptr, where);
    }
    return IsLoaded();
}

char* CLibrary::GetFilePath() const { return UStringBuffer::Text(mPath); }
