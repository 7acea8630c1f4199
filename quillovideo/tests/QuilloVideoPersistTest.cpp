// What the program keeps across kills and restarts, and what it makes of
// list files that were changed outside it: driven through its windows.
#include "quillovideo/tests/ProgramDataFiles.h"
#include "quillovideo/tests/ProgramDriver.h"

#include "commonfilters/writers/tests/ShellProbe.h"
#include "platform/gtest/TestTempFolder.h"
#include "platform/gtest/WineGTest.h"
#include "quillovideo/QuilloVideoResource.h"

#include <commctrl.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The PSP page of the options: its quality slider, quality text and bit-rate box.
enum : int { kSliderId = 11037, kQualityId = 11171, kBitrateId = 11003 };

const char kClipArguments[] = "-f lavfi -i testsrc=size=320x240:rate=25:duration=2 -f lavfi -i "
                              "sine=frequency=440:sample_rate=44100:duration=2 -ac 2 -c:v libx264 "
                              "-pix_fmt yuv420p -c:a aac -shortest";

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

std::string ReadFile(const std::string& path) {
    std::ifstream in(ShellProbe::UnixPath(path), std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(ShellProbe::UnixPath(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The list with text put in place of the first occurrence of what, searched
// from the first occurrence of after.
std::string Replaced(std::string data, const std::string& what, const std::string& text,
                     const std::string& after = "") {
    size_t from = after.empty() ? 0 : data.find(after);
    size_t at = from == std::string::npos ? from : data.find(what, from);
    if (at == std::string::npos)
        return "";
    return data.replace(at, what.size(), text);
}

void RemoveKeptFiles() {
    DeleteFileA((StDataFileBackup::DataFilePath() + ".damaged").c_str());
    for (int n = 2; n < 10; ++n)
        DeleteFileA((StDataFileBackup::DataFilePath() + ".damaged-" + std::to_string(n)).c_str());
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Dismisses the program's message boxes until none is left.
void DismissDialogs(ProgramDriver& program) {
    for (int round = 0; round < 10 && !program.Dialogs().empty(); ++round) {
        for (HWND dialog : program.Dialogs()) {
            ProgramDriver::Click(dialog, IDOK);
            ProgramDriver::Click(dialog, IDCANCEL);
        }
        program.Settle(300);
    }
}

class QuilloVideoPersistTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ProgramDriver::RegisterModules()); }

    // Drops the clips on the list and waits for their rows.
    static bool AddByDrop(ProgramDriver& program, const std::vector<std::string>& paths) {
        int rows = program.RowCount(program.List());
        return program.DropFiles(program.List(), paths) &&
               ProgramDriver::WaitFor(
                   [&] { return program.RowCount(program.List()) == rows + static_cast<int>(paths.size()); },
                   90000);
    }

    // A list of three clips with its output folder, as the program writes it.
    std::string MakeList() {
        std::vector<std::string> clips;
        for (const char* name : {"first.mp4", "second.mkv", "third.mov"}) {
            clips.push_back(folder.Path(name));
            if (!ShellProbe::MakeClip(kClipArguments, clips.back()))
                return "";
        }
        CreateDirectoryA(Stick().c_str(), nullptr);
        ProgramDriver program;
        if (!program.Start() || !AddByDrop(program, clips) || !program.ChooseOutputFolder(Stick()))
            return "";
        program.Settle(1500);
        if (!program.Close())
            return "";
        return StDataFileBackup::Read();
    }
    std::string Stick() const { return folder.Path("stick"); }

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
    ASSERT_TRUE(ProgramDriver::WaitFor(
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

// Lists changed by a text editor or another tool keep their items and
// folder and are not set aside; damage loses only its own part, and the
// start says what was lost, naming the items where it can. Whatever was read
// is written back whole.
TEST_F(QuilloVideoPersistTest, ListsChangedByOtherToolsKeepTheirItemsAndDamageIsToldByWhatWasLost) {
    const std::string base = MakeList();
    ASSERT_NE("", base);
    ASSERT_NE(std::string::npos, base.find("<count>3</count>"));
    const std::string folderText = Stick() + "\\";
    std::string bomb = "<!DOCTYPE lolz [<!ENTITY lol \"lol\">";
    for (int i = 1; i <= 9; ++i) {
        std::string previous = i == 1 ? "&lol;" : "&lol" + std::to_string(i - 1) + ";";
        std::string value;
        for (int k = 0; k < 10; ++k)
            value += previous;
        bomb += "<!ENTITY lol" + std::to_string(i) + " \"" + value + "\">";
    }
    bomb += "]>\r\n";
    std::string zero = Replaced(base, "second.mkv<", std::string("sec\0ond.mkv<", 13));
    const size_t third = base.find("<item_2>");
    ASSERT_NE(std::string::npos, third);
    const struct {
        const char* what;
        std::string bytes;
        const char* told; // null: read whole, nothing to tell
        int rows;
        bool folderKept;
    } cases[] = {
        {"an attribute on the count", Replaced(base, "<count>3", "<count n=\"1\">3"), nullptr, 3, true},
        {"a comment before the count", Replaced(base, "<count>", "<!-- a note --><count>"), nullptr, 3, true},
        {"a space in an end tag", Replaced(base, "</count>", "</count >"), nullptr, 3, true},
        {"an attribute on an item's width", Replaced(base, "<width>", "<width unit=\"px\">", "<item_0>"),
         nullptr, 3, true},
        {"an attribute on the folder's path", Replaced(base, "<path>", "<path kind='folder'>", "<location>"),
         nullptr, 3, true},
        {"a comment before the root", Replaced(base, "<Settings>", "<!-- a note -->\r\n<Settings>"), nullptr,
         3, true},
        {"a count of -1", Replaced(base, "<count>3</count>", "<count>-1</count>"),
         "Its count of items could not be read: the 3 items found in it were read", 3, true},
        {"a zero byte in an item", zero, "left at their defaults: item 2", 3, true},
        {"an entity bomb in the device settings",
         Replaced(Replaced(base, "<Settings>", bomb + "<Settings>"), "</ipod>",
                  "<play_list>&lol9;</play_list>\r\n</ipod>"),
         "Some of its settings could not be read and were left at their defaults", 3, true},
        {"cut inside the third item", base.substr(0, third + (base.find("</item_2>") - third) / 2),
         "The output folder could not be read", 3, false},
    };
    const std::string kept = StDataFileBackup::DataFilePath() + ".damaged";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE("", c.bytes);
        RemoveKeptFiles();
        WriteFile(StDataFileBackup::DataFilePath(), c.bytes);
        ProgramDriver first;
        ASSERT_TRUE(first.Start());
        if (c.told) {
            HWND told = first.WaitForWindow("#32770", nullptr, 20000);
            ASSERT_NE(nullptr, told) << "the start tells what was lost";
            const std::string texts = ProgramDriver::DialogTexts(told);
            EXPECT_NE(std::string::npos, texts.find(c.told)) << texts;
            EXPECT_NE(std::string::npos, texts.find("kept as " + kept)) << texts;
            DismissDialogs(first);
        } else {
            first.Settle(1500);
            EXPECT_TRUE(first.Dialogs().empty()) << ProgramDriver::DialogTexts(first.Dialogs()[0]);
        }
        EXPECT_EQ(c.rows, first.RowCount(first.List()));
        EXPECT_EQ(c.folderKept ? folderText : "",
                  ProgramDriver::Text(first.SectionField("Output Directory:", true)));
        EXPECT_TRUE(first.Close());
        EXPECT_EQ(c.told != nullptr, Exists(kept)) << "only a damaged list is kept aside";
        if (c.told) {
            EXPECT_EQ(c.bytes, ReadFile(kept));
        }

        // What was read is what the program wrote back.
        ProgramDriver second;
        ASSERT_TRUE(second.Start());
        second.Settle(1500);
        EXPECT_TRUE(second.Dialogs().empty());
        EXPECT_EQ(c.rows, second.RowCount(second.List()));
        EXPECT_TRUE(second.Close());
    }
    RemoveKeptFiles();
}

// A kill while a long list is read is not a failed read: the next start reads
// the list again, whole.
TEST_F(QuilloVideoPersistTest, AKillWhileALongListIsReadKeepsTheList) {
    const std::string base = MakeList();
    ASSERT_NE("", base);
    // 20,000 items: the three items over and over, each under its own number.
    const size_t first = base.find("<type_0>"), files = base.find("</files>");
    ASSERT_NE(std::string::npos, first);
    std::vector<std::string> items;
    for (int i = 0; i < 3; ++i) {
        size_t begin = base.find("<type_" + std::to_string(i) + ">");
        size_t end = i < 2 ? base.find("<type_" + std::to_string(i + 1) + ">") : files;
        std::string n = std::to_string(i), open = "<item_" + n + ">";
        size_t from = base.find(open, begin), to = base.rfind("</item_" + n + ">", end);
        ASSERT_TRUE(from < to && to < end);
        items.push_back(base.substr(from + open.size(), to - from - open.size()));
        ASSERT_NE("", items.back());
    }
    const std::string type = base.substr(first + 8, base.find("</type_0>") - first - 8);
    const int kItems = 20000;
    std::string big =
        Replaced(base.substr(0, first), "<count>3</count>", "<count>" + std::to_string(kItems) + "</count>");
    for (int i = 0; i < kItems; ++i) {
        std::string n = std::to_string(i);
        big += "<type_" + n + ">" + type + "</type_" + n + ">\r\n<item_" + n + ">" + items[i % 3] +
               "</item_" + n + ">\r\n";
    }
    big += base.substr(files);
    WriteFile(StDataFileBackup::DataFilePath(), big);
    RemoveKeptFiles();

    // Killed as soon as it is seen reading the list.
    auto reading = [] {
        for (const auto& value : ProgramDriver::ProgramRegistryValues("Crash Guard"))
            if (value.first.size() > 9 && value.first.compare(value.first.size() - 9, 9, "\\DATA.XML") == 0 &&
                value.second != 0)
                return true;
        return false;
    };
    ProgramDriver killed;
    ASSERT_TRUE(killed.Launch());
    bool seen = false;
    for (int waited = 0; waited < 60000 && !seen && killed.IsRunning(); waited += 5) {
        seen = reading();
        if (!seen)
            Sleep(5);
    }
    killed.Kill();
    ASSERT_TRUE(seen) << "the kill came while the list was read";
    EXPECT_TRUE(reading()) << "the run ended inside the read";

    ProgramDriver again;
    ASSERT_TRUE(again.Start(300000));
    again.Settle(1500);
    EXPECT_TRUE(again.Dialogs().empty()) << ProgramDriver::DialogTexts(again.Dialogs()[0]);
    EXPECT_EQ(kItems, again.RowCount(again.List()));
    EXPECT_FALSE(Exists(StDataFileBackup::DataFilePath() + ".damaged")) << "nothing was set aside";
    EXPECT_TRUE(again.Close(300000));
    RemoveKeptFiles();
}

// A read-only list is read, and left as it is: the first change tells that
// the list cannot be saved, and the file keeps its bytes and its protection.
TEST_F(QuilloVideoPersistTest, AReadOnlyListIsLeftAsItIsAndTheFirstChangeSaysSo) {
    const std::string base = MakeList();
    ASSERT_NE("", base);
    const std::string path = StDataFileBackup::DataFilePath();
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    ProgramDriver program;
    ASSERT_TRUE(program.Start());
    program.Settle(1500);
    EXPECT_TRUE(program.Dialogs().empty()) << "nothing to tell before a change";
    EXPECT_EQ(3, program.RowCount(program.List()));
    program.SelectRows(program.List(), {0});
    program.Command(ID_VIDEO_REMOVE);
    HWND told = program.WaitForWindow("#32770", nullptr, 10000);
    ASSERT_NE(nullptr, told) << "the first change tells";
    const std::string texts = ProgramDriver::DialogTexts(told);
    EXPECT_NE(std::string::npos, texts.find("could not be saved")) << texts;
    DismissDialogs(program);
    EXPECT_EQ(2, program.RowCount(program.List()));
    program.Settle(2500);
    EXPECT_TRUE(program.Dialogs().empty()) << "told once";
    PostMessageA(program.Frame(), WM_CLOSE, 0, 0);
    program.Settle(1000);
    DismissDialogs(program);
    EXPECT_TRUE(program.Close());
    EXPECT_EQ(base, ReadFile(path));
    EXPECT_NE(0u, GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}
