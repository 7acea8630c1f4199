/*
 * Runs a scaling pass and works out where its output goes. The setters store values and clear
 * flags, and Scale acts on them at its next call: it rechecks the geometry, rebuilds the maps if
 * something changed, paints the bands round the output area, then hands over to the derived class
 * through ScaleSelf. The address and pitch helpers serve the geometry check as well as the
 * writers, so a change in one moves both. Target sizes have to be set before the output area,
 * because a new target size resets it.
 */
#include "basicutils/video/CVideoScaler.h"

#include "basicutils/video/PlaneLayout.h"
#include "basicutils/video/ScalerLoops.h"
#include "basicutils/video/UColorSpace.h"

#include <cstring>

namespace {

bool IsLumaChannel(LONG c) { return c >= 2000 && c <= 2033 && (c % 10) <= 3; }
bool IsLumaChannel24(LONG c) { return c >= 2030 && c <= 2033; }
bool IsChannelMix24(LONG c) { return c >= 3030 && c <= 3035; }

} // namespace

CVideoScaler::CVideoScaler() {
    if (!UColorSpace::sInitialized)
        UColorSpace::sInitialized = UColorSpace::Initialize();
}

void CVideoScaler::SetInputData(BYTE* data) {
    if (data != GetInputData()) {
        CVideoProcessor::SetInputData(data);
        mBlacked = false;
    }
}

// A new address needs only its bands repainted: the maps are built from sizes and formats, not
// from the output address, so mInitialized stays set.
void CVideoScaler::SetOutputData(BYTE* data) {
    if (data != mOutputData) {
        mOutputData = data;
        mBlacked = false;
    }
}

void CVideoScaler::ResetFlags() {
    mInitialized = false;
    mBlacked = false;
}

void CVideoScaler::SetTargetWidth(WORD w) {
    if (w == mTargetWidth)
        return;
    mTargetWidth = w;
    // A new target width drops the old horizontal area and takes the full width, so SetOutputX and
    // SetOutputWidth must follow this call. Passing the current width returns earlier and leaves
    // the area as it was.
    mOutputX = 0;
    mOutputWidth = w;
    ResetFlags();
}

void CVideoScaler::SetTargetHeight(WORD h) {
    if (h == mTargetHeight)
        return;
    mTargetHeight = h;
    mOutputY = 0;
    mOutputHeight = h;
    ResetFlags();
}

void CVideoScaler::SetOutputColor(EColorFormat c) {
    if (c == mOutputColor)
        return;
    mOutputColor = c;
    ResetFlags();
    SetOutputX(AdjustOutputX(mOutputX));
}

bool CVideoScaler::Scale() {
    if (mInputChanged)
        mInitialized = false;
    if (!mInitialized) {
        mInputChanged = false;
        // The checks run left to right and stop at the first refusal, so Initialize builds maps
        // only for a geometry and format pair that passed.
        mValid = IsInputGeometryValid() && IsOutputGeometryValid() && CanScale();
        if (mValid)
            Initialize();
        // Set even after a refusal, so later calls return false through mValid without repeating
        // the checks until a setter or a changed input clears the flag.
        mInitialized = true;
    }
    if (!mValid || !GetInputData() || !mOutputData)
        return false;
    if (!mBlacked) {
        Black();
        mBlacked = true;
    }
    ScaleSelf();
    return true;
}

void CVideoScaler::Initialize() {
    InitializeInputOffset();
    InitializeOutputOffset();
    InitializeTempData();
    InitializeXMaps();
    InitializeYMaps();
}

void CVideoScaler::InitializeXMaps() { mColumnMaskMap.Set(mInputWidth, mOutputWidth, 1); }

void CVideoScaler::InitializeYMaps() {
    // Mask rows follow each other without padding, one byte per pixel of the original picture, so
    // the row step is its full width and not the width of the input area.
    mRowMaskMap.Set(mInputHeight, mOutputHeight, static_cast<SHORT>(GetOriginalWidth()));
}

