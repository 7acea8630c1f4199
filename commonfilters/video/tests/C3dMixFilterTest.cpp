/*
 * Tests the 3D mixer filter, first alone and then in a running graph with two push sources and a
 * recording sink. MixChain owns the filters and connects them, and each test drives it by hand.
 * The tests cover the interfaces and pin ids, the accepted output types, and how left and right
 * pictures are paired, timed and coloured.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/video/tests/TestGraph.h"
#include "contracts/FilterInterfaces.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"

#include <uuids.h>

namespace {

// Limits the sink to RGB32, so the pixel checks can count on four bytes per pixel.
bool AcceptRgb32(const AM_MEDIA_TYPE& type) { return UDirectShowUtils::GetColorFormat(&type) == kColorRgb32; }

// Two pushed sides, the mixer and a recording sink in Wine's graph.
struct MixChain {
    CTestGraph graph;
    CTestPushSource *left, *right;
    IBaseFilter* mixer;
    CTestSink* sink;

    // The references added here belong to the chain and are given back in the destructor. The
    // mixer may be null if it cannot be created, which Build reports as a failure.
    MixChain(int width, int height)
        : left(new CTestPushSource(VideoType(kColorRgb32, width, height))),
          right(new CTestPushSource(VideoType(kColorRgb32, width, height))),
          mixer(CreateFilter(CLSID_Selvane3dMixer)), sink(new CTestSink(AcceptRgb32)) {
        left->AddRef();
        right->AddRef();
        sink->AddRef();
    }
    ~MixChain() {
        // Streaming must end before the references are dropped.
        graph.Stop();
        sink->Release();
        if (mixer)
            mixer->Release();
        right->Release();
        left->Release();
    }
    // Pins come in enumeration order: 0 is the left input, 1 the right input and 2 the output.
    // Each pin passed on the way is released, and the caller must release the one returned.
    IPin* MixerPin(int index) {
        IEnumPins* pins = nullptr;
        mixer->EnumPins(&pins);
        IPin* pin = nullptr;
        for (int i = 0; i <= index; ++i) {
            if (pin)
                pin->Release();
            pin = nullptr;
            pins->Next(1, &pin, nullptr);
        }
        pins->Release();
        return pin;
    }
    HRESULT ConnectSide(CTestPushSource* source, int index) {
        IPin *out = FindPin(source, PINDIR_OUTPUT), *in = MixerPin(index);
        // A null media type leaves the two pins to agree on one themselves.
        HRESULT hr = graph.Graph()->ConnectDirect(out, in, nullptr);
        out->Release();
        in->Release();
        return hr;
    }
    bool Build() {
        // The order matters: filters have to be in the graph before they are connected, and both
        // inputs are connected before the output. The chain of && stops at the first step that
        // fails.
        return mixer && graph.Add(left, L"left") == S_OK && graph.Add(right, L"right") == S_OK &&
               graph.Add(mixer, L"mixer") == S_OK && graph.Add(sink, L"sink") == S_OK &&
               ConnectSide(left, 0) == S_OK && ConnectSide(right, 1) == S_OK &&
               graph.Connect(mixer, sink) == S_OK;
    }
};

} // namespace

TEST(ThreeDMixer, AnswersBothInterfaceIdsAndFindsItsOutputAsTwo) {
    IBaseFilter* mixer = CreateFilter(CLSID_Selvane3dMixer);
    ASSERT_NE(nullptr, mixer);
    // Both ids are queried as the same interface type; the mode is set through one pointer and
    // read through the other to show that they share state.
    I3dMixer *first = Query<I3dMixer>(mixer, IID_I3dMixer), *second = Query<I3dMixer>(mixer, IID_I3dMixer2);
    ASSERT_TRUE(first && second);
    // Mode 2 is expected to read back as grey 1 and filter 1.
    EXPECT_EQ(S_OK, first->SetMixMode(2));
    int mode = -1, grey = -1, filter = -1;
    EXPECT_EQ(S_OK, second->GetMixMode(&mode));
    EXPECT_EQ(S_OK, second->GetGreyAnaglyph(&grey));
    EXPECT_EQ(S_OK, second->GetAnaglyphFilter(&filter));
    EXPECT_EQ(2, mode);
    EXPECT_EQ(1, grey);
    EXPECT_EQ(1, filter);
    EXPECT_EQ(E_FAIL, first->GetMixMode(nullptr));
    first->Release();
    second->Release();
    IPin* two = nullptr;
    // The output pin's id is "2" while its name is "Output", so a search by id must not depend on
    // the name.
    ASSERT_EQ(S_OK, mixer->FindPin(L"2", &two));
    EXPECT_EQ("Output", PinName(two));
    two->Release();
    // A count of 0 shows that the queries and FindPin left no reference behind.
    EXPECT_EQ(0u, mixer->Release());
}

TEST(ThreeDMixer, OutputTakesOnlyRgb32OfTheLeftHeightOnceBothSidesAreConnected) {
    MixChain chain(64, 48);
    ASSERT_EQ(S_OK, chain.graph.Add(chain.left, L"left"));
    ASSERT_EQ(S_OK, chain.graph.Add(chain.mixer, L"mixer"));
    ASSERT_EQ(S_OK, chain.graph.Add(chain.sink, L"sink"));
    // Only the left side is connected, which is enough to settle the accepted output type but not
    // to connect the output.
    ASSERT_EQ(S_OK, chain.ConnectSide(chain.left, 0));
    IPin* out = chain.MixerPin(2);
    const struct {
        const char* what;
        CMediaType type;
        HRESULT expected;
    } types[] = {{"RGB32 64x48", VideoType(kColorRgb32, 64, 48), S_OK},
                 {"RGB24", VideoType(kColorRgb24, 64, 48), S_FALSE},
                 {"RGB32 of another height", VideoType(kColorRgb32, 64, 40), S_FALSE}};
    for (const auto& t : types)
        EXPECT_EQ(t.expected, out->QueryAccept(&t.type)) << t.what;
    // Buffers cannot be sized before the right side is there.
    EXPECT_NE(S_OK, chain.graph.Connect(chain.mixer, chain.sink));
    out->Release();
}

// The first output starts at 0 whatever the inputs' times; a left picture
// waits for its right partner; a newer left replaces one not yet mixed.
TEST(ThreeDMixer, PairsOneLeftWithOneRightAndCountsTimeFromZero) {
    MixChain chain(64, 48);
    ASSERT_TRUE(chain.Build());
    std::vector<BYTE> leftFrame = SolidFrame(kColorRgb32, 64, 48, 255, 0, 0);
    std::vector<BYTE> rightFrame = SolidFrame(kColorRgb32, 64, 48, 0, 0, 255);
    std::vector<BYTE> staleFrame = SolidFrame(kColorRgb32, 64, 48, 0, 255, 0);
    ASSERT_EQ(S_OK, chain.graph.Run());
    // A start far from zero makes it visible whether the output times are counted afresh or copied
    // from the input.
    const REFERENCE_TIME base = 100000000; // 10 s
    // Left only: nothing comes out.
    ASSERT_EQ(S_OK, chain.left->Deliver(staleFrame.data(), LONG(staleFrame.size()), base, base + 400000));
    // Gives a wrongly produced picture time to reach the sink before the count is checked.
    Sleep(150);
    EXPECT_EQ(0u, chain.sink->Samples().size());
    // A second left before any right replaces the first.
    ASSERT_EQ(S_OK,
              chain.left->Deliver(leftFrame.data(), LONG(leftFrame.size()), base + 400000, base + 800000));
    ASSERT_EQ(S_OK,
              chain.right->Deliver(rightFrame.data(), LONG(rightFrame.size()), base + 400000, base + 800000));
    // Mixing is not finished when Deliver returns, so this polls for up to 50 * 10 = 500 ms.
    for (int i = 0; i < 50 && chain.sink->Samples().empty(); ++i)
        Sleep(10);
    // Pairs go in one at a time: without the wait, a new left picture could replace one not yet
    // mixed and the count would fall short. At i = 2 the loop waits for the second output, at i =
    // 3 for the third.
    for (int i = 2; i < 4; ++i) {
        const REFERENCE_TIME t = base + i * 400000;
        ASSERT_EQ(S_OK, chain.left->Deliver(leftFrame.data(), LONG(leftFrame.size()), t, t + 400000));
        ASSERT_EQ(S_OK, chain.right->Deliver(rightFrame.data(), LONG(rightFrame.size()), t, t + 400000));
        for (int k = 0; k < 50 && chain.sink->Samples().size() < size_t(i); ++k)
            Sleep(10);
    }
    // Both sides must signal their end before the wait for completion.
    chain.left->DeliverEndOfStream();
    chain.right->DeliverEndOfStream();
    EXPECT_TRUE(chain.graph.WaitForCompletion(5000));
    std::vector<CTestSink::Sample> samples = chain.sink->Samples();
    // One output from the first pair and two from the loop; the stale left picture adds none.
    ASSERT_EQ(3u, samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Outputs follow each other without gaps: 0 to 400000, 400000 to 800000, 800000 to
        // 1200000.
        EXPECT_EQ(REFERENCE_TIME(i) * 400000, samples[i].start) << i;
        EXPECT_EQ(REFERENCE_TIME(i + 1) * 400000, samples[i].stop) << i;
        EXPECT_EQ(64u * 48 * 4, samples[i].data.size());
    }
    // A colour anaglyph: red from the left picture, blue from the right.
    const BYTE* pixel = &samples[0].data[(24 * 64 + 32) * 4];
    // red: from the newer left picture (the replaced green one has none)
    EXPECT_GT(pixel[2], 200);
    // RGB32 stores blue, green, red, so index 0 is blue and 2 is red. The pixel is column 32 of
    // row 24, at byte (24 * 64 + 32) * 4 = 6272, and the solid frames make its position
    // uncritical.
    EXPECT_GT(pixel[0], 200); // blue
}
