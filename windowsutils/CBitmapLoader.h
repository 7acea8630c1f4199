#pragma once

#include "basicutils/video/EColorFormat.h"

struct IPicture;

// A bitmap read from a picture file through the system's picture decoder,
// or from a bitmap resource.
class CBitmapLoader {
public:
    CBitmapLoader();
    CBitmapLoader(const CBitmapLoader&) = delete;
    CBitmapLoader& operator=(const CBitmapLoader&) = delete;
    virtual ~CBitmapLoader();

    // The module must be loaded already; null names the program.
    virtual bool Load(const char* moduleName, WORD resourceId);
    virtual bool Load(const char* path);
    virtual void Detach();
    virtual int GetWidth();
    // Negative: GetData gives the top row first.
    virtual int GetHeight();
    virtual HBITMAP GetBitmap() { return mBitmap; }
    virtual EColorFormat GetColor();
    // A new buffer the caller frees with delete[]; null without a bitmap.
    virtual BYTE* GetData();

protected:
    // The bitmap's own width and height, 0 without one.
    bool GetSize(LONG& width, LONG& height) const;

private:
    HBITMAP mBitmap;
    IPicture* mPicture;
};
