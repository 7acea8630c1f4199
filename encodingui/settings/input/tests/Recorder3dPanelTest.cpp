// The stereo-pair recorder panels over fake video device lists: sizes and
// rates both devices share, the sides switched on and off, and devices
// unplugged.
#include "encodingui/SettingsPanelsResource.h"
#include "encodingui/settings/input/CInputVideoPanels.h"
#include "encodingui/settings/input/CRecorder3d2Panels.h"
#include "encodingui/settings/output/tests/PanelTestSupport.h"
#include "graphengine/codecs/CDevicesInfo.h"
#include "graphengine/codecs/CVideoCaptureDevice2.h"
#include "graphengine/codecs/CVideoCaptureSize2.h"
#include "mediadata/CCaptureSource2.h"
#include "mediadata/CVideoRecorder2.h"
#include "platform/gtest/WineGTest.h"

#include <string>

namespace {

// Runs the two stereo recorder panels against device lists built by hand, so no real camera is
// needed. A test fills a local list, creates the panel, binds a recorder and then clicks, chooses
// or unplugs, checking the recorder and the controls after each step. The panels are not handed
// the list, and the first test relies on the static list pointer being null. The listener declared
// here records the last message and its data, then passes the message on to its base class.
class CMessageCounter : public CListener {
public:
    bool ListenToMessage(LONG message, void* p, void* q) override {
        last = message;
        data = p;
        ++count;
        return CListener::ListenToMessage(message, p, q);
    }
    int count = 0;
    LONG last = 0;
    void* data = nullptr;
};

class Recorder3dPanelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Make()); }
    void TearDown() override { host.DestroyWindow(); }
    std::string Summary(CObjectPanel& panel) {
        bool valid = false;
        return static_cast<const char*>(panel.GetDetailedText(valid));
    }
    // Adds one setting for each pair of size and rate, so three sizes and three rates make nine
    // settings. The name also serves as the second argument of Add. Both activation flags are set
    // directly, so the device counts as plugged in without a call to Plug.
    static CVideoCaptureDevice2* AddCamera(CVideoDevicesInfo& list, const char* name,
                                           std::initializer_list<std::pair<int, int>> sizes,
                                           std::initializer_list<double> rates) {
        CVideoCaptureDevice2* device = list.Add(name, name);
        for (const auto& size : sizes)
            for (double rate : rates)
                device->AddSetting(size.first, size.second, rate, 0);
        device->Activate(true);
        device->SetTempActivated(true);
        return device;
    }
    static void Plug(CDevicesInfo& list, CCaptureDevice2* device, bool on) {
        // The temporary flag is set first because SyncActivated brings the list in line with it;
        // the panels then react to the change.
        device->SetTempActivated(on);
        list.SyncActivated(device);
    }

    CPanelHost host;
};

TEST_F(Recorder3dPanelTest, WithoutDeviceListsThePairPanelsAreEmptyAndKeepTheModel) {
    // The test makes sense only while no device list exists, so it stops here if one does.
    ASSERT_EQ(nullptr, CVideoDevicesInfo::sInfo);
    CVideoRecorder3d2Panel videoPanel(1);
    EXPECT_EQ(11099u, videoPanel.GetId());
    ASSERT_TRUE(videoPanel.CreateInWindow(&host));
    CVideoRecorder3d2 recorder;
    ASSERT_TRUE(recorder.GetVideoSource().SetName("Stored left"));
    videoPanel.SetObject(&recorder);
    EXPECT_EQ(0, ItemCount(&videoPanel, IDC_DEVICE));
    EXPECT_EQ(0, ItemCount(&videoPanel, IDC_DEVICE_RIGHT));
    EXPECT_EQ(0, ItemCount(&videoPanel, IDC_RECORDER_SIZE));
    EXPECT_FALSE(IsShown(&videoPanel, IDC_RECORDER_MORE));
    EXPECT_FALSE(IsShown(&videoPanel, IDC_RECORDER_MORE_RIGHT));
    // Binding with no devices must not wipe the stored name, although no combo entry matches it.
    EXPECT_STREQ("Stored left", recorder.GetVideoSource().GetName());
    // The size and rate here are the recorder's defaults, as the test sets only the name.
    EXPECT_EQ("Stored left, 320 x 240 15.00", Summary(videoPanel));

    CDvRecorder3d2Panel dvPanel(1);
    EXPECT_EQ(11128u, dvPanel.GetId());
    ASSERT_TRUE(dvPanel.CreateInWindow(&host));
    CVideoRecorder3d2 dv;
    dvPanel.SetObject(&dv);
    EXPECT_EQ(0, ItemCount(&dvPanel, IDC_DEVICE));
    EXPECT_EQ(0, ItemCount(&dvPanel, IDC_DEVICE_RIGHT));
    EXPECT_FALSE(IsChecked(&dvPanel, IDC_LEFT_ON));
}

