/*
 * Adds a 32-bit copy to each picture the base class loads. Both loads drop the old copy and
 * bitmap, load through the base and then copy.
 */
#include "windowsutils/CDcBitmapLoader.h"

CDcBitmapLoader::CDcBitmapLoader() {}

CDcBitmapLoader::~CDcBitmapLoader() { CDcBitmapLoader::Detach(); }

void CDcBitmapLoader::Copy() { mCopy.CopyBitmap(CBitmapLoader::GetBitmap(), GetWidth(), GetHeight()); }

bool CDcBitmapLoader::Load(const char* moduleName, WORD resourceId) {
    CDcBitmapLoader::Detach();
    if (!CBitmapLoader::Load(moduleName, resourceId))
        return false;
    Copy();
    return true;
}

bool CDcBitmapLoader::Load(const char* path) {
    CDcBitmapLoader::Detach();
    if (!CBitmapLoader::Load(path))
        return false;
    Copy();
    return true;
}

void CDcBitmapLoader::Detach() {
    mCopy.ResetBuffer();
    CBitmapLoader::Detach();
}

// The base returns -120 for 120 rows, so this returns 120, and CopyBitmap then stores the bottom
// row first.
int CDcBitmapLoader::GetHeight() { return -CBitmapLoader::GetHeight(); }
