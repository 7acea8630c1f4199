/*
 * Works out where the samples of the input area lie in the picture buffer, for packed and planar
 * formats and for flipped pictures. The line sizes carry the direction of the walk: a flip makes
 * them negative, and the offset methods then start at a lower row of the picture.
 * IsInputGeometryValid puts the same offsets and line sizes through TPlaneExtent, so its answer
 * holds for the pointers given out here. The object owns its mask copy but not the input data.
 */
#include "basicutils/video/CVideoProcessor.h"

#include "basicutils/video/PlaneLayout.h"
#include "basicutils/video/UColorSpace.h"

#include <cstring>

// Assignment frees the old mask first, which works here because the member initialisers have
// already set mMask to null.
CVideoProcessor::CVideoProcessor(const CVideoProcessor& other) { *this = other; }

CVideoProcessor& CVideoProcessor::operator=(const CVideoProcessor& other) {
    if (this == &other)
        return *this;
    ResetMask();
    mGreyU = other.mGreyU;
    mGreyV = other.mGreyV;
    mOriginalWidth = other.mOriginalWidth;
    mOriginalHeight = other.mOriginalHeight;
    mInputX = other.mInputX;
    mInputY = other.mInputY;
    mInputWidth = other.mInputWidth;
    mInputHeight = other.mInputHeight;
    mInputImageWidth = other.mInputImageWidth;
    mInputImageHeight = other.mInputImageHeight;
    mInputColor = other.mInputColor;
    mInputData = other.mInputData;
    mFlip = other.mFlip;
    mInputTopDown = other.mInputTopDown;
    mColor = other.mColor;
    mInputChanged = true;
    // This has to follow the copying of the original width and height, since SetMask takes the
    // size of its copy from them. The input data pointer, by contrast, is shared with the other
    // object.
    SetMask(other.mMask);
    return *this;
}

CVideoProcessor::~CVideoProcessor() { ResetMask(); }

// A new width widens the input area to the full row and drops the mask, whose rows had the old
// length. Callers therefore set the original size first and the area and mask afterwards.
void CVideoProcessor::SetOriginalWidth(WORD w) {
    if (w == mOriginalWidth)
        return;
    mOriginalWidth = w;
    mInputX = 0;
    mInputWidth = w;
    ResetMask();
    mInputChanged = true;
}

void CVideoProcessor::SetOriginalHeight(WORD h) {
    if (h == mOriginalHeight)
        return;
    mOriginalHeight = h;
    mInputY = 0;
    mInputHeight = h;
    ResetMask();
    mInputChanged = true;
}

void CVideoProcessor::SetMask(const BYTE* mask) {
    ResetMask();
    if (!mask)
        return;
    const size_t n = static_cast<size_t>(mOriginalWidth) * mOriginalHeight;
    // At least one byte is allocated, so HasMask is true even for a mask set on an empty picture.
    mMask = new BYTE[n ? n : 1];
    std::memcpy(mMask, mask, n);
}

void CVideoProcessor::ResetMask() {
    delete[] mMask;
    mMask = nullptr;
}

WORD CVideoProcessor::GetImageWidth() const {
    return mInputImageWidth != 0 ? static_cast<WORD>(mInputImageWidth) : mOriginalWidth;
}

BYTE CVideoProcessor::GetInputBytePerPixel() const { return UColorSpace::GetPixelSize(mInputColor); }

SHORT CVideoProcessor::GetInputLineSize() const {
    // The byte count is narrowed to 16 bits and then given its sign, so the result is only right
    // up to 32767, the limit IsInputGeometryValid enforces.
    return AddSign(static_cast<WORD>(UColorSpace::GetLineBytes(mInputColor, GetImageWidth())));
}

SHORT CVideoProcessor::GetInputProcessingAreaLineSize() const {
    return AddSign(static_cast<WORD>(UColorSpace::GetLineBytes(mInputColor, mInputWidth)));
}

BYTE* CVideoProcessor::GetMaskDataStart() const {
    if (!mMask)
        return nullptr;
    // Mask rows are as long as the original width, not the image pitch: with width 320, x 10 and y
    // 2 the start is byte 650.
    return mMask + static_cast<size_t>(mOriginalWidth) * mInputY + mInputX;
}

