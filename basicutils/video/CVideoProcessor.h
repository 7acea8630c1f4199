#pragma once

#include "basicutils/video/EColorFormat.h"

// The input side of every scaler, effect and overlay: geometry, colour format
// and plane layout of the input picture, the vertical flip and a pixel mask.
class CVideoProcessor {
public:
    CVideoProcessor() = default;
    CVideoProcessor(const CVideoProcessor& other);
    CVideoProcessor& operator=(const CVideoProcessor& other);
    virtual ~CVideoProcessor();

    virtual void SetInputData(BYTE* data) { mInputData = data; }

    void SetOriginalWidth(WORD w);
    void SetOriginalHeight(WORD h);
    void SetInputX(WORD v) { SetInput(mInputX, v); }
    void SetInputY(WORD v) { SetInput(mInputY, v); }
    void SetInputWidth(WORD v) { SetInput(mInputWidth, v); }
    void SetInputHeight(WORD v) { SetInput(mInputHeight, v); }
    void SetInputImageWidth(SHORT v) { SetInput(mInputImageWidth, v); }
    void SetInputImageHeight(SHORT v) { SetInput(mInputImageHeight, v); }
    void SetInputColor(EColorFormat v) { SetInput(mInputColor, v); }
    void SetFlip(bool v) { SetInput(mFlip, v); }
    void SetInputTopDown(bool v) { SetInput(mInputTopDown, v); }
    void SetColor(bool v) { mColor = v; }

    // Copies original width x original height bytes; none frees the copy.
    void SetMask(const BYTE* mask);
    void ResetMask();
    bool HasMask() const { return mMask != nullptr; }

    WORD GetOriginalWidth() const { return mOriginalWidth; }
    WORD GetOriginalHeight() const { return mOriginalHeight; }
    WORD GetInputX() const { return mInputX; }
    WORD GetInputY() const { return mInputY; }
    WORD GetInputWidth() const { return mInputWidth; }
    WORD GetInputHeight() const { return mInputHeight; }
    SHORT GetInputImageWidth() const { return mInputImageWidth; }
    SHORT GetInputImageHeight() const { return mInputImageHeight; }
    EColorFormat GetInputColor() const { return mInputColor; }
    BYTE* GetInputData() const { return mInputData; }
    bool GetFlip() const { return mFlip; }
    bool GetInputTopDown() const { return mInputTopDown; }
    bool GetColor() const { return mColor; }

    BYTE GetSign() const { return mFlip ? 255 : 1; }
    SHORT AddSign(WORD v) const { return static_cast<SHORT>(mFlip ? -static_cast<LONG>(v) : v); }

    BYTE GetInputBytePerPixel() const;
    SHORT GetInputLineSize() const;
    SHORT GetInputProcessingAreaLineSize() const;
    BYTE* GetInputDataStart() const { return mInputData + GetInputDataOffset(); }
    BYTE* GetMaskDataStart() const;

    WORD GetInputYWidth() const { return mInputWidth; }
    WORD GetInputYHeight() const { return mInputHeight; }
    WORD GetInputUWidth() const { return ChromaSize(mInputWidth); }
    WORD GetInputUHeight() const { return ChromaRows(mInputHeight); }
    WORD GetInputVWidth() const { return GetInputUWidth(); }
    WORD GetInputVHeight() const { return GetInputUHeight(); }
    BYTE GetInputYBytePerPixel() const;
    BYTE GetInputUBytePerPixel() const;
    BYTE GetInputVBytePerPixel() const { return GetInputUBytePerPixel(); }
    SHORT GetInputYLineSize() const { return AddSign(static_cast<WORD>(YLineBytes())); }
    SHORT GetInputULineSize() const { return AddSign(static_cast<WORD>(ULineBytes())); }
    SHORT GetInputVLineSize() const { return GetInputULineSize(); }
    BYTE* GetInputYDataStart() const { return mInputData + GetInputYDataOffset(); }
    BYTE* GetInputUDataStart() const;
    BYTE* GetInputVDataStart() const;

    // Byte offsets of the starts above from the input data address.
    LONGLONG GetInputDataOffset() const;
    LONGLONG GetInputYDataOffset() const;
    LONGLONG GetInputUDataOffset() const { return ChromaOffset(true); }
    LONGLONG GetInputVDataOffset() const { return ChromaOffset(false); }

    // True when the input area is not empty, lies inside the original picture, the row
    // pitch is not below the original width, the rows fit 16 bits and every
    // byte the input area covers lies inside a buffer of
    // UColorSpace::GetBufferSize (input colour, pitch, original height).
    bool IsInputGeometryValid() const;

protected:
    // Input pitch in pixels: the image width, or the original width when 0.
    WORD GetImageWidth() const;
    LONG YLineBytes() const;
    LONG ULineBytes() const;
    WORD ChromaSize(WORD w) const;
    WORD ChromaRows(WORD h) const;
    LONGLONG ChromaOffset(bool u) const;

    // Set by every effective input-side change; scalers rebuild their maps
    // from it so that a new input area is never read through old tables.
    bool mInputChanged = true;
    BYTE* mMask = nullptr;

    template <typename T> void SetInput(T& member, T v) {
        if (member != v) {
            member = v;
            mInputChanged = true;
        }
    }

    BYTE mGreyU = 128;
    BYTE mGreyV = 128;
    WORD mOriginalWidth = 0;
    WORD mOriginalHeight = 0;
    WORD mInputX = 0;
    WORD mInputY = 0;
    WORD mInputWidth = 0;
    WORD mInputHeight = 0;
    SHORT mInputImageWidth = 0;
    SHORT mInputImageHeight = 0;
    EColorFormat mInputColor = kColorUnknown;
    BYTE* mInputData = nullptr;
    bool mFlip = false;
    bool mInputTopDown = true;
    bool mColor = true;
};

// Byte range [first, last] touched by a plane walk, checked against a buffer.
struct TPlaneExtent {
    LONGLONG start; // offset of the first sample from the buffer
    LONG line;      // signed row step
    LONG rows;
    LONG columns;
    LONG step;  // bytes between samples
    LONG bytes; // bytes read or written at each sample position
    bool Inside(ULONGLONG size) const;
};
