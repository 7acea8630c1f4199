// The compressor testers' graph runs: the system's test sources, encoders and
// multiplexers of the test's own served by class id, and the untimed renderer.
#include "platform/gtest/WineGTest.h"

#include "graphengine/app/CCompressorTestAdministrators2.h"
#include "graphengine/app/CEncoderTestOutputFilters2.h"
#include "graphengine/app/UTestMarks.h"
#include "graphengine/app/tests/TestEncoders.h"
#include "graphengine/codecs/CCodecsInfo.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "graphengine/codecs/UCodecClasses.h"
#include "graphengine/core/tests/GraphTestKit.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"
#include "graphengine/registries/tests/RedirectedAppData.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "windowsutils/CIniProfile.h"

#include <uuids.h>
#include <vfwmsgs.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string ProgramFolder() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    // The backslash stays in the result, so "D:\bin\run.exe" becomes "D:\bin\".
    return s.substr(0, s.find_last_of('\\') + 1);
}

// COM on the test thread and the system's filter module registered.
class TesterEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Encoders and multiplexers are created by class id on this thread, which needs COM
        // initialised first.
        CoInitialize(nullptr);
        HMODULE module = LoadLibraryA((ProgramFolder() + "commonfilters.dll").c_str());
        typedef HRESULT(STDAPICALLTYPE * Entry)();
        Entry entry = module ? reinterpret_cast<Entry>(
                                   reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")))
                             : nullptr;
        ASSERT_TRUE(entry && entry() == S_OK);
    }
    void TearDown() override { CoUninitialize(); }
};
::testing::Environment* const sEnvironment = ::testing::AddGlobalTestEnvironment(new TesterEnvironment);

// Video frames whose width is a multiple, square ones only when allowed.
TAccepts Widths(LONG multiple, bool square) {
    // The lambda captures by value because it is called long after this function has returned.
    return [multiple, square](const CMediaType& type) {
        // The format block may be read as a VIDEOINFOHEADER only when the format type says so and
        // the pointer is set, so these checks come before the header is touched.
        if (type.majortype != MEDIATYPE_Video || type.formattype != FORMAT_VideoInfo || !type.pbFormat)
            return false;
        const BITMAPINFOHEADER& header = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader;
        // A negative height marks a top-down bitmap, so 64 x -64 has to count as square too.
        LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
        // With a multiple of 32, a width of 320 passes and 321 is refused, since 321 % 32 is 1.
        return header.biWidth % multiple == 0 && (square || header.biWidth != height);
    };
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Reads the codec's mark back from the file itself. "none" stands for a key that is not there,
// which keeps a codec that was never marked apart from one whose mark was set to "0".
std::string MarkOf(const char* name) {
    char value[16] = "";
    GetPrivateProfileStringA(UTestMarks::GetSectionName(name), UTestMarks::kBlockedKey, "none", value,
                             sizeof value, UTestMarks::GetMarksFile(UTestMarks::kCodecsFile));
    return value;
}

class CReloadCounter : public CListener {
public:
    bool Respond(LONG code, CBroadcaster*, LPARAM, LPARAM) override {
        // The comparison adds 1 for a whole-list reload and 0 for any other notice.
        count += code == CPersistObject::kPersistObjectLoaded;
        return true;
    }
    int count = 0;
};

// The first two formats of the registry open to the kind whose multiplexers
// differ: the first one's will take the encoder's output, the second's not.
bool TwoCandidateMuxes(bool audio, CCodecInfo* codec, GUID& accepting, GUID& refusing) {
    CFormatTypes& formats = CFormatTypes::sFormatTypes();
    // GUID_NULL in accepting means that no first multiplexer has been found yet. When the function
    // returns false, accepting may be set while refusing is still null, so callers must check the
    // result.
    accepting = refusing = GUID_NULL;
    for (int i = 0; i < formats.GetFileTypeCount(); ++i) {
        CFormatType* format = formats.GetFileType(i);
        if (!CEncoderTestOutputFilters2::IsCandidate(codec, format, audio) ||
            (!audio && static_cast<LONG>(format->GetAlias()) != 0))
            continue;
        // Formats can share a multiplexer. One with the same id as the first is passed over,
        // because a single class id cannot both take and refuse the encoder's output.
        if (accepting == GUID_NULL)
            accepting = format->GetMuxId();
        else if (format->GetMuxId() != accepting) {
            refusing = format->GetMuxId();
            return true;
        }
    }
    return false;
}

// A multiplexer whose input takes anything, or only video when refusing audio.
CTestFilter* MakeMux(bool takesAudio) {
    CTestFilter* mux = new CTestFilter;
    CTestPin* in = mux->AddPin(takesAudio ? L"Audio In" : L"Video In", PINDIR_INPUT);
    // Offering a video type is what makes the pin turn audio away; without an offer it takes
    // anything.
    if (!takesAudio)
        in->Offer(TestVideoType(kColorRgb24, 16, 16));
    // The output offers a byte stream, as a multiplexer does, so that the graph can go on to the
    // renderer.
    CTestPin* out = mux->AddPin(L"Output", PINDIR_OUTPUT);
    CMediaType stream;
    stream.InitMediaType();
    stream.SetType(&MEDIATYPE_Stream);
    out->Offer(stream);
    return mux;
}

class CompressorTestRunTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(UCodecClasses::Initialize()); }
    // Declared before the lists, so the folders are redirected before the lists are built and stay
    // redirected until they are destroyed.
    RedirectedAppData mFolders;
    CAudioCodecsInfo mAudio{true};
    CVideoCodecsInfo mVideo{true};
};

} // namespace

