/*
 * Scales pictures into YUV, luma and luma-in-RGB outputs by picking one input sample per output
 * sample, with an optional mask and a grey mode. Each scaler's Run wraps the input planes and
 * their maps in a small reader, builds a TYuvTarget and calls RunLayout, which turns the grey and
 * mask flags into template arguments and picks the loop for the layout. The loops select a row in
 * the reader and then ask for samples by output column, so they don't depend on the input format.
 * Offsets and maps must be set up before Run, which takes them as they are.
 */
#include "basicutils/video/YuvOutputScalers.h"

#include "basicutils/video/ScalerLoops.h"

#include <cstdlib>

#include <emmintrin.h>

using namespace ScalerLoops;

namespace {

// The output planes of one conversion.
struct TYuvTarget {
    // These already point at the component's byte within the first pixel, so the loops add only
    // line sizes and steps. The luma layouts leave u and v unused.
    BYTE *y, *u, *v;
    LONG ly, lu, lv;
    // Distance in bytes between neighbouring samples; v steps by bu as well, so both chroma
    // components need the same spacing.
    int by, bu;
    BYTE greyU, greyV;
    WORD w, h;
};

// No mask means every pixel passes. Otherwise the output column goes through the column table
// first, because the mask needn't have the width of the output.
inline bool Pass(const BYTE* mask, const LONG* columns, int j) { return !mask || mask[columns[j]]; }

template <bool Grey, bool Masked, class R>
void RunYuv444(CVideoScaler& s, const R& reader, const TYuvTarget& t) {
    R rd = reader; // kept in registers: the stores cannot alias a local
    const LONG* mc = s.GetMaskColumns();
    for (WORD i = 0; i < t.h; ++i) {
        rd.RowY(i);
        rd.RowC(i);
        const BYTE* m = Masked ? s.GetMaskRow(i) : nullptr;
        BYTE* y = t.y + static_cast<LONGLONG>(i) * t.ly;
        BYTE* u = t.u + static_cast<LONGLONG>(i) * t.lu;
        BYTE* v = t.v + static_cast<LONGLONG>(i) * t.lv;
        for (WORD j = 0; j < t.w; ++j, y += t.by, u += t.bu, v += t.bu) {
            const bool pass = Pass(m, mc, j);
            if (pass)
                *y = rd.Y(j);
            // Grey chroma is written for every pixel, whether the mask passes it or not; the mask
            // holds back only the luma in this mode.
            if (Grey) {
                *u = t.greyU;
                *v = t.greyV;
            } else if (pass) {
                *u = rd.U(j);
                *v = rd.V(j);
            }
        }
    }
}

template <bool Grey, bool Masked, class R>
void RunYuv422(CVideoScaler& s, const R& reader, const TYuvTarget& t) {
    R rd = reader; // kept in registers: the stores cannot alias a local
    const LONG* mc = s.GetMaskColumns();
    // Only whole pairs are written: with a width of 5 there are two pairs, and column 4 keeps its
    // old content.
    const WORD pairs = static_cast<WORD>(t.w / 2);
    for (WORD i = 0; i < t.h; ++i) {
        rd.RowY(i);
        rd.RowC(i);
        const BYTE* m = Masked ? s.GetMaskRow(i) : nullptr;
        BYTE* y = t.y + static_cast<LONGLONG>(i) * t.ly;
        BYTE* u = t.u + static_cast<LONGLONG>(i) * t.lu;
        BYTE* v = t.v + static_cast<LONGLONG>(i) * t.lv;
        for (WORD k = 0; k < pairs; ++k, y += 2 * t.by, u += t.bu, v += t.bu) {
            const WORD j = static_cast<WORD>(2 * k);
            // The first pixel's mask value also decides for the chroma that both pixels share; the
            // second pixel's value decides only for its own luma.
            const bool pass = Pass(m, mc, j);
            if (pass)
                y[0] = rd.Y(j);
            if (Pass(m, mc, j + 1))
                y[t.by] = rd.Y(static_cast<WORD>(j + 1));
            if (Grey) {
                *u = t.greyU;
                *v = t.greyV;
            } else if (pass) {
                *u = rd.U(k);
                *v = rd.V(k);
            }
        }
    }
}

template <bool Masked, class R>
void RunLumaRow(CVideoScaler& s, const R& reader, BYTE* y, WORD i, WORD count, int step) {
    // A local copy: the byte stores below cannot alias it, so its pointers stay in registers.
    R rd = reader;
    rd.RowY(i);
    const BYTE* m = Masked ? s.GetMaskRow(i) : nullptr;
    const LONG* mc = s.GetMaskColumns();
    for (WORD j = 0; j < count; ++j, y += step)
        if (Pass(m, mc, j))
            *y = rd.Y(j);
}

// Declared ahead of its definition so that the overloads for it can stand before RunPlanar. For a
// TBgrInReader they are the more specialized match, so the same call there picks them over the
// general row functions.
template <int Bytes> struct TBgrInReader;

// Unmasked rows of contiguous luma go four samples at a time.
template <bool Masked, int Bytes>
void RunLumaRow(CVideoScaler& s, const TBgrInReader<Bytes>& reader, BYTE* y, WORD i, WORD count, int step) {
    TBgrInReader<Bytes> rd = reader;
    rd.RowY(i);
    const BYTE* m = Masked ? s.GetMaskRow(i) : nullptr;
    const LONG* mc = s.GetMaskColumns();
    WORD j = 0;
    // Y4 stores four adjacent bytes without asking the mask, so it fits only unmasked rows with a
    // step of 1. A count of 10 takes columns 0 to 7 here and leaves 8 and 9 to the loop below.
    if (!Masked && step == 1)
        for (; j + 4 <= count; j = WORD(j + 4))
            rd.Y4(j, y + j);
    for (; j < count; ++j)
        if (Pass(m, mc, j))
            y[j * step] = rd.Y(j);
}

template <bool Masked, class R>
void RunChromaRow(CVideoScaler& s, const R& reader, BYTE* u, BYTE* v, WORD i, WORD count, int d,
                  int chromaColumn) {
    R rd = reader;
    rd.RowC(i);
    // A block takes its mask value from one pixel in its first row. With d = 2 and chromaColumn =
    // 1, chroma sample 3 of row 2 looks at output row 4, column 7.
    const BYTE* m = Masked ? s.GetMaskRow(static_cast<WORD>(d * i)) : nullptr;
    const LONG* mc = s.GetMaskColumns();
    for (WORD j = 0; j < count; ++j) {
        if (Masked && !Pass(m, mc, d * j + chromaColumn))
            continue;
        u[j] = rd.U(j);
        v[j] = rd.V(j);
    }
}

// Unmasked chroma rows go four blocks at a time.
template <bool Masked, int Bytes>
void RunChromaRow(CVideoScaler& s, const TBgrInReader<Bytes>& reader, BYTE* u, BYTE* v, WORD i, WORD count,
                  int d, int chromaColumn) {
    TBgrInReader<Bytes> rd = reader;
    rd.RowC(i);
    const BYTE* m = Masked ? s.GetMaskRow(static_cast<WORD>(d * i)) : nullptr;
    const LONG* mc = s.GetMaskColumns();
    WORD j = 0;
    // UV4 writes both planes for four blocks, which is possible only when no block can be skipped;
    // the loop after it finishes the last one to three.
    if (!Masked)
        for (; j + 4 <= count; j = WORD(j + 4))
            rd.UV4(j, u + j, v + j);
    for (; j < count; ++j) {
        if (Masked && !Pass(m, mc, d * j + chromaColumn))
            continue;
        u[j] = rd.U(j);
        v[j] = rd.V(j);
    }
}

// Planar 4:2:0 and 4:1:0: luma per row, chroma per block of d x d pixels
// from the chroma maps; the mask of a chroma sample is read at column
// d x j + chromaColumn of the block's first row. Each row of blocks follows
// its luma rows, while the picture rows both read are still in the cache.
template <bool Grey, bool Masked, class R>
void RunPlanar(CVideoScaler& s, R& rd, const TYuvTarget& t, int d, int chromaColumn) {
    // Partial blocks at the right and bottom edges get no chroma. For a 10 x 10 picture with d = 4
    // that leaves 2 x 2 blocks.
    const WORD blocksY = static_cast<WORD>(t.h / d), blocksX = static_cast<WORD>(t.w / d);
    // 4:2:0 writes row pairs and column pairs only; 4:1:0 writes every luma sample.
    const WORD lumaRows = d == 2 ? static_cast<WORD>(2 * blocksY) : t.h;
    const WORD lumaColumns = d == 2 ? static_cast<WORD>(2 * blocksX) : t.w;
    WORD row = 0;
    for (WORD i = 0; i < blocksY; ++i) {
        // Stops at the end of the current block row, so row carries over from one block row to the
        // next and no luma row is done twice.
        for (; row < lumaRows && row < d * (i + 1); ++row)
            RunLumaRow<Masked>(s, rd, t.y + static_cast<LONGLONG>(row) * t.ly, row, lumaColumns, 1);
        BYTE* u = t.u + static_cast<LONGLONG>(i) * t.lu;
        BYTE* v = t.v + static_cast<LONGLONG>(i) * t.lv;
        if (Grey) {
            // Planar chroma is one byte per sample without gaps, so a grey row can be filled in
            // one go, again regardless of the mask.
            std::memset(u, t.greyU, blocksX);
            std::memset(v, t.greyV, blocksX);
        } else {
            RunChromaRow<Masked>(s, rd, u, v, i, blocksX, d, chromaColumn);
        }
    }
    // Luma rows below the last whole block, which exist only for 4:1:0: a height of 10 leaves rows
    // 8 and 9. For 4:2:0 the loop above has already reached lumaRows.
    for (; row < lumaRows; ++row)
        RunLumaRow<Masked>(s, rd, t.y + static_cast<LONGLONG>(row) * t.ly, row, lumaColumns, 1);
}

template <bool Masked, class R>
void RunLumaOutput(CVideoScaler& s, const R& reader, const TYuvTarget& t, bool twoBytes) {
    R rd = reader;
    const LONG* mc = s.GetMaskColumns();
    for (WORD i = 0; i < t.h; ++i) {
        rd.RowY(i);
        const BYTE* m = Masked ? s.GetMaskRow(i) : nullptr;
        BYTE* y = t.y + static_cast<LONGLONG>(i) * t.ly;
        for (WORD j = 0; j < t.w; ++j, y += t.by) {
            // A rejected pixel is left as it is, and a passed one changes only in the luma bytes,
            // so the other channels of an RGB output pixel keep their values.
            if (!Pass(m, mc, j))
                continue;
            const BYTE l = rd.Y(j);
            y[0] = l;
            if (twoBytes)
                y[1] = l;
        }
    }
}

template <bool Grey, bool Masked, class R>
void RunLayoutMasked(CVideoScaler& s, R& rd, const TYuvTarget& t, TYuvLayout layout, int chromaColumn) {
    switch (layout) {
    case kLayoutYuv444:
        RunYuv444<Grey, Masked>(s, rd, t);
        break;
    case kLayoutYuv422:
        RunYuv422<Grey, Masked>(s, rd, t);
        break;
    case kLayoutYuv420Planar:
        RunPlanar<Grey, Masked>(s, rd, t, 2, chromaColumn);
        break;
    case kLayoutYuv9Planar:
        // 4:1:0 always reads the mask at the block's first column, whatever chromaColumn the
        // scaler passed.
        RunPlanar<Grey, Masked>(s, rd, t, 4, 0);
        break;
    // One byte per pixel and one channel of an RGB pixel share a loop; the step and start offset
    // in the target tell them apart. Grey makes no difference, since no chroma is written.
    case kLayoutLuma:
    case kLayoutLumaChannel:
        RunLumaOutput<Masked>(s, rd, t, false);
        break;
    case kLayoutLumaChannel2:
        RunLumaOutput<Masked>(s, rd, t, true);
        break;
    default:
        break;
    }
}

template <class R>
void RunLayout(CVideoScaler& s, R& rd, const TYuvTarget& t, TYuvLayout layout, bool grey, bool useMask,
               int chromaColumn) {
    // Decided once per picture, so the inner loops carry no test for the mode. With useMask false
    // every pixel is written even if a mask is set.
    const bool masked = useMask && s.HasMask();
    if (grey) {
        if (masked)
            RunLayoutMasked<true, true>(s, rd, t, layout, chromaColumn);
        else
            RunLayoutMasked<true, false>(s, rd, t, layout, chromaColumn);
    } else {
        if (masked)
            RunLayoutMasked<false, true>(s, rd, t, layout, chromaColumn);
        else
            RunLayoutMasked<false, false>(s, rd, t, layout, chromaColumn);
    }
}

// Every reader offers the same five calls: RowY before Y, and RowC before U and V, because the
// sample calls use the row selected last. Here each plane has its own maps, and py, pu and pv pick
// the component's byte within a packed pixel.
struct TYuvInReader {
    TPlane y, u, v;
    BYTE py, pu, pv;
    void RowY(WORD i) { y.Row(i); }
    void RowC(WORD i) {
        u.Row(i);
        v.Row(i);
    }
    BYTE Y(WORD j) const { return y.Ptr(j)[py]; }
    BYTE U(WORD j) const { return u.Ptr(j)[pu]; }
    BYTE V(WORD j) const { return v.Ptr(j)[pv]; }
};

struct TRgbInReader {
    TPlane y, c;
    TRgbPositions in;
    void RowY(WORD i) { y.Row(i); }
    void RowC(WORD i) { c.Row(i); }
    BYTE Y(WORD j) const {
        const BYTE* p = y.Ptr(j);
        return UColorSpace::RGBtoY(p[in.r], p[in.g], p[in.b]);
    }
    // Chroma comes from the single pixel that the chroma maps select, not from an average over the
    // block.
    BYTE U(WORD j) const {
        const BYTE* p = c.Ptr(j);
        return UColorSpace::RGBtoCb(p[in.r], p[in.g], p[in.b]);
    }
    BYTE V(WORD j) const {
        const BYTE* p = c.Ptr(j);
        return UColorSpace::RGBtoCr(p[in.r], p[in.g], p[in.b]);
    }
};

// Blue, green, red in that order (24- and 32-bit RGB): the positions are
// constants and the conversion is arithmetic, which keeps the loops free of
// table reads.
template <int Bytes> struct TBgrInReader {
    TPlane y, c;
    void RowY(WORD i) { y.Row(i); }
    void RowC(WORD i) { c.Row(i); }
    // Blue, green and red in the low three bytes; the fourth, when read, is weighed by nothing.
    static DWORD Pixel(const BYTE* p) {
        // Three-byte pixels are read as two bytes plus one, so the last pixel of a buffer isn't
        // read past its end. Bytes 1, 2, 3 become 0x030201, which relies on little-endian order.
        if (Bytes == 3)
            return DWORD(ReadWord(p)) | DWORD(p[2]) << 16;
        DWORD v;
        std::memcpy(&v, p, 4);
        return v;
    }
    static int R(DWORD v) { return int((v >> 16) & 0xFF); }
    static int G(DWORD v) { return int((v >> 8) & 0xFF); }
    static int B(DWORD v) { return int(v & 0xFF); }
    BYTE Y(WORD j) const {
        const DWORD v = Pixel(y.Ptr(j));
        return UColorSpace::ComputeY(R(v), G(v), B(v));
    }
    BYTE U(WORD j) const {
        const DWORD v = Pixel(c.Ptr(j));
        return UColorSpace::ComputeCb(R(v), G(v), B(v));
    }
    BYTE V(WORD j) const {
        const DWORD v = Pixel(c.Ptr(j));
        return UColorSpace::ComputeCr(R(v), G(v), B(v));
    }
    // Four pixels' 16-bit channels weighed and summed in 32-bit lanes: the scalar form's sums, exactly.
    static __m128i Weigh4(const __m128i& pixels, const __m128i& weights, int bias) {
        const __m128i zero = _mm_setzero_si128();
        // Widening gives each pixel four words: blue, green, red and the unused byte. The
        // multiply-add then leaves two sums per pixel. For blue 10, green 20, red 30 with the luma
        // weights these are 2830 and 1980; with the bias that makes 8906, and the shift leaves 34.
        // The casts to float change no bits; they only give access to a shuffle that takes lanes
        // from two registers.
        const __m128 lo = _mm_castsi128_ps(_mm_madd_epi16(_mm_unpacklo_epi8(pixels, zero), weights));
        const __m128 hi = _mm_castsi128_ps(_mm_madd_epi16(_mm_unpackhi_epi8(pixels, zero), weights));
        // Each pixel's blue-and-green and red parts, side by side, added.
        const __m128i sum = _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0))),
                                          _mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1))));
        return _mm_srai_epi32(_mm_add_epi32(sum, _mm_set1_epi32(bias)), 8);
    }
    static void Store4(const __m128i& values, BYTE* out) {
        // Both packing steps saturate, but the weighted results lie within 16..240 and pass
        // unchanged. Exactly four bytes are written, so the end of a row isn't overrun.
        const __m128i words = _mm_packs_epi32(values, values);
        const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        std::memcpy(out, &bytes, 4);
    }
    static __m128i Load4(const TPlane& plane, WORD j) {
        // Each pixel is fetched through the column map, since scaling can make the four repeat or
        // lie apart in the input.
        return _mm_setr_epi32(int(Pixel(plane.Ptr(j))), int(Pixel(plane.Ptr(WORD(j + 1)))),
                              int(Pixel(plane.Ptr(WORD(j + 2)))), int(Pixel(plane.Ptr(WORD(j + 3)))));
    }
    // Four luma samples at once.
    void Y4(WORD j, BYTE* out) const {
        // The weights follow the byte order in memory, blue, green, red; the zero cancels the
        // fourth byte, whatever it holds.
        Store4(Weigh4(Load4(y, j), _mm_setr_epi16(25, 129, 66, 0, 25, 129, 66, 0), 4096), out);
    }
    // Four chroma pairs at once.
    void UV4(WORD j, BYTE* u, BYTE* v) const {
        // One load serves both planes, where the scalar U and V each fetch the pixel again.
        const __m128i pixels = Load4(c, j);
        Store4(Weigh4(pixels, _mm_setr_epi16(112, -74, -38, 0, 112, -74, -38, 0), 32768), u);
        Store4(Weigh4(pixels, _mm_setr_epi16(-18, -94, 112, 0, -18, -94, 112, 0), 32768), v);
    }
};

