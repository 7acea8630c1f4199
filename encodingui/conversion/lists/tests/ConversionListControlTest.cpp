// The conversion list: its columns, the rows of a conversion list, adding
// verified files through the handheld's decision, removing items and the
// guard on what a double click may open.
#include "encodingui/conversion/decisions/CPspFormatDecision.h"
#include "encodingui/conversion/decisions/tests/UTestMediaFiles.h"
#include "encodingui/conversion/dialogs/tests/UTestDialogScript.h"
#include "encodingui/conversion/lists/CMediaConversionListControl.h"
#include "encodingui/settings/output/tests/UTestCodecSystem.h"
#include "graphengine/registries/CSplitterInfo.h"
#include "graphengine/registries/tests/RedirectedAppData.h"
#include "mediadata/CConversionList.h"
#include "mediadata/CPspConversion.h"
#include "mfcutils/app/UShellUtils.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "platform/gtest/TestTempFolder.h"
#include "platform/gtest/WineGTest.h"

#include <functional>
#include <string>
#include <vector>

namespace {

const STestVideo kVga = {640, 480, 25.0, 4.0 / 3.0};
const STestAudio kCdAudio = {44100, 2, 16};

// The list of the other products: with the output file's column.
class CGeneralList : public CMediaConversionListControl {
public:
    CGeneralList() : CMediaConversionListControl(false, true, true) {}
};

// Records which rows were asked to redraw.
template <class Base> class CRecordingList : public Base {
public:
    std::vector<CObjectDisplay*> redrawn;
    // Notes the row and then passes the call on, so the list still redraws and its cells stay
    // readable in the same test.
    void RefreshOneDisplay(CObjectDisplay* display) override {
        redrawn.push_back(display);
        Base::RefreshOneDisplay(display);
    }
};

struct SHeader {
    std::string title;
    int width;
    bool right;
};

std::vector<SHeader> HeadersOf(HWND list) {
    std::vector<SHeader> headers;
    // Columns are counted through the header, a child window of the list view, as the list view
    // has no message of its own for the count.
    HWND header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
    int count = static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[64] = "";
        LVCOLUMNA column = {};
        // The mask names the fields to be filled in; without a flag its field would stay zero. The
        // text is copied into the local buffer, up to 63 characters and the terminator.
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.pszText = text;
        column.cchTextMax = sizeof text;
        ::SendMessageA(list, LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
        // The format field can carry other flags beside the alignment, so it is masked before it
        // is compared with right alignment.
        headers.push_back({text, column.cx, (column.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT});
    }
    return headers;
}

// A list in a real parent window. The parent is needed because a list view sends its notifications
// there, and the double-click test posts one by the same route. That test also relies on the
// control id 100 given here.
template <class List> class ListWindow {
public:
    ListWindow() {
        parent.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_WINDOW + 1)), "Conversion list",
                        WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 300), nullptr, 0);
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | WS_BORDER, CRect(0, 0, 880, 280), &parent, 100);
        list.Refresh();
    }
    ~ListWindow() {
        // The child goes first: destroying the parent would take the list's window with it while
        // the list object still exists.
        list.DestroyWindow();
        parent.DestroyWindow();
    }
    HWND Hwnd() const { return list.GetSafeHwnd(); }
    CWnd parent;
    List list;
};

// Makes an item of 75 seconds that belongs to the caller until AddFile hands it to a conversion
// list. An estimate of 0 means none and shows as an empty cell; without audio the input has no
// audio track.
CMediaConversionData* NewItem(const char* path, EProcessStatus status = kStatusReady, ULONG estimate = 0,
                              bool audio = true) {
    CMediaConversionData* item = new CMediaConversionData;
    UTestMediaFiles::Fill(item->GetInput(), path, 75.0, &kVga, audio ? &kCdAudio : nullptr);
    item->GetInput().SetStatus(status);
    item->GetInput().SetEstimatedSize(estimate);
    return item;
}

class ConversionListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitDialogTestControls();
        UTestCodecSystem::Start();
    }
    // Names handed out by the decision start again at M4V10000.MP4 in every test, whichever test
    // ran before.
    void SetUp() override { CPspConversion::sSequence = 0; }
    // Reads the cells of one column from top to bottom, so a single comparison checks the rows'
    // number, order and text. An empty list gives an empty vector.
    std::vector<std::string> Column(HWND list, int column) {
        std::vector<std::string> cells;
        for (int row = 0; row < CTestDialogScript::RowCount(list); ++row)
            cells.push_back(CTestDialogScript::Cell(list, row, column));
        return cells;
    }
    // A member, so it outlives the list windows, which are locals of the tests and bound to it.
    CConversionList conversions;
};

TEST_F(ConversionListTest, BothListsShowTheirColumnTables) {
    std::vector<SHeader> full = {{"Original file", 160, false}, {"Duration", 80, true},
                                 {"Video", 100, true},          {"Audio", 100, true},
                                 {"Save to", 160, false},       {"Estimated Size", 100, true},
                                 {"Status", 80, true}};
    ListWindow<CGeneralList> general;
    std::vector<SHeader> shown = HeadersOf(general.Hwnd());
    // The sizes must agree before the loop, which indexes both vectors by the first one's length.
    ASSERT_EQ(full.size(), shown.size());
    for (size_t i = 0; i < full.size(); ++i) {
        EXPECT_EQ(full[i].title, shown[i].title);
        EXPECT_EQ(full[i].width, shown[i].width) << full[i].title;
        EXPECT_EQ(full[i].right, shown[i].right) << full[i].title;
    }

    ListWindow<CPspConversionListControl> psp;
    shown = HeadersOf(psp.Hwnd());
    // The second list has the same table less this one entry, so what follows moves up: Estimated
    // Size goes from column 5 to 4 and Status from 6 to 5.
    full.erase(full.begin() + CMediaConversionListControl::kSaveToColumn);
    ASSERT_EQ(full.size(), shown.size());
    for (size_t i = 0; i < full.size(); ++i) {
        EXPECT_EQ(full[i].title, shown[i].title);
        EXPECT_EQ(full[i].width, shown[i].width) << full[i].title;
        EXPECT_EQ(full[i].right, shown[i].right) << full[i].title;
    }
}

TEST_F(ConversionListTest, RowsShowTheInputTheOutputNameTheEstimateAndTheStatus) {
    ListWindow<CRecordingList<CGeneralList>> window;
    CMediaConversionData* first = NewItem("Z:\\clips\\holiday.avi", kStatusReady, 4620);
    first->GetInput().GetOutputFile().SetFilePath("M4V10000.MP4");
    conversions.AddFile(first);
    // A row with an error, no estimate and no audio, to set the empty and failing cells against
    // the full ones of the first row.
    conversions.AddFile(NewItem("Z:\\clips\\mute.mov", kStatusError, 0, false));
    window.list.SetObject(&conversions);
    HWND list = window.Hwnd();
    ASSERT_EQ(2, CTestDialogScript::RowCount(list));

    EXPECT_EQ("holiday.avi", CTestDialogScript::Cell(list, 0, 0));
    // Video and audio cells are compared with the input's own summaries, so the wording of those
    // is left for other tests to fix.
    EXPECT_EQ(std::string(first->GetInput().GetVideoSummary()), CTestDialogScript::Cell(list, 0, 2));
    EXPECT_EQ(std::string(first->GetInput().GetAudioSummary()), CTestDialogScript::Cell(list, 0, 3));
    EXPECT_FALSE(CTestDialogScript::Cell(list, 0, 1).empty());
    EXPECT_EQ("M4V10000.MP4", CTestDialogScript::Cell(list, 0, 4));
    EXPECT_EQ("4620 KB", CTestDialogScript::Cell(list, 0, 5));
    EXPECT_EQ("Ready", CTestDialogScript::Cell(list, 0, 6));
    EXPECT_EQ("", CTestDialogScript::Cell(list, 1, 5)); // no estimate
    EXPECT_EQ("Error", CTestDialogScript::Cell(list, 1, 6));

    // The long form of the first column, a column past the last, no object.
    EXPECT_STREQ("Z:\\clips\\holiday.avi", window.list.GetObjectText(first, 0, true));
    // The columns end at 6, and this item is Ready at this point. "Error" is therefore the fixed
    // answer to a column number past the last, not the item's status.
    EXPECT_STREQ("Error", window.list.GetObjectText(first, 7, false));
    EXPECT_STREQ("", window.list.GetObjectText(nullptr, 3, false));
    EXPECT_EQ(CMediaConversionListControl::kVideoImage, window.list.GetObjectImage(first));

    struct {
        LONG status;
        const char* text;
    } statuses[] = {{0, "Ready"},    {1, "Converting"}, {2, "Converted"},
                    {3, "Canceled"}, {4, "Error"},      {9, ""}};
    // Each status is set on an item already bound, so the cell also proves that the row follows
    // the model. The last value, 9, belongs to no status and has to give an empty text.
    for (const auto& s : statuses) {
        first->GetInput().SetStatus(static_cast<EProcessStatus>(s.status));
        EXPECT_EQ(s.text, CTestDialogScript::Cell(list, 0, 6)) << s.status;
    }

    // The PSP list reads the same item without the output file.
    ListWindow<CPspConversionListControl> psp;
    // Both lists are bound to the same conversions at once; the status set next has to reach this
    // one as well.
    psp.list.SetObject(&conversions);
    first->GetInput().SetStatus(kStatusConverted);
    // Taken from the general list's columns 0 to 3, then the estimate and the status, which sit at
    // 4 and 5 here because the output name is not shown.
    std::vector<std::string> expected = {"holiday.avi",
                                         CTestDialogScript::Cell(list, 0, 1),
                                         CTestDialogScript::Cell(list, 0, 2),
                                         CTestDialogScript::Cell(list, 0, 3),
                                         "4620 KB",
                                         "Converted"};
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(expected[column], CTestDialogScript::Cell(psp.Hwnd(), 0, column)) << column;
    // This list has six columns, so 6 is already past the end, although it is the status column of
    // the general list.
    EXPECT_STREQ("Error", psp.list.GetObjectText(first, 6, false));
    psp.list.SetObject(nullptr);
}

