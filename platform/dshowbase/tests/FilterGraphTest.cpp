/*
 * Runs the test filters in a real filter graph and checks streaming, buffer sharing, type
 * negotiation, state changes, seeking and rendering. The fixture makes a graph with a source and a
 * video sink; a test usually adds filters, connects pins, runs the graph and reads back what the
 * sinks recorded. Frames carry their index in the first four payload bytes, so lost, repeated or
 * reordered frames show up. Completion is learned from graph events. Tests that loop over cases
 * rebuild the fixture for every case.
 */
#include "platform/gtest/WineGTest.h"

#include "platform/dshowbase/tests/GraphHelpers.h"
#include "platform/dshowbase/tests/TestFilters.h"

#include <amvideo.h>
#include <control.h>
#include <cstdlib>
#include <evcode.h>
#include <uuids.h>
#include <vfwmsgs.h>

namespace {

// Takes the pointer by reference and clears it, so TearDown can run more than once on the same
// fixture and Add can return NULL after a failure.
template <class T> void SafeRelease(T*& p) {
    if (p != NULL)
        p->Release();
    p = NULL;
}

// The test module's filters in Wine's filter graph manager.
class FilterGraph : public RegisteredModuleTest {
protected:
    // The fixture keeps its own reference on both filters besides the graph's. They are checked
    // for NULL before their test interfaces are queried.
    void SetUp() override {
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                         (void**)&graph));
        graph->QueryInterface(IID_IMediaControl, (void**)&control);
        graph->QueryInterface(IID_IMediaSeeking, (void**)&seeking);
        source = Add(CLSID_TestSource, L"source");
        videoSink = Add(CLSID_TestSink, L"video sink");
        ASSERT_NE(nullptr, source);
        ASSERT_NE(nullptr, videoSink);
        videoSink->QueryInterface(IID_ITestSink, (void**)&video);
        source->QueryInterface(IID_ITestSource, (void**)&sourceState);
    }

    // The graph is stopped before the pointers go, since streaming threads may still be
    // delivering. The fields start as NULL, so this also works after a SetUp that ended early and
    // for filters a test did not add.
    void TearDown() override {
        if (control != NULL)
            control->Stop();
        SafeRelease(video);
        SafeRelease(audio);
        SafeRelease(sourceState);
        SafeRelease(source);
        SafeRelease(invert);
        SafeRelease(inPlace);
        SafeRelease(videoSink);
        SafeRelease(audioSink);
        SafeRelease(seeking);
        SafeRelease(control);
        SafeRelease(graph);
    }

    // The result carries the caller's reference, apart from the one the graph takes. NULL means
    // that the filter could not be created or that the graph refused it.
    IBaseFilter* Add(REFCLSID clsid, LPCWSTR name) {
        IBaseFilter* filter = CreateFilter(clsid);
        if (filter != NULL && FAILED(graph->AddFilter(filter, name)))
            SafeRelease(filter);
        return filter;
    }

    // A pin name that is not found gives E_POINTER instead of reaching the graph. The NULL media
    // type leaves the choice of type to the two pins, and no other filter is put between them.
    HRESULT ConnectDirect(IBaseFilter* from, LPCWSTR out, IBaseFilter* to, LPCWSTR in) {
        IPin* pinOut = FindPinByName(from, out);
        IPin* pinIn = FindPinByName(to, in);
        HRESULT hr = pinOut != NULL && pinIn != NULL ? graph->ConnectDirect(pinOut, pinIn, NULL) : E_POINTER;
        SafeRelease(pinOut);
        SafeRelease(pinIn);
        return hr;
    }

    // source video -> invert -> in place -> video sink; source audio -> audio sink.
    void BuildPipeline(BOOL sinkRefusesForeignAllocator) {
        invert = Add(CLSID_TestInvert, L"invert");
        inPlace = Add(CLSID_TestInPlace, L"in place");
        audioSink = Add(CLSID_TestSink, L"audio sink");
        ASSERT_NE(nullptr, invert);
        ASSERT_NE(nullptr, inPlace);
        ASSERT_NE(nullptr, audioSink);
        audioSink->QueryInterface(IID_ITestSink, (void**)&audio);
        // Both sinks are of the same class, so this one is told to take audio before it is
        // connected.
        audio->SetAccept(&MEDIATYPE_Audio, &MEDIASUBTYPE_TestAudio);
        // Has to come before the connections, because pins agree on their allocator while they
        // connect.
        video->SetRefuseForeignAllocator(sinkRefusesForeignAllocator);
        ASSERT_EQ(S_OK, ConnectDirect(source, L"Video", invert, L"XForm In"));
        ASSERT_EQ(S_OK, ConnectDirect(invert, L"XForm Out", inPlace, L"Input"));
        ASSERT_EQ(S_OK, ConnectDirect(inPlace, L"Output", videoSink, L"In"));
        ASSERT_EQ(S_OK, ConnectDirect(source, L"Audio", audioSink, L"In"));
    }

    // Without a sync source nothing waits for presentation times, and the stream runs as fast as
    // the threads carry it. The tests call this before Pause or Run.
    void RunUnclocked() {
        IMediaFilter* mf = NULL;
        graph->QueryInterface(IID_IMediaFilter, (void**)&mf);
        mf->SetSyncSource(NULL);
        mf->Release();
    }

    // Runs the graph without a clock to its end; the events that came meanwhile.
    ::testing::AssertionResult RunToCompletion(int* completions = NULL, int* qualityChanges = NULL,
                                               DWORD timeoutMs = 20000) {
        RunUnclocked();
        CGraphEvents events(graph);
        // FAILED is tested rather than S_OK, because Run may answer S_FALSE while the change of
        // state is still under way.
        if (FAILED(control->Run()))
            return ::testing::AssertionFailure() << "the graph does not run";
        if (!events.WaitFor(EC_COMPLETE, timeoutMs))
            return ::testing::AssertionFailure() << "no EC_COMPLETE";
        // Collecting goes on after the first completion, so that a surplus EC_COMPLETE or a late
        // quality event is counted too.
        events.Drain(300);
        if (completions != NULL)
            *completions = events.Count(EC_COMPLETE);
        if (qualityChanges != NULL)
            *qualityChanges = events.Count(EC_QUALITY_CHANGE);
        return ::testing::AssertionSuccess();
    }

    // The video samples carry indexes first..first+count-1 with their times
    // from the segment's start, inverted by the transform and marked by the
    // in-place filter if asked.
    void ExpectVideo(LONG first, LONG count, bool inverted, bool marked) {
        LONG n = 0;
        video->GetSampleCount(&n);
        ASSERT_EQ(count, n);
        for (LONG i = 0; i < n; ++i) {
            TestSampleRecord r;
            ASSERT_EQ(S_OK, video->GetSample(i, &r));
            LONG index = first + i;
            // XOR with 0xFF undoes the inversion and XOR with 0 changes nothing, so one path
            // serves both kinds of payload.
            BYTE flip = inverted ? 0xFF : 0x00;
            LONG got;
            BYTE head[4];
            for (int b = 0; b < 4; ++b)
                head[b] = r.head[b] ^ flip;
            CopyMemory(&got, head, 4);
            ASSERT_EQ(index, got) << "sample " << i;
            // Past the index, a payload byte holds the index plus its own offset, cut to a byte.
            // For index 3 the byte at offset 4 is 7, or 248 when inverted.
            EXPECT_EQ((BYTE)((index + 4) ^ flip), r.head[4]);
            EXPECT_EQ(S_OK, r.timeResult);
            // Times depend on i and not on index: they count from the start of the segment,
            // whatever frame it begins with.
            EXPECT_EQ(i * TestStream::kVideoPeriod, r.start);
            EXPECT_EQ((i + 1) * TestStream::kVideoPeriod, r.stop);
            EXPECT_EQ(TestStream::kVideoFrameBytes, r.length);
            // The mark is compared without the flip, because the in-place filter comes after the
            // inverting one and overwrites the byte last.
            BYTE last =
                marked ? TestStream::kInPlaceMark : (BYTE)((index + TestStream::kVideoFrameBytes - 1) ^ flip);
            EXPECT_EQ(last, r.last);
            // The first sample of a run is a discontinuity. The mark on a later one would mean
            // that something before it was lost.
            EXPECT_EQ(i == 0, r.discontinuity != FALSE) << "sample " << i;
        }
    }

    // The fixture owns one reference through each of these pointers. invert, inPlace, audioSink
    // and audio stay NULL until a test adds those filters.
    IGraphBuilder* graph = NULL;
    IMediaControl* control = NULL;
    IMediaSeeking* seeking = NULL;
    IBaseFilter* source = NULL;
    IBaseFilter* invert = NULL;
    IBaseFilter* inPlace = NULL;
    IBaseFilter* videoSink = NULL;
    IBaseFilter* audioSink = NULL;
    ITestSink* video = NULL;
    ITestSink* audio = NULL;
    ITestSource* sourceState = NULL;
};

