// What Convert does to the items of the list, in the real program: a row says
// "Converted" only while its movie is on the stick, also after a kill; a
// second Convert writes no movie twice; an item whose file became a pipe, a
// one-frame clip and a file that changed its length since it was added each
// end as the user expects, with the window answering throughout.
#include "quillovideo/tests/ProgramDataFiles.h"
#include "quillovideo/tests/ProgramDriver.h"

#include "commonfilters/writers/tests/ShellProbe.h"
#include "encodingui/ConversionItemResource.h"
#include "platform/gtest/TestTempFolder.h"
#include "platform/gtest/WineGTest.h"
#include "quillovideo/QuilloVideoResource.h"

#include <commctrl.h>

#include <cstdlib>
#include <functional>
#include <map>

namespace {

const char kProgressTitle[] = "Converting video...";
const char kReportHeader[] = "The following files are not converted:";

// Whether the window's thread takes a message within the time.
bool Answers(HWND window, DWORD timeoutMs) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &result) != 0;
}

std::string Clip(const char* picture, int seconds, int rate = 25) {
    return std::string("-f lavfi -i ") + picture + "=size=320x240:rate=" + std::to_string(rate) +
           " -f lavfi -i sine=frequency=440:sample_rate=44100 -t " + std::to_string(seconds) +
           " -ac 2 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac";
}

class QuilloVideoConvertTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ProgramDriver::RegisterModules()); }

    // Starts the program with the clips of the folder added through the prompter.
    void StartWith(const std::vector<std::string>& names) {
        ASSERT_TRUE(program.Start());
        program.Command(ID_VIDEO_ADD);
        HWND prompter = program.WaitForWindow("#32770", nullptr);
        ASSERT_NE(nullptr, prompter);
        ASSERT_TRUE(program.ChooseFiles(prompter, folder.Path(), names));
        ASSERT_TRUE(ProgramDriver::WaitFor(
            [&] { return program.RowCount(program.List()) == int(names.size()); }, 90000))
            << "rows: " << program.RowCount(program.List());
        program.Settle();
    }
    std::string Stick(const char* name) {
        const std::string stick = folder.Path(name);
        CreateDirectoryA(stick.c_str(), nullptr);
        return stick;
    }
    static std::string VideoFolder(const std::string& stick) { return stick + "\\MP_ROOT\\100MNV01\\"; }
    // Every file of the stick's video folder with its size.
    static std::map<std::string, DWORD> Files(const std::string& stick) {
        std::map<std::string, DWORD> files;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((VideoFolder(stick) + "*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return files;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                files[found.cFileName] = found.nFileSizeLow;
        } while (FindNextFileA(search, &found));
        FindClose(search);
        return files;
    }
    static bool Exists(const std::string& path) {
        return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    std::vector<std::string> Statuses(ProgramDriver& driver) {
        return driver.ColumnTexts(driver.List(), "Status");
    }
    // Convert, and the run's end: the progress dialog gone and any report answered.
    std::string ConvertToTheEnd(ProgramDriver& driver) {
        driver.Command(ID_VIDEO_CONVERT);
        // The command is under way before the window is asked anything.
        Sleep(1500);
        std::string report;
        // The report of a run with a failed item opens once its progress
        // dialog is gone: it is waited for a while after that.
        int reportLooks = 50;
        bool ended = ProgramDriver::WaitFor(
            [&] {
                for (HWND dialog : driver.Dialogs()) {
                    std::string texts = ProgramDriver::DialogTexts(dialog);
                    if (texts.find(kReportHeader) != std::string::npos) {
                        report = texts;
                        ProgramDriver::Click(dialog, IDOK);
                    }
                }
                const std::vector<std::string> statuses = Statuses(driver);
                bool failed = false;
                for (const std::string& status : statuses) {
                    if (status == "Converting")
                        return false;
                    failed = failed || status == "Error";
                }
                if (driver.WaitForWindow("#32770", kProgressTitle, 0) != nullptr)
                    return false;
                return !failed || !report.empty() || --reportLooks < 0;
            },
            300000);
        EXPECT_TRUE(ended) << "the run ended";
        driver.Settle(500);
        return report;
    }
    // The aspect ratio of the selected row, chosen in the "Convert File:" section.
    void ChooseAspectRatio(int row, const char* ratio) {
        program.SelectRows(program.List(), {row});
        program.Settle();
        HWND combo = program.SectionControl("Convert File:", IDC_ITEM_ASPECT_RATIO, true);
        ASSERT_NE(nullptr, combo);
        LRESULT index = SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(ratio));
        ASSERT_NE(CB_ERR, index) << ratio;
        SendMessageA(combo, CB_SETCURSEL, WPARAM(index), 0);
        SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(IDC_ITEM_ASPECT_RATIO, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
        program.Settle();
    }

    StDataFileBackup files;
    TestTempFolder folder;
    ProgramDriver program;
};

} // namespace

