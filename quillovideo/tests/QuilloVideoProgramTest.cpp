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

class QuilloVideoProgramTest : public ::testing::Test {
protected:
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

} // namespace
