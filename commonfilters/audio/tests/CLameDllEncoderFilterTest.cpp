/*
 * Tests the LAME encoder filter, first by the formats it offers and then by the MP3 files it helps
 * to make. The file tests connect source, encoder, MP3 mux and file writer in that order, choosing
 * the encoder's output type from the list it offers once its input is connected. After the run the
 * writer is closed, and the file is probed and decoded with outside tools. The decoded length is
 * then compared with the audio fed in.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/audio/tests/AudioTypes.h"
#include "commonfilters/video/tests/TestGraph.h"
#include "commonfilters/writers/tests/ShellProbe.h"
#include "commonfilters/writers/tests/TestFileWriter.h"
#include "contracts/FilterInterfaces.h"
#include "platform/dshowbase/CTransInPlaceFilter.h"

#include <mmreg.h>
#include <uuids.h>

#include <cmath>
#include <cstdlib>

namespace {

// The length is not checked here, so the type must hold a full MPEGLAYER3WAVEFORMAT.
const MPEGLAYER3WAVEFORMAT* Mp3Of(const CMediaType& type) {
    return reinterpret_cast<const MPEGLAYER3WAVEFORMAT*>(type.Format());
}

// Counts the bytes that pass, so a test knows how much audio went in.
class CCountingFilter : public CTransInPlaceFilter {
public:
    CCountingFilter() : CTransInPlaceFilter(TEXT("Counter"), nullptr, GUID_NULL, nullptr, false), mBytes(0) {}
    HRESULT CheckInputType(const CMediaType*) override { return S_OK; }
    HRESULT Transform(IMediaSample* sample) override {
        mBytes += sample->GetActualDataLength();
        return S_OK;
    }
    // Added to as samples pass and read by the test after the graph has stopped.
    volatile LONGLONG mBytes;
};

// Dividing the index by the channel count gives the frame number, so all channels of a frame carry
// the same value and the tone keeps its pitch for any channel count.
std::vector<BYTE> Sine(DWORD rate, WORD channels, double seconds) {
    std::vector<short> samples(static_cast<size_t>(rate * seconds) * channels);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<short>(8000 * sin(2 * 3.14159265 * 440 * double(i / channels) / rate));
    return Pcm16(samples);
}

} // namespace

TEST(LameDllEncoderFilter, OffersEveryFormatUntilTheInputNamesItsRate) {
    IBaseFilter* filter = CreateFilter(CLSID_SelvaneLameDllInterface);
    ASSERT_NE(nullptr, filter);
    // With no input connected the rate is open, and the whole list is offered; a 44100 Hz input
    // narrows it to 13 below.
    EXPECT_EQ(85u, OfferedTypes(filter).size());
    ILameDllPath* path = Query<ILameDllPath>(filter, IID_ILameDllPath);
    ASSERT_NE(nullptr, path);
    path->Release();

    IPin* in = FindPin(filter, PINDIR_INPUT);
    // Only 16-bit samples are accepted; the other widths must answer S_FALSE and not an error
    // code.
    const struct {
        int bits;
        HRESULT expected;
    } inputs[] = {{8, S_FALSE}, {16, S_OK}, {24, S_FALSE}};
    for (const auto& i : inputs)
        EXPECT_EQ(i.expected, QueryAccept(in, WaveType(44100, 2, i.bits, MEDIASUBTYPE_PCM))) << i.bits;
    in->Release();

    CTestGraph graph;
    CTestPushSource* source = new CTestPushSource(WaveType(44100, 2, 16, MEDIASUBTYPE_PCM), 176400);
    // The test holds its own reference, so the object lasts until the matching Release at the end,
    // whatever the graph does with its own.
    source->AddRef();
    ASSERT_EQ(S_OK, graph.Add(source, L"source"));
    ASSERT_EQ(S_OK, graph.Add(filter, L"lame"));
    ASSERT_EQ(S_OK, graph.Connect(source, filter));
    std::vector<CMediaType> types = OfferedTypes(filter);
    ASSERT_EQ(13u, types.size());
    // The block size is one MPEG-1 Layer III frame, 144 * bit rate / sample rate, rounded down.
    // For 16000 bytes per second that is 144 * 128000 / 44100 = 417.9, so 417; for 5000 it is
    // 130.6, so 130.
    const struct {
        int index;
        WORD channels;
        DWORD bytesPerSecond;
        WORD blockSize;
    } entries[] = {{0, 1, 5000, 130}, {4, 1, 9000, 235}, {7, 2, 16000, 417}, {12, 2, 40000, 1044}};
    for (const auto& e : entries) {
        const MPEGLAYER3WAVEFORMAT* mp3 = Mp3Of(types[e.index]);
        EXPECT_EQ(WAVE_FORMAT_MPEGLAYER3, mp3->wfx.wFormatTag);
        EXPECT_EQ(44100u, mp3->wfx.nSamplesPerSec);
        EXPECT_EQ(e.channels, mp3->wfx.nChannels) << e.index;
        EXPECT_EQ(e.bytesPerSecond, mp3->wfx.nAvgBytesPerSec) << e.index;
        EXPECT_EQ(e.blockSize, mp3->nBlockSize) << e.index;
        EXPECT_EQ(12, mp3->wfx.cbSize);
        EXPECT_EQ(1393, mp3->nCodecDelay);
        // 18 bytes of WAVEFORMATEX and the 12 that cbSize announces.
        EXPECT_EQ(30u, types[e.index].FormatLength());
    }
    graph.Stop();
    filter->Release();
    source->Release();
}

// A tone with its end of stream: the bytes LAME keeps to the end reach the
// file, so all of the audio decodes.
TEST(LameDllEncoderFilter, EncodesAToneIntoAnMp3FileThroughTheMp3Mux) {
    const struct {
        DWORD rate;
        WORD channels;
        int formatIndex; // 128 kbit/s stereo, 64 kbit/s mono
    } cases[] = {{44100, 2, 7}, {22050, 1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        const std::string path = TempFile("qv_lame_tone.mp3");
        CTestGraph graph;
        CTestPushSource* source =
            new CTestPushSource(WaveType(c.rate, c.channels, 16, MEDIASUBTYPE_PCM), 1 << 16);
        source->AddRef();
        IBaseFilter* lame = CreateFilter(CLSID_SelvaneLameDllInterface);
        IBaseFilter* mux = CreateFilter(CLSID_SelvaneMp3Mux);
        CTestFileWriter* writer = new CTestFileWriter(path);
        writer->AddRef();
        ASSERT_TRUE(lame && mux);
        ASSERT_EQ(S_OK, graph.Add(source, L"source"));
        ASSERT_EQ(S_OK, graph.Add(lame, L"lame"));
        ASSERT_EQ(S_OK, graph.Add(mux, L"mux"));
        ASSERT_EQ(S_OK, graph.Add(writer, L"writer"));
        ASSERT_EQ(S_OK, graph.Connect(source, lame));
        // Asked for only after the input is connected, because the index counts within the list
        // for that input rate.
        std::vector<CMediaType> offered = OfferedTypes(lame);
        ASSERT_GT(offered.size(), size_t(c.formatIndex));
        CMediaType mp3 = offered[c.formatIndex];
        ASSERT_EQ(c.channels, Mp3Of(mp3)->wfx.nChannels);
        // The type is given explicitly, so the connection cannot settle on another bit rate from
        // the list.
        ASSERT_EQ(S_OK, graph.Connect(lame, mux, &mp3));
        ASSERT_EQ(S_OK, graph.Connect(mux, writer));

        std::vector<BYTE> tone = Sine(c.rate, c.channels, 1.0);
        ASSERT_EQ(S_OK, graph.Run());
        // 5000 frames for either channel count, so no frame is split between samples. The stereo
        // second of 176400 bytes goes out as eight chunks of 20000 and a last one of 16400.
        const size_t chunk = 10000 * c.channels;
        REFERENCE_TIME t = 0;
        for (size_t at = 0; at < tone.size(); at += chunk) {
            const size_t n = tone.size() - at < chunk ? tone.size() - at : chunk;
            // The times only rise by one unit per chunk and do not give the real duration; the
            // length checked below comes from the decoded data.
            ASSERT_EQ(S_OK, source->Deliver(&tone[at], static_cast<LONG>(n), t, t + 1));
            t += 1;
        }
        // End of stream makes the encoder give out what it still holds. The wait has to come
        // before Stop, which would throw that away.
        source->DeliverEndOfStream();
        ASSERT_TRUE(graph.WaitForCompletion(5000));
        graph.Stop();
        // Closed before the outside tools open the file.
        writer->Close();

        auto probed = ShellProbe::Probe(path, "a:0", "stream=codec_name,sample_rate,channels");
        EXPECT_EQ("mp3", probed["codec_name"]);
        EXPECT_EQ(std::to_string(c.rate), probed["sample_rate"]);
        EXPECT_EQ(std::to_string(c.channels), probed["channels"]);
        // Decoded length: all of the second, plus at most the encoder's padding.
        std::string decoded = ShellProbe::Run("ffmpeg -v error -i '" + ShellProbe::UnixPath(path) +
                                              "' -f s16le -ac 1 - 2>/dev/null | wc -c");
        // The decoder writes one channel of 2 bytes per sample at the file's own rate, so the
        // channel count does not enter: 44100 bytes at 22050 Hz are one second.
        const double seconds = atof(decoded.c_str()) / 2.0 / c.rate;
        EXPECT_GE(seconds, 1.0);
        EXPECT_LT(seconds, 1.1);
        writer->Release();
        mux->Release();
        lame->Release();
        source->Release();
    }
}

// The codec testers' chain: the test source runs until it is stopped; the
// file holds what was encoded of the audio that went in. The module's File
// Writer reopens (and so empties) its file for a sample that arrives while
// it stops, so the tests' own writer takes the file here.
TEST(LameDllEncoderFilter, TestSourceThroughLameAndMp3MuxToTheFileWriter) {
    const std::string path = TempFile("qv_lame_testsource.mp3");
    // A file left by an earlier run must not be able to pass the checks below.
    DeleteFileA(path.c_str());
    CTestGraph graph;
    IBaseFilter* source = CreateFilter(CLSID_SelvaneAudioTestFilter);
    CCountingFilter* counter = new CCountingFilter;
    counter->AddRef();
    IBaseFilter* lame = CreateFilter(CLSID_SelvaneLameDllInterface);
    IBaseFilter* mux = CreateFilter(CLSID_SelvaneMp3Mux);
    CTestFileWriter* writer = new CTestFileWriter(path);
    writer->AddRef();
    ASSERT_TRUE(source && lame && mux);
    ASSERT_EQ(S_OK, graph.Add(source, L"source"));
    ASSERT_EQ(S_OK, graph.Add(counter, L"counter"));
    ASSERT_EQ(S_OK, graph.Add(lame, L"lame"));
    ASSERT_EQ(S_OK, graph.Add(mux, L"mux"));
    ASSERT_EQ(S_OK, graph.Add(writer, L"writer"));
    // The fixed index relies on the order in which the source offers its types; the next line
    // confirms the rate.
    CMediaType stereo = OfferedTypes(source)[27]; // 44100 Hz stereo 16-bit
    ASSERT_EQ(44100u, reinterpret_cast<const WAVEFORMATEX*>(stereo.Format())->nSamplesPerSec);
    // The counter accepts any type, so the same one is named on both of its sides. Its place just
    // before the encoder makes its count exactly the audio the encoder is fed.
    ASSERT_EQ(S_OK, graph.Connect(source, counter, &stereo));
    ASSERT_EQ(S_OK, graph.Connect(counter, lame, &stereo));
    std::vector<CMediaType> offered = OfferedTypes(lame);
    ASSERT_EQ(13u, offered.size());
    // The same list position as the 128 kbit/s stereo entry checked in the first test.
    ASSERT_EQ(S_OK, graph.Connect(lame, mux, &offered[7]));
    ASSERT_EQ(S_OK, graph.Connect(mux, writer));
    ASSERT_EQ(S_OK, graph.Run());
    // At least one second of audio must pass in these 400 ms, which the check on fed below
    // requires, so the source has to run faster than real time.
    Sleep(400);
    graph.Stop();
    writer->Close();
    // 44100 frames of 4 bytes make 176400 bytes per second.
    const double fed = counter->mBytes / 176400.0;
    ASSERT_GE(fed, 1.0);

    auto probed = ShellProbe::Probe(path, "a:0", "stream=codec_name,sample_rate,channels");
    EXPECT_EQ("mp3", probed["codec_name"]);
    EXPECT_EQ("44100", probed["sample_rate"]);
    EXPECT_EQ("2", probed["channels"]);
    std::string decoded = ShellProbe::Run("ffmpeg -v error -i '" + ShellProbe::UnixPath(path) +
                                          "' -f s16le -ac 1 - 2>/dev/null | wc -c");
    // A stop throws away what LAME still holds (less than a tenth of a
    // second) and the one-second buffer in flight when the writer stopped.
    const double seconds = atof(decoded.c_str()) / 2.0 / 44100;
    // The length can only be bounded, since the stop falls at no fixed point: with 3.0 s fed,
    // anything from 1.9 to 3.05 s passes. The lower limit allows for the one-second buffer and a
    // tenth of a second held in the encoder.
    EXPECT_LE(seconds, fed + 0.05);
    EXPECT_GE(seconds, fed - 1.1);
    writer->Release();
    mux->Release();
    lame->Release();
    counter->Release();
    source->Release();
}
