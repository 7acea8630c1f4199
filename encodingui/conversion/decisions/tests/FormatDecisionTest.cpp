// The handheld's and the iPod's format decisions on the product's codec
// lists, with the size estimate they leave in the item.
#include "encodingui/conversion/decisions/CPspFormatDecision.h"
#include "encodingui/conversion/decisions/CiPodFormatDecision.h"
#include "encodingui/conversion/decisions/tests/UTestMediaFiles.h"
#include "encodingui/settings/output/tests/UTestCodecSystem.h"
#include "graphengine/registries/CQuilloVideoSetting.h"
#include "mediadata/CMediaOutput2.h"
#include "mediadata/CPspConversion.h"
#include "platform/gtest/WineGTest.h"

#include <cmath>

namespace {

const STestVideo kVga = {640, 480, 25.0, 4.0 / 3.0};
const STestAudio kCdAudio = {44100, 2, 16};

class PspDecisionTest : public ::testing::Test {
protected:
    // The controllers find the codec lists when they are made.
    static void SetUpTestSuite() { UTestCodecSystem::Start(); }
    // The sequence is static, so without this reset the expected numbers would depend on which
    // tests ran before. Starting from 0, the first name is M4V10000.MP4.
    void SetUp() override { CPspConversion::sSequence = 0; }
    CMediaOutput2 output;
    CMediaFile2 input;
    CPspFormatDecision decision;
};

// 768000 less 128000 leaves 640000, so the quality's own 616000 wins. 400000 leaves 272000, which
// wins instead. 160000 less 160000 leaves 0, and the lower bound of 2664 holds.
TEST(PspBitrateTest, QualityMaximumAndAudioGiveTheVideoBitrate) {
    struct {
        unsigned char quality;
        ULONG maximum;
        ULONG audio;
        ULONG video;
    } cases[] = {
        {75, 768000, 128000, 616000}, // the upper bound
        {75, 400000, 128000, 272000}, // maximum less audio
        {5, 160000, 160000, 2664},    // the lower bound
        {100, 768000, 0, 768000},
        {75, 160000, 200000, 616000}, // audio above the maximum wraps to the upper bound
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.video, CPspFormatDecision::GetVideoBitrate(c.quality, 29.97, c.maximum, c.audio))
            << static_cast<int>(c.quality) << " " << c.maximum << " " << c.audio;
    // A third of 160000 at 30 frames per second and quality 100.
    EXPECT_EQ(53333u, CFormatDecision::BoundBitrate(900000, 53333, 160000, 160000));
}

// Size, frame rate and sample rate are the handheld's and not the input's: 640 × 480 at 25 frames
// becomes 320 × 240 at 29.97, and 44100 Hz becomes 24000.
TEST_F(PspDecisionTest, AClipBecomesMpeg4AndAacAtTheHandheldsFormat) {
    UTestMediaFiles::Fill(input, "Z:\\clips\\holiday.avi", 60.0, &kVga, &kCdAudio);
    decision.SetFormat(&input, &output, true);

    EXPECT_EQ(2022, static_cast<LONG>(output.GetSplitterType()));
    EXPECT_TRUE(output.GetWantsVideo());
    EXPECT_TRUE(output.GetWantsAudio());
    CAudioOutput2& audio = output.GetAudioOutput();
    // Off, so that the size estimate takes the bit rate stored here and does not ask the codec
    // again.
    EXPECT_FALSE(audio.GetAutoSettings());
    EXPECT_STREQ("AAC", audio.GetDisplayName());
    EXPECT_EQ(24000u, audio.GetAudioInfo().GetSampleRate());
    EXPECT_EQ(2, audio.GetAudioInfo().GetChannel());
    EXPECT_EQ(16, audio.GetAudioInfo().GetBitsPerSample());
    // Quality 75 of 40000 ... 112000 for 24 kHz stereo.
    EXPECT_EQ(96000u, audio.GetBitrate());

    CVideoOutput2& video = output.GetVideoOutput();
    EXPECT_STREQ("MPEG-4", video.GetDisplayName());
    // Stays at 100; the quality setting acts through the bit rate.
    EXPECT_EQ(100, video.GetQuality());
    EXPECT_FALSE(video.GetKeepSize());
    EXPECT_FALSE(video.GetKeepFrameRate());
    EXPECT_EQ(320, video.GetVideoInfo().GetWidth());
    EXPECT_EQ(240, video.GetVideoInfo().GetHeight());
    EXPECT_DOUBLE_EQ(29.97, video.GetVideoInfo().GetFrameRate());
    EXPECT_EQ(616000u, video.GetBitrate());
    EXPECT_DOUBLE_EQ(4.0 / 3.0, input.GetSelectedVideo()->GetAspectRatio().GetOutput());

    EXPECT_STREQ("M4V10000.MP4", input.GetOutputFile().GetFilePath());
    // 60 s of 616000 + 96000 bits per second.
    EXPECT_EQ(5340u, input.GetEstimatedSize());
}

// Resetting the wants turns audio off for a file without an audio track, and the estimate is 60 s
// × 616000 ÷ 8000 = 4620.
TEST_F(PspDecisionTest, AVideoOnlyClipWantsNoAudioAndIsEstimatedOnTheVideoAlone) {
    UTestMediaFiles::Fill(input, "Z:\\clips\\silent.avi", 60.0, &kVga, nullptr);
    decision.SetFormat(&input, &output, true);
    EXPECT_FALSE(output.GetWantsAudio());
    EXPECT_TRUE(output.GetWantsVideo());
    EXPECT_EQ(616000u, output.GetVideoOutput().GetBitrate());
    EXPECT_EQ(4620u, input.GetEstimatedSize());
}

// The sequence is shared by the files. A second decision on the same file does not reuse its first
// number, even when the wants are not reset.
TEST_F(PspDecisionTest, EveryDecisionTakesTheNextNumber) {
    CMediaFile2 second;
    CMediaOutput2 secondOutput;
    UTestMediaFiles::Fill(input, "Z:\\clips\\a.avi", 10.0, &kVga, &kCdAudio);
    UTestMediaFiles::Fill(second, "Z:\\clips\\b.avi", 10.0, &kVga, &kCdAudio);
    decision.SetFormat(&input, &output, true);
    decision.SetFormat(&second, &secondOutput, true);
    EXPECT_STREQ("M4V10000.MP4", input.GetOutputFile().GetFilePath());
    EXPECT_STREQ("M4V10001.MP4", second.GetOutputFile().GetFilePath());
    // Again on the same item, nothing else changed: a new number.
    decision.SetFormat(&input, &output, false);
    EXPECT_STREQ("M4V10002.MP4", input.GetOutputFile().GetFilePath());
}

// The number 10000 would give the input's own name, differing in case alone, so it is passed over
// and 10001 is taken.
TEST_F(PspDecisionTest, AMovieTakenBackFromTheHandheldIsNotNamedAfterItself) {
    UTestMediaFiles::Fill(input, "Z:\\stick\\MP_ROOT\\100MNV01\\m4v10000.mp4", 10.0, &kVga, &kCdAudio);
    decision.SetFormat(&input, &output, true);
    EXPECT_STREQ("M4V10001.MP4", input.GetOutputFile().GetFilePath());
}

TEST_F(PspDecisionTest, TheProductSettingsGiveQualityAndMaximum) {
    // Constructing the settings makes them the global ones that the decision reads; the assertion
    // ends the test at once if that does not hold.
    CQuilloVideoSetting settings;
    ASSERT_EQ(&settings, CQuilloVideoSetting::sSettings);
    settings.GetPsp().SetQuality(75);
    settings.GetPsp().SetMaxBitrate(400000);
    UTestMediaFiles::Fill(input, "Z:\\clips\\holiday.avi", 60.0, &kVga, &kCdAudio);
    decision.SetFormat(&input, &output, true);
    // 400000 less 96000 of audio.
    EXPECT_EQ(304000u, output.GetVideoOutput().GetBitrate());

    settings.GetPsp().SetQuality(5);
    settings.GetPsp().SetMaxBitrate(160000);
    decision.SetFormat(&input, &output, true);
    // Quality 5 takes the codec's lowest rate for 24 kHz stereo.
    EXPECT_EQ(40000u, output.GetAudioOutput().GetBitrate());
    // The maximum of 160000 less 40000 of audio.
    EXPECT_EQ(120000u, output.GetVideoOutput().GetBitrate());
    EXPECT_EQ(5, decision.GetQuality());
}

// A null on either side must leave no trace: no type set, no name given and no sequence number
// used up.
TEST_F(PspDecisionTest, NullInputOrOutputChangesNothing) {
    decision.SetFormat(nullptr, &output, true);
    EXPECT_NE(2022, static_cast<LONG>(output.GetSplitterType()));
    decision.SetFormat(&input, nullptr, true);
    EXPECT_TRUE(input.GetOutputFile().GetFilePath().IsEmpty());
    EXPECT_EQ(0, CPspConversion::sSequence);
}

// For 4:3 the largest box is 554 × 415, made even as 554 × 414; 720 × 576 is over it and takes it
// whole, as 1920 × 1080 takes 640 × 360. The smaller inputs keep one side and have the other
// worked out: 352 × 240 becomes 352 × 264.
TEST(iPodSizeTest, TheInputSizeAndAspectGiveAnEvenPictureWithin720By480) {
    struct {
        unsigned short inWidth, inHeight;
        double aspect;
        unsigned short width, height;
    } cases[] = {
        {720, 576, 4.0 / 3.0, 554, 414}, {1920, 1080, 16.0 / 9.0, 640, 360}, {320, 240, 4.0 / 3.0, 320, 240},
        {240, 240, 4.0 / 3.0, 320, 240}, // narrower than the aspect: width from the height
        {320, 200, 4.0 / 3.0, 320, 240}, // wider: height from the width
        {352, 240, 4.0 / 3.0, 352, 264},
    };
    for (const auto& c : cases) {
        unsigned short w = 0, h = 0;
        CiPodFormatDecision::GetOutputSize(c.inWidth, c.inHeight, c.aspect, w, h);
        EXPECT_EQ(c.width, w) << c.inWidth << "x" << c.inHeight;
        EXPECT_EQ(c.height, h) << c.inWidth << "x" << c.inHeight;
    }
    // 554 × 414 at quality 100 allows 2489397, more than the 2372000 that 2500000 less 128000 of
    // audio leaves, so the maximum decides.
    EXPECT_EQ(2372000u, CiPodFormatDecision::GetVideoBitrate(100, 30, 554 * 414, 2500000, 128000));
}

TEST(iPodDecisionTest, FrameRateChannelsAndTheMonitorsOutputName) {
    // This test has no fixture, so it starts the codec system itself, before a codec is added to
    // it.
    UTestCodecSystem::Start();
    // Offers 128000 and 192000 for the iPod type 640, so the audio limit of 160000 falls between
    // them.
    CTestCodec aac(UTestCodecSystem::AddAudioCodec("AAC-LC", {640}, {{48000, 2, 16, {128000, 192000}}}));
    struct {
        double frameRate;
        double expected;
    } rates[] = {{60.0, 30.0}, {25.0, 25.0}};
    for (const auto& r : rates) {
        // New objects for each rate, so that the second pass is configured and named afresh.
        CMediaFile2 input;
        CMediaOutput2 output;
        STestVideo video = {720, 576, r.frameRate, 4.0 / 3.0};
        // Six channels must come out as two, the number the codec above is offered with.
        STestAudio surround = {48000, 6, 16};
        UTestMediaFiles::Fill(input, "Z:\\clips\\film.mkv", 10.0, &video, &surround);
        CiPodFormatDecision decision;
        decision.SetFormat(&input, &output, true);
        EXPECT_EQ(640, static_cast<LONG>(output.GetSplitterType()));
        EXPECT_DOUBLE_EQ(r.expected, output.GetVideoOutput().GetVideoInfo().GetFrameRate());
        EXPECT_EQ(554, output.GetVideoOutput().GetVideoInfo().GetWidth());
        EXPECT_EQ(414, output.GetVideoOutput().GetVideoInfo().GetHeight());
        EXPECT_EQ(2, output.GetAudioOutput().GetAudioInfo().GetChannel());
        // The best fit 192000 is above the limit: the best rate below it.
        EXPECT_EQ(128000u, output.GetAudioOutput().GetBitrate());
        EXPECT_EQ(CAspectRatioInfo2::kStretch, input.GetSelectedVideo()->GetAspectRatio().GetScaling());
        // Named by the frame's monitor after the input.
        EXPECT_STREQ("film.mp4", input.GetOutputFile().GetFilePath());
    }
}

} // namespace
