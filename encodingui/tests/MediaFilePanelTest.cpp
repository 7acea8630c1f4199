// The media file panel in a real window, with the details dialog stood in
// for by a runner that edits the copy it is given.
#include "encodingui/CMediaFile2Panel.h"
#include "encodingui/SettingsPanelsResource.h"
#include "encodingui/tests/NotificationCounter.h"
#include "encodingui/tests/PanelTestSupport.h"
#include "mediadata/CMediaFile2.h"
#include "mediadata/CVideoTrack.h"
#include "platform/gtest/WineGTest.h"

#include <string>

namespace {

// SetUp clears only this counter. The three variables below keep their values from test to test,
// so a test that relies on them sets them first.
int sRuns = 0;
bool sAnswer = false;
// Compared as an address only and never read through.
const CMediaFile2* sOriginal = nullptr;
bool sSawOriginal = false;

// Crops both tracks, moves the range past the file's current end and picks
// the second audio track.
bool EditCopy(CMediaFile2& copy) {
    ++sRuns;
    sSawOriginal = &copy == sOriginal;
    // The values differ per track, so settings taken back to the wrong track show up: track 0 gets
    // 8 and 700, track 1 gets 9 and 699.
    for (int i = 0; i < copy.GetVideoTrackCount(); ++i) {
        copy.GetVideoTrack(i)->SetCropLeft(static_cast<unsigned short>(8 + i));
        copy.GetVideoTrack(i)->SetCropRight(static_cast<unsigned short>(700 - i));
        copy.GetVideoTrack(i)->GetAspectRatio().SetInput(16.0 / 9.0);
    }
    // The end goes up before the start. Fill leaves the end at 100, so a start of 400 set first
    // would lie behind it.
    copy.GetSlice(0)->SetEnd(500);
    copy.GetSlice(0)->SetStart(400);
    copy.SetSelectAudio(1);
    return sAnswer;
}

class MediaFilePanelTest : public ::testing::Test {
protected:
    // The runner is swapped for EditCopy and the old one kept, because it is set on the controller
    // class and not on one panel.
    void SetUp() override {
        ASSERT_TRUE(host.Make());
        previous = CMediaFile2Controller::SetDetailRunner(EditCopy);
        sRuns = 0;
    }
    // Puts the old runner back, or later tests in the process would still run EditCopy. The panels
    // are locals of the test bodies, so they are gone before their host window is destroyed.
    void TearDown() override {
        CMediaFile2Controller::SetDetailRunner(previous);
        host.DestroyWindow();
    }
    // SendMessage returns only after the panel has handled the click, so the caller can check the
    // results on the next line.
    void Press(CWnd* panel, int id) {
        ::SendMessageA(panel->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(Control(panel, id)));
    }
    std::string Summary(CObjectPanel& panel) {
        bool valid = false;
        return static_cast<const char*>(panel.GetDetailedText(valid));
    }
    // The starting state has to differ from what EditCopy writes, or a copy taken back would look
    // like one dropped. The range ends at 100 here against 500 there, inside a duration of 600.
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
    CMediaFile2Controller::TDetailRunner previous = nullptr;
};

TEST_F(MediaFilePanelTest, WithoutAFileThePanelShowsADashAndCannotPreview) {
    CMediaFile2Panel panel(1);
    EXPECT_EQ(11102u, panel.GetId());
    EXPECT_EQ(11118u, CMediaFile2Panel(63387).GetId());
    ASSERT_TRUE(panel.CreateInWindow(&host));
    EXPECT_EQ("-", TextOf(&panel, IDC_SAVE_PATH));
    EXPECT_FALSE(IsEnabledControl(&panel, IDC_MEDIA_PREVIEW));
    EXPECT_EQ("", Summary(panel));
    // A direct call gets past the disabled button and must still not reach the runner.
    panel.Preview();
    EXPECT_EQ(0, sRuns);
}

// Three presses on one file: refused, accepted, then accepted again with the same values.
TEST_F(MediaFilePanelTest, PreviewEditsACopyAndTakesItsSettingsBackOnlyOnOk) {
    CMediaFile2Panel panel(1);
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CMediaFile2 file;
    Fill(file);
    sOriginal = &file;
    panel.SetObject(&file);
    EXPECT_EQ("Z:\\clips\\holiday.avi", TextOf(&panel, IDC_SAVE_PATH));
    EXPECT_TRUE(IsEnabledControl(&panel, IDC_MEDIA_PREVIEW));
    EXPECT_EQ("holiday.avi", Summary(panel));

    sAnswer = false;
    {
        CNotificationCounter audio(file, CMediaStream::kMediaStreamSelectAudioChanged);
        Press(&panel, IDC_MEDIA_PREVIEW);
        // The runner did run, so the unchanged values below come from its refusal and not from a
        // dead button.
        EXPECT_EQ(1, sRuns);
        EXPECT_FALSE(sSawOriginal);
        EXPECT_EQ(0, audio.Count());
    }
    // Track 1 would read 9 here if the edit had reached the file.
    EXPECT_EQ(0, file.GetVideoTrack(1)->GetCropLeft());
    EXPECT_EQ(0, file.GetSelectAudio());

    sAnswer = true;
    Press(&panel, IDC_MEDIA_PREVIEW);
    EXPECT_EQ(2, sRuns);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(8 + i, file.GetVideoTrack(i)->GetCropLeft()) << i;
        EXPECT_EQ(700 - i, file.GetVideoTrack(i)->GetCropRight()) << i;
        EXPECT_DOUBLE_EQ(16.0 / 9.0, file.GetVideoTrack(i)->GetAspectRatio().GetInput()) << i;
    }
    // The range moved past the old end is kept whole.
    EXPECT_DOUBLE_EQ(400.0, file.GetSlice(0)->GetStart());
    EXPECT_DOUBLE_EQ(500.0, file.GetSlice(0)->GetEnd());
    EXPECT_EQ(1, file.GetSelectAudio());

    // OK without changes sends nothing.
    CNotificationCounter crops(*file.GetVideoTrack(0), CVideoTrack::kVideoTrackCropLeftChanged);
    // Both counters start after the accepted press, so they see only the third one, where EditCopy
    // writes values the file already holds.
    CNotificationCounter audio(file, CMediaStream::kMediaStreamSelectAudioChanged);
    Press(&panel, IDC_MEDIA_PREVIEW);
    EXPECT_EQ(0, crops.Count());
    EXPECT_EQ(0, audio.Count());
}

} // namespace
