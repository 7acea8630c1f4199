/*
 * Wires two camera sources into one stereo preview by placing wrapped filters between an upstream
 * chain and the output stages. CreateSelf makes the filters, Connect links them from the upstream
 * side down, and the pin getters then offer the free ends by output kind. The mix bridge mixes
 * first and splits the result, the preview bridge splits each camera and mixes the preview sides,
 * and the DV bridge adds a splitter and a decoder to each branch. All three share the mixer and
 * first tee, so a change to those members affects every wiring.
 */
#include "graphengine/bridges/C3dBridges.h"

#include "graphengine/bridges/CDvBridges.h"
#include "graphengine/chains/CMultiOutputFilter.h"
#include "graphengine/chains/CProcessingFilters.h"
#include "graphengine/inputs/C3dMixerFilter.h"
#include "graphengine/inputs/CTeeFilters.h"

// The extern declaration in the header gives this constant external linkage; without it a
// namespace-scope const would be local to this file.
const GUID kDvVideoDecoderId = {0xB1B77C00, 0xC3E4, 0x11CF, {0xAF, 0x79, 0x00, 0xAA, 0x00, 0xB6, 0x7A, 0x42}};

namespace {

// Returns a wrapper that already carries its class id, so constructors can build it in their
// initialiser lists. The caller owns it.
CSplitterFilter* MakeSplitter(CDirectShowGraph* graph, const char* name) {
    CSplitterFilter* splitter = new CSplitterFilter(graph, name);
    splitter->SetId(kDvSplitterId, false, false, false);
    return splitter;
}

CDecoderFilter* MakeDecoder(CDirectShowGraph* graph, const char* name) {
    CDecoderFilter* decoder = new CDecoderFilter(graph, name);
    decoder->SetId(kDvVideoDecoderId, false, false, false);
    return decoder;
}

// A null source pin counts as a failed link, so a missing upstream pin makes Connect return false
// instead of reaching the wrapper's Connect. The target pin is not checked.
bool Link(CFilterPin* to, CFilterPin* from) { return from && to->Connect(from, nullptr); }

} // namespace

C3dMixBridge::C3dMixBridge(CDirectShowGraph* graph)
    : CBridgeFilters(graph), mMixer(new C3dMixerFilter(graph, "3D Mix")),
      mTee(new CSmartTeeFilter(graph, "Tee")) {}

// Makes new wrappers on the same graph and carries over the two anaglyph settings; links between
// filters are not copied.
C3dMixBridge::C3dMixBridge(const C3dMixBridge& other)
    : CBridgeFilters(other), mMixer(new C3dMixerFilter(other.mGraph, "3D Mix")),
      mTee(new CSmartTeeFilter(other.mGraph, "Tee")) {
    mMixer->SetAnaglyphColor(other.mMixer->GetAnaglyphColor());
    mMixer->SetAnaglyphFilter(other.mMixer->GetAnaglyphFilter());
}

C3dMixBridge& C3dMixBridge::operator=(const C3dMixBridge& other) {
    if (this != &other) {
        // Both wrappers are released while they still hold their old graph, and only then pointed
        // at the other bridge's graph. The wrapper objects themselves are kept, so pointers from
        // GetMixer and GetTee stay valid.
        mMixer->Release();
        mTee->Release();
        CBridgeFilters::operator=(other);
        mMixer->SetGraph(other.mGraph);
        mTee->SetGraph(other.mGraph);
        mMixer->SetAnaglyphColor(other.mMixer->GetAnaglyphColor());
        mMixer->SetAnaglyphFilter(other.mMixer->GetAnaglyphFilter());
    }
    return *this;
}

C3dMixBridge::~C3dMixBridge() {
    mMixer->Release();
    mTee->Release();
    delete mTee;
    delete mMixer;
}

// Stops at the first filter that fails; those already created stay until Release.
bool C3dMixBridge::CreateSelf() { return mTee->Create() && mMixer->Create(); }

void C3dMixBridge::Release() {
    mMixer->Release();
    mTee->Release();
}

int C3dMixBridge::GetVideoPinCount(EOutputType kind) {
    // This bridge supplies the render pin itself, so the upstream's own render pins move to
    // kOutputNil. With one upstream render pin, kOutputNil counts 1 and index 0 returns that pin,
    // while kOutputRender index 0 is the tee's preview pin.
    if (kind == kOutputNil)
        return mUpstream ? mUpstream->GetVideoPinCount(kOutputRender) : 0;
    if (kind == kOutputRender || kind == kOutputProcessing)
        return 1;
    return CBridgeFilters::GetVideoPinCount(kind);
}

CFilterPin* C3dMixBridge::GetVideoPin(EOutputType kind, int index) {
    if (kind == kOutputNil)
        return mUpstream ? mUpstream->GetVideoPin(kOutputRender, index) : nullptr;
    if (kind == kOutputRender)
        return index == 0 ? mTee->GetPreviewPin() : nullptr;
    if (kind == kOutputProcessing)
        return index == 0 ? mTee->GetCapturePin() : nullptr;
    return CBridgeFilters::GetVideoPin(kind, index);
}

