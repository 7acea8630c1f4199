/*
 * Wraps a subtitle renderer as a filter with two inputs and one output, and owns the three pin
 * wrappers from construction to destruction; a failed Create ends in Release.
 */
#include "graphengine/core/CSubtitleFilter.h"

namespace {

const GUID kSubtitleRenderer = {0x93A22E7A, 0x5091, 0x45EF, {0xBA, 0x61, 0x6D, 0xA2, 0x61, 0x56, 0xA5, 0xD0}};
const GUID kSubtitleRenderer2 = {
    0x9852A670, 0xF845, 0x491B, {0x9B, 0xE6, 0xEB, 0xD8, 0x41, 0xB8, 0xA6, 0x13}};

CFilterPin* NamedPin(CDirectShowFilter* owner, const char* name, const char* name2) {
    CFilterPin* pin = new CFilterPin(owner, name, true);
    pin->SearchTag(name, true);
    pin->SearchTag2(name2);
    return pin;
}

} // namespace

CSubtitleFilter::CSubtitleFilter(CDirectShowGraph* graph, const char* name) : CDirectShowFilter(graph, name) {
    mId = kSubtitleRenderer;
    mFallbackId = kSubtitleRenderer2;
    mVideoPin = NamedPin(this, "Video", "XForm In");
    mInputPin = NamedPin(this, "Input", "Subtitle");
    // No tag search is switched on, so this pin is found as the first unconnected output.
    mOutputPin = new CFilterPin(this, "Output", false);
}

CSubtitleFilter::~CSubtitleFilter() {
    CSubtitleFilter::Release();
    delete mOutputPin;
    delete mInputPin;
    delete mVideoPin;
}

bool CSubtitleFilter::Create() {
    if (CDirectShowFilter::Create())
        return true;
    Release();
    return false;
}

void CSubtitleFilter::Release() {
    // Pins are disconnected and let go before the filter they belong to.
    mOutputPin->Release();
    mInputPin->Release();
    mVideoPin->Release();
    CDirectShowFilter::Release();
}
