#pragma once

#include "basicutils/video/CAutoVideoConverter.h"
#include "basicutils/video/CVideoEffect.h"

// Converts as its base does and applies one video effect on the way: on the
// intermediate picture between the two scaling steps, or on the input
// picture before it is scaled. An effect to an RGB output always goes
// through an intermediate UYVY picture of the output size.
class CEffectVideoConverter : public CAutoVideoConverter {
public:
    enum {
        kEffectNone = 0,
        kEffectPlain = 100,
        kEffectSepia = 101,
        kEffectSculptureVariant = 200,
        kEffectSculpture = 201,
    };

    CEffectVideoConverter() = default;
    CEffectVideoConverter(const CEffectVideoConverter&) = delete;
    CEffectVideoConverter& operator=(const CEffectVideoConverter&) = delete;
    ~CEffectVideoConverter() override;

    void SetEffect(int code);
    int GetEffect() const { return mEffect; }
    // The effect object, made on first use; null for no effect.
    CVideoEffect* GetEffectObject();
    static bool IsEffect(int code);

    void Initialize() override;
    bool NeedBridge(EColorFormat& format, WORD& width, WORD& height) override;
    void InitializeWithBridge(EColorFormat format, WORD width, WORD height) override;
    bool ScaleWithBridge(BYTE* input, BYTE* output) override;
    bool ScaleWithoutBridge(BYTE* input, BYTE* output) override;

private:
    void ApplyEffect(BYTE* frame, EColorFormat color, WORD width, WORD height, WORD x, WORD y, WORD areaWidth,
                     WORD areaHeight, SHORT imageWidth, SHORT imageHeight);

    int mEffect = kEffectNone;
    CVideoEffect* mEffectObject = nullptr;
    EColorFormat mBridgeColor = kColorUnknown;
    WORD mBridgeWidth = 0, mBridgeHeight = 0;
};
