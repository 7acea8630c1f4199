/*
 * Converts a picture's format and size with one scaler, or with two joined by an intermediate
 * picture, the bridge. Convert settles the flip, lets Initialize build what is missing and then
 * runs the passes. The scalers are built lazily and kept from frame to frame; a non-null mFirst
 * marks them as ready. Setters that change what they were built for discard them, so the next
 * Convert builds new ones. The converter owns both scalers and the bridge, while input and output
 * buffers belong to the caller.
 */
#include "basicutils/video/CVideoConverter.h"

#include "basicutils/video/Rgb16OutputScalers.h"
#include "basicutils/video/RgbOutputScalers.h"
#include "basicutils/video/UColorSpace.h"
#include "basicutils/video/YuvOutputScalers.h"

#include <algorithm>
#include <new>

namespace {

// Within the 36 codes from kColorChannelMix on, only those whose last decimal digit is 0 to 5
// count as RGB.
bool IsRgbOutput(LONG c) {
    if (c >= kColorRgb555 && c <= kColorRgb32)
        return true;
    return c >= kColorChannelMix && c <= kColorChannelMix + 35 && (c % 10) <= 5;
}

} // namespace

// The colour tables are shared by all converters; a failed attempt leaves the flag false, so the
// next construction tries again.
CVideoConverter::CVideoConverter() {
    if (!UColorSpace::sInitialized)
        UColorSpace::sInitialized = UColorSpace::Initialize();
}

CVideoConverter::CVideoConverter(const CVideoConverter& other) { CopySettings(other); }

CVideoConverter& CVideoConverter::operator=(const CVideoConverter& other) {
    if (this != &other) {
        DiscardScalers();
        CopySettings(other);
    }
    return *this;
}

CVideoConverter::~CVideoConverter() { DiscardScalers(); }

// Leaves out the scalers and the bridge, which have a single owner. The copy builds its own at its
// next Convert.
void CVideoConverter::CopySettings(const CVideoConverter& o) {
    std::copy(o.mRed, o.mRed + 256, mRed);
    std::copy(o.mGreen, o.mGreen + 256, mGreen);
    std::copy(o.mBlue, o.mBlue + 256, mBlue);
    mOriginalWidth = o.mOriginalWidth;
    mOriginalHeight = o.mOriginalHeight;
    mInputX = o.mInputX;
    mInputY = o.mInputY;
    mInputWidth = o.mInputWidth;
    mInputHeight = o.mInputHeight;
    mInputImageWidth = o.mInputImageWidth;
    mInputImageHeight = o.mInputImageHeight;
    mTargetWidth = o.mTargetWidth;
    mTargetHeight = o.mTargetHeight;
    mOutputX = o.mOutputX;
    mOutputY = o.mOutputY;
    mOutputWidth = o.mOutputWidth;
    mOutputHeight = o.mOutputHeight;
    mOutputImageWidth = o.mOutputImageWidth;
    mOutputImageHeight = o.mOutputImageHeight;
    mInputColor = o.mInputColor;
    mOutputColor = o.mOutputColor;
    mGreyScale = o.mGreyScale;
    mInputTopDown = o.mInputTopDown;
    mOutputTopDown = o.mOutputTopDown;
    mFlip = o.mFlip;
    mMask = o.mMask;
}

// The input area takes the full width only while it is still unset; an area chosen earlier is kept
// when the picture size changes.
void CVideoConverter::SetOriginalWidth(WORD w) {
    if (w == mOriginalWidth)
        return;
    mOriginalWidth = w;
    if (mInputX == 0 && mInputWidth == 0)
        mInputWidth = w;
    Reset();
}

void CVideoConverter::SetOriginalHeight(WORD h) {
    if (h == mOriginalHeight)
        return;
    mOriginalHeight = h;
    if (mInputY == 0 && mInputHeight == 0)
        mInputHeight = h;
    Reset();
}

