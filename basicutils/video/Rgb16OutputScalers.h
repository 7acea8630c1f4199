/*
 * Declares the scalers that write 16-bit RGB, with one class for each family of input format. The
 * colour and grey entry points both end in the virtual Run, whose flag tells them apart, while
 * AcceptsInput says which inputs a class takes. The base holds one column map and one row map, and
 * the YUV class adds pairs for U and V. The palette class keeps tables of finished words instead,
 * which SetPalette has to fill before a run.
 */
#pragma once

#include "basicutils/video/CVideoScaler.h"

// Base of the scalers to 16-bit RGB (101 and 102).
class CRgb16OutputScaler : public CVideoScaler {
public:
    void ColorScaleSelf() override { Run(false); }
    void GreyScaleScaleSelf() override { Run(true); }

protected:
    bool CanScale() const override;
    virtual bool AcceptsInput(LONG in) const = 0;
    virtual void Run(bool grey) = 0;
    // False covers every format other than 555, not just 565, so it settles the layout only once
    // the output is known to be one of the two.
    bool Is555() const { return mOutputColor == kColorRgb555; }

    CMemoryMap mColumnMap;
    CMemoryMap mRowMap;
};

// 16-bit RGB in: copies words or repacks them between 555 and 565.
class CRgb16VideoScaler : public CRgb16OutputScaler {
public:
    void InitializeXMaps() override;
    void InitializeYMaps() override;
    void ColorScaleSelfRgb16Copy();
    void ColorScaleSelfRgb555toRgb565();
    void ColorScaleSelfRgb565toRgb555();
    void GreyScaleSelfRgb555toRgb565();
    void GreyScaleSelfRgb565toRgb555();

protected:
    bool AcceptsInput(LONG in) const override { return in == kColorRgb555 || in == kColorRgb565; }
    void Run(bool grey) override;
};

// 24- and 32-bit RGB in.
class CRgbtoRgb16VideoScaler : public CRgb16OutputScaler {
public:
    void InitializeInputOffset() override;
    void InitializeXMaps() override;
    void InitializeYMaps() override;
    void ColorScaleSelfRgbtoRgb555() { Run555(false); }
    void ColorScaleSelfRgbtoRgb565() { Run565(false); }
    void GreyScaleSelfRgbtoRgb555() { Run555(true); }
    void GreyScaleSelfRgbtoRgb565() { Run565(true); }

protected:
    // Takes the whole number range from kColorRgb24 to kColorRgb32, both ends included, so a
    // format numbered between them is accepted as well.
    bool AcceptsInput(LONG in) const override { return in >= kColorRgb24 && in <= kColorRgb32; }
    void Run(bool grey) override;
    void Run555(bool grey);
    void Run565(bool grey);

    BYTE mInR = 0, mInG = 0, mInB = 0;
};

// YUV and luma in.
class CYuvtoRgb16VideoScaler : public CRgb16OutputScaler {
public:
    void InitializeInputOffset() override;
    void InitializeXMaps() override;
    void InitializeYMaps() override;
    void ColorScaleSelfYuvtoRgb555() { Run555(false); }
    void ColorScaleSelfYuvtoRgb565() { Run565(false); }
    void GreyScaleScaleSelfYuvtoRgb555() { Run555(true); }
    void GreyScaleScaleSelfYuvtoRgb565() { Run565(true); }

protected:
    bool AcceptsInput(LONG in) const override;
    void Run(bool grey) override;
    void Run555(bool grey);
    void Run565(bool grey);

    // U and V need maps of their own because a subsampled plane has fewer samples than the picture
    // has pixels: 4:2:0 video of 640 by 480 has 320 by 240 of each.
    CMemoryMap mUColumnMap, mURowMap;
    CMemoryMap mVColumnMap, mVRowMap;
    BYTE mInY = 0, mInU = 0, mInV = 0;
};

// 8-bit palette in: words looked up in tables filled by SetPalette.
class CRgb8toRgb16VideoScaler : public CRgb16OutputScaler {
public:
    void SetPalette(BYTE r, BYTE g, BYTE b, BYTE index) override;
    void InitializeXMaps() override;
    void InitializeYMaps() override;
    void ColorScaleSelfRgbtoRgb555() { RunTable(m555); }
    void ColorScaleSelfRgbtoRgb565() { RunTable(m565); }
    void GreyScaleSelfRgbtoRgb555() { RunTable(mGrey555); }
    void GreyScaleSelfRgbtoRgb565() { RunTable(mGrey565); }

protected:
    bool AcceptsInput(LONG in) const override { return in == kColorRgb8; }
    void Run(bool grey) override;
    void RunTable(const WORD* table);

    // A palette index is a byte, so 256 entries cover every value. An entry not yet set is the
    // word 0, which is black in both layouts.
    WORD m565[256] = {};
    WORD m555[256] = {};
    WORD mGrey565[256] = {};
    WORD mGrey555[256] = {};
};

// Declared 8-bit to 8-bit scaler without a conversion of its own.
class CRgb8VideoScaler : public CVideoScaler {
public:
    ~CRgb8VideoScaler() override = default;
};
