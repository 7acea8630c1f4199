/*
 * Builds the front of a DirectShow graph: a source filter and the splitters behind it, either from
 * given class ids or by trying registry entries until a combination yields sound or pictures.
 * CreateSelf makes the filters the ids name and Connect joins them; the DynamicConnect methods
 * create, connect and judge a candidate in one go and undo it when it fails. mChainSplitter
 * decides both where a splitter finds its upstream pin and how the output pins are numbered. The
 * ids outlive Release, so a combination once found can be rebuilt without a search.
 */
#include "graphengine/inputs/CSplitterInputFilters2.h"

#include "graphengine/chains/CMultiOutputFilter.h"
#include "graphengine/core/DirectShowPinUtils.h"
#include "graphengine/registries/CFilterData.h"
#include "graphengine/registries/CSplitterInfo.h"

namespace {

// The "WM Media Source" of the file-type registry: its splitters are found there.
const GUID kWmMediaSource = {0x6B6D0800, 0x9ADA, 0x11D0, {0xA5, 0x20, 0x00, 0xA0, 0xD1, 0x01, 0x29, 0xC0}};

const char* const kSplitterName = "Splitter";
const char* const kSplitterText = "Unable to create splitter.";

// A splitter that leaves a stream with no media type it will accept cannot
// deliver that stream to anything (typically a video track the splitter does
// not understand).
bool LeavesUntypedStream(CMultiOutputFilter* splitter) {
    for (int i = 0; i < splitter->GetStreamPinCount(); ++i) {
        CFilterPin* pin = splitter->GetStreamPin(i);
        if (pin && pin->GetPin() && GetAcceptedMediaType(pin->GetPin(), nullptr) == GUID_NULL)
            return true;
    }
    return false;
}

} // namespace

CSplitterInputFilters2::CSplitterInputFilters2(CDirectShowGraph* graph)
    : CInputFilters2(graph), mInputId(GUID_NULL), mInputFilter(nullptr), mChainSplitter(false),
      mTakeUntyped(false) {
    for (int i = 0; i < kMaxSplitters; ++i) {
        mSplitterIds[i] = GUID_NULL;
        mSplitters[i] = nullptr;
    }
}

CSplitterInputFilters2::CSplitterInputFilters2(const CSplitterInputFilters2& other)
    : CInputFilters2(other), mInputId(other.mInputId), mInputFilter(nullptr),
      mChainSplitter(other.mChainSplitter), mTakeUntyped(false) {
    for (int i = 0; i < kMaxSplitters; ++i) {
        mSplitterIds[i] = other.mSplitterIds[i];
        mSplitters[i] = nullptr;
    }
}

// The qualified Release call runs this class's version, not an override. Without the self check,
// assigning an object to itself would destroy its live filters.
CSplitterInputFilters2& CSplitterInputFilters2::operator=(const CSplitterInputFilters2& other) {
    if (this != &other) {
        // Filters made under the old settings go first.
        CSplitterInputFilters2::Release();
        CInputFilters2::operator=(other);
        mInputId = other.mInputId;
        for (int i = 0; i < kMaxSplitters; ++i)
            mSplitterIds[i] = other.mSplitterIds[i];
        mChainSplitter = other.mChainSplitter;
    }
    return *this;
}

// Derived parts are already gone at this point, so only this class's filters are released here;
// filters a derived class owns must be freed in its own destructor.
CSplitterInputFilters2::~CSplitterInputFilters2() { CSplitterInputFilters2::Release(); }

void CSplitterInputFilters2::SetSplitterId(GUID id, int index) {
    if (index >= 0 && index < kMaxSplitters)
        mSplitterIds[index] = id;
}

GUID CSplitterInputFilters2::GetSplitterId(int index) const {
    return index >= 0 && index < kMaxSplitters ? mSplitterIds[index] : GUID_NULL;
}

CSplitterFilter* CSplitterInputFilters2::GetSplitterFilter(int index) const {
    return index >= 0 && index < kMaxSplitters ? mSplitters[index] : nullptr;
}

void CSplitterInputFilters2::ClearIds() {
    mInputId = GUID_NULL;
    for (GUID& id : mSplitterIds)
        id = GUID_NULL;
}

void CSplitterInputFilters2::DeleteInputFilter() {
    if (!mInputFilter)
        return;
    mInputFilter->Release();
    delete mInputFilter;
    mInputFilter = nullptr;
}

// With neither an input id nor a first splitter id there is nothing to build from, so the subclass
// searches. A search through DynamicConnectFileSource that succeeds leaves the ids filled, and the
// next call then takes the second path and skips the search.
bool CSplitterInputFilters2::CreateAndConnect() {
    if (mInputId == GUID_NULL && mSplitterIds[0] == GUID_NULL)
        return DynamicConnectInput();
    if (!CInputFilters2::CreateAndConnect()) {
        // The tests expect a more specific text set by an inner step, such as a failed splitter,
        // to survive this general one.
        SetErrorText("Unable to create and connect input filters.");
        return false;
    }
    return true;
}

