/*
 * Keeps a playback control in step with one graph at a time. SetGraph moves the listener
 * registration from the old graph to the new one and starts or stops the timer. After that, graph
 * messages and timer ticks both arrive in ListenToMessage, which passes them to the virtual Enable
 * and Reflect methods. ReflectSeeker is empty here, so a derived control overrides it to show the
 * position.
 */
#include "graphengine/core/CDirectShowInterface.h"

#include "graphengine/core/CDirectShowGraph.h"

CDirectShowInterface::CDirectShowInterface() : mGraph(nullptr) { mTimer.AddListener(this); }

CDirectShowInterface::CDirectShowInterface(const CDirectShowInterface& other)
    : CListener(other), mGraph(nullptr) {
    mTimer.AddListener(this);
}

CDirectShowInterface& CDirectShowInterface::operator=(const CDirectShowInterface& other) {
    CListener::operator=(other);
    return *this;
}

CDirectShowInterface::~CDirectShowInterface() {
    SetGraph(nullptr);
    // SetGraph returns early when no graph is bound, so the timer is stopped separately before the
    // listener goes.
    mTimer.Deactivate();
    mTimer.RemoveListener(this);
}

void CDirectShowInterface::SetGraph(CDirectShowGraph* graph) {
    if (graph == mGraph)
        return;
    if (mGraph)
        mGraph->RemoveListener(this);
    mGraph = graph;
    if (mGraph)
        mGraph->AddListener(this);
    ReflectState();
}

bool CDirectShowInterface::ListenToMessage(LONG message, void* p, void* q) {
    switch (message) {
    case CDirectShowGraph::kSeekerConnected:
        EnableSeeker(true);
        return true;
    case CDirectShowGraph::kSeekerReleased:
        EnableSeeker(false);
        return true;
    case CDirectShowGraph::kEndOfStream:
        return true;
    case CDirectShowGraph::kStateChanged:
        ReflectState();
        return true;
    case CTimer::kTimerTick:
        ReflectSeeker();
        return true;
    // p is compared with the graph's CBroadcaster part, whose address can differ from that of the
    // whole object.
    case kMessageBroadcasterDied:
        // The graph is going: forget it without touching it again.
        if (p == static_cast<CBroadcaster*>(mGraph))
            mGraph = nullptr;
        return CListener::ListenToMessage(message, p, q);
    default:
        return CListener::ListenToMessage(message, p, q);
    }
}

void CDirectShowInterface::EnableSeeker(bool enable) {
    if (enable)
        mTimer.Activate(kSeekerPeriod);
    else
        mTimer.Deactivate();
}

void CDirectShowInterface::ReflectState() { EnableSeeker(mGraph != nullptr); }

void CDirectShowInterface::ReflectSeeker() {}
