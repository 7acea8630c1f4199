/*
 * Overwrites one chroma component with 128, its neutral value, directly in the input frame,
 * leaving luma, alpha and the other component alone. Process turns the color format into byte
 * offsets or plane positions for both U and V. ProcessPacked or ProcessPlanar then picks V when
 * m_Mode is kNeutralV and U otherwise. Formats not listed pass through unchanged.
 */
#include "commonfilters/CChromaNeutralizer.h"

void CChromaNeutralizer::Process() {
    if (!mInputData || !IsInputGeometryValid())
        return;
    // Chroma planes follow the full luma plane: at 320x240 the first 4:2:0 one starts at 76800,
    // the second at 96000.
    const LONGLONG luma = LONGLONG(GetImageWidth()) * mOriginalHeight;
    switch (mInputColor) {
    case kColorAyuv: // V, U, Y, A
        ProcessPacked(1, 0, 4, false);
        break;
    case kColorUyvy: // U, Y0, V, Y1
        ProcessPacked(0, 2, 4, true);
        break;
    case kColorYuy2: // Y0, U, Y1, V
        ProcessPacked(1, 3, 4, true);
        break;
    case kColorYvyu: // Y0, V, Y1, U
        ProcessPacked(3, 1, 4, true);
        break;
    case kColorIyuv:
    case kColorI420:
        ProcessPlanar(luma, luma + luma / 4, 2);
        break;
    case kColorYv12:
        ProcessPlanar(luma + luma / 4, luma, 2);
        break;
    case kColorYvu9:
        ProcessPlanar(luma + luma / 16, luma, 4);
        break;
    default:
        break;
    }
}

void CChromaNeutralizer::ProcessPacked(int uOffset, int vOffset, int step, bool pairs) {
    const int offset = m_Mode == kNeutralV ? vOffset : uOffset;
    // A pair of pixels shares one group of four bytes.
    const LONG pitch = LONG(GetImageWidth()) * (pairs ? 2 : 4);
    const int first = pairs ? mInputX / 2 : mInputX;
    // Rounded up so a half-covered pair is included: x 3 with width 2 covers groups 1 and 2, hence
    // pixels 2 to 5.
    const int last = pairs ? (mInputX + mInputWidth + 1) / 2 : mInputX + mInputWidth;
    for (int y = mInputY; y < mInputY + mInputHeight; ++y) {
        BYTE* row = mInputData + LONGLONG(y) * pitch;
        for (int group = first; group < last; ++group)
            row[group * step + offset] = 128;
    }
}

void CChromaNeutralizer::ProcessPlanar(LONGLONG uPlane, LONGLONG vPlane, int divide) {
    BYTE* plane = mInputData + (m_Mode == kNeutralV ? vPlane : uPlane);
    const LONG pitch = GetImageWidth() / divide;
    const int rows = mOriginalHeight / divide, columns = pitch;
    // The end is rounded up, so the loops also stop at the plane's own size: height 6 divided by 4
    // gives bottom 2 but only 1 row.
    const int top = mInputY / divide, bottom = (mInputY + mInputHeight + divide - 1) / divide;
    const int left = mInputX / divide, right = (mInputX + mInputWidth + divide - 1) / divide;
    for (int y = top; y < bottom && y < rows; ++y)
        for (int x = left; x < right && x < columns; ++x)
            plane[LONGLONG(y) * pitch + x] = 128;
}
