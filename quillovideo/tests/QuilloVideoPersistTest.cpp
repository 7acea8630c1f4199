// What the program keeps across kills and restarts, and what it makes of
// list files that were changed outside it: driven through its windows.
#include "quillovideo/tests/ProgramDataFiles.h"
#include "quillovideo/tests/ProgramDriver.h"

#include "commonfilters/writers/tests/ShellProbe.h"
#include "platform/gtest/TestTempFolder.h"
#include "platform/gtest/WineGTest.h"
#include "quillovideo/QuilloVideoResource.h"

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The PSP page of the options: its quality slider, quality text and bit-rate box.
enum : int { kSliderId = 11037, kQualityId = 11171, kBitrateId = 11003 };

const char kClipArguments[] = "-f lavfi -i testsrc=size=320x240:rate=25:duration=2 -f lavfi -i "
                              "sine=frequency=440:sample_rate=44100:duration=2 -ac 2 -c:v libx264 "
                              "-pix_fmt yuv420p -c:a aac -shortest";

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
    for (DWORD waited = 0; waited <= timeoutMs; waited += 200) {
        if (condition())
            return true;
        Sleep(200);
    }
    return false;
}

struct SControlSearch {
    int id;
    HWND found;
};

BOOL CALLBACK FindVisible(HWND child, LPARAM param) {
    SControlSearch* s = reinterpret_cast<SControlSearch*>(param);
    if (GetDlgCtrlID(child) == s->id && IsWindowVisible(child)) {
        s->found = child;
        return FALSE;
    }
    return TRUE;
}

// A visible control of that id anywhere in the dialog (its pages are child dialogs).
HWND FindControl(HWND dialog, int id) {
    SControlSearch search = {id, nullptr};
    EnumChildWindows(dialog, FindVisible, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

class QuilloVideoPersistTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ProgramDriver::RegisterModules()); }

    // Drops the clips on the list and waits for their rows.
    static bool AddByDrop(ProgramDriver& program, const std::vector<std::string>& paths) {
        int rows = program.RowCount(program.List());
        return program.DropFiles(program.List(), paths) &&
               WaitFor(
                   [&] { return program.RowCount(program.List()) == rows + static_cast<int>(paths.size()); },
                   90000);
    }

    StDataFileBackup backup;
    TestTempFolder folder;
};

} // namespace

// Options accepted with OK are saved at once: after a kill the dialog shows
// them again, the list's estimates are the ones made with them, and the same
// options accepted again change no estimate.
TEST_F(QuilloVideoPersistTest, AcceptedOptionsOutliveAKillAndAgreeWithTheEstimates) {
    const std::string clip = folder.Path("clip.mp4");
    ASSERT_TRUE(ShellProbe::MakeClip(kClipArguments, clip));
    ProgramDriver program;
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(AddByDrop(program, {clip}));
    HWND list = program.List();
    const std::vector<std::string> before = program.ColumnTexts(list, "Estimated Size");

    program.Command(ID_FILE_OPTIONS);
    HWND options = program.WaitForWindow("#32770", "Options");
    ASSERT_NE(nullptr, options);
    HWND slider = FindControl(options, kSliderId);
    ASSERT_NE(nullptr, slider);
    ASSERT_TRUE(program.MoveSlider(slider, 60));
    HWND bitrate = FindControl(options, kBitrateId);
    ASSERT_NE(nullptr, bitrate);
    SetWindowTextA(bitrate, "500");
    SendMessageA(GetParent(bitrate), WM_COMMAND, MAKEWPARAM(kBitrateId, CBN_KILLFOCUS),
                 reinterpret_cast<LPARAM>(bitrate));
    ProgramDriver::Click(options, IDOK);
    std::vector<std::string> accepted;
    ASSERT_TRUE(WaitFor(
        [&] {
            accepted = program.ColumnTexts(list, "Estimated Size");
            return accepted != before;
        },
        10000));
    // The list is written within a second of a change.
    program.Settle(2500);
    const std::string settings = StDataFileBackup::Read("Quillo.xml");
    EXPECT_NE(std::string::npos, settings.find("<quality>60</quality>")) << settings;
    EXPECT_NE(std::string::npos, settings.find("<max>500000</max>")) << settings;
    program.Kill();

    ProgramDriver again;
    ASSERT_TRUE(again.Start());
    EXPECT_TRUE(again.Dialogs().empty());
    list = again.List();
    EXPECT_EQ(accepted, again.ColumnTexts(list, "Estimated Size"));
    again.Command(ID_FILE_OPTIONS);
    options = again.WaitForWindow("#32770", "Options");
    ASSERT_NE(nullptr, options);
    EXPECT_EQ(60, static_cast<int>(SendMessageA(FindControl(options, kSliderId), TBM_GETPOS, 0, 0)));
    EXPECT_EQ("60", ProgramDriver::Text(FindControl(options, kQualityId)));
    EXPECT_EQ(0u, ProgramDriver::Text(FindControl(options, kBitrateId)).find("500"))
        << ProgramDriver::Text(FindControl(options, kBitrateId));
    ProgramDriver::Click(options, IDOK);
    again.Settle(1000);
    EXPECT_EQ(accepted, again.ColumnTexts(list, "Estimated Size")) << "the options and the estimates agree";
    EXPECT_TRUE(again.Close());
}
