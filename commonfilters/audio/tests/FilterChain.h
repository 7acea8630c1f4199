#pragma once

#include "commonfilters/video/tests/TestGraph.h"

// A pushed source, the module's filter under test and a recording sink,
// connected in Wine's graph.
struct FilterChain {
    CTestGraph graph;
    CTestPushSource* source;
    IBaseFilter* filter;
    CTestSink* sink;

    FilterChain(REFCLSID clsid, const AM_MEDIA_TYPE& type, CTestSink::Accept accept = nullptr,
                LONG bufferSize = 1 << 20);
    ~FilterChain();
    FilterChain(const FilterChain&) = delete;
    FilterChain& operator=(const FilterChain&) = delete;

    // Adds the three filters and connects them; false when any step fails.
    bool Build();
    template <typename T> T* Interface(REFIID iid) { return Query<T>(filter, iid); }
};
