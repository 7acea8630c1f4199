/*
 * Converts pictures while working one optional effect into them. SetEffect picks the code,
 * Initialize lets the base build its scalers and then ties the effect to the first one, and the
 * two Scale overrides run the effect before the last scaling step. With a bridge it works on the
 * intermediate picture, without one on the caller's own input buffer. The effect object is made on
 * demand and kept until the code changes.
 */
#include "commonfilters/video/CEffectVideoConverter.h"

#include "basicutils/video/UColorSpace.h"

#include <new>

CEffectVideoConverter::~CEffectVideoConverter() { delete mEffectObject; }

bool CEffectVideoConverter::IsEffect(int code) {
    return code == kEffectPlain || code == kEffectSepia || code == kEffectSculptureVariant ||
           code == kEffectSculpture;
}

// Setting the current code again returns early, so the effect object and whatever was set on it
// survive.
void CEffectVideoConverter::SetEffect(int code) {
    if (code == mEffect)
        return;
    mEffect = code;
    delete mEffectObject;
    mEffectObject = nullptr;
    Reset();
}

// kEffectPlain passes IsEffect yet gets no object here, so callers must test for null. A failed
// allocation also gives null and is tried again on the next call.
CVideoEffect* CEffectVideoConverter::GetEffectObject() {
    if (!mEffectObject) {
        switch (mEffect) {
        case kEffectSepia:
            mEffectObject = new (std::nothrow) CSepiaVideoEffect();
            break;
        case kEffectSculpture:
        case kEffectSculptureVariant:
            mEffectObject = new (std::nothrow) CSculptureVideoEffect();
            break;
        default:
            break;
        }
    }
    return mEffectObject;
}

void CEffectVideoConverter::Initialize() {
    // Read before the base runs: only a change of mFirst from null to set shows a newly built
    // scaler, and one that was already there is not set up again.
    const bool built = mFirst != nullptr;
    CAutoVideoConverter::Initialize();
    // The scaler that writes the picture the effect works on draws its part of the effect.
    if (!built && mFirst && IsEffect(mEffect) && GetEffectObject())
        GetEffectObject()->SetupVideoScaler(mFirst);
}

bool CEffectVideoConverter::NeedBridge(EColorFormat& format, WORD& width, WORD& height) {
    // 8-bit RGB and non-RGB outputs keep the base's choice of bridge.
    if (IsEffect(mEffect) && UColorSpace::IsRgb(mOutputColor) && mOutputColor != kColorRgb8) {
        format = kColorUyvy;
        width = mTargetWidth;
        height = mTargetHeight;
        return true;
    }
    return CAutoVideoConverter::NeedBridge(format, width, height);
}

void CEffectVideoConverter::InitializeWithBridge(EColorFormat format, WORD width, WORD height) {
    // Kept here because ScaleWithBridge must later describe mBridge to the effect.
    mBridgeColor = format;
    mBridgeWidth = width;
    mBridgeHeight = height;
    CAutoVideoConverter::InitializeWithBridge(format, width, height);
}

void CEffectVideoConverter::ApplyEffect(BYTE* frame, EColorFormat color, WORD width, WORD height, WORD x,
                                        WORD y, WORD areaWidth, WORD areaHeight, SHORT imageWidth,
                                        SHORT imageHeight) {
    CVideoEffect* effect = IsEffect(mEffect) ? GetEffectObject() : nullptr;
    if (!effect)
        return;
    effect->SetInputColor(color);
    effect->SetOriginalWidth(width);
    effect->SetOriginalHeight(height);
    effect->SetInputX(x);
    effect->SetInputY(y);
    effect->SetInputWidth(areaWidth);
    effect->SetInputHeight(areaHeight);
    effect->SetInputImageWidth(imageWidth);
    effect->SetInputImageHeight(imageHeight);
    effect->SetInputData(frame);
    effect->Apply();
}

bool CEffectVideoConverter::ScaleWithBridge(BYTE* input, BYTE* output) {
    mFirst->SetInputData(input);
    mSecond->SetOutputData(output);
    // The second scaler's geometry is checked before the first does any work. The effect has to
    // sit between the two Scale calls, when the intermediate picture is complete but not yet read.
    if (!mSecond->IsOutputGeometryValid() || !mFirst->Scale())
        return false;
    ApplyEffect(mBridge, mBridgeColor, mBridgeWidth, mBridgeHeight, 0, 0, mBridgeWidth, mBridgeHeight, 0, 0);
    return mSecond->Scale();
}

bool CEffectVideoConverter::ScaleWithoutBridge(BYTE* input, BYTE* output) {
    // The effect gets the caller's buffer itself, not a copy, together with the input rectangle
    // inside the full frame.
    ApplyEffect(input, mInputColor, mOriginalWidth, mOriginalHeight, mInputX, mInputY, mInputWidth,
                mInputHeight, static_cast<SHORT>(mInputImageWidth), static_cast<SHORT>(mInputImageHeight));
    return CAutoVideoConverter::ScaleWithoutBridge(input, output);
}
