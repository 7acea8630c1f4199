/*
 * Gives a filter one owned input pin and one owned output pin, both null until MakePins runs.
 */
#include "graphengine/chains/CInOutFilter.h"

CInOutFilter::CInOutFilter(CDirectShowGraph* graph, const char* name)
    : CDirectShowFilter(graph, name), mInPin(nullptr), mOutPin(nullptr) {}

CInOutFilter::~CInOutFilter() {
    Release();
    delete mOutPin;
    delete mInPin;
}

void CInOutFilter::MakePins(const char* inTag, const GUID& inMajor, const char* outTag,
                            const GUID& outMajor) {
    mInPin = new CFilterPin(this, inTag, true);
    // GUID_NULL skips SetMediaType, so the pin keeps no type restriction.
    if (inMajor != GUID_NULL)
        mInPin->SetMediaType(inMajor, GUID_NULL);
    mOutPin = new CFilterPin(this, outTag, false);
    if (outMajor != GUID_NULL)
        mOutPin->SetMediaType(outMajor, GUID_NULL);
}

// The null tests cover a filter released before MakePins ran. The pin objects stay until the
// destructor.
void CInOutFilter::Release() {
    if (mOutPin)
        mOutPin->Release();
    if (mInPin)
        mInPin->Release();
    CDirectShowFilter::Release();
}
