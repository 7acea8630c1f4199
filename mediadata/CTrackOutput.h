/*
 * Declares the settings of an encoded track and the audio track built on them. Setters consult a
 * virtual Validate method and name a virtual SideEffect method, so derived classes change the
 * rules without touching the setters. Whether the quality or the bit rate matters depends on the
 * rate control, which two masks test. The audio class adds a sound format, a flag for automatic
 * settings and a mode, and extends cloning, saving and loading to match.
 */
#pragma once

#include "basicutils/framework/CPersistObject.h"
#include "mediadata/CAudioInfo2.h"

#include <afx.h>

// The settings every encoded track shares: pass-through, encoder, rate
// control, bit rate, quality and complexity.
class CTrackOutput : public CPersistObject {
public:
    enum : LONG {
        // The type code equals the remux notification, so a receiver has to know from the context
        // which one it has. The codes of the audio class below are distinct from its type.
        kTrackOutputType = 'tkop',
        kTrackOutputRemuxChanged = 'tkop',
        kTrackOutputDisplayNameChanged = 'tkoq',
        kTrackOutputEncoderControlChanged = 'tkou',
        kTrackOutputBitrateChanged = 'tkos',
        kTrackOutputQualityChanged = 'tkot',
        kTrackOutputComplexityChanged = 'tkov'
    };
    // Rate-control bits that use a quality, and those that use a bit rate.
    enum : LONG { kQualityControlMask = 0x71, kBitrateControlMask = 0x7e };
    // The top of the quality range, which starts at 0.
    enum : unsigned char { kMaxQuality = 100 };
    static constexpr const char* kTrackOutputRemuxTag = "remux";
    // The encoder's name and its rate control share one key, the name first.
    static constexpr const char* kTrackOutputEncoderTag = "encoder";
    // These keys are the stored format: saving and loading have to use the same text.
    static constexpr const char* kTrackOutputBitrateTag = "bitrate";
    static constexpr const char* kTrackOutputQualityTag = "quality";
    static constexpr const char* kTrackOutputComplexityTag = "complexity";

    CTrackOutput();
    CTrackOutput(const CTrackOutput& other);
    CTrackOutput& operator=(const CTrackOutput& other);
    ~CTrackOutput() override;

    // Gives the exact class, while IsInstanceOf also accepts the codes of the base classes.
    LONG GetObjectType() const override { return kTrackOutputType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual bool ValidateRemux(bool remux) { return remux; }
    virtual void SideEffectRemuxChanged() {}
    virtual CString ValidateDisplayName(const char* name) { return name; }
    virtual void SideEffectDisplayNameChanged() {}
    virtual LONG ValidateEncoderControl(LONG control) { return control; }
    virtual void SideEffectEncoderControlChanged() {}
    virtual ULONG ValidateBitrate(ULONG bitrate) { return bitrate; }
    virtual void SideEffectBitrateChanged() {}
    // Values above 100 become 100.
    virtual unsigned char ValidateQuality(unsigned char quality) {
        // An unsigned char cannot be negative, so an upper bound is enough: 255 gives 100 and 0
        // stays 0.
        return quality > kMaxQuality ? static_cast<unsigned char>(kMaxQuality) : quality;
    }
    virtual void SideEffectQualityChanged() {}
    virtual LONG ValidateComplexity(LONG complexity) { return complexity; }
    virtual void SideEffectComplexityChanged() {}

    bool SetRemux(bool remux);
    bool SetDisplayName(const char* name);
    bool SetEncoderControl(LONG control);
    bool SetBitrate(ULONG bitrate);
    bool SetQuality(unsigned char quality);
    bool SetComplexity(LONG complexity);
    bool GetRemux() const { return mRemux; }
    CString GetDisplayName() const { return mDisplayName; }
    LONG GetEncoderControl() const { return mEncoderControl; }
    ULONG GetBitrate() const { return mBitrate; }
    unsigned char GetQuality() const { return mQuality; }
    LONG GetComplexity() const { return mComplexity; }

    // The masks overlap in 0x70, so this test and the next can both be true: control 0x10 uses
    // quality and bit rate, 1 just the quality, 4 just the bit rate. With control 0 both are
    // false.
    bool HasQualityEncoderControl() const { return (mEncoderControl & kQualityControlMask) != 0; }
    bool HasBitrateEncoderControl() const { return (mEncoderControl & kBitrateControlMask) != 0; }

    // A derived class needs statics of its own, as CAudioOutput2 has, or its name would refer to
    // these.
    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

protected:
    // Loading sets the name without a notification.
    void StoreDisplayName(const char* name) { mDisplayName = name; }

private:
    bool mRemux;
    CString mDisplayName;
    LONG mEncoderControl;
    ULONG mBitrate;
    unsigned char mQuality;
    LONG mComplexity;
};

// The settings of an encoded audio track.
class CAudioOutput2 : public CTrackOutput {
public:
    // Stored as a number, so the existing values must keep their meaning.
    enum EAudioMode : LONG { kAudioModeMusic = 0, kAudioModeVoice = 1 };
    enum : LONG {
        kAudioOutputType = 'aop2',
        kAudioOutputAutoSettingsChanged = 'aop3',
        kAudioOutputAudioModeChanged = 'aop4'
    };
    static constexpr const char* kAudioOutputInfoTag = "info";
    static constexpr const char* kAudioOutputAutoSettingsTag = "settings";
    static constexpr const char* kAudioOutputAudioModeTag = "audio mode";

    CAudioOutput2();
    CAudioOutput2(const CAudioOutput2& other);
    CAudioOutput2& operator=(const CAudioOutput2& other);
    ~CAudioOutput2() override;

    LONG GetObjectType() const override { return kAudioOutputType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual bool ValidateAutoSettings(bool automatic) { return automatic; }
    virtual void SideEffectAutoSettingsChanged() {}
    virtual EAudioMode ValidateAudioMode(EAudioMode mode) { return mode; }
    virtual void SideEffectAudioModeChanged() {}

    bool SetAutoSettings(bool automatic);
    bool SetAudioMode(EAudioMode mode);
    bool GetAutoSettings() const { return mAutoSettings; }
    EAudioMode GetAudioMode() const { return mAudioMode; }

    // Gives access to the member itself: changes made through the reference bypass the setters of
    // this class, and it is valid no longer than this object.
    CAudioInfo2& GetAudioInfo() { return mAudioInfo; }
    const CAudioInfo2& GetAudioInfo() const { return mAudioInfo; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CAudioInfo2 mAudioInfo;
    // Kept beside the explicit settings; switching it does not alter them in the code here.
    bool mAutoSettings;
    EAudioMode mAudioMode;
};
