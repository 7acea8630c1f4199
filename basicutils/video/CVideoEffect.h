#pragma once

#include "basicutils/video/CVideoProcessor.h"

class CVideoScaler;

// Base of the picture effects: the picture is the processor's input picture.
// An effect initialises once at its first Apply and again after ResetFlags.
class CVideoEffect : public CVideoProcessor {
public:
    CVideoEffect() = default;
    CVideoEffect(const CVideoEffect& other) = default;
    CVideoEffect& operator=(const CVideoEffect& other) = default;
    ~CVideoEffect() override = default;

    void Apply();
    void Initialize();
    bool IsInitialized() const { return mInitialized; }

    virtual void ResetFlags() { mInitialized = false; }
    // Prepares a scaler that is to draw the effect.
    virtual void SetupVideoScaler(CVideoScaler* /*scaler*/) {}
    virtual void InitializeSelf() {}
    virtual void ApplySelf() {}

private:
    bool mInitialized = false;
};

// The luma layout of the picture, for the effects that work on the luma.
class CGreyScaleVideoEffect : public CVideoEffect {
public:
    void InitializeSelf() override;

protected:
    // True when the luma plane of the whole picture lies inside its buffer
    // and is walked forward (the luma effects do not walk flipped pictures).
    bool IsLumaWalkable() const;

    SHORT mLumaStep = 0;
    SHORT mLumaLineSize = 0;
    BYTE mLumaOffset = 0;
};

// Emboss: each luma sample becomes one of three values by how it compares
// with its right neighbour.
class CSculptureVideoEffect : public CGreyScaleVideoEffect {
public:
    CSculptureVideoEffect();
    CSculptureVideoEffect(const CSculptureVideoEffect& other);
    CSculptureVideoEffect& operator=(const CSculptureVideoEffect& other);
    ~CSculptureVideoEffect() override;

    void SetSensitivity(SHORT v) { mSensitivity = v; }
    SHORT GetSensitivity() const { return mSensitivity; }
    void InitializeSelf() override;
    void ApplySelf() override;

private:
    BYTE mLow = 16;
    BYTE mHigh = 239;
    BYTE mMiddle = 192;
    SHORT mSensitivity = 16;
    BYTE* mTable; // 256 x 256, indexed by (sample, right neighbour)
};

// Sepia: the scaler's grey-scale conversion writes the sepia chroma.
class CSepiaVideoEffect : public CVideoEffect {
public:
    void SetupVideoScaler(CVideoScaler* scaler) override;
};
