/*
 * Wraps the platform's two tee filters, which feed one input to two outputs. The base class owns
 * three pin wrappers for its whole life; Release empties them but leaves them allocated, so Create
 * can run again. The capture pin's stream control is fetched by the derived Create methods and is
 * given up before that pin is.
 */
#include "graphengine/inputs/CTeeFilters.h"

namespace {

const GUID kSmartTee = {0xCC58E280, 0x8AA1, 0x11D1, {0xB3, 0xF1, 0x00, 0xAA, 0x00, 0x37, 0x61, 0xC5}};
const GUID kInfinitePinTee = {0xF8388A40, 0xD5BB, 0x11D0, {0xBE, 0x5A, 0x00, 0x80, 0xC7, 0x06, 0x56, 0x8E}};

CFilterPin* NamedPin(CDirectShowFilter* owner, const char* name, bool input) {
    CFilterPin* pin = new CFilterPin(owner, name, input);
    pin->SearchTag(name, true);
    return pin;
}

} // namespace

CTeeFilterBase::CTeeFilterBase(CDirectShowGraph* graph, const char* name, const GUID& id,
                               const char* previewName, const char* captureName)
    : CDirectShowFilter(graph, name), mStreamControl(nullptr) {
    mId = id;
    mStandardComponent = true;
    mInputPin = new CFilterPin(this, "Input", true);
    mPreviewPin = NamedPin(this, previewName, false);
    mCapturePin = NamedPin(this, captureName, false);
}

// Release has to run while the pin wrappers still exist, since it calls into them.
CTeeFilterBase::~CTeeFilterBase() {
    CTeeFilterBase::Release();
    delete mCapturePin;
    delete mPreviewPin;
    delete mInputPin;
}

void CTeeFilterBase::Release() {
    if (mStreamControl) {
        mStreamControl->Release();
        mStreamControl = nullptr;
    }
    // Downstream first.
    mCapturePin->Release();
    mPreviewPin->Release();
    mInputPin->Release();
    CDirectShowFilter::Release();
}

CFilterPin* CTeeFilterBase::GetPin(int index) const {
    switch (index) {
    case 0:
        return mInputPin;
    case 1:
        return mPreviewPin;
    case 2:
        return mCapturePin;
    default:
        return nullptr;
    }
}

// Asks only while nothing is held, so repeated calls do not take a second reference. Without a
// live capture pin and an earlier interface the result is false.
bool CTeeFilterBase::QueryStreamControl() {
    IPin* pin = mCapturePin->GetPin();
    if (!mStreamControl && pin)
        pin->QueryInterface(IID_IAMStreamControl, reinterpret_cast<void**>(&mStreamControl));
    return mStreamControl != nullptr;
}

CSmartTeeFilter::CSmartTeeFilter(CDirectShowGraph* graph, const char* name)
    : CTeeFilterBase(graph, name, kSmartTee, "Preview", "Capture") {}

bool CSmartTeeFilter::Create() {
    if (!CDirectShowFilter::Create())
        return false;
    if (QueryStreamControl())
        return true;
    Release();
    return false;
}

CTeeFilter::CTeeFilter(CDirectShowGraph* graph, const char* name)
    : CTeeFilterBase(graph, name, kInfinitePinTee, "Output1", "Output2") {}

bool CTeeFilter::Create() {
    if (!CDirectShowFilter::Create())
        return false;
    // The result is ignored: this tee is accepted without stream control, and GetStreamControl may
    // then return null.
    QueryStreamControl();
    return true;
}