// The mixer gets both inputs before its output is linked to the tee. The && chain ends at the
// first failure and leaves the earlier links made.
bool C3dMixBridge::Connect() {
    if (!mUpstream)
        return false;
    return Link(mMixer->GetInputPin1(), mUpstream->GetVideoPin(kOutputProcessing, 0)) &&
           Link(mMixer->GetInputPin2(), mUpstream->GetVideoPin(kOutputProcessing, 1)) &&
           Link(mTee->GetInputPin(), mMixer->GetOutputPin());
}

// Each link made in Connect ends at one of these three input pins, so breaking them covers the
// whole wiring.
void C3dMixBridge::Disconnect() {
    mMixer->GetInputPin1()->Disconnect();
    mMixer->GetInputPin2()->Disconnect();
    mTee->GetInputPin()->Disconnect();
}

// Exactly two processing pins are required because Connect uses indexes 0 and 1 and a third would
// be left out. Raw stream pins are refused too.
bool C3dMixBridge::VerifyInput() {
    return mUpstream && mUpstream->GetVideoPinCount(kOutputProcessing) == 2 &&
           mUpstream->GetStreamPinCount() == 0;
}

void C3dMixBridge::SetAnaglyphColor(EAnaglyphColor color) { mMixer->SetAnaglyphColor(color); }

void C3dMixBridge::SetAnaglyphFilter(EAnaglyphFilter filter) { mMixer->SetAnaglyphFilter(filter); }

C3dPreviewBridge::C3dPreviewBridge(CDirectShowGraph* graph)
    : C3dMixBridge(graph), mTee2(new CSmartTeeFilter(graph, "Tee 2")) {}

C3dPreviewBridge::C3dPreviewBridge(const C3dPreviewBridge& other)
    : C3dMixBridge(other), mTee2(new CSmartTeeFilter(other.mGraph, "Tee 2")) {}

C3dPreviewBridge& C3dPreviewBridge::operator=(const C3dPreviewBridge& other) {
    if (this != &other) {
        // The base assignment handles the mixer and first tee, so only the second tee is treated
        // here, again released before its graph changes.
        mTee2->Release();
        C3dMixBridge::operator=(other);
        mTee2->SetGraph(other.mGraph);
    }
    return *this;
}

C3dPreviewBridge::~C3dPreviewBridge() {
    mTee2->Release();
    delete mTee2;
}

bool C3dPreviewBridge::CreateSelf() { return mTee->Create() && mTee2->Create() && mMixer->Create(); }

// Works from the mixer back to the tees that feed it.
void C3dPreviewBridge::Release() {
    mMixer->Release();
    mTee2->Release();
    mTee->Release();
}

// Two recording pins, one for each camera; the render count of 1 and the kOutputNil rule come from
// the base class.
int C3dPreviewBridge::GetVideoPinCount(EOutputType kind) {
    if (kind == kOutputProcessing)
        return 2;
    return C3dMixBridge::GetVideoPinCount(kind);
}

CFilterPin* C3dPreviewBridge::GetVideoPin(EOutputType kind, int index) {
    // The mixed picture goes straight from the mixer to the render stage, as no tee follows the
    // mixer in this wiring.
    if (kind == kOutputRender)
        return index == 0 ? mMixer->GetOutputPin() : nullptr;
    if (kind == kOutputProcessing) {
        if (index == 0)
            return mTee->GetCapturePin();
        return index == 1 ? mTee2->GetCapturePin() : nullptr;
    }
    return C3dMixBridge::GetVideoPin(kind, index);
}

// The tees must be fed first, because the mixer inputs are linked to their preview pins. The
// capture pins stay free for recording. VerifyInput is inherited, so the upstream still needs
// exactly two processing pins.
bool C3dPreviewBridge::Connect() {
    if (!mUpstream)
        return false;
    return Link(mTee->GetInputPin(), mUpstream->GetVideoPin(kOutputProcessing, 0)) &&
           Link(mTee2->GetInputPin(), mUpstream->GetVideoPin(kOutputProcessing, 1)) &&
           Link(mMixer->GetInputPin1(), mTee->GetPreviewPin()) &&
           Link(mMixer->GetInputPin2(), mTee2->GetPreviewPin());
}

void C3dPreviewBridge::Disconnect() {
    mTee->GetInputPin()->Disconnect();
    mTee2->GetInputPin()->Disconnect();
    mMixer->GetInputPin1()->Disconnect();
    mMixer->GetInputPin2()->Disconnect();
}

CDv3dPreviewBridge::CDv3dPreviewBridge(CDirectShowGraph* graph)
    : C3dPreviewBridge(graph), mSplitter(MakeSplitter(graph, "Splitter")),
      mSplitter2(MakeSplitter(graph, "Splitter 2")), mDecoder(MakeDecoder(graph, "Decoder")),
      mDecoder2(MakeDecoder(graph, "Decoder 2")) {}

