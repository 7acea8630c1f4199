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
    void SetOutputWidth(short width) { mOutputWidth = width; }
    void SetOutputHeight(short height) { mOutputHeight = height; }
    void SetTopDown(bool topDown) { mTopDown = topDown; }
    void SetImageType(int type) { mImageType = type; }
    void SetQuality(BYTE quality) { mQuality = quality > 100 ? 100 : quality; }

    EColorFormat GetColor() const { return mColor; }
    short GetWidth() const { return mWidth; }
    short GetHeight() const { return mHeight; }
    bool GetTopDown() const { return mTopDown; }
    int GetImageType() const { return mImageType; }
    BYTE GetQuality() const { return mQuality; }

    // Bytes of one frame row: rows are padded to 4 bytes, as in every DIB.
    static DWORD GetLineSize(EColorFormat color, short width);
    static WORD GetBitsPerPixel(EColorFormat color);

    // The output buffer size Encode relies on.
    DWORD GetMaxSize() const;
    // Encodes the frame into `out`, which holds GetMaxSize() bytes; 0 for an
    // unknown image type, a frame shorter than its rows, a failed encoding or
    // a result that would not fit.
    int Encode(const void* pixels, int size, void* out);

protected:
    virtual int EncodeBmp(const BYTE* pixels, BYTE* out);
    virtual int EncodeGif(const BYTE* pixels, BYTE* out);
    virtual int EncodeJpeg(const BYTE* pixels, BYTE* out);

private:
    void BuildBmpHeader();
    int CopyEncoded(BYTE* encoded, int size, BYTE* out) const;
    DWORD GetFrameSize() const;

    short mWidth, mHeight;
    short mCropWidth, mCropHeight;
    short mOutputWidth, mOutputHeight;
    EColorFormat mColor;
    bool mTopDown;
    int mImageType;
    BYTE mQuality;
    BYTE mBmpHeader[kBmpHeaderSize];
    bool mHeaderBuilt;
    bool mHeaderTopDown;
};
