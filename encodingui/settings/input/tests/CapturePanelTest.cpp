// The audio source and video recorder panels over the engine's device
// lists: the empty lists of a machine without capture devices, and fake
// lists with devices plugged in and out.
#include "encodingui/SettingsPanelsResource.h"
#include "encodingui/settings/input/CCapturePanels.h"
#include "encodingui/settings/input/CInputVideoPanels.h"
#include "encodingui/settings/output/tests/PanelTestSupport.h"
#include "graphengine/codecs/CAudioCaptureDevice2.h"
#include "graphengine/codecs/CDevicesInfo.h"
#include "graphengine/codecs/CVideoCaptureDevice2.h"
#include "graphengine/codecs/CVideoCaptureSize2.h"
#include "mediadata/CCaptureSource2.h"
#include "mediadata/CVideoRecorder2.h"
#include "platform/gtest/WineGTest.h"

#include <memory>
#include <string>

namespace {

// Counts how often one message arrives and keeps the first argument of the latest arrival. Every
// message still goes on to the base listener.
class CMessageCounter : public CListener {
public:
    explicit CMessageCounter(LONG message) : mMessage(message) {}
    bool ListenToMessage(LONG message, void* p, void* q) override {
        if (message == mMessage) {
            ++count;
            data = p;
        }
        return CListener::ListenToMessage(message, p, q);
    }
    int count = 0;
    void* data = nullptr;

private:
    LONG mMessage;
};

class CapturePanelTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a host window.
    void SetUp() override { ASSERT_TRUE(host.Make()); }
    // Runs after the test body has returned, so panels local to a test are destroyed before their
    // host window.
    void TearDown() override { host.DestroyWindow(); }
    std::string Summary(CObjectPanel& panel) {
        bool valid = false;
        // The text is copied into a std::string, so a later call cannot change an earlier summary.
        // The valid flag is not looked at.
        return static_cast<const char*>(panel.GetDetailedText(valid));
    }
    static CAudioCaptureDevice2* AddAudio(CAudioDevicesInfo& list, const char* name,
                                          std::initializer_list<const char*> connectors, bool on = true) {
        CAudioCaptureDevice2* device = list.Add(name, name);
        for (const char* connector : connectors)
            device->Add(connector);
        // Both flags start out the same, so that Plug can later switch the device by changing the
        // temporary one and syncing.
        device->Activate(on);
        device->SetTempActivated(on);
        return device;
    }
    // Plays a device being plugged in or out: the new state goes into the temporary flag first,
    // because SyncActivated takes only the device and has to find the state there.
    static void Plug(CDevicesInfo& list, CCaptureDevice2* device, bool on) {
        device->SetTempActivated(on);
        list.SyncActivated(device);
    }

    CPanelHost host;
};

TEST_F(CapturePanelTest, WithoutDeviceListsThePanelsShowNoDevicesAndKeepTheStoredNames) {
    // The other tests make their lists as locals, so both pointers must be null again here, in
    // whatever order the tests run.
    ASSERT_EQ(nullptr, CAudioDevicesInfo::sInfo);
    ASSERT_EQ(nullptr, CVideoDevicesInfo::sInfo);
    CAudioSource2Panel audioPanel(false, 1);
    EXPECT_EQ(11032u, audioPanel.GetId());
    ASSERT_TRUE(audioPanel.CreateInWindow(&host));
    CAudioSource2 source;
    ASSERT_TRUE(source.SetName("Stored card"));
    ASSERT_TRUE(source.SetConnector("Line"));
    audioPanel.SetObject(&source);
    EXPECT_EQ(0, ItemCount(&audioPanel, IDC_DEVICE));
    EXPECT_FALSE(IsShown(&audioPanel, IDC_AUDIO_CONNECTOR));
    EXPECT_FALSE(IsShown(&audioPanel, IDC_PORT_LABEL));
    // With no list there is nothing to replace the stored name with, so it stays although the
    // combo box is empty.
    EXPECT_STREQ("Stored card", source.GetName());
    EXPECT_EQ("Stored card-Line", Summary(audioPanel));

    CVideoRecorder2Panel videoPanel(1);
    EXPECT_EQ(11041u, videoPanel.GetId());
    ASSERT_TRUE(videoPanel.CreateInWindow(&host));
    CVideoRecorder2 recorder;
    videoPanel.SetObject(&recorder);
    EXPECT_EQ(0, ItemCount(&videoPanel, IDC_DEVICE));
    EXPECT_EQ(0, ItemCount(&videoPanel, IDC_RECORDER_SIZE));
    EXPECT_EQ(0, ItemCount(&videoPanel, IDC_RECORDER_FRAME_RATE));
    EXPECT_FALSE(IsShown(&videoPanel, IDC_RECORDER_MORE));
    // The name is empty, hence the leading comma. The size and rate are those of a new recorder,
    // untouched because SetDefaultSize returns early without a device.
    EXPECT_EQ(", 320 x 240, 15.00 fps", Summary(videoPanel));
}

