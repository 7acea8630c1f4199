/*
 * Wraps filters whose output pins are known only after creation, and sorts those pins into stream,
 * video, audio and subtitle lists. Each count or pin getter first runs FindOutputPins, which fills
 * the lists from the live filter and returns at once while any list holds a pin. Release empties
 * the lists before the filter goes, so the next creation is searched anew. The splitter adds an
 * input pin and a strict release order, and the capture device replaces creation by class id with
 * a search for a device moniker.
 */
#include "graphengine/chains/CMultiOutputFilter.h"

#include "graphengine/chains/UDeviceMoniker.h"
#include "graphengine/chains/UFilterWrapperUtils.h"
#include "graphengine/core/DirectShowPinUtils.h"

#include <uuids.h>

namespace {

// The DVD types: the pack itself, the DVD stream subtypes, the subtitle stream.
const GUID kDvdEncryptedPack = {0xED0B916A, 0x044D, 0x11D1, {0xAA, 0x78, 0x00, 0xC0, 0x4F, 0xC3, 0x1D, 0x60}};
const GUID kSubtitleStream = {0xE487EB08, 0x6B26, 0x4BE9, {0x9D, 0xD3, 0x99, 0x34, 0x34, 0xD3, 0x13, 0xFD}};
// The DVD stream subtypes differ only in their first 32 bits, so 0xE06D8026 expands to
// E06D8026-DB46-11CF-B4D1-00805F6CBBEA.
#define QV_DVD_SUBTYPE(n)                                                                                    \
    {                                                                                                        \
        n, 0xDB46, 0x11CF, { 0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA }                                \
    }
const GUID kMpeg2Video = QV_DVD_SUBTYPE(0xE06D8026);
const GUID kMpeg2Audio = QV_DVD_SUBTYPE(0xE06D802B);
const GUID kDolbyAc3 = QV_DVD_SUBTYPE(0xE06D802C);
const GUID kDvdLpcmAudio = QV_DVD_SUBTYPE(0xE06D8032);
const GUID kDts = QV_DVD_SUBTYPE(0xE06D8033);
const GUID kSdds = QV_DVD_SUBTYPE(0xE06D8034);
#undef QV_DVD_SUBTYPE

// Each pin is released before its wrapper is deleted, and the cleared list is what lets
// FindOutputPins search again.
void DeletePins(std::vector<CFilterPin*>& list) {
    for (CFilterPin* pin : list) {
        pin->Release();
        delete pin;
    }
    list.clear();
}

} // namespace

CMultiOutputFilter::CMultiOutputFilter(CDirectShowGraph* graph, const char* name)
    : CDirectShowFilter(graph, name) {}

CMultiOutputFilter::~CMultiOutputFilter() { ReleaseOutputPins(); }

void CMultiOutputFilter::ReleaseOutputPins() {
    DeletePins(mStreamPins);
    DeletePins(mVideoPins);
    DeletePins(mAudioPins);
    DeletePins(mSubtitlePins);
}

void CMultiOutputFilter::Release() {
    ReleaseOutputPins();
    CDirectShowFilter::Release();
}

// Does nothing without a filter or once any list is filled. A search that found no pins leaves all
// lists empty, so the next getter repeats it.
void CMultiOutputFilter::FindOutputPins() {
    if (!mFilter || !mStreamPins.empty() || !mVideoPins.empty() || !mAudioPins.empty() ||
        !mSubtitlePins.empty())
        return;
    IEnumPins* pins = nullptr;
    if (FAILED(mFilter->EnumPins(&pins)) || !pins)
        return;
    IPin* pin = nullptr;
    while (pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_INFO info = {};
        HRESULT hr = pin->QueryPinInfo(&info);
        // QueryPinInfo hands out a counted reference to the owning filter; without this release
        // each search would keep the filter alive.
        if (SUCCEEDED(hr) && info.pFilter)
            info.pFilter->Release();
        bool output = SUCCEEDED(hr) && info.dir == PINDIR_OUTPUT;
        if (!output) {
            pin->Release();
            continue;
        }
        // The subtype matters only for the DVD pack major type; the other branches decide by major
        // type alone.
        GUID subtype = GUID_NULL;
        GUID major = GetAcceptedMediaType(pin, &subtype);
        // The stream list is the default, so a pin whose major type matches no branch below ends
        // up there instead of being dropped.
        const char* tag = "Stream Output";
        std::vector<CFilterPin*>* list = &mStreamPins;
        if (major == MEDIATYPE_Video) {
            tag = "Video Output";
            list = &mVideoPins;
        } else if (major == MEDIATYPE_Audio) {
            tag = "Audio Output";
            list = &mAudioPins;
        } else if (major == kDvdEncryptedPack) {
            if (subtype == kMpeg2Video) {
                tag = "Video Output";
                list = &mVideoPins;
            } else if (subtype == kSdds || subtype == kDts || subtype == kDvdLpcmAudio ||
                       subtype == kDolbyAc3 || subtype == kMpeg2Audio) {
                tag = "Audio Output";
                list = &mAudioPins;
            } else {
                // A DVD pack pin with a subtype outside the known video and audio ones gets no
                // list, and is released and skipped below.
                list = nullptr;
            }
        } else if (major == kSubtitleStream) {
            tag = "Subtitle Output";
            list = &mSubtitlePins;
        }
        if (!list) {
            pin->Release();
            continue;
        }
        CFilterPin* found = new CFilterPin(this, tag, false);
        found->SetPin(pin);
        list->push_back(found);
    }
    pins->Release();
}

