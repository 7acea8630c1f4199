/*
 * Tests what the engine's system object offers under different switches, how it stores settings,
 * and two helpers of the Windows Media system. The switches are static and decide what a system
 * sets up, so each test puts them in place before it constructs one. Most checks then read the
 * codec lists, the loaders and the static pointers while the system lives, and look again once it
 * has gone out of scope. The settings files go to redirected folders, which lets the tests check
 * exactly which files were written.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/StApplicationId.h"

#include "graphengine/codecs/CFormatTypes.h"
#include "graphengine/codecs/StffMpegLoader.h"
#include "graphengine/codecs/UCodecClasses.h"
#include "graphengine/core/CDirectShowFilter.h"
#include "graphengine/registries/UEngineRegistries.h"
#include "graphengine/registries/tests/RedirectedAppData.h"
#include "graphengine/system/CWindowsMediaSystem2.h"
#include "graphengine/system/StQuickTime.h"
#include "graphengine/system/StQuickTimeLoader.h"
#include "graphengine/system/tests/TestSubtitleRenderer.h"
#include "mfcutils/persist/CDeviceController.h"
#include "mfcutils/persist/UPersistStorage.h"

#include <set>
#include <string>

namespace {

// The values this product's executable sets before the system starts.
void SetProductSwitches() {
    // The switches are static and outlast a test, so all ten are written here, including those
    // that already have the wanted value.
    CDirectShowSystem2::sNeedsVideo = true;
    CDirectShowSystem2::sNeedsAudio = true;
    CDirectShowSystem2::sNeedsVideoCapture = false;
    CDirectShowSystem2::sNeedsPlimsa = false;
    CDirectShowSystem2::sLoadAvi = false;
    CDirectShowSystem2::sLoadQt = false;
    CDirectShowSystem2::sLoadWm = false;
    CDirectShowSystem2::sLoadRm = false;
    CDirectShowSystem2::sLoadff = true;
    CDirectShowSystem2::sCapturing = false;
}

// Also true for a folder, as only the presence of attributes is tested.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The folders are a member, so the redirection stands before SetUp runs, and each test gets a new
// set of them.
class SystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(UEngineRegistries::Initialize());
        ASSERT_TRUE(UCodecClasses::Initialize());
        SetProductSwitches();
    }
    // Undoes a switch that a test turned on, such as sLoadQt, even when one of its assertions
    // ended it early.
    void TearDown() override { SetProductSwitches(); }
    RedirectedAppData mFolders;
};

} // namespace

// What the engine offers when no executable has set anything: everything but
// the FFmpeg formats and recording. Runs first: the fixtures set the
// product's values.
TEST(CDirectShowSystem2, SwitchesStartWithTheEngineDefaults) {
    // A plain TEST on purpose: with the fixture, SetUp would have overwritten the defaults before
    // they could be read. The array copies the values, so the loop compares what stood at this
    // point.
    struct Case {
        const char* name;
        bool value;
        bool expected;
    } cases[] = {
        {"sNeedsVideo", CDirectShowSystem2::sNeedsVideo, true},
        {"sNeedsAudio", CDirectShowSystem2::sNeedsAudio, true},
        {"sNeedsVideoCapture", CDirectShowSystem2::sNeedsVideoCapture, true},
        {"sNeedsPlimsa", CDirectShowSystem2::sNeedsPlimsa, true},
        {"sLoadAvi", CDirectShowSystem2::sLoadAvi, true},
        {"sLoadQt", CDirectShowSystem2::sLoadQt, true},
        {"sLoadWm", CDirectShowSystem2::sLoadWm, true},
        {"sLoadRm", CDirectShowSystem2::sLoadRm, true},
        {"sLoadff", CDirectShowSystem2::sLoadff, false},
        {"sCapturing", CDirectShowSystem2::sCapturing, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.value) << c.name;
}

// With the product's switches the system lists the FFmpeg formats' codecs
// and nothing else: no movie services, RealMedia, Windows Media, LAME,
// devices or installed compressors.
TEST_F(SystemTest, ProductSwitchesListOnlyTheFFmpegCodecs) {
    StApplicationId product(CFormatTypes::kQuilloVideoApplicationId);
    // Cleared first, so that finding it true below shows that constructing the system set it.
    CDirectShowFilter::sPromptError = false;
    {
        CWindowsMediaSystem2 system;
        EXPECT_EQ(&system, CDirectShowSystem2::sSystem);
        EXPECT_TRUE(CDirectShowFilter::sPromptError);
        EXPECT_EQ(&system.GetVideoCodecs(), CVideoCodecsInfo::sInfo);
        EXPECT_EQ(&system.GetAudioCodecs(), CAudioCodecsInfo::sInfo);

        EXPECT_EQ(nullptr, system.GetQuickTime());
        EXPECT_EQ(nullptr, system.GetQuickTimeLoader());
        EXPECT_EQ(nullptr, StQuickTimeLoader::sLoader);
        EXPECT_EQ(0, StQuickTime::sInitialized);
        EXPECT_EQ(0, system.GetQuickTimeExport().GetTypeCount());
        EXPECT_EQ(nullptr, system.GetRealSystem());
        EXPECT_EQ(nullptr, system.GetProfileManager());
        // The names are ones a Windows Media runtime could answer; null shows that with sLoadWm
        // off the request ends without one.
        EXPECT_EQ(nullptr, system.GetVideoStream("Windows Media Video 9", 0));
        EXPECT_EQ(nullptr, system.GetAudioStream("Windows Media Audio 9", 44100, 2, 16, 128000, false));
        // The profile list itself exists even without the runtime; it just holds no versions.
        ASSERT_NE(nullptr, CWmProfilesInfo::sInfo);
        EXPECT_EQ(0, CWmProfilesInfo::sInfo->GetVersionCount());
        EXPECT_EQ(0, system.GetVideoDevices().GetDeviceInfoCount());
        EXPECT_EQ(0, system.GetAudioDevices().GetDeviceInfoCount());
        ASSERT_NE(nullptr, system.GetffMpegLoader());

        CVideoCodecsInfo& video = system.GetVideoCodecs();
        CAudioCodecsInfo& audio = system.GetAudioCodecs();
        // Sets ignore order and repeats, so the comparison below fails only for a missing or an
        // additional name.
        std::set<std::string> videoNames, audioNames;
        for (int i = 0; i < video.GetCodecInfoCount(); ++i)
            videoNames.insert(video.GetCodecInfo(i)->GetDisplayName());
        for (int i = 0; i < audio.GetCodecInfoCount(); ++i)
            audioNames.insert(audio.GetCodecInfo(i)->GetDisplayName());
        // The extra parentheses keep the macro from splitting its argument at the comma inside the
        // braces.
        EXPECT_EQ((std::set<std::string>{"MPEG-1 Video", "MPEG-4"}), videoNames);
        EXPECT_EQ((std::set<std::string>{"MPEG Audio", "AAC"}), audioNames);
        EXPECT_EQ(nullptr, audio.Find(CDirectShowSystem2::sLameDllText, "Selvane lame_enc.dll"));

        // The PSP decision's codecs.
        CCodecInfo* mpeg4 = video.FindCodec(kSplitterPspMpeg4);
        ASSERT_NE(nullptr, mpeg4);
        EXPECT_STREQ("MPEG-4", mpeg4->GetDisplayName());
        EXPECT_STREQ("ffMpeg MPEG-4 Video", mpeg4->GetDeviceName());
        EXPECT_EQ(ULONG(StffMpegLoader::kffMpeg4Video), mpeg4->GetFormat());
        EXPECT_TRUE(mpeg4->IsActivated());
        EXPECT_TRUE(mpeg4->GetVirtual());
        EXPECT_FALSE(mpeg4->GetLoad());
        // The cast holds because the codec came from the video list, whose entries are
        // CVideoCodecInfo.
        EXPECT_EQ(16, static_cast<CVideoCodecInfo*>(mpeg4)->GetBlockSize());
        // MPEG-1 Video is in the list, as the set above showed, but not for this format: the
        // lookup must match format and name together.
        EXPECT_EQ(nullptr, video.FindCodec(kSplitterPspMpeg4, "MPEG-1 Video"));
        CCodecInfo* aac = audio.FindCodec(kSplitterPspMpeg4);
        ASSERT_NE(nullptr, aac);
        EXPECT_STREQ("AAC", aac->GetDisplayName());
        EXPECT_TRUE(aac->IsActivated());
        CAudioCodecInfo* aacInfo = static_cast<CAudioCodecInfo*>(aac);
        EXPECT_GT(aacInfo->GetSampleRateCount(), 0);
        EXPECT_NE(nullptr, audio.FindCodec(kSplitterffMpeg1, "MPEG Audio"));
        EXPECT_NE(nullptr, CFormatTypes::sFormatTypes().FindFileType(kSplitterPspMpeg4));

        // A device change with capture off touches nothing.
        EXPECT_TRUE(system.ListenToMessage(CDeviceController::kDeviceChangedMessage, nullptr, nullptr));
        EXPECT_EQ(0, system.GetVideoDevices().GetDeviceInfoCount());
    }
    // Checked outside the block, as it is the system's destruction that must clear both pointers.
    EXPECT_EQ(nullptr, CDirectShowSystem2::sSystem);
    EXPECT_EQ(nullptr, StffMpegLoader::sLoader);

    // Only the three settings files were written.
    EXPECT_TRUE(Exists(mFolders.CommonFile("Preference.xml")));
    EXPECT_TRUE(Exists(mFolders.UserFile("Preference.xml")));
    EXPECT_TRUE(Exists(mFolders.UserFile("Quillo.xml")));
    // These belong to parts that are switched off, so a file here would mean that one of them had
    // run anyway.
    for (const char* file :
         {"Video Codecs.xml", "Audio Codecs.xml", "Video Devices.xml", "Audio Devices.xml", "QuickTime.xml"})
        EXPECT_FALSE(Exists(mFolders.CommonFile(file))) << file;
}

// With the movie services switched on the system starts them, lists their
// formats' codecs and reads the export presets for the services' version.
TEST_F(SystemTest, TheMovieServicesSwitchStartsTheirSide) {
    {
        // Stored without its format: the file name says which it is.
        CQuickTimeExportTypePersist stored;
        // The preset says PAL and H.263 but not which format it is for; the lookup further down
        // must find it under 3GP, which only the file name tells.
        CQtExportSettings* preset = new CQtExportSettings;
        preset->SetTvType(CQtExportSettings::kTvPal);
        preset->SetVideoCodecName("H.263");
        stored.AddExportSetting(preset);
        ASSERT_TRUE(UPersistStorage::SystemSave(stored, "QuickTime Export", "QT 3GP.xml"));
    }
    // Must come before the construction below, which is when the services are started.
    CDirectShowSystem2::sLoadQt = true;
    {
        CDirectShowSystem2 system;
        ASSERT_NE(nullptr, system.GetQuickTime());
        ASSERT_NE(nullptr, system.GetQuickTimeLoader());
        EXPECT_EQ(1, StQuickTime::sInitialized);
        // The version recorded here is no later than 7.0.2, so the codec tables are built without
        // H.264.
        EXPECT_FALSE(StQuickTime::SupportH264());
        CQuickTimeExportPersist& presets = system.GetQuickTimeExport();
        // The order is fixed too: MPEG-4, 3GP, 3G2. The checks below rely on these indexes.
        ASSERT_EQ(3, presets.GetTypeCount());
        EXPECT_EQ(kSplitterMpeg4, presets.GetType(0)->GetSplitterType());
        EXPECT_EQ(kSplitter3gp, presets.GetType(1)->GetSplitterType());
        EXPECT_EQ(kSplitter3g2, presets.GetType(2)->GetSplitterType());
        EXPECT_NE(nullptr,
                  presets.RoughFind(kSplitter3gp, CQtExportSettings::kTvPal, "H.263", "", 0, 0, 0, 0));
        // The 3GP preset must not have ended up under MPEG-4 as well.
        EXPECT_EQ(0, presets.GetType(0)->GetExportSettingCount());

        CVideoCodecsInfo& video = system.GetVideoCodecs();
        CCodecInfo* h263 = video.FindCodec(kSplitter3gp, "H.263");
        ASSERT_NE(nullptr, h263);
        // The movie, 3GP and 3G2 tables each have a codec named H.263, so the device name is what
        // proves that the 3GP one was found.
        EXPECT_STREQ("Apple H.263 for 3GPP", h263->GetDeviceName());
        EXPECT_NE(nullptr, video.FindCodec(kSplitterQuickTime, "Photo JPEG"));
        // StQtAviCodecs does have a Cinepak row, so null means that the whole table is left out
        // and not that the codec is unknown.
        EXPECT_EQ(nullptr, video.FindCodec(kSplitterAvi, "Cinepak")) << "the AVI table is not listed";
        EXPECT_NE(nullptr, system.GetAudioCodecs().FindCodec(kSplitterAiff, "IMA 4:1"));
        EXPECT_NE(nullptr, system.GetAudioCodecs().FindCodec(kSplitterMpeg4, "AAC-LC"));
        // The FFmpeg formats stay listed next to those of the movie services.
        EXPECT_NE(nullptr, video.FindCodec(kSplitterPspMpeg4, "MPEG-4"));
    }
    // Back to 0 only if the system stopped the services it had started.
    EXPECT_EQ(0, StQuickTime::sInitialized);
    EXPECT_EQ(nullptr, StQuickTimeLoader::sLoader);
    EXPECT_TRUE(Exists(mFolders.CommonFile("QuickTime.xml")));
}

// First start in an empty folder writes the defaults; the next start reads
// what the user changed.
TEST_F(SystemTest, SettingsAreWrittenAndReadBack) {
    {
        CWindowsMediaSystem2 system;
        // With nothing stored yet these are the defaults: no library path and a PSP quality of 75.
        EXPECT_STREQ("", system.GetGlobalSetting().GetLameDll().GetFilePath());
        EXPECT_EQ(75, system.GetProductSetting().GetPsp().GetQuality());
        // One change in each of the three settings objects: global, local and product. No save is
        // called, so the changes must reach the files by the time the block ends.
        system.GetGlobalSetting().GetLameDll().SetFilePath("C:\\Codecs\\lame_enc.dll");
        system.GetLocalSetting().GetMinimizeTaskBar().SetMinimize(true);
        system.GetProductSetting().GetPsp().SetQuality(60);
    }
    // Read between the two systems, so the text is what the first one left behind.
    std::string product = ReadFileText(mFolders.UserFile("Quillo.xml"));
    EXPECT_NE(std::string::npos, product.find("<psp>")) << product;
    CWindowsMediaSystem2 system;
    // The first system is gone, so the static pointer must have moved on to the second one's
    // settings.
    EXPECT_EQ(&system.GetGlobalSetting(), CGlobalSetting::sSettings);
    EXPECT_STREQ("C:\\Codecs\\lame_enc.dll", system.GetGlobalSetting().GetLameDll().GetFilePath());
    EXPECT_TRUE(system.GetLocalSetting().GetMinimizeTaskBar().GetMinimize());
    EXPECT_EQ(60, system.GetProductSetting().GetPsp().GetQuality());
}

TEST_F(SystemTest, ASecondSystemDoesNotReplaceTheFirst) {
    CDirectShowSystem2 first;
    {
        CDirectShowSystem2 second;
        // Checked while both live and again after the second is gone: it must neither take the
        // pointer over nor clear it on its way out.
        EXPECT_EQ(&first, CDirectShowSystem2::sSystem);
    }
    EXPECT_EQ(&first, CDirectShowSystem2::sSystem);
}

// The probe asks COM for the subtitle renderer on a scratch graph. This
// platform has none: the answer is false. With a renderer served under
// either class id the answer is true, and the probe creates it only once.
TEST_F(SystemTest, TheSubtitleProbeCreatesTheRendererOnceAndRemembersTheAnswer) {
    // The probe creates a COM object, so COM has to be running on this thread; CoUninitialize at
    // the end balances this call.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    // Forgets any earlier answer, so that the next call really probes.
    CDirectShowSystem2::sSupportSubtitleTested = false;
    EXPECT_FALSE(CDirectShowSystem2::SupportSubtitle());
    EXPECT_TRUE(CDirectShowSystem2::sSupportSubtitleTested);
    {
        // Remembered: a renderer that turns up later is not asked for.
        CTestSubtitleRenderer renderer;
        // The renderer is now available, yet the answer stays false and the count of 0 shows that
        // COM was not asked.
        EXPECT_FALSE(CDirectShowSystem2::SupportSubtitle());
        EXPECT_EQ(0, renderer.Created());
    }
    for (const GUID& id : {kSubtitleRendererId, kSubtitleRendererId2}) {
        // Without this the remembered answer would be returned and the renderer never created.
        CDirectShowSystem2::sSupportSubtitleTested = false;
        CTestSubtitleRenderer renderer(id);
        EXPECT_TRUE(CDirectShowSystem2::SupportSubtitle());
        // The second call must be answered from memory, which keeps the count below at 1.
        EXPECT_TRUE(CDirectShowSystem2::SupportSubtitle());
        EXPECT_EQ(1, renderer.Created());
    }
    EXPECT_TRUE(CDirectShowSystem2::SupportSubtitle()) << "the answer outlives the renderer";
    // Both statics are reset, so the test renderer's answer does not leak into later tests.
    CDirectShowSystem2::sSupportSubtitleTested = false;
    CDirectShowSystem2::sHasSubtitleFilter = false;
    CoUninitialize();
}

// Both functions are static, so no system, fixture or runtime is needed.
TEST(CWindowsMediaSystem2, VersionNumbersAndBitRateTolerance) {
    // The last two values are cast because they are none of the four known versions; they must
    // give 0.
    struct Version {
        WMT_VERSION version;
        unsigned short number;
    } versions[] = {{WMT_VER_4_0, 4},
                    {WMT_VER_7_0, 7},
                    {WMT_VER_8_0, 8},
                    {WMT_VER_9_0, 9},
                    {static_cast<WMT_VERSION>(0xA0000), 0},
                    {static_cast<WMT_VERSION>(0), 0}};
    for (const Version& v : versions)
        EXPECT_EQ(v.number, CWindowsMediaSystem2::GetVersionNumber(v.version)) << std::hex << v.version;

    // The limit of 96 is included and holds on both sides. The 128096 case also guards against a
    // plain unsigned subtraction: 128000 - 128096 would wrap to 4294967200 and be refused.
    struct Rate {
        ULONG format, asked;
        bool taken;
    } rates[] = {{128000, 128096, true},
                 {128000, 128097, false},
                 {128000, 127904, true},
                 {128000, 127903, false},
                 {128000, 128000, true}};
    for (const Rate& r : rates)
        EXPECT_EQ(r.taken, CWindowsMediaSystem2::IsWithinBitrate(r.format, r.asked)) << r.asked;
}
