// The monitors that keep a running preview or recording in step with the
// data model: a video track's picture settings reach the preview, which is
// rebuilt once after a burst of changes.
#include "encodingui/conversion/loops/CAspectRatioPlaybackMonitor.h"
#include "encodingui/conversion/loops/CAudioVolumeMonitor.h"
#include "graphengine/admin/CAdjustedFilePlaybackAdministrator2.h"
#include "graphengine/admin/CDxTasks.h"
#include "mediadata/CCaptureSource2.h"
#include "mediadata/CVideoTrack.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "platform/gtest/WineGTest.h"

#include <utility>
#include <vector>

namespace {

// A preview without a file: every rebuild is counted and fails, so the
// administrator stays marked for the next one.
class CCountingPreview : public CAdjustedFilePlaybackAdministrator2 {
public:
    int creates = 0;
    bool Create() override {
        ++creates;
        return false;
    }
    // These accessors read the fields directly, so a test can see a setting arrive before any
    // rebuild has used it.
    WORD Width() const { return mWidth; }
    WORD Height() const { return mHeight; }
    WORD CropLeft() const { return mCropLeft; }
    WORD CropTop() const { return mCropTop; }
    WORD CropRight() const { return mCropRight; }
    WORD CropBottom() const { return mCropBottom; }
    double InputAspect() const { return mInputAspectRatio; }
    double OutputAspect() const { return mOutputAspectRatio; }
    TVideoScaling Scaling() const { return mScaling; }
};

class AspectRatioMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        track.GetVideoInfo().SetWidth(640);
        track.GetVideoInfo().SetHeight(480);
        // Right and bottom are edges in the picture, not amounts cut off: 640 and 480 with left
        // and top untouched keep the whole frame.
        track.SetCropRight(640);
        track.SetCropBottom(480);
        track.GetAspectRatio().SetInput(4.0 / 3.0);
        track.GetAspectRatio().SetOutput(16.0 / 9.0);
        track.GetAspectRatio().SetScaling(CAspectRatioInfo2::kLetterbox);
    }
    // As members, the preview and the track outlive the monitors, which are locals of the tests
    // and point to both.
    CCountingPreview preview;
    CVideoTrack track;
};

TEST_F(AspectRatioMonitorTest, ATrackGivesThePreviewItsSizeCropAndAspectAndOneRefresh) {
    CAspectRatioPlaybackMonitor monitor(&preview);
    monitor.SetVideoTrack(&track);
    EXPECT_EQ(640, preview.Width());
    EXPECT_EQ(480, preview.Height());
    EXPECT_EQ(640, preview.CropRight());
    EXPECT_EQ(480, preview.CropBottom());
    EXPECT_DOUBLE_EQ(4.0 / 3.0, preview.InputAspect());
    EXPECT_DOUBLE_EQ(16.0 / 9.0, preview.OutputAspect());
    EXPECT_EQ(kVideoScalingLetterBox, preview.Scaling());
    EXPECT_EQ(0, preview.creates); // deferred
    // The rebuild is carried out while messages are pumped, and 300 is long enough for it to come
    // due.
    PumpFor(300);
    EXPECT_EQ(1, preview.creates);
}

TEST_F(AspectRatioMonitorTest, CropChangesRefreshThePreviewOnceShortlyAfter) {
    CAspectRatioPlaybackMonitor monitor(&preview);
    monitor.SetVideoTrack(&track);
    PumpFor(300);
    // Binding the track has caused a rebuild of its own; clearing the count leaves just those
    // caused by the changes below.
    preview.creates = 0;

    // The crop takes 8 from each side and 6 from top and bottom: 640 - 8 = 632 and 480 - 6 = 474.
    track.SetCropLeft(8);
    track.SetCropTop(6);
    track.SetCropRight(632);
    track.SetCropBottom(474);
    EXPECT_EQ(8, preview.CropLeft());
    EXPECT_EQ(6, preview.CropTop());
    EXPECT_EQ(632, preview.CropRight());
    EXPECT_EQ(474, preview.CropBottom());
    // The values are copied at once, but the preview is only marked for a rebuild; that way four
    // setters in a row cost one rebuild instead of four.
    EXPECT_TRUE(preview.GetRefresh());
    PumpFor(300);
    EXPECT_EQ(1, preview.creates);

    track.GetAspectRatio().SetOutput(4.0 / 3.0);
    track.GetAspectRatio().SetScaling(CAspectRatioInfo2::kPanAndScan);
    EXPECT_DOUBLE_EQ(4.0 / 3.0, preview.OutputAspect());
    EXPECT_EQ(kVideoScalingPanScan, preview.Scaling());
    PumpFor(300);
    // The count was not cleared in between: one rebuild for the crop and one for the two aspect
    // changes together.
    EXPECT_EQ(2, preview.creates);
}

TEST_F(AspectRatioMonitorTest, AMonitorGoneOrUnboundBeforeItsRefreshCallsNothing) {
    {
        CAspectRatioPlaybackMonitor monitor(&preview);
        monitor.SetVideoTrack(&track);
        track.SetCropLeft(2);
    }
    // The monitor died with a refresh still pending. Pumping now would run it on a destroyed
    // object if the destructor had not withdrawn it.
    PumpFor(300);
    EXPECT_EQ(0, preview.creates);

    CAspectRatioPlaybackMonitor monitor(&preview);
    monitor.SetVideoTrack(&track);
    PumpFor(300);
    monitor.SetVideoTrack(nullptr);
    // The aspect ratio is a binding of its own, so the test clears it as well as the track before
    // changing both.
    monitor.SetAspectRatio(nullptr);
    preview.creates = 0;
    track.SetCropLeft(4);
    track.GetAspectRatio().SetInput(1.0);
    PumpFor(300);
    EXPECT_EQ(0, preview.creates);
    // The preview keeps the 2 set in the first block; the later 4 no longer reaches it.
    EXPECT_EQ(2, preview.CropLeft());
}

// A recording that only notes the volumes it is given.
class CVolumeRecorder : public CDxRecordingTask {
public:
    // Each pair is the automatic flag and the volume of one call, in order of arrival.
    std::vector<std::pair<bool, int>> volumes;
    void SetVolume(bool automatic, BYTE volume) override { volumes.push_back({automatic, volume}); }
};

TEST(AudioVolumeMonitorTest, TheSourcesVolumeSettingsReachTheRecording) {
    CAudioSource2 source;
    CVolumeRecorder recorder;
    CAudioVolumeMonitor monitor;
    monitor.SetSource(&source);
    source.SetVolume(20); // no recording yet
    // Setting the recorder sends nothing by itself: the earlier 20 does not appear in the expected
    // list.
    monitor.SetRecorder(&recorder);
    source.SetVolume(80);
    source.SetAutoVolume(!source.GetAutoVolume());
    // A change that has nothing to do with volume must not cause a call.
    source.SetConnector("Line In");
    // The list is built after the flag was flipped, so the negated value is the old flag, in force
    // when 80 was set. The second call repeats 80 with the new flag, as both values are sent
    // together.
    std::vector<std::pair<bool, int>> expected = {{!source.GetAutoVolume(), 80},
                                                  {source.GetAutoVolume(), 80}};
    EXPECT_EQ(expected, recorder.volumes);

    monitor.SetSource(nullptr);
    source.SetVolume(10);
    EXPECT_EQ(2u, recorder.volumes.size());
}

} // namespace
