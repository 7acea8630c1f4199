// The program as a user meets it: started as its own process under the test
// display and driven only through its windows, menus, dialogs and drops.
#include "quillovideo/tests/ProgramDataFiles.h"
#include "quillovideo/tests/ProgramDriver.h"

#include "commonfilters/writers/tests/ShellProbe.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "platform/gtest/TestTempFolder.h"
#include "platform/gtest/WineGTest.h"
#include "platform/mfc/afxres.h"
#include "quillovideo/QuilloVideoResource.h"
#include "windowsutils/UApplicationUtils.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace {

// Three short clips of formats the desktop brings: two to add through the
// prompter, one to drop on the list.
struct SClip {
    // Also the text the tests expect in the "Original file" column and, for a file that is
    // refused, in the explanation. MakeClip gets it as a path inside the test's folder.
    const char* name;
    // What ShellProbe gets to generate the clip, without the output path. It is null in kLonger,
    // which has no arguments of its own: MakeLonger passes those of kLongerPiece and names kLonger
    // only as the result.
    const char* arguments;
    // The length ExpectHandheldMovie compares with the converted movie. Nothing derives it from
    // the arguments, so it has to be changed together with both duration= values there.
    double seconds;
};
// Tests rely on the order. AddClips picks entries 0 and 1 in the prompter and drops entry 2, so
// row i of the list is kClips[i] and its first output name is M4V1000i.MP4. Other checks repeat
// values from here as literals: 320, 240 and 48000 in Properties for the second clip, and "item 2
// (second.mkv)" in the message about a damaged list.
const SClip kClips[] = {
    {"first.mp4",
     "-f lavfi -i testsrc=size=640x360:rate=25:duration=3 -f lavfi -i "
     "sine=frequency=440:sample_rate=44100:duration=3 "
     "-ac 2 -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest",
     3.0},
    {"second.mkv",
     "-f lavfi -i testsrc=size=320x240:rate=25:duration=2 -f lavfi -i "
     "sine=frequency=660:sample_rate=48000:duration=2 "
     "-ac 2 -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest",
     2.0},
    {"third.mov",
     "-f lavfi -i testsrc=size=480x360:rate=30:duration=2 -f lavfi -i "
     "sine=frequency=550:sample_rate=44100:duration=2 "
     "-ac 1 -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest",
     2.0},
};

// Long enough to be still converting while a test works the window, also
// on a machine ten times faster: the conversion runs at about sixty times
// real time on a quiet machine, so twenty minutes of picture, made as forty
// copies of half a minute.
const SClip kLongerPiece = {"piece.mp4",
                            "-f lavfi -i testsrc=size=640x480:rate=25:duration=30 -f lavfi -i "
                            "sine=frequency=440:sample_rate=44100:duration=30 -ac 2 -c:v libx264 "
                            "-preset ultrafast -pix_fmt yuv420p -c:a aac -shortest",
                            30.0};
// Used both for making the clip and for its expected length: 30.0 s * 40 = 1200 s in
// kLonger.seconds, so a change here keeps the two in step.
const int kLongerCopies = 40;
const SClip kLonger = {"longer.mp4", nullptr, kLongerPiece.seconds* kLongerCopies};

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
    return ProgramDriver::WaitFor(condition, timeoutMs);
}

// Binary mode and the counted string write exactly the bytes given. The damaged lists need that:
// one is a single zero byte, another is UTF-16 with a zero in every character, and the kept copy
// is later compared byte for byte.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(ShellProbe::UnixPath(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened gives an empty string, not an error. The test of damaged lists uses
// this to see that no second copy was kept.
std::string ReadFile(const std::string& path) {
    std::ifstream in(ShellProbe::UnixPath(path), std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

// The text of the top-level conversion item i of a list the program wrote
// (its nested lists hold item_0 only), from its opening tag to the next item.
std::pair<size_t, size_t> ItemSpan(const std::string& data, int i) {
    // The index i counts from zero, while the program's messages count from one. The next item is
    // recognized by its <type_N> tag, which stands ahead of <item_N>: for i = 1 the span runs from
    // <item_1> to <type_2>. If the item is absent, both ends are npos.
    size_t begin = data.find("<item_" + std::to_string(i) + ">");
    size_t end = data.find("<type_" + std::to_string(i + 1) + ">", begin);
    // The last item has no following <type_N>. In a list of three, i = 2 finds no <type_3> and
    // ends at the closing tag of the files.
    if (end == std::string::npos)
        end = data.find("</files>", begin);
    return {begin, end};
}

// The list with the first value of that tag in item i given another text
// (objects may share the tag: "input" is also a ratio of the aspect).
std::string WithValue(std::string data, int i, const std::string& tag, const std::string& text) {
    // Works on its own copy of the list and returns "" if the item holds no such value. A miss
    // also carries through a chain of calls, since nothing is found in an empty string either, so
    // callers need to check only the final result for "".
    auto span = ItemSpan(data, i);
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    // The end of the span bounds the search. Without it, a tag missing from this item would be
    // found in the next one, and the wrong item would be damaged.
    for (size_t at = data.find(open, span.first); at != std::string::npos && at < span.second;
         at = data.find(open, at + 1)) {
        size_t begin = at + open.size();
        // A tag holds a plain value when the next "<" after it begins its own closing tag. An
        // object of the same name has a child's opening tag there and is passed over; replacing
        // its content would destroy the structure instead of one value.
        size_t end = data.find_first_of("<", begin);
        if (end != std::string::npos && data.compare(end, close.size(), close) == 0)
            return data.replace(begin, end - begin, text);
    }
    return "";
}

// Dismisses the program's message boxes until none is left.
void DismissDialogs(ProgramDriver& program) {
    // Dialogs() is asked again in each round because closing one box may bring up the next. Both
    // OK and Cancel are clicked, as a box may have only one of them. The limit of ten rounds keeps
    // a box that will not close from hanging the test.
    for (int round = 0; round < 10 && !program.Dialogs().empty(); ++round) {
        for (HWND dialog : program.Dialogs()) {
            ProgramDriver::Click(dialog, IDOK);
            ProgramDriver::Click(dialog, IDCANCEL);
        }
        program.Settle(300);
    }
}

// Clears the plain ".damaged" name and the numbered ones from -2 to -9. It has to run before a
// damaged list is written: the tests expect the copy under the plain name, and a leftover there
// would make the program choose another. Names that do not exist just make DeleteFileA fail, which
// does not matter here.
void RemoveKeptFiles() {
    DeleteFileA((StDataFileBackup::DataFilePath() + ".damaged").c_str());
    for (int n = 2; n < 10; ++n)
        DeleteFileA((StDataFileBackup::DataFilePath() + ".damaged-" + std::to_string(n)).c_str());
}

// Each test gets a fresh fixture object and so a driver whose program is not started yet. The
// tests call Start themselves, because clips and list files must be in place before the program
// reads them.
class QuilloVideoProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ProgramDriver::RegisterModules()); }
    bool MakeLonger() {
        return ShellProbe::MakeRepeatedClip(kLongerPiece.arguments, folder.Path(kLongerPiece.name),
                                            kLongerCopies, folder.Path(kLonger.name));
    }
    bool MakeClips() {
        for (const SClip& clip : kClips)
            if (!ShellProbe::MakeClip(clip.arguments, folder.Path(clip.name)))
                return false;
        return true;
    }
    // File > Add with the first two clips, then a drop of the third.
    void AddClips() {
        // Expects a running program with an empty list and the clips already made, since the row
        // counts waited for are totals. An ASSERT in here leaves only this function, not the test
        // that called it, so each caller must check HasFatalFailure afterwards and return.
        program.Command(ID_VIDEO_ADD);
        HWND prompter = program.WaitForWindow("#32770", nullptr);
        ASSERT_NE(nullptr, prompter) << "Add opens the file prompter";
        ProgramDriver::Screenshot("02-add-prompter");
        ASSERT_TRUE(program.ChooseFiles(prompter, folder.Path(), {kClips[0].name, kClips[1].name}));
        HWND list = program.List();
        // Both rows must be there before the third clip is dropped. That fixes the row order and
        // the numbers given to the outputs: M4V10000 and M4V10001 for the chosen files, M4V10002
        // for the dropped one.
        ASSERT_TRUE(WaitFor([&] { return program.RowCount(list) == 2; }, 90000))
            << "rows: " << program.RowCount(list);
        ASSERT_TRUE(program.DropFiles(list, {folder.Path(kClips[2].name)}));
        ASSERT_TRUE(WaitFor([&] { return program.RowCount(list) == 3; }, 90000))
            << "rows: " << program.RowCount(list);
        program.Settle();
    }

    // The list of the three clips as the program writes it, with the clips'
    // real durations, tracks and output names: the base of the damaged files.
    std::string MakeListOfThree() {
        // Returns "" when any step fails, so the caller must assert that the result is not empty.
        // It uses the fixture's own program and leaves it closed; a test may start that driver
        // again or use another.
        if (!MakeClips() || !program.Start())
            return "";
        AddClips();
        // The list is read only after the program has ended, when its closing save is complete.
        if (HasFatalFailure() || !program.Close())
            return "";
        return StDataFileBackup::Read();
    }

    // Members are destroyed in reverse order: first the driver of the program, then the folder
    // with the clips, last the backup. Keep the program declared last, so that it is gone before
    // the files it works on.
    StDataFileBackup backup;
    TestTempFolder folder;
    ProgramDriver program;
};

