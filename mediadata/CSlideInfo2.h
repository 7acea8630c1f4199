/*
 * Declares a slide as an image file with two additions: an aspect ratio object and a display time.
 * The time changes through a setter with hooks, whereas the aspect ratio is handed out by
 * reference and is changed through its own interface.
 */
#pragma once

#include "mediadata/CAspectRatioInfo2.h"
#include "mediadata/CImageFile2.h"

// One slide of a show: a picture with its aspect ratio and how long it is shown.
class CSlideInfo2 : public CImageFile2 {
public:
    enum : LONG { kSlideInfoType = 'slif', kSlideInfoDurationChanged = 'slig' };
    static constexpr const char* kSlideInfoAspectRatioTag = "aspect ratio";
    static constexpr const char* kSlideInfoDurationTag = "duration";
    // Used for a new slide until a show or a caller sets another time.
    static constexpr double kDefaultDuration = 3.0;

    CSlideInfo2();
    CSlideInfo2(const CSlideInfo2& other);
    CSlideInfo2& operator=(const CSlideInfo2& other);
    ~CSlideInfo2() override;

    LONG GetObjectType() const override { return kSlideInfoType; }
    bool IsInstanceOf(LONG type) const override;
    void Clean() override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // Accepts any number; a lower limit has to come from the caller or an override.
    virtual double ValidateDuration(double seconds) { return seconds; }
    virtual void SideEffectDurationChanged() {}

    // Seconds.
    bool SetDuration(double seconds);
    double GetDuration() const { return mDuration; }
    // Refers to the member itself, so it must not be used after the slide is gone.
    CAspectRatioInfo2& GetAspectRatio() { return mAspectRatio; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CAspectRatioInfo2 mAspectRatio;
    double mDuration;
};