namespace {

// Inputs without a layout of their own read as 4-byte samples on rows of 2 W.
TPlaneLayout InputLayout(LONG format) {
    TPlaneLayout l;
    if (!GetPlaneLayout(format, l))
        l = {1, 1, 4, 4, 2, 2, 1};
    return l;
}

} // namespace

WORD CVideoProcessor::ChromaSize(WORD w) const {
    return static_cast<WORD>(InputLayout(mInputColor).CWidth(w));
}

WORD CVideoProcessor::ChromaRows(WORD h) const {
    return static_cast<WORD>(InputLayout(mInputColor).CHeight(h));
}

BYTE CVideoProcessor::GetInputYBytePerPixel() const { return InputLayout(mInputColor).yBytes; }

BYTE CVideoProcessor::GetInputUBytePerPixel() const { return InputLayout(mInputColor).cBytes; }

LONG CVideoProcessor::YLineBytes() const {
    TPlaneLayout l;
    return GetPlaneLayout(mInputColor, l) ? l.YLine(GetImageWidth()) : 2 * LONG(GetImageWidth());
}

LONG CVideoProcessor::ULineBytes() const {
    TPlaneLayout l;
    return GetPlaneLayout(mInputColor, l) ? l.CLine(GetImageWidth()) : 2 * LONG(GetImageWidth());
}

// When flipped, l is negative, so subtracting it or multiplying it by a negative row count moves
// forward in the buffer. With H 240, y 10 and h 100, a top-down input starts at row 109, the last
// row of the area, and the other case starts at row 229, counted from the bottom of the picture.
// Both then walk towards lower addresses.
LONGLONG CVideoProcessor::GetInputDataOffset() const {
    const LONGLONG b = GetInputBytePerPixel(), l = GetInputLineSize();
    const LONGLONG x = mInputX, y = mInputY, h = mInputHeight, H = mOriginalHeight;
    if (!mFlip)
        return b * x + l * y;
    if (mInputTopDown)
        return b * x - l * (y + h - 1);
    return b * x + l * (y - H + 1);
}

LONGLONG CVideoProcessor::GetInputYDataOffset() const {
    const LONGLONG b = GetInputYBytePerPixel(), l = GetInputYLineSize();
    const LONGLONG x = mInputX, y = mInputY, H = mOriginalHeight;
    return b * x + (mFlip ? l * (y - H + 1) : l * y);
}

// Packed formats share four bytes between two pixels, so x 5 starts at byte 8 of its row. In the
// planar formats the plane order decides the base: U comes first for IYUV and I420, V first for
// YV12 and YVU9. Flipped rows are counted from the bottom before halving: with H 240 and y 10, the
// 4:2:0 formats start at chroma row 229 / 2 = 114.
LONGLONG CVideoProcessor::ChromaOffset(bool u) const {
    const LONGLONG l = GetInputULineSize();
    const LONGLONG x = mInputX, y = mInputY, H = mOriginalHeight;
    const TPlaneLayout layout = InputLayout(mInputColor);
    // The planes follow each other at the pitch, not the picture width.
    const LONGLONG first = layout.FirstChroma(GetImageWidth(), mOriginalHeight),
                   second = layout.SecondChroma(GetImageWidth(), mOriginalHeight);
    switch (mInputColor) {
    case kColorAyuv:
        return GetInputYDataOffset();
    case kColorUyvy:
    case kColorYuy2:
    case kColorYvyu:
        return 4 * (x / 2) + (mFlip ? l * (y - H + 1) : l * y);
    case kColorIyuv:
    case kColorI420:
    case kColorYv12: {
        const bool uFirst = (mInputColor == kColorYv12) ? !u : u;
        const LONGLONG base = uFirst ? first : second;
        return base + x / 2 + (mFlip ? -l * ((H - y - 1) / 2) : l * (y / 2));
    }
    case kColorYvu9: {
        const LONGLONG base = u ? second : first;
        return base + x / 4 + (mFlip ? -l * ((H - y - 1) / 4) : l * (y / 4));
    }
    case kColorLuma:
        return 0; // the chroma of a luma picture is the grey byte, not the buffer
    default:
        return l * y + static_cast<LONGLONG>(GetInputUBytePerPixel()) * x;
    }
}

