#pragma once

#include "basicutils/framework/CPersistList.h"
#include "basicutils/framework/CPersistValueList.h"

// The settings an audio codec accepts, as a tree: sample rate → channel
// count → sample width → bit rates. Each level is sorted ascending and its
// nearest-value searches take the earliest entry on a tie.

// The bit rates (bits per second) of one sample width.
class CAudioCodecBitsPerSample : public CPersistObject {
public:
    enum : LONG { kAudioCodecBitsPerSampleType = 'acbs', kAudioCodecBitsPerSampleChanged = 'acbs' };
    static constexpr const char* kAudioCodecBitsPerSampleTag = "bits per sample";
    static constexpr const char* kAudioCodecBitratesTag = "bitrates";

    CAudioCodecBitsPerSample();
    CAudioCodecBitsPerSample(const CAudioCodecBitsPerSample& other);
    CAudioCodecBitsPerSample& operator=(const CAudioCodecBitsPerSample& other);
    ~CAudioCodecBitsPerSample() override;

    LONG GetObjectType() const override { return kAudioCodecBitsPerSampleType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual unsigned short ValidateBitsPerSample(unsigned short bits) { return bits; }
    virtual void SideEffectBitsPerSampleChanged() {}

    bool SetBitsPerSample(unsigned short bits);
    unsigned short GetBitsPerSample() const { return mBitsPerSample; }

    int GetBitrateCount() const { return mBitrates.GetItemCount(); }
    ULONG GetBitrate(int index) const { return static_cast<ULONG>(mBitrates.GetAt(index)); }
    int GetBitrateIndex(ULONG bitrate) const { return mBitrates.GetIndex(static_cast<LONG>(bitrate)); }
    void AddBitrate(ULONG bitrate) { mBitrates.Add(static_cast<LONG>(bitrate)); }
    void RemoveBitrate(ULONG bitrate) { mBitrates.Remove(static_cast<LONG>(bitrate)); }
    // Adds the bit rate unless it is listed.
    void Add(ULONG bitrate);
    // The listed rate nearest to the point quality (0 to 100) percent of the
    // way from the smallest to the largest; 0 for no rates.
    ULONG FindBestFit(unsigned char quality) const;
    // The listed rate nearest to target; 0 for no rates.
    ULONG FindBestFitBitrate(ULONG target) const;
    // The largest listed rate not above target, else the smallest; 0 for no rates.
    ULONG FindBestFitBelow(ULONG target) const;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    unsigned short mBitsPerSample;
    CPersistValueList mBitrates;
};

// The sample widths of one channel count.
class CAudioCodecChannel : public CPersistObject {
public:
    enum : LONG { kAudioCodecChannelType = 'acch', kAudioCodecChannelChanged = 'acch' };
    static constexpr const char* kAudioCodecChannelTag = "channel";
    static constexpr const char* kAudioCodecBitsPerSampleListTag = "bits per sample";

    CAudioCodecChannel();
    CAudioCodecChannel(const CAudioCodecChannel& other);
    CAudioCodecChannel& operator=(const CAudioCodecChannel& other);
    ~CAudioCodecChannel() override;

    LONG GetObjectType() const override { return kAudioCodecChannelType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual unsigned short ValidateChannel(unsigned short channels) { return channels; }
    virtual void SideEffectChannelChanged() {}

    bool SetChannel(unsigned short channels);
    unsigned short GetChannel() const { return mChannel; }

    int GetBitsPerSampleCount() const { return mBits.GetItemCount(); }
    CAudioCodecBitsPerSample* GetBitsPerSample(int index) const;
    int GetBitsPerSampleIndex(CAudioCodecBitsPerSample* bits) const { return mBits.GetIndex(bits); }
    void AddBitsPerSample(CAudioCodecBitsPerSample* bits);
    void RemoveBitsPerSample(CAudioCodecBitsPerSample* bits) { mBits.Remove(bits); }
    CAudioCodecBitsPerSample* Find(unsigned short bits) const;
    CAudioCodecBitsPerSample* Add(unsigned short bits);
    void AddSetting(unsigned short bits, ULONG bitrate);
    CAudioCodecBitsPerSample* FindBestFit(unsigned short& bits) const;
    // The nearest width, then its rate for quality into bitrate.
    CAudioCodecBitsPerSample* FindBestFit(unsigned short& bits, ULONG& bitrate, unsigned char quality) const;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    unsigned short mChannel;
    CPersistList mBits;
};

// The channel counts of one sample rate (Hz).
class CAudioCodecSampleRate : public CPersistObject {
public:
    enum : LONG { kAudioCodecSampleRateType = 'acsa', kAudioCodecSampleRateChanged = 'acsa' };
    static constexpr const char* kAudioCodecSampleRateTag = "sample rate";
    static constexpr const char* kAudioCodecChannelsTag = "channels";

    CAudioCodecSampleRate();
    CAudioCodecSampleRate(const CAudioCodecSampleRate& other);
    CAudioCodecSampleRate& operator=(const CAudioCodecSampleRate& other);
    ~CAudioCodecSampleRate() override;

    LONG GetObjectType() const override { return kAudioCodecSampleRateType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual ULONG ValidateSampleRate(ULONG rate) { return rate; }
    virtual void SideEffectSampleRateChanged() {}

    bool SetSampleRate(ULONG rate);
    ULONG GetSampleRate() const { return mSampleRate; }

    int GetChannelCount() const { return mChannels.GetItemCount(); }
    CAudioCodecChannel* GetChannel(int index) const;
    int GetChannelIndex(CAudioCodecChannel* channel) const { return mChannels.GetIndex(channel); }
    void AddChannel(CAudioCodecChannel* channel);
    void RemoveChannel(CAudioCodecChannel* channel) { mChannels.Remove(channel); }
    CAudioCodecChannel* Find(unsigned short channels) const;
    CAudioCodecChannel* Add(unsigned short channels);
    void AddSetting(unsigned short channels, unsigned short bits, ULONG bitrate);
    CAudioCodecChannel* FindBestFit(unsigned short& channels) const;
    CAudioCodecChannel* FindBestFit(unsigned short& channels, unsigned short& bits, ULONG& bitrate,
                                    unsigned char quality) const;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    ULONG mSampleRate;
    CPersistList mChannels;
};
