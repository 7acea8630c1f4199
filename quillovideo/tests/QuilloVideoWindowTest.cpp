// The main window's smaller parts as a user meets them: the folder browser,
// the item panel's labels, the status bar's panes and prompts, Select All,
// the conversion-list file dialogs and the order of dropped files.
#include "quillovideo/tests/ProgramDataFiles.h"
#include "quillovideo/tests/ProgramDriver.h"

#include "commonfilters/writers/tests/ShellProbe.h"
#include "mfcutils/persist/tests/StBusyFolder.h"
#include "platform/gtest/TestTempFolder.h"
#include "platform/gtest/WineGTest.h"
#include "platform/mfc/afxres.h"
#include "quillovideo/QuilloVideoResource.h"

#include <commctrl.h>
#include <commdlg.h>

#include <functional>
#include <memory>
#include <sstream>

namespace {

// Control ID by which the browse test finds the button next and then clicks it.
const UINT kBrowseButton = 11011;
// One second of 320x240 test picture at 25 frames a second with a 440 Hz tone in stereo, encoded
// as H.264 and AAC for the .mp4 clips. -shortest ends the clip with the shorter of the two
// streams.
const char kClipArguments[] = "-f lavfi -i testsrc=size=320x240:rate=25:duration=1 -f lavfi -i "
                              "sine=frequency=440:sample_rate=44100:duration=1 -ac 2 -c:v libx264 "
                              "-pix_fmt yuv420p -c:a aac -shortest";
// The same picture and tone as Motion JPEG with 16-bit PCM sound, for the test that needs an .avi.
const char kAviArguments[] = "-f lavfi -i testsrc=size=320x240:rate=25:duration=1 -f lavfi -i "
                             "sine=frequency=440:sample_rate=44100:duration=1 -ac 2 -c:v mjpeg "
                             "-c:a pcm_s16le -shortest";

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
    return ProgramDriver::WaitFor(condition, timeoutMs);
}

// Empty pieces are dropped, so a closing backslash adds no part: "Z:\tmp\x\" gives "Z:", "tmp" and
// "x".
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    for (std::string part; std::getline(in, part, '\\');)
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

// A font as a dialog of the program makes it from its template's font.
HFONT DialogFont(const char* face, int points) {
    HDC screen = GetDC(nullptr);
    // A point is 1/72 inch, so 8 points at 96 dots per inch give 8 * 96 / 72 = 10 pixels, rounded
    // down. The minus sign below asks for that height of the characters themselves, without the
    // internal leading. The caller deletes the font.
    int pixels = points * GetDeviceCaps(screen, LOGPIXELSY) / 72;
    ReleaseDC(nullptr, screen);
    return CreateFontA(-pixels, 0, 0, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, PROOF_QUALITY,
                       FF_DONTCARE, face);
}

// The status bar's own font, the system's status font.
HFONT StatusFont() {
    NONCLIENTMETRICSA metrics = {};
    // The call reads cbSize to learn which layout of the structure it is to fill, so it is set
    // first. The caller deletes the returned font.
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return CreateFontIndirectA(&metrics.lfStatusFont);
}

// How much room the text takes when drawn as a static control draws it
// (word wrap within the width); cx 0 with nothing to draw.
SIZE TextNeeds(HFONT font, const std::string& text, int width, bool wrap) {
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    RECT rect = {0, 0, width, 0};
    // DT_CALCRECT draws nothing and only resizes the rectangle. With word wrap it keeps the width
    // and grows the height; on a single line it sets the width the text takes, so callers can pass
    // 0 as the width.
    DrawTextA(screen, text.c_str(), -1, &rect,
              DT_CALCRECT | DT_EXPANDTABS | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
    // The old font goes back in before the DC is released, so that the caller's font is no longer
    // selected when it is deleted.
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return SIZE{rect.right, rect.bottom};
}

int LineHeight(HFONT font) {
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(screen, &metrics);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    // The height without external leading, which is also what DrawText counts for a line here, so
    // a one-line text measures exactly this much.
    return metrics.tmHeight;
}

// Callback for EnumChildWindows; param points to the std::vector<HWND> that receives the labels.
// Hidden and empty static controls are passed over because they have no text to measure. Returning
// TRUE keeps the enumeration going.
BOOL CALLBACK CollectLabels(HWND window, LPARAM param) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpiA(name, "Static") == 0 && IsWindowVisible(window) && !ProgramDriver::Text(window).empty())
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

class QuilloVideoWindowTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each one.
    static void SetUpTestSuite() { ASSERT_TRUE(ProgramDriver::RegisterModules()); }

    // Drops the files on the list and waits until it shows that many rows.
    void Drop(const std::vector<std::string>& paths, int rows) {
        HWND list = program.List();
        ASSERT_TRUE(program.DropFiles(list, paths));
        // rows is the total the list must reach, not the number of paths: a folder counts as one
        // path but can bring several rows. A failure here ends only Drop, and the calling test
        // goes on.
        ASSERT_TRUE(WaitFor([&] { return program.RowCount(list) == rows; }, 90000))
            << "rows: " << program.RowCount(list);
        program.Settle();
    }
    std::string Clip(const std::string& name, const char* arguments = kClipArguments) {
        std::string path = folder.Path(name);
        // A function that returns a value cannot use ASSERT, so a failed encoding is recorded and
        // the path is returned all the same.
        EXPECT_TRUE(ShellProbe::MakeClip(arguments, path)) << name;
        return path;
    }

    // Members are built in this order and destroyed in reverse. The data files are therefore set
    // aside before the driver exists and put back only after it is gone; keep backup ahead of
    // program.
    StDataFileBackup backup;
    TestTempFolder folder;
    ProgramDriver program;
};

// The tree of the folder browser, once it has stopped changing its selection.
HWND BrowserTree(ProgramDriver& program, HWND browser) {
    HWND tree = FindWindowExA(browser, nullptr, WC_TREEVIEWA, nullptr);
    std::vector<std::string> last;
    // steady is the time in milliseconds for which the selection has stayed the same. Ten equal,
    // non-empty readings in a row end the loop; a change or an empty selection starts the count
    // again. After 20 seconds the tree is returned even if it is still moving, and a missing tree
    // gives null at once.
    for (DWORD waited = 0, steady = 0; tree && waited < 20000 && steady < 1000; waited += 100) {
        Sleep(100);
        std::vector<std::string> now = program.TreeSelection(tree);
        steady = now == last && !now.empty() ? steady + 100 : 0;
        last = now;
    }
    return tree;
}

