/*
 * Drives a report-style list control in real windows and checks its rows, its states and what it
 * tells its parent. For each test the fixture creates a visible parent and the list inside it,
 * then the test fills rows and either calls the control directly or feeds it mouse and key
 * messages. The parent appends the notifications it maps to one vector, so tests clear that vector
 * just before the step whose messages they examine. Rows made by FillColumn carry their starting
 * number in column 1 and in their item data, which shows later whether a whole row moved or only
 * its text.
 */
#include "platform/gtest/WineGTest.h"

#include "mfcutils/dialogs/CReportCtrl.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"

#include <string>
#include <vector>

namespace {

// What w and l hold depends on the message. The tests expect row and mouse message for a check
// box, column and direction (1 for ascending) for a sort, and row and column for a committed edit.
struct SSent {
    UINT message;
    WPARAM w;
    LPARAM l;
};

// The report control's parent: records the three messages the control sends.
class CReportParent : public CWnd {
public:
    std::vector<SSent> sent;

    // The three map entries share this handler and its parameters do not say which message
    // arrived, so the number is taken from the message MFC is dispatching at the moment.
    LRESULT OnReportMessage(WPARAM w, LPARAM l) {
        sent.push_back({static_cast<UINT>(GetCurrentMessage()->message), w, l});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// A message without an entry here goes to default handling and leaves no trace in the vector. An
// empty vector therefore speaks for these three messages only.
BEGIN_MESSAGE_MAP(CReportParent, CWnd)
ON_MESSAGE(CReportCtrl::kCheckboxChanged, OnReportMessage)
ON_MESSAGE(CReportCtrl::kItemSorted, OnReportMessage)
ON_MESSAGE(CReportCtrl::kEditCommitted, OnReportMessage)
END_MESSAGE_MAP()

class ReportCtrlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDialogTestControls(); }
    // The parent must exist first because the list is created as its child. A failed ASSERT here
    // keeps the test body from running against windows that do not exist.
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_WINDOW + 1)), "Report",
                                    WS_POPUP | WS_VISIBLE, CRect(0, 0, 520, 320), nullptr, 0));
        ASSERT_TRUE(report.Create(&parent, 100));
        PumpPending();
    }
    // The child window goes before its parent, while both C++ objects are still alive.
    void TearDown() override {
        report.DestroyWindow();
        parent.DestroyWindow();
    }

    // One row per text, in column 0; the row's number in column 1 and its item data.
    void FillColumn(const std::vector<std::string>& texts) {
        // Columns have to exist before a text can be put in column 1. The sorting test calls this
        // again for every case and then expects only the new rows, so it relies on setting the
        // header to leave the list empty.
        report.SetColumnHeader("Value,120;Row,60");
        for (size_t i = 0; i < texts.size(); ++i) {
            int item = report.InsertItem(static_cast<int>(i), texts[i].c_str());
            report.SetItemText(item, 1, static_cast<int>(i));
            // Starting at 1000 keeps the data apart from row indexes and from the 0 that a missing
            // row returns: the third text gets 1002.
            report.SetItemData(item, 1000 + i);
        }
    }
    // Reads from the top row down, so comparing the result with a list checks the order and the
    // number of rows at once.
    std::vector<std::string> Column(int column) {
        std::vector<std::string> out;
        for (int i = 0; i < report.GetItemCount(); ++i)
            out.push_back(static_cast<LPCSTR>(report.GetItemText(i, column)));
        return out;
    }
    // Gives a point in the list's client coordinates, 10 pixels into the label and halfway down
    // the row. The column has to be wider than 10 pixels, or the point falls into its neighbour.
    CPoint CellPoint(int item, int subItem) {
        CRect rect;
        report.GetSubItemRect(item, subItem, LVIR_LABEL, rect);
        return CPoint(rect.left + 10, (rect.top + rect.bottom) / 2);
    }
    // The button messages are sent, not posted, so the control has handled both before the pump
    // runs; the pump then delivers whatever they left in the queue.
    void Click(CPoint point, UINT down = WM_LBUTTONDOWN, UINT up = WM_LBUTTONUP) {
        report.SendMessage(down, down == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(point.x, point.y));
        report.SendMessage(up, 0, MAKELPARAM(point.x, point.y));
        PumpPending();
    }
    // The point of the item's check box, found by the list's own hit test.
    CPoint CheckBoxPoint(int item) {
        // Walks along the middle of the row one pixel at a time, so the tests need not know how
        // wide the box is or where it starts.
        CRect rect;
        report.GetItemRect(item, &rect, LVIR_BOUNDS);
        for (int x = rect.left; x < rect.right; ++x) {
            LVHITTESTINFO hit = {};
            hit.pt = CPoint(x, (rect.top + rect.bottom) / 2);
            report.SubItemHitTest(&hit);
            // Both parts matter: the index rules out another row, and the flag rules out the text
            // and the rest of this row.
            if (hit.iItem == item && (hit.flags & LVHT_ONITEMSTATEICON))
                return hit.pt;
        }
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // only recorded and the caller goes on with the point (0, 0).
        ADD_FAILURE() << "no check box on item " << item;
        return CPoint();
    }
    void Key(UINT key) {
        // The target is read once, so the key-up goes to the same window even if the key-down
        // moves the focus. Posting puts the keys through the message queue, as typed keys are.
        HWND target = ::GetFocus();
        ::PostMessageA(target, WM_KEYDOWN, key, 1);
        ::PostMessageA(target, WM_KEYUP, key, 0xC0000001);
        PumpPending();
    }
    std::vector<UINT> SentMessages() {
        std::vector<UINT> out;
        for (const SSent& s : parent.sent)
            out.push_back(s.message);
        return out;
    }

    // Members are destroyed in reverse order, so the control object goes before the parent object
    // it was created under.
    CReportParent parent;
    CReportCtrl report;
};

} // namespace

