/*
 * Joins a push source directly to the filter under test. Construct it, check Build, then run graph
 * and deliver through source; Count and PassTime query the renderer afresh on each call and give
 * -1 if it lacks the interface.
 */
#pragma once

#include "commonfilters/video/tests/TestGraph.h"
#include "contracts/FilterInterfaces.h"

// A source, the filter under test and nothing else in Wine's graph.
struct RendererGraph {
    CTestGraph graph;
    CTestPushSource* source;
    IBaseFilter* renderer;

    RendererGraph(REFCLSID clsid, const AM_MEDIA_TYPE& type) : source(new CTestPushSource(type, 4096)) {
        // A reference of the fixture's own keeps source usable until the destructor releases it.
        source->AddRef();
        renderer = CreateFilter(clsid);
    }
    ~RendererGraph() {
        // Stops streaming before the references to the filters are given up.
        graph.Stop();
        if (renderer)
            renderer->Release();
        source->Release();
    }
    bool Build() {
        // The chain stops at the first failure, so a renderer that couldn't be created never
        // reaches the graph.
        return renderer && SUCCEEDED(graph.Add(source, L"Source")) &&
               SUCCEEDED(graph.Add(renderer, L"Renderer")) && SUCCEEDED(graph.Connect(source, renderer));
    }
    int Count() {
        IRenderedInput* input = Query<IRenderedInput>(renderer, IID_IRenderedInput);
        int count = -1;
        if (input) {
            input->GetCount(&count);
            input->Release();
        }
        return count;
    }
    double PassTime() {
        IPassTime* time = Query<IPassTime>(renderer, IID_IPassTime);
        double seconds = -1;
        if (time) {
            EXPECT_EQ(S_OK, time->GetPassTime(&seconds));
            time->Release();
        }
        return seconds;
    }
};
