// What the user is told at the end of a run and at Add, read in the real
// window: the report of the items that did not convert, modal over the window
// the user sees and giving each file's reason, and the reasons of the files
// that Add refuses.
#include "quillovideo/tests/ProgramDataFiles.h"
#include "quillovideo/tests/ProgramDriver.h"

#include "commonfilters/writers/tests/ShellProbe.h"
#include "graphengine/inputs/tests/UntimedMovie.h"
#include "platform/gtest/TestTempFolder.h"
#include "platform/gtest/WineGTest.h"
#include "quillovideo/QuilloVideoResource.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

namespace {

const char kReportHeader[] = "The following files are not converted:";
const char kProgressTitle[] = "Converting video...";

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
    for (DWORD waited = 0; waited <= timeoutMs; waited += 100) {
        if (condition())
            return true;
        Sleep(100);
    }
    return false;
}

std::string ClassName(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// The program's visible top-level windows, top first, each named by its part.
struct SStacking {
    std::vector<HWND> windows;
    std::string text;
};

SStacking Stacking(const ProgramDriver& program, HWND report, HWND progress) {
    SStacking stacking;
    DWORD process = 0;
    GetWindowThreadProcessId(program.Frame(), &process);
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != process || !IsWindowVisible(window))
            continue;
        std::string name;
        if (window == program.Frame())
            name = IsWindowEnabled(window) ? "frame" : "frame(disabled)";
        else if (report && window == report)
            name = "report";
        else if (progress && window == progress)
            name = "progress";
        else if (ClassName(window) == TOOLTIPS_CLASSA)
            name = "tip";
        else
            name = ClassName(window) + "\"" + ProgramDriver::Text(window) + "\"";
        stacking.windows.push_back(window);
        stacking.text += (stacking.text.empty() ? "" : " > ") + name;
    }
    return stacking;
}

int Position(const SStacking& stacking, HWND window) {
    for (size_t i = 0; i < stacking.windows.size(); ++i)
        if (stacking.windows[i] == window)
            return static_cast<int>(i);
    return -1;
}

HWND FindReport(const ProgramDriver& program) {
    for (HWND window : program.Dialogs())
        if (ProgramDriver::DialogTexts(window).find(kReportHeader) != std::string::npos)
            return window;
    return nullptr;
}

int CountReports(const ProgramDriver& program) {
    int count = 0;
    for (HWND window : program.Dialogs())
        count += ProgramDriver::DialogTexts(window).find(kReportHeader) != std::string::npos;
    return count;
}

void PressKey(WORD key) {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

// A tool tip window of the program that belongs to the main window.
HWND FindToolTip(const ProgramDriver& program) {
    for (HWND window = FindWindowExA(nullptr, nullptr, TOOLTIPS_CLASSA, nullptr); window;
         window = FindWindowExA(nullptr, window, TOOLTIPS_CLASSA, nullptr))
        if (GetWindow(window, GW_OWNER) == program.Frame())
            return window;
    return nullptr;
}

POINT Middle(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

class QuilloVideoReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ProgramDriver::RegisterModules()); }

    // File > Add with the files, waited for until the list has that many rows.
    void AddFiles(const std::vector<std::string>& names, int rows) {
        program.Command(ID_VIDEO_ADD);
        HWND prompter = program.WaitForWindow("#32770", nullptr);
        ASSERT_NE(nullptr, prompter) << "Add opens the file prompter";
        ASSERT_TRUE(program.ChooseFiles(prompter, folder.Path(), names));
        ASSERT_TRUE(WaitFor([&] { return program.RowCount(program.List()) == rows; }, 120000))
            << "rows: " << program.RowCount(program.List());
        program.Settle();
    }

    StDataFileBackup files;
    TestTempFolder folder;
    // A small file system in the folder: it goes after the program has
    // ended (a running program keeps it busy) and before the folder.
    std::unique_ptr<ShellProbe::StMountedFolder> mounted;
    ProgramDriver program;
};

struct SClip {
    const char* name;
    const char* arguments;
};

// Sixty of these make a clip long enough that its run is still converting
// seconds after it started, also on a machine ten times faster than a quiet
// one here (two minutes of it took about two seconds); it fills the small
// stick after half a minute of movie.
const SClip kPiece = {"piece.mp4", "-f lavfi -i testsrc=size=640x480:rate=25:duration=30 -f lavfi -i "
                                   "sine=frequency=440:sample_rate=44100:duration=30 -ac 2 -c:v libx264 "
                                   "-preset ultrafast -pix_fmt yuv420p -c:a aac -shortest"};
