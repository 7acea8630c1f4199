// The export dialogs run modally on copies of a job: the pages that the
// chosen format switches on, edits reaching the copy, the file name
// following the format, Cancel keeping the caller's job.
#include "encodingui/EncodingUiResource.h"
#include "encodingui/SettingsPanelsResource.h"
#include "encodingui/conversion/dialogs/CExportSettingsDialogs.h"
#include "encodingui/conversion/dialogs/tests/UTestDialogScript.h"
#include "encodingui/settings/output/tests/UTestCodecSystem.h"
#include "encodingui/settings/output/tests/UTestFormatProbe.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "platform/gtest/WineGTest.h"

#include <string>
#include <vector>

namespace {

typedef CTestDialogScript S;

// Carries the wanted id into the enumeration callback and the matching window back out.
struct SControlSearch {
    int id;
    HWND found;
};

BOOL CALLBACK FindVisible(HWND child, LPARAM param) {
    SControlSearch* s = reinterpret_cast<SControlSearch*>(param);
    // IsWindowVisible also requires visible parents, so a control with the same id on a hidden
    // page is passed over. Returning FALSE ends the enumeration at the first match.
    if (::GetDlgCtrlID(child) == s->id && ::IsWindowVisible(child)) {
        s->found = child;
        return FALSE;
    }
    return TRUE;
}

// The control of the page on show: every page is a child dialog of its own.
HWND FindControl(HWND dialog, int id) {
    SControlSearch search = {id, nullptr};
    ::EnumChildWindows(dialog, FindVisible, reinterpret_cast<LPARAM>(&search));
    // Null when no page on show has such a control.
    return search.found;
}

std::vector<std::string> Pages(HWND dialog) {
    std::vector<std::string> pages;
    HWND list = ::GetDlgItem(dialog, CStackExportDialog::kListId);
    for (int i = 0; i < static_cast<int>(::SendMessageA(list, CB_GETCOUNT, 0, 0)); ++i) {
        // CB_GETLBTEXT takes no buffer size, so page names have to stay shorter than 64
        // characters.
        char text[64] = "";
        ::SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        pages.push_back(text);
    }
    return pages;
}

// Picks the entry of a combo of the shown page as the user does.
bool Choose(HWND dialog, int id, const char* text) {
    HWND combo = FindControl(dialog, id);
    if (!combo)
        return false;
    // Starting at -1 searches from the first entry, and the whole text has to match, not just its
    // beginning.
    LRESULT index =
        ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    // CB_SETCURSEL sends no notification of its own. The CBN_SELCHANGE below supplies it and goes
    // to the combo's parent, the page, not to the outer dialog.
    if (index == CB_ERR)
        return false;
    ::SendMessageA(combo, CB_SETCURSEL, index, 0);
    ::SendMessageA(::GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));
    return true;
}

// Codecs and controls are set up once for the suite, while the format probe is filled before each
// test and emptied after it. The job starts as an AVI export with a matching file name.
class ExportSettingsDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        UTestCodecSystem::Start();
        InitDialogTestControls();
    }
    void SetUp() override {
        UTestFormatProbe::LearnAllInstalled();
        job.GetMediaOutput().SetSplitterType(kSplitterAvi);
        job.GetFilePath().SetFilePath("Z:\\exports\\holiday.avi");
    }
    void TearDown() override { UTestFormatProbe::ForgetAll(); }

    CMediaWriter2 job;
};

