#pragma once

#include "graphengine/chains/COutputFilter.h"

struct IRenderedInput;

// The platform's sound renderer.
class CAudioRendererFilter : public COutputFilter {
public:
    CAudioRendererFilter(CDirectShowGraph* graph, const char* name);
};

// The graph's video renderer while it lives: the graph's video window talks
// to the renderer of the current chain.
class CVideoRenderer : public COutputFilter {
public:
    // The graph is required.
    CVideoRenderer(CDirectShowGraph* graph, const char* name);
    ~CVideoRenderer() override;
};

// Swallows what arrives without waiting for its time; counts the samples.
class CUntimedRenderer : public COutputFilter {
public:
    CUntimedRenderer(CDirectShowGraph* graph, const char* name);
    ~CUntimedRenderer() override;

    // False without the filter's counting interface.
    bool Create() override;
    void Release() override;
    IRenderedInput* GetRenderedInput() const { return mRenderedInput; }

private:
    IRenderedInput* mRenderedInput;
};
