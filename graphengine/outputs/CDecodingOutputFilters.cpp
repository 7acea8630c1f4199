/*
 * Connects pins by kind: a video or audio pin gets a transform chain, which adds a decoder only if
 * the pin does not already offer uncompressed data, while subtitle pins are just collected. The
 * wants and pick settings decide which pins get a chain. Each new video chain is handed one of the
 * subtitle pins collected so far, so those pins have to arrive before the video pins. Chains
 * belong to the stage and are released before they are deleted; the subtitle pins are not deleted
 * here. The derived test stage ends each connected chain in an untimed renderer and takes the
 * renderers down before the chains.
 */
#include "graphengine/outputs/CDecodingOutputFilters.h"

#include "graphengine/chains/CRenderers.h"
#include "graphengine/chains/CTransformChain.h"
#include "graphengine/core/CFilterPin.h"
#include "graphengine/core/DirectShowPinUtils.h"

// By default all three kinds are wanted and nothing is picked. A picked index counts only while
// its flag is set, so the zeros here do not select the first pin.
CDecodingOutputFilters::CDecodingOutputFilters(CDirectShowGraph* graph)
    : CNilOutputFilters2(graph), mWantsVideo(true), mWantsAudio(true), mWantsSubtitle(true),
      mPickVideo(false), mPickedVideo(0), mPickAudio(false), mPickedAudio(0), mPickSubtitle(false),
      mPickedSubtitle(0) {}

CDecodingOutputFilters::CDecodingOutputFilters(const CDecodingOutputFilters& other)
    : CNilOutputFilters2(other) {
    CopySettings(other);
}

CDecodingOutputFilters& CDecodingOutputFilters::operator=(const CDecodingOutputFilters& other) {
    if (this != &other) {
        CNilOutputFilters2::operator=(other);
        CopySettings(other);
    }
    return *this;
}

// Copies the choices only. Chains are left out because ReleaseChains deletes them, and two stages
// holding the same chain would both do so.
void CDecodingOutputFilters::CopySettings(const CDecodingOutputFilters& other) {
    mWantsVideo = other.mWantsVideo;
    mWantsAudio = other.mWantsAudio;
    mWantsSubtitle = other.mWantsSubtitle;
    mPickVideo = other.mPickVideo;
    mPickedVideo = other.mPickedVideo;
    mPickAudio = other.mPickAudio;
    mPickedAudio = other.mPickedAudio;
    mPickSubtitle = other.mPickSubtitle;
    mPickedSubtitle = other.mPickedSubtitle;
}

CDecodingOutputFilters::~CDecodingOutputFilters() {
    // Derived stages have gone already: only this stage's own parts remain.
    CDecodingOutputFilters::Disconnect();
    ReleaseChains();
}

// Releases the chains but keeps them in the lists until ReleaseChains runs. A later Release or the
// destructor therefore releases the same chains again, which they must tolerate.
void CDecodingOutputFilters::Disconnect() {
    for (int i = 0; i < mVideoChains.GetItemCount(); ++i)
        GetVideoChain(i)->Release();
    for (int i = 0; i < mAudioChains.GetItemCount(); ++i)
        GetAudioChain(i)->Release();
    CNilOutputFilters2::Disconnect();
}

void CDecodingOutputFilters::Release() {
    Disconnect();
    ReleaseChains();
}

void CDecodingOutputFilters::ReleaseChains() {
    for (int i = 0; i < mVideoChains.GetItemCount(); ++i)
        delete GetVideoChain(i);
    for (int i = 0; i < mAudioChains.GetItemCount(); ++i)
        delete GetAudioChain(i);
    mVideoChains.RemoveAll();
    mAudioChains.RemoveAll();
    mSubtitlePins.RemoveAll();
}

// The cast is unchecked and relies on ConnectVideoPin being the place where chains are added.
CVideoTransformChain* CDecodingOutputFilters::GetVideoChain(int index) const {
    return static_cast<CVideoTransformChain*>(mVideoChains.GetAt(index));
}

CAudioTransformChain* CDecodingOutputFilters::GetAudioChain(int index) const {
    return static_cast<CAudioTransformChain*>(mAudioChains.GetAt(index));
}

// True does not promise a chain. If video is unwanted, pin 0 goes to a nil renderer and the others
// are left alone; with pin 1 picked, pins 0 and 2 report success without being touched.
bool CDecodingOutputFilters::ConnectVideoPin(CFilterPin* pin, int index) {
    if (!mWantsVideo)
        return index == 0 ? ConnectNilRenderer(pin) : true;
    if (mPickVideo && index != mPickedVideo)
        return true;
    CVideoTransformChain* chain = NewVideoChain(pin);
    // Must come before ConnectVideoChain, which connects the subtitle mixer. A subtitle pin
    // collected later does not reach this chain.
    chain->SetSubtitlePin(GetSubtitlePin());
    if (ConnectVideoChain(chain, index)) {
        mVideoChains.Add(chain);
        return true;
    }
    // An undecodable stream is no track: the stage still connects when
    // another pin succeeds.
    chain->Release();
    delete chain;
    return false;
}