void CVideoScaler::ScaleSelf() {
    if (mColor)
        ColorScaleSelf();
    else
        GreyScaleScaleSelf();
}

const BYTE* CVideoScaler::GetMaskRow(WORD i) {
    if (!mMask)
        return nullptr;
    mRowMaskMap.SetStart(GetMaskDataStart());
    // With flip on, the row index is mirrored: in an area 240 rows high, output row 0 takes the
    // mask row of index 239.
    return mRowMaskMap.GetDataPtr(GetFlip() ? static_cast<WORD>(mOutputHeight - 1 - i) : i);
}

bool CVideoScaler::GetMask(WORD x, WORD y) {
    if (!mMask)
        return true;
    // Outside the output area, or before the maps exist, nothing is written.
    if (x >= mOutputWidth || y >= mOutputHeight || !mRowMaskMap.GetTable() || !mColumnMaskMap.GetTable())
        return false;
    const BYTE* row = GetMaskRow(y);
    // This moves the start of the shared column map to one row. RunWords is not disturbed, as it
    // takes only the offset table and adds it to its own row pointer.
    mColumnMaskMap.SetStart(const_cast<BYTE*>(row));
    return mColumnMaskMap.GetData(x) != 0;
}

// Output geometry.

WORD CVideoScaler::OutputPitch() const {
    return mOutputImageWidth != 0 ? static_cast<WORD>(mOutputImageWidth) : mTargetWidth;
}

BYTE CVideoScaler::GetOutputBytePerPixel() const {
    // The 24-bit luma and channel-mix outputs pack their three bytes as RGB24 does.
    if (IsLumaChannel24(mOutputColor) || IsChannelMix24(mOutputColor))
        return 3;
    return UColorSpace::GetPixelSize(mOutputColor);
}

LONG CVideoScaler::OutputLineBytes() const {
    // The 24-bit channel layouts write into RGB24 frames and share their pitch.
    if (IsLumaChannel24(mOutputColor) || IsChannelMix24(mOutputColor))
        return UColorSpace::GetLineBytes(kColorRgb24, OutputPitch());
    return UColorSpace::GetLineBytes(mOutputColor, OutputPitch());
}

BYTE* CVideoScaler::GetOutputDataStart() const {
    // With flip on, the distance of the area from the bottom becomes its distance from the top: in
    // a target of 480 rows, an area at row 100 that is 200 rows high starts at row 180.
    const LONGLONG row =
        GetFlip() ? static_cast<LONGLONG>(mTargetHeight) - mOutputY - mOutputHeight : mOutputY;
    return mOutputData + row * GetOutputLineSize() +
           static_cast<LONGLONG>(GetOutputBytePerPixel()) * mOutputX;
}

bool CVideoScaler::IsPlaneOutput() const {
    TPlaneLayout l;
    return GetPlaneLayout(mOutputColor, l) || IsLumaChannel(mOutputColor);
}

WORD CVideoScaler::OutChromaWidth(WORD w) const {
    TPlaneLayout l;
    // Luma has a layout entry with divX 1, which would give w, so it is caught first and yields 0.
    // Subsampled widths round up: 5 pixels in 4:2:0 need 3 chroma samples.
    if (mOutputColor == kColorLuma || !GetPlaneLayout(mOutputColor, l))
        return mOutputColor == kColorLuma ? 0 : w;
    return static_cast<WORD>(l.CWidth(w));
}

WORD CVideoScaler::OutChromaHeight(WORD h) const {
    TPlaneLayout l;
    if (mOutputColor == kColorLuma || !GetPlaneLayout(mOutputColor, l))
        return mOutputColor == kColorLuma ? 0 : h;
    return static_cast<WORD>(l.CHeight(h));
}

BYTE CVideoScaler::GetOutputYBytePerPixel() const {
    TPlaneLayout l;
    if (GetPlaneLayout(mOutputColor, l))
        return l.yBytes;
    return IsPlaneOutput() ? (IsLumaChannel24(mOutputColor) ? 3 : 4) : GetOutputBytePerPixel();
}