// Each input pin's allocator is decommitted with every buffer home: new
// properties are taken only then.
void ExpectAllocatorIdle(IBaseFilter* filter, LPCWSTR pinName) {
    IPin* pin = FindPinByName(filter, pinName);
    ASSERT_NE(nullptr, pin);
    IMemInputPin* input = NULL;
    ASSERT_EQ(S_OK, pin->QueryInterface(IID_IMemInputPin, (void**)&input));
    IMemAllocator* alloc = NULL;
    ASSERT_EQ(S_OK, input->GetAllocator(&alloc));
    ALLOCATOR_PROPERTIES props, actual;
    alloc->GetProperties(&props);
    // Writing back the values just read changes nothing in the allocator, so the call is purely a
    // probe for its state.
    EXPECT_EQ(S_OK, alloc->SetProperties(&props, &actual)) << "buffers outstanding or still committed";
    alloc->Release();
    input->Release();
    pin->Release();
}

// The index a video payload carries, through the inverting transform.
LONG VideoIndex(const TestSampleRecord& r) {
    // Meant for frames that passed the inverting filter; for a plain frame the result would be the
    // complement of its index.
    BYTE head[4];
    for (int b = 0; b < 4; ++b)
        head[b] = (BYTE)~r.head[b];
    LONG index;
    CopyMemory(&index, head, 4);
    return index;
}

} // namespace