TEST_F(ReportCtrlTest, ForcesReportViewWithFullRowSelection) {
    // The view type is a two-bit number and not a set of flags, so it has to be compared under its
    // mask: report is 1, small icon is 2, and both bits together would mean list view.
    EXPECT_EQ(static_cast<DWORD>(LVS_REPORT), report.GetStyle() & LVS_TYPEMASK);
    EXPECT_EQ(static_cast<DWORD>(CReportCtrl::kForcedExStyle),
              report.GetExtendedStyle() & CReportCtrl::kForcedExStyle);
    // One call tries to remove report view and the scroll bar style and to add small icons and
    // label editing. The next three checks expect none of this to take effect.
    report.ModifyStyle(LVS_REPORT | WS_VSCROLL, LVS_SMALLICON | LVS_EDITLABELS);
    EXPECT_EQ(static_cast<DWORD>(LVS_REPORT), report.GetStyle() & LVS_TYPEMASK);
    EXPECT_EQ(0u, report.GetStyle() & LVS_EDITLABELS);
    EXPECT_NE(0u, report.GetStyle() & WS_VSCROLL);
    report.SetExtendedStyle(LVS_EX_GRIDLINES);
    // The whole value is compared: asking for grid lines alone must add them to the forced styles
    // without dropping one or bringing in another.
    EXPECT_EQ(static_cast<DWORD>(CReportCtrl::kForcedExStyle | LVS_EX_GRIDLINES), report.GetExtendedStyle());
}

TEST_F(ReportCtrlTest, ColumnsComeFromOneText) {
    // Semicolons part the columns and commas part heading, width and alignment. The second entry
    // gives the heading " Size" with its leading blank kept, width 80 and alignment 2, which is
    // right; the third names no width or alignment and gets 100 and left.
    ASSERT_TRUE(report.SetColumnHeader("Name,120; Size,80,2; Date"));
    ASSERT_EQ(3, report.GetColumnCount());
    struct Case {
        const char* heading;
        int width;
        int format;
    };
    const Case cases[] = {
        {"Name", 120, LVCFMT_LEFT}, {" Size", 80, LVCFMT_RIGHT}, {" Date", 100, LVCFMT_LEFT}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(cases[i].heading, report.GetHeaderText(i)) << i;
        EXPECT_EQ(cases[i].width, report.GetColumnWidth(i)) << i;
        LVCOLUMNA column = {};
        column.mask = LVCF_FMT;
        report.GetColumn(i, &column);
        EXPECT_EQ(cases[i].format, column.fmt & LVCFMT_JUSTIFYMASK) << i;
    }
    // A text of separators alone describes no column. The call reports failure, yet the three
    // earlier columns are gone afterwards.
    EXPECT_FALSE(report.SetColumnHeader(";;"));
    EXPECT_EQ(0, report.GetColumnCount());
}

