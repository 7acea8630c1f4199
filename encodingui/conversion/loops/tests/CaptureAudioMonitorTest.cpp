// The recorder's sound capture and the output's wanted audio kept in step
// with the output type, on the engine's own format list.
#include "contracts/ESplitterType.h"
#include "encodingui/conversion/loops/CCaptureAudioMonitor.h"
#include "mediadata/CLiveRecorder2.h"
#include "mediadata/CMediaOutput2.h"
#include "platform/gtest/WineGTest.h"

#include <memory>

namespace {

const ESplitterType kNoSuchType = static_cast<ESplitterType>(98765);

class CaptureAudioMonitorTest : public ::testing::Test {
protected:
    void Watch(ESplitterType type, bool capture) {
        output.SetSplitterType(type);
        recorder.SetCaptureAudio(capture);
        monitor.SetOutput(&output);
        monitor.SetRecorder(&recorder);
    }

    CMediaOutput2 output;
    CLiveRecorder2 recorder;
    CCaptureAudioMonitor monitor;
};

TEST_F(CaptureAudioMonitorTest, BindingAlignsTheWantedAudioWithTheCapture) {
    struct {
        const char* name;
        ESplitterType type;
        bool capture;
        bool capturing;
        bool wantsAudio;
    } cases[] = {
        {"avi with sound", kSplitterAvi, true, true, true},
        {"avi without sound", kSplitterAvi, false, false, false},
        {"gif cannot hold sound", kSplitterAnimatedGif, true, false, false},
        {"unknown type changes nothing", kNoSuchType, false, false, true},
    };
    for (const auto& c : cases) {
        CMediaOutput2 fresh;
        output = fresh;
        Watch(c.type, c.capture);
        EXPECT_EQ(c.capturing, recorder.GetCaptureAudio()) << c.name;
        EXPECT_EQ(c.wantsAudio, output.GetWantsAudio()) << c.name;
        monitor.SetOutput(nullptr);
        monitor.SetRecorder(nullptr);
    }
}

TEST_F(CaptureAudioMonitorTest, ATypeWithoutAudioSwitchesCaptureAndWantedAudioOff) {
    Watch(kSplitterAvi, true);
    ASSERT_TRUE(output.GetWantsAudio());

    output.SetSplitterType(kSplitterAnimatedGif);
    EXPECT_FALSE(recorder.GetCaptureAudio());
    EXPECT_FALSE(output.GetWantsAudio());

    // Back to a type with audio: the capture stays off until it is chosen.
    output.SetSplitterType(kSplitterAvi);
    EXPECT_FALSE(recorder.GetCaptureAudio());
    recorder.SetCaptureAudio(true);
    EXPECT_TRUE(output.GetWantsAudio());
    recorder.SetCaptureAudio(false);
    EXPECT_FALSE(output.GetWantsAudio());

    // Where audio cannot be, the capture cannot be switched on.
    output.SetSplitterType(kSplitterAnimatedGif);
    recorder.SetCaptureAudio(true);
    EXPECT_FALSE(recorder.GetCaptureAudio());
    EXPECT_FALSE(output.GetWantsAudio());
}

TEST_F(CaptureAudioMonitorTest, OnlyTheHeldObjectsAreFollowed) {
    Watch(kSplitterAvi, true);
    CLiveRecorder2 other;
    monitor.SetRecorder(&other); // not capturing: the output follows it
    EXPECT_FALSE(output.GetWantsAudio());
    recorder.SetCaptureAudio(false);
    recorder.SetCaptureAudio(true);
    EXPECT_FALSE(output.GetWantsAudio());

    // A copy follows the same objects, and a dying recorder is forgotten.
    auto doomed = std::make_unique<CLiveRecorder2>();
    monitor.SetRecorder(doomed.get());
    CCaptureAudioMonitor copy(monitor);
    doomed->SetCaptureAudio(true);
    EXPECT_TRUE(output.GetWantsAudio());
    doomed.reset();
    EXPECT_EQ(nullptr, monitor.GetRecorder());
    EXPECT_EQ(nullptr, copy.GetRecorder());
    output.SetSplitterType(kSplitterAnimatedGif);
    EXPECT_TRUE(output.GetWantsAudio()); // nothing left to align with
}

} // namespace