TEST_F(CapturePanelTest, TheAudioSourceFallsBackToTheFirstDeviceAndItsMicrophoneInput) {
    CAudioDevicesInfo list;
    ASSERT_EQ(&list, CAudioDevicesInfo::sInfo);
    AddAudio(list, "USB Audio", {"Line", "Rear Microphone"});
    // Silent is on but has no connector, and Unplugged has a connector but is off, so neither is
    // among the two devices offered below.
    AddAudio(list, "Silent", {});
    AddAudio(list, "Unplugged", {"Mic"}, false);
    CAudioCaptureDevice2* second = AddAudio(list, "Wide Card", {"Line", "Mic In"});

    CAudioSource2Panel panel(false, 1);
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CAudioSource2 source;
    panel.SetObject(&source);
    EXPECT_STREQ("USB Audio", source.GetName());
    // The microphone input is taken although Line was added before it.
    EXPECT_STREQ("Rear Microphone", source.GetConnector());
    ASSERT_EQ(2, ItemCount(&panel, IDC_DEVICE));
    EXPECT_EQ("USB Audio", ItemText(&panel, IDC_DEVICE, 0));
    EXPECT_EQ("Wide Card", ItemText(&panel, IDC_DEVICE, 1));
    EXPECT_EQ("USB Audio-Rear Microphone", Summary(panel));
    EXPECT_TRUE(IsShown(&panel, IDC_AUDIO_CONNECTOR));

    // A device that has the source's connector keeps it; one that has not
    // takes its microphone input.
    ASSERT_TRUE(Choose(&panel, IDC_AUDIO_CONNECTOR, "Line"));
    ASSERT_TRUE(Choose(&panel, IDC_DEVICE, "Wide Card"));
    EXPECT_STREQ("Wide Card", source.GetName());
    EXPECT_STREQ("Line", source.GetConnector());
    ASSERT_EQ(2, ItemCount(&panel, IDC_AUDIO_CONNECTOR));
    // USB Audio has no connector of this name, so the fallback below has to choose one again.
    ASSERT_TRUE(Choose(&panel, IDC_AUDIO_CONNECTOR, "Mic In"));

    // Unplugging the chosen device falls back to the first offered one.
    Plug(list, second, false);
    EXPECT_STREQ("USB Audio", source.GetName());
    EXPECT_STREQ("Rear Microphone", source.GetConnector());
    EXPECT_EQ(1, ItemCount(&panel, IDC_DEVICE));
    EXPECT_EQ("USB Audio", SelectedText(&panel, IDC_DEVICE));

    // With every device gone the name empties; a device plugged in is taken.
    Plug(list, list.Find("USB Audio"), false);
    EXPECT_STREQ("", source.GetName());
    // USB Audio is still unplugged, so Wide Card is the only device to take, although it was added
    // last.
    Plug(list, second, true);
    EXPECT_STREQ("Wide Card", source.GetName());
    EXPECT_STREQ("Mic In", source.GetConnector());
}

TEST_F(CapturePanelTest, ManualVolumeShowsTheSliderAtTheStoredVolume) {
    CAudioDevicesInfo list;
    AddAudio(list, "USB Audio", {"Microphone"});
    CAudioSource2Panel panel(true, 1);
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CAudioSource2 source;
    ASSERT_TRUE(source.SetVolume(40));
    panel.SetObject(&source);
    // A new source sets its volume automatically, so the slider stays hidden even though 40 is
    // stored.
    ASSERT_TRUE(source.GetAutoVolume());
    EXPECT_TRUE(IsChecked(&panel, IDC_VOLUME_AUTO));
    EXPECT_FALSE(IsShown(&panel, IDC_VOLUME));

    Click(&panel, IDC_VOLUME_MANUAL, true);
    EXPECT_FALSE(source.GetAutoVolume());
    EXPECT_TRUE(IsShown(&panel, IDC_VOLUME));
    // The position is read from the control itself, which shows that the stored volume reached the
    // slider.
    EXPECT_EQ(40, ::SendMessageA(Control(&panel, IDC_VOLUME), TBM_GETPOS, 0, 0));
    Slide(&panel, IDC_VOLUME, 75);
    EXPECT_EQ(75, source.GetVolume());
}