struct TRgb16InReader {
    TPlane y, c;
    TRgb16Masks m;
    explicit TRgb16InReader(LONG in) : m(in) {}
    void RowY(WORD i) { y.Row(i); }
    void RowC(WORD i) { c.Row(i); }
    BYTE Y(WORD j) const { return m.Luma(ReadWord(y.Ptr(j))); }
    BYTE U(WORD j) const { return m.Cb(ReadWord(c.Ptr(j))); }
    BYTE V(WORD j) const { return m.Cr(ReadWord(c.Ptr(j))); }
};

// The pixel is only an index; the colour arithmetic was done when the palette was set, so a sample
// costs one table read per component.
struct TPaletteInReader {
    TPlane y, c;
    const BYTE *tY, *tCb, *tCr;
    void RowY(WORD i) { y.Row(i); }
    void RowC(WORD i) { c.Row(i); }
    BYTE Y(WORD j) const { return tY[y.At(j)]; }
    BYTE U(WORD j) const { return tCb[c.At(j)]; }
    BYTE V(WORD j) const { return tCr[c.At(j)]; }
};

// The last digit is limited to 0..3 within each group of ten: 2012 is accepted and 2015 isn't.
bool IsLumaChannelFormat(LONG c) { return c >= 2000 && c <= 2033 && (c % 10) <= 3; }

} // namespace