TEST_F(FilterGraph, EverySampleArrivesOnceInOrderWithItsTimes) {
    // When the sink takes the allocator offered, the in-place filter works in the shared buffers
    // and copies nothing. When the sink refuses, every frame has to be copied into the sink's
    // buffers.
    const struct {
        BOOL refuse;
        LONG copies;
    } cases[] = {{FALSE, 0}, {TRUE, TestStream::kVideoFrames}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refuse ? "sink keeps its own allocator"
                              : "allocator shared through the in-place filter");
        // Replaces the graph that the fixture or the previous case left, so that samples and copy
        // counts start afresh.
        TearDown();
        SetUp();
        BuildPipeline(c.refuse);
        int completions = 0;
        ASSERT_TRUE(RunToCompletion(&completions));
        // Two sinks reach their end, but the graph manager waits for both and reports a single
        // completion.
        EXPECT_EQ(1, completions);

        ExpectVideo(0, TestStream::kVideoFrames, true, true);
        LONG n = 0;
        audio->GetSampleCount(&n);
        EXPECT_EQ(TestStream::kAudioBlocks, n);
        TestSampleRecord r;
        audio->GetSample(TestStream::kAudioBlocks - 1, &r);
        // Blocks are numbered from 0, so the last one starts one period short of the whole length.
        EXPECT_EQ((TestStream::kAudioBlocks - 1) * TestStream::kAudioPeriod, r.start);

        ITestInPlace* ip = NULL;
        ASSERT_EQ(S_OK, inPlace->QueryInterface(IID_ITestInPlace, (void**)&ip));
        // Starting at -1 keeps an unwritten result from passing as zero copies.
        LONG copies = -1;
        ip->GetCopyCount(&copies);
        ip->Release();
        EXPECT_EQ(c.copies, copies);

        // The sink's own allocator follows its requirements.
        if (c.refuse) {
            IPin* pin = FindPinByName(videoSink, L"In");
            IMemInputPin* input = NULL;
            pin->QueryInterface(IID_IMemInputPin, (void**)&input);
            IMemAllocator* alloc = NULL;
            input->GetAllocator(&alloc);
            ALLOCATOR_PROPERTIES props;
            alloc->GetProperties(&props);
            // These are lower bounds, since an allocator may provide more than was asked.
            EXPECT_GE(props.cBuffers, 3);
            EXPECT_GE(props.cbBuffer, TestStream::kVideoFrameBytes);
            alloc->Release();
            input->Release();
            pin->Release();
        }
        control->Stop();
    }
}