bool CDecodingOutputFilters::ConnectAudioPin(CFilterPin* pin, int index) {
    if (!mWantsAudio)
        return index == 0 ? ConnectNilRenderer(pin) : true;
    if (mPickAudio && index != mPickedAudio)
        return true;
    // The chain joins the list only after it has connected. Until then this method owns it and has
    // to delete it on failure.
    CAudioTransformChain* chain = NewAudioChain(pin);
    if (ConnectAudioChain(chain)) {
        mAudioChains.Add(chain);
        return true;
    }
    // An undecodable stream is no track: the stage still connects when
    // another pin succeeds.
    chain->Release();
    delete chain;
    return false;
}

CVideoTransformChain* CDecodingOutputFilters::NewVideoChain(CFilterPin* pin) {
    return new CVideoTransformChain(mGraph, pin);
}

CAudioTransformChain* CDecodingOutputFilters::NewAudioChain(CFilterPin* pin) {
    return new CAudioTransformChain(mGraph, pin);
}

bool CDecodingOutputFilters::ConnectSubtitlePin(CFilterPin* pin, int) {
    mSubtitlePins.Add(pin);
    return true;
}

CFilterPin* CDecodingOutputFilters::GetSubtitlePin() {
    if (!mWantsSubtitle || mSubtitlePins.GetItemCount() == 0)
        return nullptr;
    int index = mPickSubtitle ? mPickedSubtitle : 0;
    // A pick out of range falls back to the first pin: pick 5 of 2 gives pin 0. A video or audio
    // pick that matches no pin yields no chain at all.
    if (index < 0 || index >= mSubtitlePins.GetItemCount())
        index = 0;
    return static_cast<CFilterPin*>(mSubtitlePins.GetAt(index));
}

bool CDecodingOutputFilters::ConnectVideoChain(CVideoTransformChain* chain, int) {
    if (!ConnectVideoDecoder(chain))
        return false;
    // Mixing subtitles is optional: whatever comes of it, the decoded video counts as connected.
    chain->ConnectSubtitleMixer();
    return true;
}

bool CDecodingOutputFilters::ConnectVideoDecoder(CVideoTransformChain* chain) {
    if (HasUncompressedVideoType(chain->GetOutputPin()))
        return true;
    return chain->ConnectDecoder();
}

bool CDecodingOutputFilters::ConnectAudioChain(CAudioTransformChain* chain) {
    return ConnectAudioDecoder(chain);
}

// A pin that already offers PCM needs no decoder, and the chain then counts as connected as it
// stands.
bool CDecodingOutputFilters::ConnectAudioDecoder(CAudioTransformChain* chain) {
    if (HasPcmAudioType(chain->GetOutputPin()))
        return true;
    return chain->ConnectDecoder();
}

CDecodingTestOutputFilters2::CDecodingTestOutputFilters2(CDirectShowGraph* graph)
    : CDecodingOutputFilters(graph) {
    mOutputType = kOutputProcessing;
}

// The renderers are not copied, because Disconnect deletes them and each needs a single owner.
CDecodingTestOutputFilters2::CDecodingTestOutputFilters2(const CDecodingTestOutputFilters2& other)
    : CDecodingOutputFilters(other) {}

CDecodingTestOutputFilters2&
CDecodingTestOutputFilters2::operator=(const CDecodingTestOutputFilters2& other) {
    CDecodingOutputFilters::operator=(other);
    return *this;
}

// The base destructor disconnects once more after this, so Disconnect has to bear being repeated.
CDecodingTestOutputFilters2::~CDecodingTestOutputFilters2() { CDecodingTestOutputFilters2::Disconnect(); }

// Works from the end backwards: renderers let go of the chains' output pins before the base class
// releases the chains. Emptying the list makes a second call find no deleted renderer.
void CDecodingTestOutputFilters2::Disconnect() {
    for (int i = 0; i < mTestRenderers.GetItemCount(); ++i) {
        CUntimedRenderer* renderer = static_cast<CUntimedRenderer*>(mTestRenderers.GetAt(i));
        if (renderer->GetInputPin())
            renderer->GetInputPin()->Disconnect();
        renderer->Release();
        delete renderer;
    }
    mTestRenderers.RemoveAll();
    CDecodingOutputFilters::Disconnect();
}

bool CDecodingTestOutputFilters2::ConnectTestRenderer(CFilterPin* end) {
    CUntimedRenderer* renderer = new CUntimedRenderer(mGraph, "Renderer");
    // The order of the tests matters: the input pin is asked for only after Create succeeds. A
    // null end fails here too, and the unused renderer is released and deleted below.
    if (end && renderer->Create() && renderer->GetInputPin() &&
        renderer->GetInputPin()->Connect(end, nullptr)) {
        mTestRenderers.Add(renderer);
        return true;
    }
    renderer->Release();
    delete renderer;
    return false;
}

// The chain's output pin is read only after the decoder and mixer are in place, so the renderer
// attaches to the final end. If that fails, ConnectVideoPin discards the whole chain.
bool CDecodingTestOutputFilters2::ConnectVideoChain(CVideoTransformChain* chain, int index) {
    return CDecodingOutputFilters::ConnectVideoChain(chain, index) &&
           ConnectTestRenderer(chain->GetOutputPin());
}

bool CDecodingTestOutputFilters2::ConnectAudioChain(CAudioTransformChain* chain) {
    return CDecodingOutputFilters::ConnectAudioChain(chain) && ConnectTestRenderer(chain->GetOutputPin());
}
