#include "platform/gtest/WineGTest.h"

#include "platform/dshowbase/tests/GraphHelpers.h"
#include "platform/dshowbase/tests/TestFilters.h"

#include "platform/dshowbase/DShowBase.h"

namespace {

// {7B1C2D3E-4F50-4617-8293-A4B5C6D7E8F9}
const CLSID CLSID_EndSink = {0x7b1c2d3e, 0x4f50, 0x4617, {0x82, 0x93, 0xa4, 0xb5, 0xc6, 0xd7, 0xe8, 0xf9}};

class CEndPin : public CRenderedInputPin {
public:
    CEndPin(CBaseFilter* pFilter, CCritSec* pLock)
        : CRenderedInputPin(NAME("End pin"), pFilter, pLock, NULL, L"In") {}
    HRESULT CheckMediaType(const CMediaType* pmt) override {
        return IsEqualGUID(*pmt->Type(), MEDIATYPE_Audio) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
};

// A renderer that drops what it gets and reports the end of its stream.
class CEndSink : public CBaseFilter, public IAMFilterMiscFlags {
public:
    CEndSink() : CBaseFilter(NAME("End sink"), NULL, &m_lock, CLSID_EndSink), m_pin(this, &m_lock) {}

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IAMFilterMiscFlags))
            return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
        return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override { return n == 0 ? &m_pin : NULL; }

    CCritSec m_lock;
    CEndPin m_pin;
};

class RenderedInputPin : public RegisteredModuleTest {};

} // namespace

TEST_F(RenderedInputPin, CompletesOncePerEndWhenTheFilterRuns) {
    IGraphBuilder* graph = NULL;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                     (void**)&graph));
    IBaseFilter* source = CreateFilter(CLSID_TestSource);
    ASSERT_NE(nullptr, source);
    graph->AddFilter(source, L"source");
    CEndSink* sink = new CEndSink;
    sink->AddRef();
    graph->AddFilter(sink, L"sink");
    IPin* out = FindPinByName(source, L"Audio");
    ASSERT_EQ(S_OK, graph->ConnectDirect(out, &sink->m_pin, NULL));
    out->Release();
    IMediaFilter* mf = NULL;
    graph->QueryInterface(IID_IMediaFilter, (void**)&mf);
    mf->SetSyncSource(NULL);
    mf->Release();
    IMediaControl* control = NULL;
    graph->QueryInterface(IID_IMediaControl, (void**)&control);
    CGraphEvents events(graph);
    // Each completion the filter sends, not the graph's summary of them.
    IMediaEvent* mediaEvent = NULL;
    graph->QueryInterface(IID_IMediaEvent, (void**)&mediaEvent);
    ASSERT_EQ(S_OK, mediaEvent->CancelDefaultHandling(EC_COMPLETE));
    mediaEvent->Release();

    // The whole stream and its end arrive while paused: nothing yet.
    ASSERT_TRUE(SUCCEEDED(control->Pause()));
    events.Drain(300);
    EXPECT_EQ(0, events.Count(EC_COMPLETE));
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    ASSERT_TRUE(events.WaitFor(EC_COMPLETE, 5000));
    // A second end of the same stream says nothing more.
    EXPECT_EQ(S_OK, sink->m_pin.EndOfStream());
    events.Drain(200);
    EXPECT_EQ(1, events.Count(EC_COMPLETE));
    // After a flush the stream may end again.
    EXPECT_EQ(S_OK, sink->m_pin.BeginFlush());
    EXPECT_EQ(S_FALSE, sink->m_pin.EndOfStream()) << "no end while flushing";
    EXPECT_EQ(S_OK, sink->m_pin.EndFlush());
    EXPECT_EQ(S_OK, sink->m_pin.EndOfStream());
    ASSERT_TRUE(events.WaitFor(EC_COMPLETE, 5000, 2));
    events.Drain(200);
    EXPECT_EQ(2, events.Count(EC_COMPLETE));

    control->Stop();
    EXPECT_EQ(VFW_E_WRONG_STATE, sink->m_pin.EndOfStream());
    control->Release();
    graph->RemoveFilter(sink);
    graph->RemoveFilter(source);
    graph->Release();
    source->Release();
    EXPECT_EQ(0u, sink->Release());
}