// Splitter ids are read from index 0 up to the first null id, so they must be set without gaps:
// with ids at 0 and 2 only splitter 0 is made.
bool CSplitterInputFilters2::CreateSelf() {
    // This id alone does not say which splitter fits, so its registry entry is used to search for
    // one. The entry's own id replaces mInputId on the way; without a registry the null entry
    // makes the search fail.
    if (mInputId == kWmMediaSource && mSplitterIds[0] == GUID_NULL) {
        CSplitterInfo* info = CSplitterInfo::sSplitterInfo;
        return DynamicConnectFileSource(info ? info->GetFilterData().FindFileSource(kWmMediaSource)
                                             : nullptr);
    }
    if (mInputId == GUID_NULL && mSplitterIds[0] == GUID_NULL)
        return false;
    bool result = CreateInput();
    for (int i = 0; i < kMaxSplitters && result && mSplitterIds[i] != GUID_NULL; ++i)
        result = CreateSplitter(i);
    return result;
}

bool CSplitterInputFilters2::CreateInput() {
    if (!mInputFilter)
        mInputFilter = new CSourceFilter(mGraph, "File");
    mInputFilter->SetId(mInputId, false, false, false);
    if (mInputFilter->Create())
        return true;
    SetErrorText("Unable to create file input.");
    DeleteInputFilter();
    return false;
}

bool CSplitterInputFilters2::CreateSplitter(int index) {
    if (!mInputFilter || index < 0 || index >= kMaxSplitters)
        return false;
    if (!mSplitters[index])
        mSplitters[index] = new CSplitterFilter(mGraph, kSplitterName);
    // A wrapper still in the slot may hold a filter made under the previous id, which goes before
    // the new one is made.
    mSplitters[index]->Release();
    mSplitters[index]->SetId(mSplitterIds[index], false, false, false);
    if (mSplitters[index]->Create())
        return true;
    SetErrorText(kSplitterText);
    ReleaseSplitter(index);
    return false;
}

void CSplitterInputFilters2::ReleaseSplitter(int index) {
    if (index < 0 || index >= kMaxSplitters || !mSplitters[index])
        return;
    // The output pins go before the input: the platform's splitters free
    // their output pins as soon as their input is disconnected.
    mSplitters[index]->CMultiOutputFilter::Release();
    mSplitters[index]->Release();
    delete mSplitters[index];
    mSplitters[index] = nullptr;
}

// Finds the pin the splitter's input hangs on. In parallel, splitter 2 takes the source's stream
// pin 2; in a chain, splitter 0 takes the source's stream pin 0 and splitter 1 takes stream pin 0
// of splitter 0. A missing upstream filter, upstream pin or input pin is reported like a refused
// connection.
bool CSplitterInputFilters2::ConnectSplitter(int index) {
    CSplitterFilter* splitter = GetSplitterFilter(index);
    if (!splitter)
        return false;
    CFilterPin* upstream = nullptr;
    if (!mChainSplitter)
        upstream = mInputFilter ? mInputFilter->GetStreamPin(index) : nullptr;
    else if (index == 0)
        upstream = mInputFilter ? mInputFilter->GetStreamPin(0) : nullptr;
    else if (mSplitters[index - 1])
        upstream = mSplitters[index - 1]->GetStreamPin(0);
    CFilterPin* input = splitter->GetInputPin();
    if (upstream && input && input->Connect(upstream, nullptr))
        return true;
    SetErrorText(kSplitterText);
    return false;
}

void CSplitterInputFilters2::DisconnectSplitter(int index) {
    CSplitterFilter* splitter = GetSplitterFilter(index);
    if (!splitter)
        return;
    // The platform's splitters free their output pins once their input is
    // disconnected: the pins found on them are given up first.
    splitter->CMultiOutputFilter::Release();
    if (splitter->GetInputPin())
        splitter->GetInputPin()->Disconnect();
}

// Goes upwards because a chained splitter connects to an output of the one before it. A failure
// does not stop the loop: the rest are still tried, but the result stays false.
bool CSplitterInputFilters2::Connect() {
    bool result = mInputFilter != nullptr;
    for (int i = 0; i < kMaxSplitters; ++i)
        if (mSplitters[i] && !ConnectSplitter(i))
            result = false;
    return result;
}

void CSplitterInputFilters2::Disconnect() {
    // Downstream first: a splitter drops its output pins when its input goes.
    for (int i = kMaxSplitters - 1; i >= 0; --i)
        DisconnectSplitter(i);
}

void CSplitterInputFilters2::Release() {
    for (int i = kMaxSplitters - 1; i >= 0; --i)
        ReleaseSplitter(i);
    DeleteInputFilter();
}

