#pragma once

#include <windows.h>

// The DirectShow headers need the COM interfaces first.
#include <strmif.h>

class CDirectShowGraph;

// An interface of the filter, the caller's reference; null without a filter.
template <typename T> T* QueryFilterInterface(IUnknown* object, REFIID iid) {
    T* p = nullptr;
    if (!object || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&p))))
        return nullptr;
    return p;
}

template <typename T> void ReleaseFilterInterface(T*& p) {
    if (p) {
        p->Release();
        p = nullptr;
    }
}

// Adds a filter made by a wrapper itself to the graph under the display name.
void AddFilterToGraph(CDirectShowGraph* graph, IBaseFilter* filter, const char* name);
