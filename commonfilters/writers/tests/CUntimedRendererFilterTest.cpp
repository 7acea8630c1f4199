/*
 * Exercises the filter made for CLSID_SelvaneUntimedRenderer through its COM interfaces. One test
 * creates the filter alone and checks its pin, the types it takes and the interfaces it does or
 * doesn't offer. The other feeds it from a push source through RendererGraph and follows the
 * sample count and pass time through delivery, end of stream, reset and disconnection. Interface
 * pointers and pins obtained on the way hold references, which must be released before the final
 * check on the filter's own count.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/writers/tests/RendererGraph.h"
#include "contracts/FilterInterfaces.h"

#include <uuids.h>
#include <vfwmsgs.h>

#include <cstring>

namespace {

// The fields must agree with each other: 2 channels of 16 bits make blocks of 2 * 16 / 8 = 4
// bytes, and 44100 blocks a second make 176400 bytes. The sample size of the media type is that
// same block of 4.
CMediaType AudioType() {
    CMediaType type(&MEDIATYPE_Audio);
    type.subtype = MEDIASUBTYPE_PCM;
    type.formattype = FORMAT_WaveFormatEx;
    WAVEFORMATEX* wave = reinterpret_cast<WAVEFORMATEX*>(type.AllocFormatBuffer(sizeof(WAVEFORMATEX)));
    // Also zeroes cbSize, which no line below sets; PCM has no extra format bytes.
    memset(wave, 0, sizeof(*wave));
    wave->wFormatTag = WAVE_FORMAT_PCM;
    wave->nChannels = 2;
    wave->nSamplesPerSec = 44100;
    wave->wBitsPerSample = 16;
    wave->nBlockAlign = 4;
    wave->nAvgBytesPerSec = 176400;
    type.SetSampleSize(4);
    return type;
}

} // namespace

TEST(CUntimedRendererFilter, OneInputPinThatTakesAnyType) {
    IBaseFilter* renderer = CreateFilter(CLSID_SelvaneUntimedRenderer);
    ASSERT_NE(nullptr, renderer);
    IPin* in = FindPin(renderer, PINDIR_INPUT);
    ASSERT_NE(nullptr, in);
    EXPECT_EQ("Input", PinName(in));
    // Registered as "Output", found by the engine under its run-time name.
    IPin* found = nullptr;
    EXPECT_EQ(S_OK, renderer->FindPin(L"Input", &found));
    EXPECT_EQ(in, found);
    if (found)
        found->Release();
    // Index 1 asks for a second input pin, so null here means there is just the one.
    EXPECT_EQ(nullptr, FindPin(renderer, PINDIR_INPUT, 1));
    EXPECT_EQ(nullptr, FindPin(renderer, PINDIR_OUTPUT));
    for (const CMediaType& type : {AudioType(), VideoType(kColorYv12, 64, 48), CMediaType(&MEDIATYPE_Stream)})
        EXPECT_EQ(S_OK, in->QueryAccept(&type));
    ULONG count = 5;
    EXPECT_EQ(E_NOTIMPL, in->QueryInternalConnections(nullptr, &count));

    // Seeking is one pass-through object, made once; the counters answer before any sample.
    IMediaSeeking* seeking1 = Query<IMediaSeeking>(renderer, IID_IMediaSeeking);
    IMediaSeeking* seeking2 = Query<IMediaSeeking>(renderer, IID_IMediaSeeking);
    IMediaPosition* position = Query<IMediaPosition>(renderer, IID_IMediaPosition);
    ASSERT_NE(nullptr, seeking1);
    EXPECT_EQ(seeking1, seeking2);
    EXPECT_NE(nullptr, position);
    IPassTime* time = Query<IPassTime>(renderer, IID_IPassTime);
    IPassTime* pinTime = Query<IPassTime>(in, IID_IPassTime);
    ASSERT_NE(nullptr, time);
    // Filter and pin must hand out the same pointer, so a caller reads one pass time whichever of
    // them it asks.
    EXPECT_EQ(time, pinTime);
    // Starts at -1 so that the 0.0 expected below can only come from the call.
    double seconds = -1;
    EXPECT_EQ(S_OK, time->GetPassTime(&seconds));
    EXPECT_EQ(0.0, seconds);
    EXPECT_EQ(nullptr, Query<IStream>(renderer, IID_IStream));
    EXPECT_EQ(nullptr, Query<IStream>(in, IID_IStream));
    EXPECT_EQ(nullptr, Query<IFileSinkFilter>(renderer, IID_IFileSinkFilter));
    // Both seeking queries returned the same pointer, yet each added a reference and needs its own
    // Release. The null check covers results that were only checked with EXPECT, after which the
    // test goes on.
    for (IUnknown* u : {static_cast<IUnknown*>(seeking1), static_cast<IUnknown*>(seeking2),
                        static_cast<IUnknown*>(position), static_cast<IUnknown*>(time),
                        static_cast<IUnknown*>(pinTime), static_cast<IUnknown*>(in)})
        if (u)
            u->Release();
    // Release returns the references left, so a reference leaked above would show up here as a
    // number other than 0.
    EXPECT_EQ(0u, renderer->Release());
}

TEST(CUntimedRendererFilter, CountsSamplesKeepsTheirTimeAndCompletes) {
    RendererGraph g(CLSID_SelvaneUntimedRenderer, AudioType());
    ASSERT_TRUE(g.Build());
    ASSERT_EQ(S_OK, g.graph.Run());
    const BYTE block[400] = {};
    // Times are in 100-ns units: each sample is stamped 100000 units, or 10 ms, long, and the
    // hundredth ends at 100 * 100000 = 10000000, which is 1.0 second. The 400 bytes would play for
    // only about 2.3 ms, so the expected time can come only from the stamps.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(S_OK, g.source->Deliver(block, sizeof(block), i * 100000LL, (i + 1) * 100000LL)) << i;
    EXPECT_EQ(100, g.Count());
    EXPECT_DOUBLE_EQ(1.0, g.PassTime()); // the end of the last sample

    // A sample without times counts but leaves the time alone.
    ASSERT_EQ(S_OK, g.source->Deliver(block, sizeof(block)));
    EXPECT_EQ(101, g.Count());
    EXPECT_DOUBLE_EQ(1.0, g.PassTime());

    // The wait succeeds only if the renderer reports completion to the graph within 5 seconds.
    ASSERT_EQ(S_OK, g.source->DeliverEndOfStream());
    EXPECT_TRUE(g.graph.WaitForCompletion(5000));

    IRenderedInput* input = Query<IRenderedInput>(g.renderer, IID_IRenderedInput);
    ASSERT_NE(nullptr, input);
    EXPECT_EQ(S_OK, input->ResetCount());
    input->Release();
    EXPECT_EQ(0, g.Count());

    // Disconnecting clears the count too.
    ASSERT_EQ(S_OK, g.graph.Stop());
    ASSERT_EQ(S_OK, g.graph.Run());
    ASSERT_EQ(S_OK, g.source->Deliver(block, sizeof(block), 0, 1));
    EXPECT_EQ(1, g.Count());
    // The graph must be stopped first, as pins refuse to disconnect while their filter is active.
    ASSERT_EQ(S_OK, g.graph.Stop());
    IPin* in = FindPin(g.renderer, PINDIR_INPUT);
    ASSERT_EQ(S_OK, g.graph.Graph()->Disconnect(in));
    in->Release();
    EXPECT_EQ(0, g.Count());
}
