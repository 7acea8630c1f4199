/*
 * Converts pixels between RGB and Y, Cb, Cr in fixed-point integers, one sample at a time. The
 * table forms add one entry per component and a bias, shift the fraction away and pass the result
 * through a clamping table. The 16-bit formats first expand their bit fields to 8-bit components
 * and then take the same path. None of the inline functions tests whether the tables are filled,
 * so that has to happen before the first conversion.
 */
#pragma once

#include "basicutils/video/EColorFormat.h"

// Integer BT.601 arithmetic between 8-bit RGB and studio-range Y, Cb, Cr,
// 16-bit RGB packing, format predicates and byte sizes. The tables are read
// directly by the hot loops of other libraries, so they are public data.
class UColorSpace {
public:
    static bool Initialize();

    // The value is an index with no range check, so callers must keep it within what sCliping can
    // reach inside sClipingTable; a negative value works only because the pointer may lie past the
    // start of the table.
    static BYTE Limit(LONG v) { return sCliping[v]; }

    // The products carry 8 fraction bits, and 4096 is 16 x 256, the black level. White gives 255 x
    // 220 + 4096 = 60196, which shifts down to 235.
    static BYTE RGBtoY(BYTE r, BYTE g, BYTE b) {
        return Limit((sRedCy[r] + sGreenCy[g] + sBlueCy[b] + 4096) >> 8);
    }
    // 32768 is 128 x 256, the centre of the chroma range; it also keeps the sum positive when the
    // negative weights dominate.
    static BYTE RGBtoCb(BYTE r, BYTE g, BYTE b) {
        return Limit((sRedCb[r] + sGreenCb[g] + sBlueCb[b] + 32768) >> 8);
    }
    static BYTE RGBtoCr(BYTE r, BYTE g, BYTE b) {
        return Limit((sRedCr[r] + sGreenCr[g] + sBlueCr[b] + 32768) >> 8);
    }
    // The same values as the table forms, by arithmetic the compiler keeps in
    // registers: the tables are these products, and the sums stay inside
    // 16..240, where Limit changes nothing.
    static BYTE ComputeY(int r, int g, int b) { return BYTE((66 * r + 129 * g + 25 * b + 4096) >> 8); }
    // The weights of each chroma form add up to zero, so a grey with r == g == b gives exactly
    // 128. Pure blue gives 112 x 255 + 32768 = 61328, or 239 after the shift; yellow gives 4208,
    // or 16.
    static BYTE ComputeCb(int r, int g, int b) { return BYTE((-38 * r - 74 * g + 112 * b + 32768) >> 8); }
    static BYTE ComputeCr(int r, int g, int b) { return BYTE((112 * r - 94 * g - 18 * b + 32768) >> 8); }
    static void RGBtoYCbCr(const BYTE* rgb, BYTE* y, BYTE* cb, BYTE* cr);
    static void RGBtoYCbCr(const BYTE* rgb, WORD* y, WORD* cb, WORD* cr);
    static void RGBtoYCbCr(BYTE* pixels, DWORD length, DWORD count);

    // This direction carries 7 fraction bits, not 8. Y, Cb and Cr values that match no RGB colour
    // can push the sum outside 0..255, so the clamp is needed here.
    static BYTE YCbCrtoR(BYTE y, BYTE /*cb*/, BYTE cr) { return Limit((sY[y] + sCrRed[cr]) >> 7); }
    static BYTE YCbCrtoG(BYTE y, BYTE cb, BYTE cr) {
        return Limit((sY[y] + sCrGreen[cr] + sCbGreen[cb]) >> 7);
    }
    static BYTE YCbCrtoB(BYTE y, BYTE cb, BYTE /*cr*/) { return Limit((sY[y] + sCbBlue[cb]) >> 7); }
    static void YCbCrtoRGB(const BYTE* y, const BYTE* cb, const BYTE* cr, BYTE* rgb);
    static void YCbCrtoRGB2(const BYTE* y, const BYTE* cb, const BYTE* cr, BYTE* rgb);
    static void YCbCrtoRGB(BYTE* pixels, DWORD length, DWORD count);
    static BYTE GreytoColor(BYTE y) { return sGrey[y]; }