namespace {

// A sink whose stream ends while the graph pauses it. The platform's graph
// counts its renderers while it holds the lock its event sink takes, asking a
// filter that has no flags for its position; this sink answers under its
// filter's lock, as filters do that make their position on first use.
class CRacingEndPin : public CEndPin {
public:
    CRacingEndPin(CBaseFilter* pFilter, CCritSec* pLock, HANDLE entered)
        : CEndPin(pFilter, pLock), m_entered(entered) {}

protected:
    void DoCompleteHandling() override {
        SetEvent(m_entered);
        // Long enough for the graph to reach the filter's lock.
        Sleep(300);
        CEndPin::DoCompleteHandling();
    }

private:
    HANDLE m_entered;
};

class CRacingEndSink : public CBaseFilter {
public:
    CRacingEndSink()
        : CBaseFilter(NAME("Racing end sink"), NULL, &m_lock, CLSID_EndSink),
          m_asked(CreateEventA(NULL, TRUE, FALSE, NULL)), m_entered(CreateEventA(NULL, TRUE, FALSE, NULL)),
          m_pin(this, &m_lock, m_entered) {}
    ~CRacingEndSink() override {
        delete m_position;
        CloseHandle(m_asked);
        CloseHandle(m_entered);
    }

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IMediaPosition) || IsEqualIID(riid, IID_IMediaSeeking)) {
            // The first question once armed lets the stream end, and goes
            // on once the end holds what it holds while it completes.
            if (m_armed && WaitForSingleObject(m_asked, 0) != WAIT_OBJECT_0) {
                SetEvent(m_asked);
                WaitForSingleObject(m_entered, 5000);
            }
            CAutoLock lock(&m_lock);
            if (!m_position) {
                HRESULT hr = S_OK;
                m_position = new CPosPassThru(NAME("Racing end position"), GetOwner(), &hr, &m_pin);
            }
            return m_position->NonDelegatingQueryInterface(riid, ppv);
        }
        return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override { return n == 0 ? &m_pin : NULL; }

    static DWORD WINAPI EndStream(LPVOID self) {
        CRacingEndSink* sink = static_cast<CRacingEndSink*>(self);
        WaitForSingleObject(sink->m_asked, INFINITE);
        sink->m_pin.EndOfStream();
        return 0;
    }

    CCritSec m_lock;
    BOOL m_armed = FALSE;
    CPosPassThru* m_position = NULL;
    HANDLE m_asked;
    HANDLE m_entered;
    CRacingEndPin m_pin;
};

DWORD WINAPI PauseGraph(LPVOID control) {
    static_cast<IMediaControl*>(control)->Pause();
    return 0;
}

} // namespace

// A stream that ends while the graph pauses completes outside the filter's
// lock: the graph holds its event lock while it asks the filter for its
// position, and the filter's answer waits for the filter's lock.
TEST_F(RenderedInputPin, AnEndThatMeetsTheGraphsPauseDoesNotHangIt) {
    IGraphBuilder* graph = NULL;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                     (void**)&graph));
    IBaseFilter* source = CreateFilter(CLSID_TestSource);
    ASSERT_NE(nullptr, source);
    graph->AddFilter(source, L"source");
    CRacingEndSink* sink = new CRacingEndSink;
    sink->AddRef();
    graph->AddFilter(sink, L"sink");
    IPin* out = FindPinByName(source, L"Audio");
    ASSERT_EQ(S_OK, graph->ConnectDirect(out, &sink->m_pin, NULL));
    out->Release();
    IMediaControl* control = NULL;
    graph->QueryInterface(IID_IMediaControl, (void**)&control);
    CGraphEvents events(graph);
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    ASSERT_TRUE(events.WaitFor(EC_COMPLETE, 5000));
    // A new stream, whose end comes from a thread of its own during the pause.
    ASSERT_EQ(S_OK, sink->m_pin.BeginFlush());
    ASSERT_EQ(S_OK, sink->m_pin.EndFlush());
    sink->m_armed = TRUE;
    HANDLE ender = CreateThread(NULL, 0, CRacingEndSink::EndStream, sink, 0, NULL);
    HANDLE pauser = CreateThread(NULL, 0, PauseGraph, control, 0, NULL);
    const DWORD paused = WaitForSingleObject(pauser, 10000);
    const DWORD ended = WaitForSingleObject(ender, 10000);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(sink->m_asked, 0)) << "the graph asked for the position";
    ASSERT_EQ(WAIT_OBJECT_0, paused) << "the graph's pause hangs";
    ASSERT_EQ(WAIT_OBJECT_0, ended) << "the end of the stream hangs";
    CloseHandle(pauser);
    CloseHandle(ender);
    control->Stop();
    control->Release();
    graph->RemoveFilter(sink);
    graph->RemoveFilter(source);
    graph->Release();
    source->Release();
    EXPECT_EQ(0u, sink->Release());
}