TEST_F(QuilloVideoProgramTest, StartsWithTitleMenuToolBarStatusBarAndAnEmptyList) {
    ASSERT_TRUE(program.Start()) << "the main window did not appear";
    ProgramDriver::Screenshot("01-started");
    EXPECT_EQ("Selvane Quillo Video for PSP 1.3", ProgramDriver::Text(program.Frame()));
    ASSERT_NE(nullptr, GetMenu(program.Frame()));
    // The menu texts come from the IDR_MAINFRAME resource in the test's own executable, not from
    // the running window. The line before checks only that the window has a menu at all.
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
    EXPECT_EQ((std::vector<std::string>{"&File", "Edit", "Video", "Advanced", "&Help"}),
              ProgramDriver::MenuBarTexts(menu));
    struct {
        UINT id;
        const char* text;
    } items[] = {{ID_FILE_OPEN, "Open Conversion List..."},
                 {ID_FILE_SAVE, "Save Conversion List..."},
                 {ID_FILE_PROPERTIES, "Properties..."},
                 {ID_FILE_OPTIONS, "Options..."},
                 {ID_APP_EXIT, "E&xit"},
                 {ID_VIDEO_ADD, "Add..."},
                 {ID_VIDEO_REMOVE, "Remove"},
                 {ID_VIDEO_REMOVE_COMPLETED, "Remove Completed"},
                 {ID_VIDEO_CLEAR, "Clear"},
                 {ID_VIDEO_PLAY, "Play"},
                 {ID_VIDEO_CONVERT, "Convert"},
                 {ID_ADVANCED_FILE_PARSERS, "File Parsers..."},
                 {ID_ADVANCED_VIDEO_DECODERS, "Video Decoders..."},
                 {ID_ADVANCED_AUDIO_DECODERS, "Audio Decoders..."},
                 {ID_HELP_WEBSITE, "Go to Selvane Website"},
                 {ID_APP_ABOUT, "&About Selvane Quillo Video..."}};
    for (const auto& item : items)
        EXPECT_EQ(item.text, ProgramDriver::MenuItemText(menu, item.id)) << item.id;
    DestroyMenu(menu);

    // The commands as decimal numbers in button order, with "|" for a separator, so a moved button
    // or separator fails here as well as a missing one.
    EXPECT_EQ((std::vector<std::string>{"32779", "32780", "32781", "|", "32786", "|", "32785"}),
              program.ToolBarCommands());
    ASSERT_NE(nullptr, program.StatusBar());
    // With a count of zero and no array, SB_GETPARTS only returns the number of panes, so no
    // pointer into this process is passed to the other one.
    EXPECT_EQ(4, static_cast<int>(SendMessageA(program.StatusBar(), SB_GETPARTS, 0, 0)));
    for (int pane = 0; pane < 4; ++pane)
        EXPECT_EQ("", program.StatusText(pane)) << "nothing is selected: pane " << pane << " shows no file";

    HWND list = program.List();
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(0, program.RowCount(list));
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_FALSE(program.IsButtonEnabled(ID_VIDEO_PLAY)) << "no item is selected";
    EXPECT_TRUE(program.IsButtonEnabled(ID_VIDEO_ADD));
    EXPECT_TRUE(program.IsButtonEnabled(ID_VIDEO_CONVERT));

    // The Advanced menu's managers open with an empty list too.
    for (UINT command : {ID_ADVANCED_FILE_PARSERS, ID_ADVANCED_VIDEO_DECODERS, ID_ADVANCED_AUDIO_DECODERS}) {
        program.Command(command);
        HWND manager = program.WaitForWindow("#32770", nullptr, 20000);
        ASSERT_NE(nullptr, manager) << command;
        ProgramDriver::Screenshot("01-manager-" + std::to_string(command));
        // Either button may be the one that closes the manager, so both are clicked.
        ProgramDriver::Click(manager, IDOK);
        ProgramDriver::Click(manager, IDCANCEL);
        // The wait above accepts a dialog of any title. A manager that was still closing would be
        // taken for the next one, so none may be left before the next command goes out.
        ASSERT_TRUE(WaitFor([&] { return program.Dialogs().empty(); }, 10000)) << command;
    }

    // Help > About shows the About box of the program, which OK closes.
    program.Command(ID_APP_ABOUT);
    HWND about = program.WaitForWindow("#32770", "About", 20000);
    ASSERT_NE(nullptr, about) << "no About box";
    ProgramDriver::Screenshot("01-about");
    // It lists the program's own modules, each with the program's version.
    HWND components = GetDlgItem(about, 10039);
    // A set, so the rows of the About box may come in any order; the version is checked row by row
    // inside the loop.
    std::set<std::string> modules;
    for (int row = 0; row < program.RowCount(components); ++row) {
        modules.insert(program.CellText(components, row, 0));
        EXPECT_EQ("1.3.0.51215", program.CellText(components, row, 1))
            << program.CellText(components, row, 0);
    }
    EXPECT_EQ((std::set<std::string>{"commonfilters.dll", "devicefilters.dll", "ffmpegbridge.dll",
                                     "lame_enc.dll", "screencapture.dll"}),
              modules);
    ProgramDriver::Click(about, IDOK);
    ASSERT_TRUE(WaitFor([&] { return program.Dialogs().empty(); }, 10000));

    // The list fills what the settings below it leave, at any frame size.
    SetWindowPos(program.Frame(), nullptr, 0, 0, 900, 700, SWP_NOZORDER | SWP_NOMOVE);
    program.Settle();
    RECT listRect, panelRect;
    GetWindowRect(list, &listRect);
    GetClientRect(GetParent(list), &panelRect);
    EXPECT_EQ(panelRect.right, listRect.right - listRect.left);
    EXPECT_LT(listRect.bottom - listRect.top, panelRect.bottom);

    ASSERT_TRUE(program.Close()) << "closing the main window ends the program";
    EXPECT_EQ(0u, program.GetExitCode());
    // Only shows that some markup was written; the content of the saved list is checked by the
    // tests that restart the program.
    EXPECT_NE(std::string::npos, StDataFileBackup::Read().find("<"))
        << "the list is written at the end: " << StDataFileBackup::DataFilePath();
}