TEST_F(CapturePanelTest, TheRecorderTakesTheNearestSizeAndTheNearestFrameRate) {
    // Made before the panel, because the controllers look for the list once, in their constructor.
    // It is also destroyed after the panel.
    CVideoDevicesInfo list;
    CVideoCaptureDevice2* camera = list.Add("Camera", "cam0");
    // Settings of the same size become rates of one size: the camera ends up with two sizes, of
    // three and two rates.
    for (double rate : {15.0, 29.97, 30.0})
        camera->AddSetting(640, 480, rate, 0);
    for (double rate : {15.0, 29.97})
        camera->AddSetting(720, 480, rate, 0);
    camera->Activate(true);
    // An activated device without sizes is not offered, so the device list below has one entry.
    CVideoCaptureDevice2* sizeless = list.Add("No Sizes", "cam1");
    sizeless->Activate(true);

    CVideoRecorder2Panel panel(1);
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CDuration2Panel audioPanel(1);
    ASSERT_TRUE(audioPanel.CreateInWindow(&host));
    panel.SetPanels(&audioPanel);
    CVideoRecorder2 recorder;
    // The camera does not have this size. 720 x 480 is 20 + 20 = 40 away and 640 x 480 is 60 + 20
    // = 80 away, so the first is expected.
    ASSERT_TRUE(recorder.SetSize(700, 500));
    // The setter's result does not matter as long as the rate is 0, which asks for the highest
    // rate of the chosen size: 29.97, as 720 x 480 has no 30.
    ASSERT_TRUE(recorder.SetFrameRate(0.0) || recorder.GetFrameRate() == 0.0);
    panel.SetObject(&recorder);
    EXPECT_STREQ("Camera", recorder.GetVideoSource().GetName());
    EXPECT_EQ(720, recorder.GetWidth());
    EXPECT_EQ(480, recorder.GetHeight());
    EXPECT_DOUBLE_EQ(29.97, recorder.GetFrameRate());
    ASSERT_EQ(1, ItemCount(&panel, IDC_DEVICE));
    ASSERT_EQ(2, ItemCount(&panel, IDC_RECORDER_SIZE));
    EXPECT_EQ("720 x 480", SelectedText(&panel, IDC_RECORDER_SIZE));
    EXPECT_EQ(2, ItemCount(&panel, IDC_RECORDER_FRAME_RATE));
    EXPECT_EQ("29.97", SelectedText(&panel, IDC_RECORDER_FRAME_RATE));
    EXPECT_EQ("Camera, 720 x 480, 29.97 fps", Summary(panel));

    CVideoRecorder2Controller& controller = panel.GetRecorderController();
    // A wanted 0 gives the highest rate of the size. Otherwise the nearest wins: 20 is 5 from 15
    // but 9.97 from 29.97, and 29.98 is 0.01 from 29.97 but 0.02 from 30.
    struct {
        unsigned short width, height;
        double wanted, chosen;
    } const rates[] = {{640, 480, 0.0, 30.0},    {720, 480, 25.0, 29.97}, {640, 480, 20.0, 15.0},
                       {640, 480, 29.98, 29.97}, {720, 480, 0.0, 29.97},  {720, 480, 60.0, 29.97}};
    for (const auto& r : rates) {
        // FindBestFrameRate searches the rates of the recorder's current size, so the size has to
        // be set first.
        recorder.SetSize(r.width, r.height);
        double rate = r.wanted;
        ASSERT_TRUE(controller.FindBestFrameRate(rate));
        EXPECT_DOUBLE_EQ(r.chosen, rate) << r.width << " " << r.wanted;
    }

    // The last row of the table left the recorder at 720 x 480, so this choice is a real change
    // and brings the third rate back.
    ASSERT_TRUE(Choose(&panel, IDC_RECORDER_SIZE, "640 x 480"));
    EXPECT_EQ(640, recorder.GetWidth());
    EXPECT_EQ(3, ItemCount(&panel, IDC_RECORDER_FRAME_RATE));
    ASSERT_TRUE(Choose(&panel, IDC_RECORDER_FRAME_RATE, "30.00"));
    EXPECT_DOUBLE_EQ(30.0, recorder.GetFrameRate());

    // Set on the recorder, the value has to reach the audio panel through the recorder's message;
    // the click below goes the other way, from the check box to the recorder.
    recorder.SetCaptureAudio(true);
    EXPECT_TRUE(audioPanel.IsEnabled());
    Click(&panel, IDC_RECORD_AUDIO, false);
    EXPECT_FALSE(recorder.GetCaptureAudio());
    EXPECT_FALSE(audioPanel.IsEnabled());

    CMessageCounter more(CVideoRecorder2Panel::kMoreSettingsRequested);
    panel.AddListener(&more);
    ::SendMessageA(panel.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_RECORDER_MORE, BN_CLICKED),
                   reinterpret_cast<LPARAM>(Control(&panel, IDC_RECORDER_MORE)));
    EXPECT_EQ(1, more.count);
    // The message carries the panel that asked, so a listener can tell several panels apart.
    EXPECT_EQ(&panel, more.data);
    panel.RemoveListener(&more);

    // The camera unplugged: no device offers sizes, the size stays.
    camera->SetTempActivated(false);
    list.SyncActivated(camera);
    // The second device is still activated, but without sizes it is no fallback, so the name
    // becomes empty.
    EXPECT_STREQ("", recorder.GetVideoSource().GetName());
    EXPECT_EQ(0, ItemCount(&panel, IDC_DEVICE));
    EXPECT_EQ(640, recorder.GetWidth());
}