// CYuvOutputScaler

TYuvLayout CYuvOutputScaler::LayoutFor(LONG out) {
    switch (out) {
    case kColorAyuv:
        return kLayoutYuv444;
    case kColorUyvy:
    case kColorYuy2:
    case kColorYvyu:
        return kLayoutYuv422;
    case kColorIyuv:
    case kColorYv12:
    case kColorI420:
        return kLayoutYuv420Planar;
    case kColorYvu9:
        return kLayoutYuv9Planar;
    case kColorLuma:
        return kLayoutLuma;
    default:
        // The last digit selects the channel, and 3 stands for green and blue together, hence the
        // layout that writes two bytes.
        if (IsLumaChannelFormat(out))
            return (out % 10) == 3 ? kLayoutLumaChannel2 : kLayoutLumaChannel;
        return kLayoutNone;
    }
}

bool CYuvOutputScaler::CanScale() const {
    return AcceptsInput(GetInputColor()) && LayoutFor(mOutputColor) != kLayoutNone;
}

void CYuvOutputScaler::InitializeOutputOffset() {
    const LONG out = mOutputColor;
    if (IsLumaChannelFormat(out)) {
        // Layout 2 holds red, green, blue in bytes 3, 2, 1; the others in 2, 1, 0.
        // Channel 3 (green and blue) starts at the blue byte.
        static const BYTE red0[] = {2, 1, 0, 0};
        // For 2021 the tens digit 2 gives a shift of 1 and the last digit 1 gives offset 1, so the
        // luma goes to byte 2, the green one in that layout.
        const BYTE shift = ((out / 10) % 10) == 2 ? 1 : 0;
        mYOffset = static_cast<BYTE>(red0[out % 10] + shift);
        mUOffset = mVOffset = 0;
    } else {
        YuvPositions(out, mYOffset, mUOffset, mVOffset);
    }
    mOutputYBytePerPixel = GetOutputYBytePerPixel();
    mOutputUBytePerPixel = GetOutputUBytePerPixel();
    mOutputYLineSize = GetOutputYLineSize();
    mOutputULineSize = GetOutputULineSize();
    mOutputVLineSize = GetOutputVLineSize();
}

