/*
 * Scales RGB, palette and YUV pictures to 24- and 32-bit RGB, writing whole pixels or just some of
 * their colour bytes. The output format selects a channel operation, and RunChannel then fills a
 * small reader with the input start and the offset tables and passes it to the shared pixel loop.
 * That loop calls Row once per output row before it asks for pixels with Get or Luma. The
 * Initialize methods must have run first, the input offsets ahead of the maps, because the maps
 * are built from the pixel and line sizes.
 */
#include "basicutils/video/RgbOutputScalers.h"

#include "basicutils/video/ScalerLoops.h"

#include <cstdlib>

using namespace ScalerLoops;

namespace {

struct TRgbReader {
    TPlane p;
    TRgbPositions in;
    void Row(WORD i) { p.Row(i); }
    void Get(WORD j, BYTE& r, BYTE& g, BYTE& b) const {
        const BYTE* s = p.Ptr(j);
        r = s[in.r];
        g = s[in.g];
        b = s[in.b];
    }
    BYTE Luma(WORD j) const {
        const BYTE* s = p.Ptr(j);
        return UColorSpace::RGBtoY(s[in.r], s[in.g], s[in.b]);
    }
};

// Unpacks 16-bit words into colour bytes. The masks are picked from the input format at
// construction, so one reader serves one format.
struct TRgb16Reader {
    TPlane p;
    TRgb16Masks m;
    explicit TRgb16Reader(LONG in) : m(in) {}
    void Row(WORD i) { p.Row(i); }
    void Get(WORD j, BYTE& r, BYTE& g, BYTE& b) const {
        const WORD w = ReadWord(p.Ptr(j));
        r = m.R(w);
        g = m.G(w);
        b = m.B(w);
    }
    BYTE Luma(WORD j) const { return m.Luma(ReadWord(p.Ptr(j))); }
};

struct TPaletteReader {
    TPlane p;
    // Borrowed from the scaler, which must outlive the reader. Each table needs 256 entries, as
    // the index can be any byte value.
    const BYTE *red, *green, *blue, *grey;
    void Row(WORD i) { p.Row(i); }
    void Get(WORD j, BYTE& r, BYTE& g, BYTE& b) const {
        const BYTE index = p.At(j);
        r = red[index];
        g = green[index];
        b = blue[index];
    }
    BYTE Luma(WORD j) const { return grey[p.At(j)]; }
};

struct TYuvReader {
    TPlane y, u, v;
    // Byte positions of Y, U and V inside a pixel group, 1, 0 and 2 for kColorUyvy. Planar formats
    // have 0 for each, so packed and planar input share this code.
    BYTE py, pu, pv;
    void Row(WORD i) {
        y.Row(i);
        u.Row(i);
        v.Row(i);
    }
    void Get(WORD j, BYTE& r, BYTE& g, BYTE& b) const {
        const BYTE Y = y.Ptr(j)[py], U = u.Ptr(j)[pu], V = v.Ptr(j)[pv];
        r = UColorSpace::YCbCrtoR(Y, U, V);
        g = UColorSpace::YCbCrtoG(Y, U, V);
        b = UColorSpace::YCbCrtoB(Y, U, V);
    }
    // Gives Y as stored, whereas TGreyReader passes it through GreytoColor first.
    BYTE Luma(WORD j) const { return y.Ptr(j)[py]; }
};

// The grey value of Y in all three bytes: luma-only input.
struct TGreyReader {
    TPlane y;
    void Row(WORD i) { y.Row(i); }
    void Get(WORD j, BYTE& r, BYTE& g, BYTE& b) const { r = g = b = UColorSpace::GreytoColor(y.At(j)); }
    BYTE Luma(WORD j) const { return UColorSpace::GreytoColor(y.At(j)); }
};

} // namespace

// CRgbOutputScaler

bool CRgbOutputScaler::CanScale() const {
    // Both ends must fit: an accepted input still fails if the output has no channel operation, as
    // with channel mix formats whose last digit is 6 to 9.
    return AcceptsInput(GetInputColor()) && ChannelOpFor(mOutputColor) != kOpNone;
}

