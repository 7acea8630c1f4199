/*
 * Supplies the input ends of test graphs: sources that wrap the audio and video test filters, and
 * chains that hold either such a source or a capture device. A chain constructs its wrapper at
 * once, but calls the wrapper's Create only from CreateSelf and undoes that in Release. The
 * compressor-test chains pass their source's pins on for the processing output alone, while the
 * device chains just forward creation, release and the choice of device. Each chain owns its
 * wrapper and deletes it after releasing it.
 */
#include "graphengine/app/CTestInputFilters2.h"

#include "contracts/FilterIdentifiers.h"
#include "contracts/FilterInterfaces.h"
#include "graphengine/chains/UFilterWrapperUtils.h"
#include "graphengine/inputs/CCaptureDevices2.h"

CAudioTestSource::CAudioTestSource(CDirectShowGraph* graph, const char* name) : CSourceFilter(graph, name) {
    mId = CLSID_SelvaneAudioTestFilter;
    mOwnComponent = true;
}

CAudioTestSource::~CAudioTestSource() { Release(); }

CVideoTestSource::CVideoTestSource(CDirectShowGraph* graph, const char* name)
    : CSourceFilter(graph, name), mTestSource(nullptr) {
    mId = CLSID_SelvaneVideoTestFilter;
    mOwnComponent = true;
}

// In a destructor the virtual call stops at this class, so its own Release runs and drops
// mTestSource. The base destructor could no longer reach that override.
CVideoTestSource::~CVideoTestSource() { Release(); }

bool CVideoTestSource::Create() {
    if (!CSourceFilter::Create())
        return false;
    // An interface kept from an earlier Create is used again, so a second call does not query a
    // second reference.
    if (!mTestSource)
        mTestSource = QueryFilterInterface<ITestSource>(mFilter, IID_ITestSource);
    // The base filter already exists when this fails. It is not undone here: the owning chain's
    // CreateSelf calls Release on a false result.
    if (!mTestSource)
        return false;
    SetMode(0);
    return true;
}

void CVideoTestSource::Release() {
    // The interface belongs to the filter, so it is given up before the base class releases the
    // filter.
    ReleaseFilterInterface(mTestSource);
    CSourceFilter::Release();
}

void CVideoTestSource::SetMode(int mode) {
    if (mTestSource)
        mTestSource->SetStandardSizes(mode != 0);
}

CSourceTestInputFilters2::CSourceTestInputFilters2(CDirectShowGraph* graph, CSourceFilter* source)
    : CInputFilters2(graph), mSource(source) {}

CSourceTestInputFilters2::~CSourceTestInputFilters2() {
    // Release calls through mSource, so it must come before the delete. The qualified name shows
    // that no override of a derived class can run here.
    CSourceTestInputFilters2::Release();
    delete mSource;
}

bool CSourceTestInputFilters2::CreateSelf() {
    if (mSource->Create())
        return true;
    Release();
    return false;
}

void CSourceTestInputFilters2::Release() { mSource->Release(); }

int CSourceTestInputFilters2::GetVideoPinCount(EOutputType kind) {
    // Without a filter the count is 0, even for the processing output. GetVideoPin makes no such
    // check, so callers should stay below this count.
    return kind == kOutputProcessing && mSource->GetFilter() ? mSource->GetVideoPinCount() : 0;
}

CFilterPin* CSourceTestInputFilters2::GetVideoPin(EOutputType kind, int index) {
    return kind == kOutputProcessing ? mSource->GetVideoPin(index) : nullptr;
}

int CSourceTestInputFilters2::GetAudioPinCount(EOutputType kind) {
    return kind == kOutputProcessing && mSource->GetFilter() ? mSource->GetAudioPinCount() : 0;
}

CFilterPin* CSourceTestInputFilters2::GetAudioPin(EOutputType kind, int index) {
    return kind == kOutputProcessing ? mSource->GetAudioPin(index) : nullptr;
}

CAudioTestInputFilters2::CAudioTestInputFilters2(CDirectShowGraph* graph)
    : CSourceTestInputFilters2(graph, new CAudioTestSource(graph, "Audio Test")) {}

CVideoTestInputFilters2::CVideoTestInputFilters2(CDirectShowGraph* graph)
    : CSourceTestInputFilters2(graph, new CVideoTestSource(graph, "Video Test")) {}

CAudioDeviceTestInputFilters2::CAudioDeviceTestInputFilters2(CDirectShowGraph* graph)
    : CInputFilters2(graph), mDevice(new CAudioCapture2(graph, "Audio Capture")) {}

CAudioDeviceTestInputFilters2::~CAudioDeviceTestInputFilters2() {
    CAudioDeviceTestInputFilters2::Release();
    delete mDevice;
}

bool CAudioDeviceTestInputFilters2::CreateSelf() { return mDevice->Create(); }

void CAudioDeviceTestInputFilters2::Release() { mDevice->Release(); }

void CAudioDeviceTestInputFilters2::SelectDevice(const char* displayName) {
    mDevice->SetDisplayName(displayName);
}

CVideoDeviceTestInputFilters2::CVideoDeviceTestInputFilters2(CDirectShowGraph* graph)
    : CInputFilters2(graph), mDevice(new CVideoCapture2(graph, "Video Capture")) {}

CVideoDeviceTestInputFilters2::~CVideoDeviceTestInputFilters2() {
    CVideoDeviceTestInputFilters2::Release();
    delete mDevice;
}

bool CVideoDeviceTestInputFilters2::CreateSelf() { return mDevice->Create(); }

void CVideoDeviceTestInputFilters2::Release() { mDevice->Release(); }

void CVideoDeviceTestInputFilters2::SelectDevice(const char* displayName) {
    mDevice->SetDisplayName(displayName);
}
