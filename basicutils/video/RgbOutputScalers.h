#pragma once

#include "basicutils/video/CVideoScaler.h"

// The channel operations of the scalers to 24- and 32-bit RGB: all three
// colour bytes, or the subsets that compose a stereo pair in one picture.
#define QV_RGB_CHANNEL_OPERATIONS(Prefix)                                                                    \
    virtual void ColorScaleSelf##Prefix##Rgb() { RunChannel(0, false); }                                     \
    virtual void ColorScaleSelf##Prefix##R() { RunChannel(1, false); }                                       \
    virtual void ColorScaleSelf##Prefix##GB() { RunChannel(2, false); }                                      \
    virtual void ColorScaleSelf##Prefix##Rg() { RunChannel(3, false); }                                      \
    virtual void ColorScaleSelf##Prefix##Bg() { RunChannel(4, false); }                                      \
    virtual void ColorScaleSelf##Prefix##Rb() { RunChannel(5, false); }                                      \
    virtual void ColorScaleSelf##Prefix##Gb() { RunChannel(6, false); }                                      \
    virtual void GreyScaleSelf##Prefix##Rgb() { RunChannel(0, true); }                                       \
    virtual void GreyScaleSelf##Prefix##R() { RunChannel(1, true); }                                         \
    virtual void GreyScaleSelf##Prefix##GB() { RunChannel(2, true); }                                        \
    virtual void GreyScaleSelf##Prefix##Rg() { RunChannel(3, true); }                                        \
    virtual void GreyScaleSelf##Prefix##Bg() { RunChannel(4, true); }                                        \
    virtual void GreyScaleSelf##Prefix##Rb() { RunChannel(5, true); }                                        \
    virtual void GreyScaleSelf##Prefix##Gb() { RunChannel(6, true); }

// Base of the four scalers to RGB: the output byte positions and the
// dispatch by output format to the channel operations.
class CRgbOutputScaler : public CVideoScaler {
public:
    void InitializeOutputOffset() override;
    void ColorScaleSelf() override { Dispatch(false); }
    void GreyScaleScaleSelf() override { Dispatch(true); }

protected:
    bool CanScale() const override;
    virtual bool AcceptsInput(LONG in) const = 0;
    // Runs channel operation op (0 all three bytes, then R, GB, Rg, Bg, Rb, Gb).
    virtual void RunChannel(int op, bool grey) = 0;
    void Dispatch(bool grey);

    BYTE mOutputBytePerPixel = 0;
    SHORT mOutputLineSize = 0;
    BYTE mOutR = 0, mOutG = 0, mOutB = 0;
};

// 24- and 32-bit RGB in (103 to 107).
class CRgbVideoScaler : public CRgbOutputScaler {
public:
    void InitializeInputOffset() override;
    void InitializeXMaps() override;
    void InitializeYMaps() override;
    QV_RGB_CHANNEL_OPERATIONS()

protected:
    bool AcceptsInput(LONG in) const override { return in >= kColorRgb24 && in <= kColorRgb32; }
    void RunChannel(int op, bool grey) override;

    CMemoryMap mColumnMap;
    CMemoryMap mRowMap;
    BYTE mInputBytePerPixel = 0;
    SHORT mInputLineSize = 0;
    BYTE mInR = 0, mInG = 0, mInB = 0;
};

// 16-bit RGB in (101, 102).
class CRgb16toRgbVideoScaler : public CRgbOutputScaler {
public:
    void InitializeXMaps() override;
    void InitializeYMaps() override;
    QV_RGB_CHANNEL_OPERATIONS()

protected:
    bool AcceptsInput(LONG in) const override { return in == kColorRgb555 || in == kColorRgb565; }
    void RunChannel(int op, bool grey) override;

    CMemoryMap mColumnMap;
    CMemoryMap mRowMap;
    SHORT mInputLineSize = 0;
};

// 8-bit palette in (100).
class CRgb8toRgbVideoScaler : public CRgbOutputScaler {
public:
    void SetPalette(BYTE r, BYTE g, BYTE b, BYTE index) override;
    void InitializeXMaps() override;
    void InitializeYMaps() override;
    QV_RGB_CHANNEL_OPERATIONS()

protected:
    bool AcceptsInput(LONG in) const override { return in == kColorRgb8; }
    void RunChannel(int op, bool grey) override;

    BYTE mRed[256] = {};
    BYTE mGreen[256] = {};
    BYTE mBlue[256] = {};
    BYTE mGrey[256] = {};
    CMemoryMap mColumnMap;
    CMemoryMap mRowMap;
    SHORT mInputLineSize = 0;
};

// YUV and luma in (200 to 210 but the numbered-only 202, 203, 206; 1000).
class CYuvtoRgbVideoScaler : public CRgbOutputScaler {
public:
    void InitializeInputOffset() override;
    void InitializeXMaps() override;
    void InitializeYMaps() override;
    // A luma-only input: R = G = B = the grey value of Y, in every format.
    virtual void ScaleSelfYtoRgb();
    QV_RGB_CHANNEL_OPERATIONS(Yuvto)

protected:
    bool AcceptsInput(LONG in) const override;
    void RunChannel(int op, bool grey) override;

    CMemoryMap mYColumnMap, mYRowMap;
    CMemoryMap mUColumnMap, mURowMap;
    CMemoryMap mVColumnMap, mVRowMap;
    BYTE mInY = 0, mInU = 0, mInV = 0;
};