TEST_F(ReportCtrlTest, SortsByEachComparatorAndCarriesWholeRows) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        std::vector<std::string> ascending;
    };
    // Each case would come out differently under another comparison. In base 16, "A" is 10 and
    // "10" is 16, so "A" comes first; "-1" sorts as a very large unsigned number, after "5"; "10%"
    // as text would come before "2". In the last case two words among the cells make the whole
    // column sort as text.
    const Case cases[] = {
        {"base 16", {"10", "A", "9", "1F"}, {"9", "A", "10", "1F"}},
        {"negative wraps", {"-1", "5", "0"}, {"0", "5", "-1"}},
        {"decimal and percent", {"10%", "2", "1.5"}, {"1.5", "2", "10%"}},
        {"dates", {"3/1/2024", "12/31/2023", "1/5/2024"}, {"12/31/2023", "1/5/2024", "3/1/2024"}},
        {"text, case counts", {"pear", "Plum", "apple", "Apple"}, {"Apple", "Plum", "apple", "pear"}},
        {"mixed falls back to text", {"zeta", "5", "alpha"}, {"5", "alpha", "zeta"}},
    };
    for (const Case& c : cases) {
        FillColumn(c.texts);
        // Drops whatever filling the list may have sent, so that exactly one message can be
        // expected from the sort.
        parent.sent.clear();
        ASSERT_TRUE(report.SortItems(0, TRUE)) << c.name;
        EXPECT_EQ(c.ascending, Column(0)) << c.name;
        for (int i = 0; i < report.GetItemCount(); ++i) {
            // Column 1 leads back to the row's place before the sort. In the first case "9" ends
            // on top with "2" beside it, and texts[2] is "9" with item data 1002, so text, second
            // column and data moved together.
            int original = atoi(report.GetItemText(i, 1));
            EXPECT_EQ(c.texts[original], Column(0)[i]) << c.name;
            EXPECT_EQ(static_cast<DWORD_PTR>(1000 + original), report.GetItemData(i)) << c.name;
        }
        ASSERT_EQ(1u, parent.sent.size()) << c.name;
        EXPECT_EQ(static_cast<UINT>(CReportCtrl::kItemSorted), parent.sent[0].message);
        EXPECT_EQ(0u, parent.sent[0].w);
        EXPECT_EQ(1, parent.sent[0].l);

        report.SortItems(0, FALSE);
        // The exact reverse can be expected because no case holds two equal values, so the order
        // of ties plays no part.
        std::vector<std::string> descending(c.ascending.rbegin(), c.ascending.rend());
        EXPECT_EQ(descending, Column(0)) << c.name;
        EXPECT_EQ(0, parent.sent.back().l);
    }
}

TEST_F(ReportCtrlTest, SeparatorRowsSortBlocksApart) {
    // The "-" row splits the list into the blocks 3, 1 and 2, 0. Each block is sorted within its
    // own place and the separator stays at index 2, giving 1, 3, -, 0, 2.
    FillColumn({"3", "1", "-", "2", "0"});
    report.SetSortSeparator("-");
    EXPECT_STREQ("-", report.GetSortSeparator());
    report.SortItems(0, TRUE);
    EXPECT_EQ((std::vector<std::string>{"1", "3", "-", "0", "2"}), Column(0));
    // Null switches the separator off, so "-" becomes an ordinary text. The column is then no
    // longer all numbers and sorts as text, where "-" comes before the digits.
    report.SetSortSeparator(nullptr);
    report.SortItems(0, TRUE);
    EXPECT_EQ((std::vector<std::string>{"-", "0", "1", "2", "3"}), Column(0));
}

