// The media file panel in a real window: Preview runs the media details
// dialog on a copy of the file, and only OK takes the copy's settings back.
#include "encodingui/SettingsPanelsResource.h"
#include "encodingui/conversion/decisions/tests/UTestMediaFiles.h"
#include "encodingui/conversion/dialogs/CMediaFile2Panel.h"
#include "encodingui/conversion/dialogs/tests/UTestDialogScript.h"
#include "encodingui/settings/input/tests/NotificationCounter.h"
#include "encodingui/settings/output/tests/PanelTestSupport.h"
#include "mediadata/CMediaFile2.h"
#include "mediadata/CVideoTrack.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "platform/gtest/WineGTest.h"

#include <string>

namespace {

typedef CTestDialogScript S;

std::string WindowText(HWND window) {
    char text[64] = "";
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

const char* kTitle = "Media Details";
// No such clip: the dialog's player fails quietly and the settings are all there is.
const char* kMissingClip = "Z:\\no such folder\\holiday.mp4";

class MediaFilePanelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDialogTestControls(); }
    void SetUp() override { ASSERT_TRUE(host.Make()); }
    void TearDown() override { host.DestroyWindow(); }
    void Press(CWnd* panel, int id) {
        ::SendMessageA(panel->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(Control(panel, id)));
    }
    std::string Summary(CObjectPanel& panel) {
        bool valid = false;
        return static_cast<const char*>(panel.GetDetailedText(valid));
    }
    // Two pictures of 720x480 and two sounds, ten minutes long, the range
    // ending at 100 s.
    static void Fill(CMediaFile2& file) {
        for (int i = 0; i < 2; ++i) {
            CVideoTrack* track = new CVideoTrack;
            track->GetVideoInfo().SetWidth(720);
            track->GetVideoInfo().SetHeight(480);
            track->ResetCrop();
            file.AddVideoTrack(track);
        }
        file.AddAudioTrack(new CAudioTrack);
        file.AddAudioTrack(new CAudioTrack);
        file.SetDuration(600);
        file.GetFilePath().SetFilePath("Z:\\clips\\holiday.avi");
        file.GetSlice()->SetEnd(100);
    }

    CPanelHost host;
};

TEST_F(MediaFilePanelTest, WithoutAFileThePanelShowsADashAndCannotPreview) {
    CMediaFile2Panel panel(1);
    EXPECT_EQ(11102u, panel.GetId());
    EXPECT_EQ(11118u, CMediaFile2Panel(63387).GetId());
    ASSERT_TRUE(panel.CreateInWindow(&host));
    EXPECT_EQ("-", TextOf(&panel, IDC_SAVE_PATH));
    EXPECT_FALSE(IsEnabledControl(&panel, IDC_MEDIA_PREVIEW));
    EXPECT_EQ("", Summary(panel));
    CTestDialogScript script;
    script.Then(kTitle, [](HWND d) { S::Press(d, IDCANCEL); });
    panel.Preview();
    PumpFor(100);
    EXPECT_EQ(0u, script.Done());
}

// The crop typed into the dialog's crop panel reaches the file on OK only;
// while the dialog is open the file is untouched.
TEST_F(MediaFilePanelTest, PreviewOpensTheDetailsDialogAndItsCropComesBackOnlyOnOk) {
    CMediaFile2Panel panel(1);
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CMediaFile2 file;
    STestVideo video = {640, 480, 25.0, 4.0 / 3.0};
    STestAudio audio = {44100, 2, 16};
    UTestMediaFiles::Fill(file, kMissingClip, 10.0, &video, &audio);
    file.GetVideoTrack(0)->ResetCrop();
    panel.SetObject(&file);
    EXPECT_EQ(kMissingClip, TextOf(&panel, IDC_SAVE_PATH));
    EXPECT_TRUE(IsEnabledControl(&panel, IDC_MEDIA_PREVIEW));
    EXPECT_EQ("holiday.mp4", Summary(panel));

    for (int button : {IDCANCEL, IDOK}) {
        CNotificationCounter crops(*file.GetVideoTrack(0), CVideoTrack::kVideoTrackCropLeftChanged);
        std::string shown, typed;
        int whileOpen = -1;
        CTestDialogScript script;
        script.Then(kTitle, [&](HWND d) {
            HWND left = S::Descendant(d, IDC_CROP_LEFT);
            shown = WindowText(left);
            ::SetWindowTextA(left, "8");
            ::SendMessageA(left, WM_KEYUP, VK_RETURN, 0);
            typed = WindowText(left);
            whileOpen = file.GetVideoTrack(0)->GetCropLeft();
            S::Press(d, button);
        });
        Press(&panel, IDC_MEDIA_PREVIEW);
        ASSERT_EQ(1u, script.Done()) << button;
        EXPECT_EQ("0", shown);
        EXPECT_EQ("8", typed);
        EXPECT_EQ(0, whileOpen);
        EXPECT_EQ(button == IDOK ? 8 : 0, file.GetVideoTrack(0)->GetCropLeft()) << button;
        EXPECT_EQ(button == IDOK ? 1 : 0, crops.Count()) << button;
    }
}

// What OK takes back from the edited copy: every video track's crop and
// aspect ratio, the first slice's range, and the track choices.
TEST_F(MediaFilePanelTest, OkTakesBackEveryTracksSettingsTheRangeAndTheChoices) {
    CMediaFile2Panel panel(1);
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CMediaFile2 file;
    Fill(file);
    panel.SetObject(&file);

    CMediaFile2 copy(file);
    for (int i = 0; i < copy.GetVideoTrackCount(); ++i) {
        copy.GetVideoTrack(i)->SetCropLeft(static_cast<unsigned short>(8 + i));
        copy.GetVideoTrack(i)->SetCropRight(static_cast<unsigned short>(700 - i));
        copy.GetVideoTrack(i)->GetAspectRatio().SetInput(16.0 / 9.0);
    }
    // The range moved past the file's current end.
    copy.GetSlice(0)->SetEnd(500);
    copy.GetSlice(0)->SetStart(400);
    copy.SetSelectAudio(1);
    panel.GetFileController().CopyBack(copy);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(8 + i, file.GetVideoTrack(i)->GetCropLeft()) << i;
        EXPECT_EQ(700 - i, file.GetVideoTrack(i)->GetCropRight()) << i;
        EXPECT_DOUBLE_EQ(16.0 / 9.0, file.GetVideoTrack(i)->GetAspectRatio().GetInput()) << i;
    }
    EXPECT_DOUBLE_EQ(400.0, file.GetSlice(0)->GetStart());
    EXPECT_DOUBLE_EQ(500.0, file.GetSlice(0)->GetEnd());
    EXPECT_EQ(1, file.GetSelectAudio());

    // Taken back unchanged, nothing is sent.
    CNotificationCounter crops(*file.GetVideoTrack(0), CVideoTrack::kVideoTrackCropLeftChanged);
    CNotificationCounter audio(file, CMediaStream::kMediaStreamSelectAudioChanged);
    panel.GetFileController().CopyBack(copy);
    EXPECT_EQ(0, crops.Count());
    EXPECT_EQ(0, audio.Count());
}

} // namespace
