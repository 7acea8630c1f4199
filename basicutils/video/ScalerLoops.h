#pragma once

// Per-pixel loops shared by the scaler families (private to this library).

#include "basicutils/video/CVideoScaler.h"
#include "basicutils/video/UColorSpace.h"

#include <cstring>

namespace ScalerLoops {

inline WORD ReadWord(const BYTE* p) {
    WORD w;
    std::memcpy(&w, p, 2);
    return w;
}

inline void WriteWord(BYTE* p, WORD w) { std::memcpy(p, &w, 2); }

// One plane of the input as walked through its row and column tables.
struct TPlane {
    const BYTE* start = nullptr;
    const LONG* rows = nullptr;
    const LONG* columns = nullptr;
    const BYTE* row = nullptr;
    void Set(const BYTE* s, const CResizeMap& rowMap, const CResizeMap& columnMap) {
        start = s;
        rows = rowMap.GetTable();
        columns = columnMap.GetTable();
    }
    void Row(WORD i) { row = start + rows[i]; }
    BYTE At(WORD j) const { return row[columns[j]]; }
    const BYTE* Ptr(WORD j) const { return row + columns[j]; }
};

// Masks and shifts of a 16-bit RGB layout (555 for 101, 565 otherwise),
// read from the shared tables at each conversion.
struct TRgb16Masks {
    WORD rm, gm, bm;
    BYTE rs, gs, bs;
    explicit TRgb16Masks(LONG format) {
        const bool is555 = (format == kColorRgb555);
        rm = is555 ? UColorSpace::sRGB555RMask : UColorSpace::sRGB565RMask;
        gm = is555 ? UColorSpace::sRGB555GMask : UColorSpace::sRGB565GMask;
        bm = is555 ? UColorSpace::sRGB555BMask : UColorSpace::sRGB565BMask;
        rs = is555 ? UColorSpace::sRGB555RShift : UColorSpace::sRGB565RShift;
        gs = is555 ? UColorSpace::sRGB555GShift : UColorSpace::sRGB565GShift;
        bs = is555 ? UColorSpace::sRGB555BShift : UColorSpace::sRGB565BShift;
    }
    BYTE R(WORD w) const { return UColorSpace::RGB16toR(w, rm, rs); }
    BYTE G(WORD w) const { return UColorSpace::RGB16toG(w, gm, gs); }
    BYTE B(WORD w) const { return UColorSpace::RGB16toB(w, bm, bs); }
    BYTE Luma(WORD w) const { return UColorSpace::RGB16toY(w, rm, rs, gm, gs, bm, bs); }
    BYTE Cb(WORD w) const { return UColorSpace::RGB16toCb(w, rm, rs, gm, gs, bm, bs); }
    BYTE Cr(WORD w) const { return UColorSpace::RGB16toCr(w, rm, rs, gm, gs, bm, bs); }
};

// The YUV layouts the scalers read: the numbered-only 202, 203 and 206 and
// values that are no format have no layout and are refused.
inline bool IsYuvInput(LONG in) {
    switch (in) {
    case kColorAyuv:
    case kColorUyvy:
    case kColorYuy2:
    case kColorYvyu:
    case kColorIyuv:
    case kColorYv12:
    case kColorYvu9:
    case kColorI420:
    case kColorLuma:
        return true;
    default:
        return false;
    }
}

// Byte positions of Y, U and V inside a pixel group of a YUV layout.
inline void YuvPositions(LONG format, BYTE& y, BYTE& u, BYTE& v) {
    switch (format) {
    case kColorAyuv:
        y = 1, u = 2, v = 3;
        break;
    case kColorUyvy:
        y = 1, u = 0, v = 2;
        break;
    case kColorYuy2:
        y = 0, u = 1, v = 3;
        break;
    case kColorYvyu:
        y = 0, u = 3, v = 1;
        break;
    default:
        y = u = v = 0;
        break;
    }
}

// The channel operations of RGB outputs: which bytes of a pixel are written.
enum TChannelOp { kOpNone = -1, kOpRgb, kOpR, kOpGB, kOpRg, kOpBg, kOpRb, kOpGb };

inline TChannelOp ChannelOpFor(LONG out) {
    if (out >= kColorRgb24 && out <= kColorRgb32)
        return kOpRgb;
    if (out < kColorChannelMix || out > kColorChannelMix + 35 || (out % 10) > 5)
        return kOpNone;
    static const TChannelOp ops[] = {kOpRg, kOpBg, kOpRb, kOpGb, kOpR, kOpGB};
    return ops[out % 10];
}

struct TRgbPositions {
    int r, g, b;
};

inline TRgbPositions OutputRgbPositions(LONG out) {
    if (out == kColorRgbx32)
        return {0, 1, 2};
    if (out == kColorXbgr32 || (out >= 3020 && out <= 3029))
        return {3, 2, 1};
    return {2, 1, 0};
}

inline TRgbPositions InputRgbPositions(LONG in) {
    if (in == kColorRgbx32)
        return {0, 1, 2};
    if (in == kColorXbgr32)
        return {3, 2, 1};
    return {2, 1, 0};
}

template <int Op> inline void Put(BYTE* p, const TRgbPositions& o, BYTE r, BYTE g, BYTE b) {
    switch (Op) {
    case kOpRgb:
        p[o.r] = r;
        p[o.g] = g;
        p[o.b] = b;
        break;
    case kOpR:
        p[o.r] = r;
        break;
    case kOpGB:
        p[o.g] = g;
        p[o.b] = b;
        break;
    case kOpRg:
        p[o.r] = r;
        p[o.g] = static_cast<BYTE>(g >> 1);
        break;
    case kOpBg:
        p[o.g] = static_cast<BYTE>(p[o.g] + (g >> 1));
        p[o.b] = b;
        break;
    case kOpRb:
        p[o.r] = r;
        p[o.b] = static_cast<BYTE>(b >> 1);
        break;
    case kOpGb:
        p[o.g] = g;
        p[o.b] = static_cast<BYTE>(p[o.b] + (b >> 1));
        break;
    }
}

// Walks the output area of an RGB-writing scaler. The reader positions
// itself on output row i with Row(i) and gives red, green and blue (colour)
// or the luma (grey) of output column j.
template <int Op, bool Grey, class Reader>
void RunRgbOutput(CVideoScaler& s, const Reader& reader, bool useMask) {
    Reader rd = reader; // kept in registers: the stores cannot alias a local
    const TRgbPositions o = OutputRgbPositions(s.GetOutputColor());
    BYTE* out = s.GetOutputDataStart();
    const LONG line = s.GetOutputLineSize();
    const int step = s.GetOutputBytePerPixel();
    const WORD w = s.GetOutputWidth(), h = s.GetOutputHeight();
    const LONG* maskColumns = s.GetMaskColumns();
    for (WORD i = 0; i < h; ++i, out += line) {
        rd.Row(i);
        const BYTE* mask = useMask ? s.GetMaskRow(i) : nullptr;
        BYTE* p = out;
        for (WORD j = 0; j < w; ++j, p += step) {
            if (mask && !mask[maskColumns[j]])
                continue;
            if (Grey) {
                const BYTE l = rd.Luma(j);
                Put<Op>(p, o, l, l, l);
            } else {
                BYTE r, g, b;
                rd.Get(j, r, g, b);
                Put<Op>(p, o, r, g, b);
            }
        }
    }
}

template <bool Grey, class Reader> void RunRgbOp(int op, CVideoScaler& s, const Reader& rd, bool useMask) {
    switch (op) {
    case kOpRgb:
        RunRgbOutput<kOpRgb, Grey>(s, rd, useMask);
        break;
    case kOpR:
        RunRgbOutput<kOpR, Grey>(s, rd, useMask);
        break;
    case kOpGB:
        RunRgbOutput<kOpGB, Grey>(s, rd, useMask);
        break;
    case kOpRg:
        RunRgbOutput<kOpRg, Grey>(s, rd, useMask);
        break;
    case kOpBg:
        RunRgbOutput<kOpBg, Grey>(s, rd, useMask);
        break;
    case kOpRb:
        RunRgbOutput<kOpRb, Grey>(s, rd, useMask);
        break;
    case kOpGb:
        RunRgbOutput<kOpGb, Grey>(s, rd, useMask);
        break;
    default:
        break;
    }
}

// Copies whole rows: the length of the area's row, shortened to the bytes
// of the area when the padded length would run past either row's end.
inline void CopyRows(CVideoScaler& s, const BYTE* inStart, const LONG* rows, LONG inRowStartOffset,
                     LONG inRowBytes, BYTE* out, LONG outLine, LONG outRowStartOffset, LONG outRowBytes,
                     LONG areaBytes, LONG paddedBytes) {
    LONG n = paddedBytes;
    if (inRowStartOffset + n > inRowBytes || outRowStartOffset + n > outRowBytes)
        n = areaBytes;
    for (WORD i = 0; i < s.GetOutputHeight(); ++i, out += outLine)
        std::memcpy(out, inStart + rows[i], static_cast<size_t>(n));
}

} // namespace ScalerLoops
