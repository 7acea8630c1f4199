#pragma once

// Plane layout of the YUV and luma formats (private to this library): how
// the chroma planes are subsampled, the bytes between samples and the row
// sizes for a row pitch of W pixels.

#include "basicutils/video/EColorFormat.h"

//
// Pictures of any size are laid out as the platform's decoders deliver them:
// every row of a YUV plane is padded to 4 bytes, a chroma sample covers
// divX x divY luma samples (the last ones of an odd size only partly, so the
// chroma sizes round up), and a 4:2:0 luma plane holds an even number of
// rows. Sizes that are multiples of 8 need no padding at all.
struct TPlaneLayout {
    BYTE divX, divY;     // chroma width and height are the picture's divided by these, rounded up
    BYTE yBytes, cBytes; // bytes from one sample to the next
    BYTE yMul;           // Y row: yMul x W bytes, padded
    BYTE cMul, cDiv;     // chroma row: cMul x W / cDiv bytes, padded
    // The luma-only format is the system's own and never padded.
    LONG Pad(LONG bytes) const { return cBytes ? (bytes + 3) & ~3 : bytes; }
    bool Planar() const { return divY > 1; }
    LONG CWidth(LONG w) const { return (w + divX - 1) / divX; }
    LONG CHeight(LONG h) const { return (h + divY - 1) / divY; }
    LONG YLine(LONG w) const { return Pad(yMul * w); }
    LONG CLine(LONG w) const { return Planar() ? Pad(cMul * CWidth(w)) : Pad(cMul * w / cDiv); }
    // Rows of the luma plane in the buffer; the chroma planes follow it.
    LONG YRows(LONG h) const { return divY == 2 ? (h + 1) & ~1 : h; }
    LONGLONG FirstChroma(LONG w, LONG h) const { return static_cast<LONGLONG>(YLine(w)) * YRows(h); }
    LONGLONG SecondChroma(LONG w, LONG h) const {
        return FirstChroma(w, h) + static_cast<LONGLONG>(CLine(w)) * CHeight(h);
    }
    ULONGLONG Size(LONG w, LONG h) const {
        return Planar()
                   ? static_cast<ULONGLONG>(SecondChroma(w, h) + static_cast<LONGLONG>(CLine(w)) * CHeight(h))
                   : static_cast<ULONGLONG>(YLine(w)) * h;
    }
};

// False for the formats that have no plane layout of their own.
inline bool GetPlaneLayout(LONG format, TPlaneLayout& l) {
    switch (format) {
    case kColorAyuv:
        l = {1, 1, 4, 4, 4, 4, 1};
        return true;
    case kColorUyvy:
    case kColorYuy2:
    case kColorYvyu:
        l = {2, 1, 2, 4, 2, 2, 1};
        return true;
    case kColorIyuv:
    case kColorYv12:
    case kColorI420:
        l = {2, 2, 1, 1, 1, 1, 2};
        return true;
    case kColorYvu9:
        l = {4, 4, 1, 1, 1, 1, 4};
        return true;
    case kColorLuma: // no chroma: every chroma read is one grey byte
        l = {1, 1, 1, 0, 1, 0, 1};
        return true;
    default:
        return false;
    }
}