TEST_F(QuilloVideoProgramTest, AListThatCannotBeWrittenBackAtTheEndIsReported) {
    // A folder where the file belongs: nothing can write the list there (not even as root).
    CreateDirectoryA(StDataFileBackup::DataFolder().c_str(), nullptr);
    ASSERT_TRUE(CreateDirectoryA(StDataFileBackup::DataFilePath().c_str(), nullptr));
    ASSERT_TRUE(program.Start());
    // It cannot be read at the start either, nor kept aside, and is told so first.
    HWND unread = program.WaitForWindow("#32770", nullptr, 30000);
    ASSERT_NE(nullptr, unread);
    EXPECT_NE(std::string::npos, ProgramDriver::DialogTexts(unread).find("could not be kept aside"))
        << ProgramDriver::DialogTexts(unread);
    ProgramDriver::Click(unread, IDOK);
    ProgramDriver::Click(unread, IDCANCEL);
    ASSERT_TRUE(WaitFor([&] { return program.Dialogs().empty(); }, 10000));
    // Posted, not sent: the close brings up a message box, and a sent message would hold the test
    // until somebody had closed that box.
    PostMessageA(program.Frame(), WM_CLOSE, 0, 0);
    HWND error = program.WaitForWindow("#32770", nullptr, 30000);
    ASSERT_NE(nullptr, error) << "the failed save is told";
    ProgramDriver::Screenshot("09-save-failed");
    const std::string texts = ProgramDriver::DialogTexts(error);
    EXPECT_NE(std::string::npos, texts.find("could not be saved")) << texts;
    EXPECT_NE(std::string::npos, texts.find("Data.xml")) << texts;
    ProgramDriver::Click(error, IDCANCEL);
    EXPECT_TRUE(program.Close(30000)) << "the program ends once the message is read";
    // The path must be free again for the tests that follow. RemoveDirectoryA succeeds only on an
    // empty folder, so this also shows that the program left nothing inside it.
    EXPECT_TRUE(RemoveDirectoryA(StDataFileBackup::DataFilePath().c_str()));
}

// What ffprobe finds in a movie for the handheld and in its thumbnail.
void ExpectHandheldMovie(const std::string& movie, double sourceSeconds) {
    SCOPED_TRACE(movie);
    auto format = ShellProbe::Probe(movie, "", "format=duration:format_tags=major_brand");
    EXPECT_EQ("MSNV", format["TAG:major_brand"]);
    // The movie runs at 30000/1001, about 29.97 frames a second, whatever the source had. The 0.2
    // s allowed are about six such frames, room for rounding at the end but not for a lost part.
    EXPECT_NEAR(sourceSeconds, atof(format["duration"].c_str()), 0.2);
    auto video = ShellProbe::Probe(movie, "v:0", "stream=codec_name,width,height,r_frame_rate");
    EXPECT_EQ("mpeg4", video["codec_name"]);
    EXPECT_EQ("320", video["width"]);
    EXPECT_EQ("240", video["height"]);
    EXPECT_EQ("30000/1001", video["r_frame_rate"]);
    auto audio = ShellProbe::Probe(movie, "a:0", "stream=codec_name,sample_rate,channels");
    EXPECT_EQ("aac", audio["codec_name"]);
    EXPECT_EQ("24000", audio["sample_rate"]);
    EXPECT_EQ("2", audio["channels"]);
    // Cuts the last four characters and puts the other extension there: M4V10000.MP4 becomes
    // M4V10000.THM. The path passed in must therefore end in a dot and three letters.
    std::string thumbnail = movie.substr(0, movie.size() - 4) + ".THM";
    auto picture = ShellProbe::Probe(thumbnail, "v:0", "stream=width,height");
    EXPECT_EQ("120", picture["width"]) << thumbnail;
    EXPECT_EQ("90", picture["height"]) << thumbnail;
}

// Counts matches that do not overlap. The part must not be empty, since the search goes on at the
// end of the last match and would then stay in place for ever.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

TEST_F(QuilloVideoProgramTest, ClipsAddedThroughThePrompterAndByADropAreReadyAndTheSelectedOneIsDescribed) {
    ASSERT_TRUE(MakeClips());
    ASSERT_TRUE(program.Start());
    AddClips();
    if (HasFatalFailure())
        return;
    ProgramDriver::Screenshot("03-added");
    HWND list = program.List();
    EXPECT_EQ((std::vector<std::string>{"Ready", "Ready", "Ready"}), program.ColumnTexts(list, "Status"));
    EXPECT_EQ((std::vector<std::string>{"M4V10000.MP4", "M4V10001.MP4", "M4V10002.MP4"}),
              program.ColumnTexts(list, "Save to"));
    EXPECT_EQ((std::vector<std::string>{kClips[0].name, kClips[1].name, kClips[2].name}),
              program.ColumnTexts(list, "Original file"));

    // One selected row is shown in the status panes and in Properties.
    program.SelectRows(list, {1});
    program.Settle();
    EXPECT_EQ(kClips[1].name, program.StatusText(0));
    EXPECT_NE("", program.StatusText(1));
    // Zero as the result of find means that the pane begins with this text; the track's details
    // after it are left open.
    EXPECT_EQ(0u, program.StatusText(2).find("Video Track: ")) << program.StatusText(2);
    EXPECT_EQ(0u, program.StatusText(3).find("Audio Track: ")) << program.StatusText(3);
    EXPECT_TRUE(program.IsButtonEnabled(ID_VIDEO_PLAY));
    program.Command(ID_FILE_PROPERTIES);
    HWND properties = program.WaitForWindow("#32770", "Properties");
    ASSERT_NE(nullptr, properties);
    ProgramDriver::Screenshot("04-properties");
    // The details list has the property's name in column 0 and its value in column 1. The rows are
    // read into vectors while the dialog is open, and the lookups below work on that copy.
    HWND details = GetDlgItem(properties, 3012);
    std::vector<std::string> names, values;
    for (int row = 0; row < program.RowCount(details); ++row) {
        names.push_back(program.CellText(details, row, 0));
        values.push_back(program.CellText(details, row, 1));
    }
    // Gives the value of the first row with that name. "(none)" for a missing row keeps it apart
    // from a row whose value is empty. Names must match exactly, including the two spaces that
    // indent entries such as "  Width".
    auto value = [&](const std::string& name) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return values[i];
        return std::string("(none)");
    };
    EXPECT_EQ(kClips[1].name, value("File Name"));
    EXPECT_EQ("320", value("  Width"));
    EXPECT_EQ("240", value("  Height"));
    EXPECT_EQ("48000", value("  Sample Rate"));
    ProgramDriver::Click(properties, IDOK);
    ProgramDriver::Click(properties, IDCANCEL);
    // The panes were filled by the single selection above, so this checks that they are cleared,
    // not just that they start empty.
    program.SelectRows(list, {0, 2});
    program.Settle();
    for (int pane = 0; pane < 4; ++pane)
        EXPECT_EQ("", program.StatusText(pane)) << "two rows selected: pane " << pane;
    program.SelectRows(list, {});
    EXPECT_TRUE(program.Close());
}

TEST_F(QuilloVideoProgramTest, ConvertedClipsBecomeHandheldMoviesAndTheListComesBackAtTheNextStart) {
    ASSERT_TRUE(MakeClips());
    ASSERT_TRUE(program.Start());
    AddClips();
    if (HasFatalFailure())
        return;
    HWND list = program.List();

    // Without a folder the document refuses to convert and says why.
    program.Command(ID_VIDEO_CONVERT);
    HWND refusal = program.WaitForWindow("#32770", nullptr, 20000);
    ASSERT_NE(nullptr, refusal) << "converting without an output folder is refused with a message";
    // The whole text of the dialog is compared, including the line break at its end, so an
    // additional message in it would fail too.
    EXPECT_EQ("Please specify the output directory path.\n", ProgramDriver::DialogTexts(refusal));
    ProgramDriver::Click(refusal, IDOK);
    program.Settle();
    // The refusal must come before any item is touched: no row may have changed its status.
    EXPECT_EQ((std::vector<std::string>{"Ready", "Ready", "Ready"}), program.ColumnTexts(list, "Status"));

    const std::string stick = folder.Path("stick");
    CreateDirectoryA(stick.c_str(), nullptr);
    ASSERT_TRUE(program.ChooseOutputFolder(stick));
    ProgramDriver::Screenshot("05-folder");
    program.Command(ID_VIDEO_CONVERT);
    ASSERT_NE(nullptr, program.WaitForWindow("#32770", "Converting video...", 30000))
        << "the progress dialog opens";
    ProgramDriver::Screenshot("06-converting");
    const std::vector<std::string> converted{"Converted", "Converted", "Converted"};
    EXPECT_TRUE(WaitFor([&] { return program.ColumnTexts(list, "Status") == converted; }, 300000));
    program.Settle(1000);
    ProgramDriver::Screenshot("07-converted");
    // Checked again after the pause, to see that the status stays and to print the actual texts if
    // the wait above ran out.
    EXPECT_EQ(converted, program.ColumnTexts(list, "Status"));
    for (int i = 0; i < 3; ++i)
        ExpectHandheldMovie(stick + "\\MP_ROOT\\100MNV01\\M4V1000" + std::to_string(i) + ".MP4",
                            kClips[i].seconds);

    ASSERT_TRUE(program.Close());
    const std::string data = StDataFileBackup::Read();
    // A name found twice would mean that an item was written twice; one not found, that it was
    // lost. The prefix M4V1000 stands for all three outputs, M4V10000 to M4V10002, hence the count
    // of 3.
    for (const SClip& clip : kClips)
        EXPECT_EQ(1, Count(data, clip.name)) << clip.name << " is in the saved list once";
    EXPECT_EQ(3, Count(data, "M4V1000")) << "each item keeps its output name";

    // A second process on the same data file. It starts only after the first has closed, so what
    // it shows can come only from the saved list.
    ProgramDriver again;
    ASSERT_TRUE(again.Start());
    ProgramDriver::Screenshot("08-restarted");
    HWND restored = again.List();
    EXPECT_EQ(3, again.RowCount(restored));
    EXPECT_EQ((std::vector<std::string>{kClips[0].name, kClips[1].name, kClips[2].name}),
              again.ColumnTexts(restored, "Original file"));
    EXPECT_EQ(converted, again.ColumnTexts(restored, "Status"));
    EXPECT_TRUE(again.Close());
}

