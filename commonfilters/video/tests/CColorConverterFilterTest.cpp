/*
 * Runs the colour converter filter and its fixed colour siblings inside a real filter graph,
 * between a source the test pushes frames into and a sink that records what arrives.
 * ConverterGraph owns the three filters and connects them in two steps, so a test can change
 * settings or look at the offered types between them. The input has to be connected first, because
 * the output pin has no types to offer before that. Some tests stop at type negotiation, while
 * others run the graph and check the size, times and pixels of the recorded samples.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/video/UColorSpace.h"
#include "commonfilters/video/tests/TestGraph.h"
#include "contracts/FilterInterfaces.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"

#include <dvdmedia.h>
#include <ocidl.h>
#include <uuids.h>
#include <vfwmsgs.h>

#include <vector>

namespace {

// IYUV reads back as I420 here, so a sink with this test takes either subtype.
bool AcceptI420(const AM_MEDIA_TYPE& type) { return UDirectShowUtils::GetColorFormat(&type) == kColorI420; }

// A pushed source, a colour processing filter from the module and a recording sink.
struct ConverterGraph {
    CTestGraph graph;
    CMediaType input;
    CTestPushSource* source;
    IBaseFilter* filter;
    CTestSink* sink;

    ConverterGraph(REFCLSID clsid, const CMediaType& type, CTestSink::Accept accept = nullptr)
        : input(type), source(new CTestPushSource(type)), filter(CreateFilter(clsid)),
          sink(new CTestSink(accept)) {
        source->AddRef();
        sink->AddRef();
    }
    ~ConverterGraph() {
        graph.Stop();
        if (filter)
            filter->Release();
        sink->Release();
        source->Release();
    }
    // The caller must release the returned interface. It is null when the filter does not have the
    // interface.
    template <typename T> T* Get(REFIID iid) { return Query<T>(filter, iid); }
    // Both filters must be in the graph before their pins can be connected. The chain stops at the
    // first failure, so false can also mean that the filter was never created.
    bool ConnectInput() {
        return filter && SUCCEEDED(graph.Add(source, L"Source")) && SUCCEEDED(graph.Add(filter, L"Filter")) &&
               SUCCEEDED(graph.Connect(source, filter));
    }
    bool ConnectOutput() {
        return SUCCEEDED(graph.Add(sink, L"Sink")) && SUCCEEDED(graph.Connect(filter, sink));
    }
    std::vector<CMediaType> Offered() { return OfferedTypes(filter); }
    // Passes on the pin's own answer, S_OK or S_FALSE, so a refusal can be told from a missing
    // output pin, which gives E_FAIL.
    HRESULT OutputAccepts(const CMediaType& type) {
        IPin* out = FindPin(filter, PINDIR_OUTPUT);
        HRESULT hr = out ? out->QueryAccept(&type) : E_FAIL;
        if (out)
            out->Release();
        return hr;
    }
};

// The PSP settings of the engine's scaler wrapper: I420 at a fixed size and given aspect ratios.
void SetUpForPsp(ConverterGraph& g, WORD width, WORD height, double inputAspect, double outputAspect) {
    IVideoFormatOptions* options = g.Get<IVideoFormatOptions>(IID_IVideoFormatOptions);
    IVideoOutputColor* color = g.Get<IVideoOutputColor>(IID_IVideoOutputColor);
    IVideoScaling* scaling = g.Get<IVideoScaling>(IID_IVideoScaling);
    ASSERT_TRUE(options && color && scaling);
    EXPECT_EQ(S_OK, options->SetRgbOnly(false));
    EXPECT_EQ(S_OK, options->SetVideoInfo2Types(true));
    EXPECT_EQ(S_OK, color->SetOutputColor(kColorI420));
    EXPECT_EQ(S_OK, scaling->SetAutomaticSize(false));
    EXPECT_EQ(S_OK, scaling->SetOutputWidth(width));
    EXPECT_EQ(S_OK, scaling->SetOutputHeight(height));
    EXPECT_EQ(S_OK, scaling->SetAutomaticInputAspect(false));
    EXPECT_EQ(S_OK, scaling->SetInputAspect(inputAspect));
    EXPECT_EQ(S_OK, scaling->SetAutomaticOutputAspect(false));
    EXPECT_EQ(S_OK, scaling->SetOutputAspect(outputAspect));
    EXPECT_EQ(S_OK, scaling->SetFitMode(2));
    options->Release();
    color->Release();
    scaling->Release();
}

std::vector<int> Colors(const std::vector<CMediaType>& types) {
    std::vector<int> colors;
    for (const CMediaType& t : types)
        colors.push_back(UDirectShowUtils::GetColorFormat(&t));
    return colors;
}

// Reads the luma plane, which comes first in I420. It takes the row length to be the width itself,
// which holds for the widths used here, 480 and 320, as both are multiples of 4.
BYTE Luma(const std::vector<BYTE>& i420, int width, int x, int y) { return i420[size_t(y) * width + x]; }

} // namespace

TEST(CColorConverterFilter, AYuy2InputOffersItselfThenYuvThenRgb) {
    ConverterGraph g(CLSID_SelvaneColorConverter, VideoType(kColorYuy2, 64, 48));
    ASSERT_TRUE(g.ConnectInput());
    const std::vector<CMediaType> offered = g.Offered();
    // IYUV (207) is offered under its own subtype, which reads back as I420.
    const std::vector<int> expected = {204, 204, 201, 201, 205, 205, 210, 210, 208, 208, 210, 210, 209, 209,
                                       202, 202, 203, 203, 206, 206, 200, 200, 106, 106, 106, 106, 107, 107,
                                       107, 107, 103, 103, 103, 103, 101, 101, 101, 101, 102, 102, 102, 102};
    // A YUV subtype takes two entries, one for each video header form. An RGB colour takes four,
    // as each form comes bottom-up and top-down. That makes 11 * 2 + 5 * 4 = 42 entries, with the
    // input's own colour, 204, in front.
    EXPECT_EQ(expected, Colors(offered));
    ASSERT_GE(offered.size(), 8u);
    // Entries 6 and 10 both read back as colour 210, so just the subtype can tell them apart.
    EXPECT_TRUE(offered[6].subtype == MEDIASUBTYPE_IYUV);
    EXPECT_TRUE(offered[10].subtype != MEDIASUBTYPE_IYUV);
    for (const CMediaType& t : offered) {
        WORD w = 0, h = 0;
        UDirectShowUtils::GetVideoSize(&t, w, h);
        EXPECT_EQ(64, w);
        EXPECT_EQ(48, h);
        EXPECT_FALSE(t.bTemporalCompression);
        // What the pin offers it must also accept, or a downstream filter picking from the list
        // would be turned away.
        EXPECT_EQ(S_OK, g.OutputAccepts(t)) << UDirectShowUtils::GetColorFormat(&t);
    }
    // The first entry of each colour is the second video header form, bottom-up for RGB.
    ASSERT_GE(offered.size(), 24u);
    EXPECT_TRUE(offered[0].formattype == FORMAT_VideoInfo2);
    EXPECT_TRUE(offered[1].formattype == FORMAT_VideoInfo);
    // The RGB entries start at index 22, after the 22 YUV ones. In a bitmap header a positive
    // height means bottom-up rows and a negative one top-down rows.
    EXPECT_GT(UDirectShowUtils::GetBitmapInfoHeader(&offered[22])->biHeight, 0);
    EXPECT_LT(UDirectShowUtils::GetBitmapInfoHeader(&offered[24])->biHeight, 0);

    IVideoFormatOptions* options = g.Get<IVideoFormatOptions>(IID_IVideoFormatOptions);
    ASSERT_NE(nullptr, options);
    // The options take effect on a connected input without a reconnect, as each call of Offered()
    // asks the pin for its list again.
    EXPECT_EQ(S_OK, options->SetRgbOnly(true));
    for (int color : Colors(g.Offered()))
        EXPECT_TRUE(UColorSpace::IsRgb(color)) << color;
    EXPECT_EQ(S_OK, options->SetRgbOnly(false));
    EXPECT_EQ(S_OK, options->SetVideoInfo2Types(false));
    for (const CMediaType& t : g.Offered())
        EXPECT_TRUE(t.formattype == FORMAT_VideoInfo);
    // The flag starts with the opposite of the expected value, so a getter that returns S_OK
    // without writing is caught.
    bool flag = true;
    EXPECT_EQ(S_OK, options->GetVideoInfo2Types(&flag));
    EXPECT_FALSE(flag);
    EXPECT_EQ(E_FAIL, options->GetRgbOnly(nullptr));
    options->Release();
}

TEST(CColorConverterFilter, TypesAreOfferedOnlyOnceTheInputIsConnected) {
    IBaseFilter* filter = CreateFilter(CLSID_SelvaneColorConverter);
    ASSERT_NE(nullptr, filter);
    IPin* out = FindPin(filter, PINDIR_OUTPUT);
    IEnumMediaTypes* e = nullptr;
    ASSERT_EQ(S_OK, out->EnumMediaTypes(&e));
    AM_MEDIA_TYPE* t = nullptr;
    // The enumerator itself is handed out even with no input connected, but it yields no type.
    EXPECT_NE(S_OK, e->Next(1, &t, nullptr));
    e->Release();
    out->Release();
    // A count of zero shows that the pin and the enumerator left no reference on the filter
    // behind.
    EXPECT_EQ(0u, filter->Release());

    // Inputs without a video block or of an unknown subtype are refused.
    ConverterGraph audio(CLSID_SelvaneColorConverter, CMediaType(&MEDIATYPE_Audio));
    EXPECT_FALSE(audio.ConnectInput());
    // The format block is a valid RGB24 one and just the subtype is swapped, so the refusal must
    // come from the subtype.
    CMediaType mjpg = VideoType(kColorRgb24, 64, 48);
    mjpg.subtype = MEDIASUBTYPE_MJPG;
    ConverterGraph unknown(CLSID_SelvaneColorConverter, mjpg);
    EXPECT_FALSE(unknown.ConnectInput());
}

TEST(CColorConverterFilter, FixedSizeRefusesOtherOutputSizes) {
    ConverterGraph g(CLSID_SelvaneColorConverter, VideoType(kColorYv12, 720, 480));
    IVideoScaling* scaling = g.Get<IVideoScaling>(IID_IVideoScaling);
    ASSERT_NE(nullptr, scaling);
    ASSERT_TRUE(g.ConnectInput());
    // With automatic size the output takes the input's size, so 720x480 fits until the fixed size
    // is set below.
    EXPECT_EQ(S_OK, g.OutputAccepts(VideoType(kColorI420, 720, 480)));
    EXPECT_EQ(S_OK, scaling->SetAutomaticSize(false));
    EXPECT_EQ(S_OK, scaling->SetOutputWidth(320));
    EXPECT_EQ(S_OK, scaling->SetOutputHeight(240));
    // Once the size is fixed, the input's own size is refused like any other that is not 320x240.
    EXPECT_NE(S_OK, g.OutputAccepts(VideoType(kColorI420, 720, 480)));
    EXPECT_NE(S_OK, g.OutputAccepts(VideoType(kColorI420, 352, 288)));
    EXPECT_EQ(S_OK, g.OutputAccepts(VideoType(kColorI420, 320, 240)));
    unsigned short w = 0;
    EXPECT_EQ(S_OK, scaling->GetOutputWidth(&w));
    EXPECT_EQ(320, w);
    bool automatic = true;
    EXPECT_EQ(S_OK, scaling->GetAutomaticSize(&automatic));
    EXPECT_FALSE(automatic);
    // Back to automatic: the size follows the input again.
    EXPECT_EQ(S_OK, scaling->SetAutomaticSize(true));
    // The getter reports the size in effect: 720 from the input, not the 320 set before.
    EXPECT_EQ(S_OK, scaling->GetOutputWidth(&w));
    EXPECT_EQ(720, w);
    scaling->Release();
}

// The aspect is a double but the video header holds two whole numbers. 4:3 and 16:9 come out as
// their usual pairs, while the other ratios are given over 1200: 1.85 * 1200 = 2220 and 2.35 *
// 1200 = 2820.
TEST(CColorConverterFilter, OutputAspectBecomesThePictureAspect) {
    const struct {
        double aspect;
        DWORD x, y;
    } cases[] = {{4.0 / 3.0, 4, 3}, {16.0 / 9.0, 16, 9}, {1.85, 2220, 1200}, {2.35, 2820, 1200}};
    for (const auto& c : cases) {
        ConverterGraph g(CLSID_SelvaneColorConverter, VideoType(kColorYv12, 720, 480));
        IVideoScaling* scaling = g.Get<IVideoScaling>(IID_IVideoScaling);
        ASSERT_NE(nullptr, scaling);
        scaling->SetAutomaticOutputAspect(false);
        scaling->SetOutputAspect(c.aspect);
        ASSERT_TRUE(g.ConnectInput());
        const std::vector<CMediaType> offered = g.Offered();
        ASSERT_FALSE(offered.empty());
        // Just the second header form has the picture aspect fields, so the form is checked before
        // the cast.
        ASSERT_TRUE(offered[0].formattype == FORMAT_VideoInfo2);
        const VIDEOINFOHEADER2* info = reinterpret_cast<const VIDEOINFOHEADER2*>(offered[0].pbFormat);
        EXPECT_EQ(c.x, info->dwPictAspectRatioX) << c.aspect;
        EXPECT_EQ(c.y, info->dwPictAspectRatioY) << c.aspect;
        scaling->Release();
    }
}

TEST(CColorConverterFilter, PspRoadGivesI420AtTheTargetSize) {
    // Decoded frames of several colour formats, 720x480, into the export filter's format.
    const struct {
        int color;
        bool videoInfo2;
    } cases[] = {{kColorYv12, false}, {kColorYuy2, false}, {kColorRgb24, false}, {kColorRgb32, true}};
    for (const auto& c : cases) {
        // The sink takes nothing but I420, so a connection proves that the filter converts
        // whatever colour came in.
        ConverterGraph g(CLSID_SelvaneColorConverter, VideoType(c.color, 720, 480, c.videoInfo2), AcceptI420);
        SetUpForPsp(g, 480, 272, 16.0 / 9.0, 16.0 / 9.0);
        ASSERT_TRUE(g.ConnectInput()) << c.color;
        ASSERT_TRUE(g.ConnectOutput()) << c.color;
        const CMediaType connected = g.sink->ConnectionType();
        ASSERT_EQ(kColorI420, UDirectShowUtils::GetColorFormat(&connected));
        WORD w = 0, h = 0;
        UDirectShowUtils::GetVideoSize(&connected, w, h);
        EXPECT_EQ(480, w);
        EXPECT_EQ(272, h);
        // 400000 units of 100 ns are 40 ms, or 25 frames a second, carried over from the input
        // type. Both video header forms have this field at the same offset, so the cast holds
        // whichever form was agreed.
        EXPECT_EQ(400000, reinterpret_cast<const VIDEOINFOHEADER*>(connected.pbFormat)->AvgTimePerFrame);

        const std::vector<BYTE> frame = SolidFrame(c.color, 720, 480, 200, 120, 40);
        ASSERT_EQ(S_OK, g.graph.Run());
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(S_OK,
                      g.source->Deliver(frame.data(), LONG(frame.size()), i * 400000LL, (i + 1) * 400000LL));
        // The end of the stream travels behind the frames, so once the graph completes, the sink
        // has them all and the count below is final.
        ASSERT_EQ(S_OK, g.source->DeliverEndOfStream());
        EXPECT_TRUE(g.graph.WaitForCompletion(5000));
        const std::vector<CTestSink::Sample> samples = g.sink->Samples();
        ASSERT_EQ(3u, samples.size()) << c.color;
        for (size_t i = 0; i < samples.size(); ++i) {
            // I420 takes a full luma plane and two quarter size chroma planes: 480 * 272 * 3 / 2 =
            // 195840 bytes, with no row padding at this width.
            ASSERT_EQ(480u * 272 * 3 / 2, samples[i].data.size());
            EXPECT_EQ(REFERENCE_TIME(i * 400000), samples[i].start);
            EXPECT_EQ(REFERENCE_TIME((i + 1) * 400000), samples[i].stop);
        }
        const BYTE y = UColorSpace::RGBtoY(200, 120, 40);
        // Pixel (240, 136) is the centre of the picture. The tolerance of 3 leaves room for
        // rounding in the colour conversion and scaling.
        EXPECT_NEAR(y, Luma(samples[1].data, 480, 240, 136), 3) << c.color;
    }
}

TEST(CColorConverterFilter, WidePictureIsLetterboxedIntoFourByThree) {
    ConverterGraph g(CLSID_SelvaneColorConverter, VideoType(kColorYv12, 720, 480), AcceptI420);
    // The input counts as 16:9 whatever its 720x480 pixels suggest, and the target is a 4:3
    // picture, so the shapes differ and bars are needed.
    SetUpForPsp(g, 320, 240, 16.0 / 9.0, 4.0 / 3.0);
    ASSERT_TRUE(g.ConnectInput());
    ASSERT_TRUE(g.ConnectOutput());
    const CMediaType connected = g.sink->ConnectionType();
    ASSERT_TRUE(connected.formattype == FORMAT_VideoInfo2);
    const VIDEOINFOHEADER2* info = reinterpret_cast<const VIDEOINFOHEADER2*>(connected.pbFormat);
    // The header carries the output aspect, not the aspect of the wide picture inside the bars.
    EXPECT_EQ(4u, info->dwPictAspectRatioX);
    EXPECT_EQ(3u, info->dwPictAspectRatioY);

    const std::vector<BYTE> white = SolidFrame(kColorYv12, 720, 480, 255, 255, 255);
    ASSERT_EQ(S_OK, g.graph.Run());
    ASSERT_EQ(S_OK, g.source->Deliver(white.data(), LONG(white.size()), 0, 400000));
    ASSERT_EQ(S_OK, g.source->DeliverEndOfStream());
    EXPECT_TRUE(g.graph.WaitForCompletion(5000));
    const std::vector<CTestSink::Sample> samples = g.sink->Samples();
    ASSERT_EQ(1u, samples.size());
    const std::vector<BYTE>& out = samples[0].data;
    // 320 / (16 / 9) = 180 picture rows: bars of 30 rows above and below.
    const BYTE bar = Luma(out, 320, 160, 0), picture = Luma(out, 320, 160, 120);
    EXPECT_GT(picture, bar + 100);
    // The bars cover rows 0 to 29 and 210 to 239. The rows tested here and below keep a little
    // away from the borders, where scaling may blend picture and bar.
    for (int row : {0, 27, 212, 239})
        EXPECT_EQ(bar, Luma(out, 320, 160, row)) << row;
    for (int row : {33, 120, 206})
        EXPECT_EQ(picture, Luma(out, 320, 160, row)) << row;
    // The first and last columns already show the picture, so there are no bars at the sides.
    for (int x : {0, 319})
        EXPECT_EQ(picture, Luma(out, 320, x, 120)) << x;
}

// The siblings come with their output colour already fixed, so no setting is made before
// connecting. The test then checks the same rule in three places: the types the pin accepts, the
// colour it reports and the samples it delivers.
TEST(CColorConverterFilter, FixedColourSiblings) {
    const struct {
        GUID clsid;
        int color;
    } cases[] = {{CLSID_SelvaneRgb24Converter, kColorRgb24}, {CLSID_SelvaneUyvyConverter, kColorUyvy}};
    for (const auto& c : cases) {
        ConverterGraph g(c.clsid, VideoType(kColorYuy2, 64, 48));
        ASSERT_TRUE(g.ConnectInput());
        for (const CMediaType& t : g.Offered()) {
            const int color = UDirectShowUtils::GetColorFormat(&t);
            // A type of another colour is refused with S_FALSE, the plain "no" of QueryAccept, and
            // not with an error code.
            EXPECT_EQ(color == c.color ? S_OK : S_FALSE, g.OutputAccepts(t)) << color;
        }
        IVideoOutputColor* color = g.Get<IVideoOutputColor>(IID_IVideoOutputColor);
        ASSERT_NE(nullptr, color);
        int fixed = 0;
        EXPECT_EQ(S_OK, color->GetOutputColor(&fixed));
        EXPECT_EQ(c.color, fixed);
        // This sink was made without an Accept test, so the agreed colour is the filter's choice
        // and not forced from downstream.
        ASSERT_TRUE(g.ConnectOutput());
        CMediaType connected = g.sink->ConnectionType();
        EXPECT_EQ(c.color, UDirectShowUtils::GetColorFormat(&connected));

        const std::vector<BYTE> frame = SolidFrame(kColorYuy2, 64, 48, 10, 200, 30);
        ASSERT_EQ(S_OK, g.graph.Run());
        ASSERT_EQ(S_OK, g.source->Deliver(frame.data(), LONG(frame.size()), 0, 1));
        // No end of stream is sent here: the one sample has to be in the sink by the time the
        // graph has stopped.
        ASSERT_EQ(S_OK, g.graph.Stop());
        const std::vector<CTestSink::Sample> samples = g.sink->Samples();
        ASSERT_EQ(1u, samples.size());
        EXPECT_EQ(UColorSpace::GetBufferSize(c.color, 64, 48), samples[0].data.size());
        // RGB24 stores blue, green, red, so + 1 picks green, at 3 * 64 * 10 + 3 * 5 + 1 = 1936. In
        // UYVY the odd bytes are luma, so + 1 picks Y, at 1291. The frame is one solid colour, so
        // the row order has no effect on either check.
        if (c.color == kColorRgb24)
            EXPECT_NEAR(200, samples[0].data[3 * 64 * 10 + 3 * 5 + 1], 6); // green of a middle pixel
        else
            EXPECT_NEAR(UColorSpace::RGBtoY(10, 200, 30), samples[0].data[2 * 64 * 10 + 2 * 5 + 1], 3);

        // Made automatic, the sibling offers and takes any colour.
        ASSERT_EQ(S_OK, g.graph.Graph()->Disconnect(FindPin(g.sink, PINDIR_INPUT)));
        IPin* out = FindPin(g.filter, PINDIR_OUTPUT);
        ASSERT_EQ(S_OK, g.graph.Graph()->Disconnect(out));
        out->Release();
        EXPECT_EQ(S_OK, color->SetOutputColor(0));
        EXPECT_EQ(S_OK, g.OutputAccepts(VideoType(kColorI420, 64, 48)));
        color->Release();
    }
}

TEST(CColorConverterFilter, SettingsInterfaces) {
    IBaseFilter* filter = CreateFilter(CLSID_SelvaneColorConverter);
    ASSERT_NE(nullptr, filter);
    IVideoGreyScale* grey = Query<IVideoGreyScale>(filter, IID_IVideoGreyScale);
    IVideoScaling* scaling = Query<IVideoScaling>(filter, IID_IVideoScaling);
    ISpecifyPropertyPages* pages = Query<ISpecifyPropertyPages>(filter, IID_ISpecifyPropertyPages);
    ASSERT_TRUE(grey && scaling && pages);
    // This filter does not offer IVideoSpecify, and the query has to say so with a null pointer.
    EXPECT_EQ(nullptr, Query<IVideoSpecify>(filter, IID_IVideoSpecify));
    bool flag = true;
    EXPECT_EQ(S_OK, grey->GetGreyScale(&flag));
    EXPECT_FALSE(flag);
    EXPECT_EQ(S_OK, grey->SetGreyScale(true));
    EXPECT_EQ(S_OK, grey->GetGreyScale(&flag));
    EXPECT_TRUE(flag);
    EXPECT_EQ(E_FAIL, grey->GetGreyScale(nullptr));

    int mode = -1;
    EXPECT_EQ(S_OK, scaling->GetFitMode(&mode));
    EXPECT_EQ(2, mode);
    double aspect = 0;
    EXPECT_EQ(S_OK, scaling->SetInputAspect(2.0)); // automatic: ignored
    EXPECT_EQ(S_OK, scaling->GetInputAspect(&aspect));
    // The ignored 2.0 leaves the automatic value in place, which is 4:3 with no input connected.
    EXPECT_DOUBLE_EQ(4.0 / 3.0, aspect);
    EXPECT_EQ(S_OK, scaling->SetAutomaticInputAspect(false));
    EXPECT_EQ(S_OK, scaling->SetInputAspect(2.0));
    EXPECT_EQ(S_OK, scaling->GetInputAspect(&aspect));
    EXPECT_DOUBLE_EQ(2.0, aspect);

    CAUUID ids = {};
    // GetPages allocates the array and the caller frees it with CoTaskMemFree.
    ASSERT_EQ(S_OK, pages->GetPages(&ids));
    ASSERT_EQ(3u, ids.cElems);
    EXPECT_TRUE(ids.pElems[0] == CLSID_VideoColorPropertyPage);
    EXPECT_TRUE(ids.pElems[2] == CLSID_VideoSizePropertyPage);
    CoTaskMemFree(ids.pElems);
    grey->Release();
    scaling->Release();
    pages->Release();
    // The interfaces share the filter's reference count, so zero is reached here just because each
    // of them was released first.
    EXPECT_EQ(0u, filter->Release());
}