namespace {

TYuvTarget MakeTarget(const CVideoScaler& s, BYTE yOff, BYTE uOff, BYTE vOff) {
    TYuvTarget t;
    t.y = s.GetOutputYDataStart() + yOff;
    BYTE* u = s.GetOutputUDataStart();
    BYTE* v = s.GetOutputVDataStart();
    // A missing plane stays null instead of turning into a small non-null address. The luma plane
    // isn't tested and must be present.
    t.u = u ? u + uOff : nullptr;
    t.v = v ? v + vOff : nullptr;
    t.ly = s.GetOutputYLineSize();
    t.lu = s.GetOutputULineSize();
    t.lv = s.GetOutputVLineSize();
    t.by = s.GetOutputYBytePerPixel();
    t.bu = s.GetOutputUBytePerPixel();
    t.greyU = s.GetGreyU();
    t.greyV = s.GetGreyV();
    t.w = s.GetOutputWidth();
    t.h = s.GetOutputHeight();
    return t;
}

} // namespace

// CYuvVideoScaler

bool CYuvVideoScaler::AcceptsInput(LONG in) const { return IsYuvInput(in); }

void CYuvVideoScaler::InitializeInputOffset() { YuvPositions(GetInputColor(), mInY, mInU, mInV); }

void CYuvVideoScaler::InitializeXMaps() {
    CVideoScaler::InitializeXMaps();
    // Each plane is mapped between its own input and output sizes, so input and output may differ
    // in chroma subsampling. The last argument is the byte step between samples of that plane.
    mYColumnMap.Set(GetInputYWidth(), GetOutputYWidth(), GetInputYBytePerPixel());
    mUColumnMap.Set(GetInputUWidth(), GetOutputUWidth(), GetInputUBytePerPixel());
    mVColumnMap.Set(GetInputVWidth(), GetOutputVWidth(), GetInputVBytePerPixel());
}