TEST_F(ConversionListTest, ARowIsRedrawnWhenItsDurationEstimateStatusOrOutputNameChanges) {
    ListWindow<CRecordingList<CGeneralList>> window;
    CMediaConversionData* item = NewItem("Z:\\clips\\a.avi");
    conversions.AddFile(item);
    window.list.SetObject(&conversions);
    CObjectDisplay* row = window.list.GetChildDisplay(0);
    ASSERT_NE(nullptr, row);

    // The four changes that must redraw all differ from what the new item holds (75 seconds,
    // estimate 0, Ready), so none can be dropped as a change to the same value. The last case is a
    // property no column shows.
    struct {
        const char* change;
        std::function<void()> apply;
        bool redraws;
    } cases[] = {
        {"duration", [&] { item->GetInput().SetDuration(12.5); }, true},
        {"estimate", [&] { item->GetInput().SetEstimatedSize(99); }, true},
        {"status", [&] { item->GetInput().SetStatus(kStatusConverting); }, true},
        {"output name", [&] { item->GetInput().GetOutputFile().SetFilePath("M4V10004.MP4"); }, true},
        {"selected audio", [&] { item->GetInput().SetShowSubtitle(true); }, false},
    };
    for (const auto& c : cases) {
        // Forgets the redraws of binding and of the previous case, so a hit below comes from this
        // change.
        window.list.redrawn.clear();
        c.apply();
        bool redrawn = false;
        // Looks for the row among all recorded redraws and ignores the rest, as a change may
        // redraw other displays too.
        for (CObjectDisplay* display : window.list.redrawn)
            redrawn = redrawn || display == row;
        EXPECT_EQ(c.redraws, redrawn) << c.change;
    }

    // A removed item's row stops watching it.
    conversions.RemoveFile(item);
    window.list.redrawn.clear();
    item->GetInput().SetStatus(kStatusError);
    EXPECT_TRUE(window.list.redrawn.empty());
    delete item;
}

