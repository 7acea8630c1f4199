// Explanations of files that could not be added, the dialog that lists them
// and the check that refuses the system's MP3 compressor for video.
#include "basicutils/framework/UGuidUtils.h"
#include "encodingui/conversion/decisions/tests/UTestMediaFiles.h"
#include "encodingui/conversion/lists/CFailedFilesDialog.h"
#include "encodingui/conversion/lists/UFailureExplanation.h"
#include "encodingui/conversion/lists/UMediaValidator.h"
#include "mediadata/CMediaOutput2.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "mfcutils/dialogs/tests/ModalDriver.h"
#include "platform/gtest/WineGTest.h"

#include <string>
#include <vector>

namespace {

// Checks which sentence is given for a file that was not added, and when the choice of MP3
// compressor is refused. Rows of SFailed describe files by path, tracks and filter ids, and Fill
// turns a row into a CMediaFile2. The table test asks UFailureExplanation directly, while other
// tests open real modal windows. Such a window blocks its caller, so a CModalDriver is set up
// first and its callback reads the controls and presses OK from inside. What the callback reads
// goes into locals and is compared after the window has closed.
const char* const kAsfReader = "187463A0-5BB7-11D3-ACBE-0080C75E246E";
const char* const kQuickTime = "14574638-37E2-4CDB-88AF-9B4E3C337460";
const char* const kAviSplitter = "1B544C20-FD0B-11CE-8C63-00AA0044B51E";
const char* const kMpeg2Demux = "AFB6C280-2C41-11D3-8A60-0000F81E0E4A";
const char* const kOggSplitter = "F07E245F-5A1F-4D1E-8BFF-DC31D84A55AB";
const char* const kWavParse = "D51BD5A1-7548-11CF-A520-0080C77EF58A";

// Fill passes the address of these or null, so a case varies whether a track exists and not what
// it looks like.
const STestVideo kVideo = {320, 240, 25.0, 4.0 / 3.0};
const STestAudio kAudio = {44100, 2, 16};

// The two flags say which tracks the file has. A null source or splitter means that id is not set
// at all.
struct SFailed {
    const char* path;
    bool video;
    bool audio;
    const char* source;
    const char* splitter;
};

void Fill(CMediaFile2& file, const SFailed& f) {
    UTestMediaFiles::Fill(file, f.path, 10.0, f.video ? &kVideo : nullptr, f.audio ? &kAudio : nullptr);
    // Null is tested before the conversion, so a file without an id keeps the one a new
    // CMediaFile2 starts with.
    if (f.source)
        file.SetFileSourceId(UGuidUtils::GuidFromString(f.source));
    if (f.splitter)
        file.SetSplitterId(UGuidUtils::GuidFromString(f.splitter), 0);
}

// The same file can earn different texts. mute.avi, with video and the AVI splitter, is faulted
// for its audio under kVideoNeedingAudio, but under kVideoAlone, where missing audio is no reason,
// the text blames decoding.
TEST(FailureExplanationTest, TheFlagsTheTracksTheParsersAndTheExtensionChooseTheText) {
    enum { kBoth, kAudioOnly, kVideoNeedingAudio, kVideoAlone, kNeither };
    struct {
        SFailed file;
        int flags;
        const char* text;
    } cases[] = {
        {{"Z:\\m\\song.ogm", false, false, nullptr, nullptr},
         kVideoNeedingAudio,
         "song.ogm appears to be an OGG Media file. Please make sure OGG DirectShow Filters are installed."},
        {{"Z:\\m\\mute.avi", true, false, nullptr, kAviSplitter},
         kVideoNeedingAudio,
         "mute.avi contains video but does not contain recognizable audio."},
        {{"Z:\\m\\mute.avi", true, false, nullptr, kAviSplitter},
         kVideoAlone,
         "mute.avi is an AVI file. We cannot decode the video."},
        {{"Z:\\m\\clip.xyz", false, false, nullptr, nullptr},
         kBoth,
         "clip.xyz does not contain recognizable video or audio."},
        {{"Z:\\m\\CLIP.MKV", false, false, nullptr, nullptr},
         kBoth,
         "CLIP.MKV appears to be a Matroska Video file. Please make sure Matroska Pack is installed. "
         "However, we "
         "failed to decode it."},
        {{"Z:\\m\\tune.m4a", false, true, kQuickTime, nullptr},
         kVideoAlone,
         "tune.m4a is a MPEG-4 audio file."},
        {{"Z:\\m\\tune.mov", false, true, kQuickTime, nullptr},
         kVideoAlone,
         "tune.mov is an QuickTime file with audio only."},
        {{"Z:\\m\\speech.wma", false, true, kAsfReader, nullptr},
         kVideoAlone,
         "speech.wma is a ASF Audio file without video."},
        {{"Z:\\m\\a.ogg", false, true, nullptr, kOggSplitter}, kVideoAlone, "a.ogg is an OGG Audio file."},
        {{"Z:\\m\\a.ogm", false, true, nullptr, kOggSplitter},
         kVideoAlone,
         "a.ogm is an OGG Media file. We cannot find a recognizable video track."},
        {{"Z:\\m\\a.mpa", false, true, nullptr, kMpeg2Demux}, kVideoAlone, "a.mpa is a MPEG Audio file."},
        {{"Z:\\m\\a.vob", true, true, nullptr, kMpeg2Demux},
         kVideoAlone,
         "a.vob is a MPEG-2 file. MPEG-2 is not an officially supported format at this moment."},
        {{"Z:\\m\\a.wav", false, true, nullptr, kWavParse}, kVideoAlone, "a.wav is a WAV audio file."},
        {{"Z:\\m\\a.mpg", false, false, nullptr, nullptr},
         kVideoAlone,
         "a.mpg appears to be a MPEG file. MPEG-2 is not an officially supported format at this moment."},
        {{"Z:\\m\\a.xyz", false, false, nullptr, nullptr},
         kVideoAlone,
         "a.xyz does not contain recognizable video."},
        {{"Z:\\m\\pic.gif", true, false, kQuickTime, nullptr}, kAudioOnly, "pic.gif is a GIF image file."},
        {{"Z:\\m\\a.avi", true, false, nullptr, nullptr},
         kAudioOnly,
         "a.avi appears to be a AVI file with video only."},
        {{"Z:\\m\\a.mpa", false, false, nullptr, nullptr},
         kAudioOnly,
         "a.mpa does not contain recognizable audio."},
        {{"Z:\\m\\a.shn", false, false, nullptr, nullptr},
         kAudioOnly,
         "a.shn appears to be a Shortened WAV Format audio file. Please install DirectShow SHN Filter."},
        {{"Z:\\m\\a.avi", true, true, nullptr, nullptr}, kNeither, "Unexpected error"},
        // A name that looks like a format is text, not a format.
        {{"Z:\\m\\%s%n.xyz", false, false, nullptr, nullptr},
         kBoth,
         "%s%n.xyz does not contain recognizable video or audio."},
    };
    for (const auto& c : cases) {
        CMediaFile2 file;
        Fill(file, c.file);
        // The three flags follow from the mode. kBoth gives true, true, false; kVideoNeedingAudio
        // gives false, true, true; kNeither leaves them all false, which yields "Unexpected error"
        // even for a file with both tracks.
        bool addAudio = c.flags == kBoth || c.flags == kAudioOnly;
        bool addVideo = c.flags == kBoth || c.flags == kVideoNeedingAudio || c.flags == kVideoAlone;
        bool requireAudio = c.flags == kVideoNeedingAudio;
        EXPECT_STREQ(c.text,
                     UFailureExplanation::GetFailureExplanation(&file, addAudio, addVideo, requireAudio))
            << c.file.path;
    }
    // With all flags set, the null file alone decides the text, and it differs from the one for no
    // flags.
    EXPECT_STREQ("Unknown error", UFailureExplanation::GetFailureExplanation(nullptr, true, true, true));

    // A file the engine refused unread is told by the engine's reason,
    // whatever its extension says; a copy of the file keeps it.
    CMediaFile2 refused;
    Fill(refused, {"Z:\\m\\%s list.mp4", false, false, nullptr, nullptr});
    refused.SetReadError("The file is a playlist or a streaming manifest, not a movie.");
    // Copied after the reason is set, so the expectations below fail if copying loses it.
    const CMediaFile2 copy(refused);
    // The two passes ask for video with required audio, then for audio and video with nothing
    // required. The text stays the same, so the reason outranks the flags too.
    for (bool addAudio : {false, true})
        EXPECT_STREQ(
            "%s list.mp4 cannot be added. The file is a playlist or a streaming manifest, not a movie.",
            UFailureExplanation::GetFailureExplanation(const_cast<CMediaFile2*>(&copy), addAudio, true,
                                                       !addAudio));
    // Closing clears the reason, so an object that is closed and used again does not report the
    // earlier refusal.
    refused.Close();
    EXPECT_STREQ("", refused.GetReadError());
}

// Joins the texts of the dialog's direct static children, so the caller needs no control id to
// find a message box's text.
std::string StaticTexts(HWND dialog) {
    std::string texts;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // A longer class name is cut to 31 characters and still cannot equal "Static". The
        // comparison ignores case, as window class names do.
        char name[32] = "";
        ::GetClassNameA(child, name, sizeof name);
        if (lstrcmpiA(name, "Static") != 0)
            continue;
        char text[1024] = "";
        ::GetWindowTextA(child, text, sizeof text);
        texts += text;
    }
    return texts;
}