void CYuvVideoScaler::InitializeYMaps() {
    CVideoScaler::InitializeYMaps();
    mYRowMap.Set(GetInputYHeight(), GetOutputYHeight(), GetInputYLineSize());
    mURowMap.Set(GetInputUHeight(), GetOutputUHeight(), GetInputULineSize());
    mVRowMap.Set(GetInputVHeight(), GetOutputVHeight(), GetInputVLineSize());
}

void CYuvVideoScaler::Run(TYuvLayout layout, bool grey) {
    const LONG in = GetInputColor();
    // The copy below takes the start address back from the map, so it has to be set before that
    // branch.
    mYRowMap.SetStart(GetInputYDataStart());
    // Whole rows can be copied only if format and width match and nothing is masked or greyed. The
    // heights may differ, because the row table still chooses the source rows. Planar layouts are
    // excluded, as copying the luma rows would leave their chroma planes unwritten.
    if (!grey && in == mOutputColor && mInputWidth == mOutputWidth && !mMask &&
        (layout == kLayoutYuv444 || layout == kLayoutYuv422)) {
        // The area's own bytes: the padding of a YUV row lies after the picture, not the area.
        const LONG n = static_cast<LONG>(GetInputYBytePerPixel()) * mInputWidth;
        CopyRows(*this, mYRowMap.GetStart(), mYRowMap.GetTable(), 0, n, GetOutputYDataStart(),
                 mOutputYLineSize, 0, n, n, n);
        return;
    }
    TYuvInReader rd;
    rd.y.Set(GetInputYDataStart(), mYRowMap, mYColumnMap);
    rd.u.Set(GetInputUDataStart(), mURowMap, mUColumnMap);
    rd.v.Set(GetInputVDataStart(), mVRowMap, mVColumnMap);
    rd.py = mInY;
    rd.pu = mInU;
    rd.pv = mInV;
    RunLayout(*this, rd, MakeTarget(*this, mYOffset, mUOffset, mVOffset), layout, grey, true, 1);
}

