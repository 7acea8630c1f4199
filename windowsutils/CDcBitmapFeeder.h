#pragma once

#include "basicutils/framework/CPointerList.h"
#include "windowsutils/CBitmapFeeder.h"

// A feeder whose buffer is a device-independent bitmap on a memory device
// context, so that the system can draw into it and windows can paint it.
// The bitmap is not left selected: whoever draws into it or from it selects
// it for that time (SelectBitmap) and puts the previous object back.
class CDcBitmapFeeder : public CBitmapFeeder {
public:
    CDcBitmapFeeder();
    ~CDcBitmapFeeder() override;

    BYTE* GetBuffer() override;
    // Also clears a fixed buffer size.
    void ResetBuffer() override;
    virtual HBITMAP GetBitmap();
    virtual HDC GetDc();

    HDC GetDesktopDc() const { return mDesktopDc; }
    // The formats for which the system made a bitmap, tested at construction.
    CValueList& GetColorList() { return mColorList; }
    void TestColors();
    void TestColor(EColorFormat color);
    bool TryBuffer(EColorFormat color);

    void SelectBitmap();
    void DeselectBitmap();

private:
    CValueList mColorList;
    HWND mDesktopWindow;
    HDC mDesktopDc;
    HBITMAP mBitmap;
    HDC mMemoryDc;
    HGDIOBJ mPrevious;
    BYTE* mBits;
};
