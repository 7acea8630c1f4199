// The output-settings controllers bound without controls, as the format
// decisions use them, on the product's codec and format system.
#include "encodingui/settings/output/CAdvTrackOutputController.h"
#include "encodingui/settings/output/CAspectRatioController.h"
#include "encodingui/settings/output/CAudioOutput2Controller.h"
#include "encodingui/settings/output/CComplexityControllers.h"
#include "encodingui/settings/output/COutputType2Controller.h"
#include "encodingui/settings/output/CSnapshotOutputController.h"
#include "encodingui/settings/output/CTvOutputTypeController.h"
#include "encodingui/settings/output/CVideoKeyFrameController.h"
#include "encodingui/settings/output/CVideoModeController.h"
#include "encodingui/settings/output/CVideoOutput2Controller.h"
#include "encodingui/settings/output/tests/UTestCodecSystem.h"
#include "mediadata/CAspectRatioInfo2.h"
#include "mediadata/CMediaOutput2.h"
#include "mfcutils/panels/CPanel.h"
#include "platform/gtest/WineGTest.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The tests bind output controllers to a CMediaOutput2 and read back what this does to the model.
// SetObject runs a controller's defaults, and from then on the controller listens to the model: a
// new format, TV type, codec name, sample rate or channel count sets off the next round of
// choices. That is why many tests just call a setter on the model and then check other values,
// without calling a controller. The format has to be set before binding if the defaults are to see
// it. Codecs come from the system that UTestCodecSystem starts in SetUp, and tests add their own
// through local CTestCodec objects. The constants are format types, cast to ESplitterType where
// the model needs one.
enum : LONG { kAvi = 100, kMpeg1 = 300, kMp3 = 350, kWav = 500, kDv = 900, kffMpeg1 = 2000, kPsp = 2022 };

// Records the notification codes of the objects it listens to, in the
// order they are sent (it is added after the controllers, so it hears each
// one first).
class CCodeRecorder : public CListener {
public:
    // Drops the sender, so the codes of several objects land in one sequence and the order between
    // the objects can be compared.
    bool Respond(LONG code, CBroadcaster*, LPARAM, LPARAM) override {
        codes.push_back(code);
        return false;
    }
    std::vector<LONG> codes;
};

// The output is a member while controllers and added codecs are locals of the test bodies. C++
// therefore destroys the controllers first, and they can still detach from a living model. One
// test below reverses this order on purpose.
class OutputDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { UTestCodecSystem::Start(); }

    CVideoOutput2& Video() { return output.GetVideoOutput(); }
    CAudioOutput2& Audio() { return output.GetAudioOutput(); }
    CVideoInfo2& VideoInfo() { return output.GetVideoOutput().GetVideoInfo(); }
    CAudioInfo2& AudioInfo() { return output.GetAudioOutput().GetAudioInfo(); }

    CMediaOutput2 output;
};

// Covers the state before any SetObject: getters answer null, zero or an empty text, and the
// working methods return without effect.
TEST_F(OutputDefaultsTest, AnUnboundControllerReportsNothingAndChangesNothing) {
    CVideoOutput2Controller video;
    CAudioOutput2Controller audio;
    EXPECT_EQ(0, static_cast<LONG>(video.GetSplitterType()));
    EXPECT_EQ(nullptr, video.GetFormat());
    EXPECT_EQ(nullptr, video.GetTvOption());
    EXPECT_EQ(nullptr, video.GetCodec());
    EXPECT_EQ(nullptr, audio.GetCodec());
    // These calls have no result to check. The test fails here if one of them uses the output it
    // does not have.
    video.Refresh();
    video.SetDefault();
    video.EnterCodec();
    video.EnterSize();
    audio.SetDefault();
    audio.EnterSampleRate();
    EXPECT_STREQ("", video.GetText());
    EXPECT_STREQ("", audio.GetText());

    // The three values are passed by reference and are unlikely as defaults, so any write by
    // FindBestFit would show. Without a codec it returns 0 and leaves them as they were.
    ULONG rate = 12345;
    unsigned short channels = 3;
    unsigned short bits = 7;
    EXPECT_EQ(0u, audio.FindBestFit(rate, channels, bits, 50));
    EXPECT_EQ(12345u, rate);
    EXPECT_EQ(3, channels);
    EXPECT_EQ(7, bits);
}

