#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// Image types of CxImage::Encode.
enum {
    CXIMAGE_FORMAT_UNKNOWN = 0,
    CXIMAGE_FORMAT_BMP = 1,
    CXIMAGE_FORMAT_GIF = 2,
    CXIMAGE_FORMAT_JPG = 3,
};

// The image kit the frame encoder uses for GIF and JPEG files: a picture held
// as a bottom-up DIB (24-bit, or 8-bit with a palette after DecreaseBpp),
// encoded to memory with libjpeg (baseline) and giflib.
class CxImage {
public:
    CxImage();
    virtual ~CxImage();
    CxImage(const CxImage&) = delete;
    CxImage& operator=(const CxImage&) = delete;

    // Pixels of 16 (RGB555), 24 or 32 bits, rows of bytesPerLine bytes;
    // flip tells that the rows are stored top-down.
    bool CreateFromArray(const BYTE* pixels, DWORD width, DWORD height, DWORD bitsPerPixel,
                         DWORD bytesPerLine, bool flip);
    bool IsValid() const { return !m_Dib.empty(); }

    // The packed DIB: BITMAPINFOHEADER, palette, then rows padded to 4 bytes.
    void* GetDIB() { return m_Dib.empty() ? nullptr : m_Dib.data(); }
    DWORD GetWidth() const;
    DWORD GetHeight() const;
    WORD GetBpp() const;
    DWORD GetNumColors() const;
    bool IsGrayScale() const;

    // To 8 bits with the first `colors` entries of the palette (256 when 0).
    bool DecreaseBpp(DWORD bits, bool errorDiffusion, const RGBQUAD* palette, DWORD colors);
    bool IncreaseBpp(DWORD bits);

    void SetJpegQuality(BYTE quality) { m_JpegQuality = quality > 100 ? 100 : quality; }
    BYTE GetJpegQuality() const { return m_JpegQuality; }
    void SetCodecOption(DWORD option, DWORD imageType);
    DWORD GetCodecOption(DWORD imageType) const;

    // Encodes into a buffer allocated here; the caller frees it with FreeMemory.
    bool Encode(BYTE*& buffer, int32_t& size, DWORD imageType);
    static void FreeMemory(void* buffer);

private:
    BITMAPINFOHEADER* Header() { return reinterpret_cast<BITMAPINFOHEADER*>(m_Dib.data()); }
    const BITMAPINFOHEADER* Header() const { return reinterpret_cast<const BITMAPINFOHEADER*>(m_Dib.data()); }
    RGBQUAD* Palette() { return reinterpret_cast<RGBQUAD*>(m_Dib.data() + sizeof(BITMAPINFOHEADER)); }
    const RGBQUAD* Palette() const {
        return reinterpret_cast<const RGBQUAD*>(m_Dib.data() + sizeof(BITMAPINFOHEADER));
    }
    BYTE* Bits();
    const BYTE* Bits() const;
    DWORD Stride() const;
    void Allocate(DWORD width, DWORD height, WORD bits, DWORD colors);

    bool EncodeJpeg(BYTE*& buffer, int32_t& size) const;
    bool EncodeGif(BYTE*& buffer, int32_t& size) const;
    static bool TakeEncoded(uint8_t* out, size_t length, BYTE*& buffer, int32_t& size);

    std::vector<BYTE> m_Dib;
    BYTE m_JpegQuality;
    DWORD m_GifOption;
};
