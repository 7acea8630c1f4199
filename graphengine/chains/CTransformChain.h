#pragma once

#include "basicutils/framework/CHandle.h"
#include "basicutils/video/CAutoVideoConverter.h"
#include "basicutils/video/EColorFormat.h"
#include "mediadata/CSnapshotOutput.h"

#include <windows.h>

// The DirectShow headers need the COM interfaces first.
#include <strmif.h>

class CAudioEncoderFilter;
class CDecoderFilter;
class CDecoderInfo;
class CDirectShowGraph;
class CDoubleBuffer;
class CFilterPin;
class CInOutFilter;
class CMpegAudioDecoderInterface;
class CPulseRegulator;
class CRechannelerFilter;
class CResamplerFilter;
class CScalerFilter;
class CSnapshotFilter;
class CSubtitleFilter;
class CTimeCleaner;
class CTimeDropper;
class CTimeShifter;
class CVideoEncoderFilter;

// The row of filters that processes one stream from a pin of the input side.
// Each connecting call appends one filter at the current end; a failed call
// leaves the chain as it was.
class CTransformChain {
public:
    CTransformChain(CDirectShowGraph* graph, CFilterPin* sourcePin);
    // A copy carries the graph and the source pin, never the other's filters.
    CTransformChain(const CTransformChain& other);
    CTransformChain& operator=(const CTransformChain& other);
    virtual ~CTransformChain();

    virtual bool ConnectDecoder();
    virtual CDecoderInfo* GetDecoderInfo() = 0;
    virtual bool DynamicConnectDecoderList(CDecoderInfo* info);
    virtual bool DynamicConnectDecoder(CFilterPin* upstream, AM_MEDIA_TYPE* type, CDecoderInfo* info,
                                       int index);
    virtual bool ConnectDecoder2();
    virtual bool DynamicConnectDecoder2List(CDecoderInfo* info);
    virtual bool DynamicConnectDecoder2(CFilterPin* upstream, AM_MEDIA_TYPE* type, CDecoderInfo* info,
                                        int index);
    virtual bool ConnectTimeDropper();
    virtual bool ConnectTimeShift(double shift);
    virtual bool ConnectTimeCleaner();
    virtual bool ConnectBuffer();
    virtual void ReleaseDecoder2();
    virtual void ReleaseDecoder();
    virtual void ReleaseTimeDropper();
    virtual void ReleaseTimeShifter();
    virtual void ReleaseTimeCleaner();
    virtual void ReleaseBuffer();
    // Disconnect, then ReleaseSelf.
    virtual void Release();
    // Releases and deletes every filter of the chain.
    virtual void ReleaseSelf();
    // The current end of the chain.
    virtual CFilterPin* GetOutputPin();
    virtual CFilterPin* GetNextPin(CFilterPin* pin);
    virtual CFilterPin* GetPreviousPin(CFilterPin* pin);
    virtual void Disconnect();
    virtual bool GetStreamType(GUID& subtype, ULONG& formatCode, bool& uncompressed, GUID& decoderId,
                               GUID& decoder2Id);

    GUID GetDecoderId();
    CFilterPin* GetSourcePin() const { return mSourcePin; }
    CDirectShowGraph* GetGraph() const { return mGraph; }

protected:
    // Creates the filter and connects its input to the current end with the
    // type (or none); false leaves nothing of it.
    bool Append(CInOutFilter* filter, const AM_MEDIA_TYPE* type = nullptr);
    // Disconnects both pins, releases the filter and deletes the wrapper.
    template <typename T> void ReleaseFilter(T*& filter);
    // The chain's filter of the slot, made with the name on first use.
    template <typename T> T* Made(T*& filter, const char* name);
    // Appends the filter; one that does not connect goes through the chain's
    // own release of its slot.
    template <typename Chain> bool AppendOrRelease(CInOutFilter* filter, void (Chain::*release)());
    // The filter's output pin when its input is connected to the pin's peer.
    static CFilterPin* NextOf(CInOutFilter* filter, CFilterPin* pin);
    static CFilterPin* PreviousOf(CInOutFilter* filter, CFilterPin* pin);
    bool DynamicConnect(CDecoderFilter*& decoder, CFilterPin* upstream, AM_MEDIA_TYPE* type,
                        CDecoderInfo* info, int index);
    // Each offered type in the pin's order, each decoder in preference order.
    bool ConnectDecoderList(CDecoderInfo* info, bool second);

    CDirectShowGraph* mGraph;
    CFilterPin* mSourcePin;
    CDecoderFilter* mDecoder;
    CDecoderFilter* mDecoder2;
    CTimeDropper* mTimeDropper;
    CTimeShifter* mTimeShifter;
    CTimeCleaner* mTimeCleaner;
    CDoubleBuffer* mBuffer;
};