TEST_F(FilterGraph, InPlaceFilterCopiesOnlyWhenItCannotShareBuffers) {
    // Copying has two causes here: a sink that insists on its own allocator, and read-only source
    // buffers that cannot be changed in place. The reconnect rows expect the same counts when the
    // input's buffers are agreed anew with the output already connected.
    const struct {
        BOOL refuse, readOnly;
        bool reconnect;
        LONG copies;
    } cases[] = {
        {FALSE, FALSE, false, 0},
        {FALSE, FALSE, true, 0},
        {TRUE, FALSE, false, TestStream::kVideoFrames},
        {FALSE, TRUE, false, TestStream::kVideoFrames},
        {FALSE, TRUE, true, TestStream::kVideoFrames},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        TearDown();
        SetUp();
        inPlace = Add(CLSID_TestInPlace, L"in place");
        video->SetAccept(&MEDIATYPE_Video, &MEDIASUBTYPE_TestRaw);
        // Both settings influence the choice of allocator, so they are made before any pin is
        // connected.
        video->SetRefuseForeignAllocator(c.refuse);
        sourceState->SetReadOnly(c.readOnly);
        ASSERT_EQ(S_OK, ConnectDirect(source, L"Video", inPlace, L"Input"));
        ASSERT_EQ(S_OK, ConnectDirect(inPlace, L"Output", videoSink, L"In"));
        if (c.reconnect) {
            // Upstream agrees its buffers again while downstream is connected.
            IFilterGraph2* graph2 = NULL;
            ASSERT_EQ(S_OK, graph->QueryInterface(IID_IFilterGraph2, (void**)&graph2));
            IPin* in = FindPinByName(inPlace, L"Input");
            EXPECT_EQ(S_OK, graph2->ReconnectEx(in, NULL));
            in->Release();
            graph2->Release();
        }
        ASSERT_TRUE(RunToCompletion());
        // There is no inverting filter in this chain, so payloads are plain, but the mark must be
        // there whether frames were copied or not.
        ExpectVideo(0, TestStream::kVideoFrames, false, true);
        ITestInPlace* ip = NULL;
        ASSERT_EQ(S_OK, inPlace->QueryInterface(IID_ITestInPlace, (void**)&ip));
        LONG copies = -1;
        ip->GetCopyCount(&copies);
        ip->Release();
        EXPECT_EQ(c.copies, copies);
        control->Stop();
    }
}

TEST_F(FilterGraph, DroppedSamplesMarkTheNextOneAndReportQualityOnce) {
    BuildPipeline(FALSE);
    ITestInvert* dropper = NULL;
    ASSERT_EQ(S_OK, invert->QueryInterface(IID_ITestInvert, (void**)&dropper));
    dropper->SetDropEvery(10);
    dropper->Release();
    int qualityChanges = 0;
    ASSERT_TRUE(RunToCompletion(NULL, &qualityChanges));
    // Frames are dropped throughout the run, yet the quality change is reported for the first drop
    // alone.
    EXPECT_EQ(1, qualityChanges);

    LONG n = 0;
    video->GetSampleCount(&n);
    // One frame in ten is missing: of 100 frames 90 would arrive.
    ASSERT_EQ(TestStream::kVideoFrames - TestStream::kVideoFrames / 10, n);
    for (LONG i = 0; i < n; ++i) {
        TestSampleRecord r;
        video->GetSample(i, &r);
        LONG index = VideoIndex(r);
        // The dropped frames are those whose index divides by ten, 0 included, so frame 1 is the
        // first to arrive.
        EXPECT_NE(0, index % 10);
        // The frame right after a gap carries the mark: 10 is dropped, 11 % 10 is 1 and must be
        // marked, 12 must not.
        EXPECT_EQ(index % 10 == 1, r.discontinuity != FALSE) << "frame " << index;
    }
}