BYTE* CVideoProcessor::GetInputUDataStart() const {
    // The pointer leads to a member of this object, so it is valid only as long as the processor
    // lives and stands for a single byte, not a plane.
    if (mInputColor == kColorLuma)
        return const_cast<BYTE*>(&mGreyU);
    return mInputData + ChromaOffset(true);
}

BYTE* CVideoProcessor::GetInputVDataStart() const {
    if (mInputColor == kColorLuma)
        return const_cast<BYTE*>(&mGreyV);
    return mInputData + ChromaOffset(false);
}

// Finds the lowest and highest byte of the walk, whichever way the rows run. For 240 rows of 320
// one-byte samples with line -320 and start 76480, span is -76480, first is 0 and last is 76799,
// which just fits 76800 bytes. An empty walk touches nothing and counts as inside.
bool TPlaneExtent::Inside(ULONGLONG size) const {
    if (rows <= 0 || columns <= 0)
        return true;
    const LONGLONG span = static_cast<LONGLONG>(rows - 1) * line;
    const LONGLONG first = start + (span < 0 ? span : 0);
    const LONGLONG last =
        start + (span > 0 ? span : 0) + static_cast<LONGLONG>(columns - 1) * step + bytes - 1;
    return first >= 0 && last >= first && static_cast<ULONGLONG>(last) < size;
}

bool CVideoProcessor::IsInputGeometryValid() const {
    if (mInputImageWidth < 0 || (mInputImageWidth != 0 && mInputImageWidth < mOriginalWidth))
        return false;
    if (static_cast<LONG>(mInputX) + mInputWidth > mOriginalWidth ||
        static_cast<LONG>(mInputY) + mInputHeight > mOriginalHeight)
        return false;
    // This must come before the extents below, which use the line sizes already cut to SHORT; a
    // longer row would be checked with a wrong step.
    if (UColorSpace::GetLineBytes(mInputColor, GetImageWidth()) > 32767 || YLineBytes() > 32767)
        return false;
    if (mInputWidth == 0 || mInputHeight == 0)
        return false; // an empty area has nothing to sample
    const ULONGLONG size = UColorSpace::GetBufferSize(mInputColor, GetImageWidth(), mOriginalHeight);
    switch (mInputColor) {
    case kColorRgb8:
    case kColorRgb555:
    case kColorRgb565:
    case kColorRgb24:
    case kColorRgbx32:
    case kColorXbgr32:
    case kColorArgb32:
    case kColorRgb32: {
        const LONG b = GetInputBytePerPixel();
        const TPlaneExtent e = {GetInputDataOffset(), GetInputLineSize(), mInputHeight, mInputWidth, b, b};
        return e.Inside(size);
    }
    case kColorAyuv:
    case kColorUyvy:
    case kColorYuy2:
    case kColorYvyu:
    case kColorIyuv:
    case kColorYv12:
    case kColorI420:
    case kColorYvu9:
    case kColorLuma: {
        const LONG yb = GetInputYBytePerPixel(), ub = GetInputUBytePerPixel();
        const TPlaneExtent y = {
            GetInputYDataOffset(), GetInputYLineSize(), mInputHeight, mInputWidth, yb, yb};
        if (!y.Inside(size))
            return false;
        // The chroma of a luma picture comes from the grey members, so there is no further plane
        // to check against the buffer.
        if (mInputColor == kColorLuma)
            return true;
        // A chroma plane halved to nothing is still sampled at its start.
        const LONG uw = GetInputUWidth() ? GetInputUWidth() : 1,
                   uh = GetInputUHeight() ? GetInputUHeight() : 1;
        const TPlaneExtent u = {GetInputUDataOffset(), GetInputULineSize(), uh, uw, ub, ub};
        const TPlaneExtent v = {GetInputVDataOffset(), GetInputVLineSize(), uh, uw, ub, ub};
        return u.Inside(size) && v.Inside(size);
    }
    default:
        return false; // numbered-only formats and unknown values have no layout to read
    }
}
