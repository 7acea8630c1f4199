/*
 * Converts scaled pictures to RGB555 or RGB565 words. The InitializeXMaps and InitializeYMaps
 * overrides build maps from output pixel to input sample; Run then picks a conversion by format
 * and grey setting. Except for the same-width copy, a conversion ends in RunWords, which walks the
 * output area, applies the mask and asks a small function for one word per pixel. RunMapped feeds
 * it from a single plane, while the YUV scaler moves three planes together. The maps must be built
 * before Run, and input addresses are fetched anew on each pass.
 */
#include "basicutils/video/Rgb16OutputScalers.h"

#include "basicutils/video/ScalerLoops.h"

#include <cstdlib>

using namespace ScalerLoops;

namespace {

// Writes one word per output pixel of the area; pixel(j) gives the word of
// output column j of the current row.
template <class Row, class Pixel> void RunWords(CVideoScaler& s, bool useMask, Row row, Pixel pixel) {
    BYTE* out = s.GetOutputDataStart();
    const LONG line = s.GetOutputLineSize();
    const LONG* mc = s.GetMaskColumns();
    for (WORD i = 0; i < s.GetOutputHeight(); ++i, out += line) {
        // This comes first because pixel(j) reads from the row it selects; pixel(j) is not called
        // for masked-out pixels.
        row(i);
        const BYTE* m = useMask ? s.GetMaskRow(i) : nullptr;
        BYTE* p = out;
        for (WORD j = 0; j < s.GetOutputWidth(); ++j, p += 2)
            if (!m || m[mc[j]])
                WriteWord(p, pixel(j));
    }
}

// Words from the input sample mapped to each output pixel; convert takes
// the address of the sample.
template <class Convert>
void RunMapped(CVideoScaler& s, const CMemoryMap& rows, const CMemoryMap& columns, bool useMask,
               Convert convert) {
    TPlane p;
    p.Set(s.GetInputDataStart(), rows, columns);
    RunWords(
        s, useMask, [&](WORD i) { p.Row(i); }, [&](WORD j) { return convert(p.Ptr(j)); });
}

} // namespace

bool CRgb16OutputScaler::CanScale() const {
    // Since only two output formats pass, the Run methods can treat whatever is not 555 as 565.
    return AcceptsInput(GetInputColor()) && (mOutputColor == kColorRgb555 || mOutputColor == kColorRgb565);
}

// CRgb16VideoScaler

void CRgb16VideoScaler::InitializeXMaps() {
    CVideoScaler::InitializeXMaps();
    mColumnMap.Set(mInputWidth, mOutputWidth, 2);
}

void CRgb16VideoScaler::InitializeYMaps() {
    CVideoScaler::InitializeYMaps();
    mRowMap.Set(mInputHeight, mOutputHeight, GetInputLineSize());
}

void CRgb16VideoScaler::Run(bool grey) {
    if (grey) {
        // The grey branch looks only at the output format. The methods take their masks from the
        // input colour, so despite its name GreyScaleSelfRgb555toRgb565 also serves RGB565 input
        // with RGB565 output.
        if (mOutputColor == kColorRgb565)
            GreyScaleSelfRgb555toRgb565();
        else
            GreyScaleSelfRgb565toRgb555();
    } else if (GetInputColor() == mOutputColor) {
        ColorScaleSelfRgb16Copy();
    } else if (GetInputColor() == kColorRgb555) {
        ColorScaleSelfRgb555toRgb565();
    } else {
        ColorScaleSelfRgb565toRgb555();
    }
}

void CRgb16VideoScaler::ColorScaleSelfRgb16Copy() {
    // Equal widths need no column mapping, so rows are copied whole; CopyRows still gets the row
    // table because the heights may differ.
    if (mInputWidth == mOutputWidth) {
        // The sign of the line size gives only a direction; the copy needs a plain byte count.
        const LONG n = std::abs(static_cast<LONG>(GetInputProcessingAreaLineSize()));
        mRowMap.SetStart(GetInputDataStart());
        CopyRows(*this, mRowMap.GetStart(), mRowMap.GetTable(), 0, n, GetOutputDataStart(),
                 GetOutputLineSize(), 0, n, n, n);
        return;
    }
    RunMapped(*this, mRowMap, mColumnMap, true, [](const BYTE* p) { return ReadWord(p); });
}