TEST_F(QuilloVideoWindowTest, BrowseOpensTheTreeAtTheFieldsFolderOrItsNearestExistingParent) {
    // The same folder is written twice, as the shell sees it and, in top, as the program sees it,
    // since Wine's Z: drive is the Unix root. The process ID keeps runs at the same time apart.
    const std::string unixTop = "/tmp/qv-browse-" + std::to_string(GetCurrentProcessId());
    ShellProbe::Run("mkdir -p " + ShellProbe::Quote(unixTop + "/Movies"));
    const std::string top = "Z:\\tmp\\qv-browse-" + std::to_string(GetCurrentProcessId());
    // CreateDirectoryA makes one level only, so the parent comes before PSP.
    ASSERT_TRUE(CreateDirectoryA(folder.Path("Movies").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(folder.Path("Movies\\PSP").c_str(), nullptr));
    ASSERT_TRUE(program.Start());
    // The folder above the chosen one keeps changing, as a temporary or a
    // download folder does.
    const struct {
        std::string field;
        std::string busy;
        // The path whose tree item must end up selected. For "not yet", which is never created,
        // that is its parent Movies.
        std::string shown;
    } cases[] = {
        {top + "\\Movies\\", top, top + "\\Movies"},
        {top + "\\Movies\\not yet\\", top, top + "\\Movies"},
        {folder.Path("Movies\\PSP") + "\\", folder.Path("Movies"), folder.Path("Movies\\PSP")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Lives until the end of the pass, so the folder is busy while the browser opens, settles
        // and closes.
        StBusyFolder busy(c.busy);
        ASSERT_TRUE(program.ChooseOutputFolder(c.field));
        HWND button = program.OutputFolderControl(kBrowseButton);
        ASSERT_NE(nullptr, button);
        ProgramDriver::Click(GetParent(button), kBrowseButton);
        HWND browser = program.WaitForWindow("#32770", "Browse for Folder");
        ASSERT_NE(nullptr, browser);
        HWND tree = BrowserTree(program, browser);
        ASSERT_NE(nullptr, tree);
        ProgramDriver::Screenshot("browse-" + std::to_string(&c - cases));
        std::vector<std::string> shown = program.TreeSelection(tree);
        std::vector<std::string> names = Split(c.shown);
        // The tree has items above the drive, so its path must be longer than the split one. This
        // also keeps the iterator and index arithmetic below within the vector.
        ASSERT_GT(shown.size(), names.size()) << "selected: " << (shown.empty() ? "nothing" : shown.back());
        // For Z:\tmp\x\Movies there are four names, so the tail is the last three items of the
        // tree: tmp, x and Movies. The drive is the item before them and is checked apart, because
        // its caption holds more than the letter, with "(Z:)" somewhere in it.
        std::vector<std::string> tail(shown.end() - static_cast<long>(names.size()) + 1, shown.end());
        EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.end()), tail);
        const std::string drive = "(" + names.front() + ")";
        EXPECT_NE(std::string::npos, shown[shown.size() - names.size()].find(drive))
            << shown[shown.size() - names.size()];
        ProgramDriver::Click(browser, IDCANCEL);
        // The next pass looks for a window with the same class and title, so this one must be gone
        // first.
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(browser); }, 10000));
    }
    EXPECT_TRUE(program.Close());
    // This folder lies outside the fixture's temporary folder and is removed separately.
    ShellProbe::Run("rm -rf " + ShellProbe::Quote(unixTop));
}

// Every label of the item section has the room its text needs on one line,
// and the type pane of the status bar is as wide as the longest type.
TEST_F(QuilloVideoWindowTest, TheItemSectionsLabelsAndTheTypePaneShowTheirTextsWhole) {
    const std::string clip = Clip("movie.avi", kAviArguments);
    ASSERT_TRUE(program.Start());
    Drop({clip}, 1);
    program.SelectRows(program.List(), {0});
    program.Settle();
    HWND field = program.SectionField("Convert File:", true);
    ASSERT_NE(nullptr, field);
    program.Settle();
    ProgramDriver::Screenshot("item-section");
    std::vector<HWND> labels;
    // The field is only a way to reach its parent, whose child windows include the labels.
    EnumChildWindows(GetParent(field), CollectLabels, reinterpret_cast<LPARAM>(&labels));
    HFONT font = DialogFont("MS Sans Serif", 8);
    // Guards against an empty or wrong set of labels, with which the loop would pass without
    // measuring anything useful.
    bool sawAspect = false;
    for (HWND label : labels) {
        std::string text = ProgramDriver::Text(label);
        sawAspect = sawAspect || text == "Aspect Ratio:";
        RECT room = {};
        GetClientRect(label, &room);
        // Wrapped at the label's own width, a text that is too long becomes two lines high and
        // fails the first check. A single word that is too wide cannot be wrapped and stays one
        // line high, so the unwrapped width is compared as well.
        SIZE needs = TextNeeds(font, text, room.right, true);
        EXPECT_LE(needs.cy, LineHeight(font))
            << "\"" << text << "\" takes more than one line in " << room.right;
        EXPECT_LE(needs.cy, room.bottom) << text;
        EXPECT_LE(TextNeeds(font, text, 0, false).cx, room.right) << text;
    }
    EXPECT_TRUE(sawAspect);
    DeleteObject(font);

    const std::string type = program.StatusText(1);
    // The exact text comes first, because an empty pane would pass the width check below.
    EXPECT_EQ("AVI - Audio Visual Interleave", type);
    HFONT status = StatusFont();
    RECT pane = program.StatusPaneRect(1);
    // The pane draws its text a few pixels in from each edge.
    EXPECT_LE(TextNeeds(status, type, 0, false).cx + 6, pane.right - pane.left) << type;
    DeleteObject(status);
    EXPECT_TRUE(program.Close());
}

