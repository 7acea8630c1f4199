#pragma once

#include "graphengine/bridges/CBridgeFilters.h"

#include <strmif.h>

class CSmartTeeFilter;
class CAudioIndicatorFilter;

// One processing audio pin split by a Smart Tee: the capture side goes on
// as processing audio, the preview side becomes a level picture for the
// render stage.
class CAudioIndicatorBridge : public CBridgeFilters {
public:
    explicit CAudioIndicatorBridge(CDirectShowGraph* graph);
    CAudioIndicatorBridge(const CAudioIndicatorBridge& other);
    CAudioIndicatorBridge& operator=(const CAudioIndicatorBridge& other);
    ~CAudioIndicatorBridge() override;

    bool CreateSelf() override;
    void Release() override;
    int GetVideoPinCount(EOutputType kind) override;
    CFilterPin* GetVideoPin(EOutputType kind, int index) override;
    int GetAudioPinCount(EOutputType kind) override;
    CFilterPin* GetAudioPin(EOutputType kind, int index) override;
    bool Connect() override;
    void Disconnect() override;
    using CBridgeFilters::Connect;
    bool VerifyInput() override;

    void SetSampleRate(DWORD rate) { mSampleRate = rate; }
    void SetChannelCount(WORD channels) { mChannelCount = channels; }
    void SetBitsPerSample(WORD bits) { mBitsPerSample = bits; }

    // The first offered PCM type at the sample rate setting or a multiple of
    // it; null when none. The caller frees the type.
    AM_MEDIA_TYPE* GetProperMediaType(IPin* pin);
    // The first offered type of the rate with the channel and bit settings
    // (any bits unless they are 8 or 16); null when none.
    AM_MEDIA_TYPE* GetParticularMediaType(IPin* pin, DWORD rate);

    CSmartTeeFilter* GetTee() const { return mTee; }
    CAudioIndicatorFilter* GetIndicator() const { return mIndicator; }

private:
    DWORD mSampleRate;
    WORD mChannelCount;
    WORD mBitsPerSample;
    CSmartTeeFilter* mTee;
    CAudioIndicatorFilter* mIndicator;
};

// One processing video pin split by a Smart Tee into a render and a processing pin.
class CVideoCaptureBridge : public CBridgeFilters {
public:
    explicit CVideoCaptureBridge(CDirectShowGraph* graph);
    CVideoCaptureBridge(const CVideoCaptureBridge& other);
    CVideoCaptureBridge& operator=(const CVideoCaptureBridge& other);
    ~CVideoCaptureBridge() override;

    bool CreateSelf() override;
    void Release() override;
    int GetVideoPinCount(EOutputType kind) override;
    CFilterPin* GetVideoPin(EOutputType kind, int index) override;
    bool Connect() override;
    void Disconnect() override;
    using CBridgeFilters::Connect;
    bool VerifyInput() override;

    CSmartTeeFilter* GetTee() const { return mTee; }

private:
    CSmartTeeFilter* mTee;
};
