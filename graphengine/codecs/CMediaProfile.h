/*
 * Declares a persistent, named profile that subclasses can steer through virtual hooks. A Validate
 * hook may replace a value before it is set, and a SideEffect hook is handed over with the change;
 * by default the first returns its argument and the second does nothing.
 */
#pragma once

#include "datacommon/CNamedObject.h"

// A named encoding profile: whether it carries video and audio, and its bit rate.
class CMediaProfile : public CNamedObject {
public:
    enum : LONG {
        // GetObjectType and IsInstanceOf answer with this code, so a subclass needs a code of its
        // own to be told apart.
        kMediaProfileType = 'mpfl',
        kMediaProfileHasVideoChanged = 'mpfn',
        kMediaProfileHasAudioChanged = 'mpfo',
        kMediaProfileBitrateChanged = 'mpfp'
    };
    // These tags name the values in storage. Renaming one separates the code from profiles saved
    // under the old tag.
    static constexpr const char* kMediaProfileHasVideoTag = "has video";
    static constexpr const char* kMediaProfileHasAudioTag = "has audio";
    static constexpr const char* kMediaProfileBitrateTag = "bitrate";

    CMediaProfile();
    CMediaProfile(const CMediaProfile& other);
    CMediaProfile& operator=(const CMediaProfile& other);
    ~CMediaProfile() override;

    LONG GetObjectType() const override { return kMediaProfileType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual bool ValidateHasVideo(bool has) { return has; }
    virtual void SideEffectHasVideoChanged() {}
    virtual bool ValidateHasAudio(bool has) { return has; }
    virtual void SideEffectHasAudioChanged() {}
    virtual ULONG ValidateBitrate(ULONG bitrate) { return bitrate; }
    virtual void SideEffectBitrateChanged() {}

    bool SetHasVideo(bool has);
    bool GetHasVideo() const { return mHasVideo; }
    bool SetHasAudio(bool has);
    bool GetHasAudio() const { return mHasAudio; }
    bool SetBitrate(ULONG bitrate);
    ULONG GetBitrate() const { return mBitrate; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    bool mHasVideo;
    bool mHasAudio;
    ULONG mBitrate;
};