// After a finished run the folder and one item's aspect ratio change: that row
// is "Ready" at once. The program is killed a second into the conversion of
// that item, the first of the list: at the next start no row says
// "Converted" unless its movie is on the new stick.
TEST_F(QuilloVideoConvertTest, AConversionKilledAfterAChangeComesBackWithNoRowFalselyConverted) {
    // Ten minutes, so the kill still lands mid-conversion on a machine many
    // times faster than one that converts a minute of it in 1.4 s.
    ASSERT_TRUE(ShellProbe::MakeRepeatedClip(Clip("smptebars", 30), folder.Path("piece.mp4"), 20,
                                             folder.Path("long.mp4")));
    ASSERT_TRUE(ShellProbe::MakeClip(Clip("testsrc2", 2), folder.Path("short.mp4")));
    StartWith({"long.mp4", "short.mp4"});
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(program.ChooseOutputFolder(Stick("first")));
    ConvertToTheEnd(program);
    ASSERT_EQ((std::vector<std::string>{"Converted", "Converted"}), Statuses(program));

    const std::string second = Stick("second");
    ASSERT_TRUE(program.ChooseOutputFolder(second));
    const std::string before = program.ColumnTexts(program.List(), "Save to")[0];
    ChooseAspectRatio(0, "16 x 9 - Wide");
    if (HasFatalFailure())
        return;
    EXPECT_NE(before, program.ColumnTexts(program.List(), "Save to")[0]) << "a new name";
    EXPECT_EQ("Ready", Statuses(program)[0]) << "a changed item is to be converted again";
    // Past the time the list takes to be written after a change.
    Sleep(2000);

    program.Command(ID_VIDEO_CONVERT);
    ASSERT_TRUE(ProgramDriver::WaitFor([&] { return Statuses(program)[0] == "Converting"; }, 60000))
        << Statuses(program)[0];
    const std::string interrupted = program.ColumnTexts(program.List(), "Save to")[0];
    Sleep(1000);
    program.Kill();
    EXPECT_EQ(0u, Files(second).count(interrupted)) << "the first item was not finished";

    ProgramDriver again;
    ASSERT_TRUE(again.Start());
    for (HWND dialog : again.Dialogs())
        ADD_FAILURE() << "nothing to tell at the start: " << ProgramDriver::DialogTexts(dialog);
    const std::vector<std::string> statuses = Statuses(again);
    const std::vector<std::string> names = again.ColumnTexts(again.List(), "Save to");
    ASSERT_EQ(2u, statuses.size());
    EXPECT_EQ("Ready", statuses[0]) << "the item the kill interrupted";
    for (size_t i = 0; i < statuses.size(); ++i) {
        if (statuses[i] == "Converted") {
            EXPECT_TRUE(Exists(VideoFolder(second) + names[i])) << names[i] << " is not on the stick";
        }
    }
    EXPECT_TRUE(again.Close());
}

// Convert on a list that is converted writes nothing; once a movie is taken
// off the stick, Convert writes that one again and leaves the other alone.
TEST_F(QuilloVideoConvertTest, ASecondConvertOfAConvertedListWritesNothingNew) {
    ASSERT_TRUE(ShellProbe::MakeClip(Clip("testsrc2", 2), folder.Path("one.mp4")));
    ASSERT_TRUE(ShellProbe::MakeClip(Clip("smptebars", 2), folder.Path("two.mp4")));
    StartWith({"one.mp4", "two.mp4"});
    if (HasFatalFailure())
        return;
    const std::string stick = Stick("stick");
    ASSERT_TRUE(program.ChooseOutputFolder(stick));
    ConvertToTheEnd(program);
    const std::vector<std::string> converted{"Converted", "Converted"};
    ASSERT_EQ(converted, Statuses(program));
    const std::map<std::string, DWORD> first = Files(stick);
    ASSERT_EQ(4u, first.size()) << "two movies with their thumbnails";

    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ("", ConvertToTheEnd(program)) << "no report";
        EXPECT_EQ(converted, Statuses(program));
        EXPECT_EQ(first, Files(stick)) << "round " << round << ": nothing new on the stick";
    }

    const std::vector<std::string> names = program.ColumnTexts(program.List(), "Save to");
    ASSERT_TRUE(DeleteFileA((VideoFolder(stick) + names[0]).c_str()));
    DeleteFileA((VideoFolder(stick) + names[0].substr(0, names[0].size() - 4) + ".THM").c_str());
    ConvertToTheEnd(program);
    EXPECT_EQ(converted, Statuses(program));
    const std::map<std::string, DWORD> now = Files(stick);
    EXPECT_EQ(4u, now.size()) << "the movie taken off is written again, once";
    const std::vector<std::string> renamed = program.ColumnTexts(program.List(), "Save to");
    EXPECT_TRUE(now.count(renamed[0]));
    EXPECT_EQ(first.at(names[1]), now.at(names[1])) << "the other movie stays as it was";
    EXPECT_TRUE(program.Close());
}

