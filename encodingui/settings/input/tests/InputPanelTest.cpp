// The input video, duration, slice and crop panels in a real window.
#include "datacommon/CDuration.h"
#include "encodingui/SettingsPanelsResource.h"
#include "encodingui/settings/input/CInputVideoPanels.h"
#include "encodingui/settings/input/CVideoCropPanel.h"
#include "encodingui/settings/input/tests/NotificationCounter.h"
#include "encodingui/settings/output/tests/PanelTestSupport.h"
#include "graphengine/system/CDirectShowSystem2.h"
#include "mediadata/CMediaFile2.h"
#include "mediadata/CVideoTrack.h"
#include "platform/gtest/WineGTest.h"

#include <string>

namespace {

// Binds media files, tracks, durations and slices to the input panels and checks both directions:
// what is typed, clicked or chosen reaches the model, and what the model holds or corrects appears
// in the controls. Each test creates its panel in the fixture's host window before binding an
// object with SetObject. Subtitle support is read from static flags shared by the whole process,
// so the fixture forces them on for each test and puts the old values back afterwards.
enum : DWORD { kNoProduct = 1, kProduct = 63387 };

class InputPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Make());
        // The old flags are saved before SetSubtitleSupport overwrites them; the other way round
        // TearDown would restore the forced values.
        savedTested = CDirectShowSystem2::sSupportSubtitleTested;
        savedHas = CDirectShowSystem2::sHasSubtitleFilter;
        SetSubtitleSupport(true);
    }
    void TearDown() override {
        CDirectShowSystem2::sSupportSubtitleTested = savedTested;
        CDirectShowSystem2::sHasSubtitleFilter = savedHas;
        host.DestroyWindow();
    }
    static void SetSubtitleSupport(bool supported) {
        // The tested flag is set together with the answer, so code that probes only while the flag
        // is clear keeps the answer given here.
        CDirectShowSystem2::sSupportSubtitleTested = true;
        CDirectShowSystem2::sHasSubtitleFilter = supported;
    }
    // The new tracks are handed straight to the file; the tests keep no pointer to them and do not
    // delete them.
    static void AddTracks(CMediaFile2& file, int video, int audio, int subtitles) {
        for (int i = 0; i < video; ++i)
            file.AddVideoTrack(new CVideoTrack);
        for (int i = 0; i < audio; ++i)
            file.AddAudioTrack(new CAudioTrack);
        for (int i = 0; i < subtitles; ++i)
            file.AddSubtitleTrack(new CSubtitleTrack);
    }
    std::string Summary(CObjectPanel& panel) {
        bool valid = false;
        return static_cast<const char*>(panel.GetDetailedText(valid));
    }

    CPanelHost host;
    bool savedTested = false;
    bool savedHas = false;
};

