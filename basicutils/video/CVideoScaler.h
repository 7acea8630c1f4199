#pragma once

#include "basicutils/video/CResizeMap.h"
#include "basicutils/video/CVideoProcessor.h"

// Base of the scalers: resizes one rectangle of the input picture by
// nearest-neighbour sampling into the output area of the target frame,
// converting the colour format on the way, and paints the rest black.
//
// Geometry is checked when the scaler initialises: an input area outside the
// original picture, an output area outside the target, rows that do not fit
// 16 bits, or planes that would reach outside the buffers of
// UColorSpace::GetBufferSize make Scale write nothing and return false.
class CVideoScaler : public CVideoProcessor {
public:
    CVideoScaler();
    CVideoScaler(const CVideoScaler& other) = default;
    CVideoScaler& operator=(const CVideoScaler& other) = default;
    ~CVideoScaler() override = default;

    void SetInputData(BYTE* data) override;
    virtual void ResetFlags();
    // Converts one picture; false when nothing was written (refused geometry,
    // no picture addresses, or no conversion for the pair of formats).
    virtual bool Scale();
    virtual void Initialize();
    virtual void InitializeInputOffset() {}
    virtual void InitializeOutputOffset() {}
    virtual void InitializeTempData() {}
    virtual void InitializeXMaps();
    virtual void InitializeYMaps();
    virtual void Black();
    virtual void BlackAll();
    virtual void BlackRect(WORD x, WORD y, WORD w, WORD h);
    virtual void ScaleSelf();
    virtual void ColorScaleSelf() = 0;
    virtual void GreyScaleScaleSelf() { ColorScaleSelf(); }
    virtual void SetPalette(BYTE /*r*/, BYTE /*g*/, BYTE /*b*/, BYTE /*index*/) {}

    void SetTargetWidth(WORD w);
    void SetTargetHeight(WORD h);
    void SetOutputX(WORD x) { SetOutput(mOutputX, AdjustOutputX(x)); }
    void SetOutputY(WORD v) { SetOutput(mOutputY, v); }
    void SetOutputWidth(WORD v) { SetOutput(mOutputWidth, v); }
    void SetOutputHeight(WORD v) { SetOutput(mOutputHeight, v); }
    void SetOutputImageWidth(WORD v) { SetOutput(mOutputImageWidth, static_cast<SHORT>(v)); }
    void SetOutputImageHeight(WORD v) { SetOutput(mOutputImageHeight, static_cast<SHORT>(v)); }
    void SetOutputColor(EColorFormat c);
    static WORD AdjustOutputX(WORD x) { return static_cast<WORD>(x & ~1u); }
    void SetOutputData(BYTE* data);
    void SetGreyU(BYTE v) { mGreyU = v; }
    void SetGreyV(BYTE v) { mGreyV = v; }
    BYTE GetGreyU() const { return mGreyU; }
    BYTE GetGreyV() const { return mGreyV; }

    WORD GetTargetWidth() const { return mTargetWidth; }
    WORD GetTargetHeight() const { return mTargetHeight; }
    WORD GetOutputX() const { return mOutputX; }
    WORD GetOutputY() const { return mOutputY; }
    WORD GetOutputWidth() const { return mOutputWidth; }
    WORD GetOutputHeight() const { return mOutputHeight; }
    SHORT GetOutputImageWidth() const { return mOutputImageWidth; }
    SHORT GetOutputImageHeight() const { return mOutputImageHeight; }
    EColorFormat GetOutputColor() const { return mOutputColor; }
    BYTE* GetOutputData() const { return mOutputData; }
    bool IsInitialized() const { return mInitialized; }

    // True when the pixel of output column x and row y is to be written.
    bool GetMask(WORD x, WORD y);

    BYTE GetOutputBytePerPixel() const;
    SHORT GetOutputLineSize() const { return static_cast<SHORT>(OutputLineBytes()); }
    BYTE* GetOutputDataStart() const;
    BYTE* GetOutputLine(WORD r) const { return mOutputData + static_cast<LONGLONG>(r) * GetOutputLineSize(); }

    WORD GetOutputYWidth() const { return mOutputWidth; }
    WORD GetOutputYHeight() const { return mOutputHeight; }
    WORD GetOutputUWidth() const { return OutChromaWidth(mOutputWidth); }
    WORD GetOutputUHeight() const { return OutChromaHeight(mOutputHeight); }
    WORD GetOutputVWidth() const { return GetOutputUWidth(); }
    WORD GetOutputVHeight() const { return GetOutputUHeight(); }
    BYTE GetOutputYBytePerPixel() const;
    BYTE GetOutputUBytePerPixel() const;
    BYTE GetOutputVBytePerPixel() const { return GetOutputUBytePerPixel(); }
    SHORT GetOutputYLineSize() const { return static_cast<SHORT>(OutYLineBytes()); }
    SHORT GetOutputULineSize() const { return static_cast<SHORT>(OutULineBytes()); }
    SHORT GetOutputVLineSize() const { return GetOutputULineSize(); }
    BYTE* GetOutputYDataStart() const;
    BYTE* GetOutputUDataStart() const;
    BYTE* GetOutputVDataStart() const;
    BYTE* GetOutputYLine(WORD r) const;
    BYTE* GetOutputULine(WORD r) const;
    BYTE* GetOutputVLine(WORD r) const;

    // The bytes the output frame needs: the output image size when both of
    // its values are set, else the target size.
    DWORD GetOutputBufferSize() const;
    bool IsOutputGeometryValid() const;

    // Row of the mask for output row i, or none without a mask; the mask
    // byte of output column j is then GetMaskRow(i)[GetMaskColumns()[j]].
    const BYTE* GetMaskRow(WORD i);
    const LONG* GetMaskColumns() const { return mColumnMaskMap.GetTable(); }

protected:
    // Whether this scaler has an operation for its input and output formats.
    virtual bool CanScale() const { return true; }

    WORD OutputPitch() const;
    LONG OutputLineBytes() const;
    LONG OutYLineBytes() const;
    LONG OutULineBytes() const;
    WORD OutChromaWidth(WORD w) const;
    WORD OutChromaHeight(WORD h) const;
    LONGLONG UPlaneBase() const;
    LONGLONG VPlaneBase() const;
    bool IsPlaneOutput() const;

    template <typename T> void SetOutput(T& member, T v) {
        if (member != v) {
            member = v;
            ResetFlags();
        }
    }

    WORD mTargetWidth = 0;
    WORD mTargetHeight = 0;
    WORD mOutputX = 0;
    WORD mOutputY = 0;
    WORD mOutputWidth = 0;
    WORD mOutputHeight = 0;
    SHORT mOutputImageWidth = 0;
    SHORT mOutputImageHeight = 0;
    BYTE mYOffset = 0;
    BYTE mUOffset = 0;
    BYTE mVOffset = 0;
    EColorFormat mOutputColor = kColorUnknown;
    BYTE* mOutputData = nullptr;
    bool mInitialized = false;
    bool mBlacked = false;
    bool mValid = false;
    CMemoryMap mColumnMaskMap;
    CMemoryMap mRowMaskMap;
};
