/*
 * Sets up three filters that end a chain, mostly by giving the base class an id to create. The
 * video renderer also registers itself with the graph for as long as it lives, and the untimed
 * renderer keeps one more interface from Create until Release.
 */
#include "graphengine/chains/CRenderers.h"

#include "contracts/FilterIdentifiers.h"
#include "contracts/FilterInterfaces.h"
#include "graphengine/chains/UFilterWrapperUtils.h"
#include "graphengine/core/CDirectShowGraph.h"

namespace {

const GUID kDirectSoundRenderer = {
    0x79376820, 0x07D0, 0x11CF, {0xA2, 0x4D, 0x00, 0x20, 0xAF, 0xD7, 0x97, 0x67}};
const GUID kDefaultVideoRenderer = {
    0x6BC1CFFA, 0x8FC1, 0x4261, {0xAC, 0x22, 0xCF, 0xB4, 0xCC, 0x38, 0xDB, 0x50}};
const GUID kOldVideoRenderer = {0x70E102B0, 0x5556, 0x11CE, {0x97, 0xC0, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};

} // namespace

CAudioRendererFilter::CAudioRendererFilter(CDirectShowGraph* graph, const char* name)
    : COutputFilter(graph, name) {
    mId = kDirectSoundRenderer;
    mStandardComponent = true;
}

CVideoRenderer::CVideoRenderer(CDirectShowGraph* graph, const char* name) : COutputFilter(graph, name) {
    mId = kDefaultVideoRenderer;
    mFallbackId = kOldVideoRenderer;
    mStandardComponent = true;
    if (mGraph)
        mGraph->SetVideoRenderer(this);
}

CVideoRenderer::~CVideoRenderer() {
    Release();
    // Another renderer may have registered since, so the graph's pointer is cleared only while it
    // still names this one.
    if (mGraph && mGraph->GetVideoRenderer() == this)
        mGraph->SetVideoRenderer(nullptr);
}

CUntimedRenderer::CUntimedRenderer(CDirectShowGraph* graph, const char* name)
    : COutputFilter(graph, name), mRenderedInput(nullptr) {
    mId = CLSID_SelvaneUntimedRenderer;
    mOwnComponent = true;
}

CUntimedRenderer::~CUntimedRenderer() { Release(); }

bool CUntimedRenderer::Create() {
    if (!CDirectShowFilter::Create())
        return false;
    // A repeated Create keeps the pointer it has; a new query would overwrite one that Release
    // still has to give back.
    if (!mRenderedInput)
        mRenderedInput = QueryFilterInterface<IRenderedInput>(mFilter, IID_IRenderedInput);
    return mRenderedInput != nullptr;
}

void CUntimedRenderer::Release() {
    // The interface came from mFilter, so it goes back before the base class's Release runs.
    ReleaseFilterInterface(mRenderedInput);
    COutputFilter::Release();
}
