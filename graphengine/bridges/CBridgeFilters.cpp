/*
 * Passes an upstream chain's pins through unchanged unless a derived bridge overrides them, and
 * gives the bridge that shows processing pins in the render stage. Connect with an upstream stores
 * the pointer, asks VerifyInput and only then builds. Every pin query reads that stored pointer,
 * so before it is set the counts are 0 and the pins null.
 */
#include "graphengine/bridges/CBridgeFilters.h"

CBridgeFilters::CBridgeFilters(CDirectShowGraph* graph) : CInputFilters2(graph), mUpstream(nullptr) {}

CBridgeFilters::CBridgeFilters(const CBridgeFilters& other)
    : CInputFilters2(other), mUpstream(other.mUpstream) {
    // The text is a member inherited from the base, so it can't go in the initialiser list.
    mErrorText = other.mErrorText;
}

CBridgeFilters& CBridgeFilters::operator=(const CBridgeFilters& other) {
    if (this != &other) {
        CInputFilters2::operator=(other);
        mErrorText = other.mErrorText;
        // Only the pointer is copied: both bridges then refer to the same chain, which must
        // outlive them.
        mUpstream = other.mUpstream;
    }
    return *this;
}

CBridgeFilters::~CBridgeFilters() {}

// Creation, linking and verification all fail by default, so a derived bridge has to override them
// before it can be built.
bool CBridgeFilters::CreateSelf() { return false; }

void CBridgeFilters::Release() {}

int CBridgeFilters::GetTotalSubtitlePinCount() {
    return mUpstream ? mUpstream->GetTotalSubtitlePinCount() : 0;
}

int CBridgeFilters::GetVideoPinCount(EOutputType kind) {
    return mUpstream ? mUpstream->GetVideoPinCount(kind) : 0;
}

CFilterPin* CBridgeFilters::GetVideoPin(EOutputType kind, int index) {
    return mUpstream ? mUpstream->GetVideoPin(kind, index) : nullptr;
}

int CBridgeFilters::GetAudioPinCount(EOutputType kind) {
    return mUpstream ? mUpstream->GetAudioPinCount(kind) : 0;
}

CFilterPin* CBridgeFilters::GetAudioPin(EOutputType kind, int index) {
    return mUpstream ? mUpstream->GetAudioPin(kind, index) : nullptr;
}

int CBridgeFilters::GetStreamPinCount() { return mUpstream ? mUpstream->GetStreamPinCount() : 0; }

CFilterPin* CBridgeFilters::GetStreamPin(int index) {
    return mUpstream ? mUpstream->GetStreamPin(index) : nullptr;
}

CFilterPin* CBridgeFilters::GetSubtitlePin(int index) {
    return mUpstream ? mUpstream->GetSubtitlePin(index) : nullptr;
}

bool CBridgeFilters::Connect() { return false; }

void CBridgeFilters::Disconnect() {}

bool CBridgeFilters::Connect(CInputFilters2* upstream) {
    // Stored before the check because VerifyInput reads it. It stays set after a refusal, so the
    // pin getters still answer from that chain.
    mUpstream = upstream;
    if (!VerifyInput())
        return false;
    return CreateAndConnect();
}

bool CBridgeFilters::VerifyInput() { return false; }

// Render pins: the upstream's own render pins, then its processing pins.
int CPreviewBridge::GetVideoPinCount(EOutputType kind) {
    if (!mUpstream)
        return 0;
    if (kind == kOutputNil)
        return mUpstream->GetVideoPinCount(kOutputNil);
    if (kind == kOutputRender)
        return mUpstream->GetVideoPinCount(kOutputRender) + mUpstream->GetVideoPinCount(kOutputProcessing);
    // No processing pins are reported here, as they already count as render pins.
    return 0;
}

CFilterPin* CPreviewBridge::GetVideoPin(EOutputType kind, int index) {
    if (!mUpstream || index < 0)
        return nullptr;
    if (kind == kOutputNil)
        return mUpstream->GetVideoPin(kOutputNil, index);
    if (kind != kOutputRender)
        return nullptr;
    // Indexes run through the render pins first and continue into the processing pins. With one
    // render and two processing pins the count is 3: index 0 is render pin 0, and index 2 becomes
    // processing pin 2 - 1 = 1.
    int render = mUpstream->GetVideoPinCount(kOutputRender);
    if (index < render)
        return mUpstream->GetVideoPin(kOutputRender, index);
    return mUpstream->GetVideoPin(kOutputProcessing, index - render);
}

int CPreviewBridge::GetAudioPinCount(EOutputType kind) {
    if (!mUpstream)
        return 0;
    if (kind == kOutputNil)
        return mUpstream->GetAudioPinCount(kOutputNil);
    if (kind == kOutputRender)
        return mUpstream->GetAudioPinCount(kOutputRender) + mUpstream->GetAudioPinCount(kOutputProcessing);
    return 0;
}

CFilterPin* CPreviewBridge::GetAudioPin(EOutputType kind, int index) {
    if (!mUpstream || index < 0)
        return nullptr;
    if (kind == kOutputNil)
        return mUpstream->GetAudioPin(kOutputNil, index);
    if (kind != kOutputRender)
        return nullptr;
    // Same numbering as for video: with two render pins, index 2 is processing pin 0.
    int render = mUpstream->GetAudioPinCount(kOutputRender);
    if (index < render)
        return mUpstream->GetAudioPin(kOutputRender, index);
    return mUpstream->GetAudioPin(kOutputProcessing, index - render);
}

// Upstreams with raw stream pins are refused; any number of video and audio pins will do.
bool CPreviewBridge::VerifyInput() { return mUpstream && mUpstream->GetStreamPinCount() == 0; }