TEST_F(InputPanelTest, TrackCombosListTheTracksOrNoneAndHideAnEmptyKind) {
    CInputVideo2Panel panel(kProduct);
    EXPECT_EQ(11132u, panel.GetId());
    // This temporary panel never gets a window, so the resource id is already settled by the
    // constructor argument.
    EXPECT_EQ(11134u, CInputVideo2Panel(CResourceObjectPanel::kLayoutCompact).GetId());
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CMediaFile2 file;
    AddTracks(file, 1, 0, 0);
    panel.SetObject(&file);

    // A kind without tracks still gets one entry, "None", and its combo is hidden.
    EXPECT_EQ(1, ItemCount(&panel, IDC_SELECT_AUDIO));
    EXPECT_EQ("None", ItemText(&panel, IDC_SELECT_AUDIO, 0));
    EXPECT_FALSE(IsShown(&panel, IDC_SELECT_AUDIO));
    EXPECT_TRUE(IsShown(&panel, IDC_SELECT_VIDEO));
    EXPECT_EQ("1", SelectedText(&panel, IDC_SELECT_VIDEO));
    EXPECT_FALSE(IsShown(&panel, IDC_SHOW_SUBTITLE));
    EXPECT_FALSE(IsShown(&panel, IDC_SELECT_SUBTITLE));

    // Twelve tracks sort as texts in the template's combo; choosing still
    // goes by the exact number.
    CMediaFile2 many;
    AddTracks(many, 1, 12, 0);
    panel.SetObject(&many);
    // The text order is 1, 10, 11, 12, 2 and so on up to 9, so position 1 holds track 10. The
    // model counts from zero: choosing "10" must store 9, not the list position 1.
    ASSERT_EQ(12, ItemCount(&panel, IDC_SELECT_AUDIO));
    EXPECT_EQ("1", ItemText(&panel, IDC_SELECT_AUDIO, 0));
    EXPECT_EQ("10", ItemText(&panel, IDC_SELECT_AUDIO, 1));
    EXPECT_TRUE(IsShown(&panel, IDC_SELECT_AUDIO));
    ASSERT_TRUE(Choose(&panel, IDC_SELECT_AUDIO, "10"));
    EXPECT_EQ(9, many.GetSelectAudio());
    ASSERT_TRUE(Choose(&panel, IDC_SELECT_AUDIO, "2"));
    EXPECT_EQ(1, many.GetSelectAudio());
    ASSERT_TRUE(many.SetSelectAudio(11));
    EXPECT_EQ("12", SelectedText(&panel, IDC_SELECT_AUDIO));

    // No current item reads as 255, which the model turns into the first track.
    ::SendMessageA(Control(&panel, IDC_SELECT_AUDIO), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ::SendMessageA(panel.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_SELECT_AUDIO, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(Control(&panel, IDC_SELECT_AUDIO)));
    // CB_SETCURSEL does not raise CBN_SELCHANGE by itself, which is why the notification was sent
    // by hand before this check.
    EXPECT_EQ(0, many.GetSelectAudio());
    // The combo is brought back in line with the corrected model instead of staying without a
    // selection.
    EXPECT_EQ("1", SelectedText(&panel, IDC_SELECT_AUDIO));
}

TEST_F(InputPanelTest, TrackTextsRoundTrip) {
    // The result is the leading number less one, cut to a byte: "12abc" reads as 12 and gives 11.
    // A text without a number counts as 0, and 0 - 1 wraps to 255, the same value that "256"
    // gives.
    struct {
        const char* text;
        unsigned char index;
    } const cases[] = {{"1", 0}, {"3", 2}, {"256", 255}, {"", 255}, {"None", 255}, {"12abc", 11}};
    for (const auto& c : cases)
        EXPECT_EQ(c.index, CStreamSelect2Controller::GetSelect(c.text)) << c.text;
    EXPECT_STREQ("1", CStreamSelect2Controller::GetSelectText(0));
    // The way back only adds one, so 255 becomes "256" and never "None".
    EXPECT_STREQ("256", CStreamSelect2Controller::GetSelectText(255));
}

TEST_F(InputPanelTest, ShowSubtitleEnablesTheSubtitleChoiceAndNeedsTheEnginesSupport) {
    CInputVideo2Panel panel(kNoProduct);
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CMediaFile2 file;
    AddTracks(file, 1, 1, 2);
    // Passes if the setter reports success or if the flag already reads as set, so the default
    // value does not matter.
    ASSERT_TRUE(file.SetShowSubtitle(true) || file.GetShowSubtitle());
    panel.SetObject(&file);
    EXPECT_TRUE(IsShown(&panel, IDC_SHOW_SUBTITLE));
    EXPECT_TRUE(IsChecked(&panel, IDC_SHOW_SUBTITLE));
    EXPECT_TRUE(IsEnabledControl(&panel, IDC_SELECT_SUBTITLE));
    ASSERT_TRUE(Choose(&panel, IDC_SELECT_SUBTITLE, "2"));
    EXPECT_EQ(1, file.GetSelectSubtitle());

    // Clearing the box disables the subtitle combo; hiding it is left to missing engine support.
    Click(&panel, IDC_SHOW_SUBTITLE, false);
    EXPECT_FALSE(file.GetShowSubtitle());
    EXPECT_FALSE(IsEnabledControl(&panel, IDC_SELECT_SUBTITLE));

    SetSubtitleSupport(false);
    // Changing the static flags tells the panel nothing, so the same file is bound again to make
    // it look at them.
    panel.SetObject(&file);
    EXPECT_FALSE(IsShown(&panel, IDC_SHOW_SUBTITLE));
    EXPECT_FALSE(IsShown(&panel, IDC_SELECT_SUBTITLE));
}

TEST_F(InputPanelTest, StartAndEndAreTypedAsTimecodesOfTheFirstSlice) {
    CInputVideo2Panel panel(kProduct);
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CMediaFile2 file;
    AddTracks(file, 1, 1, 0);
    ASSERT_TRUE(file.SetDuration(600));
    panel.SetObject(&file);
    ASSERT_EQ(1, file.GetSliceCount());
    CSliceDuration2* slice = file.GetSlice();
    EXPECT_EQ("00:00:00.00", TextOf(&panel, IDC_START_TIME));
    EXPECT_EQ("00:10:00.00", TextOf(&panel, IDC_END_TIME));

    Type(&panel, IDC_START_TIME, "1:02.5");
    // The digits after the point are read as a count of hundredths, not as a decimal fraction:
    // "1:02.5" is 60 + 2 + 5/100 = 62.05, and the field is rewritten as .05.
    EXPECT_NEAR(62.05, slice->GetStart(), 1e-9);
    EXPECT_EQ("00:01:02.05", TextOf(&panel, IDC_START_TIME));
    // Committing the shown text again keeps the time.
    for (int i = 0; i < 3; ++i)
        Type(&panel, IDC_START_TIME, TextOf(&panel, IDC_START_TIME).c_str());
    // A conversion that cut 62.05 down to 62.04 when showing it would lose a hundredth on each
    // round and fail here.
    EXPECT_NEAR(62.05, slice->GetStart(), 1e-9);
    Type(&panel, IDC_START_TIME, "1:02.04");
    EXPECT_EQ("00:01:02.04", TextOf(&panel, IDC_START_TIME));
    Type(&panel, IDC_END_TIME, "0:05:30");
    // With three parts the first is hours: 0 + 5 * 60 + 30 = 330 seconds.
    EXPECT_NEAR(330.0, slice->GetEnd(), 1e-9);
    EXPECT_EQ("00:05:30.00", TextOf(&panel, IDC_END_TIME));

    // An object that is not a media file leaves the slice bound.
    CVideoTrack track;
    panel.SetObject(&track);
    // The slice of the earlier file stays the controller's object; only the null object below
    // releases it and empties the field.
    EXPECT_EQ(slice, panel.GetDurationController().GetObjectA());
    panel.SetObject(nullptr);
    EXPECT_EQ(nullptr, panel.GetDurationController().GetObjectA());
    EXPECT_EQ("", TextOf(&panel, IDC_START_TIME));
}

TEST_F(InputPanelTest, TheDurationPanelsEditADurationAndASlicesLinks) {
    CDuration2Panel durationPanel(kProduct);
    EXPECT_EQ(11115u, durationPanel.GetId());
    ASSERT_TRUE(durationPanel.CreateInWindow(&host));
    CDuration duration;
    ASSERT_TRUE(duration.SetEnd(90) || duration.GetEnd() == 90);
    durationPanel.SetObject(&duration);
    Type(&durationPanel, IDC_START_TIME, "00:00:10.25");
    EXPECT_NEAR(10.25, duration.GetStart(), 1e-9);
    EXPECT_EQ("", Summary(durationPanel));

    CMediaFile2 file;
    AddTracks(file, 1, 1, 0);
    ASSERT_TRUE(file.SetDuration(300));
    file.GetSlice();
    // Together with the first slice these two adds give three, so there is a first, a middle and a
    // last slice to bind in turn.
    file.AddSliceAtTime(100, 300);
    file.AddSliceAtTime(200, 300);
    ASSERT_EQ(3, file.GetSliceCount());

    CSliceDuration2Panel slicePanel(kNoProduct);
    EXPECT_EQ(11077u, slicePanel.GetId());
    ASSERT_TRUE(slicePanel.CreateInWindow(&host));
    // The file is set before any slice is bound, since which link boxes are shown depends on the
    // slice's place among the file's slices.
    slicePanel.SetMediaFile(&file);
    slicePanel.SetObject(file.GetSlice(0));
    EXPECT_FALSE(IsShown(&slicePanel, IDC_LINK_PREVIOUS));
    EXPECT_TRUE(IsShown(&slicePanel, IDC_LINK_NEXT));
    slicePanel.SetObject(file.GetSlice(2));
    EXPECT_TRUE(IsShown(&slicePanel, IDC_LINK_PREVIOUS));
    EXPECT_FALSE(IsShown(&slicePanel, IDC_LINK_NEXT));

    CSliceDuration2* middle = file.GetSlice(1);
    slicePanel.SetObject(middle);
    // The link to the previous slice is not a value of the middle slice: it is the next link of
    // the slice before it.
    bool linked = file.GetSlice(0)->GetLinkNext();
    EXPECT_EQ(linked, IsChecked(&slicePanel, IDC_LINK_PREVIOUS));
    // Clicking to the opposite of the current state makes this a real change whatever the link's
    // default is.
    Click(&slicePanel, IDC_LINK_NEXT, !middle->GetLinkNext());
    EXPECT_EQ(IsChecked(&slicePanel, IDC_LINK_NEXT), middle->GetLinkNext());

    // A slice's end typed through the panel moves through the file.
    Type(&slicePanel, IDC_END_TIME, "00:02:30.00");
    // 2 * 60 + 30 = 150, which lies between the middle slice's start at 100 and the file's end at
    // 300.
    EXPECT_NEAR(150.0, middle->GetEnd(), 1e-9);
    EXPECT_EQ("00:02:30.00", TextOf(&slicePanel, IDC_END_TIME));
}

TEST_F(InputPanelTest, TheCropPanelKeepsTheRectangleInsideTheFrame) {
    CVideoCropPanel panel(kNoProduct);
    EXPECT_EQ(11153u, panel.GetId());
    EXPECT_EQ(11154u, CVideoCropPanel(CResourceObjectPanel::kLayoutCompact).GetId());
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CVideoTrack track;
    ASSERT_TRUE(track.GetVideoInfo().SetWidth(720));
    ASSERT_TRUE(track.GetVideoInfo().SetHeight(480));
    // The crop is reset after the frame size is set, so that right and bottom start at 720 and
    // 480.
    track.ResetCrop();
    panel.SetObject(&track);
    EXPECT_EQ("720", TextOf(&panel, IDC_CROP_RIGHT));
    // A crop that covers the whole frame counts as no cropping and gives an empty summary.
    EXPECT_EQ("", Summary(panel));

    Type(&panel, IDC_CROP_LEFT, "8");
    Type(&panel, IDC_CROP_RIGHT, "712");
    EXPECT_EQ("Cropping 8, 0, 712, 480", Summary(panel));

    // The rows run in order on one rectangle, each starting from what the last one left. With left
    // at 8, right typed as 8 becomes 9, since at least one pixel must remain; 5000 is cut to the
    // width of 720. With bottom at 480, top can reach 479 at most, so 900 ends there. Text that is
    // not a number counts as 0.
    struct {
        int field;
        const char* typed;
        int stored;
    } const cases[] = {{IDC_CROP_RIGHT, "8", 9},   {IDC_CROP_RIGHT, "5000", 720},
                       {IDC_CROP_LEFT, "x", 0},    {IDC_CROP_TOP, "abc", 0},
                       {IDC_CROP_BOTTOM, "0", 1},  {IDC_CROP_BOTTOM, "480", 480},
                       {IDC_CROP_TOP, "479", 479}, {IDC_CROP_TOP, "900", 479}};
    for (const auto& c : cases) {
        Type(&panel, c.field, c.typed);
        unsigned short stored = c.field == IDC_CROP_LEFT    ? track.GetCropLeft()
                                : c.field == IDC_CROP_TOP   ? track.GetCropTop()
                                : c.field == IDC_CROP_RIGHT ? track.GetCropRight()
                                                            : track.GetCropBottom();
        EXPECT_EQ(c.stored, stored) << c.field << " " << c.typed;
        // The field must show the corrected value too, not the text that was typed.
        EXPECT_EQ(std::to_string(c.stored), TextOf(&panel, c.field)) << c.field << " " << c.typed;
    }

    ::SendMessageA(panel.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_CROP_RESET, BN_CLICKED),
                   reinterpret_cast<LPARAM>(Control(&panel, IDC_CROP_RESET)));
    EXPECT_EQ("0", TextOf(&panel, IDC_CROP_TOP));
    EXPECT_EQ("480", TextOf(&panel, IDC_CROP_BOTTOM));
    EXPECT_EQ("", Summary(panel));
    // The counters are created after the button's reset, so they see only the second one. That one
    // changes nothing and must therefore send nothing. Being declared after the track, they also
    // unregister while it still exists.
    CNotificationCounter lefts(track, CVideoTrack::kVideoTrackCropLeftChanged);
    CNotificationCounter rights(track, CVideoTrack::kVideoTrackCropRightChanged);
    panel.GetCropController().ResetCrop();
    EXPECT_EQ(0, lefts.Count() + rights.Count());

    panel.SetObject(nullptr);
    EXPECT_EQ("", Summary(panel));
}

} // namespace