bool CSplitterInputFilters2::DynamicConnectFileSource(CFilterData* source) {
    ResetErrorText();
    ClearIds();
    if (!source)
        return false;
    mInputId = source->GetId();
    if (!CreateInput()) {
        SetErrorText("Unable to create file source.");
        ClearIds();
        return false;
    }
    // A source with sound or video pins of its own needs no splitter. mChainSplitter is left as it
    // was, since with no splitters both layouts offer the source's pins.
    if (mInputFilter->HasAudioOrVideo())
        return true;
    // Exactly one stream selects the chain, where a second splitter may follow the first. Two or
    // more streams are each tried with a splitter of their own; with none the parallel search
    // finds nothing and fails.
    mChainSplitter = mInputFilter->GetStreamPinCount() == 1;
    if (DynamicConnectSplitter(source))
        return true;
    // The wrapper stays for the next attempt.
    mInputFilter->Release();
    ClearIds();
    return false;
}

// In a chain the first entry that works ends the search. In parallel one working stream is enough:
// if stream 0 finds no splitter and stream 1 does, the result is true and the error text is
// emptied.
bool CSplitterInputFilters2::DynamicConnectSplitter(CFilterData* source) {
    ResetErrorText();
    if (!source || !mInputFilter)
        return false;
    if (mChainSplitter) {
        for (int i = 0; i < source->GetNextFilterCount(); ++i) {
            if (DynamicConnectSplitter1(source->GetNextFilter(i)))
                return true;
            SetErrorText(kSplitterText);
        }
        return false;
    }
    bool result = false;
    int pins = mInputFilter->GetStreamPinCount();
    for (int i = 0; i < pins && i < kMaxSplitters; ++i) {
        if (DynamicConnectStreamSplitter(source, i))
            result = true;
        else if (!result)
            SetErrorText(kSplitterText);
    }
    if (result)
        ResetErrorText();
    return result;
}

bool CSplitterInputFilters2::DynamicConnectStreamSplitter(CFilterData* source, int index) {
    ResetErrorText();
    if (!source)
        return false;
    for (int i = 0; i < source->GetNextFilterCount(); ++i) {
        CFilterData* entry = source->GetNextFilter(i);
        if (entry && DynamicConnectSingleSplitter(index, entry))
            return true;
    }
    return false;
}

// Leaves either a connected splitter that delivers together with its id, or an empty slot with a
// null id, so that the next candidate can use the same index.
bool CSplitterInputFilters2::DynamicConnectSingleSplitter(int index, CFilterData* entry) {
    ResetErrorText();
    if (!entry || index < 0 || index >= kMaxSplitters)
        return false;
    SetSplitterId(entry->GetId(), index);
    if (!CreateSplitter(index)) {
        mSplitterIds[index] = GUID_NULL;
        return false;
    }
    if (ConnectSplitter(index) && Delivers(mSplitters[index]))
        return true;
    SetErrorText(kSplitterText);
    ReleaseSplitter(index);
    mSplitterIds[index] = GUID_NULL;
    return false;
}

// Tries an entry as the chain's first splitter and, if it yields only stream pins, the entries
// listed behind it as the second. A splitter that has sound or video but fails Delivers gets no
// second splitter; it is dropped.
bool CSplitterInputFilters2::DynamicConnectSplitter1(CFilterData* entry) {
    ResetErrorText();
    if (!entry)
        return false;
    mSplitterIds[0] = entry->GetId();
    if (CreateSplitter(0)) {
        if (ConnectSplitter(0)) {
            if (Delivers(mSplitters[0]))
                return true;
            if (!mSplitters[0]->HasAudioOrVideo() && mSplitters[0]->GetStreamPinCount() > 0)
                for (int i = 0; i < entry->GetNextFilterCount(); ++i)
                    if (DynamicConnectSplitter2(entry->GetNextFilter(i)))
                        return true;
        }
        ReleaseSplitter(0);
    }
    mSplitterIds[0] = GUID_NULL;
    return false;
}

// ConnectSplitter finds the upstream pin on splitter 0, which must already be connected. On
// failure only slot 1 is emptied, so DynamicConnectSplitter1 can try its next entry behind the
// same first splitter.
bool CSplitterInputFilters2::DynamicConnectSplitter2(CFilterData* entry) {
    ResetErrorText();
    if (!entry)
        return false;
    mSplitterIds[1] = entry->GetId();
    if (CreateSplitter(1) && ConnectSplitter(1) && Delivers(mSplitters[1]))
        return true;
    SetErrorText(kSplitterText);
    ReleaseSplitter(1);
    mSplitterIds[1] = GUID_NULL;
    return false;
}

