#pragma once

#include "graphengine/codecs/CAudioCodecSettings.h"
#include "graphengine/codecs/CCodecInfo.h"

// An audio encoder with the tree of settings it accepts.
class CAudioCodecInfo : public CCodecInfo {
public:
    enum : LONG { kAudioCodecInfoType = 'acif' };
    static constexpr const char* kAudioCodecInfoSampleRatesTag = "sample rates";

    CAudioCodecInfo();
    CAudioCodecInfo(const CAudioCodecInfo& other);
    CAudioCodecInfo& operator=(const CAudioCodecInfo& other);
    ~CAudioCodecInfo() override;

    LONG GetObjectType() const override { return kAudioCodecInfoType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    // A stored encoder control of 0 becomes constant bit rate.
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    int GetSampleRateCount() const { return mSampleRates.GetItemCount(); }
    CAudioCodecSampleRate* GetSampleRate(int index) const;
    void AddSampleRate(CAudioCodecSampleRate* rate);
    void RemoveSampleRate(CAudioCodecSampleRate* rate) { mSampleRates.Remove(rate); }
    CAudioCodecSampleRate* Find(ULONG rate) const;
    CAudioCodecSampleRate* Add(ULONG rate);
    void AddSetting(ULONG rate, unsigned short channels, unsigned short bits, ULONG bitrate);
    CAudioCodecSampleRate* FindBestFit(ULONG& rate) const;
    // Nearest rate, then channels, then width, then the bit rate for quality;
    // each level found is written back, deeper ones stay when one is missing.
    CAudioCodecSampleRate* FindBestFit(ULONG& rate, unsigned short& channels, unsigned short& bits,
                                       ULONG& bitrate, unsigned char quality) const;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CPersistList mSampleRates;
};
