/*
 * Doubles one field of a frame over the other inside the caller's own buffer. SetVideoFrame stores
 * pointer, format, geometry and the choice of field; Process works from that stored state, so
 * SetVideoFrame has to come first.
 */
#include "basicutils/video/CFieldRemover.h"

#include <cstdlib>
#include <cstring>

// A height of -480 gives 480 rows and sets the flip flag, the only place where the sign is kept.
void CFieldRemover::SetVideoFrame(BYTE* data, EColorFormat color, WORD width, SHORT height, bool keep) {
    const WORD rows = static_cast<WORD>(std::abs(static_cast<LONG>(height)));
    SetInputImageWidth(static_cast<SHORT>(width));
    SetOriginalWidth(width);
    SetInputWidth(width);
    SetInputX(0);
    SetInputY(0);
    SetInputImageHeight(static_cast<SHORT>(rows));
    SetOriginalHeight(rows);
    SetInputHeight(rows);
    SetFlip(height < 0);
    SetInputColor(color);
    SetInputData(data);
    mKeepSecondField = keep;
}

bool CFieldRemover::Process() {
    BYTE* first;
    LONG line;
    switch (GetInputColor()) {
    case kColorRgb555:
    case kColorRgb565:
    case kColorRgb24:
    case kColorRgbx32:
    case kColorXbgr32:
    case kColorArgb32:
    case kColorRgb32:
    case kColorAyuv:
    case kColorUyvy:
    case kColorYuy2:
    case kColorYvyu:
        line = GetInputLineSize();
        first = GetInputDataStart();
        break;
    // Planar formats have just their luma rows paired; the chroma planes stay unchanged.
    case kColorIyuv:
    case kColorYv12:
    case kColorI420:
        line = GetInputYLineSize();
        first = GetInputYDataStart();
        break;
    default:
        return false;
    }
    if (!GetInputData() || !IsInputGeometryValid())
        return false;
    const size_t bytes = static_cast<size_t>(std::abs(line));
    // With 5 rows k takes 0 and 1, so row 4, which has no partner, is left alone.
    for (LONG k = 0; 2 * k + 1 < GetOriginalHeight(); ++k) {
        BYTE* even = first + static_cast<LONGLONG>(2 * k) * line;
        BYTE* odd = even + line;
        if (mKeepSecondField)
            std::memcpy(even, odd, bytes);
        else
            std::memcpy(odd, even, bytes);
    }
    return true;
}
