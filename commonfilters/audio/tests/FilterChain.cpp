/*
 * Builds and tears down the three-filter chain that a test runs its samples through.
 */
#include "commonfilters/audio/tests/FilterChain.h"

FilterChain::FilterChain(REFCLSID clsid, const AM_MEDIA_TYPE& type, CTestSink::Accept accept, LONG bufferSize)
    : source(new CTestPushSource(type, bufferSize)), filter(CreateFilter(clsid)),
      sink(new CTestSink(accept)) {
    // These references belong to the chain, so source and sink stay usable until the destructor
    // releases them.
    source->AddRef();
    sink->AddRef();
}

FilterChain::~FilterChain() {
    graph.Stop();
    if (filter)
        filter->Release();
    source->Release();
    sink->Release();
}

bool FilterChain::Build() {
    // The first failure ends the sequence, and a null filter fails before anything is added.
    return filter && SUCCEEDED(graph.Add(source, L"Source")) && SUCCEEDED(graph.Add(filter, L"Filter")) &&
           SUCCEEDED(graph.Add(sink, L"Sink")) && SUCCEEDED(graph.Connect(source, filter)) &&
           SUCCEEDED(graph.Connect(filter, sink));
}
