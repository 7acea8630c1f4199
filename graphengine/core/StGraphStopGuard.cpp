#include "graphengine/core/StGraphStopGuard.h"

namespace {

// The parsers of the platform's GStreamer module: one stream thread per
// output pin, each asleep after its end of stream until a stop or a seek.
const GUID kPlatformParsers[] = {
    {0xF9D8D64E, 0xA144, 0x47DC, {0x8E, 0xE0, 0xF5, 0x34, 0x98, 0x37, 0x2C, 0x29}}, // splitter
    {0x1B544C20, 0xFD0B, 0x11CE, {0x8C, 0x63, 0x00, 0xAA, 0x00, 0x44, 0xB5, 0x1E}}, // AVI splitter
    {0x336475D0, 0x942A, 0x11CE, {0xA8, 0x70, 0x00, 0xAA, 0x00, 0x2F, 0xEA, 0xB5}}, // MPEG-1 splitter
    {0xD51BD5A1, 0x7548, 0x11CF, {0xA5, 0x20, 0x00, 0x80, 0xC7, 0x7E, 0xF5, 0x8A}}, // WAVE parser
};

// The filter a pin belongs to, with a reference; null when there is none.
IBaseFilter* OwnerOf(IPin* pin) {
    PIN_INFO info = {};
    if (!pin || FAILED(pin->QueryPinInfo(&info)))
        return nullptr;
    return info.pFilter;
}

} // namespace

LONG StGraphStopGuard::sWakeUps = 0;

bool StGraphStopGuard::IsPlatformParser(IBaseFilter* filter) {
    CLSID id = GUID_NULL;
    if (!filter || FAILED(filter->GetClassID(&id)))
        return false;
    for (const GUID& parser : kPlatformParsers)
        if (IsEqualGUID(id, parser))
            return true;
    return false;
}

StGraphStopGuard::StGraphStopGuard(IFilterGraph* graph) : mDone(nullptr), mThread(nullptr) {
    IEnumFilters* filters = nullptr;
    if (!graph || FAILED(graph->EnumFilters(&filters)) || !filters)
        return;
    IBaseFilter* filter = nullptr;
    while (filters->Next(1, &filter, nullptr) == S_OK) {
        if (IsPlatformParser(filter))
            AddParser(filter);
        filter->Release();
    }
    filters->Release();
    if (mParsers.empty())
        return;
    mDone = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (mDone)
        mThread = CreateThread(nullptr, 0, Watch, this, 0, nullptr);
}

StGraphStopGuard::~StGraphStopGuard() {
    if (mThread) {
        SetEvent(mDone);
        WaitForSingleObject(mThread, INFINITE);
        CloseHandle(mThread);
    }
    if (mDone)
        CloseHandle(mDone);
    for (SParser& parser : mParsers) {
        parser.seeker->Release();
        for (IBaseFilter* filter : parser.downstream)
            filter->Release();
    }
}

void StGraphStopGuard::AddParser(IBaseFilter* filter) {
    IEnumPins* pins = nullptr;
    if (FAILED(filter->EnumPins(&pins)) || !pins)
        return;
    SParser parser;
    IPin* pin = nullptr;
    while (pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_DIRECTION direction = PINDIR_INPUT;
        IPin* peer = nullptr;
        if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_OUTPUT &&
            SUCCEEDED(pin->ConnectedTo(&peer)) && peer) {
            // One seek reaches every stream thread of the parser.
            if (!parser.seeker)
                pin->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&parser.seeker));
            if (IBaseFilter* next = OwnerOf(peer))
                parser.downstream.push_back(next);
            peer->Release();
        }
        pin->Release();
    }
    pins->Release();
    if (parser.seeker) {
        mParsers.push_back(parser);
    } else {
        for (IBaseFilter* next : parser.downstream)
            next->Release();
    }
}

DWORD WINAPI StGraphStopGuard::Watch(LPVOID guard) {
    StGraphStopGuard* self = static_cast<StGraphStopGuard*>(guard);
    while (WaitForSingleObject(self->mDone, kWakeUpWait) == WAIT_TIMEOUT)
        self->WakeUpStoppedParsers();
    return 0;
}

void StGraphStopGuard::WakeUpStoppedParsers() {
    for (SParser& parser : mParsers) {
        // The graph stops a parser after the filters it feeds: before they
        // have stopped, a seek would only start the parser's streams again.
        bool fedStopped = true;
        for (IBaseFilter* filter : parser.downstream) {
            FILTER_STATE state = State_Running;
            if (FAILED(filter->GetState(0, &state)) || state != State_Stopped)
                fedStopped = false;
        }
        if (!fedStopped)
            continue;
        // At its end the parser has nothing more to read after the seek.
        LONGLONG at = 0;
        if (FAILED(parser.seeker->GetStopPosition(&at)) && FAILED(parser.seeker->GetDuration(&at)))
            at = 0;
        parser.seeker->SetPositions(&at, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
        InterlockedIncrement(&sWakeUps);
    }
}
