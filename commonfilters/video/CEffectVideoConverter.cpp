#include "commonfilters/video/CEffectVideoConverter.h"

#include "basicutils/video/UColorSpace.h"

#include <new>

CEffectVideoConverter::~CEffectVideoConverter() { delete m_EffectObject; }

bool CEffectVideoConverter::IsEffect(int code) {
    return code == kEffectPlain || code == kEffectSepia || code == kEffectSculptureVariant ||
           code == kEffectSculpture;
}

void CEffectVideoConverter::SetEffect(int code) {
    if (code == m_Effect)
        return;
    m_Effect = code;
    delete m_EffectObject;
    m_EffectObject = nullptr;
    Reset();
}

CVideoEffect* CEffectVideoConverter::GetEffectObject() {
    if (!m_EffectObject) {
        switch (m_Effect) {
        case kEffectSepia:
            m_EffectObject = new (std::nothrow) CSepiaVideoEffect();
            break;
        case kEffectSculpture:
        case kEffectSculptureVariant:
            m_EffectObject = new (std::nothrow) CSculptureVideoEffect();
            break;
        default:
            break;
        }
    }
    return m_EffectObject;
}

void CEffectVideoConverter::Initialize() {
    const bool built = mFirst != nullptr;
    CAutoVideoConverter::Initialize();
    // The scaler that writes the picture the effect works on draws its part of the effect.
    if (!built && mFirst && IsEffect(m_Effect) && GetEffectObject())
        GetEffectObject()->SetupVideoScaler(mFirst);
}

bool CEffectVideoConverter::NeedBridge(EColorFormat& format, WORD& width, WORD& height) {
    if (IsEffect(m_Effect) && UColorSpace::IsRgb(mOutputColor) && mOutputColor != kColorRgb8) {
        format = kColorUyvy;
        width = mTargetWidth;
        height = mTargetHeight;
        return true;
    }
    return CAutoVideoConverter::NeedBridge(format, width, height);
}

void CEffectVideoConverter::InitializeWithBridge(EColorFormat format, WORD width, WORD height) {
    m_BridgeColor = format;
    m_BridgeWidth = width;
    m_BridgeHeight = height;
    CAutoVideoConverter::InitializeWithBridge(format, width, height);
}

void CEffectVideoConverter::ApplyEffect(BYTE* frame, EColorFormat color, WORD width, WORD height, WORD x,
                                        WORD y, WORD areaWidth, WORD areaHeight, SHORT imageWidth,
                                        SHORT imageHeight) {
    CVideoEffect* effect = IsEffect(m_Effect) ? GetEffectObject() : nullptr;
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
    if (!mSecond->IsOutputGeometryValid() || !mFirst->Scale())
        return false;
    ApplyEffect(mBridge, m_BridgeColor, m_BridgeWidth, m_BridgeHeight, 0, 0, m_BridgeWidth, m_BridgeHeight, 0,
                0);
    return mSecond->Scale();
}

bool CEffectVideoConverter::ScaleWithoutBridge(BYTE* input, BYTE* output) {
    ApplyEffect(input, mInputColor, mOriginalWidth, mOriginalHeight, mInputX, mInputY, mInputWidth,
                mInputHeight, static_cast<SHORT>(mInputImageWidth), static_cast<SHORT>(mInputImageHeight));
    return CAutoVideoConverter::ScaleWithoutBridge(input, output);
}