TEST_F(QuilloVideoProgramTest, AcceptedOptionsGiveEveryItemANewNameAndEstimate) {
    ASSERT_TRUE(MakeClips());
    ASSERT_TRUE(program.Start());
    AddClips();
    if (HasFatalFailure())
        return;
    HWND list = program.List();
    // Taken before the options change, as the reference for the comparison further down.
    const std::vector<std::string> estimates = program.ColumnTexts(list, "Estimated Size");
    program.Command(ID_FILE_OPTIONS);
    HWND options = program.WaitForWindow("#32770", "Options");
    ASSERT_NE(nullptr, options);
    HWND slider = nullptr;
    // The slider is not a direct child of the dialog but sits on a page inside it. The loop goes
    // through the dialog's children, looks for a trackbar in each and stops at the first one
    // found.
    for (HWND child = GetWindow(options, GW_CHILD); child && !slider; child = GetWindow(child, GW_HWNDNEXT))
        slider = FindWindowExA(child, nullptr, TRACKBAR_CLASSA, nullptr);
    ASSERT_NE(nullptr, slider) << "the PSP page shows its quality";
    EXPECT_EQ(75, static_cast<int>(SendMessageA(slider, TBM_GETPOS, 0, 0))) << "the default quality";
    ASSERT_TRUE(program.MoveSlider(slider, 25));
    ProgramDriver::Screenshot("10-options");
    ProgramDriver::Click(options, IDOK);
    program.Settle(1000);
    ProgramDriver::Screenshot("11-options-applied");
    // Adding the clips used up 10000 to 10002, so the next three numbers are 10003 to 10005.
    EXPECT_EQ((std::vector<std::string>{"M4V10003.MP4", "M4V10004.MP4", "M4V10005.MP4"}),
              program.ColumnTexts(list, "Save to"))
        << "each item took the next number, in list order";
    const std::vector<std::string> lower = program.ColumnTexts(list, "Estimated Size");
    ASSERT_EQ(3u, lower.size());
    // atoi takes the leading digits of each cell and ignores what follows them. The size is
    // asserted first, because the loop indexes both vectors.
    for (size_t i = 0; i < lower.size(); ++i)
        EXPECT_LT(atoi(lower[i].c_str()), atoi(estimates[i].c_str()))
            << "a lower quality makes a smaller movie";

    // Cancelled options touch nothing.
    program.Command(ID_FILE_OPTIONS);
    options = program.WaitForWindow("#32770", "Options");
    ASSERT_NE(nullptr, options);
    ProgramDriver::Click(options, IDCANCEL);
    program.Settle(500);
    // Had Cancel been taken as OK, the items would have moved on to M4V10006 and the two numbers
    // after it.
    EXPECT_EQ((std::vector<std::string>{"M4V10003.MP4", "M4V10004.MP4", "M4V10005.MP4"}),
              program.ColumnTexts(list, "Save to"));
    EXPECT_TRUE(program.Close());
}

TEST_F(QuilloVideoProgramTest, AFileThatCannotBeReadIsExplainedWhenAddedAndTheOthersAreAdded) {
    ASSERT_TRUE(MakeClips());
    const std::string notes = folder.Path("notes.avi");
    {
        // The block closes the stream, so the text is on disk before the program is asked to read
        // the file.
        std::ofstream text(ShellProbe::UnixPath(notes));
        text << "These are not pictures.\n";
    }
    ASSERT_TRUE(program.Start());
    program.Command(ID_VIDEO_ADD);
    HWND prompter = program.WaitForWindow("#32770", nullptr);
    ASSERT_NE(nullptr, prompter);
    // The unreadable file stands between two good ones, so the test also shows that a failure does
    // not stop the files after it.
    ASSERT_TRUE(program.ChooseFiles(prompter, folder.Path(), {kClips[0].name, "notes.avi", kClips[1].name}));
    HWND explanation = program.WaitForWindow("#32770", "Unable to add files", 90000);
    ASSERT_NE(nullptr, explanation) << "the file that cannot be read is explained";
    ProgramDriver::Screenshot("12-explained");
    HWND failed = nullptr;
    // Looks for the list among the direct children by window class, ignoring case, so the test
    // does not depend on the list's control number.
    for (HWND child = GetWindow(explanation, GW_CHILD); child && !failed;
         child = GetWindow(child, GW_HWNDNEXT)) {
        char name[64] = {};
        GetClassNameA(child, name, sizeof name);
        if (lstrcmpiA(name, WC_LISTVIEWA) == 0)
            failed = child;
    }
    ASSERT_NE(nullptr, failed);
    ASSERT_EQ(1, program.RowCount(failed));
    EXPECT_EQ("notes.avi", program.CellText(failed, 0, 0));
    ProgramDriver::Click(explanation, IDOK);
    ProgramDriver::Click(explanation, IDCANCEL);
    HWND list = program.List();
    ASSERT_TRUE(WaitFor([&] { return program.RowCount(list) == 2; }, 30000));
    EXPECT_EQ((std::vector<std::string>{kClips[0].name, kClips[1].name}),
              program.ColumnTexts(list, "Original file"));
    EXPECT_TRUE(program.Close());
}

TEST_F(QuilloVideoProgramTest, AClipLostBeforeItsTurnEndsInErrorWhileTheOthersConvert) {
    ASSERT_TRUE(MakeClips());
    ASSERT_TRUE(MakeLonger());
    ASSERT_TRUE(program.Start());
    program.Command(ID_VIDEO_ADD);
    HWND prompter = program.WaitForWindow("#32770", nullptr);
    ASSERT_NE(nullptr, prompter);
    // The long clip must come first. It keeps the conversion busy in row 0 while the window is
    // tested, and the lost clip in row 1 waits for its turn.
    ASSERT_TRUE(program.ChooseFiles(prompter, folder.Path(), {kLonger.name, kClips[1].name}));
    HWND list = program.List();
    ASSERT_TRUE(WaitFor([&] { return program.RowCount(list) == 2; }, 90000));

    // The second clip goes away before the conversion reaches it.
    ASSERT_TRUE(DeleteFileA(folder.Path(kClips[1].name).c_str()));
    const std::string stick = folder.Path("stick");
    CreateDirectoryA(stick.c_str(), nullptr);
    ASSERT_TRUE(program.ChooseOutputFolder(stick));
    program.Command(ID_VIDEO_CONVERT);
    ASSERT_NE(nullptr, program.WaitForWindow("#32770", "Converting video...", 30000));
    // While the list is converted nothing may take its items away.
    program.Settle(500);
    EXPECT_FALSE(program.IsButtonEnabled(ID_VIDEO_REMOVE));
    EXPECT_FALSE(program.IsButtonEnabled(ID_VIDEO_CLEAR));
    // The commands go to the program directly, apart from the state of the buttons. None may
    // remove a row, and neither the Options nor the Open dialog may appear; the timeout of 0 asks
    // only whether such a window is there now, after the pause.
    for (UINT command : {ID_VIDEO_REMOVE_COMPLETED, ID_VIDEO_CLEAR, ID_FILE_OPTIONS, ID_FILE_OPEN}) {
        program.Command(command);
        program.Settle(300);
        EXPECT_EQ(2, program.RowCount(list)) << command;
        EXPECT_EQ(nullptr, program.WaitForWindow("#32770", "Options", 0));
        EXPECT_EQ(nullptr, program.WaitForWindow("#32770", "Open", 0));
    }
    const std::vector<std::string> ended{"Converted", "Error"};
    EXPECT_TRUE(WaitFor([&] { return program.ColumnTexts(list, "Status") == ended; }, 300000))
        << program.ColumnTexts(list, "Status")[1];
    ProgramDriver::Screenshot("13-one-failed");
    // The loop's closing report names the lost clip; it opens once the
    // progress dialog is gone, and OK closes it.
    EXPECT_TRUE(WaitFor([&] { return !program.Dialogs().empty(); }, 10000));
    for (HWND report : program.Dialogs())
        ProgramDriver::Click(report, IDOK);
    program.Settle(500);
    ExpectHandheldMovie(stick + "\\MP_ROOT\\100MNV01\\M4V10000.MP4", kLonger.seconds);
    EXPECT_TRUE(program.IsButtonEnabled(ID_VIDEO_CLEAR)) << "once the conversion has ended";
    // Only the converted item goes. The one that ended in Error stays, so two rows become one.
    program.Command(ID_VIDEO_REMOVE_COMPLETED);
    EXPECT_TRUE(WaitFor([&] { return program.RowCount(list) == 1; }, 10000));
    EXPECT_TRUE(program.Close());
}

