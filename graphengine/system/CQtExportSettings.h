/*
 * Declares an export preset that can be stored, cloned and compared by its parameters. Callers
 * change it through setters, and a subclass can adjust or react to a value by overriding the
 * matching Validate or SideEffect hook. The change codes tell listeners what was altered, while
 * the tags name the same values in storage. The preset lists look presets up through the getters,
 * so what the setters store decides which request a preset answers.
 */
#pragma once

#include "basicutils/framework/CPersistHandle.h"
#include "basicutils/framework/CPersistObject.h"

#include <afx.h>

// One movie-export preset: the export component's settings bytes with the TV
// standard, codec names and audio parameters they were made for.
class CQtExportSettings : public CPersistObject {
public:
    // Lookups compare the TV type for equality, so kTvNone is a value of its own and does not
    // stand for any standard.
    enum ETvType : LONG { kTvNone = 0, kTvNtsc = 1, kTvPal = 2 };
    enum : LONG {
        kQtExportSettingsType = 'qtxs',
        // Equal to the object type above but used in another role: that one answers GetObjectType,
        // this one goes to Change.
        kQtExportSettingsTvTypeChanged = 'qtxs',
        kQtExportSettingsVideoCodecNameChanged = 'qtxt',
        kQtExportSettingsAudioCodecNameChanged = 'qtxu',
        kQtExportSettingsAudioSampleRateChanged = 'qtxv',
        kQtExportSettingsAudioChannelChanged = 'qtxw',
        kQtExportSettingsAudioBitsPerSampleChanged = 'qtxx',
        // Stored files and listeners know the bit rate under the codec name's code.
        kQtExportSettingsAudioBitrateChanged = 'qtxu',
        kQtExportSettingsSettingsChanged = 'qtxz'
    };
    // The tags are the names under which SaveSelf writes and LoadSelf reads. Changing a text would
    // leave values already stored under the old one unread.
    static constexpr const char* kQtExportSettingsTvTypeTag = "tv";
    static constexpr const char* kQtExportSettingsVideoCodecNameTag = "video";
    static constexpr const char* kQtExportSettingsAudioCodecNameTag = "audio";
    static constexpr const char* kQtExportSettingsAudioSampleRateTag = "sample rate";
    static constexpr const char* kQtExportSettingsAudioChannelTag = "channel";
    static constexpr const char* kQtExportSettingsAudioBitsPerSampleTag = "bits per sample";
    static constexpr const char* kQtExportSettingsAudioBitrateTag = "bitrate";
    static constexpr const char* kQtExportSettingsSettingsTag = "settings";

    CQtExportSettings();
    CQtExportSettings(const CQtExportSettings& other);
    CQtExportSettings& operator=(const CQtExportSettings& other);
    ~CQtExportSettings() override;

    LONG GetObjectType() const override { return kQtExportSettingsType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // The Validate hooks return the value to store and run before Change sees it; here they let
    // everything through. An override may replace the value, for example returning 48000 for a
    // rate it does not support.
    virtual LONG ValidateTvType(LONG type) { return type; }
    // Handed to Change as a member pointer. Calling a virtual method through such a pointer still
    // reaches the override of a subclass.
    virtual void SideEffectTvTypeChanged() {}
    virtual CString ValidateVideoCodecName(const CString& name) { return name; }
    virtual void SideEffectVideoCodecNameChanged() {}
    virtual CString ValidateAudioCodecName(const CString& name) { return name; }
    virtual void SideEffectAudioCodecNameChanged() {}
    virtual ULONG ValidateAudioSampleRate(ULONG rate) { return rate; }
    virtual void SideEffectAudioSampleRateChanged() {}
    virtual unsigned short ValidateAudioChannel(unsigned short channels) { return channels; }
    virtual void SideEffectAudioChannelChanged() {}
    virtual unsigned short ValidateAudioBitsPerSample(unsigned short bits) { return bits; }
    virtual void SideEffectAudioBitsPerSampleChanged() {}
    virtual ULONG ValidateAudioBitrate(ULONG bitrate) { return bitrate; }
    virtual void SideEffectAudioBitrateChanged() {}

    bool SetTvType(LONG type);
    LONG GetTvType() const { return mTvType; }
    bool SetVideoCodecName(const char* name);
    CString GetVideoCodecName() const { return mVideoCodecName; }
    bool SetAudioCodecName(const char* name);
    CString GetAudioCodecName() const { return mAudioCodecName; }
    bool SetAudioSampleRate(ULONG rate);
    ULONG GetAudioSampleRate() const { return mAudioSampleRate; }
    bool SetAudioChannel(unsigned short channels);
    unsigned short GetAudioChannel() const { return mAudioChannel; }
    bool SetAudioBitsPerSample(unsigned short bits);
    unsigned short GetAudioBitsPerSample() const { return mAudioBitsPerSample; }
    bool SetAudioBitrate(ULONG bitrate);
    ULONG GetAudioBitrate() const { return mAudioBitrate; }

    // Empties the block, appends the bytes when there are any and always
    // announces the change.
    void SetSettings(const void* bytes, DWORD length);
    void SetSettings(const CHandle& settings);
    // Refers to the preset's own block, not a copy: it shows later SetSettings calls and must not
    // be used after the preset is gone.
    const CHandle& GetSettings() const { return mSettings.GetData(); }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    // Public so that other classes can run it without waiting for this class's statics, as
    // CQuickTimeExportTypePersist::Initialize does.
    static bool Initialize();

private:
    // A LONG rather than ETvType, so that storage can load straight into it.
    LONG mTvType;
    CString mVideoCodecName;
    CString mAudioCodecName;
    ULONG mAudioSampleRate;
    unsigned short mAudioChannel;
    unsigned short mAudioBitsPerSample;
    ULONG mAudioBitrate;
    // Kept as plain bytes; nothing in this class reads their content or checks them against the
    // fields above.
    CPersistHandle mSettings;
};