// CRgbInputYuvScaler

void CRgbInputYuvScaler::InitializeXMaps() {
    CVideoScaler::InitializeXMaps();
    mYColumnMap.Set(mInputWidth, GetOutputYWidth(), InputGap());
    // Chroma is picked straight from the full-size picture, so the map leads from input pixels to
    // output chroma samples. V shares the map and therefore has to have the same size as U.
    mCColumnMap.Set(mInputWidth, GetOutputUWidth(), InputGap());
}

void CRgbInputYuvScaler::InitializeYMaps() {
    CVideoScaler::InitializeYMaps();
    mYRowMap.Set(mInputHeight, GetOutputYHeight(), GetInputLineSize());
    mCRowMap.Set(mInputHeight, GetOutputUHeight(), GetInputLineSize());
}

// CRgbtoYuvVideoScaler

void CRgbtoYuvVideoScaler::InitializeInputOffset() {
    const TRgbPositions in = InputRgbPositions(GetInputColor());
    mInR = static_cast<BYTE>(in.r);
    mInG = static_cast<BYTE>(in.g);
    mInB = static_cast<BYTE>(in.b);
}

void CRgbtoYuvVideoScaler::Run(TYuvLayout layout, bool grey) {
    // Blue, green, red order gets the readers with constant positions and the four-at-a-time
    // loops; other orders go through TRgbInReader, which looks the positions up for each sample.
    if (mInR == 2 && mInG == 1 && mInB == 0) {
        if (GetInputBytePerPixel() == 4)
            RunBgr<TBgrInReader<4>>(layout, grey);
        else
            RunBgr<TBgrInReader<3>>(layout, grey);
        return;
    }
    TRgbInReader rd;
    rd.y.Set(GetInputDataStart(), mYRowMap, mYColumnMap);
    rd.c.Set(GetInputDataStart(), mCRowMap, mCColumnMap);
    rd.in = {mInR, mInG, mInB};
    RunLayout(*this, rd, MakeTarget(*this, mYOffset, mUOffset, mVOffset), layout, grey, true, 0);
}

