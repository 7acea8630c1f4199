/*
 * Tests the shared filter bases through small concrete classes defined here. For the smart
 * renderer, two push sources feed a two-input filter in a graph, and the tests count the
 * completions that come out of different orders of stream ends, flushes and state changes. The
 * seekable base is called directly without a graph, its answers traced back to plain fields in
 * seconds. The pass-through sits between a source and a sink to show its allocator request and its
 * unchanged data, and the pass time object is checked alone with an owner that does its reference
 * counting.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/bases/CInPlaceFilter.h"
#include "commonfilters/bases/CPassTime.h"
#include "commonfilters/bases/CSeekableFilter.h"
#include "commonfilters/bases/CSmartRenderedFilter.h"
#include "commonfilters/video/tests/TestGraph.h"

#include <uuids.h>
#include <vfwmsgs.h>

#include <new>

namespace {

// A smart-rendered filter with two inputs that take anything, as the export filters have.
class CTwoInputRenderer : public CSmartRenderedFilter, public IAMFilterMiscFlags {
public:
    class CPin : public CSmartRenderedPin {
    public:
        // Both pins share the filter's own lock, so pin and filter state are guarded together.
        CPin(CTwoInputRenderer* owner, HRESULT* phr, LPCWSTR name)
            : CSmartRenderedPin(TEXT("Test smart pin"), owner, &owner->mLock, phr, name) {}
        HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }
    };

    // Bases are constructed before members, so at this point the base receives the address of a
    // lock that is not yet constructed.
    CTwoInputRenderer() : CSmartRenderedFilter(TEXT("Test smart renderer"), nullptr, &mLock, GUID_NULL) {
        HRESULT hr = S_OK;
        // The order matters: SmartGraph connects video to input 0 and audio to input 1 by these
        // positions.
        mPins[0] = new CPin(this, &hr, L"Video In");
        mPins[1] = new CPin(this, &hr, L"Audio In");
    }
    // Base class pins pass AddRef and Release on to their filter, so no count of their own deletes
    // them and the filter has to.
    ~CTwoInputRenderer() {
        delete mPins[0];
        delete mPins[1];
    }
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        // This interface is how a filter declares itself a renderer to the graph manager, which
        // the base class query does not get to answer here.
        if (riid == IID_IAMFilterMiscFlags)
            return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
        return CSmartRenderedFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }
    int GetPinCount() override { return 2; }
    CBasePin* GetPin(int n) override { return n >= 0 && n < 2 ? mPins[n] : nullptr; }

private:
    CCritSec mLock;
    CPin* mPins[2];
};

// A ready graph of two sources and the renderer. The fixture holds one reference of its own on
// each filter; the graph member is destroyed after the destructor body has run, so it lets go of
// the filters last.
struct SmartGraph {
    CTestGraph graph;
    CTestPushSource* video;
    CTestPushSource* audio;
    CTwoInputRenderer* renderer;

    explicit SmartGraph(bool connectAudio)
        : video(new CTestPushSource(CMediaType(&MEDIATYPE_Video), 64)),
          audio(new CTestPushSource(CMediaType(&MEDIATYPE_Audio), 64)), renderer(new CTwoInputRenderer) {
        video->AddRef();
        audio->AddRef();
        renderer->AddRef();
        graph.CountEachCompletion();
        EXPECT_EQ(S_OK, graph.Add(video, L"Video"));
        EXPECT_EQ(S_OK, graph.Add(audio, L"Audio"));
        EXPECT_EQ(S_OK, graph.Add(renderer, L"Renderer"));
        EXPECT_EQ(S_OK, Connect(video, 0));
        // Without this connection the audio source and the second input are still in the graph,
        // but unconnected.
        if (connectAudio) {
            EXPECT_EQ(S_OK, Connect(audio, 1));
        }
    }
    ~SmartGraph() {
        graph.Stop();
        renderer->Release();
        audio->Release();
        video->Release();
    }
    HRESULT Connect(CTestPushSource* source, int input) {
        IPin* out = FindPin(source, PINDIR_OUTPUT);
        // ConnectDirect inserts no other filters, and the null type leaves the choice to the two
        // pins. GetPin returns a plain pointer without a new reference, so just the source pin is
        // released below.
        HRESULT hr = graph.Graph()->ConnectDirect(out, renderer->GetPin(input), nullptr);
        out->Release();
        return hr;
    }
};

} // namespace

TEST(CSmartRenderedFilter, CompletesOnceWhenEveryConnectedInputEnded) {
    SmartGraph g(true);
    ASSERT_EQ(S_OK, g.graph.Run());
    ASSERT_EQ(S_OK, g.video->DeliverEndOfStream());
    // One of two connected inputs has ended, so nothing may be reported yet.
    EXPECT_EQ(0, g.graph.CountCompletions(300));
    ASSERT_EQ(S_OK, g.video->DeliverEndOfStream()); // a repeated end counts once
    ASSERT_EQ(S_OK, g.audio->DeliverEndOfStream());
    // Three ends were delivered in total, two of them on the video input, and they make one
    // completion.
    EXPECT_EQ(1, g.graph.CountCompletions(500));

    // A flush re-arms both inputs for another completion.
    ASSERT_EQ(S_OK, g.video->DeliverFlush());
    ASSERT_EQ(S_OK, g.audio->DeliverFlush());
    // Audio ends first this time, which shows that the order of the inputs does not matter.
    ASSERT_EQ(S_OK, g.audio->DeliverEndOfStream());
    EXPECT_EQ(0, g.graph.CountCompletions(300));
    ASSERT_EQ(S_OK, g.video->DeliverEndOfStream());
    EXPECT_EQ(1, g.graph.CountCompletions(500));
}

// The audio input is left unconnected; a renderer that counted its pins instead of its connections
// would wait here for an end that cannot come.
TEST(CSmartRenderedFilter, OneConnectedInputOfTwoCompletesAlone) {
    SmartGraph g(false);
    ASSERT_EQ(S_OK, g.graph.Run());
    ASSERT_EQ(S_OK, g.video->DeliverEndOfStream());
    EXPECT_EQ(1, g.graph.CountCompletions(500));
}

TEST(CSmartRenderedFilter, EndsWhilePausedCompleteWhenRunning) {
    SmartGraph g(true);
    ASSERT_EQ(S_OK, g.graph.Pause());
    ASSERT_EQ(S_OK, g.video->DeliverEndOfStream());
    ASSERT_EQ(S_OK, g.audio->DeliverEndOfStream());
    // Both inputs have ended, but the completion is held back until the graph runs; Run then has
    // to send it, since no further end will arrive.
    EXPECT_EQ(0, g.graph.CountCompletions(300));
    ASSERT_EQ(S_OK, g.graph.Run());
    EXPECT_EQ(1, g.graph.CountCompletions(500));
}

namespace {

// Positions a test sets; the seeking bases read them.
class CTestSeekable : public CSeekableFilter {
public:
    CTestSeekable() : CSeekableFilter(TEXT("Test seekable"), nullptr, &mLock, GUID_NULL, nullptr) {}
    // No pins are needed, because the test talks to the filter through IMediaSeeking alone.
    int GetPinCount() override { return 0; }
    CBasePin* GetPin(int) override { return nullptr; }
    double GetDurationSeconds() override { return duration; }
    double GetCurrentSeconds() override { return current; }
    double GetStopSeconds() override { return stop; }
    // A refusal leaves current as it was, which lets the test tell a rejected seek from an
    // accepted one.
    bool SetCurrentSeconds(double s) override {
        if (!acceptCurrent)
            return false;
        current = s;
        return true;
    }
    bool SetStopSeconds(double s) override {
        stop = s;
        return true;
    }
    void OnCurrentChanged() override { ++changes; }

    // The duration has one digit more than media time can hold: 12.34567891 seconds are
    // 123456789.1 units of 100 ns, expected back as 123456789.
    double duration = 12.34567891, current = 1.5, stop = 12.0;
    bool acceptCurrent = true;
    int changes = 0;

private:
    CCritSec mLock;
};

} // namespace

TEST(CSeekableFilter, AnswersSeekingInMediaTime) {
    CTestSeekable* filter = new CTestSeekable;
    filter->AddRef();
    IMediaSeeking* seeking = Query<IMediaSeeking>(static_cast<IBaseFilter*>(filter), IID_IMediaSeeking);
    ASSERT_NE(nullptr, seeking);
    DWORD caps = 0;
    EXPECT_EQ(S_OK, seeking->GetCapabilities(&caps));
    // 63 is the six lowest capability bits: seeking absolutely, forwards and backwards, and
    // reading the current position, stop position and duration. Playing backwards is the next bit,
    // 64, and is refused below.
    EXPECT_EQ(63u, caps);
    caps = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanGetDuration;
    EXPECT_EQ(S_OK, seeking->CheckCapabilities(&caps));
    caps = AM_SEEKING_CanPlayBackwards;
    EXPECT_EQ(E_FAIL, seeking->CheckCapabilities(&caps));
    EXPECT_EQ(DWORD(AM_SEEKING_CanPlayBackwards), caps); // left as given
    EXPECT_EQ(E_POINTER, seeking->CheckCapabilities(nullptr));
    EXPECT_EQ(S_OK, seeking->IsFormatSupported(&TIME_FORMAT_MEDIA_TIME));
    EXPECT_EQ(E_FAIL, seeking->IsFormatSupported(&TIME_FORMAT_FRAME));
    EXPECT_EQ(E_FAIL, seeking->SetTimeFormat(&TIME_FORMAT_BYTE));
    EXPECT_EQ(E_POINTER, seeking->IsUsingTimeFormat(nullptr));

    // earliest starts at -1 so that the expected 0 must have been written by the call.
    LONGLONG duration = 0, current = 0, stop = 0, earliest = -1, latest = 0;
    EXPECT_EQ(S_OK, seeking->GetDuration(&duration));
    EXPECT_EQ(123456789, duration); // rounded half up
    EXPECT_EQ(S_OK, seeking->GetPositions(&current, &stop));
    // 1.5 seconds times 10000000 units a second.
    EXPECT_EQ(15000000, current);
    EXPECT_EQ(120000000, stop);
    EXPECT_EQ(S_OK, seeking->GetAvailable(&earliest, &latest));
    EXPECT_EQ(0, earliest);
    EXPECT_EQ(duration, latest);
    double rate = 0;
    EXPECT_EQ(S_OK, seeking->GetRate(&rate));
    EXPECT_EQ(1.0, rate);
    // The rate can be read as 1.0 but not changed.
    EXPECT_EQ(E_NOTIMPL, seeking->SetRate(2.0));
    EXPECT_EQ(E_NOTIMPL, seeking->GetPreroll(&current));
    EXPECT_EQ(E_NOTIMPL, seeking->ConvertTimeFormat(&current, nullptr, 0, nullptr));

    // Both positions go in one call, 50000000 units being 5 seconds and 80000000 being 8, and the
    // change hook runs once for the pair.
    LONGLONG to = 50000000, end = 80000000;
    EXPECT_EQ(S_OK, seeking->SetPositions(&to, AM_SEEKING_AbsolutePositioning, &end,
                                          AM_SEEKING_AbsolutePositioning));
    EXPECT_DOUBLE_EQ(5.0, filter->current);
    EXPECT_DOUBLE_EQ(8.0, filter->stop);
    EXPECT_EQ(1, filter->changes);
    // Relative positioning is not offered. A null position is an error with absolute positioning
    // but fine with none, because then it is not read. None of these three calls may reach the
    // change hook, which the count of 1 further down confirms.
    EXPECT_EQ(E_NOTIMPL, seeking->SetPositions(&to, AM_SEEKING_RelativePositioning, nullptr, 0));
    EXPECT_EQ(E_POINTER, seeking->SetPositions(nullptr, AM_SEEKING_AbsolutePositioning, nullptr, 0));
    EXPECT_EQ(S_OK, seeking->SetPositions(nullptr, AM_SEEKING_NoPositioning, nullptr, 0));
    filter->acceptCurrent = false;
    EXPECT_EQ(E_FAIL, seeking->SetPositions(&to, AM_SEEKING_AbsolutePositioning, nullptr, 0));
    EXPECT_EQ(1, filter->changes); // a refused position calls no hook
    seeking->Release();
    EXPECT_EQ(0u, filter->Release());
}

namespace {

// A pass-through whose input is the in-place pin that asks for one buffer more.
class CTestPassThrough : public CPassThroughFilter {
public:
    CTestPassThrough() : CPassThroughFilter(TEXT("Test pass-through"), nullptr, GUID_NULL, nullptr) {}
    CBasePin* GetPin(int n) override {
        // The pins are made on the first request and handed over as a pair, so a later call finds
        // m_pInput set and goes straight to the lookup.
        if (!m_pInput) {
            HRESULT hr = S_OK;
            SetPins(new (std::nothrow) CInPlaceInputPin(TEXT("Test in-place input"), this, &hr, L"Input"),
                    new (std::nothrow)
                        CTransInPlaceOutputPin(TEXT("Test in-place output"), this, &hr, L"Output"));
        }
        return PinAt(n);
    }
};

} // namespace

TEST(CInPlaceFilter, PassesSamplesOnAndTheInputPinWantsTwoBuffers) {
    CTestGraph graph;
    CTestPushSource* source = new CTestPushSource(CMediaType(&MEDIATYPE_Stream), 16);
    CTestPassThrough* filter = new CTestPassThrough;
    CTestSink* sink = new CTestSink;
    // The casts give three different classes one common type, which the initializer list needs.
    for (IBaseFilter* f : {static_cast<IBaseFilter*>(source), static_cast<IBaseFilter*>(filter),
                           static_cast<IBaseFilter*>(sink)})
        f->AddRef();
    ASSERT_EQ(S_OK, graph.Add(source, L"Source"));
    ASSERT_EQ(S_OK, graph.Add(filter, L"Pass"));
    ASSERT_EQ(S_OK, graph.Add(sink, L"Sink"));
    ASSERT_EQ(S_OK, graph.Connect(source, filter));
    ASSERT_EQ(S_OK, graph.Connect(filter, sink));

    IPin* in = FindPin(filter, PINDIR_INPUT);
    LPWSTR id = nullptr;
    ASSERT_EQ(S_OK, in->QueryId(&id));
    // The id is "In" although the pin was constructed with the name "Input"; a lookup by id must
    // use the former.
    EXPECT_EQ(0, lstrcmpW(L"In", id));
    // QueryId allocates the string with the task allocator and leaves it to the caller.
    CoTaskMemFree(id);
    IMemInputPin* memInput = Query<IMemInputPin>(in, IID_IMemInputPin);
    ASSERT_NE(nullptr, memInput);
    IMemAllocator* allocator = nullptr;
    ASSERT_EQ(S_OK, memInput->GetAllocator(&allocator));
    // Asks for one buffer of 64 bytes, aligned to 1, with no prefix. The count has to be read
    // again after NotifyAllocator, the call that gives the input pin the allocator and the chance
    // to raise 1 to 2.
    ALLOCATOR_PROPERTIES props = {1, 64, 1, 0}, actual;
    ASSERT_EQ(S_OK, allocator->SetProperties(&props, &actual));
    ASSERT_EQ(S_OK, memInput->NotifyAllocator(allocator, FALSE));
    ASSERT_EQ(S_OK, allocator->GetProperties(&actual));
    EXPECT_EQ(2, actual.cBuffers);
    allocator->Release();
    memInput->Release();
    in->Release();

    // sizeof counts the closing zero, so ten bytes travel and are compared.
    const BYTE data[] = "unchanged";
    ASSERT_EQ(S_OK, graph.Run());
    ASSERT_EQ(S_OK, source->Deliver(data, sizeof(data), 0, 1));
    ASSERT_EQ(S_OK, graph.Stop());
    const std::vector<CTestSink::Sample> samples = sink->Samples();
    ASSERT_EQ(1u, samples.size());
    EXPECT_EQ(std::vector<BYTE>(data, data + sizeof(data)), samples[0].data);
    sink->Release();
    filter->Release();
    source->Release();
}

// The pass time object keeps no count of its own: AddRef and Release go to the owner. It lives on
// the stack here and must not be deleted by a count.
TEST(CPassTime, HoldsTheLatestTime) {
    CTestSink* owner = new CTestSink;
    owner->AddRef();
    CPassTime time(static_cast<IBaseFilter*>(owner));
    // Starting at -1 shows that the 0 comes from the object, not from the variable.
    double seconds = -1;
    EXPECT_EQ(S_OK, time.GetPassTime(&seconds));
    EXPECT_EQ(0.0, seconds);
    time.SetPassTime(3.25);
    EXPECT_EQ(S_OK, time.GetPassTime(&seconds));
    EXPECT_EQ(3.25, seconds);
    time.Clear();
    EXPECT_EQ(S_OK, time.GetPassTime(&seconds));
    EXPECT_EQ(0.0, seconds);
    EXPECT_EQ(E_POINTER, time.GetPassTime(nullptr));
    EXPECT_EQ(2u, time.AddRef()); // the owner's count
    // Balances the AddRef above; otherwise the owner would not reach zero on the last line.
    time.Release();
    EXPECT_EQ(0u, owner->Release());
}
