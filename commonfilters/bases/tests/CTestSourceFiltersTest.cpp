/*
 * Checks two test sources, one for sound and one for video, from the outside through their COM
 * interfaces. The first two tests list the media types an output pin offers and compare chosen
 * entries with known values; the video test also switches its list through ITestSource and asks
 * the pin directly about single types. The last test connects the video source to a sink in a
 * graph and reads back the buffer that the two agreed on.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/video/tests/TestGraph.h"
#include "contracts/FilterInterfaces.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"

#include <uuids.h>

namespace {

// One expected entry of the audio list; index is its position in the order the pin offers.
struct AudioCase {
    int index;
    DWORD rate;
    WORD channels, bits;
};

struct VideoSize {
    LONG width, height;
};

// The format block is cast unchecked, so the type must carry a VIDEOINFOHEADER. The height keeps
// its sign, which is positive for a bottom-up frame.
VideoSize SizeOf(const CMediaType& type) {
    auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.Format());
    return {info->bmiHeader.biWidth, info->bmiHeader.biHeight};
}

// Handed to the sink so that the choice of type rests with the source and the type passed to
// Connect.
bool AcceptAll(const AM_MEDIA_TYPE&) { return true; }

} // namespace

TEST(AudioTestFilter, OffersThirtySixPcmTypesAndNoTestInterface) {
    IBaseFilter* filter = CreateFilter(CLSID_SelvaneAudioTestFilter);
    ASSERT_NE(nullptr, filter);
    std::vector<CMediaType> types = OfferedTypes(filter);
    ASSERT_EQ(36u, types.size());
    // The entries run through four types a rate: bits change fastest, then channels, then rate.
    // Index 21 is 4 * 5 + 1, the sixth rate with one channel and 16 bits; index 30 is 4 * 7 + 2,
    // the eighth rate with two channels and 8 bits. Nine rates give the 36 types.
    const AudioCase cases[] = {{0, 8000, 1, 8},    {3, 8000, 2, 16},  {12, 22050, 1, 8},
                               {21, 32000, 1, 16}, {30, 48000, 2, 8}, {35, 96000, 2, 16}};
    for (const AudioCase& c : cases) {
        const CMediaType& t = types[c.index];
        EXPECT_TRUE(t.majortype == MEDIATYPE_Audio && t.subtype == MEDIASUBTYPE_PCM &&
                    t.formattype == FORMAT_WaveFormatEx)
            << c.index;
        auto* wave = reinterpret_cast<const WAVEFORMATEX*>(t.Format());
        EXPECT_EQ(c.rate, wave->nSamplesPerSec) << c.index;
        EXPECT_EQ(c.channels, wave->nChannels) << c.index;
        EXPECT_EQ(c.bits, wave->wBitsPerSample) << c.index;
        EXPECT_EQ(c.channels * c.bits / 8, wave->nBlockAlign) << c.index;
        EXPECT_EQ(c.rate * wave->nBlockAlign, wave->nAvgBytesPerSec) << c.index;
        // A sample holds one second of sound: at index 35, 2 channels of 16 bits make 4 bytes a
        // block, and 96000 blocks make 384000 bytes.
        EXPECT_EQ(wave->nAvgBytesPerSec, t.GetSampleSize()) << c.index;
    }
    IPin* pin = FindPin(filter, PINDIR_OUTPUT);
    EXPECT_EQ("Audio Pin", PinName(pin));
    pin->Release();
    EXPECT_EQ(nullptr, Query<ITestSource>(filter, IID_ITestSource));
    // A count of zero shows that the pins and interfaces fetched above were all given back.
    EXPECT_EQ(0u, filter->Release());
}

TEST(VideoTestFilter, OffersStandardOrOddRgb32SizesAndRefusesOtherTypes) {
    IBaseFilter* filter = CreateFilter(CLSID_SelvaneVideoTestFilter);
    ASSERT_NE(nullptr, filter);
    std::vector<CMediaType> standard = OfferedTypes(filter);
    ASSERT_EQ(16u, standard.size());
    EXPECT_EQ(128, SizeOf(standard[0]).width);
    EXPECT_EQ(96, SizeOf(standard[0]).height);
    EXPECT_EQ(1408, SizeOf(standard[15]).width);
    for (const CMediaType& t : standard) {
        auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(t.Format());
        EXPECT_TRUE(t.subtype == MEDIASUBTYPE_RGB32 && t.formattype == FORMAT_VideoInfo);
        // 666666 is 10000000 / 15 cut to a whole number, so the rate is 15 frames a second. The
        // factor 120 below is 8 bits times those 15 frames: 128 x 96 at 4 bytes is 49152 bytes, or
        // 5898240 bits a second.
        EXPECT_EQ(666666, info->AvgTimePerFrame);
        EXPECT_EQ(info->bmiHeader.biSizeImage * 120, info->dwBitRate);
        EXPECT_GT(info->bmiHeader.biHeight, 0); // bottom-up
    }

    ITestSource* test = Query<ITestSource>(filter, IID_ITestSource);
    ASSERT_NE(nullptr, test);
    EXPECT_EQ(S_OK, test->SetStandardSizes(FALSE));
    std::vector<CMediaType> odd = OfferedTypes(filter);
    // The sizes are 320 plus 1, 2, 4 and so on up to 64, and the frames are square.
    const LONG widths[] = {321, 322, 324, 328, 336, 352, 384};
    ASSERT_EQ(7u, odd.size());
    for (size_t i = 0; i < odd.size(); ++i) {
        EXPECT_EQ(widths[i], SizeOf(odd[i]).width);
        EXPECT_EQ(widths[i], SizeOf(odd[i]).height);
    }
    test->SetStandardSizes(TRUE);
    test->Release();

    IPin* pin = FindPin(filter, PINDIR_OUTPUT);
    EXPECT_EQ("Video Pin", PinName(pin));
    // QueryAccept answers a refusal with S_FALSE, which is a success code, so the values are
    // compared exactly. Each refused entry differs from the accepted one in a single respect.
    const struct {
        const char* what;
        CMediaType type;
        HRESULT expected;
    } checks[] = {
        {"RGB32", VideoType(kColorRgb32, 320, 240), S_OK},
        {"RGB24", VideoType(kColorRgb24, 320, 240), S_FALSE},
        {"RGB32 in VIDEOINFOHEADER2", VideoType(kColorRgb32, 320, 240, true), S_FALSE},
    };
    for (const auto& c : checks)
        EXPECT_EQ(c.expected, pin->QueryAccept(&c.type)) << c.what;
    pin->Release();
    EXPECT_EQ(0u, filter->Release());
}

// The testers connect and run the source: one buffer of a whole frame.
TEST(VideoTestFilter, ConnectedAtPalSizeItsBufferHoldsOneFrame) {
    CTestGraph graph;
    IBaseFilter* filter = CreateFilter(CLSID_SelvaneVideoTestFilter);
    ASSERT_NE(nullptr, filter);
    CTestSink* sink = new CTestSink(AcceptAll);
    sink->AddRef();
    ASSERT_EQ(S_OK, graph.Add(filter, L"test"));
    ASSERT_EQ(S_OK, graph.Add(sink, L"sink"));
    CMediaType pal = OfferedTypes(filter)[14];
    // Guards the fixed position 14: if the list changes order, the test stops here and not at a
    // puzzling buffer size.
    ASSERT_EQ(720, SizeOf(pal).width);
    ASSERT_EQ(S_OK, graph.Connect(filter, sink, &pal));
    IPin* in = FindPin(sink, PINDIR_INPUT);
    IMemInputPin* memory = Query<IMemInputPin>(in, IID_IMemInputPin);
    IMemAllocator* allocator = nullptr;
    ASSERT_EQ(S_OK, memory->GetAllocator(&allocator));
    ALLOCATOR_PROPERTIES props = {};
    allocator->GetProperties(&props);
    EXPECT_EQ(1, props.cBuffers);
    // 720 x 576 pixels at 4 bytes each.
    EXPECT_EQ(1658880, props.cbBuffer);
    allocator->Release();
    memory->Release();
    in->Release();
    graph.Stop();
    filter->Release();
    sink->Release();
}
