// The media details dialog run modally on a copy of a media file: the
// picture kept at the output aspect ratio while the dialog grows and the
// ratio changes, the picture's panels gone for a file without video, and
// Cancel keeping the caller's file.
#include "encodingui/conversion/decisions/tests/UTestMediaFiles.h"
#include "encodingui/conversion/dialogs/CVideoDetailDialog.h"
#include "encodingui/conversion/dialogs/CVideoWindowLocator.h"
#include "encodingui/conversion/dialogs/tests/UTestDialogScript.h"
#include "mediadata/CMediaTrack.h"
#include "mediadata/CVideoTrack.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "platform/gtest/WineGTest.h"

#include <cmath>
#include <string>

namespace {

// Runs CVideoDetailDialog through its own modal loop and checks what it lays out and what it
// keeps. The dialog tests fill a CMediaFile2, hand it over with SetData and queue a step for the
// dialog's title; DoModal then blocks until that step has measured the open dialog and pressed a
// button. Results travel out through locals captured by reference and are checked after DoModal
// returns, because the windows can be measured only while the dialog is open. One further test
// checks the fitting arithmetic of CVideoWindowLocator without any window.
typedef CTestDialogScript S;

const char* kTitle = "Media Details";
// No such clip: the player fails quietly and the layout is all there is.
const char* kMissingClip = "Z:\\no such folder\\clip.mp4";

// In 400x300 a 16:9 picture is 400 x 9 / 16 = 225 high, and the 75 spare rows split into 37 above
// and 38 below. In 400x200 a 4:3 picture is 267 wide and starts at 66. A ratio of 0 gives no shape
// to keep, so the whole place is filled.
TEST(VideoWindowLocatorTest, ThePictureFillsItsPlaceAtTheRatioCentredWithBarsOnTheLongSide) {
    struct {
        CRect place;
        double ratio;
        CRect fitted;
    } const cases[] = {{CRect(0, 0, 400, 300), 16.0 / 9.0, CRect(0, 37, 400, 262)},
                       {CRect(0, 0, 400, 200), 4.0 / 3.0, CRect(66, 0, 333, 200)},
                       {CRect(10, 10, 410, 310), 4.0 / 3.0, CRect(10, 10, 410, 310)},
                       {CRect(0, 0, 300, 300), 0.0, CRect(0, 0, 300, 300)}};
    for (const auto& c : cases)
        EXPECT_EQ(c.fitted, CVideoWindowLocator::Fit(c.place, c.ratio)) << c.ratio;
}

class MediaDetailsDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDialogTestControls(); }
    // Screen coordinates become the dialog's client coordinates. A CRect is two points in a row,
    // so a count of 2 converts both corners in one call.
    static CRect InDialog(HWND dialog, CWnd& window) {
        CRect rect;
        window.GetWindowRect(&rect);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    static double Ratio(const CRect& rect) { return static_cast<double>(rect.Width()) / rect.Height(); }
};