void CRgb16VideoScaler::ColorScaleSelfRgb555toRgb565() {
    RunMapped(*this, mRowMap, mColumnMap, true, [](const BYTE* p) {
        const WORD w = ReadWord(p);
        // The shift moves red and green up one place, and 0xFFC0 clears the bit that blue leaves
        // in green's lowest place. White 0x7FFF becomes 0xFFDF, so green reaches 62 of 63.
        return static_cast<WORD>(((w << 1) & 0xFFC0) | (w & 0x001F));
    });
}

void CRgb16VideoScaler::ColorScaleSelfRgb565toRgb555() {
    const WORD keep = static_cast<WORD>(UColorSpace::sRGB555RMask | UColorSpace::sRGB555GMask);
    RunMapped(*this, mRowMap, mColumnMap, true, [keep](const BYTE* p) {
        const WORD w = ReadWord(p);
        // Green loses its lowest bit, which the shift drops into blue's range and keep removes:
        // 0x07E0 becomes 0x03F0, then 0x03E0.
        return static_cast<WORD>(((w >> 1) & keep) | (w & 0x001F));
    });
}

void CRgb16VideoScaler::GreyScaleSelfRgb555toRgb565() {
    const TRgb16Masks m(GetInputColor());
    RunMapped(*this, mRowMap, mColumnMap, true, [&m](const BYTE* p) {
        const BYTE l = m.Luma(ReadWord(p));
        return UColorSpace::MakeRgb565(l, l, l);
    });
}

void CRgb16VideoScaler::GreyScaleSelfRgb565toRgb555() {
    const TRgb16Masks m(GetInputColor());
    RunMapped(*this, mRowMap, mColumnMap, true, [&m](const BYTE* p) {
        const BYTE l = m.Luma(ReadWord(p));
        return UColorSpace::MakeRgb555(l, l, l);
    });
}

// CRgbtoRgb16VideoScaler

void CRgbtoRgb16VideoScaler::InitializeInputOffset() {
    const TRgbPositions in = InputRgbPositions(GetInputColor());
    mInR = static_cast<BYTE>(in.r);
    mInG = static_cast<BYTE>(in.g);
    mInB = static_cast<BYTE>(in.b);
}

void CRgbtoRgb16VideoScaler::InitializeXMaps() {
    CVideoScaler::InitializeXMaps();
    mColumnMap.Set(mInputWidth, mOutputWidth, GetInputBytePerPixel());
}

void CRgbtoRgb16VideoScaler::InitializeYMaps() {
    CVideoScaler::InitializeYMaps();
    mRowMap.Set(mInputHeight, mOutputHeight, GetInputLineSize());
}

void CRgbtoRgb16VideoScaler::Run(bool grey) {
    if (Is555())
        Run555(grey);
    else
        Run565(grey);
}

namespace {

// Packs the mapped RGB pixel, or its luma as grey.
template <class Pack>
void RunRgbWords(CVideoScaler& s, const CMemoryMap& rows, const CMemoryMap& columns, BYTE r, BYTE g, BYTE b,
                 bool grey, Pack pack) {
    // Here r, g and b are byte positions inside the input pixel, not colours, so one routine
    // serves different channel orders; for grey the three channels get the same luma.
    RunMapped(s, rows, columns, true, [=](const BYTE* p) {
        if (grey) {
            const BYTE l = UColorSpace::RGBtoY(p[r], p[g], p[b]);
            return pack(l, l, l);
        }
        return pack(p[r], p[g], p[b]);
    });
}

} // namespace

void CRgbtoRgb16VideoScaler::Run555(bool grey) {
    RunRgbWords(*this, mRowMap, mColumnMap, mInR, mInG, mInB, grey, UColorSpace::MakeRgb555);
}

void CRgbtoRgb16VideoScaler::Run565(bool grey) {
    RunRgbWords(*this, mRowMap, mColumnMap, mInR, mInG, mInB, grey, UColorSpace::MakeRgb565);
}

// CYuvtoRgb16VideoScaler

bool CYuvtoRgb16VideoScaler::AcceptsInput(LONG in) const { return IsYuvInput(in); }

void CYuvtoRgb16VideoScaler::InitializeInputOffset() { YuvPositions(GetInputColor(), mInY, mInU, mInV); }

void CYuvtoRgb16VideoScaler::InitializeXMaps() {
    CVideoScaler::InitializeXMaps();
    // Each plane has its own map because chroma may have fewer samples. The three are stretched to
    // the same output width, so column j finds luma and chroma of the same spot: 320 luma and 160
    // chroma samples both spread over 640 columns.
    mColumnMap.Set(GetInputYWidth(), mOutputWidth, GetInputYBytePerPixel());
    mUColumnMap.Set(GetInputUWidth(), mOutputWidth, GetInputUBytePerPixel());
    mVColumnMap.Set(GetInputVWidth(), mOutputWidth, GetInputVBytePerPixel());
}