// With two pins in the list, indexes 0 and 1 return a pin, while -1 and 2 return null. The size is
// cast to int so that a negative index compares as signed.
CFilterPin* CMultiOutputFilter::At(const std::vector<CFilterPin*>& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[index] : nullptr;
}

int CMultiOutputFilter::GetStreamPinCount() {
    FindOutputPins();
    return int(mStreamPins.size());
}

int CMultiOutputFilter::GetVideoPinCount() {
    FindOutputPins();
    return int(mVideoPins.size());
}

int CMultiOutputFilter::GetAudioPinCount() {
    FindOutputPins();
    return int(mAudioPins.size());
}

int CMultiOutputFilter::GetSubtitlePinCount() {
    FindOutputPins();
    return int(mSubtitlePins.size());
}

CFilterPin* CMultiOutputFilter::GetStreamPin(int index) {
    FindOutputPins();
    return At(mStreamPins, index);
}

CFilterPin* CMultiOutputFilter::GetVideoPin(int index) {
    FindOutputPins();
    return At(mVideoPins, index);
}

CFilterPin* CMultiOutputFilter::GetAudioPin(int index) {
    FindOutputPins();
    return At(mAudioPins, index);
}

CFilterPin* CMultiOutputFilter::GetSubtitlePin(int index) {
    FindOutputPins();
    return At(mSubtitlePins, index);
}

// Stream and subtitle pins do not count here, and asking may itself start the pin search.
bool CMultiOutputFilter::HasAudioOrVideo() { return GetAudioPinCount() + GetVideoPinCount() > 0; }

CSplitterFilter::CSplitterFilter(CDirectShowGraph* graph, const char* name)
    : CMultiOutputFilter(graph, name), mInputPin(new CFilterPin(this, "Input", true)) {}

CSplitterFilter::~CSplitterFilter() {
    // Virtual calls in a destructor stop at this class, so the input pin is released here while it
    // still exists; the base destructor then finds empty lists.
    Release();
    delete mInputPin;
}

void CSplitterFilter::Release() {
    // Downstream first: a splitter whose input goes drops its output pins,
    // and letting go of those afterwards can hang the platform's splitters.
    ReleaseOutputPins();
    mInputPin->Release();
    // This runs ReleaseOutputPins a second time, on lists already emptied above, and then lets the
    // filter go.
    CMultiOutputFilter::Release();
}

CCaptureDeviceFilter::CCaptureDeviceFilter(CDirectShowGraph* graph, const char* name)
    : CSourceFilter(graph, name), mCategory(GUID_NULL) {}

bool CCaptureDeviceFilter::Create() { return CreateFromMoniker(); }

bool CCaptureDeviceFilter::CreateFromMoniker() {
    if (mFilter) {
        Release();
        return false;
    }
    // A missing device is the user's set-up, not a broken installation: no prompt.
    if (!FindMoniker(mCategory)) {
        Release();
        return false;
    }
    // The filter joins the graph only after a successful bind, so a missing device never reaches
    // this step.
    AddFilterToGraph(mGraph, mFilter, mName);
    return true;
}

// A filter already bound is kept, so a second call with another category returns true without a
// new search.
bool CCaptureDeviceFilter::FindMoniker(GUID category) {
    if (!mFilter)
        mFilter = BindDeviceByName(category, mDisplayName, mDeviceName, true);
    return mFilter != nullptr;
}
