#pragma once

#include <windows.h>

#include "basicutils/video/EColorFormat.h"

// Turns one uncompressed RGB frame (RGB555, RGB24 or 32-bit RGB) into the
// bytes of a BMP, GIF or JPEG file.
class CFrameEncoder {
public:
    enum {
        kImageBmp = 1000,
        kImageGif = 1001,
        kImageJpeg = 1002,
    };
    static const int kBmpHeaderSize = 54;

    CFrameEncoder();
    virtual ~CFrameEncoder();

    void SetFormat(EColorFormat color, short width, short height);
    void SetOutputWidth(short width) { m_OutputWidth = width; }
    void SetOutputHeight(short height) { m_OutputHeight = height; }
    void SetTopDown(bool topDown) { m_TopDown = topDown; }
    void SetImageType(int type) { m_ImageType = type; }
    void SetQuality(BYTE quality) { m_Quality = quality > 100 ? 100 : quality; }

    EColorFormat GetColor() const { return m_Color; }
    short GetWidth() const { return m_Width; }
    short GetHeight() const { return m_Height; }
    bool GetTopDown() const { return m_TopDown; }
    int GetImageType() const { return m_ImageType; }
    BYTE GetQuality() const { return m_Quality; }

    // Bytes of one frame row: rows are padded to 4 bytes, as in every DIB.
    static DWORD GetLineSize(EColorFormat color, short width);
    static WORD GetBitsPerPixel(EColorFormat color);

    // The output buffer size Encode relies on.
    DWORD GetMaxSize() const;
    // Encodes the frame into `out`, which holds GetMaxSize() bytes; 0 for an
    // unknown image type, a frame shorter than its rows, a failed encoding or
    // a result that would not fit.
    int Encode(const void *pixels, int size, void *out);

protected:
    virtual int EncodeBmp(const BYTE *pixels, BYTE *out);
    virtual int EncodeGif(const BYTE *pixels, BYTE *out);
    virtual int EncodeJpeg(const BYTE *pixels, BYTE *out);

private:
    void BuildBmpHeader();
    int CopyEncoded(BYTE *encoded, int size, BYTE *out) const;
    DWORD GetFrameSize() const;

    short m_Width, m_Height;
    short m_CropWidth, m_CropHeight;
    short m_OutputWidth, m_OutputHeight;
    EColorFormat m_Color;
    bool m_TopDown;
    int m_ImageType;
    BYTE m_Quality;
    BYTE m_BmpHeader[kBmpHeaderSize];
    bool m_HeaderBuilt;
    bool m_HeaderTopDown;
};
