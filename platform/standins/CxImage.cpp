/*
 * Holds a picture as one packed block of header, palette and rows, and turns it into JPEG or GIF
 * data in memory. Raw pixels come in as 24-bit colour; JPEG needs that form, while GIF needs the
 * picture reduced to 8 bits with a palette first. Each conversion copies the old block, has a new
 * one laid out and fills it. Sizes and positions are derived from the header in the block, so it
 * must be filled in before pixels are addressed. The codecs return a buffer that passes to the
 * caller.
 */
#include "platform/standins/CxImage.h"

#include "platform/standins/CxImageCodecs.h"

#include <cstdlib>
#include <cstring>

namespace {

// Tries each palette entry and keeps the smallest squared distance; on a tie the lower index wins.
// The -1 marks that nothing has been compared yet, so the first entry is always taken. With no
// colours the result is 0.
int NearestColor(const RGBQUAD* palette, DWORD colors, int r, int g, int b) {
    int best = 0;
    long bestDistance = -1;
    for (DWORD i = 0; i < colors; ++i) {
        const long dr = r - palette[i].rgbRed, dg = g - palette[i].rgbGreen, db = b - palette[i].rgbBlue;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

BYTE Clamp(int v) { return static_cast<BYTE>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

} // namespace

CxImage::CxImage() : m_JpegQuality(90), m_GifOption(0) {}

CxImage::~CxImage() {}

DWORD CxImage::GetWidth() const { return m_Dib.empty() ? 0 : Header()->biWidth; }
DWORD CxImage::GetHeight() const { return m_Dib.empty() ? 0 : Header()->biHeight; }
WORD CxImage::GetBpp() const { return m_Dib.empty() ? 0 : Header()->biBitCount; }
DWORD CxImage::GetNumColors() const { return m_Dib.empty() ? 0 : Header()->biClrUsed; }

// Rounds a row up to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 gives
// 4, so a row takes 16 bytes, 15 of them used.
DWORD CxImage::Stride() const { return ((GetWidth() * GetBpp() + 31) / 32) * 4; }

// The pixels follow the palette, whose length comes from the header's colour count. The picture
// must not be empty here.
BYTE* CxImage::Bits() { return m_Dib.data() + sizeof(BITMAPINFOHEADER) + GetNumColors() * sizeof(RGBQUAD); }
const BYTE* CxImage::Bits() const {
    return m_Dib.data() + sizeof(BITMAPINFOHEADER) + GetNumColors() * sizeof(RGBQUAD);
}

// Replaces the whole block with zeros and writes a new header. Pointers into the old block become
// invalid, so a caller that still needs the old pixels copies them first.
void CxImage::Allocate(DWORD width, DWORD height, WORD bits, DWORD colors) {
    const DWORD stride = ((width * bits + 31) / 32) * 4;
    m_Dib.assign(sizeof(BITMAPINFOHEADER) + colors * sizeof(RGBQUAD) + size_t(stride) * height, 0);
    BITMAPINFOHEADER* h = Header();
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biWidth = static_cast<LONG>(width);
    h->biHeight = static_cast<LONG>(height);
    h->biPlanes = 1;
    h->biBitCount = bits;
    h->biCompression = BI_RGB;
    h->biSizeImage = stride * height;
    h->biClrUsed = colors;
}

// The old picture is dropped before the checks, so a refused call leaves the image empty. Whatever
// the source depth, the result is 24-bit without a palette.
bool CxImage::CreateFromArray(const BYTE* pixels, DWORD width, DWORD height, DWORD bitsPerPixel,
                              DWORD bytesPerLine, bool flip) {
    m_Dib.clear();
    if (!pixels || width == 0 || height == 0 || width > 0x7FFF || height > 0x7FFF)
        return false;
    if (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return false;
    // A line may be longer than its pixels but not shorter: 10 pixels of 24 bits need at least 30
    // bytes.
    if (bytesPerLine < width * (bitsPerPixel / 8))
        return false;

    Allocate(width, height, 24, 0);
    const DWORD stride = Stride();
    BYTE* bits = Bits();
    for (DWORD y = 0; y < height; ++y) {
        // DIB rows run bottom-up; a top-down source is read from its last row.
        const BYTE* src = pixels + size_t(flip ? height - 1 - y : y) * bytesPerLine;
        BYTE* dst = bits + size_t(y) * stride;
        for (DWORD x = 0; x < width; ++x, dst += 3) {
            if (bitsPerPixel == 16) {
                // The two bytes are joined low byte first, independent of the source's alignment.
                const WORD p = static_cast<WORD>(src[2 * x] | (src[2 * x + 1] << 8));
                const BYTE r = (p >> 10) & 0x1F, g = (p >> 5) & 0x1F, b = p & 0x1F;
                // Repeating the top bits in the low ones spreads 5 bits over the full range: 31
                // becomes 248 | 7 = 255, and 0 stays 0.
                dst[0] = static_cast<BYTE>((b << 3) | (b >> 2));
                dst[1] = static_cast<BYTE>((g << 3) | (g >> 2));
                dst[2] = static_cast<BYTE>((r << 3) | (r >> 2));
            } else {
                // Blue, green and red are copied as they are; the fourth byte of a 32-bit pixel is
                // dropped.
                const BYTE* p = src + x * (bitsPerPixel / 8);
                dst[0] = p[0];
                dst[1] = p[1];
                dst[2] = p[2];
            }
        }
    }
    return true;
}

// True when each palette entry is the gray of its own index, so that a pixel's value is also its
// brightness. A gray palette in another order does not count.
bool CxImage::IsGrayScale() const {
    if (m_Dib.empty() || GetBpp() > 8 || GetNumColors() == 0)
        return false;
    const RGBQUAD* pal = Palette();
    for (DWORD i = 0; i < GetNumColors(); ++i)
        if (pal[i].rgbRed != i || pal[i].rgbGreen != i || pal[i].rgbBlue != i)
            return false;
    return true;
}

// Accepts a 24-bit picture and a target of 8 bits; otherwise it returns false with the picture
// unchanged.
bool CxImage::DecreaseBpp(DWORD bits, bool errorDiffusion, const RGBQUAD* palette, DWORD colors) {
    if (m_Dib.empty() || bits != 8 || GetBpp() != 24 || !palette)
        return false;
    // The caller's palette must hold 256 entries when colors is 0 or above 256.
    if (colors == 0 || colors > 256)
        colors = 256;
    const DWORD width = GetWidth(), height = GetHeight();
    const DWORD srcStride = Stride();
    std::vector<BYTE> source(m_Dib);
    // A 24-bit picture has no palette here, so its rows start right after the header.
    const BYTE* srcBits = source.data() + sizeof(BITMAPINFOHEADER);

    // The new table always has 256 entries; those beyond colors stay zero and are not chosen for a
    // pixel.
    Allocate(width, height, 8, 256);
    memcpy(Palette(), palette, colors * sizeof(RGBQUAD));
    const DWORD stride = Stride();
    BYTE* dstBits = Bits();

    // Floyd-Steinberg: the error of each pixel goes to its unvisited neighbours.
    std::vector<int> errors(errorDiffusion ? size_t(width + 2) * 2 * 3 : 0, 0);
    for (DWORD y = 0; y < height; ++y) {
        // Two error rows trade places by the parity of y. Pixel x uses cell x + 1, and the spare
        // cell at each end takes the errors that fall outside the picture.
        int* current = errorDiffusion ? &errors[size_t((y & 1) * (width + 2) * 3)] : nullptr;
        int* next = errorDiffusion ? &errors[size_t(((y + 1) & 1) * (width + 2) * 3)] : nullptr;
        // This buffer served the previous row, so its old errors are cleared before new ones are
        // added.
        if (next)
            memset(next, 0, sizeof(int) * (width + 2) * 3);
        const BYTE* src = srcBits + size_t(y) * srcStride;
        BYTE* dst = dstBits + size_t(y) * stride;
        for (DWORD x = 0; x < width; ++x) {
            int b = src[3 * x], g = src[3 * x + 1], r = src[3 * x + 2];
            if (current) {
                // Errors are stored in sixteenths and divided on use. Clamping keeps the corrected
                // colour between 0 and 255.
                b = Clamp(b + current[3 * (x + 1)] / 16);
                g = Clamp(g + current[3 * (x + 1) + 1] / 16);
                r = Clamp(r + current[3 * (x + 1) + 2] / 16);
            }
            const int index = NearestColor(palette, colors, r, g, b);
            dst[x] = static_cast<BYTE>(index);
            if (!current)
                continue;
            const int e[3] = {b - palette[index].rgbBlue, g - palette[index].rgbGreen,
                              r - palette[index].rgbRed};
            for (int c = 0; c < 3; ++c) {
                // The weights 7, 3, 5 and 1 add up to 16: an error of 16 passes 7 to the next
                // pixel and 3, 5 and 1 to the following row.
                current[3 * (x + 2) + c] += e[c] * 7;
                next[3 * x + c] += e[c] * 3;
                next[3 * (x + 1) + c] += e[c] * 5;
                next[3 * (x + 2) + c] += e[c];
            }
        }
    }
    return true;
}

// A 24-bit picture is already done; an 8-bit one has each index replaced by its palette colour.
bool CxImage::IncreaseBpp(DWORD bits) {
    if (m_Dib.empty() || bits != 24)
        return false;
    if (GetBpp() == 24)
        return true;
    const DWORD width = GetWidth(), height = GetHeight();
    const std::vector<BYTE> source(m_Dib);
    // Header, palette and pixels are read from the copy, since Allocate overwrites the originals.
    const BITMAPINFOHEADER* h = reinterpret_cast<const BITMAPINFOHEADER*>(source.data());
    const RGBQUAD* pal = reinterpret_cast<const RGBQUAD*>(source.data() + sizeof(BITMAPINFOHEADER));
    const BYTE* srcBits = source.data() + sizeof(BITMAPINFOHEADER) + h->biClrUsed * sizeof(RGBQUAD);
    const DWORD srcStride = ((width * h->biBitCount + 31) / 32) * 4;
    Allocate(width, height, 24, 0);
    for (DWORD y = 0; y < height; ++y) {
        BYTE* dst = Bits() + size_t(y) * Stride();
        for (DWORD x = 0; x < width; ++x) {
            const RGBQUAD& c = pal[srcBits[size_t(y) * srcStride + x]];
            dst[3 * x] = c.rgbBlue;
            dst[3 * x + 1] = c.rgbGreen;
            dst[3 * x + 2] = c.rgbRed;
        }
    }
    return true;
}

void CxImage::SetCodecOption(DWORD option, DWORD imageType) {
    if (imageType == CXIMAGE_FORMAT_GIF)
        m_GifOption = option;
}

DWORD CxImage::GetCodecOption(DWORD imageType) const {
    return imageType == CXIMAGE_FORMAT_GIF ? m_GifOption : 0;
}

// The outputs are cleared first, so on failure the caller sees null and 0. The picture is not
// converted here: JPEG fails unless it has 24 bits, GIF unless it has 8.
bool CxImage::Encode(BYTE*& buffer, int32_t& size, DWORD imageType) {
    buffer = nullptr;
    size = 0;
    if (m_Dib.empty())
        return false;
    switch (imageType) {
    case CXIMAGE_FORMAT_JPG:
        return EncodeJpeg(buffer, size);
    case CXIMAGE_FORMAT_GIF:
        return EncodeGif(buffer, size);
    default:
        return false;
    }
}

void CxImage::FreeMemory(void* buffer) { free(buffer); }

bool CxImage::EncodeJpeg(BYTE*& buffer, int32_t& size) const {
    if (GetBpp() != 24)
        return false;
    uint8_t* out = nullptr;
    size_t length = 0;
    if (!CxEncodeJpeg(Bits(), GetWidth(), GetHeight(), Stride(), true, m_JpegQuality, &out, &length))
        return false;
    return TakeEncoded(out, length, buffer, size);
}

bool CxImage::EncodeGif(BYTE*& buffer, int32_t& size) const {
    if (GetBpp() != 8)
        return false;
    const DWORD width = GetWidth(), height = GetHeight(), stride = Stride();
    const BYTE* bits = Bits();

    // The colour table holds the used palette entries, rounded up to a power of two.
    int used = 0;
    for (DWORD y = 0; y < height; ++y)
        for (DWORD x = 0; x < width; ++x)
            if (bits[size_t(y) * stride + x] >= used)
                used = bits[size_t(y) * stride + x] + 1;
    // If the highest index in use is 4, used is 5 and the table grows from 2 to 8. It ends at 256
    // at most, which the 8-bit palette always holds.
    int tableSize = 2;
    while (tableSize < used)
        tableSize *= 2;
    CxGifColor colors[256];
    const RGBQUAD* pal = Palette();
    for (int i = 0; i < tableSize; ++i)
        colors[i] = {pal[i].rgbRed, pal[i].rgbGreen, pal[i].rgbBlue};

    uint8_t* out = nullptr;
    size_t length = 0;
    if (!CxEncodeGif(bits, width, height, stride, true, colors, tableSize, &out, &length))
        return false;
    return TakeEncoded(out, length, buffer, size);
}

// Passes ownership of the codec's buffer to the caller. A length that does not fit the signed
// 32-bit size is refused, and the buffer is freed here because nobody else would receive it.
bool CxImage::TakeEncoded(uint8_t* out, size_t length, BYTE*& buffer, int32_t& size) {
    if (length > 0x7FFFFFFF) {
        free(out);
        return false;
    }
    buffer = out;
    size = static_cast<int32_t>(length);
    return true;
}
