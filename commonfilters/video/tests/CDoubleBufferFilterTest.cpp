/*
 * Tests a filter that copies incoming samples into a queue and passes them on downstream on its
 * own time, so a slow downstream does not hold up the source at once. The tests build a graph of
 * source, buffer and sink, then look at the agreed buffer sizes, the order of the samples and the
 * timing of each Deliver call. CGateSink plays the stalled downstream: its pin blocks in Receive
 * until the test calls Open(), and counts the samples that got through. The time limits are wall
 * clock times taken with GetTickCount.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/audio/tests/AudioTypes.h"
#include "commonfilters/video/tests/TestGraph.h"
#include "contracts/FilterInterfaces.h"
#include "platform/dshowbase/CAMEvent.h"
#include "platform/dshowbase/CRenderedInputPin.h"

#include <uuids.h>

namespace {

// A sink whose Receive waits until the test opens it: a downstream that
// has stalled.
class CGateSink : public CBaseFilter, public IAMFilterMiscFlags {
public:
    // TRUE makes the event a manual reset one: after a single Open() it stays set and later
    // samples pass without waiting.
    CGateSink() : CBaseFilter(TEXT("Gate sink"), nullptr, &mLock, GUID_NULL), mGate(TRUE), mCount(0) {
        HRESULT hr = S_OK;
        mPin = new CPin(this, &hr);
    }
    ~CGateSink() { delete mPin; }
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IAMFilterMiscFlags)
            return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
        return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    // Marks the sink as a renderer, so that the graph waits for its end of stream notice before it
    // reports completion.
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override { return n == 0 ? mPin : nullptr; }
    void Open() { mGate.Set(); }
    LONG Count() const { return mCount; }

private:
    class CPin : public CRenderedInputPin {
    public:
        CPin(CGateSink* owner, HRESULT* phr)
            : CRenderedInputPin(TEXT("Gate pin"), owner, &owner->mLock, phr, L"In"), mOwner(owner) {}
        // Any type is fine, since this sink never looks at the data.
        HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }
        STDMETHODIMP Receive(IMediaSample* sample) override {
            // The base class call comes first, as it turns samples away while the pin is stopped
            // or flushing. Such samples neither wait at the gate nor count.
            HRESULT hr = CRenderedInputPin::Receive(sample);
            if (hr != S_OK)
                return hr;
            // The limit of 10 seconds keeps a test that never opens the gate from hanging for
            // good.
            mOwner->mGate.Wait(10000);
            // Receive runs on a streaming thread while the test reads the count from its own,
            // hence the interlocked increment. A sample counts once it is past the gate.
            InterlockedIncrement(&mOwner->mCount);
            return S_OK;
        }

    private:
        CGateSink* mOwner;
    };
    CCritSec mLock;
    CPin* mPin;
    CAMEvent mGate;
    volatile LONG mCount;
};

const CMediaType kPcm = WaveType(8000, 1, 16, MEDIASUBTYPE_PCM);

} // namespace

TEST(DoubleBuffer, FindsItsOutputAsOneAndDoublesTheUpstreamBuffers) {
    CTestGraph graph;
    CTestPushSource* source = new CTestPushSource(kPcm, 4096);
    source->AddRef();
    IBaseFilter* buffer = CreateFilter(CLSID_SelvaneDoubleBuffer);
    ASSERT_NE(nullptr, buffer);
    CTestSink* sink = new CTestSink;
    sink->AddRef();
    IPin* one = nullptr;
    ASSERT_EQ(S_OK, buffer->FindPin(L"1", &one));
    EXPECT_EQ("Output", PinName(one));
    one->Release();
    ASSERT_EQ(S_OK, graph.Add(source, L"source"));
    ASSERT_EQ(S_OK, graph.Add(buffer, L"buffer"));
    ASSERT_EQ(S_OK, graph.Add(sink, L"sink"));
    ASSERT_EQ(S_OK, graph.Connect(source, buffer));
    ASSERT_EQ(S_OK, graph.Connect(buffer, sink));
    EXPECT_TRUE(sink->ConnectionType() == kPcm);
    IPin* in = FindPin(sink, PINDIR_INPUT);
    // The sink's input pin knows the allocator agreed on for the connection from the buffer
    // filter, and that is the one to measure.
    IMemInputPin* memory = Query<IMemInputPin>(in, IID_IMemInputPin);
    IMemAllocator* allocator = nullptr;
    ASSERT_EQ(S_OK, memory->GetAllocator(&allocator));
    ALLOCATOR_PROPERTIES props = {};
    allocator->GetProperties(&props);
    // The source asks for 4096 bytes a buffer, and twice that is 8192.
    EXPECT_GE(props.cbBuffer, 8192);
    EXPECT_GE(props.cBuffers, 4);
    allocator->Release();
    memory->Release();
    in->Release();
    graph.Stop();
    sink->Release();
    buffer->Release();
    source->Release();
}

// Everything queued goes downstream, in order, before the end of the stream.
TEST(DoubleBuffer, DrainsTheQueueBeforeTheEndOfStream) {
    CTestGraph graph;
    CTestPushSource* source = new CTestPushSource(kPcm, 4096);
    source->AddRef();
    IBaseFilter* buffer = CreateFilter(CLSID_SelvaneDoubleBuffer);
    CTestSink* sink = new CTestSink;
    sink->AddRef();
    ASSERT_EQ(S_OK, graph.Add(source, L"source"));
    ASSERT_EQ(S_OK, graph.Add(buffer, L"buffer"));
    ASSERT_EQ(S_OK, graph.Add(sink, L"sink"));
    ASSERT_EQ(S_OK, graph.Connect(source, buffer));
    ASSERT_EQ(S_OK, graph.Connect(buffer, sink));
    ASSERT_EQ(S_OK, graph.Run());
    std::vector<BYTE> data(1000);
    for (int i = 0; i < 25; ++i) {
        // Each sample is filled with its own index, so a lost, repeated or swapped sample shows in
        // the data as well as in the times. 25 samples stay below the 30 waiting copies at which
        // the source is held back.
        data.assign(1000, BYTE(i));
        ASSERT_EQ(S_OK, source->Deliver(data.data(), 1000, i * 1000000, (i + 1) * 1000000));
    }
    source->DeliverEndOfStream();
    ASSERT_TRUE(graph.WaitForCompletion(5000));
    std::vector<CTestSink::Sample> samples = sink->Samples();
    ASSERT_EQ(25u, samples.size());
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(std::vector<BYTE>(1000, BYTE(i)), samples[i].data) << i;
        EXPECT_EQ(i * 1000000, samples[i].start);
        EXPECT_EQ((i + 1) * 1000000, samples[i].stop);
    }
    graph.Stop();
    sink->Release();
    buffer->Release();
    source->Release();
}

// A stalled downstream: the upstream gets its calls back at once until 30
// copies wait, then each call waits about 200 ms and still queues; a stop
// with a full queue returns promptly.
TEST(DoubleBuffer, BacksOffWhenThirtyCopiesWaitAndStopsWithAFullQueue) {
    CTestGraph graph;
    CTestPushSource* source = new CTestPushSource(kPcm, 4096);
    source->AddRef();
    IBaseFilter* buffer = CreateFilter(CLSID_SelvaneDoubleBuffer);
    CGateSink* sink = new CGateSink;
    sink->AddRef();
    ASSERT_EQ(S_OK, graph.Add(source, L"source"));
    ASSERT_EQ(S_OK, graph.Add(buffer, L"buffer"));
    ASSERT_EQ(S_OK, graph.Add(sink, L"sink"));
    ASSERT_EQ(S_OK, graph.Connect(source, buffer));
    ASSERT_EQ(S_OK, graph.Connect(buffer, sink));
    ASSERT_EQ(S_OK, graph.Run());
    std::vector<BYTE> data(100, 1);
    // One goes to the stalled sink, 31 wait without delay.
    DWORD started = GetTickCount();
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(S_OK, source->Deliver(data.data(), 100, i, i + 1));
    // The limit is less than a single wait of 200 ms, so even one delayed call among the 32 would
    // fail here.
    EXPECT_LT(GetTickCount() - started, 150u);
    // These calls find more than 30 copies waiting. The range of 180 to 400 ms allows for a coarse
    // tick counter, yet rules out two waits in one call.
    for (int i = 0; i < 2; ++i) {
        started = GetTickCount();
        ASSERT_EQ(S_OK, source->Deliver(data.data(), 100, 40 + i, 41 + i));
        const DWORD waited = GetTickCount() - started;
        EXPECT_GE(waited, 180u) << i;
        EXPECT_LT(waited, 400u) << i;
    }
    // The gate must open before completion is awaited, because the end of the stream comes behind
    // the queued copies.
    sink->Open();
    source->DeliverEndOfStream();
    ASSERT_TRUE(graph.WaitForCompletion(5000));
    // 32 + 2 = 34: the delayed samples were queued as well, and none was dropped.
    EXPECT_EQ(34, sink->Count());

    // Again with the sink open: a stop with copies queued does not hang.
    graph.Stop();
    started = GetTickCount();
    EXPECT_EQ(S_OK, graph.Stop());
    EXPECT_LT(GetTickCount() - started, 1000u);
    sink->Release();
    buffer->Release();
    source->Release();
}