TEST_F(QuilloVideoProgramTest, AKilledProgramLosesNoneOfTheListTheFolderOrTheCounter) {
    ASSERT_TRUE(MakeClips());
    // Kept out of kClips because AddClips and the row checks count on three clips. It is added
    // only after the restart, to see which number the counter gives next.
    const SClip fourth = {
        "fourth.mp4",
        "-f lavfi -i testsrc=size=320x240:rate=25:duration=1 -f lavfi -i "
        "sine=frequency=330:sample_rate=44100:duration=1 -ac 2 -c:v libx264 -pix_fmt yuv420p "
        "-c:a aac -shortest",
        1.0};
    ASSERT_TRUE(ShellProbe::MakeClip(fourth.arguments, folder.Path(fourth.name)));
    ASSERT_TRUE(program.Start());
    AddClips();
    if (HasFatalFailure())
        return;
    const std::string stick = folder.Path("stick");
    CreateDirectoryA(stick.c_str(), nullptr);
    ASSERT_TRUE(program.ChooseOutputFolder(stick));
    // The options give every item a new name and move the counter on.
    program.Command(ID_FILE_OPTIONS);
    HWND options = program.WaitForWindow("#32770", "Options");
    ASSERT_NE(nullptr, options);
    HWND slider = nullptr;
    for (HWND child = GetWindow(options, GW_CHILD); child && !slider; child = GetWindow(child, GW_HWNDNEXT))
        slider = FindWindowExA(child, nullptr, TRACKBAR_CLASSA, nullptr);
    ASSERT_NE(nullptr, slider);
    ASSERT_TRUE(program.MoveSlider(slider, 25));
    ProgramDriver::Click(options, IDOK);
    const std::vector<std::string> renamed{"M4V10003.MP4", "M4V10004.MP4", "M4V10005.MP4"};
    ASSERT_TRUE(WaitFor([&] { return program.ColumnTexts(program.List(), "Save to") == renamed; }, 10000));
    // Written within the time a user takes to reach for the next edit.
    EXPECT_TRUE(WaitFor(
        [&] {
            // The file is read while the program is still running. The last of the new names and
            // the output folder must both be in it, which shows that both edits have reached the
            // disk.
            const std::string data = StDataFileBackup::Read();
            return data.find("M4V10005.MP4") != std::string::npos && data.find("stick") != std::string::npos;
        },
        5000));
    // Ends the process without the closing save, so whatever the next start shows must have been
    // written before this point.
    program.Kill();

    ProgramDriver again;
    ASSERT_TRUE(again.Start());
    ProgramDriver::Screenshot("14-after-kill");
    EXPECT_TRUE(again.Dialogs().empty()) << "the list was read whole: nothing to tell";
    HWND list = again.List();
    EXPECT_EQ((std::vector<std::string>{kClips[0].name, kClips[1].name, kClips[2].name}),
              again.ColumnTexts(list, "Original file"));
    EXPECT_EQ(renamed, again.ColumnTexts(list, "Save to"));
    // The program shows the folder with a backslash at its end, although it was chosen without
    // one.
    EXPECT_EQ(stick + "\\", ProgramDriver::Text(again.SectionField("Output Directory:", true)));
    ASSERT_TRUE(again.DropFiles(list, {folder.Path(fourth.name)}));
    ASSERT_TRUE(WaitFor([&] { return again.RowCount(list) == 4; }, 90000));
    // Adding used 10000 to 10002 and the options 10003 to 10005, so the next file gets 10006. A
    // counter lost with the kill would give out a number again.
    EXPECT_EQ("M4V10006.MP4", again.ColumnTexts(list, "Save to")[3])
        << "the counter went on from where it was";
    EXPECT_TRUE(again.Close());
}

// A list that could not be read whole is told of at the start, by its items
// where it can be, and kept beside the list the program writes from then on.
TEST_F(QuilloVideoProgramTest, AListReadInPartOrNotAtAllIsToldAtStartAndKeptBesideTheNewOne) {
    const std::string base = MakeListOfThree();
    ASSERT_NE("", base);
    // The little-endian byte order mark, then each character followed by a zero byte: "<" becomes
    // 3C 00. This simple widening is right for ASCII text. The zero is appended as a character,
    // because as a string literal it would add nothing.
    std::string utf16 = "\xFF\xFE";
    for (char c : base)
        utf16 += std::string(1, c) + '\0';
    std::string noCount = base, entity = base;
    // 16 is the length of "<count>3</count>": 7 + 1 + 8. The list must hold exactly three items
    // for the text to be found.
    noCount.replace(noCount.find("<count>3</count>"), 16, "<count>-1</count>");
    entity.replace(entity.find("<count>3</count>"), 16, "<count>&three;</count>");
    const struct {
        const char* what;
        std::string bytes;
        // Part of the message expected at the start; the rest of the text is free.
        const char* told;
        // Rows expected after the start. Damage to a value or to the count leaves all three items,
        // while a file that cannot be parsed leaves none.
        int rows;
    } cases[] = {
        {"a number beyond 32 bits in item 2", WithValue(base, 1, "bitrate", "4294967296"),
         "could not be read and were left at their defaults: item 2 (second.mkv)", 3},
        // Only the count is lost: the items it counted are still read.
        {"a count of -1", noCount, "Its count of items could not be read: the 3 items found in it were read",
         3},
        {"an entity in the count", entity, "Its count of items could not be read", 3},
        {"a single zero byte", std::string(1, '\0'), "could not be read", 0},
        {"not XML", "These are not the settings you are looking for.\r\n", "could not be read", 0},
        {"UTF-16", utf16, "could not be read", 0},
    };
    const std::string kept = StDataFileBackup::DataFilePath() + ".damaged";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Catches a WithValue that did not find its tag; without it the case would write an empty
        // file and test something else.
        ASSERT_NE("", c.bytes);
        RemoveKeptFiles();
        WriteFile(StDataFileBackup::DataFilePath(), c.bytes);
        ProgramDriver first;
        ASSERT_TRUE(first.Start());
        HWND told = first.WaitForWindow("#32770", nullptr, 20000);
        ASSERT_NE(nullptr, told) << "the start tells what was lost";
        const std::string texts = ProgramDriver::DialogTexts(told);
        EXPECT_NE(std::string::npos, texts.find(c.told)) << texts;
        EXPECT_NE(std::string::npos, texts.find("kept as " + kept)) << texts;
        DismissDialogs(first);
        EXPECT_EQ(c.rows, first.RowCount(first.List()));
        EXPECT_TRUE(first.Close());
        // Compared after the program has closed and written its own list, so the copy must have
        // survived that save unchanged.
        EXPECT_EQ(c.bytes, ReadFile(kept)) << "the file as it was is kept";

        // What the program wrote reads whole: nothing more to tell, nothing kept again.
        ProgramDriver second;
        ASSERT_TRUE(second.Start());
        second.Settle(1500);
        EXPECT_TRUE(second.Dialogs().empty());
        EXPECT_EQ(c.rows, second.RowCount(second.List()));
        EXPECT_TRUE(second.Close());
        // The first copy still occupies the plain name, so another one would be called "-2". An
        // empty read means that there is none.
        EXPECT_FALSE(ReadFile(kept + "-2").size()) << "read whole, so not kept";
    }
    RemoveKeptFiles();
}

