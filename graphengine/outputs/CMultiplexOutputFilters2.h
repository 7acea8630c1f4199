/*
 * Lays out the connecting of an output as a row of virtual steps, so that a subclass can replace
 * one decision or one filter and keep the rest. The setters only store values, which have to be in
 * place before Connect, because the steps read them while the filters are being joined. In a pair
 * such as NeedScaler and ConnectVideoScaler the first decides and the second acts on the answer. A
 * subclass supplies PrepareOutput and a CreateOutput that makes the writer, and this class then
 * deletes the writer and the multiplexers.
 */
#pragma once

#include "basicutils/framework/CHandle.h"
#include "basicutils/video/CAutoVideoConverter.h"
#include "basicutils/video/EColorFormat.h"
#include "contracts/ESplitterType.h"
#include "graphengine/codecs/CCodecInfo.h"
#include "graphengine/outputs/CDecodingOutputFilters.h"
#include "mediadata/CSnapshotOutput.h"

class CAudioCodecInfo;
class CMuxFilter;
class COutputFilter;
class CVideoCodecInfo;

// The processing stage of a conversion: one encoder chain per video and audio
// pin, joined into a multiplexer and a writer (or straight into a writer
// that takes raw streams). It holds every output setting and decides from
// them and from what the streams offer which filters each chain needs. The
// size and frame rate decided are written back into the settings, so the
// encoder and the writer see the values used. Preparing the target and
// making the writer belong to the subclass.
class CMultiplexOutputFilters2 : public CDecodingOutputFilters {
public:
    explicit CMultiplexOutputFilters2(CDirectShowGraph* graph);
    // A copy carries the settings only.
    CMultiplexOutputFilters2(const CMultiplexOutputFilters2& other);
    CMultiplexOutputFilters2& operator=(const CMultiplexOutputFilters2& other);
    ~CMultiplexOutputFilters2() override;

    // PrepareOutput, the chains, then ConnectOutput; any failure undoes all.
    bool Connect(CInputFilters2* input) override;
    // Breaks connections only: the writer and the multiplexers live on until Release or the
    // destructor.
    void Disconnect() override;
    // The chains, then the writer and the multiplexers go.
    void Release() override;
    // The writer's status text.
    CString GetStatus() override;
    // Also false when the stream is not wanted or the format cannot carry it.
    bool ConnectVideoChain(CVideoTransformChain* chain, int index) override;
    bool ConnectAudioChain(CAudioTransformChain* chain) override;

    virtual bool ConnectVideoTimeShift(CVideoTransformChain* chain);
    virtual bool NeedVideoTimeShift(CVideoTransformChain* chain);
    virtual bool ConnectVideoBuffer(CVideoTransformChain* chain);
    virtual bool ConnectVideoScaler(CVideoTransformChain* chain);
    // Outside the profile formats, width and height receive the decided size whatever the answer
    // is. crop tells ConnectVideoScaler which form of scaler to ask for.
    virtual bool NeedScaler(CVideoTransformChain* chain, unsigned short& width, unsigned short& height,
                            bool& crop);
    virtual EColorFormat GetColor(CVideoTransformChain* chain);
    // Changes both arguments in place. False means that the block size asks for no rounding and is
    // not a failure.
    virtual bool CalculateCodecSize(unsigned short& width, unsigned short& height);
    virtual unsigned short GetCodecBlockSize();
    virtual bool ConnectSnapshot(CVideoTransformChain* chain);
    virtual bool NeedSnapshot(CVideoTransformChain* chain);
    virtual bool ConnectVideoPulseRegulator(CVideoTransformChain* chain);
    // frameRate receives the rate to use even when the answer is false. retime asks for new frame
    // times although the rates agree.
    virtual bool NeedPulseRegulator(CVideoTransformChain* chain, double& frameRate, bool& retime);
    virtual bool ConnectVideoEncoder(CVideoTransformChain* chain);
    // index selects the multiplexer's video input for this chain.
    virtual bool ConnectVideoMux(CVideoTransformChain* chain, int index);
    virtual bool ConnectAudioTimeShift(CAudioTransformChain* chain);
    virtual bool NeedAudioTimeShift(CAudioTransformChain* chain);
    // Overwrites the audio settings, so values set earlier are lost once those of the input have
    // been taken.
    virtual bool AutomaticAdjustAudio(CAudioTransformChain* chain);
    virtual bool ConnectAudioBuffer(CAudioTransformChain* chain);
    virtual bool ConnectAudioRechanneler(CAudioTransformChain* chain);
    virtual bool NeedRechanneler(CAudioTransformChain* chain);
    virtual bool ConnectAudioResampler(CAudioTransformChain* chain);
    virtual bool NeedResampler(CAudioTransformChain* chain);
    virtual bool IsStandardSampleRate(ULONG sampleRate);
    virtual bool ConnectAudioEncoder(CAudioTransformChain* chain);
    virtual bool ConnectAudioMux(CAudioTransformChain* chain);
    // The first step of Connect; false stops it before a chain is connected.
    virtual bool PrepareOutput(CInputFilters2* input) = 0;
    virtual bool ConnectOutput();
    virtual bool CreateOutput();
    virtual void ConfigureOutput();
    virtual bool ConnectOutputFromMux();
    virtual bool ConnectOutputFromRaw();
    // Called on the raw path only, just before the writer's pins are connected.
    virtual void ConfigureOutputBeforeConnect();
    // Seconds written: the multiplexer's pass time or position, else the
    // writer's; false when none answers.
    virtual bool GetPosition(double& seconds);