BYTE CVideoScaler::GetOutputUBytePerPixel() const {
    TPlaneLayout l;
    if (GetPlaneLayout(mOutputColor, l))
        return l.cBytes;
    return GetOutputYBytePerPixel();
}

LONG CVideoScaler::OutYLineBytes() const {
    TPlaneLayout l;
    return GetPlaneLayout(mOutputColor, l) ? l.YLine(OutputPitch()) : OutputLineBytes();
}

LONG CVideoScaler::OutULineBytes() const {
    TPlaneLayout l;
    // For a 4:2:0 pitch of 10 pixels the luma row is 12 bytes and the chroma row 8, since 5
    // samples are padded to a multiple of 4. Packed formats get the same size for both.
    return GetPlaneLayout(mOutputColor, l) ? l.CLine(OutputPitch()) : OutYLineBytes();
}

// The chroma planes follow the luma plane of the output buffer's height.
LONGLONG CVideoScaler::UPlaneBase() const {
    TPlaneLayout l;
    const LONG h = mOutputImageHeight != 0 ? mOutputImageHeight : mTargetHeight;
    // I420 stores U first: a 320 x 240 picture has U at 76800 and V 160 x 120 bytes later, at
    // 96000. YV12 swaps the two. Packed formats return 0, as their samples share one plane and
    // differ only in byte position.
    switch (mOutputColor) {
    case kColorIyuv:
    case kColorI420:
        GetPlaneLayout(mOutputColor, l);
        return l.FirstChroma(OutputPitch(), h);
    case kColorYv12:
    case kColorYvu9:
        GetPlaneLayout(mOutputColor, l);
        return l.SecondChroma(OutputPitch(), h);
    default:
        return 0;
    }
}

LONGLONG CVideoScaler::VPlaneBase() const {
    TPlaneLayout l;
    const LONG h = mOutputImageHeight != 0 ? mOutputImageHeight : mTargetHeight;
    switch (mOutputColor) {
    case kColorIyuv:
    case kColorI420:
        GetPlaneLayout(mOutputColor, l);
        return l.SecondChroma(OutputPitch(), h);
    case kColorYv12:
    case kColorYvu9:
        GetPlaneLayout(mOutputColor, l);
        return l.FirstChroma(OutputPitch(), h);
    default:
        return 0;
    }
}

namespace {

LONGLONG ChromaX(LONG format, WORD x) {
    TPlaneLayout l;
    // Packed 4:2:2 reaches the luma address this way: x 6 gives chroma sample 3, and 3 x 4 bytes
    // equals 6 x 2. The even x from AdjustOutputX leaves no remainder when divX is 2.
    return GetPlaneLayout(format, l) ? x / l.divX : x;
}

LONGLONG ChromaY(LONG format, WORD y) {
    TPlaneLayout l;
    return GetPlaneLayout(format, l) ? y / l.divY : y;
}

} // namespace

BYTE* CVideoScaler::GetOutputYDataStart() const {
    return mOutputData + static_cast<LONGLONG>(GetOutputYLineSize()) * mOutputY +
           static_cast<LONGLONG>(GetOutputYBytePerPixel()) * mOutputX;
}

BYTE* CVideoScaler::GetOutputUDataStart() const {
    if (mOutputColor == kColorLuma)
        return nullptr;
    return mOutputData + UPlaneBase() + GetOutputULineSize() * ChromaY(mOutputColor, mOutputY) +
           GetOutputUBytePerPixel() * ChromaX(mOutputColor, mOutputX);
}

BYTE* CVideoScaler::GetOutputVDataStart() const {
    if (mOutputColor == kColorLuma)
        return nullptr;
    return mOutputData + VPlaneBase() + GetOutputVLineSize() * ChromaY(mOutputColor, mOutputY) +
           GetOutputVBytePerPixel() * ChromaX(mOutputColor, mOutputX);
}

BYTE* CVideoScaler::GetOutputYLine(WORD r) const {
    return mOutputData + static_cast<LONGLONG>(r) * GetOutputYLineSize();
}