TEST_F(FilterGraph, MediaTypesAreNegotiatedThroughThePins) {
    invert = Add(CLSID_TestInvert, L"invert");
    IPin* out = FindPinByName(invert, L"XForm Out");
    ASSERT_NE(nullptr, out);
    // An output with no input has no type to offer.
    IEnumMediaTypes* types = NULL;
    ASSERT_EQ(S_OK, out->EnumMediaTypes(&types));
    AM_MEDIA_TYPE* mt = NULL;
    ULONG fetched = 0;
    EXPECT_EQ(S_FALSE, types->Next(1, &mt, &fetched));
    EXPECT_EQ(0u, fetched);
    types->Release();

    // Types the other side refuses, whole or partial.
    IPin* srcVideo = FindPinByName(source, L"Video");
    IPin* srcAudio = FindPinByName(source, L"Audio");
    IPin* in = FindPinByName(invert, L"XForm In");
    // A partial type that names just the major type. The video output cannot satisfy it, so the
    // connection fails before anything is agreed.
    AM_MEDIA_TYPE audioOnly = {};
    audioOnly.majortype = MEDIATYPE_Audio;
    EXPECT_TRUE(FAILED(srcVideo->Connect(in, &audioOnly)));
    EXPECT_TRUE(FAILED(graph->ConnectDirect(srcAudio, in, NULL)));
    // audioOnly is merely a place for the answer here; an unconnected pin has no type to return.
    EXPECT_EQ(VFW_E_NOT_CONNECTED, out->ConnectionMediaType(&audioOnly));
    // Two outputs never connect.
    EXPECT_EQ(VFW_E_INVALID_DIRECTION, graph->ConnectDirect(srcAudio, out, NULL));

    ASSERT_EQ(S_OK, graph->ConnectDirect(srcVideo, in, NULL));
    EXPECT_EQ(VFW_E_ALREADY_CONNECTED, graph->ConnectDirect(srcVideo, in, NULL));
    // The same question as before, but the connected input now gives the output a type to derive
    // its own from.
    ASSERT_EQ(S_OK, out->EnumMediaTypes(&types));
    ASSERT_EQ(S_OK, types->Next(1, &mt, &fetched));
    EXPECT_TRUE(IsEqualGUID(MEDIASUBTYPE_TestInverted, mt->subtype));
    EXPECT_EQ(sizeof(VIDEOINFOHEADER), mt->cbFormat);
    // The caller owns the structure and its format block. The block goes first, because the
    // structure holds the only pointer to it.
    CoTaskMemFree(mt->pbFormat);
    CoTaskMemFree(mt);
    types->Release();

    IPin* sinkIn = FindPinByName(videoSink, L"In");
    ASSERT_EQ(S_OK, graph->ConnectDirect(out, sinkIn, NULL));
    AM_MEDIA_TYPE connected;
    ASSERT_EQ(S_OK, sinkIn->ConnectionMediaType(&connected));
    EXPECT_TRUE(IsEqualGUID(MEDIASUBTYPE_TestInverted, connected.subtype));
    EXPECT_EQ(TestStream::kVideoWidth, ((VIDEOINFOHEADER*)connected.pbFormat)->bmiHeader.biWidth);
    // The structure itself lies on the stack, so the format block is all there is to free.
    CoTaskMemFree(connected.pbFormat);
    // While running, connections stay as they are.
    RunUnclocked();
    ASSERT_TRUE(SUCCEEDED(control->Pause()));
    EXPECT_EQ(VFW_E_NOT_STOPPED, sinkIn->Disconnect());
    control->Stop();
    // The graph disconnects one pin at a time, so the two ends of the connection take two calls.
    // The sink's pin is then already free, and asking it again gives S_FALSE.
    EXPECT_EQ(S_OK, graph->Disconnect(sinkIn));
    EXPECT_EQ(S_OK, graph->Disconnect(out));
    EXPECT_EQ(S_FALSE, sinkIn->Disconnect());

    sinkIn->Release();
    in->Release();
    srcAudio->Release();
    srcVideo->Release();
    out->Release();
}

TEST_F(FilterGraph, PauseHoldsTheFirstSampleAndRunsAgainAfterStop) {
    BuildPipeline(FALSE);
    RunUnclocked();
    CGraphEvents events(graph);
    ASSERT_TRUE(SUCCEEDED(control->Pause()));
    OAFilterState state = 0;
    // Waits up to five seconds for the pause to complete, which happens once the sinks have a
    // sample in hand.
    ASSERT_EQ(S_OK, control->GetState(5000, &state));
    EXPECT_EQ(State_Paused, state);
    events.Drain(200);
    LONG n = -1;
    video->GetSampleCount(&n);
    EXPECT_EQ(0, n) << "nothing is rendered while paused";
    EXPECT_EQ(0, events.Count(EC_COMPLETE));

    // The first round starts from the paused graph, the second from a stopped one; both must
    // deliver the whole stream from frame 0.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Clears what the sink has recorded, so that ExpectVideo sees the frames of this round
        // alone.
        video->Reset();
        ASSERT_TRUE(SUCCEEDED(control->Run()));
        // The collector keeps its total across rounds, so the first round waits for one completion
        // and the second for two.
        ASSERT_TRUE(events.WaitFor(EC_COMPLETE, 20000, round + 1));
        ExpectVideo(0, TestStream::kVideoFrames, true, true);
        ASSERT_EQ(S_OK, control->Stop());
        LONG threads = -1;
        sourceState->GetThreadCount(&threads);
        // Checked right after Stop returns, so the streaming threads must have ended by then and
        // not some time later.
        EXPECT_EQ(0, threads);
    }
    events.Drain(200);
    EXPECT_EQ(2, events.Count(EC_COMPLETE));
}

