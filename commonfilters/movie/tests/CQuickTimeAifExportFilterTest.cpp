/*
 * Drives the AIFF export filter and checks the file it writes, its progress and its interfaces. An
 * Export object joins the movie decoder's sound pin to the exporter in a test graph. The first
 * test runs that graph, waits for it and stops it before reading the target, as the stop is what
 * closes the file. ReadFile and ParseAiff then turn the file into plain values to compare. The
 * last two tests use the filter without building a graph here.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/movie/tests/MovieClips.h"
#include "commonfilters/video/tests/TestGraph.h"
#include "contracts/FilterInterfaces.h"

#include <ocidl.h>
#include <uuids.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A file that can't be opened gives an empty vector, which ParseAiff refuses by its size test.
std::vector<BYTE> ReadFile(const std::string& path) {
    std::vector<BYTE> bytes;
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(f, nullptr));
    DWORD read = 0;
    ::ReadFile(f, bytes.data(), DWORD(bytes.size()), &read, nullptr);
    CloseHandle(f);
    // Cut to the bytes really read, so a short read leaves no tail of zeros to be taken for sound.
    bytes.resize(read);
    return bytes;
}

// AIFF stores its numbers high byte first, so they are put together byte by byte, whatever the
// order of the machine.
ULONG Big32(const BYTE* p) { return ULONG(p[0]) << 24 | ULONG(p[1]) << 16 | ULONG(p[2]) << 8 | p[3]; }
int Big16(const BYTE* p) { return short(p[0] << 8 | p[1]); }

struct Aiff {
    int channels = 0, bits = 0;
    ULONG frames = 0;
    double rate = 0;
    std::vector<BYTE> sound;
};

// Walks the chunks of the file and fills in what it finds; chunks other than the format and the
// sound are stepped over. The form's own size field is not compared with the file.
bool ParseAiff(const std::vector<BYTE>& b, Aiff* a) {
    if (b.size() < 12 || memcmp(b.data(), "FORM", 4) || memcmp(b.data() + 8, "AIFF", 4))
        return false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const ULONG size = Big32(&b[at + 4]);
        const BYTE* body = &b[at + 8];
        // The size comes from the file, so a chunk that runs past the end fails the parse before
        // its body is read.
        if (at + 8 + size > b.size())
            return false;
        if (!memcmp(&b[at], "COMM", 4) && size >= 18) {
            a->channels = Big16(body);
            a->frames = Big32(body + 2);
            a->bits = Big16(body + 6);
            // The rate is an 80-bit extended number: a 15-bit exponent biased by 16383, then a
            // 64-bit mantissa whose top bit is the integer part. The upper 32 mantissa bits are
            // enough here, hence the 31. For 44100 the exponent is 15 and those bits are 44100 *
            // 65536, which 2^-16 brings back to 44100.
            const int exponent = ((body[8] & 0x7F) << 8 | body[9]) - 16383;
            a->rate = double(Big32(body + 10)) * std::ldexp(1.0, exponent - 31);
        } else if (!memcmp(&b[at], "SSND", 4) && size >= 8) {
            // The sound data follows two 4-byte fields, offset and block size, which are skipped.
            a->sound.assign(body + 8, body + size);
        }
        // Chunks are padded to an even length that their size does not count: a body of 5 bytes
        // moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    // Without a format chunk the channel count stays 0 and the parse fails, even if sound was
    // found.
    return a->channels > 0;
}

// The movie decoder's sound pin into the AIFF export filter.
struct Export {
    CTestGraph graph;
    IBaseFilter* decoder = CreateFilter(CLSID_SelvaneQuickTimeDecoder);
    IBaseFilter* exporter = CreateFilter(CLSID_SelvaneQtAifExport);
    std::string target;

    explicit Export(const char* clip, const char* name, LONG codec) : target(TempFile(name)) {
        // A file left by an earlier run would spoil the test that expects none to be written.
        DeleteFileA(target.c_str());
        if (!decoder || !exporter)
            return;
        IFileSourceFilter* source = Query<IFileSourceFilter>(decoder, IID_IFileSourceFilter);
        source->Load(Wide(Clip(clip)).c_str(), nullptr);
        source->Release();
        IFileSinkFilter* sink = Query<IFileSinkFilter>(exporter, IID_IFileSinkFilter);
        sink->SetFileName(Wide(target).c_str(), nullptr);
        sink->Release();
        IQuickTimeAudioExportCodec* audio =
            Query<IQuickTimeAudioExportCodec>(exporter, IID_IQuickTimeAudioExportCodec);
        if (audio) {
            audio->SetCodec(codec);
            audio->Release();
        }
        graph.Add(decoder, L"Decoder");
        graph.Add(exporter, L"Export");
        // The result of the connection is not reported from here; the first test asserts it
        // through ConnectedTo.
        IPin* out = FindPin(decoder, PINDIR_OUTPUT, 1);
        IPin* in = FindPin(exporter, PINDIR_INPUT, 1);
        if (out && in)
            graph.Graph()->ConnectDirect(out, in, nullptr);
        if (out)
            out->Release();
        if (in)
            in->Release();
    }
    // The graph is stopped while both filters are still held, and the graph member itself goes
    // after this body.
    ~Export() {
        graph.Stop();
        if (decoder)
            decoder->Release();
        if (exporter)
            exporter->Release();
    }
};

} // namespace

// Two seconds of a stereo tone go through the export engine into an AIFF
// file of the same format and length; progress follows the sound pin.
TEST(AifExport, WritesTheSoundOfTheMovieToAnAiffFile) {
    // 'twos' is the QuickTime code for big-endian signed PCM, the byte order the loudness check
    // below reads.
    Export e("clip.mov", "export.aif", 'twos');
    ASSERT_TRUE(e.decoder && e.exporter);
    IPin* in = FindPin(e.exporter, PINDIR_INPUT, 1);
    ASSERT_NE(nullptr, in);
    EXPECT_EQ("Audio In", PinName(in));
    IPin* connected = nullptr;
    ASSERT_EQ(S_OK, in->ConnectedTo(&connected));
    connected->Release();
    in->Release();
    ASSERT_TRUE(SUCCEEDED(e.graph.Run()));
    EXPECT_TRUE(e.graph.WaitForCompletion(30000));
    IPassTime* pass = Query<IPassTime>(e.exporter, IID_IPassTime);
    ASSERT_NE(nullptr, pass);
    double seconds = 0;
    pass->GetPassTime(&seconds);
    pass->Release();
    // The pin notes the later of each sample's start and stop time in seconds, so after the last
    // sample the value stands near the clip's length.
    EXPECT_NEAR(2.0, seconds, 0.1);
    e.graph.Stop(); // drains and closes the file

    Aiff a;
    ASSERT_TRUE(ParseAiff(ReadFile(e.target), &a)) << e.target;
    EXPECT_EQ(2, a.channels);
    EXPECT_EQ(16, a.bits);
    EXPECT_DOUBLE_EQ(44100.0, a.rate);
    // Two seconds at 44100 frames make 88200; the tolerance of 441 frames is 10 milliseconds.
    EXPECT_NEAR(88200.0, double(a.frames), 441.0);
    // A frame takes 4 bytes: two channels of 16 bits.
    ASSERT_EQ(size_t(a.frames) * 4, a.sound.size());
    int loud = 0;
    // Each step takes one 16-bit sample of either channel, high byte first, and counts it when its
    // amplitude is above 2000. Silence would leave the count at 0.
    for (size_t i = 0; i + 1 < a.sound.size(); i += 2)
        loud += std::abs(short(a.sound[i] << 8 | a.sound[i + 1])) > 2000;
    EXPECT_GT(loud, 1000) << "the tone is heard, big-endian";
    // For the probe that follows this program.
    CopyFileA(e.target.c_str(), (std::string(getenv("QV_MOVIE_CLIPS")) + "\\exported.aif").c_str(), FALSE);
}

// Until a codec is set the pin takes no part: the graph completes and no
// file is written.
TEST(AifExport, DropsEverySampleUntilACodecIsSet) {
    Export e("clip.mov", "dropped.aif", -1);
    ASSERT_TRUE(SUCCEEDED(e.graph.Run()));
    EXPECT_TRUE(e.graph.WaitForCompletion(30000));
    e.graph.Stop();
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(e.target.c_str()));
    // A sample after the stop is refused.
    IPin* in = FindPin(e.exporter, PINDIR_INPUT, 1);
    IMemInputPin* mem = Query<IMemInputPin>(in, IID_IMemInputPin);
    IQuickTimeAudioExportCodec* audio =
        Query<IQuickTimeAudioExportCodec>(e.exporter, IID_IQuickTimeAudioExportCodec);
    ASSERT_TRUE(mem && audio);
    // With a codec set the pin takes part, so the refusal below comes from the stopped filter.
    // Without one, the sample would be dropped with S_OK before that check.
    audio->SetCodec('twos');
    IMemAllocator* allocator = nullptr;
    ASSERT_EQ(S_OK, mem->GetAllocator(&allocator));
    ALLOCATOR_PROPERTIES want = {1, 4096, 1, 0}, got;
    allocator->SetProperties(&want, &got);
    // An allocator hands out buffers only once its properties are set and it is committed.
    allocator->Commit();
    IMediaSample* sample = nullptr;
    ASSERT_EQ(S_OK, allocator->GetBuffer(&sample, nullptr, nullptr, 0));
    EXPECT_EQ(E_FAIL, mem->Receive(sample));
    sample->Release();
    allocator->Decommit();
    allocator->Release();
    audio->Release();
    mem->Release();
    in->Release();
}

// The interfaces the engine's writer wrappers look for.
TEST(AifExport, AnswersTheSettingsAndFileTypeInterfaces) {
    IBaseFilter* f = CreateFilter(CLSID_SelvaneQtAifExport);
    ASSERT_NE(nullptr, f);
    IQuickTimeExportFileType* type = Query<IQuickTimeExportFileType>(f, IID_IQuickTimeAifFileType);
    ASSERT_NE(nullptr, type);
    LONG code = 0;
    type->GetFileType(&code);
    EXPECT_EQ(LONG('AIFF'), code);
    type->Release();
    // The filter has no connections here, so each interface has to be available from creation on.
    for (const GUID* iid :
         {&IID_IQuickTimeExportSettings, &IID_IQuickTimeExportSettings2, &IID_IQuickTimeVideoExportCodec,
          &IID_IQuickTimeVideoExportCodec2, &IID_IQuickTimeAudioExportCodec, &IID_ISpecifyPropertyPages,
          &IID_IMediaSeeking}) {
        IUnknown* u = Query<IUnknown>(f, *iid);
        EXPECT_NE(nullptr, u);
        if (u)
            u->Release();
    }
    IQuickTimeVideoExportCodec* video = Query<IQuickTimeVideoExportCodec>(f, IID_IQuickTimeVideoExportCodec);
    LONG codec = 0;
    video->GetCodec(&codec);
    EXPECT_EQ(-1, codec);
    video->SetQuality(150);
    BYTE quality = 0;
    video->GetQuality(&quality);
    // A quality above the scale is brought down to its top: 150 reads back as 100.
    EXPECT_EQ(100, quality);
    video->Release();
    IFileSinkFilter* sink = Query<IFileSinkFilter>(f, IID_IFileSinkFilter);
    // 300 characters are more than MAX_PATH (260) holds, so the name is refused rather than cut.
    // The terminator is added by hand because the vector has none.
    std::vector<WCHAR> tooLong(300, 'a');
    tooLong.push_back(0);
    EXPECT_EQ(E_INVALIDARG, sink->SetFileName(tooLong.data(), nullptr));
    sink->Release();
    // The last release reaches zero only if each interface queried above has given back its
    // reference.
    EXPECT_EQ(0u, f->Release());
}

// A picture type whose format block is shorter than its video header is
// refused before anything reads the header.
TEST(AifExport, RefusesAPictureTypeWithAShortFormatBlock) {
    EXPECT_TRUE(RefusesShortPictureFormats(CLSID_SelvaneQtAifExport));
}