bool CSplitterInputFilters2::Delivers(CSplitterFilter* splitter) {
    return splitter->HasAudioOrVideo() && (mTakeUntyped || !LeavesUntypedStream(splitter));
}

// Looks at slots 0 and 1 only; with null the callers fall back to the source's own pins.
CSplitterFilter* CSplitterInputFilters2::LastChainedSplitter() const {
    return mSplitters[1] ? mSplitters[1] : mSplitters[0];
}

namespace {

// The chain's pins of one kind: in the chained layout those of its last
// splitter (or of the source); in parallel the splitters' pins numbered one
// after the other, then the source's own.
template <typename Count, typename Pin>
int CountPins(CSplitterFilter* const* splitters, bool chain, CMultiOutputFilter* last, CSourceFilter* source,
              Count count) {
    // Only the end of the chain counts: the source's pins are not offered once a splitter follows
    // it.
    if (chain) {
        CMultiOutputFilter* filter = last ? last : source;
        return filter ? count(filter) : 0;
    }
    int total = 0;
    for (int i = 0; i < CSplitterInputFilters2::kMaxSplitters; ++i)
        if (splitters[i])
            total += count(splitters[i]);
    return total + (source ? count(source) : 0);
}

template <typename Count, typename Pin>
CFilterPin* PinAt(CSplitterFilter* const* splitters, bool chain, CMultiOutputFilter* last,
                  CSourceFilter* source, int index, Count count, Pin pin) {
    if (index < 0)
        return nullptr;
    if (chain) {
        CMultiOutputFilter* filter = last ? last : source;
        return filter ? pin(filter, index) : nullptr;
    }
    // The index is reduced by the pins of each splitter passed. With two video pins on splitter 0
    // and one on splitter 1, index 2 becomes 0 and gives splitter 1's pin; index 3 is down to 0
    // after both and goes to the source.
    for (int i = 0; i < CSplitterInputFilters2::kMaxSplitters; ++i) {
        if (!splitters[i])
            continue;
        int pins = count(splitters[i]);
        if (index < pins)
            return pin(splitters[i], index);
        index -= pins;
    }
    return source ? pin(source, index) : nullptr;
}

int VideoCount(CMultiOutputFilter* filter) { return filter->GetVideoPinCount(); }
int AudioCount(CMultiOutputFilter* filter) { return filter->GetAudioPinCount(); }
int SubtitleCount(CMultiOutputFilter* filter) { return filter->GetSubtitlePinCount(); }
CFilterPin* VideoPin(CMultiOutputFilter* filter, int index) { return filter->GetVideoPin(index); }
CFilterPin* AudioPin(CMultiOutputFilter* filter, int index) { return filter->GetAudioPin(index); }
CFilterPin* SubtitlePin(CMultiOutputFilter* filter, int index) { return filter->GetSubtitlePin(index); }

// CountPins has no argument of type Pin, so the compiler cannot deduce it and the callers name
// both types; PinAt deduces them.
typedef int (*TCount)(CMultiOutputFilter*);
typedef CFilterPin* (*TPin)(CMultiOutputFilter*, int);

} // namespace

// Pins are offered for kOutputProcessing alone; other kinds get zero here and null from
// GetVideoPin, and audio follows the same rule.
int CSplitterInputFilters2::GetVideoPinCount(EOutputType kind) {
    if (kind != kOutputProcessing)
        return 0;
    return CountPins<TCount, TPin>(mSplitters, mChainSplitter, LastChainedSplitter(), mInputFilter,
                                   VideoCount);
}

CFilterPin* CSplitterInputFilters2::GetVideoPin(EOutputType kind, int index) {
    if (kind != kOutputProcessing)
        return nullptr;
    return PinAt(mSplitters, mChainSplitter, LastChainedSplitter(), mInputFilter, index, VideoCount,
                 VideoPin);
}

int CSplitterInputFilters2::GetAudioPinCount(EOutputType kind) {
    if (kind != kOutputProcessing)
        return 0;
    return CountPins<TCount, TPin>(mSplitters, mChainSplitter, LastChainedSplitter(), mInputFilter,
                                   AudioCount);
}

CFilterPin* CSplitterInputFilters2::GetAudioPin(EOutputType kind, int index) {
    if (kind != kOutputProcessing)
        return nullptr;
    return PinAt(mSplitters, mChainSplitter, LastChainedSplitter(), mInputFilter, index, AudioCount,
                 AudioPin);
}

int CSplitterInputFilters2::GetTotalSubtitlePinCount() {
    return CountPins<TCount, TPin>(mSplitters, mChainSplitter, LastChainedSplitter(), mInputFilter,
                                   SubtitleCount);
}

CFilterPin* CSplitterInputFilters2::GetSubtitlePin(int index) {
    return PinAt(mSplitters, mChainSplitter, LastChainedSplitter(), mInputFilter, index, SubtitleCount,
                 SubtitlePin);
}
