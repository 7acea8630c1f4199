#pragma once

#include "basicutils/video/CAutoVideoConverter.h"
#include "windowsutils/CDcBitmapFeeder.h"
#include "windowsutils/CDcBitmapLoader.h"

// Scales one picture file to the feeder's size and format on first use; a
// new path or size makes it scale again.
class CBitmapResizer : public CDcBitmapFeeder {
public:
    enum { kMaxPath = 260 };

    CBitmapResizer();
    ~CBitmapResizer() override;

    void SetBitmapWidth(WORD width) override;
    void SetBitmapHeight(WORD height) override;
    // Take effect at the next scaling after ResetBuffer.
    void SetNegativeHeight(bool negative) override;
    HBITMAP GetBitmap() override;
    HDC GetDc() override;

    void SetFilePath(const char* path);
    void ResetBitmap();
    void ResetScaler();
    void LoadBitmapA();
    void ScaleBitmap();

    bool IsLoaded() const { return mLoaded; }
    bool IsScaled() const { return mScaled; }
    CDcBitmapLoader& GetLoader() { return mLoader; }

private:
    char mPath[kMaxPath];
    CDcBitmapLoader mLoader;
    CAutoVideoConverter mConverter;
    bool mLoaded;
    bool mScaled;
};
