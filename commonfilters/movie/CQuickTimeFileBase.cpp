/*
 * Keeps a null-terminated file path in a fixed buffer: a null path is stored as empty, and
 * GetPath() with a null target just returns the size needed.
 */
#include "commonfilters/movie/CQuickTimeFileBase.h"

#include <cstring>

CQuickTimeFileBase::CQuickTimeFileBase() { mPath[0] = 0; }

CQuickTimeFileBase::~CQuickTimeFileBase() {}

int CQuickTimeFileBase::SetPath(const char* path) {
    if (!path)
        path = "";
    size_t n = strlen(path);
    if (n >= size_t(kPathSize))
        n = size_t(kPathSize) - 1;
    memcpy(mPath, path, n);
    mPath[n] = 0;
    return int(n) + 1;
}

int CQuickTimeFileBase::GetPath(char* path) const {
    const int n = int(strlen(mPath)) + 1;
    if (path)
        memcpy(path, mPath, size_t(n));
    return n;
}
