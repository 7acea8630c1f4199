/*
 * Runs the file check over a set of clips and over files it has to refuse, with the engine's
 * registries started once per suite in redirected folders. For a clip, the duration is compared
 * with the one ShellProbe reports, and the source and splitter ids found are given to a fresh
 * input that must open the file in the same way. For refusals, scratch files are written and
 * checked for the exact error text, in two tests also through the input a conversion uses. Both
 * suites read clips from the folder that QV_INPUT_CLIPS names.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/movie/tests/LocalHttpServer.h"
#include "commonfilters/writers/tests/ShellProbe.h"
#include "graphengine/admin/CFileCheckAdministrator2.h"
#include "graphengine/admin/UMediaFileInfo.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/inputs/CFileInputFilters2.h"
#include "graphengine/inputs/CInputFilters2.h"
#include "graphengine/inputs/tests/UntimedMovie.h"
#include "graphengine/outputs/CDecodingOutputFilters.h"
#include "graphengine/registries/CSplitterInfo.h"
#include "graphengine/registries/UEngineRegistries.h"
#include "graphengine/registries/tests/RedirectedAppData.h"
#include "mediadata/CMediaFile2.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// An unset variable gives an empty string, because a std::string must not be built from a null
// pointer.
std::string ClipFolder() {
    const char* folder = getenv("QV_INPUT_CLIPS");
    return folder ? folder : "";
}

// GetTempPathA ends the path with a backslash, so callers append a file name directly.
std::string TempFolder() {
    char path[MAX_PATH];
    GetTempPathA(MAX_PATH, path);
    return path;
}

// Looks for commonfilters.dll beside the test program, whatever the current folder is, and calls
// its registration entry directly.
void RegisterOwnFilters() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string module(path);
    module = module.substr(0, module.find_last_of('\\') + 1) + "commonfilters.dll";
    HMODULE library = LoadLibraryA(module.c_str());
    typedef HRESULT(STDAPICALLTYPE * TEntry)();
    // A library that does not load and an entry that is not found both end as null, so one
    // assertion with the path covers the two.
    TEntry entry =
        library
            ? reinterpret_cast<TEntry>(reinterpret_cast<void*>(GetProcAddress(library, "DllRegisterServer")))
            : nullptr;
    ASSERT_NE(nullptr, entry) << module;
    ASSERT_EQ(S_OK, entry());
}

// Gives -1 when no duration is reported, and atof gives 0 for text that is no number. The caller
// asserts a value above 0, so neither can pass as a duration.
double ProbedDuration(const std::string& path) {
    std::map<std::string, std::string> values = ShellProbe::Probe(path, "", "format=duration");
    return values.count("duration") ? atof(values["duration"].c_str()) : -1;
}

// The engine's registries as the program starts them, in folders of the test's own.
class FileCheckTestBase {
protected:
    // The order matters: COM has to run before filters are registered, and the folders have to be
    // redirected before StartUp, or the registries would work in the user's own.
    static void SetUpEngine() {
        CoInitialize(nullptr);
        RegisterOwnFilters();
        sFolders = new RedirectedAppData();
        ASSERT_TRUE(UEngineRegistries::StartUp());
    }
    // The reverse of SetUpEngine: the registries shut down while the folders are still redirected
    // and COM is still running.
    static void TearDownEngine() {
        UEngineRegistries::ShutDown();
        delete sFolders;
        CoUninitialize();
    }
    // A pointer, so that the redirection lasts from the start to the end of a suite and not for
    // the whole program.
    static RedirectedAppData* sFolders;
};
RedirectedAppData* FileCheckTestBase::sFolders = nullptr;

// Whether the AVI splitter must, or must not, be the one the check records.
enum EAviSplitter { kAnySplitter, kAviSplitterKept, kAviSplitterPassed };

// video and audio are the track counts the check must find; avi says what the first splitter id
// has to be.
struct SCheckRow {
    const char* file;
    int video;
    int audio;
    EAviSplitter avi;
};

// The three ids are compared with what the check reports or set as the source of an input.
const GUID kMovieDecoder = {0x14574638, 0x37E2, 0x4CDB, {0x88, 0xAF, 0x9B, 0x4E, 0x3C, 0x33, 0x74, 0x60}};
const GUID kFileSourceAsync = {0xE436EBB5, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
const GUID kAviSplitter = {0x1B544C20, 0xFD0B, 0x11CE, {0x8C, 0x63, 0x00, 0xAA, 0x00, 0x44, 0xB5, 0x1E}};

// The clips of the input fixture. The platform's AVI splitter leaves MPEG-4
// and MJPEG video as a pin with no media type: those files must reach a
// chain that delivers their pictures, while plain AVI stays with it.
const SCheckRow kRows[] = {
    {"h264.mp4", 1, 1, kAnySplitter},       {"h264.mov", 1, 1, kAnySplitter},
    {"h264.3gp", 1, 1, kAnySplitter},       {"h264.mkv", 1, 1, kAnySplitter},
    {"vp8.webm", 1, 1, kAnySplitter},       {"asp.avi", 1, 1, kAviSplitterPassed},
    {"xvid.avi", 1, 1, kAviSplitterPassed}, {"mjpeg.avi", 1, 1, kAviSplitterPassed},
    {"raw.avi", 1, 1, kAviSplitterKept},    {"program.mpg", 1, 1, kAnySplitter},
    {"system.mpg", 1, 1, kAnySplitter},     {"video.flv", 1, 1, kAnySplitter},
    {"theora.ogg", 1, 1, kAnySplitter},     {"video.wmv", 1, 1, kAnySplitter},
    {"sound.wav", 0, 1, kAnySplitter},      {"sound.mp3", 0, 1, kAnySplitter},
};

class FileCheckClipTest : public ::testing::TestWithParam<SCheckRow>, protected FileCheckTestBase {
protected:
    // Runs once for the suite, so the clips share one set of started registries.
    static void SetUpTestSuite() { SetUpEngine(); }
    static void TearDownTestSuite() { TearDownEngine(); }
};

TEST_P(FileCheckClipTest, FindsDurationTracksAndName) {
    const SCheckRow& row = GetParam();
    // Without the folder the test fails and is not skipped, so a missing fixture cannot pass
    // unnoticed.
    ASSERT_FALSE(ClipFolder().empty()) << "QV_INPUT_CLIPS names the folder of the clips";
    std::string path = ClipFolder() + "\\" + row.file;
    CFileCheckAdministrator2 admin;
    admin.SetFilePath(path.c_str());
    ASSERT_TRUE(admin.Create()) << (const char*)admin.GetErrorText();
    EXPECT_TRUE(admin.GetErrorText().IsEmpty());

    double probed = ProbedDuration(path);
    ASSERT_GT(probed, 0);
    // The two may differ by a tenth of a second: 2.0 against 2.08 passes, 2.0 against 2.2 does
    // not.
    EXPECT_NEAR(probed, admin.GetDuration(), 0.1);
    EXPECT_EQ(row.video, UMediaFileInfo::GetVideoTrackCount(&admin));
    EXPECT_EQ(row.audio, UMediaFileInfo::GetAudioTrackCount(&admin));
    std::string name = row.file;
    // The video name is the file name up to the dot: "h264.mp4" gives "h264".
    EXPECT_STREQ(name.substr(0, name.find('.')).c_str(), admin.GetVideoName());

    // s1 to s4 have no value until GetFileFormat succeeds, so its result is asserted before they
    // are used.
    GUID source = GUID_NULL, s1, s2, s3, s4;
    bool chained = true;
    double duration = 0;
    ASSERT_TRUE(UMediaFileInfo::GetFileFormat(&admin, source, s1, s2, s3, s4, chained, duration));
    EXPECT_NEAR(probed, duration, 0.1);
    {
        // The type shown for the file: a file the movie decoder opened after
        // its own chains failed shows the registry's type of its extension.
        CMediaFile2 file;
        file.GetFilePath().SetFilePath(path.c_str());
        file.SetFileSourceId(source);
        file.SetSplitterId(s1, 0);
        if (row.video)
            file.AddVideoTrack(new CVideoTrack);
        file.AddAudioTrack(new CAudioTrack);
        const std::string type = static_cast<const char*>(file.GetFileType());
        const std::string extension = name.substr(name.find('.') + 1);
        EXPECT_FALSE(type.empty());
        // No clip but the .mov one may show a type with "MOV " in it, even where its extension is
        // a close relative such as mp4 or 3gp.
        if (extension != "mov")
            EXPECT_EQ(std::string::npos, type.find("MOV ")) << type;
        const CString listed = CSplitterInfo::FileTypeNameOf(extension.c_str());
        // The exact name is asked for under three conditions: the movie decoder was the source,
        // the extension is not mov, mp4 or 3gp, and the registry has a name for it.
        if (source == kMovieDecoder && extension != "mov" && extension != "mp4" && extension != "3gp" &&
            !listed.IsEmpty())
            EXPECT_STREQ(listed, type.c_str());
    }
    // Rows with kAnySplitter check nothing here. The other two compare the first splitter id
    // alone, as the later ones may follow in a chain.
    if (row.avi == kAviSplitterKept)
        EXPECT_EQ(kAviSplitter, s1);
    else if (row.avi == kAviSplitterPassed)
        EXPECT_NE(kAviSplitter, s1);
    {
        // What the check reports opens the file again, as a conversion does.
        CDirectShowGraph graph;
        ASSERT_TRUE(graph.Create());
        // Declared after the graph it works on, so it is destroyed before it.
        CFileInputFilters2 again(&graph);
        again.SetFilePath(path.c_str());
        again.SetInputId(source);
        GUID splitters[] = {s1, s2, s3, s4};
        for (int i = 0; i < 4; ++i)
            again.SetSplitterId(splitters[i], i);
        again.SetChainSplitter(chained);
        ASSERT_TRUE(again.CreateAndConnect()) << (const char*)again.GetErrorText();
        EXPECT_EQ(row.video, again.GetVideoPinCount(kOutputProcessing));
        EXPECT_EQ(row.audio, again.GetAudioPinCount(kOutputProcessing));
        // Unchanged ids show that the input opened the file with the chain it was given and did
        // not settle on another one.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(splitters[i], again.GetSplitterId(i)) << i;
        // Disconnected and released while the graph still exists, since the graph goes at the end
        // of this block.
        again.Disconnect();
        again.Release();
    }

    if (row.video) {
        GUID subtype, decoder, decoder2;
        ULONG fourCC = 0;
        bool uncompressed = false;
        unsigned short width = 0, height = 0;
        double rate = 0, aspect = 0;
        ASSERT_TRUE(UMediaFileInfo::GetVideoTrackSettings(&admin, 0, subtype, fourCC, uncompressed, decoder,
                                                          decoder2, width, height, rate, aspect));
        EXPECT_EQ(160, width);
        EXPECT_EQ(120, height);
        EXPECT_NEAR(25.0, rate, 0.01) << "the listed frame rate";
        // Rows with video have exactly one such track, so index 1 is the first one past the end
        // and must give false.
        EXPECT_FALSE(UMediaFileInfo::GetVideoTrackSettings(&admin, 1, subtype, fourCC, uncompressed, decoder,
                                                           decoder2, width, height, rate, aspect));
    }
    GUID subtype, decoder, decoder2;
    ULONG fourCC = 0, sampleRate = 0;
    bool uncompressed = false;
    unsigned short channels = 0, bits = 0;
    // Outside the video block, because each row has one sound track, including sound.wav and
    // sound.mp3.
    ASSERT_TRUE(UMediaFileInfo::GetAudioTrackSettings(&admin, 0, subtype, fourCC, uncompressed, decoder,
                                                      decoder2, sampleRate, channels, bits));
    EXPECT_EQ(44100u, sampleRate) << row.file;
    EXPECT_GE(channels, 1);

    // After Release the results must be gone as well. For the two sound clips the video count was
    // 0 before, so there the duration is the check that tells.
    admin.Release();
    EXPECT_EQ(0, UMediaFileInfo::GetVideoTrackCount(&admin));
    EXPECT_EQ(0.0, admin.GetDuration());
}

INSTANTIATE_TEST_SUITE_P(Clips, FileCheckClipTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<SCheckRow>& info) {
                             // A test name may hold letters, digits and underscores, so "h264.mp4"
                             // becomes "h264_mp4". Keeping the extension keeps the h264 clips
                             // apart.
                             std::string name = info.param.file;
                             for (char& c : name)
                                 if (c == '.')
                                     c = '_';
                             return name;
                         });

// Reads in blocks until a read returns 0 bytes: a file of 10000 bytes comes in as 4096, 4096 and
// 1808. A file that cannot be opened gives an empty string.
std::string ReadBytes(const std::string& path) {
    std::string bytes;
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    char buffer[4096];
    DWORD read = 0;
    while (file != INVALID_HANDLE_VALUE && ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

// CREATE_ALWAYS drops the old content, so a shorter text leaves no tail behind, and an empty
// string gives a file of 0 bytes. The handle shares nothing and has to be closed before a check
// can open the file.
void WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// The file input with its sound offered as video: no decoder makes pictures
// of it, as for a stream in a format nothing here decodes.
class CMislabelledInput : public CFileInputFilters2 {
public:
    explicit CMislabelledInput(CDirectShowGraph* graph) : CFileInputFilters2(graph) {}
    // The call names the base class on purpose: a plain GetAudioPinCount would reach the override
    // below and give 0.
    int GetVideoPinCount(EOutputType kind) override { return CFileInputFilters2::GetAudioPinCount(kind); }
    CFilterPin* GetVideoPin(EOutputType kind, int index) override {
        return CFileInputFilters2::GetAudioPin(kind, index);
    }
    // Hides the sound under its real kind, so that the one stream is offered as video and not
    // twice.
    int GetAudioPinCount(EOutputType) override { return 0; }
};

class CMislabellingCheck : public CFileCheckAdministrator2 {
public:
    // Takes the place of the base version, so it has to pass on the file path itself, and it needs
    // mGraph to exist already.
    bool CreateInputFilters() override {
        mInputFilters = new CMislabelledInput(mGraph);
        mInputFilters->SetFilePath(mFilePath);
        return true;
    }
};

class FileCheckFailureTest : public ::testing::Test, protected FileCheckTestBase {
protected:
    static void SetUpTestSuite() { SetUpEngine(); }
    static void TearDownTestSuite() { TearDownEngine(); }
    // Runs after the locals of the test body are destroyed, so a check or an input no longer holds
    // a file when it is deleted.
    void TearDown() override {
        for (const std::string& file : mFiles)
            DeleteFileA(file.c_str());
    }
    // Gives a path and notes it for TearDown but creates no file. A leftover of an earlier run is
    // deleted first, which the test of a missing file depends on.
    std::string Scratch(const char* name) {
        std::string path = TempFolder() + "qv check " + name;
        DeleteFileA(path.c_str());
        mFiles.push_back(path);
        return path;
    }
    std::vector<std::string> mFiles;
};

TEST_F(FileCheckFailureTest, FilesThatCannotBeReadOrDecodedFailWithTheirTexts) {
    // A letter named as a movie.
    std::string letter = Scratch("letter.avi");
    WriteBytes(letter, "This is a letter, not a movie.\r\n");
    // Sound in a format tag that nothing reads.
    std::string unknown = Scratch("unknown sound.avi");
    ASSERT_TRUE(ShellProbe::MakeClip("-f lavfi -i sine=frequency=440:sample_rate=8000:duration=1 -c:a pcm_u8",
                                     unknown));
    std::string bytes = ReadBytes(unknown);
    size_t format = bytes.find("strf");
    ASSERT_NE(std::string::npos, format);
    // In an AVI file "strf" is followed by four bytes of size and then by the format, which starts
    // with the two bytes of the tag. Offsets 8 and 9 are therefore the tag, which becomes 0x3A3A
    // in either byte order. The clip has no video, so the first "strf" belongs to the sound.
    bytes[format + 8] = bytes[format + 9] = 0x3A;
    WriteBytes(unknown, bytes);

    struct SCase {
        std::string path;
        bool mislabelled;
        const char* text;
    } cases[] = {
        {letter, false, "Unable to create file source."},
        {unknown, false, "Unable to create file source."},
        {ClipFolder() + "\\sound.wav", true, "Unable to connect to processing agencies."},
    };
    for (const SCase& c : cases) {
        CMislabellingCheck mislabelling;
        CFileCheckAdministrator2 plain;
        // Both objects exist and the reference picks one; nothing is copied, so the overridden
        // CreateInputFilters stays in effect.
        CFileCheckAdministrator2& admin = c.mislabelled ? mislabelling : plain;
        admin.SetFilePath(c.path.c_str());
        EXPECT_FALSE(admin.Create()) << c.path;
        // The texts tell the stages apart: the first two files find no source, while the wave file
        // opens and fails later, when its sound is to be decoded as pictures.
        EXPECT_STREQ(c.text, admin.GetErrorText()) << c.path;
        // A failed Create must leave nothing half built: no graph, no output filters and no
        // tracks.
        EXPECT_EQ(nullptr, admin.GetGraph());
        EXPECT_EQ(nullptr, admin.GetProcessingOutputFilters());
        EXPECT_EQ(0, UMediaFileInfo::GetVideoTrackCount(&admin));
    }
}

// A playlist or manifest names media on a server: the check and a
// conversion's input read the chosen file only, refuse it with the reason and
// ask nothing of the server, whatever the file is named.
TEST_F(FileCheckFailureTest, PlaylistsAndManifestsAreRefusedWithoutAnyRequest) {
    const std::string folder = TempFolder() + "qv check web\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    // The segments really exist on the server, so a refusal cannot be mistaken for a segment that
    // was not found.
    ASSERT_TRUE(ShellProbe::MakeClip("-f lavfi -i testsrc=size=160x120:rate=25:duration=2 -c:v libx264 "
                                     "-pix_fmt yuv420p -f mpegts",
                                     folder + "segment.ts"));
    ASSERT_TRUE(ShellProbe::MakeClip("-f lavfi -i testsrc=size=160x120:rate=25:duration=2 -c:v libx264 "
                                     "-pix_fmt yuv420p -movflags frag_keyframe+empty_moov",
                                     folder + "segment.mp4"));
    LocalHttpServer server(folder);
    ASSERT_TRUE(server.Started());
    const std::string web = server.Address();
    const std::string hls = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\n" + web +
                            "segment.ts\n#EXT-X-ENDLIST\n";
    const std::string dash =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" "
        "type=\"static\" mediaPresentationDuration=\"PT2S\" minBufferTime=\"PT2S\" "
        "profiles=\"urn:mpeg:dash:profile:isoff-live:2011\"><Period><AdaptationSet mimeType=\"video/mp4\">"
        "<Representation id=\"v\" bandwidth=\"200000\" width=\"160\" height=\"120\"><BaseURL>" +
        web + "segment.mp4</BaseURL></Representation></AdaptationSet></Period></MPD>\n";
    const std::string urls = web + "segment.ts\r\n" + web + "segment.mp4\r\n";
    // The texts are held by reference and must outlive this array. The same playlist and manifest
    // also appear under an .mp4 name, to show that the content decides and not the extension.
    const struct {
        const char* name;
        const std::string& text;
    } files[] = {{"list.m3u8", hls},
                 {"list.mp4", hls},
                 {"manifest.mpd", dash},
                 {"manifest.mp4", dash},
                 {"addresses.ram", urls}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const std::string path = Scratch(f.name);
        WriteBytes(path, f.text);
        EXPECT_TRUE(CFileInputFilters2::NamesOtherMedia(path.c_str()));
        CFileCheckAdministrator2 admin;
        admin.SetFilePath(path.c_str());
        EXPECT_FALSE(admin.Create());
        EXPECT_STREQ(CFileInputFilters2::kNamesOtherMediaText, admin.GetErrorText());
        EXPECT_EQ(nullptr, admin.GetGraph());
        // A conversion's input, also with the source a stored item names.
        for (const GUID& source : {GUID_NULL, kFileSourceAsync}) {
            // A new graph for each source id, so that the second attempt does not depend on the
            // first.
            CDirectShowGraph graph;
            ASSERT_TRUE(graph.Create());
            CFileInputFilters2 input(&graph);
            input.SetFilePath(path.c_str());
            input.SetInputId(source);
            EXPECT_FALSE(input.CreateAndConnect());
            EXPECT_STREQ(CFileInputFilters2::kNamesOtherMediaText, input.GetErrorText());
            input.Release();
        }
    }
    // Nor is the segment itself read from the server by its address.
    CFileCheckAdministrator2 address;
    // An address of a file the server does hold. It fails with a text of its own, as it is not a
    // file path at all.
    address.SetFilePath((web + "segment.ts").c_str());
    EXPECT_FALSE(address.Create());
    EXPECT_STREQ(CFileInputFilters2::kNotAFileText, address.GetErrorText());
    // Asked after the last attempt, so one empty list of requests speaks for the checks, the
    // inputs and the address above.
    EXPECT_EQ("", server.Requests());
    // Media of every kind of the fixture are not taken for playlists.
    for (const SCheckRow& row : kRows)
        EXPECT_FALSE(CFileInputFilters2::NamesOtherMedia((ClipFolder() + "\\" + row.file).c_str()))
            << row.file;
}

// Files that cannot be media are refused before any source opens them, by
// the check and by a conversion's input, each with its own reason.
TEST_F(FileCheckFailureTest, AnEmptyFileAndAVideoTrackWithoutTimeScaleAreRefusedWithTheirReasons) {
    const std::string empty = Scratch("empty.mp4");
    WriteBytes(empty, "");
    const std::string untimed = Scratch("untimed.mp4");
    std::string movie = ReadBytes(ClipFolder() + "\\h264.mp4");
    // Changes the bytes in memory and reports how many tracks it changed; 1 proves that the patch
    // took hold. The clip on disk stays as it is, and the result goes to a scratch file.
    ASSERT_EQ(1, ZeroVideoTimeScale(movie));
    WriteBytes(untimed, movie);
    // The same track in a QuickTime movie.
    const std::string untimedMov = Scratch("untimed.mov");
    ASSERT_TRUE(ShellProbe::MakeClip("-f lavfi -i testsrc=size=160x120:rate=25:duration=1 -c:v libx264 "
                                     "-pix_fmt yuv420p -f mov",
                                     untimedMov));
    movie = ReadBytes(untimedMov);
    ASSERT_EQ(1, ZeroVideoTimeScale(movie));
    WriteBytes(untimedMov, movie);
    const struct {
        std::string path;
        const char* text;
    } cases[] = {{empty, CFileInputFilters2::kEmptyFileText},
                 {untimed, CFileInputFilters2::kUntimedVideoText},
                 {untimedMov, CFileInputFilters2::kUntimedVideoText}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // GetRefusal answers from the path alone. The check and the input below must then fail
        // with this same text, so the three cannot drift apart.
        EXPECT_STREQ(c.text, CFileInputFilters2::GetRefusal(c.path.c_str()));
        CFileCheckAdministrator2 admin;
        admin.SetFilePath(c.path.c_str());
        EXPECT_FALSE(admin.Create());
        EXPECT_STREQ(c.text, admin.GetErrorText());
        CDirectShowGraph graph;
        ASSERT_TRUE(graph.Create());
        CFileInputFilters2 input(&graph);
        input.SetFilePath(c.path.c_str());
        EXPECT_FALSE(input.CreateAndConnect());
        EXPECT_STREQ(c.text, input.GetErrorText());
        input.Release();
    }
    // Nothing refuses the media of the fixture, nor a file that is no movie box.
    for (const SCheckRow& row : kRows)
        EXPECT_STREQ("", CFileInputFilters2::GetRefusal((ClipFolder() + "\\" + row.file).c_str()))
            << row.file;
    const std::string letter = Scratch("letter.mp4");
    // A movie box of 16 bytes: 8 for its own size and name, and 8 for a track box that has a
    // header and no content. The length is passed because the text starts with a zero byte and
    // would otherwise count as empty.
    WriteBytes(letter, std::string("\0\0\0\x10moov\0\0\0\x08trak", 16));
    // A track with nothing in it has no time scale to be zero, so the answer must be no.
    EXPECT_FALSE(CFileInputFilters2::HasUntimedVideoTrack(letter.c_str()));
}

TEST_F(FileCheckFailureTest, AMissingFileFailsAndResetForgetsThePath) {
    CFileCheckAdministrator2 admin;
    // Scratch only names the file, so nothing exists at this path.
    std::string path = Scratch("missing.mp4");
    admin.SetFilePath(path.c_str());
    EXPECT_FALSE(admin.Create());
    EXPECT_FALSE(admin.GetErrorText().IsEmpty());
    admin.Reset();
    EXPECT_TRUE(admin.GetFilePath().IsEmpty());
    GUID id;
    bool chained;
    double duration;
    // One id serves for all five outputs because a failing call is judged by its result and the
    // values are not read. A null administrator must give false here, and null from
    // GetOutputFitlers below.
    EXPECT_FALSE(UMediaFileInfo::GetFileFormat(nullptr, id, id, id, id, id, chained, duration));
    // After the failed Create and the Reset the administrator has no open file, so there is no
    // format to report.
    EXPECT_FALSE(UMediaFileInfo::GetFileFormat(&admin, id, id, id, id, id, chained, duration));
    EXPECT_EQ(nullptr, UMediaFileInfo::GetOutputFitlers(nullptr));
}

} // namespace
