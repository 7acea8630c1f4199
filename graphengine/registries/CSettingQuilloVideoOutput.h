#pragma once

#include "basicutils/framework/CPersistObject.h"

// What the PSP and iPod records of the product settings share: the video
// quality of the output (5 to 100 in steps of 5) and its highest video bit
// rate (bits per second, 160000 up to the device's limit).
class CSettingQuilloVideoOutput : public CPersistObject {
public:
    enum : unsigned char {
        kDefaultQuality = 75,
        kQualityStep = 5,
        kLowestQuality = 5,
        kHighestQuality = 100
    };
    enum : ULONG { kLowestMaxBitrate = 160000 };
    static constexpr const char* kQualityTag = "quality";
    static constexpr const char* kMaxBitrateTag = "max";

    CSettingQuilloVideoOutput(const CSettingQuilloVideoOutput& other);
    CSettingQuilloVideoOutput& operator=(const CSettingQuilloVideoOutput& other);
    ~CSettingQuilloVideoOutput() override;

    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // The nearest step of the grid, so a value already on it is kept and
    // setting the value shown again changes nothing.
    virtual unsigned char ValidateQuality(unsigned char quality) { return StepQuality(quality); }
    virtual void SideEffectQualityChanged() {}
    virtual ULONG ValidateMaxBitrate(ULONG bitrate);
    virtual void SideEffectMaxBitrateChanged() {}

    bool SetQuality(unsigned char quality);
    unsigned char GetQuality() const { return mQuality; }
    bool SetMaxBitrate(ULONG bitrate);
    ULONG GetMaxBitrate() const { return mMaxBitrate; }

    static unsigned char StepQuality(unsigned char quality);

protected:
    CSettingQuilloVideoOutput(LONG qualityCode, LONG maxBitrateCode, ULONG defaultMaxBitrate,
                              ULONG highestMaxBitrate);

private:
    LONG mQualityCode;
    LONG mMaxBitrateCode;
    ULONG mHighestMaxBitrate;
    unsigned char mQuality;
    ULONG mMaxBitrate;
};

// The PSP output: at most 768000 bits per second.
class CSettingQuilloVideoPsp : public CSettingQuilloVideoOutput {
public:
    enum : LONG {
        kQuilloVideoPspType = 'qlps',
        kQuilloVideoPspQualityChanged = 'qlpt',
        kQuilloVideoPspMaxBitrateChanged = 'qlpu'
    };
    enum : ULONG { kPspDefaultMaxBitrate = 768000, kPspHighestMaxBitrate = 768000 };
    static constexpr const char* kQuilloVideoPspQualityTag = kQualityTag;
    static constexpr const char* kQuilloVideoPspMaxBitrateTag = kMaxBitrateTag;

    CSettingQuilloVideoPsp();
    CSettingQuilloVideoPsp(const CSettingQuilloVideoPsp& other);
    CSettingQuilloVideoPsp& operator=(const CSettingQuilloVideoPsp& other);
    ~CSettingQuilloVideoPsp() override;

    LONG GetObjectType() const override { return kQuilloVideoPspType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();
};

// The iPod output: 2000000 bits per second by default, at most 2500000.
class CSettingQuilloVideoiPod : public CSettingQuilloVideoOutput {
public:
    enum : LONG {
        kQuilloVideoiPodType = 'qlip',
        kQuilloVideoiPodQualityChanged = 'qliq',
        kQuilloVideoiPodMaxBitrateChanged = 'qlir'
    };
    enum : ULONG { kiPodDefaultMaxBitrate = 2000000, kiPodHighestMaxBitrate = 2500000 };
    static constexpr const char* kQuilloVideoiPodQualityTag = kQualityTag;
    static constexpr const char* kQuilloVideoiPodMaxBitrateTag = kMaxBitrateTag;

    CSettingQuilloVideoiPod();
    CSettingQuilloVideoiPod(const CSettingQuilloVideoiPod& other);
    CSettingQuilloVideoiPod& operator=(const CSettingQuilloVideoiPod& other);
    ~CSettingQuilloVideoiPod() override;

    LONG GetObjectType() const override { return kQuilloVideoiPodType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();
};
