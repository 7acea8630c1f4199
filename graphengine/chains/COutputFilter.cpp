/*
 * Keeps one input pin object from construction to destruction, and releases it before the filter
 * on each Release.
 */
#include "graphengine/chains/COutputFilter.h"

COutputFilter::COutputFilter(CDirectShowGraph* graph, const char* name)
    : CDirectShowFilter(graph, name), mInputPin(new CFilterPin(this, "Input", true)) {}

COutputFilter::~COutputFilter() {
    Release();
    delete mInputPin;
}

void COutputFilter::Release() {
    mInputPin->Release();
    CDirectShowFilter::Release();
}
