/*
 * Converts a raw video frame to ARGB32 with the inherited converter and copies the result into a
 * new GDI bitmap. MakeBitmap sets the sizes and colours for each frame, converts into a temporary
 * buffer, reverses the row order and fills the bitmap.
 */
#include "mfcutils/panels/CBitmapCapture.h"

#include <algorithm>
#include <new>
#include <vector>

CBitmapCapture::CBitmapCapture() {}

CBitmapCapture::~CBitmapCapture() {}

void CBitmapCapture::Initialize() {
    SetInputX(0);
    SetInputY(0);
    SetInputWidth(GetOriginalWidth());
    SetInputHeight(GetOriginalHeight());
    SetTargetWidth(GetOriginalWidth());
    SetTargetHeight(GetOriginalHeight());
    SetOutputX(0);
    SetOutputY(0);
    SetOutputWidth(GetOriginalWidth());
    SetOutputHeight(GetOriginalHeight());
    SetOutputColor(kColorArgb32);
    CVideoConverter::Initialize();
}

CBitmap* CBitmapCapture::MakeBitmap(BYTE* data, EColorFormat format, WORD width, WORD height) {
    if (!data || width == 0 || height == 0)
        return nullptr;
    SetOriginalWidth(width);
    SetOriginalHeight(height);
    SetInputColor(format);
    SetOutputColor(kColorArgb32);
    SetTargetWidth(width);
    SetTargetHeight(height);
    // An empty buffer means there is no usable size for this frame, and gives null just like a
    // failed conversion.
    std::vector<BYTE> buffer(GetBufferSize(kColorArgb32, width, height));
    if (buffer.empty() || !Convert(data, buffer.data(), 0.0))
        return nullptr;
    CBitmap* bitmap = new (std::nothrow) CBitmap;
    if (!bitmap)
        return nullptr;
    // Without initial bits the content is undefined until SetBitmapBits below fills it.
    if (!bitmap->CreateBitmap(width, height, 1, 32, nullptr)) {
        delete bitmap;
        return nullptr;
    }
    // The converter stores RGB bottom row first, as bitmaps in memory are;
    // a device-dependent bitmap takes its top row first.
    const size_t row = buffer.size() / height;
    // With two rows of 16 bytes, y = 0 copies bytes 16 to 31 to the front and y = 1 copies bytes 0
    // to 15 behind them.
    std::vector<BYTE> topDown(buffer.size());
    for (WORD y = 0; y < height; ++y)
        std::copy(buffer.begin() + (height - 1 - y) * row, buffer.begin() + (height - y) * row,
                  topDown.begin() + y * row);
    bitmap->SetBitmapBits(static_cast<DWORD>(topDown.size()), topDown.data());
    return bitmap;
}
