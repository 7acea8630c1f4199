/*
 * Tests the video scaler filter between a push source and a sink that takes only RGB32. One test
 * streams a frame with a coloured border and checks that cropping and scaling let none of the
 * border through. The other leaves the output unconnected and examines the media types offered,
 * the sizes accepted and the interfaces answered. In both, the crop and target are set through
 * IVideoSpecify before the source is connected.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/video/tests/TestGraph.h"
#include "contracts/FilterInterfaces.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"

#include <dvdmedia.h>
#include <ocidl.h>
#include <uuids.h>

#include <vector>

namespace {

// Narrows the sink to one format, so that the received samples can be walked in steps of four
// bytes.
bool AcceptRgb32(const AM_MEDIA_TYPE& type) { return UDirectShowUtils::GetColorFormat(&type) == kColorRgb32; }

// filter must stay declared before specify, which is queried from it during initialisation. The
// graph is destroyed last, after the destructor has stopped it and released the rest.
struct ScalerGraph {
    CTestGraph graph;
    CTestPushSource* source;
    IBaseFilter* filter;
    CTestSink* sink;
    IVideoSpecify* specify;

    explicit ScalerGraph(const CMediaType& type)
        : source(new CTestPushSource(type)), filter(CreateFilter(CLSID_SelvaneVideoScaler)),
          sink(new CTestSink(AcceptRgb32)), specify(Query<IVideoSpecify>(filter, IID_IVideoSpecify)) {
        source->AddRef();
        sink->AddRef();
    }
    ~ScalerGraph() {
        graph.Stop();
        if (specify)
            specify->Release();
        if (filter)
            filter->Release();
        sink->Release();
        source->Release();
    }
    // The target size has to be set before this call, since the output connection takes its size
    // from it.
    bool Connect() {
        return specify && SUCCEEDED(graph.Add(source, L"Source")) &&
               SUCCEEDED(graph.Add(filter, L"Scaler")) && SUCCEEDED(graph.Add(sink, L"Sink")) &&
               SUCCEEDED(graph.Connect(source, filter)) && SUCCEEDED(graph.Connect(filter, sink));
    }
    // Asks the filter anew on each call, so a change of settings shows in the next list.
    std::vector<CMediaType> Offered() { return OfferedTypes(filter); }
};

// The wrapper's settings for a crop: input area, target and output area.
void SetCrop(IVideoSpecify* s, WORD x, WORD y, WORD w, WORD h, WORD targetW, WORD targetH) {
    // The output area starts at 0,0 and has the size of the target, so the scaled crop fills the
    // whole picture without a border.
    s->SetInputX(x);
    s->SetInputY(y);
    s->SetInputWidth(w);
    s->SetInputHeight(h);
    s->SetTargetWidth(targetW);
    s->SetTargetHeight(targetH);
    s->SetOutputX(0);
    s->SetOutputY(0);
    s->SetOutputWidth(targetW);
    s->SetOutputHeight(targetH);
}

} // namespace

TEST(CVideoScalerFilter, CropIsScaledToTheTarget) {
    // A 720x576 frame, red except the area 8,8 704x560, which is white.
    std::vector<BYTE> frame = SolidFrame(kColorRgb32, 720, 576, 255, 0, 0);
    for (int y = 8; y < 568; ++y)
        for (int x = 8; x < 712; ++x) {
            // The red border is 8 pixels wide on all four sides (576 - 568 and 720 - 712), so the
            // result does not depend on whether rows run top-down or bottom-up.
            BYTE* p = &frame[(size_t(y) * 720 + x) * 4];
            p[0] = p[1] = p[2] = 255;
        }
    ScalerGraph g(VideoType(kColorRgb32, 720, 576));
    ASSERT_NE(nullptr, g.specify);
    SetCrop(g.specify, 8, 8, 704, 560, 320, 240);
    ASSERT_TRUE(g.Connect());
    // The connected type must carry the target of 320x240, not the input size or that of the crop.
    const CMediaType connected = g.sink->ConnectionType();
    WORD w = 0, h = 0;
    UDirectShowUtils::GetVideoSize(&connected, w, h);
    EXPECT_EQ(320, w);
    EXPECT_EQ(240, h);

    ASSERT_EQ(S_OK, g.graph.Run());
    ASSERT_EQ(S_OK, g.source->Deliver(frame.data(), LONG(frame.size()), 0, 400000));
    ASSERT_EQ(S_OK, g.source->DeliverEndOfStream());
    EXPECT_TRUE(g.graph.WaitForCompletion(5000));
    const std::vector<CTestSink::Sample> samples = g.sink->Samples();
    ASSERT_EQ(1u, samples.size());
    ASSERT_EQ(320u * 240 * 4, samples[0].data.size());
    int red = 0;
    // White has 255 in this byte and red has 0, so a pixel blended by more than half from the
    // border is counted too.
    for (size_t i = 0; i < samples[0].data.size(); i += 4)
        if (samples[0].data[i] < 128) // blue channel: low only where the red border came through
            ++red;
    EXPECT_EQ(0, red);

    unsigned short v = 0;
    // Connecting and streaming must leave the settings as they were made.
    EXPECT_EQ(S_OK, g.specify->GetInputX(&v));
    EXPECT_EQ(8, v);
    EXPECT_EQ(S_OK, g.specify->GetInputWidth(&v));
    EXPECT_EQ(704, v);
    EXPECT_EQ(S_OK, g.specify->GetTargetHeight(&v));
    EXPECT_EQ(240, v);
}

TEST(CVideoScalerFilter, OutputAspectDecidesTheSecondHeaderForm) {
    ScalerGraph g(VideoType(kColorYuy2, 64, 48));
    ASSERT_NE(nullptr, g.specify);
    IVideoOutputAspect* aspect = Query<IVideoOutputAspect>(g.filter, IID_IVideoOutputAspect);
    ASSERT_NE(nullptr, aspect);
    SetCrop(g.specify, 0, 0, 64, 48, 32, 24);
    // Only the input side is connected. The output pin stays free, so its types can be listed
    // again after each change of aspect.
    ASSERT_EQ(S_OK, g.graph.Add(g.source, L"Source"));
    ASSERT_EQ(S_OK, g.graph.Add(g.filter, L"Scaler"));
    ASSERT_EQ(S_OK, g.graph.Connect(g.source, g.filter));

    // Starts at -1 so that the 0.0 checked below must come from the filter.
    double ratio = -1;
    EXPECT_EQ(S_OK, aspect->GetOutputAspect(&ratio));
    EXPECT_EQ(0.0, ratio);
    EXPECT_EQ(S_OK, aspect->SetOutputAspect(0.0)); // no aspect: no second header form
    for (const CMediaType& t : g.Offered())
        EXPECT_TRUE(t.formattype == FORMAT_VideoInfo);

    EXPECT_EQ(S_OK, aspect->SetOutputAspect(16.0 / 9.0));
    std::vector<CMediaType> offered = g.Offered();
    ASSERT_FALSE(offered.empty());
    ASSERT_TRUE(offered[0].formattype == FORMAT_VideoInfo2);
    // The cast is valid only because the format type was asserted just before. A ratio of 16.0 /
    // 9.0 has to come back as whole numbers, 16 across.
    EXPECT_EQ(16u, reinterpret_cast<const VIDEOINFOHEADER2*>(offered[0].pbFormat)->dwPictAspectRatioX);
    WORD w = 0, h = 0;
    UDirectShowUtils::GetVideoSize(&offered[0], w, h);
    EXPECT_EQ(32, w);
    EXPECT_EQ(24, h);

    // Whatever size the downstream filter asks for is taken.
    IPin* out = FindPin(g.filter, PINDIR_OUTPUT);
    ASSERT_NE(nullptr, out);
    // None of these sizes matches the target of 32x24 or the input of 64x48.
    for (WORD size : {16, 100, 480}) {
        const CMediaType type = VideoType(kColorRgb32, size, size);
        EXPECT_EQ(S_OK, out->QueryAccept(&type)) << size;
    }
    out->Release();
    // This filter must not answer for IVideoScaling, though its name suggests it.
    EXPECT_EQ(nullptr, Query<IVideoScaling>(g.filter, IID_IVideoScaling));
    ISpecifyPropertyPages* pages = Query<ISpecifyPropertyPages>(g.filter, IID_ISpecifyPropertyPages);
    ASSERT_NE(nullptr, pages);
    CAUUID ids = {};
    ASSERT_EQ(S_OK, pages->GetPages(&ids));
    ASSERT_EQ(2u, ids.cElems);
    EXPECT_TRUE(ids.pElems[1] == CLSID_VideoSpecifyPropertyPage);
    // GetPages allocates the array for the caller, who has to free it with the COM allocator.
    CoTaskMemFree(ids.pElems);
    pages->Release();
    // The interface is given up before g goes out of scope and drops its own references.
    aspect->Release();
}
