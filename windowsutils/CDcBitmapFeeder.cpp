/*
 * Backs the feeder's frame with a DIB section, so the same pixels are reachable as memory and as a
 * GDI bitmap. GetBuffer makes the section on first use; until then GetBitmap returns null. The
 * constructor makes a small trial bitmap in each candidate format and lists the formats that
 * worked. Drawing code brackets its work with SelectBitmap and DeselectBitmap.
 */
#include "windowsutils/CDcBitmapFeeder.h"

#include <cstring>
#include <initializer_list>

CDcBitmapFeeder::CDcBitmapFeeder()
    : mDesktopWindow(GetDesktopWindow()), mDesktopDc(GetDC(mDesktopWindow)), mBitmap(nullptr),
      mMemoryDc(nullptr), mPrevious(nullptr), mBits(nullptr) {
    TestColors();
}

CDcBitmapFeeder::~CDcBitmapFeeder() {
    ResetBuffer();
    if (mDesktopDc)
        ReleaseDC(mDesktopWindow, mDesktopDc);
}

BYTE* CDcBitmapFeeder::GetBuffer() {
    if (mBitmap)
        return mBits;
    // Lays the three masks directly behind the header, where CreateDIBSection looks for them with
    // BI_BITFIELDS.
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info;
    std::memset(&info, 0, sizeof info);
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = GetBitmapWidth();
    info.header.biHeight = GetNegativeHeight() ? -static_cast<LONG>(GetBitmapHeight()) : GetBitmapHeight();
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(GetColorDepth());
    info.header.biCompression = BI_RGB;
    info.header.biSizeImage = GetBufferSize();
    // Plain BI_RGB at 16 bits means 5-5-5, so 5-6-5 can only be asked for with explicit masks.
    if (info.header.biBitCount == 16) {
        info.header.biCompression = BI_BITFIELDS;
        bool is565 = GetColor() == kColorRgb565;
        info.masks[0] = is565 ? 0xF800 : 0x7C00;
        info.masks[1] = is565 ? 0x07E0 : 0x03E0;
        info.masks[2] = 0x001F;
    }
    if (!mMemoryDc)
        mMemoryDc = CreateCompatibleDC(mDesktopDc);
    void* bits = nullptr;
    mBitmap =
        CreateDIBSection(mDesktopDc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    // After a failure mBitmap stays null, so the next call tries again.
    mBits = mBitmap ? static_cast<BYTE*>(bits) : nullptr;
    return mBits;
}

void CDcBitmapFeeder::ResetBuffer() {
    // GDI does not delete a bitmap that is still selected into a context, so this comes first.
    DeselectBitmap();
    if (mMemoryDc)
        DeleteDC(mMemoryDc);
    if (mBitmap)
        DeleteObject(mBitmap);
    mMemoryDc = nullptr;
    mBitmap = nullptr;
    mBits = nullptr;
    SetBufferSize(0);
}

HBITMAP CDcBitmapFeeder::GetBitmap() { return mBitmap; }

HDC CDcBitmapFeeder::GetDc() { return mMemoryDc; }

void CDcBitmapFeeder::TestColors() {
    for (EColorFormat color : {kColorRgb32, kColorRgb24, kColorRgb565, kColorRgb555})
        TestColor(color);
}

void CDcBitmapFeeder::TestColor(EColorFormat color) {
    if (TryBuffer(color))
        mColorList.Add(color);
}

bool CDcBitmapFeeder::TryBuffer(EColorFormat color) {
    EColorFormat savedColor = GetColor();
    WORD savedWidth = GetBitmapWidth(), savedHeight = GetBitmapHeight();
    bool savedNegative = GetNegativeHeight();
    // The description is put back at the end but the buffer is not: a frame held before the call
    // is lost, and so is a fixed buffer size.
    CDcBitmapFeeder::ResetBuffer();
    SetColor(color);
    SetBitmapWidth(160);
    SetBitmapHeight(120);
    SetNegativeHeight(true);
    bool made = CDcBitmapFeeder::GetBuffer() != nullptr;
    CDcBitmapFeeder::ResetBuffer();
    SetColor(savedColor);
    SetBitmapWidth(savedWidth);
    SetBitmapHeight(savedHeight);
    SetNegativeHeight(savedNegative);
    return made;
}

void CDcBitmapFeeder::SelectBitmap() {
    // A non-null mPrevious marks the bitmap as selected; a second call then does nothing and
    // cannot overwrite the object to be put back.
    if (mMemoryDc && mBitmap && !mPrevious)
        mPrevious = SelectObject(mMemoryDc, mBitmap);
}

void CDcBitmapFeeder::DeselectBitmap() {
    if (mMemoryDc && mPrevious)
        SelectObject(mMemoryDc, mPrevious);
    mPrevious = nullptr;
}
