/*
 * Checks the WAV and MP3 muxes by pushing audio through them and examining what comes out.
 * MuxChain builds the graph from a push source through the mux to either a sink that records
 * samples or a writer that makes a real file, and Stream performs one complete run. The tests rest
 * on the muxes stamping output samples with byte offsets in place of times. For WAV these start
 * after a 46-byte header, which is complete in the file once the graph has stopped; for MP3 they
 * start at zero.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/audio/tests/AudioTypes.h"
#include "commonfilters/video/tests/TestGraph.h"
#include "commonfilters/writers/tests/ShellProbe.h"
#include "commonfilters/writers/tests/TestFileWriter.h"
#include "contracts/FilterInterfaces.h"

#include <mmreg.h>
#include <uuids.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

const GUID kMp3Subtype = {0x00000055, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

bool AcceptStream(const AM_MEDIA_TYPE& type) { return type.majortype == MEDIATYPE_Stream; }

std::vector<BYTE> ReadFile(const std::string& windowsPath) {
    // Reads through the host's path with the C++ library, apart from the Win32 calls under test. A
    // missing file gives an empty vector, so the tests check the size before they index into it.
    std::ifstream in(ShellProbe::UnixPath(windowsPath), std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies four bytes as they lie, which gives the right number on a little-endian machine. The
// caller must make sure that at + 4 is within the vector.
DWORD Le32(const std::vector<BYTE>& bytes, size_t at) {
    DWORD v = 0;
    memcpy(&v, &bytes[at], 4);
    return v;
}

// A tone of 16-bit PCM, a tenth of a second a sample.
std::vector<BYTE> Tone(DWORD rate, WORD channels, int tenths) {
    std::vector<short> samples(rate / 10 * channels * tenths);
    // A sawtooth that climbs from -15000 to 14700 in steps of 300 and starts again after 100
    // frames. Dividing by the channel count gives all channels of a frame the same value.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<short>((i / channels % 100) * 300 - 15000);
    return Pcm16(samples);
}

// Pushed source → mux → a sink of our own or the platform's file writer.
struct MuxChain {
    CTestGraph graph;
    CTestPushSource* source = nullptr;
    IBaseFilter* mux = nullptr;
    IBaseFilter* writer = nullptr;
    CTestFileWriter* file = nullptr;
    CTestSink* sink = nullptr;

    MuxChain(REFCLSID clsid, const CMediaType& type) {
        source = new CTestPushSource(type, 1 << 20);
        source->AddRef();
        mux = CreateFilter(clsid);
    }
    ~MuxChain() {
        // The graph stops before any reference is dropped, so no sample is under way during the
        // releases. The null checks are needed because a chain gets a sink or a file, not both,
        // and the mux may have failed to be created.
        graph.Stop();
        if (writer)
            writer->Release();
        if (file)
            file->Release();
        if (sink)
            sink->Release();
        if (mux)
            mux->Release();
        source->Release();
    }
    bool BuildToSink() {
        sink = new CTestSink(AcceptStream);
        sink->AddRef();
        // The chain of && ends at the first step that fails, beginning with a mux that wasn't
        // created, so nothing is connected before all three filters are in the graph.
        return mux && graph.Add(source, L"source") == S_OK && graph.Add(mux, L"mux") == S_OK &&
               graph.Add(sink, L"sink") == S_OK && graph.Connect(source, mux) == S_OK &&
               graph.Connect(mux, sink) == S_OK;
    }
    // Wine's own file writer has no IStream for headers: a writer of the
    // tests' own stands in for the one the engine uses.
    bool BuildToFile(const std::string& path) {
        file = new CTestFileWriter(path);
        file->AddRef();
        return mux && graph.Add(source, L"source") == S_OK && graph.Add(mux, L"mux") == S_OK &&
               graph.Add(file, L"writer") == S_OK && graph.Connect(source, mux) == S_OK &&
               graph.Connect(mux, file) == S_OK;
    }
    // One run: the samples in tenths of a second, end of stream, stop.
    bool Stream(const std::vector<BYTE>& pcm, size_t chunk, REFERENCE_TIME tenth = 1000000) {
        if (graph.Run() != S_OK)
            return false;
        REFERENCE_TIME t = 0;
        for (size_t at = 0; at < pcm.size(); at += chunk, t += tenth) {
            // The last piece may be short: 1000 bytes in chunks of 400 go out as 400, 400 and 200.
            // Its time span stays a full tenth all the same.
            const size_t n = pcm.size() - at < chunk ? pcm.size() - at : chunk;
            // Leaves the graph running on failure; the destructor stops it.
            if (source->Deliver(&pcm[at], static_cast<LONG>(n), t, t + tenth) != S_OK)
                return false;
        }
        source->DeliverEndOfStream();
        const bool done = graph.WaitForCompletion(5000);
        // The result of the stop is dropped here. A test that cares about it has to run and stop
        // the graph itself.
        graph.Stop();
        return done;
    }
};

} // namespace

TEST(WavMux, StampsSamplesWithTheirByteRangeAfterTheHeaderAndOffersAStream) {
    CMediaType pcm = WaveType(44100, 2, 16, MEDIASUBTYPE_PCM);
    // The header length follows from this: 12 bytes for RIFF, its size and WAVE, 8 to open the
    // format chunk, 18 of format and 8 to open the data chunk make 46.
    ASSERT_EQ(18u, pcm.FormatLength());
    MuxChain chain(CLSID_SelvaneWavMux, pcm);
    ASSERT_TRUE(chain.BuildToSink());
    CMediaType out = chain.sink->ConnectionType();
    EXPECT_TRUE(out.majortype == MEDIATYPE_Stream && out.subtype == MEDIASUBTYPE_PCM &&
                out.formattype == FORMAT_WaveFormatEx);

    std::vector<BYTE> tone = Tone(44100, 2, 3);
    // A tenth of a second is 4410 frames of 4 bytes, or 17640 bytes, so the tone of three tenths
    // goes out as three samples.
    ASSERT_TRUE(chain.Stream(tone, 17640));
    std::vector<CTestSink::Sample> samples = chain.sink->Samples();
    ASSERT_EQ(3u, samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Plain byte offsets, not scaled: the first sample covers 46 to 17686 and the second 17686
        // to 35326.
        EXPECT_EQ(46 + 17640 * LONGLONG(i), samples[i].start) << i;
        EXPECT_EQ(46 + 17640 * LONGLONG(i + 1), samples[i].stop) << i;
        EXPECT_EQ(std::vector<BYTE>(tone.begin() + 17640 * i, tone.begin() + 17640 * (i + 1)),
                  samples[i].data);
    }

    IPassTime* pass = Query<IPassTime>(chain.mux, IID_IPassTime);
    ASSERT_NE(nullptr, pass);
    double seconds = -1;
    EXPECT_EQ(S_OK, pass->GetPassTime(&seconds));
    // Pass time still follows the times of the incoming samples, three tenths of a second, and not
    // the byte offsets sent downstream.
    EXPECT_DOUBLE_EQ(0.3, seconds);
    pass->Release();
}

// The caller's sample comes back with its own times, also when the mux
// copies it into a buffer of the downstream allocator.
TEST(WavMux, ASampleReturnsWithTheTimesItCameWith) {
    CMediaType pcm = WaveType(8000, 1, 16, MEDIASUBTYPE_PCM);
    MuxChain chain(CLSID_SelvaneWavMux, pcm);
    ASSERT_TRUE(chain.BuildToSink());
    IMemAllocator* allocator = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                                     reinterpret_cast<void**>(&allocator)));
    // A single buffer of 1600 bytes: 800 frames of 2 bytes, a tenth of a second at 8000 Hz, which
    // matches the times set below.
    ALLOCATOR_PROPERTIES want = {1, 1600, 1, 0}, got;
    ASSERT_EQ(S_OK, allocator->SetProperties(&want, &got));
    ASSERT_EQ(S_OK, allocator->Commit());
    ASSERT_EQ(S_OK, chain.graph.Run());
    IPin* in = FindPin(chain.mux, PINDIR_INPUT);
    IMemInputPin* memory = Query<IMemInputPin>(in, IID_IMemInputPin);
    IMediaSample* sample = nullptr;
    ASSERT_EQ(S_OK, allocator->GetBuffer(&sample, nullptr, nullptr, 0));
    sample->SetActualDataLength(1600);
    REFERENCE_TIME start = 5000000, stop = 6000000;
    sample->SetTime(&start, &stop);
    // Given straight to the mux's input pin, past the push source, so that the test still holds
    // the sample and can look at its times afterwards.
    EXPECT_EQ(S_OK, memory->Receive(sample));
    REFERENCE_TIME s = 0, e = 0;
    EXPECT_EQ(S_OK, sample->GetTime(&s, &e));
    EXPECT_EQ(5000000, s);
    EXPECT_EQ(6000000, e);
    std::vector<CTestSink::Sample> samples = chain.sink->Samples();
    ASSERT_EQ(1u, samples.size());
    EXPECT_EQ(1600u, samples[0].data.size());
    // The sample came in at half a second, yet it is placed right behind the header: the offset
    // counts bytes written and doesn't depend on the time.
    EXPECT_EQ(18 + 28, samples[0].start);
    sample->Release();
    memory->Release();
    in->Release();
    chain.graph.Stop();
    allocator->Decommit();
    allocator->Release();
}

// Through a file writer that places samples at their byte offsets and takes
// the header through IStream when the run stops.
TEST(WavMux, WritesAWaveFileWhoseHeaderSizesAreRightAfterEachRun) {
    const struct {
        DWORD rate;
        WORD channels;
        int tenths;
    } cases[] = {{44100, 2, 10}, {22050, 1, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        CMediaType pcm = WaveType(c.rate, c.channels, 16, MEDIASUBTYPE_PCM);
        const std::string path = TempFile("qv_wavmux.wav");
        MuxChain chain(CLSID_SelvaneWavMux, pcm);
        ASSERT_TRUE(chain.BuildToFile(path));
        std::vector<BYTE> tone = Tone(c.rate, c.channels, c.tenths);
        // Bytes in a tenth of a second: 17640 for the first case, and 2205 * 1 * 2 = 4410 for the
        // second.
        const size_t tenth = c.rate / 10 * c.channels * 2;
        // Two runs: the second starts a fresh file of the same size.
        for (int run = 0; run < 2; ++run) {
            ASSERT_TRUE(chain.Stream(tone, tenth)) << run;
            std::vector<BYTE> file = ReadFile(path);
            ASSERT_EQ(46 + tone.size(), file.size()) << run;
            EXPECT_EQ(0, memcmp(&file[0], "RIFF", 4));
            // The RIFF size leaves out the first 8 bytes, its own name and size. The first case
            // has 176400 bytes of sound, a file of 176446 and so a RIFF size of 176438.
            EXPECT_EQ(file.size() - 8, Le32(file, 4));
            EXPECT_EQ(0, memcmp(&file[8], "WAVEfmt ", 8));
            EXPECT_EQ(18u, Le32(file, 16));
            // The 18 bytes of format fill offsets 20 to 37, which puts the data chunk's name at
            // 38, its size at 42 and the sound at 46.
            EXPECT_EQ(0, memcmp(&file[20], pcm.Format(), 18));
            EXPECT_EQ(0, memcmp(&file[38], "data", 4));
            EXPECT_EQ(tone.size(), Le32(file, 42));
            EXPECT_EQ(0, memcmp(&file[46], tone.data(), tone.size()));
        }
        auto probed = ShellProbe::Probe(path, "a:0", "stream=codec_name,sample_rate,channels,duration");
        EXPECT_EQ("pcm_s16le", probed["codec_name"]);
        EXPECT_EQ(std::to_string(c.rate), probed["sample_rate"]);
        EXPECT_EQ(std::to_string(c.channels), probed["channels"]);
        EXPECT_NEAR(c.tenths / 10.0, atof(probed["duration"].c_str()), 0.001);
    }
}

// A disk full before the first byte refuses the samples and then the header:
// the stop fails with the writer's reason instead of passing a file without
// a header for written. The filter stops all the same and, with room again,
// writes a whole file on the next run.
TEST(WavMux, AHeaderTheFullDiskRefusesFailsTheStopWithItsReason) {
    const std::string folder = TempFile("qv full wav disk");
    ShellProbe::StMountedFolder disk(folder, "size=1m");
    if (!disk.IsMounted())
        GTEST_SKIP() << "no right to mount a small file system";
    const std::string filler = ShellProbe::Quote(ShellProbe::UnixPath(folder + "\\filler"));
    // Writes zeros until the small disk has no room left; the failure that ends dd is expected, so
    // its message is thrown away.
    ShellProbe::Run("dd if=/dev/zero of=" + filler + " bs=4k 2>/dev/null");
    CMediaType pcm = WaveType(22050, 2, 16, MEDIASUBTYPE_PCM);
    const std::string path = folder + "\\tone.wav";
    MuxChain chain(CLSID_SelvaneWavMux, pcm);
    ASSERT_TRUE(chain.BuildToFile(path));
    std::vector<BYTE> tone = Tone(22050, 2, 2);
    // Run by hand and not through Stream, which would return at the refused sample and drop the
    // result of the stop.
    ASSERT_EQ(S_OK, chain.graph.Run());
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_DISK_FULL),
              chain.source->Deliver(tone.data(), static_cast<LONG>(tone.size()), 0, 2000000));
    chain.source->DeliverEndOfStream();
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_DISK_FULL), chain.graph.Stop());
    EXPECT_EQ(S_OK, chain.graph.Stop()) << "stopped: nothing more is written";

    ShellProbe::Run("rm -f " + filler);
    // Two halves of 8820 bytes. The size checks below show that nothing of the failed run is left
    // in the file or in the mux's count.
    ASSERT_TRUE(chain.Stream(tone, tone.size() / 2));
    const std::vector<BYTE> file = ReadFile(path);
    ASSERT_EQ(46 + tone.size(), file.size());
    EXPECT_EQ(0, memcmp(&file[0], "RIFF", 4));
    EXPECT_EQ(tone.size(), Le32(file, 42));
    chain.file->Close();
}

TEST(Mp3Mux, TakesOnlyLayerThreeAudioAndWritesNoHeader) {
    CMediaType mp3 = WaveType(44100, 2, 0, kMp3Subtype);
    // The format tag is set by hand, so that the subtype and the format block both say MP3.
    reinterpret_cast<WAVEFORMATEX*>(mp3.Format())->wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    const struct {
        const char* what;
        CMediaType type;
        HRESULT expected;
    } types[] = {{"MP3", mp3, S_OK}, {"PCM", WaveType(44100, 2, 16, MEDIASUBTYPE_PCM), S_FALSE}};
    IBaseFilter* filter = CreateFilter(CLSID_SelvaneMp3Mux);
    ASSERT_NE(nullptr, filter);
    IPin* in = FindPin(filter, PINDIR_INPUT);
    for (const auto& t : types)
        EXPECT_EQ(t.expected, QueryAccept(in, t.type)) << t.what;
    in->Release();
    filter->Release();

    MuxChain chain(CLSID_SelvaneMp3Mux, mp3);
    ASSERT_TRUE(chain.BuildToSink());
    // The fill isn't made of MP3 frames: the test is about offsets, and the mux has to pass the
    // bytes on whatever they hold.
    std::vector<BYTE> bytes(1000, 0x5A);
    ASSERT_TRUE(chain.Stream(bytes, 400));
    std::vector<CTestSink::Sample> samples = chain.sink->Samples();
    ASSERT_EQ(3u, samples.size());
    // Without a header the first sample starts at 0, and the short last one covers 800 to 1000.
    const LONGLONG starts[] = {0, 400, 800}, stops[] = {400, 800, 1000};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(starts[i], samples[i].start);
        EXPECT_EQ(stops[i], samples[i].stop);
    }
}