TEST_F(Recorder3dPanelTest, BothSidesOnOfferOnlyWhatBothDevicesShare) {
    CVideoDevicesInfo list;
    // Only the left device has 720 x 480 and 29.97, so the pair shares two sizes and two rates, 15
    // and 30. Declared first, the list also outlives the panels below.
    AddCamera(list, "Left Cam", {{640, 480}, {720, 480}, {320, 240}}, {15.0, 29.97, 30.0});
    CVideoCaptureDevice2* right = AddCamera(list, "Right Cam", {{640, 480}, {320, 240}}, {15.0, 30.0});

    CVideoRecorder3d2Panel panel(1);
    ASSERT_TRUE(panel.CreateInWindow(&host));
    // Duration panels fill both places passed to SetPanels; the test reads only the enabled state
    // of the second.
    CDuration2Panel audioPanel(1), panel3d(1);
    ASSERT_TRUE(audioPanel.CreateInWindow(&host));
    ASSERT_TRUE(panel3d.CreateInWindow(&host));
    panel.SetPanels(&audioPanel, &panel3d);
    CVideoRecorder3d2 recorder;
    // This size fits no setting on purpose: 720 x 480 is 20 off in each direction, while 640 x 480
    // is 60 off in width, so 720 wins.
    ASSERT_TRUE(recorder.SetSize(700, 500));
    panel.SetObject(&recorder);
    // Nothing named: the first device, on its own, at its nearest size.
    EXPECT_STREQ("Left Cam", recorder.GetVideoSource().GetName());
    EXPECT_TRUE(recorder.GetLeftOn());
    EXPECT_FALSE(recorder.GetRightOn());
    EXPECT_EQ(720, recorder.GetWidth());
    EXPECT_EQ(3, ItemCount(&panel, IDC_RECORDER_SIZE));
    EXPECT_TRUE(IsChecked(&panel, IDC_LEFT_ON));
    // The 3D panel is enabled only while both sides are on.
    EXPECT_FALSE(panel3d.IsEnabled());

    // The right device chosen and switched on: 720 x 480 is not shared, so
    // the nearest shared size is taken and 29.97 is no longer offered.
    ASSERT_TRUE(Choose(&panel, IDC_DEVICE_RIGHT, "Right Cam"));
    EXPECT_STREQ("Right Cam", recorder.GetVideoSource2().GetName());
    Click(&panel, IDC_RIGHT_ON, true);
    EXPECT_TRUE(recorder.GetRightOn());
    EXPECT_TRUE(panel3d.IsEnabled());
    EXPECT_EQ(640, recorder.GetWidth());
    ASSERT_EQ(2, ItemCount(&panel, IDC_RECORDER_SIZE));
    // In the device's order, which sorts its sizes.
    EXPECT_EQ("320 x 240", ItemText(&panel, IDC_RECORDER_SIZE, 0));
    EXPECT_EQ("640 x 480", ItemText(&panel, IDC_RECORDER_SIZE, 1));
    ASSERT_EQ(2, ItemCount(&panel, IDC_RECORDER_FRAME_RATE));
    EXPECT_EQ("15.00", ItemText(&panel, IDC_RECORDER_FRAME_RATE, 0));
    EXPECT_EQ("30.00", ItemText(&panel, IDC_RECORDER_FRAME_RATE, 1));

    // The choice is between 15 and 30. 20 is 5 away from 15 and 10 from 30, so it gives 15; 22.5
    // lies exactly halfway and goes to the higher rate. 0 gives 30 although 15 is nearer, while 5
    // gives 15.
    struct {
        double wanted, chosen;
    } const rates[] = {{0.0, 30.0}, {29.97, 30.0}, {20.0, 15.0}, {22.5, 30.0}, {5.0, 15.0}};
    for (const auto& r : rates) {
        // FindBestFrameRate writes its answer into its argument, so it gets a copy and the wanted
        // rate stays available for the failure message.
        double rate = r.wanted;
        ASSERT_TRUE(panel.GetRecorderController().FindBestFrameRate(rate));
        EXPECT_DOUBLE_EQ(r.chosen, rate) << r.wanted;
    }

    ASSERT_TRUE(Choose(&panel, IDC_RECORDER_FRAME_RATE, "30.00"));
    EXPECT_DOUBLE_EQ(30.0, recorder.GetFrameRate());
    EXPECT_EQ("Left Cam, 640 x 480 30.00", Summary(panel));

    // The left side off: the right device alone offers its sizes; the last
    // side on cannot be switched off.
    Click(&panel, IDC_LEFT_ON, false);
    EXPECT_FALSE(recorder.GetLeftOn());
    EXPECT_FALSE(panel3d.IsEnabled());
    // The count stays at two because the right device's own sizes are the same ones that the pair
    // shared.
    EXPECT_EQ(2, ItemCount(&panel, IDC_RECORDER_SIZE));
    Click(&panel, IDC_RIGHT_ON, false);
    // The click is refused in the model, and the box is set back to checked to match.
    EXPECT_TRUE(recorder.GetRightOn());
    EXPECT_TRUE(IsChecked(&panel, IDC_RIGHT_ON));

    // Unplugging the right device leaves the left one on its own.
    Click(&panel, IDC_LEFT_ON, true);
    // Both sides must be on again, or the unplugging below would not show a pair falling back to
    // one side.
    ASSERT_TRUE(recorder.GetLeftOn() && recorder.GetRightOn());
    Plug(list, right, false);
    // Unplugging clears the stored name as well as the switch, and the size list returns to the
    // left device's own three.
    EXPECT_STREQ("", recorder.GetVideoSource2().GetName());
    EXPECT_TRUE(recorder.GetLeftOn());
    EXPECT_FALSE(recorder.GetRightOn());
    EXPECT_FALSE(IsChecked(&panel, IDC_RIGHT_ON));
    EXPECT_FALSE(panel3d.IsEnabled());
    EXPECT_EQ(3, ItemCount(&panel, IDC_RECORDER_SIZE));
}

