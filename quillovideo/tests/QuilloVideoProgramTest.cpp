// The program as a user meets it: started as its own process under the test
// display and driven only through its windows, menus, dialogs and drops.
#include "quillovideo/tests/ProgramDriver.h"

#include "commonfilters/tests/ShellProbe.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "platform/gtest/TestTempFolder.h"
#include "platform/gtest/WineGTest.h"
#include "platform/mfc/afxres.h"
#include "quillovideo/QuilloVideoResource.h"
#include "windowsutils/UApplicationUtils.h"

#include <commctrl.h>

#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>

namespace {

const DWORD kApplicationId = 63387;

// The program keeps its list in the user's real application-data folder
// (it runs outside this test program's own state): the file the test finds
// there is put back at the end.
class StDataFileBackup {
public:
    StDataFileBackup() : mPath(DataFilePath()) {
        std::ifstream in(ShellProbe::UnixPath(mPath), std::ios::binary);
        mExisted = in.good();
        if (mExisted) {
            std::ostringstream data;
            data << in.rdbuf();
            mContents = data.str();
        }
        DeleteFileA(mPath.c_str());
    }
    ~StDataFileBackup() {
        SetFileAttributesA(mPath.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(mPath.c_str());
        if (mExisted) {
            std::ofstream out(ShellProbe::UnixPath(mPath), std::ios::binary);
            out << mContents;
        }
    }
    static std::string DataFolder() {
        // This test program's own shell folders are elsewhere; the program's are the user's.
        const char* profile = getenv("USERPROFILE");
        return std::string(profile ? profile : "C:\\users\\root") + "\\AppData\\Roaming" + UDirectoryUtils::kMakerFolder +
               UApplicationUtils::GetShortApplicationName(kApplicationId) + "\\";
    }
    static std::string DataFilePath() { return DataFolder() + "Data.xml"; }
    static std::string Read() {
        std::ifstream in(ShellProbe::UnixPath(DataFilePath()), std::ios::binary);
        std::ostringstream data;
        data << in.rdbuf();
        return data.str();
    }

private:
    std::string mPath;
    bool mExisted;
    std::string mContents;
};

// Three short clips of formats the desktop brings: two to add through the
// prompter, one to drop on the list.
struct SClip {
    const char* name;
    const char* arguments;
    double seconds;
};
const SClip kClips[] = {
    {"first.mp4",
     "-f lavfi -i testsrc=size=640x360:rate=25:duration=3 -f lavfi -i sine=frequency=440:sample_rate=44100:duration=3 "
     "-ac 2 -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest",
     3.0},
    {"second.avi",
     "-f lavfi -i testsrc=size=320x240:rate=25:duration=2 -f lavfi -i sine=frequency=660:sample_rate=44100:duration=2 "
     "-ac 2 -c:v mjpeg -c:a pcm_s16le -shortest",
     2.0},
    {"third.mpg",
     "-f lavfi -i testsrc=size=352x288:rate=25:duration=2 -f lavfi -i sine=frequency=550:sample_rate=44100:duration=2 "
     "-ac 2 -c:v mpeg1video -b:v 1500k -c:a mp2 -b:a 192k -shortest",
     2.0},
};

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
    for (DWORD waited = 0; waited <= timeoutMs; waited += 200) {
        if (condition())
            return true;
        Sleep(200);
    }
    return false;
}

class QuilloVideoProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ProgramDriver::RegisterModules()); }
    bool MakeClips() {
        for (const SClip& clip : kClips)
            if (!ShellProbe::MakeClip(clip.arguments, folder.Path(clip.name)))
                return false;
        return true;
    }
    // File > Add with the first two clips, then a drop of the third.
    void AddClips() {
        program.Command(ID_VIDEO_ADD);
        HWND prompter = program.WaitForWindow("#32770", nullptr);
        ASSERT_NE(nullptr, prompter) << "Add opens the file prompter";
        ProgramDriver::Screenshot("02-add-prompter");
        ASSERT_TRUE(program.ChooseFiles(prompter, folder.Path(), {kClips[0].name, kClips[1].name}));
        HWND list = program.List();
        ASSERT_TRUE(WaitFor([&] { return program.RowCount(list) == 2; }, 90000))
            << "rows: " << program.RowCount(list);
        ASSERT_TRUE(program.DropFiles(list, {folder.Path(kClips[2].name)}));
        ASSERT_TRUE(WaitFor([&] { return program.RowCount(list) == 3; }, 90000))
            << "rows: " << program.RowCount(list);
        program.Settle();
    }

    StDataFileBackup backup;
    TestTempFolder folder;
    ProgramDriver program;
};