void CYuvtoRgb16VideoScaler::InitializeYMaps() {
    CVideoScaler::InitializeYMaps();
    mRowMap.Set(GetInputYHeight(), mOutputHeight, GetInputYLineSize());
    mURowMap.Set(GetInputUHeight(), mOutputHeight, GetInputULineSize());
    mVRowMap.Set(GetInputVHeight(), mOutputHeight, GetInputVLineSize());
}

void CYuvtoRgb16VideoScaler::Run(bool grey) {
    if (Is555())
        Run555(grey);
    else
        Run565(grey);
}

namespace {

template <class Pack>
void RunYuvWords(CVideoScaler& s, TPlane& y, TPlane& u, TPlane& v, BYTE py, BYTE pu, BYTE pv, bool grey,
                 Pack pack) {
    RunWords(
        s, true,
        [&](WORD i) {
            // The three rows advance together, since pixel j combines one sample from each plane.
            y.Row(i);
            u.Row(i);
            v.Row(i);
        },
        [&](WORD j) {
            const BYTE Y = y.Ptr(j)[py];
            // Grey needs luma alone, so the chroma samples are not read.
            if (grey) {
                const BYTE g = UColorSpace::GreytoColor(Y);
                return pack(g, g, g);
            }
            const BYTE U = u.Ptr(j)[pu], V = v.Ptr(j)[pv];
            return pack(UColorSpace::YCbCrtoR(Y, U, V), UColorSpace::YCbCrtoG(Y, U, V),
                        UColorSpace::YCbCrtoB(Y, U, V));
        });
}

} // namespace

void CYuvtoRgb16VideoScaler::Run555(bool grey) {
    TPlane y, u, v;
    y.Set(GetInputYDataStart(), mRowMap, mColumnMap);
    u.Set(GetInputUDataStart(), mURowMap, mUColumnMap);
    v.Set(GetInputVDataStart(), mVRowMap, mVColumnMap);
    RunYuvWords(*this, y, u, v, mInY, mInU, mInV, grey, UColorSpace::MakeRgb555);
}

void CYuvtoRgb16VideoScaler::Run565(bool grey) {
    TPlane y, u, v;
    y.Set(GetInputYDataStart(), mRowMap, mColumnMap);
    u.Set(GetInputUDataStart(), mURowMap, mUColumnMap);
    v.Set(GetInputVDataStart(), mVRowMap, mVColumnMap);
    RunYuvWords(*this, y, u, v, mInY, mInU, mInV, grey, UColorSpace::MakeRgb565);
}

// CRgb8toRgb16VideoScaler

void CRgb8toRgb16VideoScaler::SetPalette(BYTE r, BYTE g, BYTE b, BYTE index) {
    // Converting here leaves a single table lookup per pixel for Run. No flag is cleared, as the
    // maps do not depend on the palette; a new entry shows at the next pass.
    m565[index] = UColorSpace::MakeRgb565(r, g, b);
    m555[index] = UColorSpace::MakeRgb555(r, g, b);
    const BYTE l = UColorSpace::RGBtoY(r, g, b);
    mGrey565[index] = UColorSpace::MakeRgb565(l, l, l);
    mGrey555[index] = UColorSpace::MakeRgb555(l, l, l);
}

void CRgb8toRgb16VideoScaler::InitializeXMaps() {
    CVideoScaler::InitializeXMaps();
    mColumnMap.Set(mInputWidth, mOutputWidth, 1);
}

void CRgb8toRgb16VideoScaler::InitializeYMaps() {
    CVideoScaler::InitializeYMaps();
    mRowMap.Set(mInputHeight, mOutputHeight, GetInputLineSize());
}

void CRgb8toRgb16VideoScaler::Run(bool grey) {
    if (Is555())
        RunTable(grey ? mGrey555 : m555);
    else
        RunTable(grey ? mGrey565 : m565);
}

void CRgb8toRgb16VideoScaler::RunTable(const WORD* table) {
    // The false argument keeps RunWords from fetching mask rows, so the whole area is written. An
    // input byte of 7 yields table[7], the word SetPalette stored for index 7.
    RunMapped(*this, mRowMap, mColumnMap, false, [table](const BYTE* p) { return table[*p]; });
}