TEST_F(Recorder3dPanelTest, MoreButtonsFollowTheirDeviceAndAskTheHost) {
    CVideoDevicesInfo list;
    AddCamera(list, "Left Cam", {{640, 480}}, {30.0});
    CVideoCaptureDevice2* right = AddCamera(list, "Right Cam", {{640, 480}}, {30.0});
    // Only the right device reports more settings, so just one of the two buttons may be shown.
    right->SetHasMore(true);

    CVideoRecorder3d2Panel panel(1);
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CVideoRecorder3d2 recorder;
    ASSERT_TRUE(recorder.GetVideoSource().SetName("Left Cam"));
    ASSERT_TRUE(recorder.GetVideoSource2().SetName("Right Cam"));
    // Both sides are named and switched on before binding, so the panel has no device to fill in
    // by itself.
    ASSERT_TRUE(recorder.SetLeftOn(true));
    ASSERT_TRUE(recorder.SetRightOn(true));
    panel.SetObject(&recorder);
    EXPECT_FALSE(IsShown(&panel, IDC_RECORDER_MORE));
    EXPECT_TRUE(IsShown(&panel, IDC_RECORDER_MORE_RIGHT));

    CMessageCounter host1;
    panel.AddListener(&host1);
    struct {
        int id;
        LONG message;
    } const buttons[] = {{IDC_RECORDER_MORE, CVideoRecorder3d2Panel::kMoreSettingsRequested},
                         {IDC_RECORDER_MORE_RIGHT, CVideoRecorder3d2Panel::kMoreSettings2Requested}};
    // The command is sent straight to the panel, so the left button is tested although it is
    // hidden. The count is cleared for each button, so exactly one message per click is required.
    for (const auto& b : buttons) {
        host1.count = 0;
        ::SendMessageA(panel.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(b.id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(Control(&panel, b.id)));
        EXPECT_EQ(1, host1.count) << b.id;
        EXPECT_EQ(b.message, host1.last) << b.id;
        // The message carries the panel itself, which tells a listener who asked.
        EXPECT_EQ(&panel, host1.data) << b.id;
    }
    // The listener is declared after the panel and is destroyed first, so it is taken off while
    // both still exist.
    panel.RemoveListener(&host1);
    EXPECT_STREQ("Left Cam", recorder.GetVideoSource().GetName());
    EXPECT_STREQ("Right Cam", recorder.GetVideoSource2().GetName());
}

TEST_F(Recorder3dPanelTest, TheDvPairOffersCamcordersAndKeepsTheSideThatStaysPlugged) {
    CVideoDevicesInfo list;
    // The webcam is not marked as DV, so it must be missing from the combos: two entries are
    // expected below, not three.
    AddCamera(list, "Webcam", {{640, 480}}, {30.0});
    CVideoCaptureDevice2* left = list.Add("Camcorder A", "dv0");
    CVideoCaptureDevice2* right = list.Add("Camcorder B", "dv1");
    // The camcorders get no sizes or rates, and the summary of the DV panel is the device name
    // alone.
    for (CVideoCaptureDevice2* dv : {left, right}) {
        dv->SetIsDv(true);
        dv->Activate(true);
        dv->SetTempActivated(true);
    }

    CDvRecorder3d2Panel panel(1);
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CVideoRecorder3d2 recorder;
    panel.SetObject(&recorder);
    // With no name stored, binding takes the first camcorder, skips the webcam ahead of it in the
    // list, and switches the left side on.
    EXPECT_STREQ("Camcorder A", recorder.GetVideoSource().GetName());
    EXPECT_TRUE(recorder.GetLeftOn());
    EXPECT_TRUE(IsChecked(&panel, IDC_LEFT_ON));
    ASSERT_EQ(2, ItemCount(&panel, IDC_DEVICE_RIGHT));
    EXPECT_EQ("Camcorder A", Summary(panel));

    ASSERT_TRUE(Choose(&panel, IDC_DEVICE_RIGHT, "Camcorder B"));
    EXPECT_STREQ("Camcorder B", recorder.GetVideoSource2().GetName());
    Click(&panel, IDC_RIGHT_ON, true);
    EXPECT_TRUE(recorder.GetRightOn());
    EXPECT_TRUE(IsChecked(&panel, IDC_RIGHT_ON));

    // The left camcorder unplugged: the right one carries on alone.
    Plug(list, left, false);
    // The right camcorder is not moved to the left side; the empty side is just cleared and
    // switched off.
    EXPECT_STREQ("", recorder.GetVideoSource().GetName());
    EXPECT_FALSE(recorder.GetLeftOn());
    EXPECT_TRUE(recorder.GetRightOn());
    EXPECT_FALSE(IsChecked(&panel, IDC_LEFT_ON));
    EXPECT_TRUE(IsChecked(&panel, IDC_RIGHT_ON));
    // A side without a device cannot be switched on.
    Click(&panel, IDC_LEFT_ON, true);
    // The refused click leaves the model unchanged and the box is cleared again.
    EXPECT_FALSE(recorder.GetLeftOn());
    EXPECT_FALSE(IsChecked(&panel, IDC_LEFT_ON));
}

} // namespace