TEST_F(QuilloVideoWindowTest, AHighlightedMenuItemPutsItsPromptInTheStatusBarUntilTheMenuCloses) {
    const std::string clip = Clip("movie.mp4");
    ASSERT_TRUE(program.Start());
    Drop({clip}, 1);
    program.SelectRows(program.List(), {0});
    program.Settle();
    // The text shown before the menu opens, which must come back once it has closed.
    ASSERT_EQ("movie.mp4", program.StatusText(0));
    // PressKey names no window, so the frame has to be in front to receive the keys.
    SetForegroundWindow(program.Frame());
    ProgramDriver::PressKey('F', false, true); // the File menu opens at its first item
    EXPECT_TRUE(WaitFor([&] { return program.StatusText(0) == "Open a conversion list"; }, 10000))
        << program.StatusText(0);
    ProgramDriver::PressKey(VK_DOWN);
    EXPECT_TRUE(WaitFor([&] { return program.StatusText(0) == "Save the conversion list"; }, 10000))
        << program.StatusText(0);
    ProgramDriver::Screenshot("menu-prompt");
    // The first Escape closes the drop-down but leaves the menu bar active; the second leaves the
    // menu bar.
    ProgramDriver::PressKey(VK_ESCAPE);
    ProgramDriver::PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitFor([&] { return program.StatusText(0) == "movie.mp4"; }, 10000))
        << program.StatusText(0);
    EXPECT_TRUE(program.Close());
}

TEST_F(QuilloVideoWindowTest, SelectAllSelectsEveryRowOfTheListFromTheMenuAndWithCtrlA) {
    const std::string clip = Clip("one.mp4");
    ASSERT_TRUE(CopyFileA(clip.c_str(), folder.Path("two.mp4").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(clip.c_str(), folder.Path("three.mp4").c_str(), FALSE));
    ASSERT_TRUE(program.Start());
    Drop({clip, folder.Path("two.mp4"), folder.Path("three.mp4")}, 3);
    HWND list = program.List();
    auto selected = [&] { return static_cast<int>(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0)); };
    // A plain click selects its row and clears the others, so a count of 1 shows that it has
    // arrived. Rows count from 0, and the point is 8 pixels in from the cell's left edge at half
    // its height.
    auto clickRow = [&](int row) {
        RECT cell = program.CellRect(list, row, 0);
        ProgramDriver::ClickAt(list, cell.left + 8, (cell.top + cell.bottom) / 2);
        return WaitFor([&] { return selected() == 1; }, 10000);
    };
    SetForegroundWindow(program.Frame());
    ASSERT_TRUE(clickRow(1));
    ProgramDriver::PressKey('A', true);
    EXPECT_TRUE(WaitFor([&] { return selected() == 3; }, 10000)) << "Ctrl+A: " << selected();
    program.Settle();
    EXPECT_EQ("", program.StatusText(0)) << "several rows: no file is described";

    // Edit > Select All, through the keyboard: the menu bar, Edit, its item.
    ASSERT_TRUE(clickRow(0));
    // The click above took the count from three back to one, so a menu command that does nothing
    // cannot pass. Alt activates the menu bar, Right moves on to Edit, Down opens it and A picks
    // the item.
    ProgramDriver::PressKey(VK_MENU);
    ProgramDriver::PressKey(VK_RIGHT);
    ProgramDriver::PressKey(VK_DOWN);
    ProgramDriver::PressKey('A');
    EXPECT_TRUE(WaitFor([&] { return selected() == 3; }, 10000)) << "Edit > Select All: " << selected();
    ProgramDriver::Screenshot("select-all");
    EXPECT_TRUE(program.Close());
}