// Infinite, not-a-number and huge texts in each real value of the items:
// every item holding one is named as damaged, and nothing hangs, not even a
// conversion of them.
TEST_F(QuilloVideoProgramTest, RealValuesThatAreNotFiniteOrHugeLoadAsDamageAndNeverHang) {
    const std::string base = MakeListOfThree();
    ASSERT_NE("", base);
    // The real-valued tags of an item, as the program writes them ("%f").
    std::vector<std::string> tags;
    auto span = ItemSpan(base, 0);
    // Visits every "<" in the first item, closing tags included, and collects each tag name once.
    // An object drops out because its text contains further tags, which the check of the
    // characters does not allow.
    for (size_t at = base.find('<', span.first); at < span.second; at = base.find('<', at + 1)) {
        size_t close = base.find('>', at);
        std::string tag = base.substr(at + 1, close - at - 1);
        size_t end = base.find("</" + tag + ">", close);
        std::string text = base.substr(close + 1, end == std::string::npos ? 0 : end - close - 1);
        // A real written with "%f" has six decimals, so its point stands seven characters from the
        // end: "3.000000" has 8 characters and the point at index 8 - 7 = 1. The test of the size
        // must come first, or the index would run below zero for short texts.
        if (tag[0] != '/' && text.size() > 7 && text[text.size() - 7] == '.' &&
            text.find_first_not_of("-.0123456789") == std::string::npos &&
            std::find(tags.begin(), tags.end(), tag) == tags.end())
            tags.push_back(tag);
    }
    // Guards the search itself. If the program wrote its reals in another form, few or no tags
    // would be collected and the loop below would pass without testing anything.
    EXPECT_GE(tags.size(), 6u) << "durations, rates and ratios";
    EXPECT_NE(tags.end(), std::find(tags.begin(), tags.end(), "duration"));
    // 1e999 is beyond the range of a double, whose largest value is about 1.8e308, and so reads as
    // infinite. 1e300 still fits and is merely absurd. Each of the three items gets one of them,
    // and the message must name all three.
    const char* values[] = {"1e999", "nan", "1e300"};
    const std::string stick = folder.Path("stick");
    CreateDirectoryA(stick.c_str(), nullptr);
    for (const std::string& tag : tags) {
        SCOPED_TRACE(tag);
        std::string data = base;
        for (int i = 0; i < 3; ++i)
            data = WithValue(data, i, tag, values[i]);
        ASSERT_NE("", data);
        RemoveKeptFiles();
        WriteFile(StDataFileBackup::DataFilePath(), data);
        ProgramDriver damaged;
        ASSERT_TRUE(damaged.Start());
        HWND told = damaged.WaitForWindow("#32770", nullptr, 20000);
        ASSERT_NE(nullptr, told);
        const std::string texts = ProgramDriver::DialogTexts(told);
        EXPECT_NE(std::string::npos,
                  texts.find("item 1 (first.mp4), item 2 (second.mkv), item 3 (third.mov)"))
            << texts;
        DismissDialogs(damaged);
        HWND list = damaged.List();
        EXPECT_EQ(3, damaged.RowCount(list));
        // Only the duration goes through a conversion; for the other tags the test ends with the
        // loading.
        if (tag == "duration") {
            ASSERT_TRUE(damaged.ChooseOutputFolder(stick));
            damaged.Command(ID_VIDEO_CONVERT);
            // The window keeps answering while the items are converted or fail.
            for (int i = 0; i < 10; ++i) {
                DWORD_PTR result = 0;
                // WM_NULL does nothing, but the call returns nonzero only if the window's thread
                // handles it within 5 seconds. Zero therefore means that the window has stopped
                // answering.
                EXPECT_NE(0, SendMessageTimeoutA(damaged.Frame(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result))
                    << i;
                damaged.Settle(300);
            }
            EXPECT_TRUE(WaitFor(
                [&] {
                    // Waits until no row is waiting or at work. Whether an item ends as Converted
                    // or Error is left open; what counts is that it ends.
                    for (const std::string& status : damaged.ColumnTexts(list, "Status"))
                        if (status == "Ready" || status == "Converting")
                            return false;
                    return true;
                },
                300000));
            DismissDialogs(damaged);
        }
        EXPECT_TRUE(damaged.Close());
    }
    RemoveKeptFiles();
}

// Remove Completed takes the selected, converted item away from the item
// section too: nothing goes on naming its movie.
TEST_F(QuilloVideoProgramTest, RemoveCompletedTakesTheSelectedItemOutOfTheItemSection) {
    const std::string base = MakeListOfThree();
    ASSERT_NE("", base);
    std::string data = base;
    auto span = ItemSpan(data, 1);
    // The search starts at the second item, so the tag found is not the first item's. The status
    // goes in just before it, inside the same item.
    size_t estimate = data.find("<estimate>", span.first);
    ASSERT_NE(std::string::npos, estimate);
    // Makes the program load the second item as converted without running a conversion; the check
    // of the Status column below confirms that 2 is read that way.
    data.insert(estimate, "<status>2</status>\r\n");
    WriteFile(StDataFileBackup::DataFilePath(), data);
    ASSERT_TRUE(program.Start());
    HWND list = program.List();
    ASSERT_EQ((std::vector<std::string>{"Ready", "Converted", "Ready"}), program.ColumnTexts(list, "Status"));
    program.SelectRows(list, {1});
    program.Settle(500);
    // The handle is kept across the removal, so the checks below look at the very field that named
    // the movie.
    HWND field = program.SectionField("Convert File:", true);
    ASSERT_NE(nullptr, field);
    EXPECT_NE(std::string::npos, ProgramDriver::Text(field).find("M4V10001.MP4"))
        << ProgramDriver::Text(field);
    ProgramDriver::Screenshot("15-converted-selected");
    program.Command(ID_VIDEO_REMOVE_COMPLETED);
    ASSERT_TRUE(WaitFor([&] { return program.RowCount(list) == 2; }, 10000));
    program.Settle(500);
    ProgramDriver::Screenshot("16-completed-removed");
    // With no item the section goes away.
    EXPECT_FALSE(IsWindowVisible(field) &&
                 ProgramDriver::Text(field).find("M4V10001.MP4") != std::string::npos)
        << ProgramDriver::Text(field);
    // Stricter than the check before, which accepts a visible field as long as it no longer names
    // the movie. IsWindowVisible is also false for a window that has been destroyed.
    EXPECT_FALSE(IsWindowVisible(field));
    EXPECT_EQ("", program.StatusText(0)) << "nothing is selected";
    EXPECT_TRUE(program.Close());
}

// A list file whose item names a place outside the stick: the movie still goes
// into the stick's video folder under a name of the handheld's own.
TEST_F(QuilloVideoProgramTest, AnOutputNameFromTheListFileNeverLeadsOutOfTheStick) {
    const SClip& clip = kClips[1];
    ASSERT_TRUE(ShellProbe::MakeClip(clip.arguments, folder.Path(clip.name)));
    ASSERT_TRUE(program.Start());
    program.Command(ID_VIDEO_ADD);
    HWND prompter = program.WaitForWindow("#32770", nullptr);
    ASSERT_NE(nullptr, prompter);
    ASSERT_TRUE(program.ChooseFiles(prompter, folder.Path(), {clip.name}));
    ASSERT_TRUE(WaitFor([&] { return program.RowCount(program.List()) == 1; }, 90000));
    ASSERT_TRUE(program.Close());

    // From stick\MP_ROOT\100MNV01 the three steps up lead to MP_ROOT, to stick and to the test's
    // folder. If the name were followed, the movie would be folder\escaped.MP4, the path checked
    // at the end of the test.
    const char* const kEscape = "..\\..\\..\\escaped.MP4";
    std::string data = StDataFileBackup::Read();
    size_t at = data.find("M4V10000.MP4");
    ASSERT_NE(std::string::npos, at) << data;
    // 12 is the length of "M4V10000.MP4", so the name is replaced whole, extension included.
    data.replace(at, 12, kEscape);
    {
        std::ofstream out(ShellProbe::UnixPath(StDataFileBackup::DataFilePath()), std::ios::binary);
        out << data;
    }

    ProgramDriver again;
    ASSERT_TRUE(again.Start());
    HWND list = again.List();
    ASSERT_EQ(1, again.RowCount(list));
    // The list shows the name's last part.
    EXPECT_EQ(std::vector<std::string>{"escaped.MP4"}, again.ColumnTexts(list, "Save to"));
    const std::string stick = folder.Path("stick");
    CreateDirectoryA(stick.c_str(), nullptr);
    ASSERT_TRUE(again.ChooseOutputFolder(stick));
    again.Command(ID_VIDEO_CONVERT);
    EXPECT_TRUE(WaitFor(
        [&] {
            return again.ColumnTexts(list, "Status")[0] != "Ready" &&
                   again.ColumnTexts(list, "Status")[0] != "Converting";
        },
        300000));
    for (HWND report : again.Dialogs())
        ProgramDriver::Click(report, IDOK);
    again.Settle(500);
    EXPECT_EQ(std::vector<std::string>{"Converted"}, again.ColumnTexts(list, "Status"));
    // The item must have received a new name in place of the one from the file. Its last digit is
    // left open, and the movie is looked up under the name the list now shows.
    const std::string name = again.ColumnTexts(list, "Save to")[0];
    EXPECT_EQ("M4V1000", name.substr(0, 7)) << name;
    ExpectHandheldMovie(stick + "\\MP_ROOT\\100MNV01\\" + name, clip.seconds);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(folder.Path("escaped.MP4").c_str()));
    EXPECT_TRUE(again.Close());
}