    // 0 gives 1, 100 and above give 99.
    static unsigned char LimitQuality(unsigned char quality);
    bool SupportVideo();
    bool SupportAudio();
    bool UseAudioCodec();
    bool UseAudioCodecFilter();
    bool UseVideoCodec();
    // Can be false where UseVideoCodec is true, since a codec may be in use without a filter of
    // its own.
    bool UseVideoCodecFilter();
    // The Windows Media profile formats.
    bool UseProfile();
    bool GetAudioInput(CAudioTransformChain* chain, ULONG& sampleRate, unsigned short& channels,
                       unsigned short& bitsPerSample);
    bool GetVideoInputSize(CVideoTransformChain* chain, unsigned short& width, unsigned short& height,
                           double& aspectRatio);
    bool GetVideoInputFrameRate(CVideoTransformChain* chain, double& frameRate, bool& differs);
    // Bits per second offered at the multiplexer's or the writer's inputs.
    ULONG GetBitrate();

    void SetSplitterType(ESplitterType type) { mSplitterType = type; }
    void SetTvType(LONG type) { mTvType = type; }
    void SetLoop(bool loop) { mLoop = loop; }
    void SetStartTime(double seconds) { mStartTime = seconds; }
    void SetAudioMode(LONG mode) { mAudioMode = mode; }
    void SetAudioComplexity(LONG complexity) { mAudioComplexity = complexity; }
    void SetAudioInSampleRate(ULONG rate) { mAudioInSampleRate = rate; }
    void SetAudioInChannel(unsigned short channels) { mAudioInChannels = channels; }
    void SetAudioInBitsPerSample(unsigned short bits) { mAudioInBitsPerSample = bits; }
    void SetAudioRemux(bool remux) { mAudioRemux = remux; }
    void SetAudioCodecName(const char* name, const char* name2);
    void SetAudioKeepSettings(bool keep) { mAudioKeepSettings = keep; }
    void SetAudioSampleRate(ULONG rate) { mAudioSampleRate = rate; }
    void SetAudioBitsPerSample(unsigned short bits) { mAudioBitsPerSample = bits; }
    void SetAudioChannelCount(unsigned short channels) { mAudioChannels = channels; }
    void SetAudioQualityMode(EEncoderControl mode) { mAudioQualityMode = mode; }
    void SetAudioBitrate(ULONG bitsPerSecond) { mAudioBitrate = bitsPerSecond; }
    void SetAudioQuality(unsigned char quality) { mAudioQuality = quality; }
    void SetVideoMode(LONG mode) { mVideoMode = mode; }
    void SetVideoComplexity(LONG complexity) { mVideoComplexity = complexity; }
    void SetVideoInWidth(unsigned short width) { mVideoInWidth = width; }
    void SetVideoInHeight(unsigned short height) { mVideoInHeight = height; }
    void SetVideoInFrameRate(double rate) { mVideoInFrameRate = rate; }
    void SetVideoCropLeft(unsigned short left) { mCropLeft = left; }
    void SetVideoCropTop(unsigned short top) { mCropTop = top; }
    void SetVideoCropRight(unsigned short right) { mCropRight = right; }
    void SetVideoCropBottom(unsigned short bottom) { mCropBottom = bottom; }
    void SetVideoRemux(bool remux) { mVideoRemux = remux; }
    void SetVideoCodecName(const char* name, const char* name2);
    void SetVideoGreyScale(bool grey) { mVideoGreyScale = grey; }
    void SetVideoKeepSize(bool keep) { mVideoKeepSize = keep; }
    void SetVideoWidth(unsigned short width) { mVideoWidth = width; }
    void SetVideoHeight(unsigned short height) { mVideoHeight = height; }
    void SetVideoKeepFrameRate(bool keep) { mVideoKeepFrameRate = keep; }
    void SetVideoFrameRate(double rate) { mVideoFrameRate = rate; }
    void SetVideoRegulateTimecode(bool regulate) { mVideoRegulateTimecode = regulate; }
    void SetVideoInputAspectRatio(double aspect) { mVideoInputAspectRatio = aspect; }
    void SetVideoOutputAspectRatio(double aspect) { mVideoOutputAspectRatio = aspect; }
    void SetVideoScaling(TVideoScaling scaling) { mVideoScaling = scaling; }
    void SetVideoQualityMode(EEncoderControl mode) { mVideoQualityMode = mode; }
    void SetVideoBitrate(ULONG bitsPerSecond) { mVideoBitrate = bitsPerSecond; }
    void SetVideoQuality(unsigned char quality) { mVideoQuality = quality; }
    void SetVideoKeyFrame(ULONG interval) { mVideoKeyFrame = interval; }
    void SetVideoLatency(unsigned short latency) { mVideoLatency = latency; }
    void SetVideoSettings(const CHandle& state) { mVideoSettings = state; }
    void SetVideoFreeScale(bool freeScale) { mVideoFreeScale = freeScale; }
    void SetWmVersion(short version) { mWmVersion = version; }
    void SetWmProfile(const char* name) { mWmProfile = name ? name : ""; }
    void SetRealAudience(const char* audience) { mRealAudience = audience ? audience : ""; }
    void SetThumbnailFrameCapture(CSnapshotOutput::EFrameCapture capture) {
        mThumbnailFrameCapture = capture;
    }
    void SetThumbnailImageType(CSnapshotOutput::EImageType type) { mThumbnailImageType = type; }
    void SetThumbnailCaptureTime(double seconds) { mThumbnailCaptureTime = seconds; }
    void SetThumbnailResize(bool resize) { mThumbnailResize = resize; }
    void SetThumbnailWidth(unsigned short width) { mThumbnailWidth = width; }
    void SetThumbnailHeight(unsigned short height) { mThumbnailHeight = height; }
    void SetThumbnailFilePath(const char* path) { mThumbnailFilePath = path ? path : ""; }