TEST_F(ReportCtrlTest, HeaderClicksToggleTheDirection) {
    FillColumn({"b", "c", "a"});
    CHeaderCtrl* header = report.GetHeaderCtrl();
    ASSERT_NE(nullptr, header);
    // The clicks go to the header window itself, in its own client coordinates; the list learns of
    // them through the header.
    auto clickHeader = [&](int column) {
        CRect rect;
        header->GetItemRect(column, &rect);
        CPoint point = rect.CenterPoint();
        header->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        header->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
        PumpPending();
    };
    struct Step {
        int column;
        int sorted;
        BOOL ascending;
    };
    // A click on the sorted column flips the direction. The last step moves from an ascending
    // column 0 to column 1 and still expects ascending, so the flip applies only to the column
    // already sorted.
    const Step steps[] = {{0, 0, TRUE}, {0, 0, FALSE}, {0, 0, TRUE}, {1, 1, TRUE}};
    for (const Step& step : steps) {
        clickHeader(step.column);
        EXPECT_EQ(step.sorted, report.GetSortedColumn());
        EXPECT_EQ(step.ascending, report.IsSortAscending());
    }
    EXPECT_EQ((std::vector<std::string>{"b", "c", "a"}), Column(0)); // by row number again
    // A changed text may break the order, so no column counts as sorted any more. The next click
    // on column 1 then starts at ascending instead of flipping the ascending order it had before.
    report.SetItemText(0, 0, "z");
    EXPECT_EQ(-1, report.GetSortedColumn());
    clickHeader(1);
    EXPECT_TRUE(report.IsSortAscending());

    // Switching sorting off also refuses a direct call, not just header clicks.
    ASSERT_TRUE(report.SetSortable(FALSE));
    EXPECT_FALSE(report.IsSortable());
    EXPECT_FALSE(report.SortItems(0, TRUE));
}

TEST_F(ReportCtrlTest, CheckStylesDecideWhatAClickDoes) {
    FillColumn({"a", "b", "c"});
    report.SetCheckboxeStyle(CReportCtrl::kCheckboxSingle);
    EXPECT_NE(0u, report.GetExtendedStyle() & LVS_EX_CHECKBOXES);
    // Row 0 starts out checked so that the click on row 1 has a check to take away.
    report.SetCheck(0, TRUE);
    parent.sent.clear();

    // In single style the click moves the check from row 0 to row 1 and also selects and focuses
    // the clicked row.
    Click(CheckBoxPoint(1));
    EXPECT_FALSE(report.ExamItemStates(0, CReportCtrl::kStateChecked));
    EXPECT_TRUE(report.ExamItemStates(1, CReportCtrl::kStateChecked | CReportCtrl::kStateSelected |
                                             CReportCtrl::kStateFocused));
    // Two boxes changed but one message is expected. It names the clicked row and the mouse
    // message that caused the change.
    ASSERT_EQ(1u, parent.sent.size());
    EXPECT_EQ(static_cast<UINT>(CReportCtrl::kCheckboxChanged), parent.sent[0].message);
    EXPECT_EQ(1u, parent.sent[0].w);
    EXPECT_EQ(WM_LBUTTONDOWN, parent.sent[0].l);

    report.SetCheckboxeStyle(CReportCtrl::kCheckboxReadOnly);
    parent.sent.clear();
    // One click falls on an unchecked box and one on the checked box, so both directions are
    // tried. The check on row 1 outlives the change of style and the clicks.
    Click(CheckBoxPoint(2));
    Click(CheckBoxPoint(1));
    EXPECT_EQ(1, report.GetItemCount(CReportCtrl::kStateChecked));
    EXPECT_TRUE(report.ExamItemStates(1, CReportCtrl::kStateChecked));
    EXPECT_TRUE(parent.sent.empty());

    report.SetCheckboxeStyle(CReportCtrl::kCheckboxNormal);
    // In normal style the boxes are independent, so row 2 joins row 1 and the count becomes 2.
    Click(CheckBoxPoint(2));
    EXPECT_EQ(2, report.GetItemCount(CReportCtrl::kStateChecked));

    // The space bar never toggles a check box.
    report.SetFocus();
    // Row 0 must have the focus mark and the list the keyboard focus, because a standard list view
    // toggles the box of its focused row when the space bar is pressed.
    report.SetItemStates(0, CReportCtrl::kStateSelected | CReportCtrl::kStateFocused);
    Key(VK_SPACE);
    EXPECT_FALSE(report.ExamItemStates(0, CReportCtrl::kStateChecked));
}

TEST_F(ReportCtrlTest, SingleChoiceKeepsOnlyTheFirstCheck) {
    FillColumn({"a", "b", "c", "d"});
    report.SetCheckboxeStyle(CReportCtrl::kCheckboxNormal);
    report.SetCheck(1);
    report.SetCheck(3);
    // Rows 1 and 3 are checked when single style comes on; the check with the lower index stays
    // and the other is cleared.
    report.SetCheckboxeStyle(CReportCtrl::kCheckboxSingle);
    EXPECT_EQ(1, report.GetFirstItem(CReportCtrl::kStateChecked));
    EXPECT_EQ(1, report.GetItemCount(CReportCtrl::kStateChecked));
    // The result is 4, the number of rows in the list, although the single style leaves just one
    // check. That check is on row 0 and no longer on row 1.
    EXPECT_EQ(4, report.SetAllItemStates(CReportCtrl::kStateAll, CReportCtrl::kStateChecked));
    EXPECT_EQ(1, report.GetItemCount(CReportCtrl::kStateChecked));
    EXPECT_EQ(0, report.GetFirstItem(CReportCtrl::kStateChecked));
}