TEST_F(FilterGraph, EndOfStreamWhilePausedCompletesAfterTheHeldSample) {
    video->SetAccept(&MEDIATYPE_Video, &MEDIASUBTYPE_TestRaw);
    ASSERT_EQ(S_OK, ConnectDirect(source, L"Video", videoSink, L"In"));
    RunUnclocked();
    CGraphEvents events(graph);
    ASSERT_TRUE(SUCCEEDED(control->Pause()));
    OAFilterState state;
    ASSERT_EQ(S_OK, control->GetState(5000, &state));
    // The end arrives from another thread while the first sample waits.
    IPin* in = FindPinByName(videoSink, L"In");
    // Called on the sink's pin directly, past the source, whose first sample the sink is still
    // holding. The end must wait its turn behind that sample.
    EXPECT_EQ(S_OK, in->EndOfStream());
    in->Release();
    events.Drain(100);
    // A completion at this point would mean that the sink let the end overtake the held sample.
    EXPECT_EQ(0, events.Count(EC_COMPLETE));
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    ASSERT_TRUE(events.WaitFor(EC_COMPLETE, 5000));
    events.Drain(300);
    EXPECT_EQ(1, events.Count(EC_COMPLETE));
    LONG n = 0;
    video->GetSampleCount(&n);
    EXPECT_EQ(1, n) << "the held sample is rendered, nothing after the end";
}

TEST_F(FilterGraph, StopMidStreamLeavesNoThreadAndNoBufferBehind) {
    BuildPipeline(FALSE);
    // With the graph's clock the stream takes ten seconds.
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    LONG n = 0;
    // Polls every 10 ms for up to five seconds and leaves as soon as five frames have come.
    for (int i = 0; i < 500 && n < 5; ++i, Sleep(10))
        video->GetSampleCount(&n);
    ASSERT_EQ(S_OK, control->Stop());
    // Read again because more frames may have arrived between the last poll and the stop.
    video->GetSampleCount(&n);
    EXPECT_GT(n, 0);
    // Fewer frames than the whole stream shows that Stop really came in the middle.
    EXPECT_LT(n, TestStream::kVideoFrames);
    LONG threads = -1;
    sourceState->GetThreadCount(&threads);
    EXPECT_EQ(0, threads);
    ExpectAllocatorIdle(invert, L"XForm In");
    ExpectAllocatorIdle(inPlace, L"Input");
    ExpectAllocatorIdle(videoSink, L"In");
    ExpectAllocatorIdle(audioSink, L"In");
}

