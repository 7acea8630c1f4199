/*
 * Wraps the 3D mixer filter with two tagged input pins and one output pin. The anaglyph settings
 * are kept in members, so they can be set before Create, which passes them to the mixer, or later,
 * when the setters also pass them on at once. Release drops the interface but keeps the settings
 * for the next Create.
 */
#include "graphengine/inputs/C3dMixerFilter.h"

#include "contracts/FilterIdentifiers.h"
#include "contracts/FilterInterfaces.h"
#include "graphengine/chains/UFilterWrapperUtils.h"

namespace {

CFilterPin* NamedPin(CDirectShowFilter* owner, const char* name, bool input) {
    CFilterPin* pin = new CFilterPin(owner, name, input);
    pin->SearchTag(name, true);
    return pin;
}

} // namespace

C3dMixerFilter::C3dMixerFilter(CDirectShowGraph* graph, const char* name)
    : CDirectShowFilter(graph, name), mColor(kAnaglyphColor), mAnaglyphFilter(kAnaglyphCyan),
      mMixer(nullptr) {
    mId = CLSID_Selvane3dMixer;
    mInputPin1 = NamedPin(this, "Input 1", true);
    mInputPin2 = NamedPin(this, "Input 2", true);
    mOutputPin = new CFilterPin(this, "Output", false);
}

C3dMixerFilter::~C3dMixerFilter() {
    // Has to run before the pins are deleted, since Release calls each of them.
    C3dMixerFilter::Release();
    delete mOutputPin;
    delete mInputPin2;
    delete mInputPin1;
}

bool C3dMixerFilter::Create() {
    if (!CDirectShowFilter::Create())
        return false;
    // A mixer interface already held is kept, so a repeated Create takes no second reference.
    if (!mMixer)
        mMixer = QueryFilterInterface<I3dMixer>(mFilter, IID_I3dMixer);
    if (!mMixer) {
        Release();
        return false;
    }
    mMixer->SetGreyAnaglyph(mColor);
    mMixer->SetAnaglyphFilter(mAnaglyphFilter);
    return true;
}

void C3dMixerFilter::Release() {
    // The interface and the pins are let go before the base class releases the filter they belong
    // to.
    if (mMixer) {
        mMixer->Release();
        mMixer = nullptr;
    }
    mOutputPin->Release();
    mInputPin2->Release();
    mInputPin1->Release();
    CDirectShowFilter::Release();
}

CFilterPin* C3dMixerFilter::GetPin(int index) const {
    switch (index) {
    case 0:
        return mInputPin1;
    case 1:
        return mInputPin2;
    case 2:
        return mOutputPin;
    default:
        return nullptr;
    }
}

void C3dMixerFilter::SetAnaglyphColor(EAnaglyphColor color) {
    mColor = color;
    if (mMixer)
        mMixer->SetGreyAnaglyph(color);
}

void C3dMixerFilter::SetAnaglyphFilter(EAnaglyphFilter filter) {
    mAnaglyphFilter = filter;
    if (mMixer)
        mMixer->SetAnaglyphFilter(filter);
}
