/*
 * Checks how the ff_ forwarders reach FFmpeg through the bridge library of whichever loader is
 * current. The first loader alive is the current one. Its first forwarder call loads the library,
 * and when it goes the next live loader takes over. With no loader, or a library that cannot be
 * loaded, the forwarders answer with null, zero or a negative code. The current loader is shared
 * by the process, so each test's loaders must be gone before the next test starts.
 */
#include "platform/gtest/WineGTest.h"

#include "devicefilters/CMuxerTrack.h"
#include "devicefilters/CffMpegBridgeLoader.h"
#include "devicefilters/CffMuxerProfiles.h"
#include "devicefilters/tests/MediaProbe.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// The machine-wide value is shared with every test program that runs beside
// this one: it is only ever set to the build's own folder.
class BridgeLoader : public ::testing::Test {
protected:
    void SetUp() override { MediaProbe::SetBridgeLocation(MediaProbe::ProgramFolder().c_str()); }
};

// What every forwarder answers when there is no bridge to call.
void ExpectQuietFailures() {
    EXPECT_EQ(nullptr, ff_av_guess_format("psp", nullptr, nullptr));
    EXPECT_EQ(nullptr, ff_avcodec_find_encoder(AV_CODEC_ID_MPEG4));
    EXPECT_EQ(nullptr, ff_av_packet_alloc());
    AVFormatContext* context = nullptr;
    EXPECT_LT(ff_avformat_alloc_output_context2(&context, nullptr, "psp", "x.mp4"), 0);
    EXPECT_EQ(nullptr, context);
    EXPECT_LT(ff_avcodec_receive_packet(nullptr, nullptr), 0);
    // With a bridge this would be 1 * (1/2) / (1/4) = 2, and the next line's numerator 1, so the
    // zeros can only come from the fallback.
    EXPECT_EQ(0, ff_av_rescale_q(1, AVRational{1, 2}, AVRational{1, 4}));
    EXPECT_EQ(0, ff_av_d2q(0.5, 255).num);
    ff_av_free(nullptr);
}

} // namespace

TEST(BridgeLoaderPath, FolderAndFileName) {
    // 250 characters, a backslash and the 16 of the file name make 267. The expected result is an
    // empty path, not one cut short that could name another file.
    const std::string longFolder(250, 'x');
    const struct {
        const char* folder;
        const char* expected;
    } cases[] = {{nullptr, "ffmpegbridge.dll"},
                 {"", "ffmpegbridge.dll"},
                 {"C:\\x", "C:\\x\\ffmpegbridge.dll"},
                 {"C:\\x\\", "C:\\x\\\\ffmpegbridge.dll"},
                 {longFolder.c_str(), ""}};
    for (const auto& c : cases) {
        char path[CLibrary::kMaxPath];
        CffMpegBridgeLoader::MakeLibraryPath(c.folder, path);
        EXPECT_STREQ(c.expected, path) << (c.folder ? c.folder : "(null)");
    }
}

TEST_F(BridgeLoader, LoadsFromTheRegisteredFolderOnFirstUse) {
    CffMpegBridgeLoader loader;
    // Constructing the loader only settles the path. The library stays unloaded until the first
    // forwarder call below.
    EXPECT_STREQ((MediaProbe::ProgramFolder() + "\\ffmpegbridge.dll").c_str(), loader.GetFilePath());
    EXPECT_FALSE(loader.IsLoaded());
    EXPECT_EQ(&loader, CffMpegBridgeLoader::GetCurrent());

    EXPECT_NE(nullptr, ff_av_guess_format("psp", nullptr, nullptr));
    EXPECT_TRUE(loader.IsLoaded());
    // One tick of 1001/30000 s is 1001 * 90000 / 30000 = 3003 ticks of 90 kHz, so the real FFmpeg
    // arithmetic has answered.
    EXPECT_EQ(3003, ff_av_rescale_q(1, AVRational{1001, 30000}, AVRational{1, 90000}));
}

TEST_F(BridgeLoader, TheBareNameFindsTheBridgeBesideTheProgram) {
    CffMpegBridgeLoader loader;
    loader.Load(CffMpegBridgeLoader::kLibraryName);
    EXPECT_TRUE(loader.LoadLibraryA());
}

TEST_F(BridgeLoader, AMissingBridgeFailsQuietlyAndForGood) {
    CffMpegBridgeLoader loader;
    loader.Load("C:\\no bridge here\\ffmpegbridge.dll");
    EXPECT_FALSE(loader.LoadLibraryA());
    ExpectQuietFailures();
    EXPECT_FALSE(loader.LoadLibraryA());

    // The writer reports it instead of writing anything.
    std::string path = MediaProbe::TempFolder() + "qv no bridge.mp4";
    // Removes a leftover of an earlier run, so that the last check proves this writer created
    // nothing.
    DeleteFileA(path.c_str());
    CffPspMuxer writer;
    writer.SetFileName(path.c_str());
    writer.SetVideoFormat(320, 240, 1, 25, kColorI420, 4.0 / 3.0);
    writer.SetAudioFormat(24000, 2, 16);
    EXPECT_FALSE(writer.Open());
    EXPECT_NE('\0', writer.GetErrorText()[0]);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(MediaProbe::FileExists(path));
}

TEST_F(BridgeLoader, NoLiveLoaderMeansNoBridge) {
    EXPECT_EQ(nullptr, CffMpegBridgeLoader::GetCurrent());
    ExpectQuietFailures();
}

TEST_F(BridgeLoader, TheNextLoaderTakesOverWhenTheCurrentOneGoes) {
    auto first = std::make_unique<CffMpegBridgeLoader>();
    CffMpegBridgeLoader second;
    EXPECT_EQ(first.get(), CffMpegBridgeLoader::GetCurrent());
    const AVCodec* encoder = ff_avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    ASSERT_NE(nullptr, encoder);
    // A second loader stays idle while the first serves the calls. It becomes current and loads
    // only when the first is destroyed.
    EXPECT_FALSE(second.IsLoaded());

    first.reset();
    EXPECT_EQ(&second, CffMpegBridgeLoader::GetCurrent());
    EXPECT_TRUE(second.IsLoaded());
    // FFmpeg stayed loaded: what it handed out before is still valid.
    EXPECT_EQ(encoder, ff_avcodec_find_encoder(AV_CODEC_ID_MPEG4));
    EXPECT_STREQ("mpeg4", encoder->name);
}