// Unlike the input side, a new target size resets the output area to the full extent, so a partial
// area has to be set afterwards.
void CVideoConverter::SetTargetWidth(WORD w) {
    if (w == mTargetWidth)
        return;
    mTargetWidth = w;
    mOutputX = 0;
    mOutputWidth = w;
    Reset();
}

void CVideoConverter::SetTargetHeight(WORD h) {
    if (h == mTargetHeight)
        return;
    mTargetHeight = h;
    mOutputY = 0;
    mOutputHeight = h;
    Reset();
}

// The flip reaches the scaler only while it is being built, so a change requires a rebuild.
void CVideoConverter::SetFlip(bool v) {
    if (v != mFlip) {
        mFlip = v;
        DiscardScalers();
    }
}

void CVideoConverter::SetInputFormat(EColorFormat c, WORD w, WORD h) {
    SetInputColor(c);
    SetOriginalWidth(w);
    SetOriginalHeight(h);
}

void CVideoConverter::SetOutputFormat(EColorFormat c, WORD w, WORD h) {
    SetOutputColor(c);
    SetTargetWidth(w);
    SetTargetHeight(h);
}

// The entries are handed over when the scalers are built, so they should be complete before the
// first Convert.
void CVideoConverter::SetPalette(BYTE r, BYTE g, BYTE b, BYTE index) {
    mRed[index] = r;
    mGreen[index] = g;
    mBlue[index] = b;
}

DWORD CVideoConverter::GetBufferSize(EColorFormat c, WORD w, WORD h) {
    return UColorSpace::GetBufferSize(c, w, h);
}

// A given output image size, which needs both sides nonzero, takes precedence over the target
// size.
DWORD CVideoConverter::GetOutputBufferSize() const {
    if (mOutputImageWidth != 0 && mOutputImageHeight != 0)
        return GetBufferSize(mOutputColor, mOutputImageWidth, mOutputImageHeight);
    return GetBufferSize(mOutputColor, mTargetWidth, mTargetHeight);
}

// The pointers are cleared as well, since Initialize would otherwise take a deleted scaler for a
// ready one.
void CVideoConverter::DiscardScalers() {
    delete mFirst;
    mFirst = nullptr;
    delete mSecond;
    mSecond = nullptr;
    delete[] mBridge;
    mBridge = nullptr;
}

void CVideoConverter::Reset() { DiscardScalers(); }

// Sums are formed in LONG and so cannot wrap at 16 bits. An area at x = 600 with width 100 fails
// in a 640 wide picture.
bool CVideoConverter::IsAreaInside() const {
    return static_cast<LONG>(mInputX) + mInputWidth <= mOriginalWidth &&
           static_cast<LONG>(mInputY) + mInputHeight <= mOriginalHeight &&
           static_cast<LONG>(mOutputX) + mOutputWidth <= mTargetWidth &&
           static_cast<LONG>(mOutputY) + mOutputHeight <= mTargetHeight;
}

bool CVideoConverter::Convert(BYTE* input, BYTE* output, double /*time*/) {
    // Must come before Initialize, because a changed flip discards the scalers that Initialize
    // then rebuilds.
    SetFlip(mInputTopDown != mOutputTopDown);
    Initialize();
    if (!mFirst || !input || !output)
        return false;
    if (mSecond)
        return ScaleWithBridge(input, output);
    return ScaleWithoutBridge(input, output);
}

void CVideoConverter::Initialize() {
    if (mFirst)
        return;
    // Areas outside their pictures build nothing, so no buffer is touched.
    if (!IsAreaInside())
        return;
    EColorFormat format = kColorUnknown;
    WORD width = 0, height = 0;
    const bool bridge = NeedBridge(format, width, height);
    BuildScalers(bridge, format);
    // A half-built pair is useless: without mSecond the first pass would be run as the whole
    // conversion.
    if (!mFirst || (bridge && !mSecond)) {
        DiscardScalers();
        return;
    }
    InitializeScalers();
    if (bridge)
        InitializeWithBridge(format, width, height);
    else
        InitializeWithoutBridge();
}