void CRgbOutputScaler::InitializeOutputOffset() {
    const TRgbPositions o = OutputRgbPositions(mOutputColor);
    mOutR = static_cast<BYTE>(o.r);
    mOutG = static_cast<BYTE>(o.g);
    mOutB = static_cast<BYTE>(o.b);
    mOutputBytePerPixel = GetOutputBytePerPixel();
    mOutputLineSize = GetOutputLineSize();
}

// An output without an operation is left untouched. For the mixed pairs the order of passes
// matters: kOpRg stores half of green and kOpBg adds its half to that, so 200 and then 100 give
// 100 + 50 = 150. Run the other way round, kOpRg would overwrite the sum. kOpRb and kOpGb share
// blue in the same way.
void CRgbOutputScaler::Dispatch(bool grey) {
    const TChannelOp op = ChannelOpFor(mOutputColor);
    if (op != kOpNone)
        RunChannel(op, grey);
}

// CRgbVideoScaler

void CRgbVideoScaler::InitializeInputOffset() {
    const TRgbPositions in = InputRgbPositions(GetInputColor());
    mInR = static_cast<BYTE>(in.r);
    mInG = static_cast<BYTE>(in.g);
    mInB = static_cast<BYTE>(in.b);
    mInputBytePerPixel = GetInputBytePerPixel();
    mInputLineSize = GetInputLineSize();
}

void CRgbVideoScaler::InitializeXMaps() {
    CVideoScaler::InitializeXMaps();
    // The reader adds these entries straight to a row pointer, so they must be byte offsets: pixel
    // 5 of a 24-bit row is at byte 15.
    mColumnMap.Set(mInputWidth, mOutputWidth, mInputBytePerPixel);
}

void CRgbVideoScaler::InitializeYMaps() {
    CVideoScaler::InitializeYMaps();
    mRowMap.Set(mInputHeight, mOutputHeight, mInputLineSize);
}

void CRgbVideoScaler::RunChannel(int op, bool grey) {
    mRowMap.SetStart(GetInputDataStart());
    // With equal formats and widths and no mask, rows can be copied whole. Heights may still
    // differ, since the row table picks the source row. Unlike the pixel loop, the copy also
    // carries the fourth byte of 32-bit pixels.
    if (op == kOpRgb && !grey && GetInputColor() == mOutputColor && mInputWidth == mOutputWidth && !mMask) {
        const LONG b = mInputBytePerPixel;
        const LONG padded = std::abs(static_cast<LONG>(GetInputProcessingAreaLineSize()));
        // The padded length is used only where it fits. Five 24-bit pixels padded to 16 bytes,
        // starting at pixel 3 of a 24-byte row, would reach 9 + 16 = 25, so just the 15 area bytes
        // are copied.
        CopyRows(*this, mRowMap.GetStart(), mRowMap.GetTable(), b * mInputX,
                 std::abs(static_cast<LONG>(GetInputLineSize())), GetOutputDataStart(), mOutputLineSize,
                 b * mOutputX, GetOutputLineSize(), b * mInputWidth, padded);
        return;
    }
    TRgbReader rd;
    rd.p.Set(mRowMap.GetStart(), mRowMap, mColumnMap);
    rd.in = {mInR, mInG, mInB};
    // The mask applies to whole pixels only; the channel subsets write the full output area.
    const bool useMask = (op == kOpRgb);
    if (grey)
        RunRgbOp<true>(op, *this, rd, useMask);
    else
        RunRgbOp<false>(op, *this, rd, useMask);
}

// CRgb16toRgbVideoScaler

void CRgb16toRgbVideoScaler::InitializeXMaps() {
    CVideoScaler::InitializeXMaps();
    mColumnMap.Set(mInputWidth, mOutputWidth, 2);
}

void CRgb16toRgbVideoScaler::InitializeYMaps() {
    CVideoScaler::InitializeYMaps();
    mInputLineSize = GetInputLineSize();
    mRowMap.Set(mInputHeight, mOutputHeight, mInputLineSize);
}