TEST_F(OutputDefaultsTest, AControllerRefusesAnObjectOfAnotherTypeAndKeepsItsBinding) {
    CVideoOutput2Controller video;
    CTvOutputTypeController tv;
    CVideoComplexityController videoComplexity;
    CAudioComplexityController audioComplexity;
    CVideoKeyFrameController keyFrame;
    CAspectRatioController aspect;
    CSnapshotOutputController snapshot;
    CAspectRatioInfo2 ratio;
    // Some controllers take the whole media output, others just one track, the snapshot part or a
    // ratio. The wrong object is a valid model object of another class, so the refusal has to come
    // from a type check and not from a null test.
    struct {
        CObjectController2* controller;
        CPersistObject* right;
        CPersistObject* wrong;
    } cases[] = {{&video, &output, &Video()},
                 {&tv, &output, &output.GetSnapshotOutput()},
                 {&videoComplexity, &Video(), &Audio()},
                 {&audioComplexity, &Audio(), &Video()},
                 {&keyFrame, &Video(), &output},
                 {&aspect, &ratio, &Video()},
                 {&snapshot, &output.GetSnapshotOutput(), &output}};
    for (auto& c : cases) {
        // The right object is bound first, because the refusal below is meant to leave an existing
        // binding in place and not merely an empty one.
        ASSERT_TRUE(c.controller->SetObject(c.right, true));
        EXPECT_FALSE(c.controller->SetObject(c.wrong, true));
        EXPECT_EQ(c.right, c.controller->GetObjectA());
    }
}

TEST_F(OutputDefaultsTest, ThePspOutputGetsMpeg4AndAacWithTheirDefaults) {
    // Setting the format before the controllers are bound lets the defaults that run inside
    // SetObject choose among the codecs of this format.
    output.SetSplitterType(kSplitterPspMpeg4);
    CVideoOutput2Controller video;
    CAudioOutput2Controller audio;
    ASSERT_TRUE(video.SetObject(&output, true));
    ASSERT_TRUE(audio.SetObject(&output, true));

    EXPECT_STREQ("MPEG-4", Video().GetDisplayName());
    EXPECT_EQ(UTestCodecSystem::FindVideoCodec(kPsp, "MPEG-4"), video.GetCodec());
    EXPECT_EQ(CVideoOutput2::kTvNone, output.GetTvType());
    // The codec lists no sizes and the format no frame rates: both stay.
    EXPECT_EQ(320, VideoInfo().GetWidth());
    EXPECT_EQ(240, VideoInfo().GetHeight());
    EXPECT_DOUBLE_EQ(29.97, VideoInfo().GetFrameRate());
    EXPECT_TRUE(Video().GetKeepSize());
    // The track's quality control is not the codec's: the codec's only mode.
    EXPECT_EQ(32, Video().GetEncoderControl());
    EXPECT_EQ(320000u, Video().GetBitrate());
    EXPECT_STREQ("MPEG-4, Original size, Original frame rate", video.GetText());

    EXPECT_STREQ("AAC", Audio().GetDisplayName());
    EXPECT_EQ(48000u, AudioInfo().GetSampleRate());
    EXPECT_EQ(2, AudioInfo().GetChannel());
    EXPECT_EQ(16, AudioInfo().GetBitsPerSample());
    // The lowest bit rate of 48 kHz stereo is the nearest to none.
    EXPECT_EQ(112000u, Audio().GetBitrate());
    // 48 kHz has a descriptive name that goes into the text. 24 kHz below has none, so its text
    // holds just the rate and the channels.
    EXPECT_STREQ("AAC, 48 khz - DVD Quality Stereo", audio.GetText());

    // An input of 24 kHz stays in the codec's offer.
    AudioInfo().SetSampleRate(24000);
    EXPECT_STREQ("AAC, 24 khz Stereo", audio.GetText());
    EXPECT_EQ(112000u, Audio().GetBitrate());
}