template <class R> void CRgbtoYuvVideoScaler::RunBgr(TYuvLayout layout, bool grey) {
    R rd;
    rd.y.Set(GetInputDataStart(), mYRowMap, mYColumnMap);
    rd.c.Set(GetInputDataStart(), mCRowMap, mCColumnMap);
    RunLayout(*this, rd, MakeTarget(*this, mYOffset, mUOffset, mVOffset), layout, grey, true, 0);
}

// CRgb16toYuvVideoScaler

void CRgb16toYuvVideoScaler::Run(TYuvLayout layout, bool grey) {
    // The reader needs the input format up front, because the masks and shifts that split a pixel
    // depend on it.
    TRgb16InReader rd(GetInputColor());
    rd.y.Set(GetInputDataStart(), mYRowMap, mYColumnMap);
    rd.c.Set(GetInputDataStart(), mCRowMap, mCColumnMap);
    // In grey the luma goes into one byte of a luma-channel pixel, also for 20x3.
    if (grey && layout == kLayoutLumaChannel2)
        layout = kLayoutLumaChannel;
    RunLayout(*this, rd, MakeTarget(*this, mYOffset, mUOffset, mVOffset), layout, grey, true, 1);
}

// CRgb8toYuvVideoScaler

void CRgb8toYuvVideoScaler::SetPalette(BYTE r, BYTE g, BYTE b, BYTE index) {
    // Converts the entry once for all pixels that use it. This goes through the UColorSpace
    // tables, so they must be filled before a palette is set; entries never set stay zero in all
    // three arrays.
    mY[index] = UColorSpace::RGBtoY(r, g, b);
    mCb[index] = UColorSpace::RGBtoCb(r, g, b);
    mCr[index] = UColorSpace::RGBtoCr(r, g, b);
}

void CRgb8toYuvVideoScaler::Run(TYuvLayout layout, bool grey) {
    TPaletteInReader rd;
    rd.y.Set(GetInputDataStart(), mYRowMap, mYColumnMap);
    rd.c.Set(GetInputDataStart(), mCRowMap, mCColumnMap);
    rd.tY = mY;
    rd.tCb = mCb;
    rd.tCr = mCr;
    // As with 16-bit input, grey writes a single byte: for 2003 the offset is 0, so only the blue
    // byte gets the luma.
    if (grey && layout == kLayoutLumaChannel2)
        layout = kLayoutLumaChannel;
    // The false argument turns the mask off for palette input, so every output pixel is written
    // even when a mask is set.
    RunLayout(*this, rd, MakeTarget(*this, mYOffset, mUOffset, mVOffset), layout, grey, false, 0);
}