// The estimate of 5340 KB follows from the rates: 616000 + 96000 = 712000 bits per second, or
// 89000 bytes, and 60 seconds of that make 5340000 bytes, counted at 1000 to the KB.
TEST_F(ConversionListTest, VerifiedFilesBecomeItemsThroughTheHandheldsDecision) {
    ListWindow<CGeneralList> window;
    CPspFormatDecision decision;
    window.list.SetFormatDecision(&decision);
    window.list.SetObject(&conversions);
    for (const char* path : {"Z:\\clips\\first.avi", "Z:\\clips\\second.mp4"}) {
        // The files are filled in memory and put straight into the verifier's list, so no check of
        // a real clip runs. The broadcast below then stands for the end of that check.
        CMediaFile2* file = new CMediaFile2;
        UTestMediaFiles::Fill(*file, path, 60.0, &kVga, &kCdAudio);
        window.list.GetVerifier().GetMediaList().Add(file);
    }
    window.list.GetVerifier().Broadcast(CMediaFileVerifier::kMediaFilesVerified, &window.list.GetVerifier(),
                                        nullptr);

    HWND list = window.Hwnd();
    ASSERT_EQ(2, CTestDialogScript::RowCount(list));
    EXPECT_EQ((std::vector<std::string>{"first.avi", "second.mp4"}), Column(list, 0));
    // The names are numbered in the order of the verified files, which shows that the decision ran
    // once for each and in that order.
    EXPECT_EQ((std::vector<std::string>{"M4V10000.MP4", "M4V10001.MP4"}), Column(list, 4));
    EXPECT_EQ((std::vector<std::string>{"Ready", "Ready"}), Column(list, 6));
    // 60 s at 616000 bits per second of video and the AAC codec's 96000 at 24000 Hz stereo.
    EXPECT_EQ((std::vector<std::string>{"5340 KB", "5340 KB"}), Column(list, 5));
    EXPECT_EQ(2022, static_cast<LONG>(conversions.GetFile(0)->GetMediaOutput().GetSplitterType()));
    // The verifier must let go of the files once they have become items, or the next broadcast
    // would add them again.
    EXPECT_EQ(0, window.list.GetVerifier().GetMediaList().GetItemCount());
    window.list.SetObject(nullptr);
}

TEST_F(ConversionListTest, RemoveClearAndRemoveCompletedDeleteTheRightItems) {
    ListWindow<CGeneralList> window;
    const EProcessStatus statuses[] = {kStatusConverted, kStatusReady,    kStatusConverted,
                                       kStatusError,     kStatusCanceled, kStatusConverted};
    const char* names[] = {"a.avi", "b.avi", "c.avi", "d.avi", "e.avi", "f.avi"};
    for (int i = 0; i < 6; ++i)
        conversions.AddFile(NewItem((std::string("Z:\\clips\\") + names[i]).c_str(), statuses[i]));
    window.list.SetObject(&conversions);
    HWND list = window.Hwnd();

    // Rows 0, 2 and 5 are converted, so a, c and f go. They lie at both ends and between others,
    // which would show up a loop that skips a row after removing one. Canceled and failed items
    // stay.
    window.list.RemoveCompleted();
    EXPECT_EQ((std::vector<std::string>{"b.avi", "d.avi", "e.avi"}), Column(list, 0));
    EXPECT_EQ(3, conversions.GetFileCount());

    // Remove takes the selected rows only and leaves nothing selected.
    window.list.SelectChild(window.list.GetChildDisplay(0), true);
    window.list.SelectChild(window.list.GetChildDisplay(2), true);
    // Rows 0 and 2 are now b and e, so d is what remains. Removing the first shifts the rows below
    // it, so the selection cannot be followed by row number.
    window.list.Remove();
    EXPECT_EQ((std::vector<std::string>{"d.avi"}), Column(list, 0));
    EXPECT_EQ(0, window.list.GetSelectionCount());

    window.list.Clear();
    EXPECT_EQ(0, conversions.GetFileCount());
    EXPECT_EQ(0, CTestDialogScript::RowCount(list));
    // On an empty list they do nothing.
    window.list.Remove();
    window.list.Clear();
    window.list.RemoveCompleted();
    window.list.SetObject(nullptr);
    // With no conversion list bound there is nothing to walk, and the call has to return without
    // touching one.
    window.list.RemoveCompleted();
}