TEST_F(OutputDefaultsTest, AFormatWithTvOptionsSetsTheStandardsSizeRateAndAudio) {
    ASSERT_EQ(2, UTestCodecSystem::GetTvOptionCount(kDv));
    CTestCodec dvVideo(
        UTestCodecSystem::AddVideoCodec("DV Video Encoder", {kDv}, 0, 1, {{720, 480}, {720, 576}}));
    // The single bit rate is that of uncompressed sound: 48000 samples x 2 channels x 16 bits =
    // 1536000 bits per second.
    CTestCodec dvAudio(UTestCodecSystem::AddAudioCodec("PCM", {kDv}, {{48000, 2, 16, {1536000}}}));
    output.SetSplitterType(static_cast<ESplitterType>(kDv));
    // Automatic settings and 22050 Hz are both at odds with the TV option. Binding has to switch
    // the first off and move the second to 48000, which shows that the standard overrides what the
    // track held.
    Audio().SetAutoSettings(true);
    AudioInfo().SetSampleRate(22050);
    CVideoOutput2Controller video;
    CAudioOutput2Controller audio;
    ASSERT_TRUE(video.SetObject(&output, true));
    ASSERT_TRUE(audio.SetObject(&output, true));

    // No TV type was set by the test. Binding alone picks NTSC for a format that has TV options,
    // and the size and frame rate checked below follow from it.
    EXPECT_EQ(CVideoOutput2::kTvNtsc, output.GetTvType());
    EXPECT_EQ(720, VideoInfo().GetWidth());
    EXPECT_EQ(480, VideoInfo().GetHeight());
    EXPECT_DOUBLE_EQ(29.97, VideoInfo().GetFrameRate());
    // Both keep flags have to go, since with them the output would follow the input's size and
    // rate instead of the standard's.
    EXPECT_FALSE(Video().GetKeepSize());
    EXPECT_FALSE(Video().GetKeepFrameRate());
    EXPECT_TRUE(Video().GetRegulateTimecode());
    EXPECT_STREQ("DV Video Encoder, 720 x 480, 29.97 fps - NTSC", video.GetText());
    // The TV option's audio: settings specified, its last rate for one it lacks.
    EXPECT_STREQ("PCM", Audio().GetDisplayName());
    EXPECT_FALSE(Audio().GetAutoSettings());
    EXPECT_EQ(48000u, AudioInfo().GetSampleRate());

    output.SetTvType(CVideoOutput2::kTvPal);
    // The model change is enough to apply the other standard: 480 lines become 576 and 29.97
    // becomes 25 frames per second.
    EXPECT_EQ(576, VideoInfo().GetHeight());
    EXPECT_DOUBLE_EQ(25.0, VideoInfo().GetFrameRate());

    // A format without TV options takes the standard away.
    output.SetSplitterType(kSplitterPspMpeg4);
    EXPECT_EQ(CVideoOutput2::kTvNone, output.GetTvType());
    EXPECT_STREQ("MPEG-4", Video().GetDisplayName());
}

TEST_F(OutputDefaultsTest, OnlyANameWithoutAnActivatedSupportingCodecIsReplaced) {
    // The last number is the codec's encoder control. The track is expected to take over this 4
    // once the codec is in use.
    CTestCodec other(UTestCodecSystem::AddVideoCodec("Another Video", {kPsp}, 16, 4));
    output.SetSplitterType(kSplitterPspMpeg4);
    // The name is stored before binding. Its codec is activated and supports the format, so the
    // defaults keep it although MPEG-4 is also on offer.
    Video().SetDisplayName("Another Video");
    CVideoOutput2Controller video;
    ASSERT_TRUE(video.SetObject(&output, true));
    EXPECT_STREQ("Another Video", Video().GetDisplayName());
    EXPECT_EQ(4, Video().GetEncoderControl());

    // A TV type change re-runs the defaults; a valid name stays.
    output.SetTvType(CVideoOutput2::kTvPal);
    EXPECT_STREQ("Another Video", Video().GetDisplayName());

    // Deactivating a video codec does not replace its name at once; the next run of the defaults
    // does that. The codec stays deactivated to the end of the test, so the return to the PSP
    // format finds MPEG-4 and not this one.
    UTestCodecSystem::Activate(other.Get(), false);
    EXPECT_STREQ("Another Video", Video().GetDisplayName());
    output.SetSplitterType(static_cast<ESplitterType>(kffMpeg1));
    EXPECT_STREQ("MPEG-1 Video", Video().GetDisplayName());
    output.SetSplitterType(kSplitterPspMpeg4);
    // "MPEG-1 Video" does not support 2022: the first activated codec does.
    EXPECT_STREQ("MPEG-4", Video().GetDisplayName());
    EXPECT_EQ(32, Video().GetEncoderControl());
}

