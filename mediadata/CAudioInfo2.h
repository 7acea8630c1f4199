/*
 * Declares an audio format record that subclasses can restrict or extend through virtual hooks. As
 * they stand, the Validate hooks pass their argument through and the SideEffect hooks do nothing,
 * so a setter takes the value as given, zero included.
 */
#pragma once

#include "basicutils/framework/CPersistObject.h"

#include <afx.h>

// The format of an audio stream.
class CAudioInfo2 : public CPersistObject {
public:
    // Each setter passes its own change code, which lets a receiver tell which value changed. The
    // type code is a separate value.
    enum : LONG {
        kAudioInfoType = 'aif2',
        kAudioInfoSampleRateChanged = 'aif3',
        kAudioInfoChannelChanged = 'aif4',
        kAudioInfoBitsPerSampleChanged = 'aif5'
    };
    // Keys in saved data: with a changed text, data saved earlier would no longer be found under
    // it.
    static constexpr const char* kAudioInfoSampleRateTag = "sample rate";
    static constexpr const char* kAudioInfoChannelTag = "channel";
    static constexpr const char* kAudioInfoBitsPerSampleTag = "bits per sample";

    CAudioInfo2();
    CAudioInfo2(const CAudioInfo2& other);
    CAudioInfo2& operator=(const CAudioInfo2& other);
    ~CAudioInfo2() override;

    LONG GetObjectType() const override { return kAudioInfoType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual ULONG ValidateSampleRate(ULONG rate) { return rate; }
    virtual void SideEffectSampleRateChanged() {}
    virtual unsigned short ValidateChannel(unsigned short channels) { return channels; }
    virtual void SideEffectChannelChanged() {}
    virtual unsigned short ValidateBitsPerSample(unsigned short bits) { return bits; }
    virtual void SideEffectBitsPerSampleChanged() {}

    bool SetSampleRate(ULONG rate);
    bool SetChannel(unsigned short channels);
    bool SetBitsPerSample(unsigned short bits);
    ULONG GetSampleRate() const { return mSampleRate; }
    unsigned short GetChannel() const { return mChannel; }
    unsigned short GetBitsPerSample() const { return mBitsPerSample; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    ULONG mSampleRate;
    // A count of channels, not the index of one: 2 for stereo.
    unsigned short mChannel;
    unsigned short mBitsPerSample;
};
