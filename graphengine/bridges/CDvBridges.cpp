/*
 * Takes one raw DV stream from the upstream and splits it into video and audio for preview, with
 * each derived bridge adding a way to record. The plain bridge feeds a splitter directly, the
 * capture bridge puts a tee before it to keep a raw copy, and the AVI bridge sends that copy
 * through a second splitter. Each class creates, releases and links its own filter and calls its
 * base for the rest. Connect needs the upstream to be set, and all three use the same check for
 * exactly one stream pin.
 */
#include "graphengine/bridges/CDvBridges.h"

#include "graphengine/chains/CMultiOutputFilter.h"
#include "graphengine/inputs/CTeeFilters.h"

// Shared with the stereo DV bridge, whose splitters use the same id.
const GUID kDvSplitterId = {0x4EB31670, 0x9FC6, 0x11CF, {0xAF, 0x6E, 0x00, 0xAA, 0x00, 0xB6, 0x7A, 0x42}};

namespace {

// The class id is set here so that both splitters, in the plain and the AVI bridge, are made
// alike. The bridge that stores the wrapper owns it.
CSplitterFilter* MakeDvSplitter(CDirectShowGraph* graph) {
    CSplitterFilter* splitter = new CSplitterFilter(graph, "DV Splitter");
    splitter->SetId(kDvSplitterId, false, false, false);
    return splitter;
}

} // namespace

CDvBridge::CDvBridge(CDirectShowGraph* graph) : CBridgeFilters(graph), mSplitter(MakeDvSplitter(graph)) {}

CDvBridge::CDvBridge(const CDvBridge& other)
    : CBridgeFilters(other), mSplitter(MakeDvSplitter(other.mGraph)) {}

CDvBridge& CDvBridge::operator=(const CDvBridge& other) {
    if (this != &other) {
        // Released while still on its old graph. The wrapper object survives the assignment, so
        // the derived classes can go on using mSplitter.
        mSplitter->Release();
        CBridgeFilters::operator=(other);
        mSplitter->SetGraph(other.mGraph);
    }
    return *this;
}

CDvBridge::~CDvBridge() {
    mSplitter->Release();
    delete mSplitter;
}

bool CDvBridge::CreateSelf() { return mSplitter->Create(); }

void CDvBridge::Release() { mSplitter->Release(); }

// Offers render pins only and does not pass on the upstream's video or audio; all of the picture
// and sound comes from the splitter.
int CDvBridge::GetVideoPinCount(EOutputType kind) { return kind == kOutputRender ? 1 : 0; }

CFilterPin* CDvBridge::GetVideoPin(EOutputType kind, int index) {
    return kind == kOutputRender && index == 0 ? mSplitter->GetVideoPin(0) : nullptr;
}

int CDvBridge::GetAudioPinCount(EOutputType kind) { return kind == kOutputRender ? 1 : 0; }

CFilterPin* CDvBridge::GetAudioPin(EOutputType kind, int index) {
    return kind == kOutputRender && index == 0 ? mSplitter->GetAudioPin(0) : nullptr;
}

bool CDvBridge::Connect() {
    CFilterPin* upstream = mUpstream ? mUpstream->GetStreamPin(0) : nullptr;
    return upstream && mSplitter->GetInputPin()->Connect(upstream, nullptr);
}

void CDvBridge::Disconnect() { mSplitter->GetInputPin()->Disconnect(); }

// Exactly one stream: Connect reads index 0 alone, so a second would be ignored.
bool CDvBridge::VerifyInput() { return mUpstream && mUpstream->GetStreamPinCount() == 1; }

CDvCaptureBridge::CDvCaptureBridge(CDirectShowGraph* graph)
    : CDvBridge(graph), mTee(new CSmartTeeFilter(graph, "Tee")) {}

CDvCaptureBridge::CDvCaptureBridge(const CDvCaptureBridge& other)
    : CDvBridge(other), mTee(new CSmartTeeFilter(other.mGraph, "Tee")) {}

CDvCaptureBridge& CDvCaptureBridge::operator=(const CDvCaptureBridge& other) {
    if (this != &other) {
        // Each level of the hierarchy releases its own filter, then lets the base assignment
        // release the others and copy the upstream.
        mTee->Release();
        CDvBridge::operator=(other);
        mTee->SetGraph(other.mGraph);
    }
    return *this;
}