void CRgb16toRgbVideoScaler::RunChannel(int op, bool grey) {
    TRgb16Reader rd(GetInputColor());
    rd.p.Set(GetInputDataStart(), mRowMap, mColumnMap);
    const bool useMask = (op == kOpRgb);
    if (grey)
        RunRgbOp<true>(op, *this, rd, useMask);
    else
        RunRgbOp<false>(op, *this, rd, useMask);
}

// CRgb8toRgbVideoScaler

void CRgb8toRgbVideoScaler::SetPalette(BYTE r, BYTE g, BYTE b, BYTE index) {
    mRed[index] = r;
    mGreen[index] = g;
    mBlue[index] = b;
    // Worked out here once per entry, so that a grey run costs one lookup per pixel.
    mGrey[index] = UColorSpace::RGBtoY(r, g, b);
}

void CRgb8toRgbVideoScaler::InitializeXMaps() {
    CVideoScaler::InitializeXMaps();
    mColumnMap.Set(mInputWidth, mOutputWidth, 1);
}

void CRgb8toRgbVideoScaler::InitializeYMaps() {
    CVideoScaler::InitializeYMaps();
    mInputLineSize = GetInputLineSize();
    mRowMap.Set(mInputHeight, mOutputHeight, mInputLineSize);
}

void CRgb8toRgbVideoScaler::RunChannel(int op, bool grey) {
    TPaletteReader rd;
    rd.p.Set(GetInputDataStart(), mRowMap, mColumnMap);
    rd.red = mRed;
    rd.green = mGreen;
    rd.blue = mBlue;
    rd.grey = mGrey;
    if (grey)
        RunRgbOp<true>(op, *this, rd, false);
    else
        RunRgbOp<false>(op, *this, rd, false);
}

// CYuvtoRgbVideoScaler

bool CYuvtoRgbVideoScaler::AcceptsInput(LONG in) const { return IsYuvInput(in); }

void CYuvtoRgbVideoScaler::InitializeInputOffset() { YuvPositions(GetInputColor(), mInY, mInU, mInV); }

void CYuvtoRgbVideoScaler::InitializeXMaps() {
    CVideoScaler::InitializeXMaps();
    // Each plane is stretched from its own width to the same output width. With 640 output columns
    // and 320 U samples, U values are repeated.
    mYColumnMap.Set(GetInputYWidth(), mOutputWidth, GetInputYBytePerPixel());
    mUColumnMap.Set(GetInputUWidth(), mOutputWidth, GetInputUBytePerPixel());
    mVColumnMap.Set(GetInputVWidth(), mOutputWidth, GetInputVBytePerPixel());
}

void CYuvtoRgbVideoScaler::InitializeYMaps() {
    CVideoScaler::InitializeYMaps();
    mYRowMap.Set(GetInputYHeight(), mOutputHeight, GetInputYLineSize());
    mURowMap.Set(GetInputUHeight(), mOutputHeight, GetInputULineSize());
    mVRowMap.Set(GetInputVHeight(), mOutputHeight, GetInputVLineSize());
}

void CYuvtoRgbVideoScaler::ScaleSelfYtoRgb() {
    TGreyReader rd;
    rd.y.Set(GetInputYDataStart(), mYRowMap, mYColumnMap);
    RunRgbOutput<kOpRgb, false>(*this, rd, true);
}

void CYuvtoRgbVideoScaler::RunChannel(int op, bool grey) {
    // Luma input has no U or V to read, so it leaves before those planes are set up. Neither op
    // nor grey affects it: all three bytes are written, under the mask.
    if (GetInputColor() == kColorLuma) {
        ScaleSelfYtoRgb();
        return;
    }
    TYuvReader rd;
    rd.y.Set(GetInputYDataStart(), mYRowMap, mYColumnMap);
    rd.u.Set(GetInputUDataStart(), mURowMap, mUColumnMap);
    rd.v.Set(GetInputVDataStart(), mVRowMap, mVColumnMap);
    rd.py = mInY;
    rd.pu = mInU;
    rd.pv = mInV;
    // Here the mask also applies to the four mixed operations, unlike the RGB inputs above.
    const bool useMask = (op != kOpR && op != kOpGB);
    if (grey)
        RunRgbOp<true>(op, *this, rd, useMask);
    else
        RunRgbOp<false>(op, *this, rd, useMask);
}