class CAudioTransformChain : public CTransformChain {
public:
    CAudioTransformChain(CDirectShowGraph* graph, CFilterPin* sourcePin);
    CAudioTransformChain(const CAudioTransformChain& other);
    CAudioTransformChain& operator=(const CAudioTransformChain& other);
    ~CAudioTransformChain() override;

    bool ConnectDecoder() override;
    CDecoderInfo* GetDecoderInfo() override;
    void ReleaseSelf() override;
    CFilterPin* GetNextPin(CFilterPin* pin) override;
    CFilterPin* GetPreviousPin(CFilterPin* pin) override;

    virtual bool ConnectRechanneler();
    virtual bool ConnectResampler();
    virtual bool ConnectEncoder(const char* codecName, const char* codecName2, ULONG sampleRate,
                                unsigned short channels, unsigned short bitsPerSample);
    virtual void ReleaseMpegAudioDecoder();
    virtual void ReleaseRechanneler();
    virtual void ReleaseResampler();
    virtual void ReleaseEncoder();

    bool GetAudioSettings(ULONG& sampleRate, unsigned short& channels, unsigned short& bitsPerSample);
    // The caller's type (DeleteMediaType); null when the end offers none.
    AM_MEDIA_TYPE* FindOutputMediaType(ULONG sampleRate, unsigned short channels,
                                       unsigned short bitsPerSample);

private:
    CRechannelerFilter* mRechanneler;
    CResamplerFilter* mResampler;
    CAudioEncoderFilter* mEncoder;
    CMpegAudioDecoderInterface* mMpegAudioDecoder;
};

class CVideoTransformChain : public CTransformChain {
public:
    CVideoTransformChain(CDirectShowGraph* graph, CFilterPin* sourcePin);
    CVideoTransformChain(const CVideoTransformChain& other);
    CVideoTransformChain& operator=(const CVideoTransformChain& other);
    ~CVideoTransformChain() override;

    CDecoderInfo* GetDecoderInfo() override;
    void ReleaseSelf() override;
    CFilterPin* GetNextPin(CFilterPin* pin) override;
    CFilterPin* GetPreviousPin(CFilterPin* pin) override;

    virtual bool ConnectSubtitleMixer();
    virtual bool ConnectScaler(unsigned short width, unsigned short height, unsigned short cropLeft,
                               unsigned short cropRight, unsigned short cropTop, unsigned short cropBottom,
                               double outputAspect, EColorFormat color, bool greyScale, bool freeScale);
    virtual bool ConnectScaler(unsigned short width, unsigned short height, double inputAspect,
                               double outputAspect, TVideoScaling scaling, EColorFormat color, bool greyScale,
                               bool freeScale);
    virtual bool ConnectSnapshot(CSnapshotOutput::EFrameCapture capture,
                                 CSnapshotOutput::EImageType imageType, double seconds, bool resize,
                                 unsigned short width, unsigned short height, const char* path);
    virtual bool ConnectPulseRegulator(double frameRate, bool retime);
    virtual bool ConnectColorConverter(EColorFormat color, bool freeScale);
    virtual bool ConnectEncoder(const char* codecName, const char* codecName2, unsigned short width,
                                unsigned short height, double frameRate, unsigned char quality,
                                CHandle& state);
    virtual void SetupEncoder(unsigned short width, unsigned short height, double frameRate);
    virtual void ReleaseSubtitleMixer();
    virtual void ReleaseScaler();
    virtual void ReleaseSnapshot();
    virtual void ReleasePulseRegulator();
    virtual void ReleaseColorConverter();
    virtual void ReleaseEncoder();

    void SetSubtitlePin(CFilterPin* pin) { mSubtitlePin = pin; }
    bool IsDecoderPin();
    bool GetVideoSetting(unsigned short& width, unsigned short& height, double& frameRate,
                         double& aspectRatio);
    bool GetVideoSize(unsigned short& width, unsigned short& height, double& aspectRatio);
    bool GetFrameRate(double& frameRate);
    CSnapshotFilter* GetSnapshot() const { return mSnapshot; }
    CSubtitleFilter* GetSubtitleMixer() const { return mSubtitleMixer; }

private:
    bool AppendScaler(EColorFormat color);

    CFilterPin* mSubtitlePin;
    CSubtitleFilter* mSubtitleMixer;
    CScalerFilter* mScaler;
    CSnapshotFilter* mSnapshot;
    CPulseRegulator* mPulseRegulator;
    CScalerFilter* mColorConverter;
    CVideoEncoderFilter* mEncoder;
};