// The validator's box is looked up under this title. A path such as C:\t\tests.exe gives
// tests.exe, and a path without a backslash is returned whole.
std::string ProgramTitle() {
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    const char* name = strrchr(path, '\\');
    return name ? name + 1 : path;
}

class ValidatorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDialogTestControls(); }
    CMediaOutput2 output;
};

TEST_F(ValidatorTest, OnlyTheSystemsMp3CompressorInAVideoWithAudioIsRefused) {
    // A refusal needs the exact spelling "MPEG Layer-3", both video and audio, and skip left
    // false; each row misses at least one of these. No driver is set up here because no row should
    // open the box.
    struct {
        const char* codec;
        bool video;
        bool audio;
        bool skip;
        bool valid;
    } cases[] = {
        {"AAC", true, true, false, true},           {"mpeg layer-3", true, true, false, true},
        {"MPEG Layer-3", true, true, true, true},   {"MPEG Layer-3", false, true, false, true},
        {"MPEG Layer-3", true, false, false, true},
    };
    for (const auto& c : cases) {
        // Both are switched on before the row's values are applied, so a row does not depend on
        // what the previous one left in the shared output.
        output.SetWantsVideo(true);
        output.SetWantsAudio(true);
        output.SetWantsVideo(c.video);
        output.SetWantsAudio(c.audio);
        output.GetAudioOutput().SetDisplayName(c.codec);
        EXPECT_EQ(c.valid, UMediaValidator::Validate(output, c.skip)) << c.codec;
    }

    // The last row left audio off, and without it the compressor would be accepted.
    output.SetWantsVideo(true);
    output.SetWantsAudio(true);
    output.GetAudioOutput().SetDisplayName("MPEG Layer-3");
    std::string shown;
    // The driver has to exist before Validate, which does not return until the box is closed. The
    // callback writes to shown by reference.
    CModalDriver driver(ProgramTitle().c_str(), [&](HWND box) {
        shown = StaticTexts(box);
        CModalDriver::PressButton(box, IDOK);
    });
    EXPECT_FALSE(UMediaValidator::Validate(output, false));
    // Checked before the text: had the box never opened, shown would be empty and the failures
    // below would mislead.
    ASSERT_TRUE(driver.Ran());
    EXPECT_NE(std::string::npos, shown.find("Audio compressor \"MPEG Layer-3\" does not work well"));
    EXPECT_NE(std::string::npos, shown.find("Select \"Download | Lame_enc.dll\" menu item"));
}

