/*
 * Wraps a multiplexer with fixed pin objects made in the constructor, and sets its interleaving
 * right after creation. The pins outlive each Release and are deleted only in the destructor.
 */
#include "graphengine/chains/CMuxFilter.h"

#include "graphengine/chains/UFilterWrapperUtils.h"
#include "graphengine/system/CDirectShowSystem2.h"

#include <uuids.h>

namespace {

CFilterPin* DynamicInput(CDirectShowFilter* owner, const char* tag) {
    CFilterPin* pin = new CFilterPin(owner, tag, true);
    pin->MakeDynamic(true);
    return pin;
}

} // namespace

CMuxFilter::CMuxFilter(CDirectShowGraph* graph, const char* name)
    : CDirectShowFilter(graph, name), mVideoIn(DynamicInput(this, "Video In")),
      mVideoIn2(DynamicInput(this, "Video In")), mAudioIn(DynamicInput(this, "Audio In")),
      mOutput(new CFilterPin(this, "Output", false)) {}

CMuxFilter::~CMuxFilter() {
    Release();
    delete mVideoIn;
    delete mVideoIn2;
    delete mAudioIn;
    delete mOutput;
}

bool CMuxFilter::Create() {
    if (!CDirectShowFilter::Create())
        return false;
    IConfigInterleaving* interleaving =
        QueryFilterInterface<IConfigInterleaving>(mFilter, IID_IConfigInterleaving);
    // The interface is optional: a multiplexer without it is still created and keeps its own
    // interleaving.
    if (interleaving) {
        interleaving->put_Mode(CDirectShowSystem2::sCapturing ? INTERLEAVE_NONE : INTERLEAVE_FULL);
        interleaving->Release();
    }
    return true;
}

void CMuxFilter::Release() {
    // The output is let go before the inputs, and the filter last.
    mOutput->Release();
    mVideoIn2->Release();
    mVideoIn->Release();
    mAudioIn->Release();
    CDirectShowFilter::Release();
}

CFilterPin* CMuxFilter::GetVideoInPin(int index) {
    return index == 0 ? mVideoIn : index == 1 ? mVideoIn2 : nullptr;
}
