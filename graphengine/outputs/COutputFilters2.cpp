/*
 * Ends the pins an input offers in null renderers, one renderer for each pin taken. The base class
 * gives neutral answers to the graph calls and holds the output kind, the graph and the first
 * error text. In the nil stage, Connect picks the pins by output kind, the four pin calls all lead
 * to ConnectNilRenderer, and the list filled there is what Disconnect later tears down.
 */
#include "graphengine/outputs/COutputFilters2.h"

#include "graphengine/chains/CRenderers.h"
#include "graphengine/core/CFilterPin.h"
#include "graphengine/inputs/CInputFilters2.h"

COutputFilters2::COutputFilters2(CDirectShowGraph* graph) : mOutputType(kOutputNil), mGraph(graph) {}

COutputFilters2::COutputFilters2(const COutputFilters2& other)
    : mOutputType(other.mOutputType), mGraph(other.mGraph), mErrorText(other.mErrorText) {}

COutputFilters2& COutputFilters2::operator=(const COutputFilters2& other) {
    mOutputType = other.mOutputType;
    mGraph = other.mGraph;
    mErrorText = other.mErrorText;
    return *this;
}

COutputFilters2::~COutputFilters2() {}

bool COutputFilters2::Connect(CInputFilters2*) { return false; }

void COutputFilters2::Disconnect() {}

void COutputFilters2::Release() { Disconnect(); }

void COutputFilters2::Snap(unsigned short, unsigned short) {}

void COutputFilters2::Snap() {}

CString COutputFilters2::GetStatus() { return CString(); }

// Null is stored as empty text, and empty text does not count as a first failure: a real message
// that comes after it is still stored.
void COutputFilters2::SetErrorText(const char* text) {
    if (mErrorText.IsEmpty())
        mErrorText = text ? text : "";
}

CNilOutputFilters2::CNilOutputFilters2(CDirectShowGraph* graph) : COutputFilters2(graph) {}

CNilOutputFilters2::CNilOutputFilters2(const CNilOutputFilters2& other) : COutputFilters2(other) {}

CNilOutputFilters2& CNilOutputFilters2::operator=(const CNilOutputFilters2& other) {
    COutputFilters2::operator=(other);
    return *this;
}

// The base destructor frees nothing, so the renderers must go here. By now the overrides of
// derived classes are out of reach, and the qualified call says so.
CNilOutputFilters2::~CNilOutputFilters2() { CNilOutputFilters2::Disconnect(); }

bool CNilOutputFilters2::Connect(CInputFilters2* input) {
    if (!input)
        return false;
    bool connected = false;
    if (mOutputType == kOutputStreaming) {
        for (int i = 0; i < input->GetStreamPinCount(); ++i)
            if (ConnectStreamPin(input->GetStreamPin(i), i))
                connected = true;
        return connected;
    }
    // Subtitle results are dropped: if only a subtitle pin is taken the answer is false, yet its
    // renderer stays in the list until Disconnect.
    for (int i = 0; i < input->GetTotalSubtitlePinCount(); ++i)
        ConnectSubtitlePin(input->GetSubtitlePin(i), i);
    for (int i = 0; i < input->GetVideoPinCount(mOutputType); ++i)
        if (ConnectVideoPin(input->GetVideoPin(mOutputType, i), i))
            connected = true;
    for (int i = 0; i < input->GetAudioPinCount(mOutputType); ++i)
        if (ConnectAudioPin(input->GetAudioPin(mOutputType, i), i))
            connected = true;
    return connected;
}

void CNilOutputFilters2::Disconnect() {
    for (int i = 0; i < mNilRenderers.GetItemCount(); ++i) {
        CUntimedRenderer* renderer = static_cast<CUntimedRenderer*>(mNilRenderers.GetAt(i));
        if (renderer->GetInputPin())
            renderer->GetInputPin()->Disconnect();
        renderer->Release();
        delete renderer;
    }
    // With the list emptied, a second call, such as the destructor's after Release, finds nothing
    // to delete.
    mNilRenderers.RemoveAll();
}

bool CNilOutputFilters2::ConnectVideoPin(CFilterPin* pin, int) { return ConnectNilRenderer(pin); }

bool CNilOutputFilters2::ConnectAudioPin(CFilterPin* pin, int) { return ConnectNilRenderer(pin); }

bool CNilOutputFilters2::ConnectSubtitlePin(CFilterPin* pin, int) { return ConnectNilRenderer(pin); }

bool CNilOutputFilters2::ConnectStreamPin(CFilterPin* pin, int) { return ConnectNilRenderer(pin); }

bool CNilOutputFilters2::ConnectNilRenderer(CFilterPin* pin) {
    if (!pin)
        return false;
    CUntimedRenderer* renderer = new CUntimedRenderer(mGraph, "Renderer");
    if (renderer->Create() && renderer->GetInputPin() && renderer->GetInputPin()->Connect(pin, nullptr)) {
        // Only connected renderers enter the list, so its count equals the pins taken; one that
        // fails at any step is deleted below.
        mNilRenderers.Add(renderer);
        return true;
    }
    renderer->Release();
    delete renderer;
    return false;
}