BYTE* CVideoScaler::GetOutputULine(WORD r) const {
    return mOutputData + UPlaneBase() + static_cast<LONGLONG>(r) * GetOutputULineSize();
}

BYTE* CVideoScaler::GetOutputVLine(WORD r) const {
    return mOutputData + VPlaneBase() + static_cast<LONGLONG>(r) * GetOutputVLineSize();
}

DWORD CVideoScaler::GetOutputBufferSize() const {
    if (mOutputImageWidth != 0 && mOutputImageHeight != 0)
        return UColorSpace::GetBufferSize(mOutputColor, static_cast<WORD>(mOutputImageWidth),
                                          static_cast<WORD>(mOutputImageHeight));
    return UColorSpace::GetBufferSize(mOutputColor, mTargetWidth, mTargetHeight);
}

bool CVideoScaler::IsOutputGeometryValid() const {
    // The setters store a WORD as SHORT, so an image width of 40000 arrives here as -25536 and is
    // refused.
    if (mOutputImageWidth < 0 || mOutputImageHeight < 0 ||
        (mOutputImageWidth != 0 && mOutputImageWidth < mTargetWidth))
        return false;
    if (static_cast<LONG>(mOutputX) + mOutputWidth > mTargetWidth ||
        static_cast<LONG>(mOutputY) + mOutputHeight > mTargetHeight)
        return false;
    // The line size getters return SHORT, so a longer row would turn negative. In AYUV 8191 pixels
    // make 32764 bytes and pass, while 8192 make 32768 and are refused.
    if (OutputLineBytes() > 32767 || OutYLineBytes() > 32767)
        return false;
    // The black fill covers the whole target, so the whole target must fit.
    const ULONGLONG size = GetOutputBufferSize();
    const LONG T = mTargetHeight, W = mTargetWidth;
    if (!IsPlaneOutput()) {
        const LONG b = GetOutputBytePerPixel();
        const TPlaneExtent e = {0, OutputLineBytes(), T, W, b, b};
        return e.Inside(size);
    }
    const LONG yb = GetOutputYBytePerPixel(), ub = GetOutputUBytePerPixel();
    const TPlaneExtent y = {0, OutYLineBytes(), T, W, yb, yb};
    if (!y.Inside(size))
        return false;
    if (mOutputColor == kColorLuma)
        return true;
    const LONG cw = OutChromaWidth(mTargetWidth), ch = OutChromaHeight(mTargetHeight);
    const TPlaneExtent u = {UPlaneBase(), OutULineBytes(), ch, cw, ub, ub};
    const TPlaneExtent v = {VPlaneBase(), OutULineBytes(), ch, cw, ub, ub};
    return u.Inside(size) && v.Inside(size);
}

// Black fill.

void CVideoScaler::Black() {
    // Pixels that a mask skips keep what the frame held, so the borders are left untouched as
    // well.
    if (mMask)
        return;
    // A target of 640 x 480 with a 640 x 360 area at row 60 gets bands over rows 0 to 59 and 420
    // to 479; the side bands have width 0 and return at once.
    const WORD below = static_cast<WORD>(mOutputY + mOutputHeight);
    const WORD right = static_cast<WORD>(mOutputX + mOutputWidth);
    BlackRect(0, 0, mTargetWidth, mOutputY);
    BlackRect(0, below, mTargetWidth, static_cast<WORD>(mTargetHeight - below));
    BlackRect(0, mOutputY, mOutputX, mOutputHeight);
    BlackRect(right, mOutputY, static_cast<WORD>(mTargetWidth - right), mOutputHeight);
}

void CVideoScaler::BlackAll() { BlackRect(0, 0, mTargetWidth, mTargetHeight); }

namespace {

// Offset and bytes are in bytes, not pixels, and a row count of 0 or less writes nothing.
void FillRows(BYTE* first, LONG line, LONG rows, size_t offset, size_t bytes, BYTE value) {
    for (LONG r = 0; r < rows; ++r)
        std::memset(first + static_cast<LONGLONG>(r) * line + offset, value, bytes);
}

} // namespace

