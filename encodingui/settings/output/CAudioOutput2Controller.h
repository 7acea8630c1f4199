/*
 * Declares the controller that stands between an audio track and the radio buttons, combos and
 * labels that present it. It overrides the hooks of CTrackOutputController for codec, bit rate,
 * output type and message handling, and adds the parts that only audio has: sample rate, channels
 * and sample width. Controls and labels come in as plain pointers through two separate calls,
 * apart from the track itself. Static conversions turn each of the three values into a display
 * text and a text into a value, so they can be used without a controller.
 */
#pragma once

#include "encodingui/settings/output/CTrackOutputController.h"

// Only pointers to these types appear below, so declarations are enough. Code that calls through
// such a pointer has to include the full class itself.
class CAudioCodecBitsPerSample;
class CAudioCodecChannel;
class CAudioCodecInfo;
class CAudioCodecSampleRate;
class CAudioInfo2;
class CAudioOutput2;

// The audio track of an output: codec, automatic or specified settings,
// sample rate, channels, sample width and bit rate, kept inside what the
// codec (or the format's TV option) offers. Bound without controls it
// completes and corrects the audio settings whenever they are written.
class CAudioOutput2Controller : public CTrackOutputController {
public:
    static constexpr const char* k8khzText = "8 khz - Poor";
    static constexpr const char* k11khzText = "11.025 khz - Low";
    static constexpr const char* k16khzText = "16 khz";
    static constexpr const char* k22khzText = "22.05 khz - Medium";
    static constexpr const char* k24khzText = "24 khz";
    static constexpr const char* k32khzText = "32 khz";
    static constexpr const char* k44khzText = "44.1 khz - CD Quality";
    static constexpr const char* k48khzText = "48 khz - DVD Quality";
    static constexpr const char* k96khzText = "96 khz";
    static constexpr const char* kMonoText = "Mono";
    static constexpr const char* kStereoText = "Stereo";
    static constexpr const char* k0bitText = "Float";
    static constexpr const char* k8bitText = "8 bits - Low";
    static constexpr const char* k16bitText = "16 bits - Normal";
    static constexpr const char* k24bitText = "24 bits - Pro";
    static constexpr const char* kAutoText = "Auto";
    // The display name of the LAME encoder's codec entry.
    static constexpr const char* kLameDllText = "Lame_enc.dll";

    CAudioOutput2Controller();
    // A compiler-made copy would duplicate each raw pointer below. Because both copy functions are
    // written by hand, a member added to the class also has to be considered in each of them.
    CAudioOutput2Controller(const CAudioOutput2Controller& other);
    CAudioOutput2Controller& operator=(const CAudioOutput2Controller& other);
    ~CAudioOutput2Controller() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void SetObjectSelf(CPersistObject* object) override;
    void SetDefault() override;
    void Refresh() override;
    const char* GetText() override;
    void SetOutput(CTrackOutput* track) override;
    bool IsCodecSupported(CCodecInfo* codec, CFormatType* format) override;
    void PopulateBitrateCombo() override;
    void ReflectOutputType() override;
    void ReflectTvType() override;
    void ReflectCodec() override;
    void ReflectBitrate() override;
    CCodecInfo* GetDefaultCodec() override;

    // Each default is a virtual of its own, so a derived controller can replace one of them and
    // keep the others.
    virtual void SetDefaultAutoSetting();
    virtual void SetDefaultSampleRate();
    virtual void SetDefaultChannel();
    virtual void SetDefaultBitsPerSample();
    virtual void SetDefaultBitrate();

    void SetAudioInfo(CAudioInfo2* info);
    void SetMoreControls(CButton* automaticRadio, CButton* specifyRadio, CComboBox* sampleRateCombo,
                         CComboBox* channelCombo, CComboBox* bitsCombo);
    void SetMoreStatics(CStatic* settingsLabel, CStatic* sampleRateLabel, CStatic* channelLabel,
                        CStatic* bitsLabel);

    CAudioCodecSampleRate* GetAudioCodecSampleRate(bool ignoreTv);
    CAudioCodecChannel* GetAudioCodecChannel(bool ignoreTv);
    CAudioCodecBitsPerSample* GetAudioCodecBitsPerSample(bool ignoreTv);
    // Moves the three to the current codec's nearest offer and returns the
    // bit rate its sample width picks for the quality; 0 and nothing moved
    // without a codec.
    ULONG FindBestFit(ULONG& sampleRate, unsigned short& channels, unsigned short& bits,
                      unsigned char quality);

    bool AllowAutomatic(LONG configureFlag, DWORD flag1);
    // These three ignore both arguments and return true, so neither flag can lock the sample rate,
    // the channels or the sample width. The automatic choice and the bit rate have real tests
    // behind the same parameter list.
    bool AllowChangeSampleRate(LONG, DWORD) { return true; }
    bool AllowChangeChannel(LONG, DWORD) { return true; }
    bool AllowChangeBitsPerSample(LONG, DWORD) { return true; }
    bool AllowChangeBitrate(LONG configureFlag, DWORD flag1);

    // The new state is passed in here, while the three methods below take no argument.
    void EnterAutoSettings(bool automatic);
    void EnterSampleRate();
    void EnterChannel();
    void EnterBitsPerSample();

    void PopulateSampleRateCombo();
    void PopulateChannelCombo();
    void PopulateBitsPerSampleCombo();
    void ReflectAutoSettings();
    void ReflectSampleRate();
    void ReflectChannel();
    void ReflectBitsPerSample();

    CAudioCodecSampleRate* GetDefaultSampleRate();
    CAudioCodecChannel* GetDefaultChannel();
    CAudioCodecBitsPerSample* GetDefaultBitsPerSample();

    // The texts are returned by value, so the caller owns its copy and no buffer is shared between
    // calls.
    static CString GetSampleRateText(ULONG rate);
    static CString GetChannelText(unsigned short channels);
    static CString GetBitsPerSampleText(unsigned short bits);
    static ULONG GetSampleRate(const char* text);
    static unsigned short GetChannel(const char* text);
    static unsigned short GetBitsPerSample(const char* text);

    CAudioOutput2* GetAudioTrack() const;
    // Returns the pointer as it is held, without a null test, so the caller has to make one.
    CAudioInfo2* GetAudioInfo() const { return mAudioInfo; }

private:
    CAudioCodecInfo* GetAudioCodec();

    // Held as the general codec type, whereas GetAudioCodec returns the audio type.
    CCodecInfo* mLameCodec;
    CAudioInfo2* mAudioInfo;
    CButton* mAutomaticRadio;
    CButton* mSpecifyRadio;
    CComboBox* mChannelCombo;
    CComboBox* mSampleRateCombo;
    CComboBox* mBitsCombo;
    CStatic* mSettingsLabel;
    CStatic* mSampleRateLabel;
    CStatic* mChannelLabel;
    CStatic* mBitsLabel;
};