// Here the model dies before its controllers. Each must let go of the output and also of the
// pointers to the parts inside it, such as the track and the video info, because these are
// destroyed along with it.
TEST_F(OutputDefaultsTest, ADestroyedOutputUnbindsEveryController) {
    auto doomed = std::make_unique<CMediaOutput2>();
    doomed->SetSplitterType(kSplitterPspMpeg4);
    CVideoOutput2Controller video;
    CAudioOutput2Controller audio;
    CVideoModeController mode;
    CAdvVideoOutputController advVideo;
    CTvOutputTypeController tv;
    CObjectController2* controllers[] = {&video, &audio, &mode, &advVideo, &tv};
    for (CObjectController2* c : controllers)
        ASSERT_TRUE(c->SetObject(doomed.get(), true));
    // Kept out of the array because it is bound to the video track and not to the whole output, so
    // it must notice the end of a part.
    CVideoKeyFrameController keyFrame;
    ASSERT_TRUE(keyFrame.SetObject(&doomed->GetVideoOutput(), true));

    doomed.reset();
    for (CObjectController2* c : controllers)
        EXPECT_EQ(nullptr, c->GetObjectA());
    EXPECT_EQ(nullptr, keyFrame.GetObjectA());
    EXPECT_EQ(nullptr, video.GetTrack());
    EXPECT_EQ(nullptr, video.GetVideoInfo());
    EXPECT_EQ(nullptr, audio.GetAudioInfo());
    EXPECT_EQ(nullptr, mode.GetTrack());
    EXPECT_EQ(nullptr, advVideo.GetTrack());
    // Later work on them touches nothing.
    for (CObjectController2* c : controllers) {
        // From here to the end nothing is compared. The calls pass if they run without using the
        // destroyed model.
        c->SetDefault();
        c->Refresh();
    }
    video.EnterWidth();
    audio.EnterChannel();
    mode.EnterBitrateByEdit();
    keyFrame.EnterKeyFrame();
}

TEST_F(OutputDefaultsTest, ACopiedControllerWorksOnTheSameOutputAndLeavesTheOriginalBound) {
    output.SetSplitterType(kSplitterPspMpeg4);
    CAudioOutput2Controller audio;
    ASSERT_TRUE(audio.SetObject(&output, true));
    {
        // The inner scope ends the copy's life while the original is still bound, so the later
        // checks show that destroying a copy does not detach the original.
        CAudioOutput2Controller copy(audio);
        EXPECT_EQ(&output, copy.GetObjectA());
        EXPECT_EQ(audio.GetTrack(), copy.GetTrack());
        EXPECT_EQ(audio.GetAudioInfo(), copy.GetAudioInfo());
        ULONG rate = 23500;
        unsigned short channels = 2;
        unsigned short bits = 16;
        copy.FindBestFit(rate, channels, bits, 50);
        // The codec offers 22050 and 24000 around the requested 23500. They are 1450 and 500 away,
        // so 24000 wins.
        EXPECT_EQ(24000u, rate);
    }
    // The original still follows the audio settings.
    AudioInfo().SetChannel(1);
    EXPECT_EQ(112000u, Audio().GetBitrate());
    // 48 kHz mono still offers 112000, so the bit rate stayed in the step before. 16 kHz mono does
    // not, and the original controller lowers it to 40000.
    AudioInfo().SetSampleRate(16000);
    EXPECT_EQ(40000u, Audio().GetBitrate());
}