TEST_F(QuilloVideoProgramTest, StartsWithTitleMenuToolBarStatusBarAndAnEmptyList) {
    ASSERT_TRUE(program.Start()) << "the main window did not appear";
    ProgramDriver::Screenshot("01-started");
    EXPECT_EQ("Selvane Quillo Video for PSP 1.3", ProgramDriver::Text(program.Frame()));
    ASSERT_NE(nullptr, GetMenu(program.Frame()));
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
    EXPECT_EQ((std::vector<std::string>{"&File", "Edit", "Video", "Advanced", "&Help"}),
              ProgramDriver::MenuBarTexts(menu));
    struct {
        UINT id;
        const char* text;
    } items[] = {{ID_FILE_OPEN, "Open Conversion List..."}, {ID_FILE_SAVE, "Save Conversion List..."},
                 {ID_FILE_PROPERTIES, "Properties..."},     {ID_FILE_OPTIONS, "Options..."},
                 {ID_APP_EXIT, "E&xit"},                    {ID_VIDEO_ADD, "Add..."},
                 {ID_VIDEO_REMOVE, "Remove"},               {ID_VIDEO_REMOVE_COMPLETED, "Remove Completed"},
                 {ID_VIDEO_CLEAR, "Clear"},                 {ID_VIDEO_PLAY, "Play"},
                 {ID_VIDEO_CONVERT, "Convert"},             {ID_ADVANCED_FILE_PARSERS, "File Parsers..."},
                 {ID_ADVANCED_VIDEO_DECODERS, "Video Decoders..."}, {ID_ADVANCED_AUDIO_DECODERS, "Audio Decoders..."},
                 {ID_HELP_WEBSITE, "Go to Selvane Website"},       {ID_APP_ABOUT, "&About Selvane Quillo Video..."}};
    for (const auto& item : items)
        EXPECT_EQ(item.text, ProgramDriver::MenuItemText(menu, item.id)) << item.id;
    DestroyMenu(menu);

    EXPECT_EQ((std::vector<std::string>{"32779", "32780", "32781", "|", "32786", "|", "32785"}),
              program.ToolBarCommands());
    ASSERT_NE(nullptr, program.StatusBar());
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
    EXPECT_NE(std::string::npos, StDataFileBackup::Read().find("<")) << "the list is written at the end: " << StDataFileBackup::DataFilePath();
}

TEST_F(QuilloVideoProgramTest, AListThatCannotBeWrittenBackAtTheEndIsReported) {
    // A folder where the file belongs: nothing can write the list there (not even as root).
    CreateDirectoryA(StDataFileBackup::DataFolder().c_str(), nullptr);
    ASSERT_TRUE(CreateDirectoryA(StDataFileBackup::DataFilePath().c_str(), nullptr));
    ASSERT_TRUE(program.Start());
    PostMessageA(program.Frame(), WM_CLOSE, 0, 0);
    HWND error = program.WaitForWindow("#32770", nullptr, 30000);
    ASSERT_NE(nullptr, error) << "the failed save is told";
    ProgramDriver::Screenshot("09-save-failed");
    const std::string texts = ProgramDriver::DialogTexts(error);
    EXPECT_NE(std::string::npos, texts.find("could not be saved")) << texts;
    EXPECT_NE(std::string::npos, texts.find("Data.xml")) << texts;
    ProgramDriver::Click(error, IDCANCEL);
    EXPECT_TRUE(program.Close(30000)) << "the program ends once the message is read";
    EXPECT_TRUE(RemoveDirectoryA(StDataFileBackup::DataFilePath().c_str()));
}

TEST_F(QuilloVideoProgramTest, DISABLED_FilesAddedThroughThePrompterAndByADropAreReadyWithTheirHandheldNames) {
    ASSERT_TRUE(MakeClips());
    ASSERT_TRUE(program.Start());
    AddClips();
    ProgramDriver::Screenshot("03-added");
    HWND list = program.List();
    EXPECT_EQ((std::vector<std::string>{"Ready", "Ready", "Ready"}), program.ColumnTexts(list, "Status"));
    EXPECT_EQ((std::vector<std::string>{"M4V10000.MP4", "M4V10001.MP4", "M4V10002.MP4"}),
              program.ColumnTexts(list, "Save to"));
    EXPECT_EQ((std::vector<std::string>{kClips[0].name, kClips[1].name, kClips[2].name}),
              program.ColumnTexts(list, "Original file"));
}

} // namespace
