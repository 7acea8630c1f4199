/*
 * Splits a single capture pin with a tee so that one side can be recorded while the other is
 * shown. The audio bridge turns the preview side into a picture through an indicator filter, and
 * the video bridge offers the preview side directly. Both check the upstream's pin counts first,
 * then create their filters, then link them. Their getters replace the kinds the bridge supplies
 * and leave some others to the upstream.
 */
#include "graphengine/bridges/CCaptureBridges.h"

#include "graphengine/chains/CProcessingFilters.h"
#include "graphengine/core/DirectShowPinUtils.h"
#include "graphengine/inputs/CTeeFilters.h"
#include "platform/dshowbase/CMediaType.h"

#include <mmreg.h>
#include <uuids.h>

// Starts with 48000 Hz, two channels and 16 bits; the setters matter only if called before
// Connect, which uses the values to choose the tee's input type.
CAudioIndicatorBridge::CAudioIndicatorBridge(CDirectShowGraph* graph)
    : CBridgeFilters(graph), mSampleRate(48000), mChannelCount(2), mBitsPerSample(16),
      mTee(new CSmartTeeFilter(graph, "Smart Tee")),
      mIndicator(new CAudioIndicatorFilter(graph, "Indicator")) {}

CAudioIndicatorBridge::CAudioIndicatorBridge(const CAudioIndicatorBridge& other)
    : CBridgeFilters(other), mSampleRate(other.mSampleRate), mChannelCount(other.mChannelCount),
      mBitsPerSample(other.mBitsPerSample), mTee(new CSmartTeeFilter(other.mGraph, "Smart Tee")),
      mIndicator(new CAudioIndicatorFilter(other.mGraph, "Indicator")) {}

CAudioIndicatorBridge& CAudioIndicatorBridge::operator=(const CAudioIndicatorBridge& other) {
    if (this != &other) {
        // The old filters go before the graph is replaced; the settings are copied, but the links
        // must be made again.
        Release();
        CBridgeFilters::operator=(other);
        mSampleRate = other.mSampleRate;
        mChannelCount = other.mChannelCount;
        mBitsPerSample = other.mBitsPerSample;
        mTee->SetGraph(other.mGraph);
        mIndicator->SetGraph(other.mGraph);
    }
    return *this;
}

CAudioIndicatorBridge::~CAudioIndicatorBridge() {
    Release();
    delete mTee;
    delete mIndicator;
}

bool CAudioIndicatorBridge::CreateSelf() { return mTee->Create() && mIndicator->Create(); }

void CAudioIndicatorBridge::Release() {
    mTee->Release();
    mIndicator->Release();
}

// The only video offered is the indicator's picture. Upstream video would be hidden by this, which
// is why VerifyInput refuses it.
int CAudioIndicatorBridge::GetVideoPinCount(EOutputType kind) { return kind == kOutputRender ? 1 : 0; }

CFilterPin* CAudioIndicatorBridge::GetVideoPin(EOutputType kind, int index) {
    return kind == kOutputRender && index == 0 ? mIndicator->GetOutPin() : nullptr;
}

// The tee's capture pin takes the place of the upstream's processing pin, which the tee's input
// occupies. Other audio kinds pass through.
int CAudioIndicatorBridge::GetAudioPinCount(EOutputType kind) {
    return kind == kOutputProcessing ? 1 : CBridgeFilters::GetAudioPinCount(kind);
}

CFilterPin* CAudioIndicatorBridge::GetAudioPin(EOutputType kind, int index) {
    if (kind == kOutputProcessing)
        return index == 0 ? mTee->GetCapturePin() : nullptr;
    return CBridgeFilters::GetAudioPin(kind, index);
}

bool CAudioIndicatorBridge::Connect() {
    CFilterPin* upstream = mUpstream ? mUpstream->GetAudioPin(kOutputProcessing, 0) : nullptr;
    if (!upstream)
        return false;
    // The returned type belongs to this method, so it is freed once the connection attempt is
    // over, whether or not it worked. With no match the type is null: the tee is then connected
    // without a requested type, and DeleteMediaType accepts null.
    AM_MEDIA_TYPE* type = GetProperMediaType(upstream->GetPin());
    bool connected = mTee->GetInputPin()->Connect(upstream, type);
    DeleteMediaType(type);
    // Linked second, since the tee's preview pin has a type to offer only after its input is
    // connected.
    return connected && mIndicator->GetInPin()->Connect(mTee->GetPreviewPin(), nullptr);
}

