// Size estimates and output file names kept current by their monitors.
#include "encodingui/conversion/decisions/CEstimateSizeMonitors.h"
#include "encodingui/conversion/decisions/CFileNameMonitors.h"
#include "encodingui/conversion/decisions/UEstimateSize.h"
#include "encodingui/conversion/decisions/tests/UTestMediaFiles.h"
#include "encodingui/conversion/decisions/tests/UTestWmProfiles.h"
#include "encodingui/settings/output/tests/UTestCodecSystem.h"
#include "mediadata/CAudioCdTrack2.h"
#include "mediadata/CMediaBatch2.h"
#include "mediadata/CMediaOutput2.h"
#include "mediadata/CSaveFile2.h"
#include "platform/gtest/WineGTest.h"

namespace {

const STestVideo kVga = {640, 480, 25.0, 4.0 / 3.0};
const STestAudio kCdAudio = {44100, 2, 16};

// Gives the tests an output of 616000 for video plus 96000 for audio, together 712000 bits per
// second. Automatic audio is off, so the stored 96000 counts, and encoder control 32 is one whose
// bit rate can be estimated. The codec system supplies the type and codec lists that GetBitrate
// looks up.
class EstimateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UTestCodecSystem::Start(); }
    void SetUp() override {
        output.SetSplitterType(static_cast<ESplitterType>(2022));
        output.GetVideoOutput().SetEncoderControl(32);
        output.GetVideoOutput().SetBitrate(616000);
        output.GetAudioOutput().SetAutoSettings(false);
        output.GetAudioOutput().SetBitrate(96000);
        output.GetAudioOutput().SetDisplayName("AAC");
    }
    CMediaOutput2 output;
};

// One output serves three files, and the share of a track that a file lacks drops out although the
// output still wants it. A null file stands for one with both tracks.
TEST_F(EstimateTest, TheBitrateCountsTheTracksTheFileHasAndTheOutputWants) {
    CMediaFile2 both, videoOnly, audioOnly;
    UTestMediaFiles::Fill(both, "Z:\\a.avi", 60, &kVga, &kCdAudio);
    UTestMediaFiles::Fill(videoOnly, "Z:\\b.avi", 60, &kVga, nullptr);
    UTestMediaFiles::Fill(audioOnly, "Z:\\c.wav", 60, nullptr, &kCdAudio);
    EXPECT_EQ(712000u, UEstimateSize::GetBitrate(&both, &output));
    EXPECT_EQ(616000u, UEstimateSize::GetBitrate(&videoOnly, &output));
    EXPECT_EQ(96000u, UEstimateSize::GetBitrate(&audioOnly, &output));
    EXPECT_EQ(712000u, UEstimateSize::GetBitrate(nullptr, &output));
    EXPECT_EQ(0u, UEstimateSize::GetBitrate(&both, nullptr));

    // 60 s × 616000 ÷ 8000 = 4620.
    UEstimateSize::EstimateSize(&videoOnly, &output);
    EXPECT_EQ(4620u, videoOnly.GetEstimatedSize());
    // Rounded half up: 0.5 KB.
    EXPECT_EQ(1u, UEstimateSize::ToKilobytes(0.5, 8000));
    // 0.49 KB plus the half is 0.99, cut to 0.
    EXPECT_EQ(0u, UEstimateSize::ToKilobytes(0.49, 8000));
}

// 3 contains the accepted 2, and 128 is the next power of two after 64, yet neither passes. The
// result is 0 rather than the 96000 of the audio.
TEST_F(EstimateTest, AVideoEncoderControlWithoutABitrateGivesNoEstimateAtAll) {
    CMediaFile2 file;
    UTestMediaFiles::Fill(file, "Z:\\a.avi", 60, &kVga, &kCdAudio);
    for (LONG control : {0L, 1L, 3L, 128L}) {
        output.GetVideoOutput().SetEncoderControl(control);
        EXPECT_EQ(0u, UEstimateSize::GetBitrate(&file, &output)) << control;
    }
    output.GetVideoOutput().SetEncoderControl(1);
    // Unwanted video skips the control check, so the audio is counted again.
    output.SetWantsVideo(false);
    EXPECT_EQ(96000u, UEstimateSize::GetBitrate(&file, &output));
}