// A visible top-level window of any process whose title holds the text.
HWND FindAnyWindow(const std::string& title) {
    struct SSearch {
        const std::string& title;
        HWND found;
        static BOOL CALLBACK Visit(HWND window, LPARAM param) {
            SSearch* search = reinterpret_cast<SSearch*>(param);
            if (IsWindowVisible(window) &&
                ProgramDriver::Text(window).find(search->title) != std::string::npos) {
                search->found = window;
                // FALSE ends the enumeration at the first match. EnumWindows then returns FALSE as
                // well, which is no error here, so its result is not looked at.
                return FALSE;
            }
            return TRUE;
        }
    } search{title, nullptr};
    EnumWindows(SSearch::Visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_F(QuilloVideoProgramTest, ExploreOpensTheOutputFolderOnlyAsAFolder) {
    const UINT kExplore = 11014;
    const std::string stick = folder.Path("stick");
    ASSERT_TRUE(CreateDirectoryA(stick.c_str(), nullptr));
    // A program where a list file named a folder: Explore must not start it.
    const std::string marker = folder.Path("started.txt");
    const std::string starter = folder.Path("run.bat");
    {
        std::ofstream script(ShellProbe::UnixPath(starter));
        // The script's only effect is the marker file, so the marker's presence tells whether the
        // script has run.
        script << "echo started > \"" << marker << "\"\r\n";
    }
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ChooseOutputFolder(stick));

    // Explore with a program as the folder starts nothing.
    ASSERT_TRUE(program.ChooseOutputFolder(starter));
    HWND explore = program.OutputFolderControl(kExplore);
    ASSERT_NE(nullptr, explore);
    // The message a button sends to its parent when clicked: control number and BN_CLICKED in one
    // parameter, the button's handle in the other. Posting returns at once, so the test is not
    // held up by whatever the handler opens.
    PostMessageA(GetParent(explore), WM_COMMAND, MAKEWPARAM(kExplore, BN_CLICKED),
                 reinterpret_cast<LPARAM>(explore));
    // Gives a started script time to write its marker. Without the pause, the missing file would
    // prove nothing.
    program.Settle(3000);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(marker.c_str())) << "the program was started";

    // A real folder opens in a file manager's window.
    ASSERT_TRUE(program.ChooseOutputFolder(stick));
    PostMessageA(GetParent(explore), WM_COMMAND, MAKEWPARAM(kExplore, BN_CLICKED),
                 reinterpret_cast<LPARAM>(explore));
    HWND shown = nullptr;
    // The condition also stores the handle, so that the window can be closed afterwards and does
    // not stay open for later tests.
    EXPECT_TRUE(WaitFor([&] { return (shown = FindAnyWindow("stick")) != nullptr; }, 20000));
    ProgramDriver::Screenshot("15-explored");
    if (shown)
        PostMessageA(shown, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.Close());
}

// The length -1 makes both calls include the terminating zero, so data() can be passed on as a
// wide string. If the text cannot be converted, the count is 0 and the result is a single zero, an
// empty string.
std::vector<WCHAR> Wide(const std::string& utf8) {
    int count = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::vector<WCHAR> wide(count > 0 ? count : 1, 0);
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), count);
    return wide;
}

TEST_F(QuilloVideoProgramTest, DroppedNamesOfAnyLanguageAreAddedAndAPathTooLongIsRefusedByName) {
    ASSERT_TRUE(MakeClips());
    // Two clips under names the ANSI code page cannot hold.
    const std::string cjk = folder.Path("\xE6\x98\xA0\xE7\x94\xBB.mp4");
    const std::string emoji = folder.Path("clip \xF0\x9F\x8E\xAC.mkv");
    ASSERT_TRUE(MoveFileW(Wide(folder.Path(kClips[0].name)).data(), Wide(cjk).data()));
    ASSERT_TRUE(MoveFileW(Wide(folder.Path(kClips[1].name)).data(), Wide(emoji).data()));
    // One so deep that its path is longer than a Windows path may be.
    std::string deep = folder.Path(std::string(120, 'd'));
    ASSERT_TRUE(CreateDirectoryW(Wide(deep).data(), nullptr));
    deep += "\\" + std::string(120, 'e');
    ASSERT_TRUE(CreateDirectoryW(Wide(deep).data(), nullptr));
    const std::string tooLong = deep + "\\" + kClips[2].name;
    ASSERT_GT(tooLong.size(), static_cast<size_t>(MAX_PATH));
    ASSERT_TRUE(CopyFileW(Wide(folder.Path(kClips[2].name)).data(), Wide(tooLong).data(), TRUE));

    ASSERT_TRUE(program.Start());
    HWND list = program.List();
    ASSERT_TRUE(program.DropFiles(list, {cjk, emoji, tooLong}, true));
    HWND explanation = program.WaitForWindow("#32770", "Unable to add files", 90000);
    ASSERT_NE(nullptr, explanation) << "the path too long is refused";
    ProgramDriver::Screenshot("16-too-long");
    HWND failed = FindWindowExA(explanation, nullptr, WC_LISTVIEWA, nullptr);
    ASSERT_NE(nullptr, failed);
    // One row only: the two other files of the same drop must not be listed as failures.
    ASSERT_EQ(1, program.RowCount(failed));
    EXPECT_EQ(kClips[2].name, program.CellText(failed, 0, 0));
    ProgramDriver::Click(explanation, IDOK);
    ProgramDriver::Click(explanation, IDCANCEL);

    ASSERT_TRUE(WaitFor([&] { return program.RowCount(list) == 2; }, 30000)) << program.RowCount(list);
    program.Settle();
    EXPECT_EQ((std::vector<std::string>{"Ready", "Ready"}), program.ColumnTexts(list, "Status"));
    for (const std::string& name : program.ColumnTexts(list, "Original file")) {
        // A question mark is what a conversion to the ANSI code page puts in place of a character
        // it cannot hold, and Windows allows none in a file name. Finding one shows that the name
        // was lost on the way.
        EXPECT_EQ(std::string::npos, name.find('?')) << name;
        EXPECT_NE("", name);
    }
    EXPECT_TRUE(program.Close());
}