TEST_F(FilterGraph, SeekFlushesAndRestartsAtTheNewPosition) {
    // Positions are in units of 100 ns, so the cases seek to 5 s and 8 s.
    const struct {
        bool running;
        LONGLONG position;
    } cases[] = {{false, 5 * 10000000LL}, {true, 8 * 10000000LL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.running ? "seek while running" : "seek while paused");
        TearDown();
        SetUp();
        BuildPipeline(FALSE);
        CGraphEvents events(graph);
        // The running case keeps the graph's clock, so after 300 ms the stream is still near its
        // start. The paused case needs no pacing and drops the clock.
        if (c.running) {
            ASSERT_TRUE(SUCCEEDED(control->Run()));
            Sleep(300);
        } else {
            RunUnclocked();
            ASSERT_TRUE(SUCCEEDED(control->Pause()));
            OAFilterState state;
            ASSERT_EQ(S_OK, control->GetState(5000, &state));
        }
        // SetPositions takes a pointer it may write through, so it gets a copy of the constant
        // case value.
        LONGLONG position = c.position;
        ASSERT_EQ(S_OK, seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, NULL,
                                              AM_SEEKING_NoPositioning));
        LONG flushes = 0;
        video->GetFlushCount(&flushes);
        EXPECT_GE(flushes, 1);
        if (!c.running) {
            ASSERT_TRUE(SUCCEEDED(control->Run()));
        }
        ASSERT_TRUE(events.WaitFor(EC_COMPLETE, 20000));
        events.Drain(300);
        // A completion from before the seek would make this 2.
        EXPECT_EQ(1, events.Count(EC_COMPLETE));

        // The frame that starts at the position sought. With frames 400000 units apart, for
        // example, 5 s would give 125.
        LONG first = (LONG)(c.position / TestStream::kVideoPeriod);
        LONG n = 0;
        video->GetSampleCount(&n);
        ASSERT_GT(n, 0);
        // Before the seek the stream runs in order; from the seek on it
        // restarts at the new position, in a new segment, and runs to the end.
        LONG i = 0;
        TestSampleRecord r;
        for (; i < n; ++i) {
            video->GetSample(i, &r);
            // The mark alone does not tell the new segment, because the stream's very first frame
            // has it too; the index settles it. Frames ahead of this point must still be in order
            // from 0.
            if (r.discontinuity && VideoIndex(r) == first)
                break;
            ASSERT_EQ(i, VideoIndex(r)) << "sample " << i;
            ASSERT_EQ(i * TestStream::kVideoPeriod, r.start) << "sample " << i;
        }
        ASSERT_LT(i, n) << "no sample from the new position";
        // Everything from the new position to the last frame must arrive, with nothing skipped or
        // repeated.
        EXPECT_EQ(TestStream::kVideoFrames - first, n - i);
        for (LONG k = i; k < n; ++k) {
            video->GetSample(k, &r);
            ASSERT_EQ(first + k - i, VideoIndex(r)) << "sample " << k;
            // Times start again at 0 in the new segment although the frame numbers go on from
            // first.
            ASSERT_EQ((k - i) * TestStream::kVideoPeriod, r.start) << "sample " << k;
        }
        control->Stop();
    }
}

// Returns 0 for a pin that is missing or not connected, so the width comparisons fail instead of
// crashing. The format block is read as a VIDEOINFOHEADER, so this suits video connections alone.
LONG ConnectedWidth(IBaseFilter* filter, LPCWSTR pinName) {
    IPin* pin = FindPinByName(filter, pinName);
    AM_MEDIA_TYPE mt;
    LONG width = 0;
    if (pin != NULL && pin->ConnectionMediaType(&mt) == S_OK) {
        width = ((VIDEOINFOHEADER*)mt.pbFormat)->bmiHeader.biWidth;
        CoTaskMemFree(mt.pbFormat);
    }
    if (pin != NULL)
        pin->Release();
    return width;
}

TEST_F(FilterGraph, InPlaceFilterReconnectsItsInputToTheTypeDownstreamTakes) {
    inPlace = Add(CLSID_TestInPlace, L"in place");
    video->SetAccept(&MEDIATYPE_Video, &MEDIASUBTYPE_TestRaw);
    // The sink takes just the wide type, while the source first connects at its normal width, so
    // the two ends of the in-place filter start out in conflict.
    video->SetAcceptWidth(TestStream::kVideoWideWidth);
    ASSERT_EQ(S_OK, ConnectDirect(source, L"Video", inPlace, L"Input"));
    EXPECT_EQ(TestStream::kVideoWidth, ConnectedWidth(inPlace, L"Input"));
    ASSERT_EQ(S_OK, ConnectDirect(inPlace, L"Output", videoSink, L"In"));
    EXPECT_EQ(TestStream::kVideoWideWidth, ConnectedWidth(videoSink, L"In"));
    // The filter passes the same buffers through and needs one type on both sides, so connecting
    // its output must have changed its input as well.
    EXPECT_EQ(TestStream::kVideoWideWidth, ConnectedWidth(inPlace, L"Input"));

    ASSERT_TRUE(RunToCompletion());
    // ExpectVideo compares the payload length with the same constant as in the other tests, so
    // wide frames must have that length too.
    ExpectVideo(0, TestStream::kVideoFrames, false, true);
}