TEST_F(OutputDefaultsTest, ACodecOfferingOnly44100MovesRateChannelsBitsAndBitRate) {
    // The codec has a single combination of rate, channels and width, so switching to it forces
    // each level that differs to move.
    CTestCodec only44k(
        UTestCodecSystem::AddAudioCodec("Test 44k", {kPsp}, {{44100, 2, 16, {96000, 128000, 192000}}}));
    output.SetSplitterType(kSplitterPspMpeg4);
    CAudioOutput2Controller audio;
    ASSERT_TRUE(audio.SetObject(&output, true));
    ASSERT_STREQ("AAC", Audio().GetDisplayName());
    // The track is taken away from the new codec's settings while AAC is still in use. AAC accepts
    // 22050 Hz mono, as the two ASSERT lines confirm, so the later changes can be put down to the
    // codec switch.
    AudioInfo().SetSampleRate(22050);
    AudioInfo().SetChannel(1);
    Audio().SetBitrate(100000);
    ASSERT_EQ(22050u, AudioInfo().GetSampleRate());
    ASSERT_EQ(1, AudioInfo().GetChannel());

    // Attached after the preparation above, so it hears nothing but the switch. It listens to the
    // track and to its audio info because the levels are stored in both.
    CCodeRecorder recorder;
    Audio().AddListener(&recorder);
    AudioInfo().AddListener(&recorder);
    Audio().SetDisplayName("Test 44k");

    EXPECT_EQ(44100u, AudioInfo().GetSampleRate());
    EXPECT_EQ(2, AudioInfo().GetChannel());
    EXPECT_EQ(16, AudioInfo().GetBitsPerSample());
    // Of 96000, 128000 and 192000 the first is the nearest to the 100000 set above: 4000 away
    // against 28000 and 92000.
    EXPECT_EQ(96000u, Audio().GetBitrate());
    // The name, then each level in turn; the width was already the codec's.
    std::vector<LONG> expected = {'tkoq', 'aif3', 'aif4', 'tkos'};
    // Comparing the whole list also rules out a level that is written twice on its way to the
    // final value.
    EXPECT_EQ(expected, recorder.codes);
}

TEST_F(OutputDefaultsTest, WritingTheSampleRatePullsTheLowerLevelsIntoTheCodecsOffer) {
    output.SetSplitterType(kSplitterPspMpeg4);
    CAudioOutput2Controller audio;
    ASSERT_TRUE(audio.SetObject(&output, true));
    Audio().SetBitrate(320000);
    EXPECT_EQ(320000u, Audio().GetBitrate());
    // 48 kHz mono tops at 256000.
    AudioInfo().SetChannel(1);
    EXPECT_EQ(256000u, Audio().GetBitrate());

    // As a format decision writes its choice: rate, then channels.
    AudioInfo().SetSampleRate(44100);
    AudioInfo().SetChannel(2);
    // 256000 is offered for 44.1 kHz stereo too, so neither of the two writes moves it.
    EXPECT_EQ(256000u, Audio().GetBitrate());
    Audio().SetBitrate(300000);
    AudioInfo().SetSampleRate(32000);
    // 32 kHz stereo lists up to 112000.
    EXPECT_EQ(112000u, Audio().GetBitrate());

    // A rate the codec lacks is not corrected by the cascade; the decision's
    // best fit is what keeps it in the offer.
    ULONG rate = 96000;
    // Six channels and 24 bits are beyond the codec as well, so one call shows all three
    // references being pulled back into its offer.
    unsigned short channels = 6;
    unsigned short bits = 24;
    // The last argument chooses within the bit rates of the fitted settings: 100 gives 320000 for
    // 48 kHz stereo, and 0 gives 64000 for 44.1 kHz stereo further down.
    EXPECT_EQ(320000u, audio.FindBestFit(rate, channels, bits, 100));
    EXPECT_EQ(48000u, rate);
    EXPECT_EQ(2, channels);
    EXPECT_EQ(16, bits);
    // Just the rate is set anew; channels and bits still hold the fitted 2 and 16 from the first
    // call. 44000 is 100 away from 44100, which becomes the result.
    rate = 44000;
    EXPECT_EQ(64000u, audio.FindBestFit(rate, channels, bits, 0));
    EXPECT_EQ(44100u, rate);
}

