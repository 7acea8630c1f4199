/*
 * Holds a TV standard with two lists, frame sizes and sample rates, each rate entry taking its own
 * audio settings. Add, AddVideoSetting and AddAudioSetting reuse matching entries, while AddSize
 * and AddSampleRate put in a caller's object without searching. The standard is changed through
 * SetTvType, with a validator and a side effect that a subclass can override. It does not filter
 * the lists: by default a change leaves sizes and rates as they were.
 */
#pragma once

#include "basicutils/framework/CPersistList.h"
#include "graphengine/codecs/CAudioCodecSettings.h"
#include "graphengine/codecs/CVideoCodecSize.h"

// Saved as these numbers, so they must keep their values; 0 is no standard.
enum ETvType : LONG { kTvTypeNtsc = 1, kTvTypePal = 2 };

// What an output format fixes for one TV standard: its frame sizes and the
// audio settings it allows (both in insertion order).
class CTvCodecOption : public CPersistObject {
public:
    // The type and the change code share one number, so only the call they are used in tells them
    // apart.
    enum : LONG { kTvCodecOptionType = 'tvop', kTvCodecOptionTvTypeChanged = 'tvop' };
    // SaveSelf and LoadSelf both use these tags; a renamed tag no longer matches data saved under
    // the old one.
    static constexpr const char* kTvCodecOptionTvTag = "tv";
    static constexpr const char* kTvCodecOptionSizesTag = "sizes";
    static constexpr const char* kTvCodecOptionSampleRatesTag = "sample rates";

    CTvCodecOption();
    CTvCodecOption(const CTvCodecOption& other);
    CTvCodecOption& operator=(const CTvCodecOption& other);
    ~CTvCodecOption() override;

    LONG GetObjectType() const override { return kTvCodecOptionType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // The default accepts the value as given, even one outside the enum.
    virtual ETvType ValidateTvType(ETvType type) { return type; }
    virtual void SideEffectTvTypeChanged() {}

    bool SetTvType(ETvType type);
    ETvType GetTvType() const { return mTvType; }
    // 29.97 for NTSC, 25 for every other standard.
    double GetFrameRate() const { return mTvType == kTvTypeNtsc ? 29.97 : 25.0; }

    int GetSizeCount() const { return mSizes.GetItemCount(); }
    CVideoCodecSize* GetSize(int index) const;
    // With two equal sizes listed, Find returns the one listed first.
    void AddSize(CVideoCodecSize* size) { mSizes.Add(size); }
    void RemoveSize(CVideoCodecSize* size) { mSizes.Remove(size); }
    CVideoCodecSize* Find(unsigned short width, unsigned short height) const;
    CVideoCodecSize* Add(unsigned short width, unsigned short height);
    CVideoCodecSize* AddVideoSetting(unsigned short width, unsigned short height) {
        return Add(width, height);
    }

    int GetSampleRateCount() const { return mSampleRates.GetItemCount(); }
    CAudioCodecSampleRate* GetSampleRate(int index) const;
    void AddSampleRate(CAudioCodecSampleRate* rate) { mSampleRates.Add(rate); }
    void RemoveSampleRate(CAudioCodecSampleRate* rate) { mSampleRates.Remove(rate); }
    CAudioCodecSampleRate* Find(ULONG rate) const;
    CAudioCodecSampleRate* Add(ULONG rate);
    void AddAudioSetting(ULONG rate, unsigned short channels, unsigned short bits, ULONG bitrate);

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    ETvType mTvType;
    CPersistList mSizes;
    CPersistList mSampleRates;
};