    ESplitterType GetSplitterType() const { return mSplitterType; }
    ULONG GetAudioSampleRate() const { return mAudioSampleRate; }
    unsigned short GetAudioChannelCount() const { return mAudioChannels; }
    unsigned short GetAudioBitsPerSample() const { return mAudioBitsPerSample; }
    ULONG GetAudioBitrate() const { return mAudioBitrate; }
    // After Connect this is the decided width, which may differ from the one set.
    unsigned short GetVideoWidth() const { return mVideoWidth; }
    unsigned short GetVideoHeight() const { return mVideoHeight; }
    double GetVideoFrameRate() const { return mVideoFrameRate; }
    ULONG GetVideoBitrate() const { return mVideoBitrate; }
    // Null when the output has no multiplexer. The filter still belongs to this object: a caller
    // must not delete it or keep it past Release.
    CMuxFilter* GetMultiplexer() const { return mMultiplexer; }
    CMuxFilter* GetMultiplexer2() const { return mMultiplexer2; }
    COutputFilter* GetWriter() const { return mWriter; }

protected:
    CVideoCodecInfo* FindVideoCodec();
    CAudioCodecInfo* FindAudioCodec();
    // Releases and deletes the writer and the multiplexers.
    void ReleaseOutputFilters();

    // Owned, and deleted in ReleaseOutputFilters. Null selects the raw path.
    CMuxFilter* mMultiplexer;
    // Owned, and optional. It is connected only behind mMultiplexer.
    CMuxFilter* mMultiplexer2;
    // Owned. Both output paths fail while it is null.
    COutputFilter* mWriter;
    ESplitterType mSplitterType;
    LONG mTvType;
    bool mLoop;
    // In seconds. Sound and picture are shifted by this same value, which keeps them in step.
    double mStartTime;
    LONG mAudioMode;
    LONG mAudioComplexity;
    // The declared input format. It is used only when this and the next two are all above 0.
    ULONG mAudioInSampleRate;
    unsigned short mAudioInChannels;
    unsigned short mAudioInBitsPerSample;
    // Asks for the stream to be joined undecoded. A refusal by the multiplexer leads to the full
    // path.
    bool mAudioRemux;
    // Looked up together with the second name; while this one is empty no codec is searched for.
    CString mAudioCodecName;
    CString mAudioCodecName2;
    // Works only while an audio codec is in use.
    bool mAudioKeepSettings;
    // This and the next two are the target format: the resampler is judged against them, and the
    // encoder and the connection types are chosen by them.
    ULONG mAudioSampleRate;
    unsigned short mAudioBitsPerSample;
    unsigned short mAudioChannels;
    EEncoderControl mAudioQualityMode;
    // In bits a second; not applied to a chain that ends in PCM.
    ULONG mAudioBitrate;
    unsigned char mAudioQuality;
    LONG mVideoMode;
    LONG mVideoComplexity;
    // The declared input size. Unless both sides are set, the chain is measured.
    unsigned short mVideoInWidth;
    unsigned short mVideoInHeight;
    // A value that the measured rate does not confirm can lead to retiming.
    double mVideoInFrameRate;
    // Edges in input pixels, with right and bottom exclusive: 0 to 640 is 640 wide. There is no
    // crop while left equals right or top equals bottom.
    unsigned short mCropLeft;
    unsigned short mCropTop;
    unsigned short mCropRight;
    unsigned short mCropBottom;
    bool mVideoRemux;
    CString mVideoCodecName;
    CString mVideoCodecName2;
    bool mVideoGreyScale;
    // Uses the size of the input, or of the crop, in place of the set one. Rounding to the codec's
    // blocks still applies.
    bool mVideoKeepSize;
    // Overwritten while connecting, so an object that is connected again starts from the last
    // decided size.
    unsigned short mVideoWidth;
    unsigned short mVideoHeight;
    // Puts the incoming rate in place of mVideoFrameRate.
    bool mVideoKeepFrameRate;
    double mVideoFrameRate;
    // Adds the pulse regulator even when the rates agree, except for Windows Media outputs.
    bool mVideoRegulateTimecode;
    // Width divided by height. It also stands in for the measured ratio when the input size is set
    // and the chain gives none.
    double mVideoInputAspectRatio;
    double mVideoOutputAspectRatio;
    TVideoScaling mVideoScaling;
    EEncoderControl mVideoQualityMode;
    ULONG mVideoBitrate;
    // Stored as given; the encoder is handed a value from 1 to 99.
    unsigned char mVideoQuality;
    ULONG mVideoKeyFrame;
    unsigned short mVideoLatency;
    // Passed on to the video encoder when the chain connects it.
    CHandle mVideoSettings;
    bool mVideoFreeScale;
    short mWmVersion;
    CString mWmProfile;
    CString mRealAudience;
    // With kNoCapture the snapshot step is left out, and the other thumbnail settings then play no
    // part in connecting the chain.
    CSnapshotOutput::EFrameCapture mThumbnailFrameCapture;
    CSnapshotOutput::EImageType mThumbnailImageType;
    double mThumbnailCaptureTime;
    bool mThumbnailResize;
    unsigned short mThumbnailWidth;
    unsigned short mThumbnailHeight;
    CString mThumbnailFilePath;

private:
    void CopySettings(const CMultiplexOutputFilters2& other);
    bool IsWindowsMediaType() const;
};