TEST_F(OutputDefaultsTest, DeactivatingTheLameEncoderRerunsTheDefaults) {
    CTestCodec lame(
        UTestCodecSystem::AddAudioCodec("Lame_enc.dll", {kMp3, kWav}, {{44100, 2, 16, {128000}}}));
    // Each of the two codecs has one bit rate of its own, so the bit rate tells whether the levels
    // below the name were refreshed too.
    CTestCodec other(UTestCodecSystem::AddAudioCodec("Other MP3", {kMp3}, {{44100, 2, 16, {192000}}}));
    output.SetSplitterType(static_cast<ESplitterType>(kMp3));
    CAudioOutput2Controller audio;
    ASSERT_TRUE(audio.SetObject(&output, true));
    EXPECT_STREQ("Lame_enc.dll", Audio().GetDisplayName());
    EXPECT_EQ(128000u, Audio().GetBitrate());

    // Nothing on the output is changed here, so the controller has to learn of the deactivation
    // from the codec system. This differs from the video name above, which stays until the next
    // run of the defaults.
    UTestCodecSystem::Activate(lame.Get(), false);
    EXPECT_STREQ("Other MP3", Audio().GetDisplayName());
    EXPECT_EQ(192000u, Audio().GetBitrate());
}

// A panel stand-in that only keeps its enabled state.
class CFlagPanel : public CPanel {
public:
    // Never given a window, since the test below reads nothing but IsEnabled.
    CFlagPanel() : CPanel(0, nullptr) {}
};

TEST_F(OutputDefaultsTest, TheCodecsEncoderControlEnablesOneBitratePanel) {
    CTestCodec codec(UTestCodecSystem::AddVideoCodec("Mode Test", {kPsp}, 16, 1));
    output.SetSplitterType(kSplitterPspMpeg4);
    Video().SetDisplayName("Mode Test");
    CVideoOutput2Controller video;
    CFlagPanel quality, bitrate, both, mode;
    // The panels are handed over before binding, so the controller already knows them when the
    // codec is reflected.
    video.SetPanels(&quality, &bitrate, &both, &mode);
    ASSERT_TRUE(video.SetObject(&output, true));
    ASSERT_STREQ("Mode Test", Video().GetDisplayName());

    // The control is a set of bits. One bit alone picks a panel: 1 the quality panel, 2, 4 or 8
    // the bit rate panel, and 16, 32 or 64 the panel with both. Several bits, such as 3 = 1 + 2,
    // need the mode panel where the user chooses among them. 0 offers no mode, so no panel is
    // enabled.
    struct {
        LONG control;
        bool quality, bitrate, both, mode;
    } cases[] = {{1, true, false, false, false},    {2, false, true, false, false},
                 {4, false, true, false, false},    {8, false, true, false, false},
                 {16, false, false, true, false},   {32, false, false, true, false},
                 {64, false, false, true, false},   {3, false, false, false, true},
                 {0x7f, false, false, false, true}, {0, false, false, false, false}};
    for (auto& c : cases) {
        UTestCodecSystem::SetEncoderControl(codec.Get(), c.control);
        // The codec's control is changed behind the controller's back, so the panels are updated
        // by an explicit call.
        video.ReflectBitrateType();
        EXPECT_EQ(c.quality, quality.IsEnabled()) << c.control;
        EXPECT_EQ(c.bitrate, bitrate.IsEnabled()) << c.control;
        EXPECT_EQ(c.both, both.IsEnabled()) << c.control;
        EXPECT_EQ(c.mode, mode.IsEnabled()) << c.control;
    }
    // Disabling the video panel disables all four.
    UTestCodecSystem::SetEncoderControl(codec.Get(), 2);
    // Enabling comes first so that one panel is known to be on; otherwise the check after
    // disabling could pass without proving anything.
    video.OnEnable(true);
    EXPECT_TRUE(bitrate.IsEnabled());
    video.OnEnable(false);
    EXPECT_FALSE(quality.IsEnabled() || bitrate.IsEnabled() || both.IsEnabled() || mode.IsEnabled());
}