TEST_F(ReportCtrlTest, StateQueries) {
    FillColumn({"a", "b", "c", "d"});
    report.SetCheckboxeStyle(CReportCtrl::kCheckboxNormal);
    report.SetItemStates(1, CReportCtrl::kStateSelected | CReportCtrl::kStateChecked);
    report.SetItemStates(3, CReportCtrl::kStateSelected);
    // The answer also contains flags for marks a row lacks: row 1 is selected and checked but has
    // no focus, so the unfocused flag is part of the value.
    EXPECT_EQ(static_cast<DWORD>(CReportCtrl::kStateSelected | CReportCtrl::kStateChecked |
                                 CReportCtrl::kStateUnfocused),
              report.GetItemStates(1));
    // An empty mask matches nothing, even on an existing row. The full mask matches row 2, which
    // has no marks at all, but not row 9, which does not exist.
    EXPECT_FALSE(report.ExamItemStates(1, 0));
    EXPECT_TRUE(report.ExamItemStates(2, CReportCtrl::kStateAll));
    EXPECT_FALSE(report.ExamItemStates(9, CReportCtrl::kStateAll));

    struct Case {
        const char* name;
        int found;
        int expected;
    };
    // The calls run while this table is built, before the inversions below change the states. The
    // start index itself is left out: after 1 the next selected row is 3, and before 3 the last
    // one is 1. A start below -1 searches from the top, and for the last item a negative or too
    // large start searches from the end. States joined in one mask must all hold, which leaves row
    // 1 only.
    const Case cases[] = {
        {"first selected", report.GetFirstItem(CReportCtrl::kStateSelected), 1},
        {"first selected after 1", report.GetFirstItem(CReportCtrl::kStateSelected, 1), 3},
        {"start below -1", report.GetFirstItem(CReportCtrl::kStateSelected, -7), 1},
        {"last selected, negative start", report.GetLastItem(CReportCtrl::kStateSelected, -1), 3},
        {"last selected before 3", report.GetLastItem(CReportCtrl::kStateSelected, 3), 1},
        {"last selected beyond the end", report.GetLastItem(CReportCtrl::kStateSelected, 40), 3},
        {"last checked before 1", report.GetLastItem(CReportCtrl::kStateChecked, 1), -1},
        {"selected count", report.GetItemCount(CReportCtrl::kStateSelected), 2},
        {"selected and checked",
         report.GetItemCount(CReportCtrl::kStateSelected | CReportCtrl::kStateChecked), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.found) << c.name;

    // Selected rows 1 and 3 become 0 and 2.
    report.InvertItems(CReportCtrl::kInvertSelection);
    EXPECT_EQ((std::vector<int>{0, 2}), (std::vector<int>{report.GetFirstItem(CReportCtrl::kStateSelected),
                                                          report.GetLastItem(CReportCtrl::kStateSelected)}));
    // The check on row 1 becomes checks on rows 0, 2 and 3.
    report.InvertItems(CReportCtrl::kInvertCheckmark);
    EXPECT_EQ(3, report.GetItemCount(CReportCtrl::kStateChecked));

    // Returns how many rows went. Row 1 moves up to index 0 and keeps its item data, 1001.
    EXPECT_EQ(3, report.DeleteAllItems(CReportCtrl::kStateChecked));
    EXPECT_EQ((std::vector<std::string>{"b"}), Column(0));
    EXPECT_EQ(1001u, report.GetItemData(0));
}

TEST_F(ReportCtrlTest, EditingACellCommitsByTheKeys) {
    report.SetColumnHeader("Name,120;Size,80,2;Kind,80,1");
    // The texts fill the columns from the left, and the null pointer ends the list, so it must not
    // be left out.
    report.InsertItemEx(0, "movie", "12", "mp4", nullptr);
    report.InsertItemEx(1, "clip", "3", "avi", nullptr);
    report.SetEditable(TRUE);

    // A first click selects the row, a second one on a cell edits it.
    Click(CellPoint(0, 1));
    EXPECT_FALSE(report.GetEditControl()->IsWindowVisible());
    Click(CellPoint(0, 1));
    CEdit* edit = report.GetEditControl();
    ASSERT_TRUE(edit->IsWindowVisible());
    // The edit box takes its alignment from the column: Size was declared with 2, which is right,
    // and Kind below with 1, which is centred.
    EXPECT_NE(0u, edit->GetStyle() & ES_RIGHT);
    CString text;
    edit->GetWindowText(text);
    EXPECT_STREQ("12", text);
    EXPECT_EQ(edit->GetSafeHwnd(), ::GetFocus());

    parent.sent.clear();
    edit->SetWindowText("15");
    Key(VK_RETURN);
    EXPECT_FALSE(edit->IsWindowVisible());
    EXPECT_STREQ("15", report.GetItemText(0, 1));
    ASSERT_EQ(1u, parent.sent.size());
    EXPECT_EQ(static_cast<UINT>(CReportCtrl::kEditCommitted), parent.sent[0].message);
    // The message carries the row in w and the column in l, here cell (0, 1).
    EXPECT_EQ(0u, parent.sent[0].w);
    EXPECT_EQ(1, parent.sent[0].l);

    // Tab after the last column wraps to the first; Down moves to the next row.
    ASSERT_TRUE(report.StartEdit(0, 2));
    EXPECT_NE(0u, report.GetEditControl()->GetStyle() & ES_CENTER);
    Key(VK_TAB);
    report.GetEditControl()->GetWindowText(text);
    EXPECT_STREQ("movie", text);
    // The edit stays in column 0 and goes from row 0 to row 1. Selection and focus go with it, and
    // row 0 loses its selection.
    Key(VK_DOWN);
    report.GetEditControl()->GetWindowText(text);
    EXPECT_STREQ("clip", text);
    EXPECT_TRUE(report.ExamItemStates(1, CReportCtrl::kStateSelected | CReportCtrl::kStateFocused));
    EXPECT_FALSE(report.ExamItemStates(0, CReportCtrl::kStateSelected));

    // Escape keeps the cell as it was and tells nobody.
    parent.sent.clear();
    report.GetEditControl()->SetWindowText("changed");
    Key(VK_ESCAPE);
    EXPECT_FALSE(report.GetEditControl()->IsWindowVisible());
    EXPECT_STREQ("clip", report.GetItemText(1, 0));
    EXPECT_TRUE(parent.sent.empty());

    // An unchanged commit writes nothing; a non-editable control does not edit.
    ASSERT_TRUE(report.StartEdit(1, 0));
    // FALSE here means that nothing was written: the text still equals the cell's, so even a
    // request to commit changes nothing and sends no message.
    EXPECT_FALSE(report.EndEdit(TRUE));
    EXPECT_TRUE(parent.sent.empty());
    report.SetEditable(FALSE);
    EXPECT_FALSE(report.StartEdit(1, 0));
    EXPECT_FALSE(report.StartEdit(5, 0));
}

TEST_F(ReportCtrlTest, ChangesEndAnEditByCommittingIt) {
    report.SetColumnHeader("Name;Size");
    report.InsertItemEx(0, "a", "1", nullptr);
    report.InsertItemEx(1, "b", "2", nullptr);
    report.SetEditable(TRUE);
    ASSERT_TRUE(report.StartEdit(0, 1));
    report.GetEditControl()->SetWindowText("9");
    // The insertion does not mention the edited cell, yet the pending "9" must be stored there.
    // Otherwise a change to the list would lose what the user had typed.
    report.InsertItem(2, "c");
    EXPECT_STREQ("9", report.GetItemText(0, 1));

    // Deleting the edited row cancels the edit.
    ASSERT_TRUE(report.StartEdit(1, 0));
    report.GetEditControl()->SetWindowText("lost");
    parent.sent.clear();
    // There is no cell left to write to, so "lost" is dropped, no message goes out and the edit
    // box is hidden. Row "c" moves up to index 1.
    ASSERT_TRUE(report.DeleteItem(1));
    EXPECT_TRUE(parent.sent.empty());
    EXPECT_FALSE(report.GetEditControl()->IsWindowVisible());
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), Column(0));
}