TEST_F(ConversionListTest, StatusTextsNeedExactlyOneSelectedItem) {
    ListWindow<CGeneralList> window;
    CMediaConversionData* item = NewItem("Z:\\clips\\holiday.avi");
    CVideoTrack* second = new CVideoTrack;
    item->GetInput().AddVideoTrack(second);
    // Selects the second video track by its index 1, which the text shows as 2. The audio
    // selection is left at 0 and reads 1.
    item->GetInput().SetSelectVideo(1);
    conversions.AddFile(item);
    conversions.AddFile(NewItem("Z:\\clips\\other.avi"));
    window.list.SetObject(&conversions);

    // A text the list would not produce, so a getter that answers false can be seen to have left
    // its argument alone.
    CString text = "untouched";
    EXPECT_EQ(nullptr, window.list.GetSelectedFile());
    EXPECT_FALSE(window.list.GetFileName(text));
    EXPECT_FALSE(window.list.GetVideoTrackText(text));
    EXPECT_STREQ("untouched", text);

    window.list.SelectChild(window.list.GetChildDisplay(0), true);
    EXPECT_EQ(item, window.list.GetSelectedFile());
    ASSERT_TRUE(window.list.GetFileName(text));
    EXPECT_STREQ("holiday.avi", text);
    ASSERT_TRUE(window.list.GetVideoTrackText(text));
    EXPECT_STREQ("Video Track: 2", text);
    ASSERT_TRUE(window.list.GetAudioTrackText(text));
    EXPECT_STREQ("Audio Track: 1", text);
    EXPECT_TRUE(window.list.GetFileTypeText(text));

    // Adds to the selection instead of replacing it. With two rows selected there is no single
    // file to describe, so the answer is null as it was with none.
    window.list.SelectChild(window.list.GetChildDisplay(1), true);
    EXPECT_EQ(nullptr, window.list.GetSelectedFile());
    window.list.SetObject(nullptr);
}

// At file scope because the opener is a plain function, which cannot capture a test's local
// variable.
std::vector<std::string> sOpened;
void RecordOpen(const char* text) { sOpened.push_back(text); }

TEST_F(ConversionListTest, PlayOpensOnlyAnExistingMediaFileTheRegistryKnows) {
    // Constructed before the registry and destroyed after it, so the redirected folders are in
    // place for the registry's whole life.
    RedirectedAppData folders;
    CSplitterInfo registry;
    // The static points to a local here, so it has to be cleared before this test returns and the
    // registry is gone.
    CSplitterInfo::sSplitterInfo = &registry;
    TestTempFolder files;
    // Each file holds a single letter, so the verdict rests on existence and extension, not on
    // content. MOVIE2.MP4 covers upper case, and the folder created below has a media extension
    // but must still be refused.
    for (const char* name : {"movie.avi", "MOVIE2.MP4", "setup.exe", "movie.lnk", "notes.xyz"})
        WriteFileText(files.Path(name), "x");
    ::CreateDirectoryA(files.Path("folder.avi").c_str(), nullptr);

    struct {
        std::string path;
        bool opened;
    } cases[] = {
        {files.Path("movie.avi"), true},    {files.Path("MOVIE2.MP4"), true},
        {files.Path("missing.avi"), false}, {files.Path("setup.exe"), false},
        {files.Path("movie.lnk"), false},   {files.Path("notes.xyz"), false},
        {files.Path("folder.avi"), false},  {"", false},
    };
    ListWindow<CGeneralList> window;
    // Launches go to the recorder while the cases run, so no program is started on the test
    // machine. The previous opener is kept to be put back afterwards, since the setting is shared
    // by all tests.
    UShellUtils::TOpener previous = UShellUtils::SetOpener(RecordOpen);
    for (const auto& c : cases) {
        conversions.AddFile(NewItem(c.path.c_str()));
        window.list.SetObject(&conversions);
        window.list.SelectChild(window.list.GetChildDisplay(0), true);
        // Emptied for each case, or a path opened earlier would count for a later one that is
        // refused.
        sOpened.clear();
        // A double click on the row is the user's way to the same action.
        NMHDR header = {window.Hwnd(), 100, static_cast<UINT>(NM_DBLCLK)};
        // Sent to the parent with the list's id 100, as the control itself would do, so the
        // notification handling is tested along with the guard.
        window.parent.SendMessage(WM_NOTIFY, 100, reinterpret_cast<LPARAM>(&header));
        EXPECT_EQ(c.opened ? std::vector<std::string>{c.path} : std::vector<std::string>{}, sOpened)
            << c.path;
        // Deletes this case's item, so the next one is again the row at index 0.
        window.list.Clear();
    }
    UShellUtils::SetOpener(previous);
    window.list.SetObject(nullptr);
    CSplitterInfo::sSplitterInfo = nullptr;
}

} // namespace