TEST_F(ExportSettingsDialogTest, TheVideoPagesFollowTheFormatAndCancelKeepsTheJob) {
    // A codec set by bit rate: of the video mode pages only "Bitrate" shows.
    CTestCodec codec(
        UTestCodecSystem::AddVideoCodec("Sample Bitrate Video", {kSplitterAvi, kSplitterRealMedia}, 0, 2));
    std::vector<std::string> avi, real, backToAvi;
    std::string shown;
    CVideoStackExportDialog dialog;
    dialog.SetData(job);
    CTestDialogScript script;
    script.Then("Export", [&](HWND d) {
        avi = Pages(d);
        shown = S::Text(d, CStackExportDialog::kListId);
        ASSERT_TRUE(Choose(d, IDC_FILE_TYPE, CFormatTypes::kVideoRealMediaText));
        real = Pages(d);
        ASSERT_TRUE(Choose(d, IDC_FILE_TYPE, CFormatTypes::kVideoAviText));
        backToAvi = Pages(d);
        // Picks RealMedia once more, so that the copy differs from the job when Cancel comes. Left
        // on AVI, the two would agree and the checks on them would prove nothing.
        ASSERT_TRUE(Choose(d, IDC_FILE_TYPE, CFormatTypes::kVideoRealMediaText));
        S::Press(d, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    ASSERT_EQ(1u, script.Done());
    EXPECT_EQ("Format", shown);
    EXPECT_EQ(
        (std::vector<std::string>{"Format", "Video Settings", "Bitrate", "Audio Settings", "File Path"}),
        avi);
    // RealMedia adds four pages to the five of AVI: its own settings, video complexity, key frames
    // and audio complexity.
    EXPECT_EQ((std::vector<std::string>{"Format", "RealMedia Settings", "Video Settings", "Bitrate",
                                        "Video Complexity", "Key Frames", "Audio Settings",
                                        "Audio Complexity", "File Path"}),
              real);
    // Switching back has to remove those four pages again and keep the order.
    EXPECT_EQ(avi, backToAvi);
    // The copy took the edit and renamed its file; the caller's job did not.
    EXPECT_EQ(kSplitterRealMedia, dialog.GetData().GetMediaOutput().GetSplitterType());
    // Only the extension follows the format; the folder and base name stay.
    EXPECT_STREQ("Z:\\exports\\holiday.rm", dialog.GetData().GetFilePath().GetFilePath());
    EXPECT_EQ(kSplitterAvi, job.GetMediaOutput().GetSplitterType());
    EXPECT_STREQ("Z:\\exports\\holiday.avi", job.GetFilePath().GetFilePath());
}

TEST_F(ExportSettingsDialogTest, TheAspectRatioPageComesFirstAndEditsTheDialogsOwnRecord) {
    // Starts on letterbox, so that the change to pan and scan made in the dialog can be told from
    // the initial value.
    CAspectRatioInfo2 record;
    record.SetInput(CAspectRatioInfo2::k16By9);
    record.SetOutput(CAspectRatioInfo2::k4By3);
    record.SetScaling(CAspectRatioInfo2::kLetterbox);
    std::vector<std::string> pages;
    CAspectRatioVideoStackExportDialog dialog;
    dialog.SetData(job);
    dialog.SetAspectRatio(record);
    CTestDialogScript script;
    script.Then("Export", [&](HWND d) {
        pages = Pages(d);
        ASSERT_TRUE(Choose(d, IDC_SCALING, CAspectRatioController::kPanScanText));
        S::Press(d, IDOK);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    ASSERT_EQ(1u, script.Done());
    // Guards the access to the first page below.
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ("AspectRatio", pages.front());
    EXPECT_EQ("Format", pages[1]);
    EXPECT_EQ(CAspectRatioInfo2::kPanAndScan, dialog.GetAspectRatio().GetScaling());
    // Even after OK the caller's record is untouched; the edit has to be fetched through
    // GetAspectRatio.
    EXPECT_EQ(CAspectRatioInfo2::kLetterbox, record.GetScaling());
}

TEST_F(ExportSettingsDialogTest, TheAudioDialogOffersTheAudioPagesAndNamesTheFileAfterTheFormat) {
    // Replaces the AVI job from SetUp with a sound-only one before the dialog copies it.
    job.GetMediaOutput().SetSplitterType(kSplitterWav);
    job.GetFilePath().SetFilePath("Z:\\exports\\song.wav");
    std::vector<std::string> wav, real;
    CAudioStackExportDialog dialog;
    dialog.SetData(job);
    CTestDialogScript script;
    script.Then("Export", [&](HWND d) {
        wav = Pages(d);
        ASSERT_TRUE(Choose(d, IDC_FILE_TYPE, CFormatTypes::kAudioRealAudioText));
        real = Pages(d);
        // The last choice decides the result: RealAudio is only a stop on the way to compare
        // pages, and the copy must end as MP3.
        ASSERT_TRUE(Choose(d, IDC_FILE_TYPE, CFormatTypes::kAudioMp3Text));
        S::Press(d, IDOK);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    ASSERT_EQ(1u, script.Done());
    EXPECT_EQ((std::vector<std::string>{"Format", "Audio Settings", "File Path"}), wav);
    // RealAudio brings two more pages than WAV, its own settings and the audio complexity, making
    // five.
    EXPECT_EQ((std::vector<std::string>{"Format", "RealMedia Settings", "Audio Settings",
                                        "AudioComplexity Settings", "File Path"}),
              real);
    EXPECT_EQ(kSplitterMp3, dialog.GetData().GetMediaOutput().GetSplitterType());
    EXPECT_STREQ("Z:\\exports\\song.mp3", dialog.GetData().GetFilePath().GetFilePath());
    // OK does not write back either; the job stays WAV until the caller takes the dialog's data.
    EXPECT_EQ(kSplitterWav, job.GetMediaOutput().GetSplitterType());
}

} // namespace