CDv3dPreviewBridge::CDv3dPreviewBridge(const CDv3dPreviewBridge& other)
    : C3dPreviewBridge(other), mSplitter(MakeSplitter(other.mGraph, "Splitter")),
      mSplitter2(MakeSplitter(other.mGraph, "Splitter 2")), mDecoder(MakeDecoder(other.mGraph, "Decoder")),
      mDecoder2(MakeDecoder(other.mGraph, "Decoder 2")) {}

CDv3dPreviewBridge& CDv3dPreviewBridge::operator=(const CDv3dPreviewBridge& other) {
    if (this != &other) {
        // The virtual call releases the whole chain in this class's order before the base
        // assignments, which release the mixer and tees again. Releasing a wrapper twice must
        // therefore stay harmless.
        Release();
        C3dPreviewBridge::operator=(other);
        mSplitter->SetGraph(other.mGraph);
        mSplitter2->SetGraph(other.mGraph);
        mDecoder->SetGraph(other.mGraph);
        mDecoder2->SetGraph(other.mGraph);
    }
    return *this;
}

CDv3dPreviewBridge::~CDv3dPreviewBridge() {
    // Takes down the whole chain while the splitters and decoders still exist. The base
    // destructors then release and delete the mixer and tees.
    CDv3dPreviewBridge::Release();
    delete mDecoder2;
    delete mDecoder;
    delete mSplitter2;
    delete mSplitter;
}

bool CDv3dPreviewBridge::CreateSelf() {
    return mSplitter->Create() && mSplitter2->Create() && mTee->Create() && mTee2->Create() &&
           mDecoder->Create() && mDecoder2->Create() && mMixer->Create();
}

// Goes from the mixer back along the second branch, then the first, so each filter is released
// before the one that feeds it.
void CDv3dPreviewBridge::Release() {
    mMixer->Release();
    mDecoder2->Release();
    mTee2->Release();
    mSplitter2->Release();
    mDecoder->Release();
    mTee->Release();
    mSplitter->Release();
}

// Offers only the mixed preview and does not fall back to the upstream; the recordable data leaves
// through the stream pins.
int CDv3dPreviewBridge::GetVideoPinCount(EOutputType kind) { return kind == kOutputRender ? 1 : 0; }

CFilterPin* CDv3dPreviewBridge::GetVideoPin(EOutputType kind, int index) {
    return kind == kOutputRender && index == 0 ? mMixer->GetOutputPin() : nullptr;
}

// Sound comes from the first splitter alone: its audio pin 0 serves processing and pin 1
// kOutputNil. The second splitter's audio is not offered, and render audio counts 0.
int CDv3dPreviewBridge::GetAudioPinCount(EOutputType kind) {
    return kind == kOutputNil || kind == kOutputProcessing ? 1 : 0;
}

CFilterPin* CDv3dPreviewBridge::GetAudioPin(EOutputType kind, int index) {
    if (index != 0)
        return nullptr;
    if (kind == kOutputNil)
        return mSplitter->GetAudioPin(1);
    return kind == kOutputProcessing ? mSplitter->GetAudioPin(0) : nullptr;
}

int CDv3dPreviewBridge::GetStreamPinCount() { return 2; }

// These pins sit after the splitters, so they carry each splitter's video output, not the upstream
// stream itself.
CFilterPin* CDv3dPreviewBridge::GetStreamPin(int index) {
    if (index == 0)
        return mTee->GetCapturePin();
    return index == 1 ? mTee2->GetCapturePin() : nullptr;
}

bool CDv3dPreviewBridge::Connect() {
    if (!mUpstream)
        return false;
    // The two raw DV streams the input was verified to have.
    return Link(mSplitter->GetInputPin(), mUpstream->GetStreamPin(0)) &&
           Link(mSplitter2->GetInputPin(), mUpstream->GetStreamPin(1)) &&
           Link(mTee->GetInputPin(), mSplitter->GetVideoPin(0)) &&
           Link(mTee2->GetInputPin(), mSplitter2->GetVideoPin(0)) &&
           Link(mDecoder->GetInPin(), mTee->GetPreviewPin()) &&
           Link(mDecoder2->GetInPin(), mTee2->GetPreviewPin()) &&
           Link(mMixer->GetInputPin1(), mDecoder->GetOutPin()) &&
           Link(mMixer->GetInputPin2(), mDecoder2->GetOutPin());
}

void CDv3dPreviewBridge::Disconnect() {
    mSplitter->GetInputPin()->Disconnect();
    mSplitter2->GetInputPin()->Disconnect();
    // The base version breaks the tee and mixer inputs, leaving only the splitter and decoder
    // inputs to handle here.
    C3dPreviewBridge::Disconnect();
    mDecoder->GetInPin()->Disconnect();
    mDecoder2->GetInPin()->Disconnect();
}

// Replaces the inherited check, which would refuse any upstream with stream pins. Exactly two are
// needed, one for each splitter.
bool CDv3dPreviewBridge::VerifyInput() { return mUpstream && mUpstream->GetStreamPinCount() == 2; }