// Palette output always goes through an AYUV picture of the target size. Otherwise a bridge is
// used only when the conversion crosses between RGB and YUV and enlarges a side. The bridge then
// has the output format and the smaller value of each side, so colours are converted for fewer
// pixels and the second pass only enlarges. For example, 640 x 480 to 800 x 240 uses a bridge of
// 640 x 240.
bool CVideoConverter::NeedBridge(EColorFormat& format, WORD& width, WORD& height) {
    if (mOutputColor == kColorRgb8) {
        format = kColorAyuv;
        width = mTargetWidth;
        height = mTargetHeight;
        return true;
    }
    format = mOutputColor;
    const bool rgbIn = mInputColor >= kColorRgb555 && mInputColor <= kColorRgb32;
    if (rgbIn == IsRgbOutput(mOutputColor))
        return false;
    if (mTargetWidth > mOriginalWidth) {
        width = mOriginalWidth;
        height = mTargetHeight > mOriginalHeight ? mOriginalHeight : mTargetHeight;
        return true;
    }
    if (mTargetHeight > mOriginalHeight) {
        width = mTargetWidth;
        height = mOriginalHeight;
        return true;
    }
    return false;
}

void CVideoConverter::BuildScalers(bool bridge, EColorFormat format) {
    Reset();
    if (bridge) {
        mFirst = BuildScaler(mInputColor, format);
        mSecond = BuildScaler(format, mOutputColor);
    } else {
        mFirst = BuildScaler(mInputColor, mOutputColor);
    }
    // Only the first scaler reads palette indices, so it alone needs the colours.
    if (mFirst && mInputColor == kColorRgb8)
        for (int i = 0; i < 256; ++i)
            mFirst->SetPalette(mRed[i], mGreen[i], mBlue[i], static_cast<BYTE>(i));
}

// The output family is tested first, then the input family. An input that is neither palette,
// 16-bit nor other RGB is handled as YUV. Allocation failure returns null, which Initialize
// checks.
CVideoScaler* CVideoConverter::BuildScaler(EColorFormat in, EColorFormat out) {
    const bool palette = in == kColorRgb8;
    const bool rgb16 = in == kColorRgb555 || in == kColorRgb565;
    const bool rgb = in >= kColorRgb24 && in <= kColorRgb32;
    if (out == kColorRgb555 || out == kColorRgb565) {
        if (palette)
            return new (std::nothrow) CRgb8toRgb16VideoScaler;
        if (rgb16)
            return new (std::nothrow) CRgb16VideoScaler;
        if (rgb)
            return new (std::nothrow) CRgbtoRgb16VideoScaler;
        return new (std::nothrow) CYuvtoRgb16VideoScaler;
    }
    if (IsRgbOutput(out)) {
        if (palette)
            return new (std::nothrow) CRgb8toRgbVideoScaler;
        if (rgb16)
            return new (std::nothrow) CRgb16toRgbVideoScaler;
        if (rgb)
            return new (std::nothrow) CRgbVideoScaler;
        return new (std::nothrow) CYuvtoRgbVideoScaler;
    }
    if (palette)
        return new (std::nothrow) CRgb8toYuvVideoScaler;
    if (rgb16)
        return new (std::nothrow) CRgb16toYuvVideoScaler;
    if (rgb)
        return new (std::nothrow) CRgbtoYuvVideoScaler;
    return new (std::nothrow) CYuvVideoScaler;
}

// Only the first pass flips and removes colour; flipping again in the second would turn the
// picture back.
void CVideoConverter::InitializeScalers() {
    mFirst->SetFlip(mFlip);
    mFirst->SetInputTopDown(mInputTopDown);
    mFirst->SetColor(!mGreyScale);
}

