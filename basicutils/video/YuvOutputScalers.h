#pragma once

#include "basicutils/video/CVideoScaler.h"

// Output layouts of the scalers to YUV, luma and luma channels.
enum TYuvLayout {
    kLayoutNone = -1,
    kLayoutYuv444,
    kLayoutYuv422,
    kLayoutYuv420Planar,
    kLayoutYuv9Planar,
    kLayoutLuma,        // 1000: one byte per pixel
    kLayoutLumaChannel, // 20x0 to 20x2: the luma into one byte of an RGB pixel
    kLayoutLumaChannel2 // 20x3: the luma into two bytes
};

// Base of the four scalers to YUV: the output component positions and the
// dispatch by output layout.
class CYuvOutputScaler : public CVideoScaler {
public:
    void InitializeOutputOffset() override;
    void ColorScaleSelf() override { Dispatch(false); }
    void GreyScaleScaleSelf() override { Dispatch(true); }

    static TYuvLayout LayoutFor(LONG out);

protected:
    bool CanScale() const override;
    virtual bool AcceptsInput(LONG in) const = 0;
    virtual void Run(TYuvLayout layout, bool grey) = 0;
    void Dispatch(bool grey) {
        const TYuvLayout layout = LayoutFor(mOutputColor);
        if (layout != kLayoutNone)
            Run(layout, grey);
    }

    BYTE mOutputYBytePerPixel = 0, mOutputUBytePerPixel = 0;
    SHORT mOutputYLineSize = 0, mOutputULineSize = 0, mOutputVLineSize = 0;
};

#define QV_YUV_LAYOUT_OPERATIONS(Infix)                                                                      \
    void ColorScaleSelf##Infix##Yuv444() { Run(kLayoutYuv444, false); }                                      \
    void ColorScaleSelf##Infix##Yuv422() { Run(kLayoutYuv422, false); }                                      \
    void ColorScaleSelf##Infix##Yuv420Planar() { Run(kLayoutYuv420Planar, false); }                          \
    void ColorScaleSelf##Infix##Yuv9Planar() { Run(kLayoutYuv9Planar, false); }                              \
    void GreyScaleScaleSelf##Infix##Yuv444() { Run(kLayoutYuv444, true); }                                   \
    void GreyScaleScaleSelf##Infix##Yuv422() { Run(kLayoutYuv422, true); }                                   \
    void GreyScaleScaleSelf##Infix##Yuv420Planar() { Run(kLayoutYuv420Planar, true); }                       \
    void GreyScaleScaleSelf##Infix##Yuv9Planar() { Run(kLayoutYuv9Planar, true); }

// YUV and luma in: copies the mapped sample of the same plane.
class CYuvVideoScaler : public CYuvOutputScaler {
public:
    void InitializeInputOffset() override;
    void InitializeXMaps() override;
    void InitializeYMaps() override;
    void ScaleSelfY() { Run(kLayoutLumaChannel, !GetColor()); }
    void ScaleSelfY2() { Run(kLayoutLumaChannel2, !GetColor()); }
    QV_YUV_LAYOUT_OPERATIONS()

protected:
    bool AcceptsInput(LONG in) const override;
    void Run(TYuvLayout layout, bool grey) override;

    CMemoryMap mYColumnMap, mYRowMap;
    CMemoryMap mUColumnMap, mURowMap;
    CMemoryMap mVColumnMap, mVRowMap;
    BYTE mInY = 0, mInU = 0, mInV = 0;
};

// Maps of the scalers from RGB: each output plane samples the whole input.
class CRgbInputYuvScaler : public CYuvOutputScaler {
public:
    void InitializeXMaps() override;
    void InitializeYMaps() override;

protected:
    virtual SHORT InputGap() const = 0;

    CMemoryMap mYColumnMap, mYRowMap;
    CMemoryMap mCColumnMap, mCRowMap;
};

// 24- and 32-bit RGB in.
class CRgbtoYuvVideoScaler : public CRgbInputYuvScaler {
public:
    void InitializeInputOffset() override;
    void ScaleSelfY() { Run(kLayoutLumaChannel, !GetColor()); }
    void ScaleSelfY2() { Run(kLayoutLumaChannel2, !GetColor()); }
    QV_YUV_LAYOUT_OPERATIONS()

protected:
    bool AcceptsInput(LONG in) const override { return in >= kColorRgb24 && in <= kColorRgb32; }
    SHORT InputGap() const override { return GetInputBytePerPixel(); }
    void Run(TYuvLayout layout, bool grey) override;
    template <class R> void RunBgr(TYuvLayout layout, bool grey);

    BYTE mInR = 0, mInG = 0, mInB = 0;
};

// 16-bit RGB in.
class CRgb16toYuvVideoScaler : public CRgbInputYuvScaler {
public:
    void ScaleSelfRgb16toY() { Run(kLayoutLuma, !GetColor()); }
    QV_YUV_LAYOUT_OPERATIONS(Rgb16to)

protected:
    bool AcceptsInput(LONG in) const override { return in == kColorRgb555 || in == kColorRgb565; }
    SHORT InputGap() const override { return 2; }
    void Run(TYuvLayout layout, bool grey) override;
};

// 8-bit palette in.
class CRgb8toYuvVideoScaler : public CRgbInputYuvScaler {
public:
    void SetPalette(BYTE r, BYTE g, BYTE b, BYTE index) override;
    void ScaleSelfRgb16toY() { Run(kLayoutLuma, !GetColor()); }
    QV_YUV_LAYOUT_OPERATIONS(Rgb16to)

protected:
    bool AcceptsInput(LONG in) const override { return in == kColorRgb8; }
    SHORT InputGap() const override { return 1; }
    void Run(TYuvLayout layout, bool grey) override;

    BYTE mY[256] = {};
    BYTE mCb[256] = {};
    BYTE mCr[256] = {};
};
