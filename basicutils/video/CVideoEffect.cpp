/*
 * Applies picture effects, either by rewriting the luma of the input picture in place or by
 * preparing the scaler that draws the effect. Apply runs InitializeSelf once and then ApplySelf on
 * every call, so the luma layout and the emboss table are reused between pictures. The emboss
 * effect checks that stored layout against the buffer before it touches a byte.
 */
#include "basicutils/video/CVideoEffect.h"

#include "basicutils/video/CVideoScaler.h"
#include "basicutils/video/ScalerLoops.h"
#include "basicutils/video/UColorSpace.h"

#include <cstring>

// The input setters leave this flag alone, so after a change of colour, size or sensitivity the
// caller has to call ResetFlags for the stored layout and table to follow.
void CVideoEffect::Initialize() {
    if (!mInitialized) {
        InitializeSelf();
        mInitialized = true;
    }
}

void CVideoEffect::Apply() {
    Initialize();
    ApplySelf();
}

void CGreyScaleVideoEffect::InitializeSelf() {
    switch (GetInputColor()) {
    case kColorAyuv:
    case kColorUyvy:
        mLumaOffset = 1;
        break;
    case kColorYuy2:
    case kColorYvyu:
    case kColorIyuv:
    case kColorYv12:
    case kColorYvu9:
    case kColorI420:
    case kColorLuma:
        mLumaOffset = 0;
        break;
    default:
        break;
    }
    mLumaStep = GetInputYBytePerPixel();
    mLumaLineSize = GetInputYLineSize();
}

bool CGreyScaleVideoEffect::IsLumaWalkable() const {
    if (!ScalerLoops::IsYuvInput(GetInputColor()))
        return false; // no luma plane to walk
    // The line size is negative for a flipped picture and 0 before initialisation; both end here.
    if (!GetInputData() || mLumaLineSize <= 0 || !IsInputGeometryValid())
        return false;
    const WORD pitch = GetInputImageWidth() ? static_cast<WORD>(GetInputImageWidth()) : GetOriginalWidth();
    const TPlaneExtent e = {mLumaOffset,        mLumaLineSize, GetOriginalHeight(),
                            GetOriginalWidth(), mLumaStep,     1};
    return e.Inside(UColorSpace::GetBufferSize(GetInputColor(), pitch, GetOriginalHeight()));
}

CSculptureVideoEffect::CSculptureVideoEffect() : mTable(new BYTE[256 * 256]) {
    std::memset(mTable, 0, 256 * 256);
}

CSculptureVideoEffect::CSculptureVideoEffect(const CSculptureVideoEffect& other)
    : CGreyScaleVideoEffect(other), mLow(other.mLow), mHigh(other.mHigh), mMiddle(other.mMiddle),
      mSensitivity(other.mSensitivity), mTable(new BYTE[256 * 256]) {
    std::memcpy(mTable, other.mTable, 256 * 256);
}

CSculptureVideoEffect& CSculptureVideoEffect::operator=(const CSculptureVideoEffect& other) {
    if (this != &other) {
        CGreyScaleVideoEffect::operator=(other);
        mLow = other.mLow;
        mHigh = other.mHigh;
        mMiddle = other.mMiddle;
        mSensitivity = other.mSensitivity;
        std::memcpy(mTable, other.mTable, 256 * 256);
    }
    return *this;
}

CSculptureVideoEffect::~CSculptureVideoEffect() { delete[] mTable; }

void CSculptureVideoEffect::InitializeSelf() {
    CGreyScaleVideoEffect::InitializeSelf();
    const int s = mSensitivity;
    // With the default sensitivity of 16 and a sample of 100, a right neighbour of 83 gives mLow,
    // 84 to 115 give mMiddle and 116 gives mHigh.
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; ++j)
            mTable[i * 256 + j] = j < i - s ? mLow : (j < i + s ? mMiddle : mHigh);
}

void CSculptureVideoEffect::ApplySelf() {
    if (!IsLumaWalkable())
        return;
    const WORD w = GetOriginalWidth(), h = GetOriginalHeight();
    for (WORD r = 0; r < h; ++r) {
        BYTE* p = GetInputData() + mLumaOffset + static_cast<LONGLONG>(r) * mLumaLineSize;
        // Going left to right lets the picture be rewritten in place, because the right neighbour
        // is still unchanged when it is read. The last column has no neighbour and keeps its
        // value.
        for (LONG c = 0; c + 1 < w; ++c, p += mLumaStep)
            *p = mTable[*p * 256 + p[mLumaStep]];
    }
}

void CSepiaVideoEffect::SetupVideoScaler(CVideoScaler* scaler) {
    if (!scaler)
        return;
    // Neutral chroma is 128, so less U and more V tint the grey picture towards brown.
    scaler->SetGreyU(115);
    scaler->SetGreyV(151);
}