TEST_F(OutputDefaultsTest, TheTrackTakesTheCodecsLowestModeWhenItsOwnIsNotOffered) {
    CTestCodec codec(UTestCodecSystem::AddVideoCodec("Mode Test", {kPsp}, 16, 1));
    output.SetSplitterType(kSplitterPspMpeg4);
    Video().SetDisplayName("Mode Test");
    CVideoOutput2Controller video;
    ASSERT_TRUE(video.SetObject(&output, true));
    // A track mode that is among the codec's bits stays; otherwise the lowest bit of the codec is
    // taken. With codec 3 (1 + 2) the track's 4 is not offered and becomes 1. With 6 (2 + 4) the
    // track's 2 stays. With 96 (32 + 64) the track's 4 becomes 32. A codec with 0 leaves the track
    // at 0.
    struct {
        LONG codec, track, expected;
    } cases[] = {{3, 4, 1}, {6, 2, 2}, {48, 1, 16}, {64, 1, 64}, {96, 4, 32}, {0, 4, 0}};
    for (auto& c : cases) {
        UTestCodecSystem::SetEncoderControl(codec.Get(), c.codec);
        Video().SetEncoderControl(c.track);
        video.SetDefaultBitrateType();
        EXPECT_EQ(c.expected, Video().GetEncoderControl()) << c.codec << " " << c.track;
    }
}

TEST_F(OutputDefaultsTest, ControllersWithoutDefaultsChangeNothingOnTheModel) {
    output.SetSplitterType(kSplitterPspMpeg4);
    CVideoOutput2Controller video;
    CAudioOutput2Controller audio;
    ASSERT_TRUE(video.SetObject(&output, true));
    ASSERT_TRUE(audio.SetObject(&output, true));
    // The copy is made after the video and audio controllers have applied their defaults. Any
    // later difference must then come from the controllers bound below, which are expected to make
    // none.
    CMediaOutput2 before(output);

    CVideoModeController mode;
    CVideoComplexityController videoComplexity;
    CAudioComplexityController audioComplexity;
    CVideoKeyFrameController keyFrame;
    CTvOutputTypeController tv;
    ASSERT_TRUE(mode.SetObject(&output, true));
    ASSERT_TRUE(tv.SetObject(&output, true));
    ASSERT_TRUE(videoComplexity.SetObject(&Video(), true));
    ASSERT_TRUE(audioComplexity.SetObject(&Audio(), true));
    ASSERT_TRUE(keyFrame.SetObject(&Video(), true));

    EXPECT_EQ(before.GetTvType(), output.GetTvType());
    EXPECT_EQ(before.GetVideoOutput().GetDisplayName(), Video().GetDisplayName());
    EXPECT_EQ(before.GetVideoOutput().GetEncoderControl(), Video().GetEncoderControl());
    EXPECT_EQ(before.GetVideoOutput().GetBitrate(), Video().GetBitrate());
    EXPECT_EQ(before.GetVideoOutput().GetQuality(), Video().GetQuality());
    EXPECT_EQ(before.GetVideoOutput().GetVideoMode(), Video().GetVideoMode());
    EXPECT_EQ(before.GetVideoOutput().GetComplexity(), Video().GetComplexity());
    EXPECT_EQ(before.GetVideoOutput().GetKeyFrame(), Video().GetKeyFrame());
    EXPECT_EQ(before.GetVideoOutput().GetLatency(), Video().GetLatency());
    EXPECT_EQ(before.GetAudioOutput().GetAudioMode(), Audio().GetAudioMode());
    EXPECT_EQ(before.GetAudioOutput().GetComplexity(), Audio().GetComplexity());
    // The texts are built from values nobody has set in this test, so they also pin down the
    // model's starting mode, complexity, key frame and latency.
    EXPECT_STREQ("Normal Medium", videoComplexity.GetText());
    EXPECT_STREQ("Music Medium", audioComplexity.GetText());
    EXPECT_STREQ("Key Frame: 15, Latency: 4", keyFrame.GetText());
}