TEST_F(CapturePanelTest, TheDvRecorderOffersOnlyDvCamcordersAndFollowsThem) {
    CVideoDevicesInfo list;
    CVideoCaptureDevice2* webcam = list.Add("Webcam", "cam0");
    webcam->AddSetting(640, 480, 30.0, 0);
    webcam->Activate(true);
    CVideoCaptureDevice2* camcorder = list.Add("Camcorder", "dv0");
    // The webcam is activated as well and comes first in the list, yet only the device marked as
    // DV is offered. It needs no sizes here, unlike a device for the ordinary recorder panel.
    camcorder->SetIsDv(true);
    camcorder->Activate(true);
    camcorder->SetTempActivated(true);

    CDvRecorder2Panel panel(1);
    EXPECT_EQ(11125u, panel.GetId());
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CVideoRecorder2 recorder;
    panel.SetObject(&recorder);
    EXPECT_STREQ("Camcorder", recorder.GetVideoSource().GetName());
    ASSERT_EQ(1, ItemCount(&panel, IDC_DEVICE));
    EXPECT_EQ("Camcorder", SelectedText(&panel, IDC_DEVICE));
    // The DV summary is the device name alone, without size or rate.
    EXPECT_EQ("Camcorder", Summary(panel));

    camcorder->SetTempActivated(false);
    list.SyncActivated(camcorder);
    EXPECT_STREQ("", recorder.GetVideoSource().GetName());
    EXPECT_EQ(0, ItemCount(&panel, IDC_DEVICE));
    // The name is empty by now, so HotPlugAddDevice looks for a default and finds the camcorder
    // again.
    camcorder->SetTempActivated(true);
    list.SyncActivated(camcorder);
    EXPECT_STREQ("Camcorder", recorder.GetVideoSource().GetName());
    EXPECT_EQ("Camcorder", SelectedText(&panel, IDC_DEVICE));
}

TEST_F(CapturePanelTest, SizeTextsReadUpToTheirX) {
    struct {
        const char* text;
        bool ok;
        unsigned short width, height;
    } const cases[] = {{"640 x 480", true, 640, 480},
                       {"720x576", true, 720, 576},
                       {"640 X 480", false, 0, 0},
                       {"", false, 0, 0},
                       {"x 100", true, 0, 100}};
    for (const auto& c : cases) {
        // Both start at 0, so the failing cases also show that GetSize leaves its outputs alone.
        unsigned short width = 0, height = 0;
        EXPECT_EQ(c.ok, CVideoRecorder2Controller::GetSize(c.text, width, height)) << c.text;
        EXPECT_EQ(c.width, width) << c.text;
        EXPECT_EQ(c.height, height) << c.text;
    }
    // The second decimal is written even when it is 0, and the combo box entries are matched by
    // this text.
    EXPECT_STREQ("7.50", CVideoRecorder2Controller::GetFrameRateText(7.5));
}

} // namespace
