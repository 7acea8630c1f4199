/*
 * Extends picture information with a frame rate that the setter keeps at zero or above. The setter
 * relies on a virtual check and a virtual follow-up method, both open to derived classes.
 */
#pragma once

#include "mediadata/CImageInfo2.h"

// The picture size and frame rate of a video stream.
class CVideoInfo2 : public CImageInfo2 {
public:
    enum : LONG { kVideoInfoType = 'vif2', kVideoInfoFrameRateChanged = 'vif5' };
    static constexpr const char* kVideoInfoFrameRateTag = "frame rate";

    CVideoInfo2();
    CVideoInfo2(const CVideoInfo2& other);
    CVideoInfo2& operator=(const CVideoInfo2& other);
    ~CVideoInfo2() override;

    LONG GetObjectType() const override { return kVideoInfoType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // Rates that are not positive become 0.
    virtual double ValidateFrameRate(double rate) { return rate > 0 ? rate : 0.0; }
    virtual void SideEffectFrameRateChanged() {}

    bool SetFrameRate(double rate);
    // Can be 0, so check before dividing by it to get the length of a frame; at 25 that is 0.04
    // seconds.
    double GetFrameRate() const { return mFrameRate; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    double mFrameRate;
};