TEST_F(QuilloVideoProgramTest, ToolBarButtonsAndListCellsShowTipsAndTheButtonsTheirPrompt) {
    ASSERT_TRUE(MakeClips());
    ASSERT_TRUE(program.Start());
    AddClips();
    if (HasFatalFailure())
        return;
    HWND bar = program.ToolBar();
    HWND list = program.List();
    // One row is selected first so that the first pane has a text: the button's prompt must
    // replace it, and it must come back when the mouse leaves the tool bar.
    program.SelectRows(list, {1});
    program.Settle();
    ASSERT_EQ(kClips[1].name, program.StatusText(0));

    // Over a button: its tip, and its prompt in place of the file name.
    struct {
        UINT command;
        const char* tip;
        const char* prompt;
    } const buttons[] = {{ID_VIDEO_ADD, "Add files", "Add video files to the conversion list"},
                         {ID_VIDEO_CONVERT, "Convert", "Convert the files of the conversion list"}};
    for (const auto& button : buttons) {
        RECT rect = program.ToolBarButtonRect(button.command);
        // An empty rectangle would mean that the button was not found, and the mouse would go to a
        // meaningless spot.
        ASSERT_LT(rect.left, rect.right) << button.command;
        ProgramDriver::MoveMouse(bar, POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
        EXPECT_TRUE(WaitFor([&] { return program.ShownTip() == button.tip; }, 10000))
            << button.command << ": " << program.ShownTip();
        EXPECT_EQ(button.prompt, program.StatusText(0)) << button.command;
        ProgramDriver::Screenshot("17-tip-" + std::to_string(button.command));
    }

    // Over a cell of the list: the row's file with its folder (rows are
    // selected whole, so every cell of a row is the row's tool); the pane has
    // its file name back.
    RECT cell = program.CellRect(list, 2, 0);
    ASSERT_LT(cell.left, cell.right);
    ProgramDriver::MoveMouse(list, POINT{cell.left + 8, (cell.top + cell.bottom) / 2});
    EXPECT_TRUE(WaitFor([&] { return program.ShownTip() == folder.Path(kClips[2].name); }, 10000))
        << program.ShownTip();
    ProgramDriver::Screenshot("18-cell-tip");
    EXPECT_EQ(kClips[1].name, program.StatusText(0));
    // The column is looked up by its title, so the test does not depend on the order of the
    // columns. Going from row 2 to row 0 also checks that the tip changes with the row.
    const std::vector<std::string> columns = program.Columns(list);
    const int saveTo =
        static_cast<int>(std::find(columns.begin(), columns.end(), "Save to") - columns.begin());
    RECT other = program.CellRect(list, 0, saveTo);
    ProgramDriver::MoveMouse(list, POINT{other.left + 4, (other.top + other.bottom) / 2});
    EXPECT_TRUE(WaitFor([&] { return program.ShownTip() == folder.Path(kClips[0].name); }, 10000))
        << program.ShownTip();
    EXPECT_TRUE(program.Close());
}

} // namespace

// During a conversion the progress dialog belongs to the main window and a
// click on the list leaves it on top; a folder that cannot be written ends
// the item at once, and the report comes up over the window the user sees.
TEST_F(QuilloVideoProgramTest, TheProgressDialogAndItsMessagesStayOnTopOfTheWindowsTheyBelongTo) {
    ASSERT_TRUE(MakeLonger());
    ASSERT_TRUE(program.Start());
    program.Command(ID_VIDEO_ADD);
    HWND prompter = program.WaitForWindow("#32770", nullptr);
    ASSERT_NE(nullptr, prompter);
    ASSERT_TRUE(program.ChooseFiles(prompter, folder.Path(), {kLonger.name}));
    HWND list = program.List();
    ASSERT_TRUE(WaitFor([&] { return program.RowCount(list) == 1; }, 90000));
    const std::string stick = folder.Path("stick");
    CreateDirectoryA(stick.c_str(), nullptr);
    ASSERT_TRUE(program.ChooseOutputFolder(stick));

    program.Command(ID_VIDEO_CONVERT);
    HWND progress = program.WaitForWindow("#32770", "Converting video...", 30000);
    ASSERT_NE(nullptr, progress);
    EXPECT_EQ(program.Frame(), GetWindow(progress, GW_OWNER))
        << "the progress dialog belongs to the main window";
    // A click on the list, away from the dialog, makes the main window active.
    RECT dialog;
    GetWindowRect(progress, &dialog);
    RECT rows;
    GetClientRect(list, &rows);
    // The client rectangle starts at 0, 0, so this is the point 20, 40 that ClickAt uses below;
    // change both together. It is converted to screen coordinates because the dialog's rectangle
    // is in those.
    POINT spot = {rows.left + 20, rows.top + 40};
    ClientToScreen(list, &spot);
    ASSERT_FALSE(PtInRect(&dialog, spot)) << "the spot clicked is on the list";
    ProgramDriver::ClickAt(list, 20, 40);
    // Looks five times, 100 ms apart, because the main window may come forward only some time
    // after the click. The dialog must still exist each time, otherwise its place in the order
    // says nothing.
    for (int check = 0; check < 5; ++check) {
        Sleep(100);
        ASSERT_TRUE(IsWindow(progress)) << "the conversion ended before the check";
        EXPECT_TRUE(ProgramDriver::IsAbove(progress, program.Frame()))
            << "after " << (check + 1) * 100 << " ms";
    }
    ProgramDriver::Screenshot("14-list-clicked");
    // Ends the long conversion early. The second half of the test needs the item free and the old
    // progress dialog gone before it converts again.
    ProgramDriver::Click(progress, IDCANCEL);
    ASSERT_TRUE(
        WaitFor([&] { return program.WaitForWindow("#32770", "Converting video...", 0) == nullptr; }, 30000));
    for (HWND report : program.Dialogs())
        ProgramDriver::Click(report, IDOK);
    program.Settle(500);

    const std::string locked = folder.Path("locked");
    // As a stick locked against writing: a read-only file system of its own.
    ShellProbe::StMountedFolder readOnly(locked, "size=1m,ro");
    if (!readOnly.IsMounted()) {
        // The program is closed properly before the skip, which leaves the test at this line. The
        // checks of the progress dialog above have run by then.
        EXPECT_TRUE(program.Close());
        GTEST_SKIP() << "no right to mount a read-only file system";
    }
    ASSERT_TRUE(program.ChooseOutputFolder(locked));
    program.Command(ID_VIDEO_CONVERT);
    DWORD begin = GetTickCount();
    HWND report = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            // The progress dialog can be among the open dialogs too, so the report is recognized
            // by its text.
            for (HWND window : program.Dialogs())
                if (ProgramDriver::DialogTexts(window).find("The following files are not converted:") !=
                    std::string::npos)
                    report = window;
            return report != nullptr;
        },
        30000))
        << "the report of the failed item";
    // The wait above allows 30 seconds, twice this limit, so a late report is told apart from one
    // that never comes. The unsigned difference stays right even if the tick count wraps around.
    EXPECT_LT(GetTickCount() - begin, 15000u) << "the item ends at once, not by the stall monitor";
    EXPECT_EQ(std::vector<std::string>{"Error"}, program.ColumnTexts(list, "Status"));
    // Past the progress dialog's next refresh.
    Sleep(1500);
    ProgramDriver::Screenshot("15-report");
    HWND owner = GetWindow(report, GW_OWNER);
    // Also fails for a report without an owner, since IsWindowVisible is false for a null handle.
    EXPECT_TRUE(IsWindowVisible(owner)) << "the report belongs to a window the user sees";
    // The progress dialog may or may not still be open at this point, and both are accepted. If it
    // is, the report must belong to it and lie above it; in either case the report must be above
    // the main window.
    progress = program.WaitForWindow("#32770", "Converting video...", 0);
    if (progress) {
        EXPECT_EQ(progress, owner) << "the window the user sees during a conversion";
        EXPECT_TRUE(ProgramDriver::IsAbove(report, progress));
    }
    EXPECT_TRUE(ProgramDriver::IsAbove(report, program.Frame()));
    ProgramDriver::Click(report, IDOK);
    program.Settle(500);
    EXPECT_TRUE(program.Close());
}