TEST_F(ReportCtrlTest, ColumnColoursStayWithTheirColumns) {
    report.SetColumnHeader("A,80;B,80");
    report.InsertItemEx(0, "one", "two", nullptr);
    report.InsertItemEx(1, "three", "four", nullptr);
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    // An index of -1 stands for the whole range: here every row of column 1, and in the next line
    // every column of row 1.
    report.SetItemBkColor(-1, 1, red);
    report.SetItemTextColor(1, -1, blue);
    EXPECT_EQ(red, report.GetItemBkColor(0, 1));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), report.GetItemBkColor(0, 0));
    EXPECT_EQ(blue, report.GetItemTextColor(1, 0));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), report.GetItemTextColor(0, 0));
    // A cell outside the list gives kDefaultColor, while an existing cell without a colour of its
    // own gives the system colour. The two answers tell the cases apart.
    EXPECT_EQ(static_cast<COLORREF>(CReportCtrl::kDefaultColor), report.GetItemBkColor(0, 5));
    EXPECT_EQ(static_cast<COLORREF>(CReportCtrl::kDefaultColor), report.GetItemBkColor(7, 0));

    // A column put in at the front shifts the others by one, so the red background is now expected
    // in column 2, and the new column starts without colours.
    ASSERT_EQ(0, report.InsertColumn(0, "New", LVCFMT_LEFT, 80));
    for (int item = 0; item < 2; ++item) {
        EXPECT_EQ(::GetSysColor(COLOR_WINDOW), report.GetItemBkColor(item, 0));
        EXPECT_EQ(::GetSysColor(COLOR_WINDOW), report.GetItemBkColor(item, 1));
        EXPECT_EQ(red, report.GetItemBkColor(item, 2));
    }
    EXPECT_EQ(blue, report.GetItemTextColor(1, 2));
    // Removing column 1 shifts red back from 2 to 1. Column 2 is then out of range and gives the
    // default value again.
    ASSERT_TRUE(report.DeleteColumn(1));
    EXPECT_EQ(red, report.GetItemBkColor(0, 1));
    EXPECT_EQ(static_cast<COLORREF>(CReportCtrl::kDefaultColor), report.GetItemBkColor(0, 2));

    // The list paints the cell in the record's colour.
    report.SetItemBkColor(0, 1, RGB(0, 200, 0));
    CRect cell;
    report.GetSubItemRect(0, 1, LVIR_BOUNDS, cell);
    // Sampled 4 pixels inside the right edge, away from the left-aligned text. The second sample
    // lies 4 pixels left of the cell, in column 0, and shows that the colour does not spill over.
    EXPECT_EQ(RGB(0, 200, 0), PrintedPixel(&report, cell.right - 4, (cell.top + cell.bottom) / 2));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW),
              PrintedPixel(&report, cell.left - 4, (cell.top + cell.bottom) / 2));
}

