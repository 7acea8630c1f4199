/*
 * Declares the options of an encoded video track together with the message codes that announce
 * changes and the tags that name the values in storage. Each simple option has a setter, a
 * Validate hook that may alter the requested value and a SideEffect hook for follow-up work, so a
 * subclass can change the rules without replacing the setter. Picture size and frame rate live in
 * a separate info object that callers reach by reference.
 */
#pragma once

#include "basicutils/framework/CPersistHandle.h"
#include "mediadata/CTrackOutput.h"
#include "mediadata/CVideoInfo2.h"

// The settings of an encoded video track, with the encoder's private
// settings block.
class CVideoOutput2 : public CTrackOutput {
public:
    // SaveSelf writes these numbers, so an existing value must keep its meaning or stored modes
    // will load as different ones.
    enum EVideoMode : LONG {
        kVideoModeNormal = 0,
        kVideoModeSmooth = 1,
        kVideoModeSharp = 2,
        kVideoModeSlideShow = 3
    };
    enum EDiscType : LONG { kDiscNone = 0, kDisc1 = 1, kDisc2 = 2, kDisc3 = 3, kDisc4 = 4 };
    // ShortCut tests only for kTvNtsc; kTvNone and kTvPal lead to the same preset.
    enum ETvType : LONG { kTvNone = 0, kTvNtsc = 1, kTvPal = 2 };
    // The first code is the object's type, the others are messages passed to listeners. They must
    // differ from one another, or a listener could not tell the changes apart.
    enum : LONG {
        kVideoOutputType = 'vop2',
        kVideoOutputKeepSizeChanged = 'vop3',
        kVideoOutputKeepFrameRateChanged = 'vop4',
        kVideoOutputRegulateTimecodeChanged = 'vop5',
        kVideoOutputGreyScaleChanged = 'vop:',
        kVideoOutputVideoModeChanged = 'vop8',
        kVideoOutputKeyFrameChanged = 'vop6',
        kVideoOutputLatencyChanged = 'vop9',
        kVideoOutputSettingsChanged = 'vop7'
    };
    enum : ULONG { kDefaultBitrate = 320000 };
    // SaveSelf and LoadSelf share these tags. Changing a text cuts the link to values stored under
    // the old one.
    static constexpr const char* kVideoOutputInfoTag = "info";
    static constexpr const char* kVideoOutputKeepSizeTag = "keep size";
    static constexpr const char* kVideoOutputKeepFrameRateTag = "keep frame rate";
    static constexpr const char* kVideoOutputRegulateTimecodeTag = "regulate timecode";
    static constexpr const char* kVideoOutputGreyScaleTag = "grey scale";
    static constexpr const char* kVideoOutputVideoModeTag = "video mode";
    static constexpr const char* kVideoOutputKeyFrameTag = "key";
    static constexpr const char* kVideoOutputLatencyTag = "latency";
    static constexpr const char* kVideoOutputSettingsTag = "settings";

    CVideoOutput2();
    CVideoOutput2(const CVideoOutput2& other);
    CVideoOutput2& operator=(const CVideoOutput2& other);
    ~CVideoOutput2() override;

    // Gives the exact type only; IsInstanceOf also accepts the types of the base classes.
    LONG GetObjectType() const override { return kVideoOutputType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // A grey picture is always re-encoded.
    bool ValidateRemux(bool remux) override { return mGreyScale ? false : remux; }
    // A new encoder does not understand the old one's settings block.
    void SideEffectDisplayNameChanged() override { SetSettings(nullptr, 0); }

    // The default hooks accept the value unchanged and do nothing afterwards; grey scale is the
    // exception, with a side effect that turns remuxing off.
    virtual bool ValidateKeepSize(bool keep) { return keep; }
    virtual void SideEffectKeepSizeChanged() {}
    virtual bool ValidateKeepFrameRate(bool keep) { return keep; }
    virtual void SideEffectKeepFrameRateChanged() {}
    virtual bool ValidateRegulateTimecode(bool regulate) { return regulate; }
    virtual void SideEffectRegulateTimecodeChanged() {}
    virtual bool ValidateGreyScale(bool grey) { return grey; }
    virtual void SideEffectGreyScaleChanged();
    virtual EVideoMode ValidateVideoMode(EVideoMode mode) { return mode; }
    virtual void SideEffectVideoModeChanged() {}
    // No range is enforced here: 0 passes like any other interval.
    virtual ULONG ValidateKeyFrame(ULONG interval) { return interval; }
    virtual void SideEffectKeyFrameChanged() {}
    virtual unsigned short ValidateLatency(unsigned short latency) { return latency; }
    virtual void SideEffectLatencyChanged() {}

    bool SetKeepSize(bool keep);
    bool SetKeepFrameRate(bool keep);
    bool SetRegulateTimecode(bool regulate);
    bool SetGreyScale(bool grey);
    bool SetVideoMode(EVideoMode mode);
    bool SetKeyFrame(ULONG interval);
    bool SetLatency(unsigned short latency);
    bool GetKeepSize() const { return mKeepSize; }
    bool GetKeepFrameRate() const { return mKeepFrameRate; }
    bool GetRegulateTimecode() const { return mRegulateTimecode; }
    bool GetGreyScale() const { return mGreyScale; }
    EVideoMode GetVideoMode() const { return mVideoMode; }
    ULONG GetKeyFrame() const { return mKeyFrame; }
    unsigned short GetLatency() const { return mLatency; }

    // The block is emptied, then given the bytes when there are any;
    // announced every time.
    void SetSettings(const void* bytes, DWORD length);
    void SetSettings(const CHandle& settings);
    const CHandle& GetSettings() const { return mSettings.GetData(); }

    // Presets of disc formats: fixed size and frame rate of the TV standard.
    void ShortCut(EDiscType disc, ETvType tv, int variant);

    // Changes made through this reference send none of the message codes above, so the caller has
    // to tell listeners itself if they need to know.
    CVideoInfo2& GetVideoInfo() { return mVideoInfo; }
    const CVideoInfo2& GetVideoInfo() const { return mVideoInfo; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CVideoInfo2 mVideoInfo;
    // Both keep flags start on and are cleared by ShortCut, which writes a frame rate and, for a
    // known preset, a size of its own.
    bool mKeepSize;
    bool mKeepFrameRate;
    bool mRegulateTimecode;
    bool mGreyScale;
    EVideoMode mVideoMode;
    ULONG mKeyFrame;
    unsigned short mLatency;
    // Raw bytes that this class never interprets. They have meaning only for the encoder that
    // wrote them.
    CPersistHandle mSettings;
};
