/*
 * Plays a real clip through source, decoder and Color Converter into a collecting sink, then
 * checks the negotiated size and aspect and the pixels of the frames that arrive. The converter is
 * configured before it is connected, the media type is checked before the graph runs, and the
 * samples are read after it has stopped.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/video/tests/TestGraph.h"
#include "contracts/FilterInterfaces.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"

#include <dvdmedia.h>
#include <uuids.h>

#include <cstdlib>
#include <vector>

namespace {

// Limits the sink to I420, so the checks can rely on a luma plane at the start of the buffer, 320
// bytes a row.
bool AcceptI420(const AM_MEDIA_TYPE& type) { return UDirectShowUtils::GetColorFormat(&type) == kColorI420; }

} // namespace

// A white 720x480 16:9 clip of 25 frames, decoded by Wine's own filters,
// through the Color Converter set up as the engine does for a 4:3 output.
TEST(DecodedClip, ColorConverterLetterboxesEveryFrame) {
    const char* clip = getenv("QV_FILTERS_CLIP");
    ASSERT_NE(nullptr, clip) << "the clip is made by the test fixture";
    WCHAR path[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, clip, -1, path, MAX_PATH);

    CTestGraph graph;
    IBaseFilter* source = nullptr;
    ASSERT_EQ(S_OK, graph.Graph()->AddSourceFilter(path, L"Clip", &source));
    IBaseFilter* converter = CreateFilter(CLSID_SelvaneColorConverter);
    ASSERT_NE(nullptr, converter);
    CTestSink* sink = new CTestSink(AcceptI420);
    // The test's own reference keeps the sink alive until its samples have been checked.
    sink->AddRef();

    IVideoOutputColor* color = Query<IVideoOutputColor>(converter, IID_IVideoOutputColor);
    IVideoScaling* scaling = Query<IVideoScaling>(converter, IID_IVideoScaling);
    ASSERT_TRUE(color && scaling);
    color->SetOutputColor(kColorI420);
    scaling->SetAutomaticSize(false);
    scaling->SetOutputWidth(320);
    scaling->SetOutputHeight(240);
    // Both aspects are fixed by hand, so the result does not depend on what the decoder reports. A
    // 16:9 picture across a 4:3 frame of 240 rows takes 240 * (4/3) / (16/9) = 180 rows.
    scaling->SetAutomaticInputAspect(false);
    scaling->SetInputAspect(16.0 / 9.0);
    scaling->SetAutomaticOutputAspect(false);
    scaling->SetOutputAspect(4.0 / 3.0);
    color->Release();
    scaling->Release();

    ASSERT_EQ(S_OK, graph.Add(converter, L"Color Converter"));
    ASSERT_EQ(S_OK, graph.Add(sink, L"Sink"));
    IPin* out = FindPin(source, PINDIR_OUTPUT);
    IPin* in = FindPin(converter, PINDIR_INPUT);
    ASSERT_TRUE(out && in);
    ASSERT_TRUE(SUCCEEDED(graph.Graph()->Connect(out, in))); // the splitter and decoder come in between
    out->Release();
    in->Release();
    ASSERT_EQ(S_OK, graph.Connect(converter, sink));

    const CMediaType connected = sink->ConnectionType();
    WORD w = 0, h = 0;
    UDirectShowUtils::GetVideoSize(&connected, w, h);
    EXPECT_EQ(320, w);
    EXPECT_EQ(240, h);
    // The aspect fields exist in VIDEOINFOHEADER2 alone, so the casts below need this check first.
    ASSERT_TRUE(connected.formattype == FORMAT_VideoInfo2);
    EXPECT_EQ(4u, reinterpret_cast<const VIDEOINFOHEADER2*>(connected.pbFormat)->dwPictAspectRatioX);
    EXPECT_EQ(3u, reinterpret_cast<const VIDEOINFOHEADER2*>(connected.pbFormat)->dwPictAspectRatioY);

    ASSERT_TRUE(SUCCEEDED(graph.Run()));
    EXPECT_TRUE(graph.WaitForCompletion(60000));
    graph.Stop();
    const std::vector<CTestSink::Sample> samples = sink->Samples();
    EXPECT_EQ(25u, samples.size());
    for (const CTestSink::Sample& s : samples) {
        // I420 holds 320 * 240 = 76800 luma bytes and two quarter-size chroma planes, 115200 in
        // all.
        ASSERT_EQ(320u * 240 * 3 / 2, s.data.size());
        // 180 picture rows between two bars of 30.
        const BYTE bar = s.data[160], picture = s.data[120 * 320 + 160];
        // Both are luma values from column 160, taken in the top row and in the middle row.
        EXPECT_LT(bar, 40);
        EXPECT_GT(picture, 200);
        // The picture covers rows 30 to 209. Rows 27 and 212 lie in the bars, 33 and 206 in the
        // picture, each a little away from an edge, where scaling may blend the two.
        EXPECT_EQ(bar, s.data[27 * 320 + 160]);
        EXPECT_EQ(picture, s.data[33 * 320 + 160]);
        EXPECT_EQ(picture, s.data[206 * 320 + 160]);
        EXPECT_EQ(bar, s.data[212 * 320 + 160]);
    }
    source->Release();
    converter->Release();
    sink->Release();
}