void CVideoScaler::BlackRect(WORD x, WORD y, WORD w, WORD h) {
    // Only a frame that fits its buffer is painted, and only inside the target.
    if (!mOutputData || w == 0 || h == 0 || !IsOutputGeometryValid())
        return;
    if (x >= mTargetWidth || y >= mTargetHeight)
        return;
    if (x + w > mTargetWidth)
        w = static_cast<WORD>(mTargetWidth - x);
    if (y + h > mTargetHeight)
        h = static_cast<WORD>(mTargetHeight - y);
    const LONG c = mOutputColor;
    if (c == kColorRgb555 || c == kColorRgb565 || c == kColorRgb24 || IsLumaChannel24(c) ||
        (c >= kColorRgbx32 && c <= kColorRgb32) || (IsLumaChannel(c) && !IsLumaChannel24(c))) {
        const size_t b = GetOutputBytePerPixel();
        FillRows(GetOutputLine(y), GetOutputLineSize(), h, b * x, b * w, 0);
        return;
    }
    // Positions from the format itself: Black may run before the scaler initialises.
    BYTE py, pu, pv;
    ScalerLoops::YuvPositions(c, py, pu, pv);
    switch (c) {
    case kColorAyuv:
        for (LONG r = y; r < y + h; ++r) {
            BYTE* p = GetOutputYLine(static_cast<WORD>(r)) + 4 * static_cast<size_t>(x);
            for (WORD i = 0; i < w; ++i, p += 4) {
                p[0] = 0;
                // Luma 16 with chroma 128 is black in video-range YCbCr; zero chroma would show as
                // green.
                p[py] = 16;
                p[pv] = 128;
                p[pu] = 128;
            }
        }
        break;
    case kColorUyvy:
    case kColorYuy2:
    case kColorYvyu: {
        // Whole pairs only: a band that starts on an odd pixel would
        // otherwise reach past the end of the row.
        const LONG rowBytes = 2 * static_cast<LONG>(mTargetWidth);
        LONG pairs = (w + 1) / 2;
        // With a target of 10 pixels, x 7 and w 3, two pairs are wanted but 6 bytes are left in
        // the row, which is room for one.
        const LONG room = (rowBytes - 2 * static_cast<LONG>(x)) / 4;
        if (pairs > room)
            pairs = room;
        for (LONG r = y; r < y + h; ++r) {
            BYTE* p = GetOutputYLine(static_cast<WORD>(r)) + 2 * static_cast<size_t>(x);
            for (LONG i = 0; i < pairs; ++i, p += 4) {
                // U and V take the same value, so a start on an odd pixel, half a pair in, still
                // puts 16 on luma bytes and 128 on chroma bytes.
                p[py] = 16;
                p[py + 2] = 16;
                p[pv] = 128;
                p[pu] = 128;
            }
        }
        break;
    }
    case kColorIyuv:
    case kColorYv12:
    case kColorI420:
    case kColorYvu9: {
        const LONG d = (c == kColorYvu9) ? 4 : 2;
        FillRows(GetOutputYLine(y), GetOutputYLineSize(), h, x, w, 22);
        // Both edges round down, so bands that touch in luma also touch in chroma: with d 2, rows
        // 3 to 6 give chroma rows 1 and 2, and a band from row 7 starts at chroma row 3.
        const LONG r0 = y / d, r1 = (y + h) / d;
        if (r1 > r0 && w / d > 0) {
            FillRows(GetOutputULine(static_cast<WORD>(r0)), GetOutputULineSize(), r1 - r0, x / d, w / d, 128);
            FillRows(GetOutputVLine(static_cast<WORD>(r0)), GetOutputVLineSize(), r1 - r0, x / d, w / d, 128);
        }
        break;
    }
    case kColorLuma:
        FillRows(GetOutputYLine(y), GetOutputYLineSize(), h, x, w, 16);
        break;
    default:
        break; // palette, numbered-only and channel-mix outputs are not painted
    }
}