const char kLong[] = "long.mp4";
const SClip kAvi = {"clip.avi", "-f lavfi -i testsrc=size=320x240:rate=25:duration=2 -f lavfi -i "
                                "sine=frequency=660:sample_rate=44100:duration=2 -ac 2 -c:v mjpeg -q:v 5 "
                                "-c:a pcm_s16le -shortest"};
const SClip kWebm = {"vp8.webm",
                     "-f lavfi -i testsrc=size=320x240:rate=25:duration=2 -f lavfi -i "
                     "sine=frequency=550:sample_rate=48000:duration=2 -ac 2 -c:v libvpx -b:v 300k "
                     "-c:a libvorbis -shortest"};

} // namespace

// A run ends with items that did not convert: the progress dialog goes, and
// the report is modal over the main window whatever raises the frame, takes
// Enter, and no second run starts from under it or during the run.
TEST_F(QuilloVideoReportTest, TheEndOfRunReportStaysModalOverTheWindowTheUserSeesAndConvertWaitsForIt) {
    for (const SClip& clip : {kAvi, kWebm})
        ASSERT_TRUE(ShellProbe::MakeClip(clip.arguments, folder.Path(clip.name))) << clip.name;
    ASSERT_TRUE(
        ShellProbe::MakeRepeatedClip(kPiece.arguments, folder.Path(kPiece.name), 60, folder.Path(kLong)));
    ASSERT_TRUE(program.Start());
    AddFiles({kLong, kAvi.name, kWebm.name}, 3);
    if (HasFatalFailure())
        return;
    HWND list = program.List();
    HWND bar = program.ToolBar();
    const RECT convert = program.ToolBarButtonRect(ID_VIDEO_CONVERT);
    ASSERT_LT(convert.left, convert.right);

    // During a run a second Convert, from the menu or the button, changes nothing.
    const std::string roomy = folder.Path("roomy");
    CreateDirectoryA(roomy.c_str(), nullptr);
    ASSERT_TRUE(program.ChooseOutputFolder(roomy));
    program.Command(ID_VIDEO_CONVERT);
    HWND progress = program.WaitForWindow("#32770", kProgressTitle, 30000);
    ASSERT_NE(nullptr, progress);
    program.Settle(500);
    EXPECT_FALSE(program.IsButtonEnabled(ID_VIDEO_CONVERT)) << "the button is greyed during the run";
    program.Command(ID_VIDEO_CONVERT);
    ProgramDriver::ClickAt(bar, Middle(convert).x, Middle(convert).y);
    program.Settle(1500);
    EXPECT_TRUE(IsWindow(progress) && IsWindowVisible(progress)) << "the run goes on under its own dialog";
    EXPECT_EQ(progress, program.WaitForWindow("#32770", kProgressTitle, 0));
    // On a quiet machine the first clip may already be done: either way it
    // belongs to this run, which a second Convert would have restarted.
    const std::string first = program.ColumnTexts(list, "Status")[0];
    EXPECT_TRUE(first == "Converting" || first == "Converted") << first;
    ProgramDriver::Click(progress, IDCANCEL);
    ASSERT_TRUE(
        WaitFor([&] { return program.WaitForWindow("#32770", kProgressTitle, 0) == nullptr; }, 30000));
    program.Settle(500);
    ASSERT_TRUE(program.Dialogs().empty()) << "a canceled run reports nothing";

    // A stick of 3 MB: the long clip fills it and fails, the short ones fit.
    const std::string stick = folder.Path("stick");
    mounted.reset(new ShellProbe::StMountedFolder(stick, "size=3m"));
    if (!mounted->IsMounted()) {
        EXPECT_TRUE(program.Close());
        GTEST_SKIP() << "no right to mount a small file system";
    }
    ASSERT_TRUE(program.ChooseOutputFolder(stick));
    // The frame makes its tool tip the first time the pointer rests on a
    // button; the run may end before that, so the tip is made here.
    ProgramDriver::MoveMouse(bar, Middle(convert));
    EXPECT_TRUE(WaitFor(
        [&] {
            HWND shown = FindToolTip(program);
            return shown && IsWindowVisible(shown);
        },
        10000))
        << "the Convert button's tip shows while the pointer rests on it";
    // Convert from the tool bar; a click on the list makes the main window
    // active, and the pointer goes back to rest on the button, its tip showing.
    ProgramDriver::ClickAt(bar, Middle(convert).x, Middle(convert).y);
    ASSERT_NE(nullptr, program.WaitForWindow("#32770", kProgressTitle, 30000));
    ProgramDriver::ClickAt(list, 20, 40);
    Sleep(300);
    ProgramDriver::MoveMouse(bar, Middle(convert));
    HWND report = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (report = FindReport(program)) != nullptr; }, 240000))
        << "the report of the failed item";
    progress = program.WaitForWindow("#32770", kProgressTitle, 0);
    {
        const SStacking first = Stacking(program, report, progress);
        const int owner = Position(first, GetWindow(report, GW_OWNER));
        printf("the report's owner is window %d of: %s\n", owner, first.text.c_str());
    }
    const std::string reportText = ProgramDriver::DialogTexts(report);
    printf("report: %s\n", reportText.c_str());

    // For 10 s, while the tool tip shows, the list is clicked and the frame
    // redrawn and raised, the report stays on top of every window of the
    // program. Over a disabled frame the button's tip does not show by itself:
    // it is shown as the tip shows itself, above everything and not active.
    HWND tip = FindToolTip(program);
    std::string last;
    bool tipShown = false;
    for (int sample = 0; sample < 100; ++sample) {
        if (sample == 10 && tip && !IsWindowVisible(tip))
            SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        if (sample == 30)
            ProgramDriver::ClickAt(list, 20, 40);
        if (sample == 40 && tip)
            ShowWindow(tip, SW_HIDE);
        if (sample == 50)
            RedrawWindow(program.Frame(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        if (sample == 80)
            SetWindowPos(program.Frame(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // The pointer wanders over the button, as a hand on the mouse does.
        if (sample % 10 == 5)
            ProgramDriver::MoveMouse(bar, POINT{Middle(convert).x + 3, Middle(convert).y + 1});
        if (sample % 10 == 6 || sample == 31 || sample == 71)
            ProgramDriver::MoveMouse(bar, Middle(convert));
        if (sample == 70)
            ProgramDriver::ClickAt(list, 40, 60);
        SStacking stacking = Stacking(program, report, progress);
        tipShown = tipShown || stacking.text.find("tip") != std::string::npos;
        if (stacking.text != last)
            printf("%5d ms: %s\n", sample * 100, stacking.text.c_str());
        last = stacking.text;
        ASSERT_TRUE(IsWindow(report)) << "the report went by itself after " << sample * 100 << " ms";
        const int at = Position(stacking, report);
        EXPECT_NE(-1, at) << sample * 100 << " ms: the report is hidden";
        EXPECT_LT(at, Position(stacking, program.Frame())) << sample * 100 << " ms: " << stacking.text;
        if (progress && IsWindow(progress) && IsWindowVisible(progress)) {
            EXPECT_LT(at, Position(stacking, progress)) << sample * 100 << " ms: " << stacking.text;
        }
        if (HasFailure())
            break;
        Sleep(100);
    }
    printf("tool tip shown during the samples: %s\n", tipShown ? "yes" : "no");
    EXPECT_TRUE(tipShown);
    ProgramDriver::Screenshot("report-01-on-top");
    EXPECT_FALSE(progress && IsWindow(progress) && IsWindowVisible(progress))
        << "the progress dialog ends with the run";
    EXPECT_EQ(program.Frame(), GetWindow(report, GW_OWNER)) << "the report belongs to the main window";
    EXPECT_FALSE(IsWindowEnabled(program.Frame())) << "the main window waits for the report";

    // Convert, from the menu's command or the button, starts nothing under the report.
    const std::vector<std::string> statuses = program.ColumnTexts(list, "Status");
    program.Command(ID_VIDEO_CONVERT);
    ProgramDriver::ClickAt(bar, Middle(convert).x, Middle(convert).y);
    Sleep(2000);
    EXPECT_EQ(nullptr, program.WaitForWindow("#32770", kProgressTitle, 0)) << "no second run";
    EXPECT_EQ(1, CountReports(program));
    EXPECT_EQ(statuses, program.ColumnTexts(list, "Status"));

    // Enter answers the report; the main window is back.
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(report) || !IsWindowVisible(report); }, 10000))
        << "Enter reaches the report";
    if (IsWindow(report))
        ProgramDriver::Click(report, IDOK);
    program.Settle(1000);
    EXPECT_TRUE(IsWindowEnabled(program.Frame()));
    EXPECT_TRUE(program.Dialogs().empty());
    EXPECT_EQ("Error", program.ColumnTexts(list, "Status")[0]);
    EXPECT_EQ(nullptr, program.WaitForWindow("#32770", kProgressTitle, 0)) << "no run started meanwhile";
    // Each file is named with its reason under it.
    const size_t named = reportText.find(folder.Path(kLong));
    ASSERT_NE(std::string::npos, named) << reportText;
    EXPECT_NE(std::string::npos, reportText.find("Disk full", named)) << reportText;
    EXPECT_NE(std::string::npos, reportText.find("Please make sure")) << reportText;
    EXPECT_TRUE(program.IsButtonEnabled(ID_VIDEO_CONVERT));
    EXPECT_TRUE(program.Close());
}

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(ShellProbe::UnixPath(path), std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(ShellProbe::UnixPath(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

const SClip kShort = {"first.mp4", "-f lavfi -i testsrc=size=320x240:rate=25:duration=3 -f lavfi -i "
                                   "sine=frequency=440:sample_rate=44100:duration=3 -ac 2 -c:v libx264 "
                                   "-pix_fmt yuv420p -c:a aac -shortest"};

} // namespace

// Files Add refuses are told with their own reason: a playlist is not a
// movie, an empty file holds nothing, a video track without a time scale
// has no times; none asks for a component to be installed.
TEST_F(QuilloVideoReportTest, AddTellsTheRealReasonForAPlaylistAnEmptyFileAndATrackWithoutTimeScale) {
    ASSERT_TRUE(ShellProbe::MakeClip(kShort.arguments, folder.Path(kShort.name)));
    ASSERT_TRUE(ShellProbe::MakeClip(kShort.arguments, folder.Path("untimed.mp4")));
    std::string untimed = ReadBytes(folder.Path("untimed.mp4"));
    ASSERT_EQ(1, ZeroVideoTimeScale(untimed));
    WriteBytes(folder.Path("untimed.mp4"), untimed);
    WriteBytes(folder.Path("playlist.mp4"), "#EXTM3U\r\n#EXTINF:3,first\r\nfirst.mp4\r\n");
    WriteBytes(folder.Path("empty.mp4"), "");

    ASSERT_TRUE(program.Start());
    program.Command(ID_VIDEO_ADD);
    HWND prompter = program.WaitForWindow("#32770", nullptr);
    ASSERT_NE(nullptr, prompter);
    ASSERT_TRUE(program.ChooseFiles(prompter, folder.Path(),
                                    {kShort.name, "playlist.mp4", "empty.mp4", "untimed.mp4"}));
    HWND explanation = program.WaitForWindow("#32770", "Unable to add files", 120000);
    ASSERT_NE(nullptr, explanation) << "the refused files are explained";
    HWND failed = FindWindowExA(explanation, nullptr, WC_LISTVIEWA, nullptr);
    ASSERT_NE(nullptr, failed);
    // Each refused file, selected, shows its reason below the list.
    const int kDescription = 7026;
    std::map<std::string, std::string> told;
    for (int row = 0; row < program.RowCount(failed); ++row) {
        program.SelectRows(failed, {row});
        const std::string name = program.CellText(failed, row, 0);
        WaitFor([&] { return ProgramDriver::Text(GetDlgItem(explanation, kDescription)).find(name) == 0; },
                5000);
        told[name] = ProgramDriver::Text(GetDlgItem(explanation, kDescription));
        printf("%s: %s\n", name.c_str(), told[name].c_str());
        ProgramDriver::Screenshot("report-03-reason-" + std::to_string(row));
    }
    const std::map<std::string, std::string> reasons = {
        {"playlist.mp4",
         "playlist.mp4 cannot be added. The file is a playlist or a streaming manifest, not a "
         "movie: it only names media kept elsewhere."},
        {"empty.mp4", "empty.mp4 cannot be added. The file is empty: it holds no picture and no sound."},
        {"untimed.mp4",
         "untimed.mp4 cannot be added. The movie's video track has a media time scale of 0: the "
         "times of its pictures cannot be read."}};
    EXPECT_EQ(reasons, told);
    ProgramDriver::Click(explanation, IDOK);
    ProgramDriver::Click(explanation, IDCANCEL);
    HWND list = program.List();
    ASSERT_TRUE(WaitFor([&] { return program.RowCount(list) == 1; }, 30000)) << program.RowCount(list);
    program.Settle();
    EXPECT_EQ(std::vector<std::string>{kShort.name}, program.ColumnTexts(list, "Original file"));
    EXPECT_EQ(std::vector<std::string>{"Ready"}, program.ColumnTexts(list, "Status"));
    EXPECT_TRUE(program.Close());
}