TEST_F(CompressorTestRunTest, AudioRunRecordsSettingsAndFormatsAndDeactivatesWhatCannotBeMade) {
    // Nothing is registered for the second id, so creating that encoder has to fail. The crashed
    // codec shares the working id on purpose: it would pass if tried, so only its mark can keep it
    // out.
    const GUID encoderId = TestClassId(41), missingId = TestClassId(42);
    CAudioCodecInfo* good = mAudio.Add("Good", "Good device");
    CAudioCodecInfo* missing = mAudio.Add("Missing", "Missing device");
    CAudioCodecInfo* crashed = mAudio.Add("Crashed", "Crashed device");
    for (CAudioCodecInfo* codec : {good, missing, crashed}) {
        codec->Activate(true);
        codec->SetLoad(true);
    }
    good->SetId(encoderId);
    missing->SetId(missingId);
    crashed->SetId(encoderId);
    GUID accepting, refusing;
    ASSERT_TRUE(TwoCandidateMuxes(true, good, accepting, refusing));

    CEncoderFactory encoder(encoderId, true,
                            [](const CMediaType& type) { return type.majortype == MEDIATYPE_Audio; },
                            {TestAudioType(22050, 1, 16), TestAudioType(44100, 2, 16)});
    // The registrations are locals and must outlive TestCodecs, which creates the filters through
    // them.
    CTestClassRegistration takes(accepting, [] { return MakeMux(true); });
    CTestClassRegistration refuses(refusing, [] { return MakeMux(false); });

    // A fresh machine has no folder for the marks yet: the tester makes it,
    // or no mark would reach the disk.
    ASSERT_FALSE(Exists(std::string(UTestMarks::GetMarksFile(UTestMarks::kCodecsFile))));
    CAudioCompressorTestAdministrator2 tester(true);
    tester.SetPrompt(false);
    ASSERT_TRUE(tester.PrepareCodecs());
    // All three are selected because no mark exists yet. The one written next can therefore only
    // be noticed by TestCodecs, which has to read the marks again before each codec.
    EXPECT_EQ(3, tester.GetItems().GetItemCount());
    // An earlier run died while trying this one after the selection was made.
    WritePrivateProfileStringA("Crashed", UTestMarks::kBlockedKey, "1",
                               UTestMarks::GetMarksFile(UTestMarks::kCodecsFile));
    CReloadCounter reloads;
    mAudio.AddListener(&reloads);
    tester.TestCodecs();
    // The listener is a local object, so it has to leave the list before the test ends.
    mAudio.RemoveListener(&reloads);

    EXPECT_EQ(1, reloads.count) << "the list is told it changed as a whole";
    EXPECT_EQ(nullptr, tester.GetGraph()) << "the graph goes with the run";
    // The codec that could not be made and the blocked one count as well, so the progress ends at
    // 3 of 3.
    EXPECT_EQ(3, tester.GetTestedCount());
    EXPECT_DOUBLE_EQ(1.0, tester.GetProgress());

    EXPECT_TRUE(good->IsActivated());
    EXPECT_TRUE(good->GetTested());
    // A mark of "0" after the run shows that the codec was released again; one left at "1" would
    // keep it out of the next selection.
    EXPECT_EQ("0", MarkOf("Good"));
    EXPECT_NE(nullptr, good->Find(22050u)) << "the encoder's output types become its settings";
    EXPECT_NE(nullptr, good->Find(44100u));
    CFormatTypes& formats = CFormatTypes::sFormatTypes();
    // The two counters guard against an empty loop, which would pass without having checked a
    // format of either kind.
    int accepted = 0, refused = 0;
    for (int i = 0; i < formats.GetFileTypeCount(); ++i) {
        CFormatType* format = formats.GetFileType(i);
        if (!format->AllowInterface(kInterfaceAudio))
            continue;
        if (format->GetMuxId() == accepting) {
            // The cast reaches the base class's lookup by format, as Find on the audio codec looks
            // up a sample rate.
            ASSERT_NE(nullptr, static_cast<CCodecInfo*>(good)->Find(format->GetSplitterType()))
                << format->GetSplitterType();
            EXPECT_TRUE(good->IsSupported(format->GetSplitterType()));
            ++accepted;
        } else if (format->GetMuxId() == refusing) {
            // The record must exist before its value means anything: no support recorded is a
            // result, while no record leaves the format open.
            ASSERT_NE(nullptr, static_cast<CCodecInfo*>(good)->Find(format->GetSplitterType()))
                << format->GetSplitterType();
            EXPECT_FALSE(good->IsSupported(format->GetSplitterType()));
            ++refused;
        }
    }
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);

    EXPECT_FALSE(missing->IsActivated()) << "a compressor that cannot be made is switched off";
    EXPECT_FALSE(missing->GetTested());
    // The mark is "0" and not "none", so it was written and cleared for this codec too, although
    // its encoder was never made.
    EXPECT_EQ("0", MarkOf("Missing"));
    EXPECT_EQ(0, static_cast<CCodecInfo*>(missing)->GetMuxInfoCount());

    EXPECT_FALSE(crashed->GetTested()) << "a blocked codec is never tried";
    EXPECT_TRUE(crashed->IsActivated());
    EXPECT_EQ(0, crashed->GetSampleRateCount());
    EXPECT_EQ("1", MarkOf("Crashed"));
}