CDvCaptureBridge::~CDvCaptureBridge() {
    mTee->Release();
    delete mTee;
}

// The qualified call runs the base step without dispatching back to this override.
bool CDvCaptureBridge::CreateSelf() { return CDvBridge::CreateSelf() && mTee->Create(); }

void CDvCaptureBridge::Release() {
    CDvBridge::Release();
    mTee->Release();
}

int CDvCaptureBridge::GetStreamPinCount() { return 1; }

// The raw stream handed on is the tee's capture side, because the upstream's own pin is taken by
// the tee's input.
CFilterPin* CDvCaptureBridge::GetStreamPin(int index) { return index == 0 ? mTee->GetCapturePin() : nullptr; }

// Doesn't call the base Connect, which would link the splitter straight to the upstream pin. Here
// the tee takes that pin and the splitter is fed from its preview side.
bool CDvCaptureBridge::Connect() {
    CFilterPin* upstream = mUpstream ? mUpstream->GetStreamPin(0) : nullptr;
    return upstream && mTee->GetInputPin()->Connect(upstream, nullptr) &&
           mSplitter->GetInputPin()->Connect(mTee->GetPreviewPin(), nullptr);
}

// The tee's input is broken first; the base then breaks the splitter's input, whichever pin feeds
// it.
void CDvCaptureBridge::Disconnect() {
    mTee->GetInputPin()->Disconnect();
    CDvBridge::Disconnect();
}

CDvAviBridge::CDvAviBridge(CDirectShowGraph* graph)
    : CDvCaptureBridge(graph), mSplitter2(MakeDvSplitter(graph)) {}

CDvAviBridge::CDvAviBridge(const CDvAviBridge& other)
    : CDvCaptureBridge(other), mSplitter2(MakeDvSplitter(other.mGraph)) {}

CDvAviBridge& CDvAviBridge::operator=(const CDvAviBridge& other) {
    if (this != &other) {
        mSplitter2->Release();
        CDvCaptureBridge::operator=(other);
        mSplitter2->SetGraph(other.mGraph);
    }
    return *this;
}

CDvAviBridge::~CDvAviBridge() {
    mSplitter2->Release();
    delete mSplitter2;
}

bool CDvAviBridge::CreateSelf() { return CDvCaptureBridge::CreateSelf() && mSplitter2->Create(); }

void CDvAviBridge::Release() {
    CDvCaptureBridge::Release();
    mSplitter2->Release();
}

// Both kinds have one video pin, each from a different splitter: mSplitter for render, mSplitter2
// for processing. The audio getters follow the same split, so picture and sound of one kind come
// from the same splitter.
int CDvAviBridge::GetVideoPinCount(EOutputType kind) {
    return kind == kOutputRender || kind == kOutputProcessing ? 1 : 0;
}

CFilterPin* CDvAviBridge::GetVideoPin(EOutputType kind, int index) {
    if (index != 0)
        return nullptr;
    if (kind == kOutputRender)
        return mSplitter->GetVideoPin(0);
    return kind == kOutputProcessing ? mSplitter2->GetVideoPin(0) : nullptr;
}

int CDvAviBridge::GetAudioPinCount(EOutputType kind) {
    return kind == kOutputRender || kind == kOutputProcessing ? 1 : 0;
}

CFilterPin* CDvAviBridge::GetAudioPin(EOutputType kind, int index) {
    if (index != 0)
        return nullptr;
    if (kind == kOutputRender)
        return mSplitter->GetAudioPin(0);
    return kind == kOutputProcessing ? mSplitter2->GetAudioPin(0) : nullptr;
}

bool CDvAviBridge::Connect() {
    // The base must succeed first, since it connects the tee whose capture pin feeds the second
    // splitter. If this last link fails, the preview links remain until Disconnect or Release.
    return CDvCaptureBridge::Connect() && mSplitter2->GetInputPin()->Connect(mTee->GetCapturePin(), nullptr);
}

void CDvAviBridge::Disconnect() {
    CDvCaptureBridge::Disconnect();
    mSplitter2->GetInputPin()->Disconnect();
}
