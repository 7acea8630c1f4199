/*
 * Fixes the class ids and pin types of the single-input, single-output filters that stand between
 * source and output. Most need only their constructor and take creation and release from the base
 * classes; the pulse regulator also holds an interface through which Create sends its settings.
 */
#include "graphengine/chains/CProcessingFilters.h"

#include "contracts/FilterIdentifiers.h"
#include "contracts/FilterInterfaces.h"
#include "graphengine/chains/UFilterWrapperUtils.h"

#include <uuids.h>

const GUID kAudioIndicatorId = {0xD53074A9, 0xE498, 0x482F, {0x97, 0x83, 0x9D, 0x0C, 0x5E, 0x34, 0x5C, 0x4D}};
const GUID kAcmWrapperId = {0x6A08CF80, 0x0E18, 0x11CF, {0xA2, 0x4D, 0x00, 0x20, 0xAF, 0xD7, 0x97, 0x67}};

CDecoderFilter::CDecoderFilter(CDirectShowGraph* graph, const char* name) : CInOutFilter(graph, name) {
    // Both major types stay open, since the same wrapper serves whichever decoder the chain sets.
    MakePins("In", GUID_NULL, "Out", GUID_NULL);
}

// The setters only store values, so a change reaches the filter at the next Create. The frame rate
// is 0.0 until one is set.
CPulseRegulator::CPulseRegulator(CDirectShowGraph* graph, const char* name)
    : CInOutFilter(graph, name), mFrameRate(0.0), mPassThrough(false), mConstantRate(true),
      mRegulator(nullptr) {
    mId = CLSID_SelvanePulseRegulator;
    mOwnComponent = true;
    MakePins("Video In", GUID_NULL, "Video Out", MEDIATYPE_Video);
}

// The base destructor would run only CInOutFilter::Release and leave the regulator interface held.
CPulseRegulator::~CPulseRegulator() { Release(); }

bool CPulseRegulator::Create() {
    if (!CDirectShowFilter::Create())
        return false;
    if (!mRegulator)
        mRegulator = QueryFilterInterface<IPulseRegulator>(mFilter, IID_IPulseRegulator);
    if (!mRegulator)
        return false;
    mRegulator->SetFrameRate(mFrameRate);
    mRegulator->SetPassThrough(mPassThrough);
    mRegulator->SetRegulation(mConstantRate);
    return true;
}

void CPulseRegulator::Release() {
    ReleaseFilterInterface(mRegulator);
    CInOutFilter::Release();
}

CAudioIndicatorFilter::CAudioIndicatorFilter(CDirectShowGraph* graph, const char* name)
    : CInOutFilter(graph, name) {
    mId = kAudioIndicatorId;
    mOwnComponent = true;
    // The types differ by side: the output is limited to video because the filter draws a picture
    // from sound.
    MakePins("Audio In", GUID_NULL, "Video Out", MEDIATYPE_Video);
}

CRechannelerFilter::CRechannelerFilter(CDirectShowGraph* graph, const char* name)
    : CInOutFilter(graph, name) {
    mId = CLSID_SelvaneAudioChannelDownSampler;
    MakePins("Audio In", GUID_NULL, "Audio Out", MEDIATYPE_Audio);
}

CResamplerFilter::CResamplerFilter(CDirectShowGraph* graph, const char* name) : CInOutFilter(graph, name) {
    mId = CLSID_SelvaneAudioResampler;
    mFallbackId = kAcmWrapperId;
    MakePins("Audio In", GUID_NULL, "Audio Out", MEDIATYPE_Audio);
}

CDoubleBuffer::CDoubleBuffer(CDirectShowGraph* graph, const char* name) : CInOutFilter(graph, name) {
    mId = CLSID_SelvaneDoubleBuffer;
    mOwnComponent = true;
    MakePins("Input", GUID_NULL, "Output", GUID_NULL);
}
