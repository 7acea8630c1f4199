#include "commonfilters/video/CChromaNeutralizer.h"

#include "basicutils/video/UColorSpace.h"

void CChromaNeutralizer::Process() {
    if (!mInputData || !IsInputGeometryValid())
        return;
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
    case kColorYv12:
        ProcessPlanar(2);
        break;
    case kColorYvu9:
        ProcessPlanar(4);
        break;
    default:
        break;
    }
}

void CChromaNeutralizer::ProcessPacked(int uOffset, int vOffset, int step, bool pairs) {
    const int offset = mMode == kNeutralV ? vOffset : uOffset;
    // A pair of pixels shares one group of four bytes.
    const LONG pitch = UColorSpace::GetLineBytes(mInputColor, GetImageWidth());
    const int first = pairs ? mInputX / 2 : mInputX;
    const int last = pairs ? (mInputX + mInputWidth + 1) / 2 : mInputX + mInputWidth;
    for (int y = mInputY; y < mInputY + mInputHeight; ++y) {
        BYTE* row = mInputData + LONGLONG(y) * pitch;
        for (int group = first; group < last; ++group)
            row[group * step + offset] = 128;
    }
}

void CChromaNeutralizer::ProcessPlanar(int divide) {
    // From the chroma sample of the area's top left corner, on the planes' padded rows.
    BYTE* plane = mInputData + (mMode == kNeutralV ? GetInputVDataOffset() : GetInputUDataOffset());
    const LONG pitch = ULineBytes();
    const int rows = ChromaRows(mOriginalHeight), columns = ChromaSize(mOriginalWidth);
    const int top = mInputY / divide, bottom = (mInputY + mInputHeight + divide - 1) / divide;
    const int left = mInputX / divide, right = (mInputX + mInputWidth + divide - 1) / divide;
    for (int y = top; y < bottom && y < rows; ++y)
        for (int x = left; x < right && x < columns; ++x)
            plane[LONGLONG(y - top) * pitch + (x - left)] = 128;
}
