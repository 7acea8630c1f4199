#pragma once

#include "windowsutils/CBitmapLoader.h"
#include "windowsutils/CDcBitmap.h"

// A loader whose pictures are copied into a 32-bit bitmap, bottom row first;
// the pixel data it hands out belong to that copy.
class CDcBitmapLoader : public CBitmapLoader {
public:
    CDcBitmapLoader();
    ~CDcBitmapLoader() override;

    bool Load(const char* moduleName, WORD resourceId) override;
    bool Load(const char* path) override;
    void Detach() override;
    int GetHeight() override;
    HBITMAP GetBitmap() override { return mCopy.GetBitmap(); }
    EColorFormat GetColor() override { return kColorRgb32; }
    // Owned by the loader.
    BYTE* GetData() override { return mCopy.GetBuffer(); }

private:
    void Copy();

    CDcBitmap mCopy;
};