    // Drops the low three bits of each component and leaves bit 15 clear: 255, 128, 8 becomes 31,
    // 16, 1 and packs to 0x7E01.
    static WORD MakeRgb555(BYTE r, BYTE g, BYTE b) {
        return static_cast<WORD>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    }
    // Green keeps six bits here, so red moves up by one: 255, 128, 8 becomes 31, 32, 1 and packs
    // to 0xFC01.
    static WORD MakeRgb565(BYTE r, BYTE g, BYTE b) {
        return static_cast<WORD>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    }
    static BYTE RGB16toR(WORD p, WORD mask, BYTE shift) { return static_cast<BYTE>((p & mask) >> shift); }
    static BYTE RGB16toG(WORD p, WORD mask, BYTE shift) { return static_cast<BYTE>((p & mask) >> shift); }
    // Blue sits in the lowest bits and has to move up to fill a byte, so its shift goes left while
    // red and green shift right. The vacated low bits stay zero: a five-bit 31 shifted by 3 gives
    // 248, not 255.
    static BYTE RGB16toB(WORD p, WORD mask, BYTE shift) { return static_cast<BYTE>((p & mask) << shift); }
    static BYTE RGB16toY(WORD p, WORD rm, BYTE rs, WORD gm, BYTE gs, WORD bm, BYTE bs) {
        return RGBtoY(RGB16toR(p, rm, rs), RGB16toG(p, gm, gs), RGB16toB(p, bm, bs));
    }
    static BYTE RGB16toCb(WORD p, WORD rm, BYTE rs, WORD gm, BYTE gs, WORD bm, BYTE bs) {
        return RGBtoCb(RGB16toR(p, rm, rs), RGB16toG(p, gm, gs), RGB16toB(p, bm, bs));
    }
    static BYTE RGB16toCr(WORD p, WORD rm, BYTE rs, WORD gm, BYTE gs, WORD bm, BYTE bs) {
        return RGBtoCr(RGB16toR(p, rm, rs), RGB16toG(p, gm, gs), RGB16toB(p, bm, bs));
    }
    static BYTE RGB555toR(WORD p) { return RGB16toR(p, sRGB555RMask, sRGB555RShift); }
    static BYTE RGB555toG(WORD p) { return RGB16toG(p, sRGB555GMask, sRGB555GShift); }
    static BYTE RGB555toB(WORD p) { return RGB16toB(p, sRGB555BMask, sRGB555BShift); }
    static BYTE RGB565toR(WORD p) { return RGB16toR(p, sRGB565RMask, sRGB565RShift); }
    static BYTE RGB565toG(WORD p) { return RGB16toG(p, sRGB565GMask, sRGB565GShift); }
    static BYTE RGB565toB(WORD p) { return RGB16toB(p, sRGB565BMask, sRGB565BShift); }
    static BYTE RGB555toY(WORD p) { return RGBtoY(RGB555toR(p), RGB555toG(p), RGB555toB(p)); }
    static BYTE RGB555toCb(WORD p) { return RGBtoCb(RGB555toR(p), RGB555toG(p), RGB555toB(p)); }
    static BYTE RGB555toCr(WORD p) { return RGBtoCr(RGB555toR(p), RGB555toG(p), RGB555toB(p)); }
    static BYTE RGB565toY(WORD p) { return RGBtoY(RGB565toR(p), RGB565toG(p), RGB565toB(p)); }
    static BYTE RGB565toCb(WORD p) { return RGBtoCb(RGB565toR(p), RGB565toG(p), RGB565toB(p)); }
    static BYTE RGB565toCr(WORD p) { return RGBtoCr(RGB565toR(p), RGB565toG(p), RGB565toB(p)); }

    // Both predicates are range tests, so they depend on the order of the values in
    // EColorFormat.h; a format added there must fall inside or outside these ranges on purpose.
    static bool IsRgb(LONG format) { return format >= kColorRgb8 && format <= kColorRgb32; }
    static bool IsYuv(LONG format) { return format >= kColorAyuv && format <= kColorI420; }
    // Only RGB rows can run bottom-up, and they do so for a height of zero or more; for other
    // formats the sign of the height has no effect.
    static bool GetTopDown(LONG format, LONG height) { return !IsRgb(format) || height < 0; }
    static BYTE GetPixelSize(LONG format);
    // Row bytes as the signed 16-bit value the interfaces carry.
    static SHORT GetLineSize(LONG format, WORD width) {
        // The cast wraps for long rows: 32768 bytes come back as -32768. Compare with GetLineBytes
        // before relying on this value for a wide picture.
        return static_cast<SHORT>(GetLineBytes(format, width));
    }
    // The same row size without truncation, to tell whether a width fits 16 bits.
    static LONG GetLineBytes(LONG format, WORD width);
    static DWORD GetBufferSize(LONG format, WORD width, WORD height);
    static DWORD GetImageSize(WORD bitsPerPixel, WORD width, WORD height);

    static LONG sRedCy[256], sGreenCy[256], sBlueCy[256];
    static LONG sRedCb[256], sGreenCb[256], sBlueCb[256];
    static LONG sRedCr[256], sGreenCr[256], sBlueCr[256];
    static LONG sY[256], sCrRed[256], sCrGreen[256], sCbGreen[256], sCbBlue[256];
    static BYTE sGrey[256];
    static BYTE sClipingTable[1024];
    static BYTE* sCliping;
    static bool sInitialized;

    static WORD sRGB555RMask, sRGB555GMask, sRGB555BMask;
    static WORD sRGB565RMask, sRGB565GMask, sRGB565BMask;
    static BYTE sRGB555RShift, sRGB555GShift, sRGB555BShift;
    static BYTE sRGB565RShift, sRGB565GShift, sRGB565BShift;
};
