#pragma once

// Plane layout of the YUV and luma formats (private to this library): how
// the chroma planes are subsampled, the bytes between samples and the row
// sizes for a row pitch of W pixels.

#include "basicutils/video/EColorFormat.h"

struct TPlaneLayout {
    BYTE divX, divY;     // chroma width and height are the picture's divided by these
    BYTE yBytes, cBytes; // bytes from one sample to the next
    BYTE yMul;           // Y row: yMul x W bytes
    BYTE cMul, cDiv;     // chroma row: cMul x W / cDiv bytes
    LONG YLine(LONG w) const { return yMul * w; }
    LONG CLine(LONG w) const { return cMul * w / cDiv; }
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