void CAudioIndicatorBridge::Disconnect() {
    mTee->GetInputPin()->Disconnect();
    mIndicator->GetInPin()->Disconnect();
}

// Wants one processing audio pin and neither video nor stream pins. Audio of other kinds is not
// checked, because the getters still pass it on.
bool CAudioIndicatorBridge::VerifyInput() {
    return mUpstream && mUpstream->GetTotalVideoPinCount() == 0 &&
           mUpstream->GetVideoPinCount(kOutputStreaming) == 0 && mUpstream->GetStreamPinCount() == 0 &&
           mUpstream->GetAudioPinCount(kOutputProcessing) == 1;
}

// Also admits multiples of the rate: with the default 48000, a 96000 Hz type can match but a 44100
// Hz one cannot.
AM_MEDIA_TYPE* CAudioIndicatorBridge::GetProperMediaType(IPin* pin) {
    return FindWaveMediaTypeAtMultiple(pin, mSampleRate, mChannelCount, mBitsPerSample);
}

// Takes the rate from the caller, not from mSampleRate, and admits no multiples.
AM_MEDIA_TYPE* CAudioIndicatorBridge::GetParticularMediaType(IPin* pin, DWORD rate) {
    return FindWaveMediaType(pin, rate, mChannelCount, mBitsPerSample);
}

CVideoCaptureBridge::CVideoCaptureBridge(CDirectShowGraph* graph)
    : CBridgeFilters(graph), mTee(new CSmartTeeFilter(graph, "Tee")) {}

CVideoCaptureBridge::CVideoCaptureBridge(const CVideoCaptureBridge& other)
    : CBridgeFilters(other), mTee(new CSmartTeeFilter(other.mGraph, "Tee")) {}

CVideoCaptureBridge& CVideoCaptureBridge::operator=(const CVideoCaptureBridge& other) {
    if (this != &other) {
        Release();
        CBridgeFilters::operator=(other);
        mTee->SetGraph(other.mGraph);
    }
    return *this;
}

CVideoCaptureBridge::~CVideoCaptureBridge() {
    // A virtual call in a destructor runs this class's own version, so the tee is released before
    // its wrapper is deleted.
    Release();
    delete mTee;
}

bool CVideoCaptureBridge::CreateSelf() { return mTee->Create(); }

void CVideoCaptureBridge::Release() { mTee->Release(); }

// One upstream pin becomes two: the tee's preview pin for render and its capture pin for
// processing. Other kinds go to the upstream.
int CVideoCaptureBridge::GetVideoPinCount(EOutputType kind) {
    if (kind == kOutputRender || kind == kOutputProcessing)
        return 1;
    return CBridgeFilters::GetVideoPinCount(kind);
}

CFilterPin* CVideoCaptureBridge::GetVideoPin(EOutputType kind, int index) {
    if (kind == kOutputRender)
        return index == 0 ? mTee->GetPreviewPin() : nullptr;
    if (kind == kOutputProcessing)
        return index == 0 ? mTee->GetCapturePin() : nullptr;
    return CBridgeFilters::GetVideoPin(kind, index);
}

bool CVideoCaptureBridge::Connect() {
    CFilterPin* upstream = mUpstream ? mUpstream->GetVideoPin(kOutputProcessing, 0) : nullptr;
    // A missing pin gives false before the tee is touched; no media type is requested, so the pins
    // settle on one themselves.
    return upstream && mTee->GetInputPin()->Connect(upstream, nullptr);
}

void CVideoCaptureBridge::Disconnect() { mTee->GetInputPin()->Disconnect(); }

// An upstream render pin would be hidden by the tee's preview pin, so it is refused, as is a
// second processing pin, which Connect would leave unlinked.
bool CVideoCaptureBridge::VerifyInput() {
    return mUpstream && mUpstream->GetVideoPinCount(kOutputNil) == 0 &&
           mUpstream->GetVideoPinCount(kOutputRender) == 0 &&
           mUpstream->GetVideoPinCount(kOutputProcessing) == 1 && mUpstream->GetStreamPinCount() == 0;
}
