#include "commonfilters/video/CFrameEncoder.h"

#include "commonfilters/video/COctreeQuantizer.h"
#include "platform/standins/CxImage.h"

#include <cstring>

namespace {

void PutWord(BYTE *p, WORD v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

void PutLong(BYTE *p, DWORD v) {
    PutWord(p, static_cast<WORD>(v));
    PutWord(p + 2, static_cast<WORD>(v >> 16));
}

DWORD Positive(short v) { return v > 0 ? static_cast<DWORD>(v) : 0; }

} // namespace

CFrameEncoder::CFrameEncoder()
    : m_Width(0), m_Height(0), m_CropWidth(0), m_CropHeight(0), m_OutputWidth(0), m_OutputHeight(0),
      m_Color(kColorUnknown), m_TopDown(true), m_ImageType(kImageBmp), m_Quality(100), m_HeaderBuilt(false),
      m_HeaderTopDown(true) {
    memset(m_BmpHeader, 0, sizeof(m_BmpHeader));
}

CFrameEncoder::~CFrameEncoder() {}

void CFrameEncoder::SetFormat(EColorFormat color, short width, short height) {
    if (color != m_Color) {
        m_Color = color;
        m_HeaderBuilt = false;
    }
    if (width != m_Width) {
        m_Width = m_CropWidth = width;
        m_HeaderBuilt = false;
    }
    if (height != m_Height) {
        m_Height = m_CropHeight = height;
        m_HeaderBuilt = false;
    }
}

DWORD CFrameEncoder::GetLineSize(EColorFormat color, short width) {
    const DWORD w = Positive(width);
    switch (color) {
    case kColorRgb555:
        return (2 * w + 3) & ~3u;
    case kColorRgb24:
        return (3 * w + 3) & ~3u;
    case kColorArgb32:
    case kColorRgb32:
        return 4 * w;
    default:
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

DWORD CFrameEncoder::GetMaxSize() const {
    short width = m_CropWidth, height = m_CropHeight;
    if (width == 0 || height == 0) {
        width = m_OutputWidth;
        height = m_OutputHeight;
    }
    return GetLineSize(m_Color, width) * Positive(height) + kBmpHeaderSize;
}

DWORD CFrameEncoder::GetFrameSize() const { return GetLineSize(m_Color, m_Width) * Positive(m_Height); }

int CFrameEncoder::Encode(const void *pixels, int size, void *out) {
    const DWORD frameSize = GetFrameSize();
    if (!pixels || !out || frameSize == 0 || size < 0 || static_cast<DWORD>(size) < frameSize)
        return 0;
    const BYTE *frame = static_cast<const BYTE *>(pixels);
    BYTE *target = static_cast<BYTE *>(out);
    switch (m_ImageType) {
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
    BYTE *h = m_BmpHeader;
    memset(h, 0, sizeof(m_BmpHeader));
    h[0] = 'B';
    h[1] = 'M';
    PutLong(h + 10, kBmpHeaderSize);
    PutLong(h + 14, 40);
    PutLong(h + 18, static_cast<DWORD>(static_cast<LONG>(m_Width)));
    PutLong(h + 22, static_cast<DWORD>(m_TopDown ? -static_cast<LONG>(m_Height) : m_Height));
    PutWord(h + 26, 1);
    PutWord(h + 28, GetBitsPerPixel(m_Color));
    m_HeaderBuilt = true;
    m_HeaderTopDown = m_TopDown;
}

int CFrameEncoder::EncodeBmp(const BYTE *pixels, BYTE *out) {
    // The row order is part of the header: a changed flag needs a new one.
    if (!m_HeaderBuilt || m_HeaderTopDown != m_TopDown)
        BuildBmpHeader();
    const DWORD pixelBytes = GetFrameSize();
    if (pixelBytes + kBmpHeaderSize > GetMaxSize())
        return 0;
    memcpy(out, m_BmpHeader, kBmpHeaderSize);
    memcpy(out + kBmpHeaderSize, pixels, pixelBytes);
    PutLong(out + 34, pixelBytes);
    PutLong(out + 2, pixelBytes + kBmpHeaderSize);
    return static_cast<int>(pixelBytes + kBmpHeaderSize);
}

int CFrameEncoder::CopyEncoded(BYTE *encoded, int size, BYTE *out) const {
    int copied = 0;
    if (encoded && size > 0 && static_cast<DWORD>(size) <= GetMaxSize()) {
        memcpy(out, encoded, size);
        copied = size;
    }
    CxImage::FreeMemory(encoded);
    return copied;
}

int CFrameEncoder::EncodeGif(const BYTE *pixels, BYTE *out) {
    CxImage image;
    if (!image.CreateFromArray(pixels, Positive(m_Width), Positive(m_Height), GetBitsPerPixel(m_Color),
                               GetLineSize(m_Color, m_Width), m_TopDown))
        return 0;
    const DWORD colors = static_cast<DWORD>(m_Quality * 2.54 + 0.5) + 2;
    COctreeQuantizer quantizer(colors, 8);
    if (!quantizer.ProcessImage(image.GetDIB()))
        return 0;
    RGBQUAD palette[256];
    memset(palette, 0, sizeof(palette));
    quantizer.SetColorTable(palette);
    if (!image.DecreaseBpp(8, true, palette, colors))
        return 0;
    image.SetCodecOption(3, CXIMAGE_FORMAT_GIF);
    BYTE *encoded = nullptr;
    int32_t size = 0;
    if (!image.Encode(encoded, size, CXIMAGE_FORMAT_GIF))
        return 0;
    return CopyEncoded(encoded, size, out);
}

int CFrameEncoder::EncodeJpeg(const BYTE *pixels, BYTE *out) {
    CxImage image;
    if (!image.CreateFromArray(pixels, Positive(m_Width), Positive(m_Height), GetBitsPerPixel(m_Color),
                               GetLineSize(m_Color, m_Width), m_TopDown))
        return 0;
    if (!image.IsGrayScale())
        image.IncreaseBpp(24);
    image.SetJpegQuality(m_Quality);
    BYTE *encoded = nullptr;
    int32_t size = 0;
    if (!image.Encode(encoded, size, CXIMAGE_FORMAT_JPG))
        return 0;
    return CopyEncoded(encoded, size, out);
}