// The block-size probe takes the first alignment probe the encoder accepts;
// an encoder that takes none is given the usual frame sizes instead.
TEST_F(CompressorTestRunTest, VideoProbeRecordsBlockSizeOrFrameSizes) {
    // Each row gives the encoder's rule and the result expected: 321 % 64 is 1 for the encoder
    // that takes any frame, and 32 for the one that needs multiples of 32. For 64 neither a block
    // size nor a frame size is recorded. The last encoder takes any width but no square frame; it
    // fails every alignment probe and gets the 15 frame sizes.
    struct Case {
        const char* name;
        LONG multiple;
        bool square;
        int blockSize;
        int sizes;
    } cases[] = {
        {"Any", 1, true, 321 % 64, 0},
        {"By 32", 32, true, 32, 0},
        {"By 64", 64, true, 0, 0},
        {"Broadcast", 1, false, 0, 15},
    };
    // The ids run from 50 to 53 in table order. The second loop restarts at 50 and walks the same
    // table, so each encoder is served under its own codec's id.
    int n = 50;
    for (const Case& c : cases) {
        CVideoCodecInfo* codec = mVideo.Add(c.name, c.name);
        codec->Activate(true);
        codec->SetLoad(true);
        codec->SetId(TestClassId(n++));
    }
    // Each codec is run alone, with its own encoder served.
    n = 50;
    for (const Case& c : cases) {
        const GUID id = TestClassId(n++);
        CVideoCodecInfo* codec = static_cast<CVideoCodecInfo*>(mVideo.Find(c.name, c.name));
        ASSERT_NE(nullptr, codec);
        // The encoder is served for this pass only, which is why the codecs still to come must be
        // taken out of the selection.
        CEncoderFactory encoder(id, false, Widths(c.multiple, c.square),
                                {TestVideoType(kColorRgb24, 320, 240)});
        // A new tester selects afresh on each pass: codecs already tested drop out by themselves,
        // and later ones are still in.
        CVideoCompressorTestAdministrator2 tester(true);
        tester.SetPrompt(false);
        ASSERT_TRUE(tester.PrepareCodecs());
        // Only this codec: the others were run already or come later.
        for (int i = tester.GetItems().GetItemCount() - 1; i >= 0; --i)
            if (tester.GetItems().GetItem(i) != codec)
                tester.GetItems().Remove(tester.GetItems().GetItem(i));
        tester.TestCodecs();

        EXPECT_TRUE(codec->GetTested()) << c.name;
        EXPECT_EQ(c.blockSize, codec->GetBlockSize()) << c.name;
        EXPECT_EQ(c.sizes, codec->GetSizeCount()) << c.name;
        EXPECT_FALSE(codec->GetHasAbout()) << c.name;
        EXPECT_EQ("0", MarkOf(c.name));
    }
    CVideoCodecInfo* broadcast = static_cast<CVideoCodecInfo*>(mVideo.Find("Broadcast", "Broadcast"));
    // 720 x 576 is not square, so this encoder accepts it and the size is recorded.
    EXPECT_NE(nullptr, broadcast->FindResolution(720, 576));
    EXPECT_EQ(nullptr, broadcast->FindResolution(480, 480)) << "the square one was refused";
}