TEST_F(MediaDetailsDialogTest, ThePictureKeepsTheOutputRatioAsTheDialogGrowsAndTheRatioChanges) {
    CMediaFile2 file;
    STestVideo video = {640, 360, 25.0, 16.0 / 9.0};
    STestAudio audio = {48000, 2, 16};
    UTestMediaFiles::Fill(file, kMissingClip, 10.0, &video, &audio);
    // Set before SetData, so that the dialog's copy and the caller's file both start at 16:9.
    file.GetSelectedVideo()->GetAspectRatio().SetOutput(16.0 / 9.0);

    CVideoDetailDialog dialog;
    dialog.SetData(file);
    double first = 0, grown = 0, changed = 0;
    bool panelsShown = false, centred = false;
    CTestDialogScript script;
    script.Then(kTitle, [&](HWND d) {
        panelsShown =
            dialog.GetAspectRatioPanel().IsWindowVisible() && dialog.GetCropPanel().IsWindowVisible();
        first = Ratio(InDialog(d, dialog.GetVideoWindow()));
        CRect before;
        ::GetWindowRect(d, &before);
        ::SetWindowPos(d, nullptr, 0, 0, before.Width() + 200, before.Height() + 40,
                       SWP_NOMOVE | SWP_NOZORDER);
        CRect picture = InDialog(d, dialog.GetVideoWindow());
        grown = Ratio(picture);
        // The place has equal margins left and right: a centred picture
        // stands in the middle of the dialog.
        CRect client;
        ::GetClientRect(d, &client);
        // Both centres are halved as integers, so two pixels of rounding are allowed.
        centred = std::abs((picture.left + picture.right) / 2 - client.Width() / 2) <= 2;
        // The picture is measured right after this call, so the new layout must be in place by the
        // time SetOutput returns.
        dialog.GetData().GetSelectedVideo()->GetAspectRatio().SetOutput(4.0 / 3.0);
        changed = Ratio(InDialog(d, dialog.GetVideoWindow()));
        S::Press(d, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    ASSERT_EQ(1u, script.Done());
    EXPECT_TRUE(panelsShown);
    // Whole pixels cannot hit 16:9 exactly: at a height of 225 one pixel of width moves the ratio
    // by 1/225, about 0.004.
    EXPECT_NEAR(16.0 / 9.0, first, 0.02);
    EXPECT_NEAR(16.0 / 9.0, grown, 0.02);
    EXPECT_TRUE(centred);
    EXPECT_NEAR(4.0 / 3.0, changed, 0.02);
    // The dialog edited its copy only.
    EXPECT_DOUBLE_EQ(16.0 / 9.0, file.GetSelectedVideo()->GetAspectRatio().GetOutput());
}

TEST_F(MediaDetailsDialogTest, AFileWithoutVideoHidesThePicturesPanelsAndShortensTheDialog) {
    CMediaFile2 file;
    STestAudio audio = {44100, 2, 16};
    UTestMediaFiles::Fill(file, kMissingClip, 10.0, nullptr, &audio);
    // Gives SetSelectAudio(1) below a second track to choose.
    CAudioTrack* second = new CAudioTrack;
    file.AddAudioTrack(second);

    // A dialog with video runs first to supply the full height, so the comparison below needs no
    // fixed pixel size.
    CVideoDetailDialog withVideo;
    CMediaFile2 videoFile;
    STestVideo video = {320, 240, 25.0, 4.0 / 3.0};
    UTestMediaFiles::Fill(videoFile, kMissingClip, 10.0, &video, &audio);
    withVideo.SetData(videoFile);
    int fullHeight = 0;
    CTestDialogScript first;
    first.Then(kTitle, [&](HWND d) {
        CRect rect;
        ::GetWindowRect(d, &rect);
        fullHeight = rect.Height();
        S::Press(d, IDCANCEL);
    });
    withVideo.DoModal();
    ASSERT_EQ(1u, first.Done());

    CVideoDetailDialog dialog;
    dialog.SetData(file);
    int height = 0, pictureBottom = 0, releases = 0;
    // Each flag starts at the value its check rejects, so one that the step leaves unset cannot
    // pass.
    bool aspectShown = true, cropShown = true, videoShown = true, okVisible = false;
    // Counts player releases and still hands each message on to CListener. The pointer has no
    // initial value, so it must be set before the counter is registered.
    struct CReleaseCounter : public CListener {
        int* count;
        bool ListenToMessage(LONG message, void* p, void* q) override {
            if (message == CDirectShowAdministrator2::kAdministratorReleased)
                ++*count;
            return CListener::ListenToMessage(message, p, q);
        }
    } counter;
    counter.count = &releases;
    CTestDialogScript script;
    script.Then(kTitle, [&](HWND d) {
        CRect rect;
        ::GetWindowRect(d, &rect);
        height = rect.Height();
        aspectShown = dialog.GetAspectRatioPanel().IsWindowVisible() != FALSE;
        cropShown = dialog.GetCropPanel().IsWindowVisible() != FALSE;
        videoShown = dialog.GetVideoWindow().IsWindowVisible() != FALSE;
        CRect ok;
        ::GetWindowRect(::GetDlgItem(d, IDOK), &ok);
        CRect client;
        ::GetClientRect(d, &client);
        ::MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&ok), 2);
        okVisible = ok.bottom <= client.bottom && ok.top >= 0;
        pictureBottom = InDialog(d, dialog.GetVideoWindow()).bottom;
        // Another sound track: the player is rebuilt on it.
        dialog.GetPlayer().AddListener(&counter);
        // The counter listens during this call alone, which leaves out releases made while the
        // dialog opens or closes.
        dialog.GetData().SetSelectAudio(1);
        dialog.GetPlayer().RemoveListener(&counter);
        S::Press(d, IDOK);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    ASSERT_EQ(1u, script.Done());
    EXPECT_FALSE(aspectShown);
    EXPECT_FALSE(cropShown);
    EXPECT_FALSE(videoShown);
    EXPECT_TRUE(okVisible);
    EXPECT_LT(height, fullHeight - 100);
    EXPECT_GT(pictureBottom, 0);
    EXPECT_GE(releases, 1);
    EXPECT_EQ(1, dialog.GetData().GetSelectAudio());
    // Even OK leaves the caller's file at track 0: the choice stays in GetData, and the caller has
    // to fetch it from there.
    EXPECT_EQ(0, file.GetSelectAudio());
}

} // namespace