TEST_F(FilterGraph, RendererPositionIsItsLatestSampleInTheSegment) {
    BuildPipeline(FALSE);
    // Seeking while paused means that no frame from before the new position is rendered, so the
    // count read later covers the new segment alone.
    ASSERT_TRUE(SUCCEEDED(control->Pause()));
    OAFilterState state;
    ASSERT_EQ(S_OK, control->GetState(5000, &state));
    LONGLONG position = 5 * 10000000LL;
    ASSERT_EQ(S_OK, seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, NULL,
                                          AM_SEEKING_NoPositioning));
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    LONG n = 0;
    for (int i = 0; i < 500 && n < 5; ++i, Sleep(10))
        video->GetSampleCount(&n);
    IMediaSeeking* sinkSeeking = NULL;
    ASSERT_EQ(S_OK, videoSink->QueryInterface(IID_IMediaSeeking, (void**)&sinkSeeking));
    LONGLONG current = 0;
    EXPECT_EQ(S_OK, sinkSeeking->GetCurrentPosition(&current));
    sinkSeeking->Release();
    // The same through IMediaPosition, in seconds.
    IMediaPosition* sinkPosition = NULL;
    ASSERT_EQ(S_OK, videoSink->QueryInterface(IID_IMediaPosition, (void**)&sinkPosition));
    REFTIME duration = 0;
    EXPECT_EQ(S_OK, sinkPosition->get_Duration(&duration));
    // The period is in 100 ns units and IMediaPosition speaks in seconds, hence the division by
    // 1e7.
    EXPECT_DOUBLE_EQ(TestStream::kVideoFrames * TestStream::kVideoPeriod / 1e7, duration);
    LONG canSeek = 0;
    EXPECT_EQ(S_OK, sinkPosition->CanSeekBackward(&canSeek));
    // Automation writes true as -1, not 1.
    EXPECT_EQ(-1, canSeek);
    sinkPosition->Release();
    control->Stop();
    // Counted after the stop, so n is at least the number of frames rendered when the position was
    // read, and the upper bound below holds. With 10 frames the position may lie at most 10
    // periods past 5 s.
    video->GetSampleCount(&n);
    EXPECT_GE(current, position);
    EXPECT_LE(current, position + n * TestStream::kVideoPeriod);
}

TEST_F(FilterGraph, IntelligentConnectInsertsTheRegisteredTransform) {
    IPin* out = FindPinByName(source, L"Video");
    IPin* in = FindPinByName(videoSink, L"In");
    // Unlike ConnectDirect, Connect may put registered filters between the pins when they do not
    // fit each other.
    ASSERT_EQ(S_OK, graph->Connect(out, in));
    out->Release();
    in->Release();
    EXPECT_TRUE(GraphHasFilterOfClass(graph, CLSID_TestInvert));
    EXPECT_FALSE(GraphHasFilterOfClass(graph, CLSID_TestInPlace));

    ASSERT_TRUE(RunToCompletion());
    // Inverted but unmarked payloads confirm that the frames went through the inverting filter and
    // not the in-place one.
    ExpectVideo(0, TestStream::kVideoFrames, true, false);
}

TEST_F(FilterGraph, DecodesARealClipIntoTheSink) {
    const char* clip = getenv("QV_DSHOW_CLIP");
    // Without the clip the test fails rather than being skipped.
    ASSERT_NE(nullptr, clip) << "the test driver makes the clip";
    WCHAR path[MAX_PATH];
    // The length -1 converts up to and including the terminating zero.
    MultiByteToWideChar(CP_ACP, 0, clip, -1, path, MAX_PATH);
    video->SetAccept(&MEDIATYPE_Video, NULL);

    IBaseFilter* reader = NULL;
    ASSERT_EQ(S_OK, graph->AddSourceFilter(path, L"reader", &reader));
    IEnumPins* pins = NULL;
    reader->EnumPins(&pins);
    IPin* out = NULL;
    ASSERT_EQ(S_OK, pins->Next(1, &out, NULL));
    pins->Release();
    IPin* in = FindPinByName(videoSink, L"In");
    // The graph finds whatever splitter and decoder the clip needs between the reader and the
    // sink.
    ASSERT_TRUE(SUCCEEDED(graph->Connect(out, in)));
    AM_MEDIA_TYPE mt;
    // The call shows that the sink's input did get connected; the type it reports is freed
    // unexamined.
    ASSERT_EQ(S_OK, in->ConnectionMediaType(&mt));
    CoTaskMemFree(mt.pbFormat);
    in->Release();
    out->Release();
    reader->Release();

    // Decoding gets a minute instead of the default 20 seconds.
    ASSERT_TRUE(RunToCompletion(NULL, NULL, 60000));
    LONG n = 0;
    video->GetSampleCount(&n);
    EXPECT_EQ(50, n) << "the clip has 2 s of 25 frames per second";
}
