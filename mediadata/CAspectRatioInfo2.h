/*
 * Declares a persistent record of ratios whose setters are fixed while their behaviour is open to
 * subclasses. For each stored value there is a Validate hook, which may alter what is about to be
 * set, and a SideEffect hook, which reacts to the change. The getters return the members as they
 * are, so a value altered by validation is what callers read back.
 */
#pragma once

#include "basicutils/framework/CPersistObject.h"

#include <afx.h>

// How a stream's aspect ratio is handled: the source's ratio, the ratio of
// the cropped picture, the ratio of the target frame and how one is fitted
// into the other.
class CAspectRatioInfo2 : public CPersistObject {
public:
    // The numbers are written to storage by SaveSelf, so renumbering them would change the meaning
    // of saved data.
    enum TVideoScaling : LONG { kStretch = 0, kPanAndScan = 1, kLetterbox = 2 };
    enum : LONG {
        kAspectRatioType = 'aspr',
        // Has the same value as the type code, so the number alone does not tell a type from a
        // change of the original.
        kAspectRatioOriginalChanged = 'aspr',
        kAspectRatioInputChanged = 'asps',
        kAspectRatioOutputChanged = 'aspt',
        kAspectRatioScalingChanged = 'aspu'
    };
    static constexpr const char* kAspectRatioOriginalTag = "original";
    static constexpr const char* kAspectRatioInputTag = "input";
    static constexpr const char* kAspectRatioOutputTag = "output";
    // Serves twice: as the storage key and as the property name GetEnumText answers to.
    static constexpr const char* kAspectRatioScalingTag = "scaling";
    static constexpr double k4By3 = 4.0 / 3.0;
    static constexpr double k16By9 = 16.0 / 9.0;

    CAspectRatioInfo2();
    CAspectRatioInfo2(const CAspectRatioInfo2& other);
    CAspectRatioInfo2& operator=(const CAspectRatioInfo2& other);
    ~CAspectRatioInfo2() override;

    LONG GetObjectType() const override { return kAspectRatioType; }
    bool IsInstanceOf(LONG type) const override;
    bool GetEnumText(const char* property, CEnumMap& map) override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // Values within 0.0001 of 4/3 or 16/9 become exactly that ratio.
    static double ValidateAspectRatio(double ratio);

    virtual double ValidateOriginal(double ratio) { return ValidateAspectRatio(ratio); }
    virtual void SideEffectOriginalChanged();
    virtual double ValidateInput(double ratio) { return ValidateAspectRatio(ratio); }
    virtual void SideEffectInputChanged();
    virtual double ValidateOutput(double ratio) { return ValidateAspectRatio(ratio); }
    virtual void SideEffectOutputChanged();
    virtual TVideoScaling ValidateScaling(TVideoScaling scaling) { return scaling; }
    // Empty, so setting the scaling never touches the ratios and the chain of side effects ends
    // here.
    virtual void SideEffectScalingChanged() {}

    bool SetOriginal(double ratio);
    bool SetInput(double ratio);
    bool SetOutput(double ratio);
    bool SetScaling(TVideoScaling scaling);
    double GetOriginal() const { return mOriginal; }
    double GetInput() const { return mInput; }
    double GetOutput() const { return mOutput; }
    TVideoScaling GetScaling() const { return mScaling; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    // Equal input and output ratios need no fitting.
    void StretchWhenEqual();

    // Zero until set or loaded.
    double mOriginal;
    double mInput;
    double mOutput;
    TVideoScaling mScaling;
};