// The conversion-list dialogs open in the user's documents, then where the
// user last opened or saved a list, also in the next run.
TEST_F(QuilloVideoWindowTest, ListDialogsOpenInTheDocumentsThenInTheFolderLastUsed) {
    // The folder a list was last opened or saved in, by an earlier run in the
    // same prefix, is the program's, not this test program's.
    ASSERT_TRUE(ProgramDriver::DeleteProgramRegistryValue("Open", "Data Folder"));
    const char* profile = getenv("USERPROFILE");
    const std::string documents = std::string(profile ? profile : "C:\\users\\root") + "\\Documents";
    ASSERT_TRUE(CreateDirectoryA(folder.Path("lists").c_str(), nullptr));
    // A full path in a folder other than the documents, so the later dialogs can open there only
    // if the program remembered it.
    const std::string saved = folder.Path("lists\\mine.xml");
    ASSERT_TRUE(program.Start());
    program.Command(ID_FILE_SAVE);
    HWND dialog = program.WaitForWindow("#32770", "Save File");
    ASSERT_NE(nullptr, dialog);
    // Compared without regard to case, as Windows treats paths, and polled until the dialog
    // reports its folder.
    EXPECT_TRUE(WaitFor(
        [&] { return lstrcmpiA(program.FileDialogFolder(dialog).c_str(), documents.c_str()) == 0; }, 10000))
        << program.FileDialogFolder(dialog);
    ProgramDriver::Screenshot("save-list");
    // The name field is a combo box in some forms of the dialog and an edit control in others.
    // Setting the text fails where there is no cmb13, and edt1 is then used.
    if (!SetDlgItemTextA(dialog, cmb13, saved.c_str()))
        SetDlgItemTextA(dialog, edt1, saved.c_str());
    ProgramDriver::Click(dialog, IDOK);
    ASSERT_TRUE(WaitFor([&] { return GetFileAttributesA(saved.c_str()) != INVALID_FILE_ATTRIBUTES; }, 10000));
    // The first pass asks the program that saved the list; the second asks a newly started one,
    // which can know the folder only from what was stored. Each pass closes the program, so none
    // is left to close after the loop.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "same run" : "next run");
        program.Command(ID_FILE_OPEN);
        dialog = program.WaitForWindow("#32770", "Open File");
        ASSERT_NE(nullptr, dialog);
        EXPECT_TRUE(WaitFor(
            [&] {
                return lstrcmpiA(program.FileDialogFolder(dialog).c_str(), folder.Path("lists").c_str()) == 0;
            },
            10000))
            << program.FileDialogFolder(dialog);
        // Cancelled, so no list is opened and the remembered folder stays the one from saving.
        ProgramDriver::Click(dialog, IDCANCEL);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, 10000));
        ASSERT_TRUE(program.Close());
        if (run == 0) {
            ASSERT_TRUE(program.Start());
        }
    }
}

TEST_F(QuilloVideoWindowTest, DroppedFilesComeInTheOrderDroppedAndAFoldersFilesInNameOrder) {
    const std::string clip = Clip("c.mp4");
    ASSERT_TRUE(CreateDirectoryA(folder.Path("set").c_str(), nullptr));
    // The files in the folder are made in the order b3, b1, b2, so that name order differs from
    // the order of creation.
    for (const char* name : {"a.mp4", "set\\b3.mp4", "set\\b1.mp4", "set\\b2.mp4"})
        ASSERT_TRUE(CopyFileA(clip.c_str(), folder.Path(name).c_str(), FALSE)) << name;
    ASSERT_TRUE(program.Start());
    // Three paths give five rows, as the folder brings three files. c.mp4 is dropped first and
    // a.mp4 last, so sorting the whole list by name would fail the comparison.
    Drop({clip, folder.Path("set"), folder.Path("a.mp4")}, 5);
    EXPECT_EQ((std::vector<std::string>{"c.mp4", "b1.mp4", "b2.mp4", "b3.mp4", "a.mp4"}),
              program.ColumnTexts(program.List(), "Original file"));
    EXPECT_TRUE(program.Close());
}

} // namespace