// The tests address these files by position: 0 has only video, 1 has no track, 2 has only audio.
// Keep that order when adding files.
class FailedFilesDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDialogTestControls(); }
    void SetUp() override {
        const SFailed files[] = {{"Z:\\clips\\mute.avi", true, false, nullptr, kAviSplitter},
                                 {"Z:\\clips\\notes.avi", false, false, nullptr, nullptr},
                                 {"Z:\\clips\\song.wav", false, true, nullptr, kWavParse}};
        for (const SFailed& f : files) {
            CMediaFile2* file = new CMediaFile2;
            Fill(*file, f);
            failed.Add(file);
        }
    }
    // The dialog borrows this list. As a member of the fixture it outlives the dialog, which is a
    // local of the test.
    CPersistList failed;
};

std::string Text(HWND dialog, int id) {
    // Starts empty, so a control that is not there gives an empty string.
    char text[1024] = "";
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

std::string Cell(HWND list, int row, int column) {
    char text[256] = "";
    LVITEMA item = {};
    // The message takes the row in its first parameter and the column here. The text is copied
    // into the buffer, cut to 255 characters.
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

void SelectRow(HWND list, int row) {
    LVITEMA item = {};
    // The mask names the bits the message may change; with it left at zero the state below would
    // be ignored.
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

TEST_F(FailedFilesDialogTest, ListsTheFilesAndExplainsTheSelectedOne) {
    // These flags act like kVideoNeedingAudio above: the heading speaks of video, yet mute.avi is
    // explained by its missing audio.
    CFailedFilesDialog dialog(false, true, true, nullptr);
    dialog.SetFailList(&failed);
    std::vector<std::string> seen;
    std::vector<std::string> cells;
    DWORD extended = 0;
    // Runs inside DoModal. The controls are read before OK is pressed, because they go away with
    // the dialog.
    CModalDriver driver("Unable to add files", [&](HWND d) {
        HWND list = ::GetDlgItem(d, CFailedFilesDialog::kListId);
        extended = static_cast<DWORD>(::SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
        for (int row = 0; row < 3; ++row) {
            cells.push_back(Cell(list, row, 0));
            cells.push_back(Cell(list, row, 1));
        }
        // The heading and description are read before a row is selected, so seen[1] holds the
        // prompt to select a file.
        seen.push_back(Text(d, CFailedFilesDialog::kHeadingId));
        seen.push_back(Text(d, CFailedFilesDialog::kDescriptionId));
        SelectRow(list, 0);
        // Pumping for a moment lets the dialog handle the new selection before its description is
        // read.
        PumpFor(50);
        seen.push_back(Text(d, CFailedFilesDialog::kDescriptionId));
        SelectRow(list, 2);
        PumpFor(50);
        seen.push_back(Text(d, CFailedFilesDialog::kDescriptionId));
        CModalDriver::PressButton(d, IDOK);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    ASSERT_TRUE(driver.Ran());
    EXPECT_TRUE(extended & LVS_EX_FULLROWSELECT);
    EXPECT_EQ((std::vector<std::string>{"mute.avi", "Z:\\clips\\mute.avi", "notes.avi",
                                        "Z:\\clips\\notes.avi", "song.wav", "Z:\\clips\\song.wav"}),
              cells);
    // The comparisons below index seen[0] to seen[3], so a wrong count must end the test here.
    ASSERT_EQ(4u, seen.size());
    EXPECT_EQ(
        "The following files do not contain recognizable video. Please select individual files to see more "
        "information.",
        seen[0]);
    EXPECT_EQ(CFailedFilesDialog::kSelectText, seen[1]);
    EXPECT_EQ("mute.avi contains video but does not contain recognizable audio.", seen[2]);
    EXPECT_EQ("song.wav is a WAV audio file.", seen[3]);
    // Closing let go of the borrowed list.
    EXPECT_EQ(3, failed.GetItemCount());
}

TEST_F(FailedFilesDialogTest, TheListsTextsAndImagesAndTheHeadings) {
    // The control never gets a window: images and texts are worked out from the object alone.
    CFailedFilesListControl control;
    CMediaFile2* mute = static_cast<CMediaFile2*>(failed.GetAt(0));
    CMediaFile2* nothing = static_cast<CMediaFile2*>(failed.GetAt(1));
    CMediaFile2* song = static_cast<CMediaFile2*>(failed.GetAt(2));
    EXPECT_EQ(CFailedFilesListControl::kVideoImage, control.GetObjectImage(mute));
    EXPECT_EQ(CFailedFilesListControl::kNothingImage, control.GetObjectImage(nothing));
    EXPECT_EQ(CFailedFilesListControl::kAudioImage, control.GetObjectImage(song));
    // Column 2 lies past the name and path columns, and the next line passes an object that is no
    // media file. Both must give a text rather than fail.
    EXPECT_STREQ("Error", control.GetObjectText(mute, 2, false));
    EXPECT_STREQ("Error", control.GetObjectText(&failed, 0, false));
    struct {
        bool audio, video;
        const char* start;
    } headings[] = {{true, true, "The following files do not contain recognizable video or audio."},
                    {true, false, "The following files do not contain recognizable audio."},
                    {false, false, "Unexpected error."}};
    // A find result of 0 means the heading begins with the text; the sentence inviting the user to
    // select files may follow.
    for (const auto& h : headings)
        EXPECT_EQ(0, std::string(CFailedFilesDialog::GetHeading(h.audio, h.video)).find(h.start));
}

} // namespace
