/*
 * Turns a picture file into a bitmap of the wanted size and format, but only when GetBitmap or
 * GetDc asks for it. ScaleBitmap loads the file through mLoader and converts its pixels into the
 * feeder's own buffer. mLoaded and mScaled remember which stage is done: a new path clears both, a
 * new width or height only the second, so resizing does not read the file again.
 */
#include "windowsutils/CBitmapResizer.h"

#include <cstring>

CBitmapResizer::CBitmapResizer() : mLoaded(false), mScaled(false) { mPath[0] = 0; }

CBitmapResizer::~CBitmapResizer() {}

void CBitmapResizer::SetFilePath(const char* path) {
    if (!path)
        path = "";
    if (std::strcmp(path, mPath) == 0)
        return;
    lstrcpynA(mPath, path, kMaxPath);
    ResetBitmap();
}

void CBitmapResizer::SetBitmapWidth(WORD width) {
    if (width == CDcBitmapFeeder::GetBitmapWidth())
        return;
    CDcBitmapFeeder::SetBitmapWidth(width);
    ResetScaler();
}

void CBitmapResizer::SetBitmapHeight(WORD height) {
    if (height == CDcBitmapFeeder::GetBitmapHeight())
        return;
    CDcBitmapFeeder::SetBitmapHeight(height);
    ResetScaler();
}

void CBitmapResizer::SetNegativeHeight(bool negative) { CDcBitmapFeeder::SetNegativeHeight(negative); }

void CBitmapResizer::ResetBitmap() {
    mLoader.Detach();
    mLoaded = false;
    ResetScaler();
}

void CBitmapResizer::ResetScaler() {
    ResetBuffer();
    mScaled = false;
}

void CBitmapResizer::LoadBitmapA() {
    if (mLoaded)
        return;
    mLoader.Load(mPath);
    mLoaded = true; // also after a failed load: it is not tried again for this path
}

void CBitmapResizer::ScaleBitmap() {
    LoadBitmapA();
    if (mScaled)
        return;
    // The sign carries the row order: mLoader returns 120 for a picture 120 rows high, which gives
    // height 120 and bottom row first.
    int height = mLoader.GetHeight();
    mConverter.SetOriginalWidth(static_cast<WORD>(mLoader.GetWidth()));
    mConverter.SetOriginalHeight(static_cast<WORD>(height < 0 ? -height : height));
    mConverter.SetInputTopDown(height < 0);
    mConverter.SetInputColor(mLoader.GetColor());
    mConverter.SetTargetWidth(CDcBitmapFeeder::GetBitmapWidth());
    mConverter.SetTargetHeight(CDcBitmapFeeder::GetBitmapHeight());
    mConverter.SetOutputColor(GetColor());
    mConverter.SetOutputTopDown(GetNegativeHeight());
    // These pixels belong to mLoader and must not be freed here, unlike those from the plain
    // CBitmapLoader.
    BYTE* data = mLoader.GetData();
    BYTE* buffer = data ? GetBuffer() : nullptr;
    if (buffer) {
        mConverter.Convert(data, buffer, 0.0);
        GdiFlush();
    }
    // Set without pixels too, so a picture that failed to load is not converted again on every
    // call.
    mScaled = true;
}

HBITMAP CBitmapResizer::GetBitmap() {
    ScaleBitmap();
    return CDcBitmapFeeder::GetBitmap();
}

HDC CBitmapResizer::GetDc() {
    ScaleBitmap();
    return CDcBitmapFeeder::GetDc();
}
