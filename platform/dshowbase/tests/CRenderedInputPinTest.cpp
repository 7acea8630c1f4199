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