TEST_F(ReportCtrlTest, MovedAndSwappedRowsTakeEverythingAlong) {
    FillColumn({"a", "b", "c", "d"});
    report.SetItemBkColor(0, 0, RGB(1, 2, 3));
    report.SetItemStates(0, CReportCtrl::kStateSelected);
    // The texts are already in order, so this sort moves nothing; it only gives the list a sorted
    // column for the move to cancel.
    report.SortItems(0, TRUE);
    // Target 9 is past the end and is cut to the last row, 3. The result is the row's new index.
    EXPECT_EQ(3, report.MoveTo(0, 9));
    EXPECT_EQ(-1, report.GetSortedColumn());
    EXPECT_EQ((std::vector<std::string>{"b", "c", "d", "a"}), Column(0));
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "0"}), Column(1));
    EXPECT_EQ(1000u, report.GetItemData(3));
    EXPECT_EQ(RGB(1, 2, 3), report.GetItemBkColor(3, 0));
    // The selection follows the row to index 3 and does not stay behind at index 0.
    EXPECT_TRUE(report.ExamItemStates(3, CReportCtrl::kStateSelected));
    EXPECT_FALSE(report.ExamItemStates(0, CReportCtrl::kStateSelected));

    // From b, c, d, a the last row climbs two places to index 1, giving b, a, c, d; moving it to
    // the top then restores a, b, c, d.
    EXPECT_EQ(1, report.MoveUp(3, 2));
    EXPECT_EQ(0, report.MoveToTop(1));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d"}), Column(0));
    EXPECT_EQ(-1, report.MoveDown(8));

    EXPECT_TRUE(report.SwapItems(0, 2));
    EXPECT_EQ((std::vector<std::string>{"c", "b", "a", "d"}), Column(0));
    EXPECT_EQ(1000u, report.GetItemData(2));
    EXPECT_EQ(1002u, report.GetItemData(0));
    // Index 4 is one past the last row, so the swap is refused.
    EXPECT_FALSE(report.SwapItems(0, 4));
}