// An item whose file was replaced by a pipe after it was added ends "Error"
// at once and is named in the report; the window answers all along, Cancel
// stops the item after it, and nothing is left on the stick.
TEST_F(QuilloVideoConvertTest, AnItemWhoseFileIsAPipeEndsInErrorWithoutFreezingTheWindow) {
    ASSERT_TRUE(ShellProbe::MakeClip(Clip("testsrc2", 2), folder.Path("pipe.mp4")));
    // Long enough to be still converting when Cancel is pressed, also on a
    // machine ten times faster: half an hour (two minutes of it convert in
    // about two seconds on a quiet machine).
    ASSERT_TRUE(
        ShellProbe::MakeRepeatedClip("-f lavfi -i testsrc=size=640x480:rate=25:duration=30 -f lavfi -i "
                                     "sine=frequency=440:sample_rate=44100:duration=30 -ac 2 -c:v libx264 "
                                     "-preset ultrafast -pix_fmt yuv420p -c:a aac -shortest",
                                     folder.Path("piece.mp4"), 60, folder.Path("after.mp4")));
    StartWith({"pipe.mp4", "after.mp4"});
    if (HasFatalFailure())
        return;
    const std::string pipe = ShellProbe::UnixPath(folder.Path("pipe.mp4"));
    ShellProbe::Run("rm -f " + ShellProbe::Quote(pipe) + " && mkfifo " + ShellProbe::Quote(pipe));
    const std::string stick = Stick("stick");
    ASSERT_TRUE(program.ChooseOutputFolder(stick));

    program.Command(ID_VIDEO_CONVERT);
    Sleep(2000);
    if (!Answers(program.Frame(), 15000)) {
        ADD_FAILURE() << "the window froze at Convert";
        program.Kill();
        ShellProbe::Run("rm -f " + ShellProbe::Quote(pipe));
        return;
    }
    ASSERT_TRUE(ProgramDriver::WaitFor(
        [&] {
            return Statuses(program) == std::vector<std::string>{"Error", "Converting"};
        },
        60000))
        << Statuses(program)[0] << " " << Statuses(program)[1];
    HWND progress = program.WaitForWindow("#32770", kProgressTitle, 10000);
    ASSERT_NE(nullptr, progress);
    ProgramDriver::Click(progress, IDCANCEL);
    ASSERT_TRUE(ProgramDriver::WaitFor(
        [&] { return program.WaitForWindow("#32770", kProgressTitle, 0) == nullptr; }, 30000))
        << "Cancel ends the run";
    for (HWND dialog : program.Dialogs())
        ProgramDriver::Click(dialog, IDOK);
    program.Settle(500);
    EXPECT_EQ((std::vector<std::string>{"Error", "Canceled"}), Statuses(program));
    EXPECT_TRUE(Files(stick).empty()) << "no temporary, movie or thumbnail is left";

    // Again, to the end: the report names the pipe.
    const std::string report = ConvertToTheEnd(program);
    EXPECT_NE(std::string::npos, report.find("pipe.mp4")) << report;
    EXPECT_EQ((std::vector<std::string>{"Error", "Converted"}), Statuses(program));
    const std::string kept = program.ColumnTexts(program.List(), "Save to")[1];
    const std::map<std::string, DWORD> left = Files(stick);
    EXPECT_EQ(2u, left.size()) << "the movie after the pipe and its thumbnail";
    EXPECT_TRUE(left.count(kept));
    EXPECT_TRUE(Answers(program.Frame(), 5000));
    EXPECT_TRUE(program.Close());
    ShellProbe::Run("rm -f " + ShellProbe::Quote(pipe));
}

// A clip of a single frame converts with that frame as its thumbnail; a clip
// made longer after it was added converts to its new length.
TEST_F(QuilloVideoConvertTest, AOneFrameClipAndAClipThatGrewSinceItWasAddedConvert) {
    ASSERT_TRUE(ShellProbe::MakeClip("-f lavfi -i testsrc2=size=320x240:rate=5:duration=0.2 -f lavfi -i "
                                     "sine=sample_rate=44100:duration=0.2 "
                                     "-ac 2 -c:v libx264 -pix_fmt yuv420p -c:a aac",
                                     folder.Path("single.mp4")));
    ASSERT_TRUE(ShellProbe::MakeClip(Clip("testsrc2", 2), folder.Path("grown.mp4")));
    StartWith({"single.mp4", "grown.mp4"});
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(ShellProbe::MakeClip(Clip("testsrc2", 3), folder.Path("grown.mp4")));
    const std::string stick = Stick("stick");
    ASSERT_TRUE(program.ChooseOutputFolder(stick));
    const std::string report = ConvertToTheEnd(program);
    EXPECT_EQ("", report);
    EXPECT_EQ((std::vector<std::string>{"Converted", "Converted"}), Statuses(program));
    const std::vector<std::string> names = program.ColumnTexts(program.List(), "Save to");
    ASSERT_EQ(2u, names.size());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string movie = VideoFolder(stick) + name;
        EXPECT_TRUE(Exists(movie));
        auto picture =
            ShellProbe::Probe(movie.substr(0, movie.size() - 4) + ".THM", "v:0", "stream=width,height");
        EXPECT_EQ("120", picture["width"]) << "its thumbnail";
    }
    auto grown = ShellProbe::Probe(VideoFolder(stick) + names[1], "", "format=duration");
    EXPECT_NEAR(3.0, atof(grown["duration"].c_str()), 0.3) << "the length the file has now";
    EXPECT_TRUE(program.Close());
}