TEST_F(EstimateTest, AutomaticAudioTakesTheCodecsBestFitForTheSelectedTrack) {
    CMediaFile2 file;
    UTestMediaFiles::Fill(file, "Z:\\a.avi", 60, &kVga, &kCdAudio);
    // From here the stored 96000 is ignored and the rate comes from the codec.
    output.GetAudioOutput().SetAutoSettings(true);
    output.GetAudioOutput().SetQuality(0);
    // The lowest offer of 44.1 kHz stereo.
    EXPECT_EQ(616000u + 64000u, UEstimateSize::GetBitrate(&file, &output));
    // An unknown codec, or no file to take a track from, adds 0 for the audio but keeps the
    // video's 616000.
    output.GetAudioOutput().SetDisplayName("No Such Codec");
    EXPECT_EQ(616000u, UEstimateSize::GetBitrate(&file, &output));
    EXPECT_EQ(616000u, UEstimateSize::GetBitrate(nullptr, &output));
}

// The order of the steps counts: the first check needs the global profile list to be null, so
// Install comes after it, and Uninstall at the end restores that state for the tests that follow.
TEST_F(EstimateTest, AWindowsMediaProfileTypeTakesTheProfilesBitrateAlone) {
    CMediaFile2 file;
    UTestMediaFiles::Fill(file, "Z:\\a.avi", 60, &kVga, &kCdAudio);
    output.SetSplitterType(static_cast<ESplitterType>(250));
    output.GetWmOutput().SetVersion(9);
    output.GetWmOutput().SetProfile("Video 300k");
    // Without the profile list.
    EXPECT_EQ(0u, UEstimateSize::GetBitrate(&file, &output));
    UTestWmProfiles::Install(9, "Video 300k", 300000);
    EXPECT_EQ(300000u, UEstimateSize::GetBitrate(&file, &output));
    // Even when the video settings alone would give no estimate.
    output.GetVideoOutput().SetEncoderControl(1);
    EXPECT_EQ(300000u, UEstimateSize::GetBitrate(&file, &output));
    output.GetWmOutput().SetProfile("Gone");
    EXPECT_EQ(0u, UEstimateSize::GetBitrate(&file, &output));
    // The right name under a version that is not in the list: both must match.
    output.GetWmOutput().SetProfile("Video 300k");
    output.GetWmOutput().SetVersion(8);
    EXPECT_EQ(0u, UEstimateSize::GetBitrate(&file, &output));
    UTestWmProfiles::Uninstall();
}

TEST_F(EstimateTest, AnUnknownOutputTypeHasNoBitrate) {
    // No format type is found for 12345, which gives 0 although the tracks have usable bit rates.
    output.SetSplitterType(static_cast<ESplitterType>(12345));
    EXPECT_EQ(0u, UEstimateSize::GetBitrate(nullptr, &output));
}

// Follows one batch through changes to its shared output. Attaching the batch leaves the files as
// they are; estimates appear when the output changes or a file is added, and stop when the batch
// is taken away.
TEST_F(EstimateTest, TheBatchMonitorFollowsTheOutputAndNewFiles) {
    CFileBatch2 batch;
    CMediaOutput2& shared = batch.GetMediaOutput();
    shared = output;
    CMediaFile2* first = new CMediaFile2;
    UTestMediaFiles::Fill(*first, "Z:\\a.avi", 60, &kVga, &kCdAudio);
    batch.GetMediaList().AddFile(first);

    CFileBatchEstimateSizeMonitor monitor;
    monitor.SetFileBatch(&batch);
    // Setting the batch estimates nothing by itself.
    EXPECT_EQ(0u, first->GetEstimatedSize());

    // 304000 + 96000 over 60 s give 3000.
    shared.GetVideoOutput().SetBitrate(304000);
    EXPECT_EQ(3000u, first->GetEstimatedSize());
    // With automatic audio off, the sample rate does not enter the estimate; 304000 + 64000 give
    // 2760.
    shared.GetAudioOutput().GetAudioInfo().SetSampleRate(24000);
    shared.GetAudioOutput().SetBitrate(64000);
    EXPECT_EQ(2760u, first->GetEstimatedSize());

    CMediaFile2* second = new CMediaFile2;
    UTestMediaFiles::Fill(*second, "Z:\\b.avi", 30, &kVga, &kCdAudio);
    // Half the duration at the same rates gives half of 2760, without another change to the
    // output.
    batch.GetMediaList().AddFile(second);
    EXPECT_EQ(1380u, second->GetEstimatedSize());

    monitor.SetFileBatch(nullptr);
    // The estimate would become 5100 if the monitor still listened.
    shared.GetVideoOutput().SetBitrate(616000);
    EXPECT_EQ(2760u, first->GetEstimatedSize());
}

// The inner scope destroys the output while the monitor is attached to it. The monitor must drop
// its pointer, and Update must then cope with having no output.
TEST_F(EstimateTest, AMonitorForgetsAnOutputThatIsDestroyed) {
    CMediaBatchEstimateSizeMonitor monitor;
    {
        CMediaOutput2 shortLived;
        monitor.SetMediaOutput(&shortLived);
    }
    EXPECT_EQ(nullptr, monitor.GetMediaOutput());
    monitor.Update();
}

class NameMonitorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UTestCodecSystem::Start(); }
};

TEST_F(NameMonitorTest, AnItemWithoutOutputNameIsNamedAfterItsInputOnce) {
    CMediaFile2 input;
    CMediaOutput2 output;
    input.GetFilePath().SetFilePath("Z:\\clips\\clip.avi");
    CMediaConversionFileNameMonitor monitor;
    monitor.SetInput(&input);
    monitor.SetOutput(&output);
    EXPECT_EQ(&output.GetRealOutput(), monitor.GetRealOutput());
    // The type is set after both sides are attached, so the change itself has to produce the name.
    output.SetSplitterType(static_cast<ESplitterType>(2022));
    EXPECT_STREQ("clip.mp4", input.GetOutputFile().GetFilePath());
    // Named once: another type keeps the name.
    output.SetSplitterType(static_cast<ESplitterType>(100));
    EXPECT_STREQ("clip.mp4", input.GetOutputFile().GetFilePath());
}

// The clash is found without regard to case and solved with a 2 before the extension. The names
// carry no folder.
TEST_F(NameMonitorTest, AnOutputNameIsNeverTheInputsOwnName) {
    struct {
        const char* input;
        const char* output;
    } cases[] = {{"Z:\\clips\\clip.mp4", "clip 2.mp4"},
                 {"Z:\\clips\\CLIP.MP4", "CLIP 2.mp4"},
                 {"Z:\\clips\\clip.avi", "clip.mp4"}};
    for (const auto& c : cases) {
        CMediaFile2 input;
        CMediaOutput2 output;
        output.SetSplitterType(static_cast<ESplitterType>(2022));
        input.GetFilePath().SetFilePath(c.input);
        CMediaConversionFileNameMonitor monitor;
        monitor.SetInput(&input);
        monitor.SetOutput(&output);
        monitor.Update();
        EXPECT_STREQ(c.output, input.GetOutputFile().GetFilePath()) << c.input;

        // The input already has its name here, and the batch monitor must end with the same one,
        // not count up to 3.
        CMediaBatchFileNameMonitor batch(false);
        CPersistList files(false);
        files.Add(&input);
        batch.SetOutputType(&output);
        batch.SetFiles(&files);
        EXPECT_STREQ(c.output, input.GetOutputFile().GetFilePath()) << c.input;
        // The list is destroyed before the batch monitor and the input, so it is detached and
        // emptied while they still exist.
        batch.SetFiles(nullptr);
        files.Remove(&input);
    }
}

TEST_F(NameMonitorTest, ASaveFileKeepsItsFolderAndTakesTheTypesExtension) {
    CMediaOutput2 output;
    CSaveFile2 file;
    CMediaOutputFileNameMonitor monitor(false);
    monitor.SetOutputType(&output);
    monitor.SetFile(&file);
    output.SetSplitterType(static_cast<ESplitterType>(2022));
    // With no path yet, a change of type has nothing to give an extension to.
    EXPECT_TRUE(file.GetFilePath().IsEmpty());
    file.SetFilePath("Z:\\out\\movie.mov");
    output.SetSplitterType(static_cast<ESplitterType>(100));
    EXPECT_STREQ("Z:\\out\\movie.avi", file.GetFilePath());
}

// Track numbers are stored from 0, so the name shows the number plus 1. Eleven tracks cover the
// step from 09 to 10.
TEST_F(NameMonitorTest, CdTracksAreNumberedFromOneWithTwoDigits) {
    CMediaOutput2 output;
    output.SetSplitterType(static_cast<ESplitterType>(500));
    CPersistList tracks(true);
    for (int i = 0; i < 11; ++i) {
        CAudioCdTrack2* track = new CAudioCdTrack2;
        track->SetTrackNumber(static_cast<unsigned char>(i));
        tracks.Add(track);
    }
    CCdTracksFileNameMonitor monitor;
    monitor.SetOutputType(&output);
    monitor.SetFiles(&tracks);
    auto name = [&](int i) {
        return static_cast<CAudioCdTrack2*>(tracks.GetAt(i))->GetOutputFile().GetFilePath();
    };
    EXPECT_STREQ("track01.wav", name(0));
    EXPECT_STREQ("track09.wav", name(8));
    EXPECT_STREQ("track10.wav", name(9));
    EXPECT_STREQ("track11.wav", name(10));
    monitor.SetFiles(nullptr);
}

} // namespace