TEST_F(ReportCtrlTest, FormattedTextsAndItemData) {
    report.SetColumnHeader("Value");
    report.InsertItem(0, "x");
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Each lambda
        // picks one SetItemText overload by the type of its argument.
        BOOL (*set)(CReportCtrl&);
        const char* expected;
    };
    // 4000000000 does not fit a signed 32-bit int and would show as -294967296 if treated as one.
    // Doubles lose trailing zeros unless a number of decimals is given: 2.0 gives "2", but "2.00"
    // with 2.
    const Case cases[] = {
        {"char", [](CReportCtrl& r) { return r.SetItemText(0, 0, 'Q'); }, "Q"},
        {"int", [](CReportCtrl& r) { return r.SetItemText(0, 0, -42); }, "-42"},
        {"unsigned", [](CReportCtrl& r) { return r.SetItemText(0, 0, 4000000000u); }, "4000000000"},
        {"double trimmed", [](CReportCtrl& r) { return r.SetItemText(0, 0, 1.5); }, "1.5"},
        {"double whole", [](CReportCtrl& r) { return r.SetItemText(0, 0, 2.0); }, "2"},
        {"double decimals", [](CReportCtrl& r) { return r.SetItemText(0, 0, 2.0, 2); }, "2.00"},
        {"invalid date",
         [](CReportCtrl& r) {
             // An invalid date counts as success and empties the cell. The cell still holds "2.00"
             // from the case before, so the empty text shows that a write took place.
             COleDateTime date;
             date.SetStatus(COleDateTime::invalid);
             return r.SetItemText(0, 0, date);
         },
         ""},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.set(report)) << c.name;
        EXPECT_STREQ(c.expected, report.GetItemText(0, 0)) << c.name;
    }

    // This value needs more than 32 bits, so a 64-bit build would show it being cut anywhere on
    // the way. In a 32-bit build the cast shortens it first and the comparisons still hold.
    const DWORD_PTR wide = static_cast<DWORD_PTR>(0x123456789ABCull);
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = 1;
    // The structure also serves for reading, so its text pointer is not const; the cast is needed
    // to pass a literal.
    item.pszText = const_cast<LPSTR>("y");
    item.lParam = static_cast<LPARAM>(wide);
    ASSERT_EQ(1, report.InsertItem(&item));
    EXPECT_EQ(wide, report.GetItemData(1));
    LVITEMA read = {};
    read.mask = LVIF_PARAM;
    read.iItem = 1;
    // The caller's own value must come back through the item structure as well as through
    // GetItemData.
    ASSERT_TRUE(report.GetItem(&read));
    EXPECT_EQ(static_cast<LPARAM>(wide), read.lParam);
    // The mask names the item data alone, so the null text and the zeros only fill the parameters
    // in between.
    EXPECT_TRUE(report.SetItem(1, 0, LVIF_PARAM, nullptr, 0, 0, 0, 77));
    EXPECT_EQ(77u, report.GetItemData(1));
    EXPECT_FALSE(report.SetItemData(5, 1));
    // A missing row reads as 0, which a caller cannot tell from a stored 0; the setter's FALSE
    // above is the clearer sign.
    EXPECT_EQ(0u, report.GetItemData(5));
}

TEST_F(ReportCtrlTest, HeaderImagesAndTexts) {
    report.SetColumnHeader("A;B");
    CImageList images;
    // Room is reserved but no picture is added, so the test covers the stored image index and not
    // its drawing.
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24, 2, 4));
    report.SetHeaderImageList(&images);
    EXPECT_TRUE(report.SetHeaderImage(1, 3, FALSE));
    EXPECT_EQ(3, report.GetHeaderImage(1));
    EXPECT_EQ(-1, report.GetHeaderImage(9));
    EXPECT_TRUE(report.SetHeaderText(0, "First"));
    EXPECT_STREQ("First", report.GetHeaderText(0));
    // Null is accepted and clears the heading. A missing column also reads as an empty text, so an
    // empty result does not prove that the column exists.
    EXPECT_TRUE(report.SetHeaderText(0, nullptr));
    EXPECT_STREQ("", report.GetHeaderText(0));
    EXPECT_STREQ("", report.GetHeaderText(9));
}