TEST_F(OutputDefaultsTest, RemuxIsClearedWhereTheOutputCannotTakeAStreamUnchanged) {
    output.SetSplitterType(static_cast<ESplitterType>(kAvi));
    CAdvVideoOutputController advVideo;
    CAdvAudioOutputController advAudio;
    ASSERT_TRUE(advVideo.SetObject(&output, true));
    ASSERT_TRUE(advAudio.SetObject(&output, true));
    EXPECT_TRUE(advVideo.ShowRemux());
    // Both flags are set while AVI still allows it, so that there is something to clear when the
    // format changes.
    Video().SetRemux(true);
    Audio().SetRemux(true);

    output.SetSplitterType(static_cast<ESplitterType>(kMpeg1));
    EXPECT_FALSE(advVideo.ShowRemux());
    // No method of the controllers was called to clear the flags: they hear the format change and
    // do it themselves, video and audio each for its own track.
    EXPECT_FALSE(Video().GetRemux());
    EXPECT_FALSE(Audio().GetRemux());

    // DV writes streams unchanged, but not under a TV standard.
    output.SetSplitterType(static_cast<ESplitterType>(kDv));
    EXPECT_TRUE(advAudio.ShowRemux());
    // No controller that picks a TV standard is bound here, so the standard has to be set by hand.
    // With it the same format stops offering the switch.
    output.SetTvType(CVideoOutput2::kTvNtsc);
    EXPECT_FALSE(advAudio.ShowRemux());

    // Grey scale needs re-encoding: the switch is not offered with it.
    output.SetSplitterType(static_cast<ESplitterType>(kAvi));
    Video().SetRemux(true);
    ASSERT_TRUE(advVideo.ShowRemux());
    Video().SetGreyScale(true);
    EXPECT_FALSE(advVideo.ShowRemux());
    advVideo.SetDefault();
    EXPECT_FALSE(Video().GetRemux());
    // Grey scale concerns the picture, so the audio track can still be taken over unchanged.
    EXPECT_TRUE(advAudio.ShowRemux());
}

// An alias format is offered when the video codec list holds an activated
// codec of the type whose name matches the alias's filter.
TEST_F(OutputDefaultsTest, AnAliasIsSupportedByAMatchingListedVideoCodec) {
    CTestCodec codec(UTestCodecSystem::AddVideoCodec("XviD MPEG-4 Codec", {kAvi}, 16, 1));
    CVideoOutputTypeController video;
    // The filter is found inside \"XviD MPEG-4 Codec\" whatever the case of the letters. The
    // controller needs no bound output for this question.
    EXPECT_TRUE(video.AliasSupported(kSplitterAvi, "xvid"));
    EXPECT_FALSE(video.AliasSupported(kSplitterAvi, "divx")) << "no such codec listed";
    EXPECT_FALSE(video.AliasSupported(kSplitterPspMpeg4, "xvid")) << "the codec is not of that type";
    EXPECT_FALSE(video.AliasSupported(kSplitterAvi, nullptr));
    UTestCodecSystem::Activate(codec.Get(), false);
    EXPECT_FALSE(video.AliasSupported(kSplitterAvi, "xvid")) << "a deactivated codec does not count";
    // Switched on again because the dynamic controller below has to find the codec; its later
    // refusals must not be due to the deactivation.
    UTestCodecSystem::Activate(codec.Get(), true);

    // The dynamic variant asks only while its output wants video.
    CDynamicOutputTypeController dynamic;
    ASSERT_TRUE(dynamic.SetObject(&output, true));
    ASSERT_TRUE(output.GetWantsVideo());
    EXPECT_TRUE(dynamic.AliasSupported(kSplitterAvi, "xvid"));
    ASSERT_TRUE(output.SetWantsVideo(false));
    // Codec, format and filter are those accepted two steps before. Just the wish for video has
    // changed.
    EXPECT_FALSE(dynamic.AliasSupported(kSplitterAvi, "xvid"));
    COutputType2Controller base;
    // The base class refuses the same question, so support for aliases comes from the derived
    // controllers.
    EXPECT_FALSE(base.AliasSupported(kSplitterAvi, "xvid"));
}

} // namespace