// The caller's input geometry goes to the first pass and the output geometry to the second.
// Between them, the first pass's target and the second's original must agree in size and format,
// as both describe the same bridge buffer.
void CVideoConverter::InitializeWithBridge(EColorFormat format, WORD width, WORD height) {
    if (!mFirst || !mSecond)
        return;
    CopyInputInfo(mFirst);
    CopyOutputInfo(mSecond);
    mFirst->SetTargetWidth(width);
    mFirst->SetTargetHeight(height);
    mFirst->SetOutputX(0);
    mFirst->SetOutputY(0);
    mFirst->SetOutputWidth(width);
    mFirst->SetOutputHeight(height);
    mFirst->SetOutputColor(format);
    mSecond->SetOriginalWidth(width);
    mSecond->SetOriginalHeight(height);
    mSecond->SetInputX(0);
    mSecond->SetInputY(0);
    mSecond->SetInputWidth(width);
    mSecond->SetInputHeight(height);
    mSecond->SetInputColor(format);
    mBridge = new (std::nothrow) BYTE[GetBufferSize(format, width, height) + 1];
    if (!mBridge) {
        DiscardScalers(); // nothing converts without the intermediate picture
        return;
    }
    mFirst->SetOutputData(mBridge);
    mSecond->SetInputData(mBridge);
}

void CVideoConverter::InitializeWithoutBridge() {
    CopyInputInfo(mFirst);
    CopyOutputInfo(mFirst);
}

// Carries geometry and format but no buffer pointer, so it can also be called on a scaler already
// in use, as CMotionVideoConverter does to move the area.
void CVideoConverter::CopyInputInfo(CVideoScaler* s) {
    s->SetOriginalWidth(mOriginalWidth);
    s->SetOriginalHeight(mOriginalHeight);
    s->SetInputX(mInputX);
    s->SetInputY(mInputY);
    s->SetInputWidth(mInputWidth);
    s->SetInputHeight(mInputHeight);
    s->SetInputColor(mInputColor);
    s->SetInputImageWidth(static_cast<SHORT>(mInputImageWidth));
    s->SetInputImageHeight(static_cast<SHORT>(mInputImageHeight));
}

void CVideoConverter::CopyOutputInfo(CVideoScaler* s) {
    s->SetTargetWidth(mTargetWidth);
    s->SetTargetHeight(mTargetHeight);
    s->SetOutputX(mOutputX);
    s->SetOutputY(mOutputY);
    s->SetOutputWidth(mOutputWidth);
    s->SetOutputHeight(mOutputHeight);
    s->SetOutputColor(mOutputColor);
    s->SetOutputImageWidth(mOutputImageWidth);
    s->SetOutputImageHeight(mOutputImageHeight);
}

bool CVideoConverter::ScaleWithBridge(BYTE* input, BYTE* output) {
    mFirst->SetInputData(input);
    mSecond->SetOutputData(output);
    // The second pass is checked first, so that a refused output leaves
    // both the intermediate picture and the output as they were.
    if (!mSecond->IsOutputGeometryValid())
        return false;
    // The second pass runs only if the first succeeded, so an unfinished bridge is not shown.
    return mFirst->Scale() && mSecond->Scale();
}

// Buffers and mask are passed on every call and may change between frames without a rebuild.
bool CVideoConverter::ScaleWithoutBridge(BYTE* input, BYTE* output) {
    mFirst->SetInputData(input);
    mFirst->SetOutputData(output);
    mFirst->SetMask(mMask);
    return mFirst->Scale();
}

// The scaler that writes the final picture does the blackening, which is mSecond when there is a
// bridge. It uses the output buffer that scaler already holds, whereas BlackAll is given one.
void CVideoConverter::Black() {
    SetFlip(mInputTopDown != mOutputTopDown);
    Initialize();
    if (mSecond)
        mSecond->Black();
    else if (mFirst)
        mFirst->Black();
}

void CVideoConverter::BlackAll(BYTE* output) {
    SetFlip(mInputTopDown != mOutputTopDown);
    Initialize();
    // Stays null when the areas do not fit or a scaler could not be built; the output is then left
    // as it was.
    CVideoScaler* last = mSecond ? mSecond : mFirst;
    if (!last)
        return;
    last->SetOutputData(output);
    last->BlackAll();
}
