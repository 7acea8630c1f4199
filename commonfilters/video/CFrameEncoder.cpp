/*
 * Packs a raw RGB frame into a BMP, GIF or JPEG file in a caller's buffer. SetFormat fixes the
 * geometry from which the frame size and the buffer limit follow; Encode checks the input against
 * the first and hands over to one encoder by image type. BMP output is a cached header plus the
 * pixels, while GIF and JPEG go through CxImage and share CopyEncoded. A return of 0 means that no
 * image was produced.
 */
#include "commonfilters/video/CFrameEncoder.h"

#include "commonfilters/video/COctreeQuantizer.h"
#include "platform/standins/CxImage.h"

#include <cstring>

namespace {

// Stores the low byte first whatever the machine's byte order, and needs no alignment: 0x1234
// becomes 34 12.
void PutWord(BYTE* p, WORD v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

void PutLong(BYTE* p, DWORD v) {
    PutWord(p, static_cast<WORD>(v));
    PutWord(p + 2, static_cast<WORD>(v >> 16));
}

// Turns a negative size into 0, which would otherwise become a huge unsigned factor in the size
// products.
DWORD Positive(short v) { return v > 0 ? static_cast<DWORD>(v) : 0; }

} // namespace

CFrameEncoder::CFrameEncoder()
    : mWidth(0), mHeight(0), mCropWidth(0), mCropHeight(0), mOutputWidth(0), mOutputHeight(0),
      mColor(kColorUnknown), mTopDown(true), mImageType(kImageBmp), mQuality(100), mHeaderBuilt(false),
      mHeaderTopDown(true) {
    memset(mBmpHeader, 0, sizeof(mBmpHeader));
}

CFrameEncoder::~CFrameEncoder() {}

// A new width or height also resets the matching crop size, so GetMaxSize follows the frame. A
// change of format drops the cached BMP header, while a repeated call with equal values keeps it.
void CFrameEncoder::SetFormat(EColorFormat color, short width, short height) {
    if (color != mColor) {
        mColor = color;
        mHeaderBuilt = false;
    }
    if (width != mWidth) {
        mWidth = mCropWidth = width;
        mHeaderBuilt = false;
    }
    if (height != mHeight) {
        mHeight = mCropHeight = height;
        mHeaderBuilt = false;
    }
}

DWORD CFrameEncoder::GetLineSize(EColorFormat color, short width) {
    const DWORD w = Positive(width);
    switch (color) {
    case kColorRgb555:
        return (2 * w + 3) & ~3u;
    case kColorRgb24:
        // Adding 3 and clearing the low two bits rounds up to a multiple of 4: 5 pixels take 15
        // bytes, 15 + 3 = 18, and the row becomes 16.
        return (3 * w + 3) & ~3u;
    case kColorArgb32:
    case kColorRgb32:
        return 4 * w;
    default:
        // A row size of 0 makes GetFrameSize 0 as well, which is how Encode turns down other
        // colour formats.
        return 0;
    }
}

WORD CFrameEncoder::GetBitsPerPixel(EColorFormat color) {
    switch (color) {
    case kColorRgb555:
        return 16;
    case kColorRgb24:
        return 24;
    case kColorArgb32:
    case kColorRgb32:
        return 32;
    default:
        return 0;
    }
}

// The limit is the size of the frame as a BMP, whatever the image type: 320x240 in RGB24 gives 960
// * 240 + 54 = 230454. The output size counts only while a crop side is 0.
DWORD CFrameEncoder::GetMaxSize() const {
    short width = mCropWidth, height = mCropHeight;
    if (width == 0 || height == 0) {
        width = mOutputWidth;
        height = mOutputHeight;
    }
    return GetLineSize(mColor, width) * Positive(height) + kBmpHeaderSize;
}

DWORD CFrameEncoder::GetFrameSize() const { return GetLineSize(mColor, mWidth) * Positive(mHeight); }

int CFrameEncoder::Encode(const void* pixels, int size, void* out) {
    const DWORD frameSize = GetFrameSize();
    // The sign is tested before the cast, since a negative size would pass as a very large DWORD.
    if (!pixels || !out || frameSize == 0 || size < 0 || static_cast<DWORD>(size) < frameSize)
        return 0;
    const BYTE* frame = static_cast<const BYTE*>(pixels);
    BYTE* target = static_cast<BYTE*>(out);
    switch (mImageType) {
    case kImageBmp:
        return EncodeBmp(frame, target);
    case kImageGif:
        return EncodeGif(frame, target);
    case kImageJpeg:
        return EncodeJpeg(frame, target);
    default:
        return 0;
    }
}

void CFrameEncoder::BuildBmpHeader() {
    BYTE* h = mBmpHeader;
    memset(h, 0, sizeof(mBmpHeader));
    h[0] = 'B';
    h[1] = 'M';
    // Offset 10 holds where the pixels start and offset 14 the size of the info header. The file
    // size at 2 and the image size at 34 stay 0 here and are written by EncodeBmp.
    PutLong(h + 10, kBmpHeaderSize);
    PutLong(h + 14, 40);
    PutLong(h + 18, static_cast<DWORD>(static_cast<LONG>(mWidth)));
    // A negative height marks top-down rows in a BMP, so the pixels can be copied in the order
    // they came.
    PutLong(h + 22, static_cast<DWORD>(mTopDown ? -static_cast<LONG>(mHeight) : mHeight));
    PutWord(h + 26, 1);
    PutWord(h + 28, GetBitsPerPixel(mColor));
    mHeaderBuilt = true;
    mHeaderTopDown = mTopDown;
}

int CFrameEncoder::EncodeBmp(const BYTE* pixels, BYTE* out) {
    // The row order is part of the header: a changed flag needs a new one.
    if (!mHeaderBuilt || mHeaderTopDown != mTopDown)
        BuildBmpHeader();
    const DWORD pixelBytes = GetFrameSize();
    if (pixelBytes + kBmpHeaderSize > GetMaxSize())
        return 0;
    memcpy(out, mBmpHeader, kBmpHeaderSize);
    memcpy(out + kBmpHeaderSize, pixels, pixelBytes);
    PutLong(out + 34, pixelBytes);
    PutLong(out + 2, pixelBytes + kBmpHeaderSize);
    return static_cast<int>(pixelBytes + kBmpHeaderSize);
}

// Takes over the buffer CxImage allocated and frees it on both paths. A file larger than
// GetMaxSize is dropped whole, never cut, because a truncated image would be useless.
int CFrameEncoder::CopyEncoded(BYTE* encoded, int size, BYTE* out) const {
    int copied = 0;
    if (encoded && size > 0 && static_cast<DWORD>(size) <= GetMaxSize()) {
        memcpy(out, encoded, size);
        copied = size;
    }
    CxImage::FreeMemory(encoded);
    return copied;
}

int CFrameEncoder::EncodeGif(const BYTE* pixels, BYTE* out) {
    CxImage image;
    if (!image.CreateFromArray(pixels, Positive(mWidth), Positive(mHeight), GetBitsPerPixel(mColor),
                               GetLineSize(mColor, mWidth), mTopDown))
        return 0;
    // Quality sets the number of colours: 0 gives 2, 50 gives 127 + 2 = 129, and 100 gives 254 + 2
    // = 256, the most that an 8-bit index and the palette below can hold.
    const DWORD colors = static_cast<DWORD>(mQuality * 2.54 + 0.5) + 2;
    COctreeQuantizer quantizer(colors, 8);
    if (!quantizer.ProcessImage(image.GetDIB()))
        return 0;
    RGBQUAD palette[256];
    // The quantizer fills fewer entries than asked for when the picture has few colours, so the
    // rest must be defined.
    memset(palette, 0, sizeof(palette));
    quantizer.SetColorTable(palette);
    if (!image.DecreaseBpp(8, true, palette, colors))
        return 0;
    image.SetCodecOption(3, CXIMAGE_FORMAT_GIF);
    BYTE* encoded = nullptr;
    int32_t size = 0;
    if (!image.Encode(encoded, size, CXIMAGE_FORMAT_GIF))
        return 0;
    return CopyEncoded(encoded, size, out);
}

int CFrameEncoder::EncodeJpeg(const BYTE* pixels, BYTE* out) {
    CxImage image;
    if (!image.CreateFromArray(pixels, Positive(mWidth), Positive(mHeight), GetBitsPerPixel(mColor),
                               GetLineSize(mColor, mWidth), mTopDown))
        return 0;
    // Grey pictures keep their depth; others are brought to 24 bits for the JPEG codec.
    if (!image.IsGrayScale())
        image.IncreaseBpp(24);
    image.SetJpegQuality(mQuality);
    BYTE* encoded = nullptr;
    int32_t size = 0;
    if (!image.Encode(encoded, size, CXIMAGE_FORMAT_JPG))
        return 0;
    return CopyEncoded(encoded, size, out);
}
