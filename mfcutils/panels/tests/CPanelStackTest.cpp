/*
 * Tests a stack of pages of which one shows at a time, chosen through a combo box or by stepping.
 * The stack needs its windows before pages are added, and the list stays empty until Arrange fills
 * it with the named, enabled pages. After that a panel's enable message rebuilds the list, and
 * selecting an entry shows its panel and hides the others. The export dialog test runs the same
 * stack behind real Previous and Next buttons.
 */
#include "mfcutils/panels/CPanelStack.h"
#include "mfcutils/panels/CStackExportDialog.h"
#include "mfcutils/panels/tests/PanelTestSupport.h"
#include "platform/gtest/WineGTest.h"

#include <string>

namespace {

// Reads the entries from top to bottom, so one comparison checks both content and order.
std::vector<std::string> Entries(CComboBox& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetLBText(i, text);
        out.push_back(static_cast<LPCSTR>(text));
    }
    return out;
}

// Returns an empty string when nothing is selected. That cannot be mistaken for an entry, because
// unnamed pages are not listed.
std::string Selected(CComboBox& list) {
    int index = list.GetCurSel();
    if (index == CB_ERR)
        return "";
    CString text;
    list.GetLBText(index, text);
    return static_cast<LPCSTR>(text);
}

// Four pages in a host with a page list and a placeholder: "A", an unnamed
// one, "C" and "D", one test panel each.
class CPanelStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Make(400, 300));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(5, 5, 200, 200),
                                &host, 1));
        ASSERT_TRUE(placeholder.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 40, 310, 240), &host, 2));
        // Has to come before AddPanel, which creates each panel in the host at the placeholder's
        // rectangle.
        stack.SetWindows(&host, &list, &placeholder);
        const char* names[] = {"A", "", "C", "D"};
        for (int i = 0; i < 4; ++i)
            stack.AddPanel(&pages[i], &panels[i], names[i]);
    }
    void TearDown() override { host.DestroyWindow(); }

    CTestHost host;
    CComboBox list;
    CStatic placeholder;
    CPanelStack stack;
    CStackPanelInfo pages[4];
    CTestPanel panels[4];
};

TEST_F(CPanelStackTest, PanelsArePlacedOnThePlaceholderAndPagesFoundByExactName) {
    // Already in place although Arrange has not run: placing happens when the page is added.
    EXPECT_EQ(CRect(10, 40, 310, 240), InParent(&panels[2]));
    EXPECT_EQ(&pages[2], stack.Find("C"));
    EXPECT_EQ(nullptr, stack.Find("c"));
    EXPECT_EQ(nullptr, stack.Find(nullptr));
    EXPECT_EQ(nullptr, stack.Find("B"));
    EXPECT_STREQ("", stack.GetSelectedText(0)); // nothing listed yet
}

TEST_F(CPanelStackTest, TheListHoldsTheNamedEnabledPagesInPageOrderAndShowsTheSelectedOne) {
    stack.Arrange();
    // List positions are not page numbers: the unnamed page 1 is skipped, so entries 0, 1 and 2
    // stand for pages 0, 2 and 3.
    EXPECT_EQ((std::vector<std::string>{"A", "C", "D"}), Entries(list));
    EXPECT_EQ("A", Selected(list));
    EXPECT_TRUE(panels[0].IsWindowVisible());
    EXPECT_FALSE(panels[2].IsWindowVisible());
    EXPECT_FALSE(stack.CanPrevious());
    EXPECT_TRUE(stack.CanNext());

    // Steps through list entries, so it goes from page 0 straight to page 2.
    stack.Next();
    EXPECT_EQ("C", Selected(list));
    EXPECT_FALSE(panels[0].IsWindowVisible());
    EXPECT_TRUE(panels[2].IsWindowVisible());
    stack.Next();
    EXPECT_FALSE(stack.CanNext());
    stack.Next(); // stays on the last entry
    EXPECT_EQ("D", Selected(list));
    stack.Previous();
    EXPECT_EQ("C", Selected(list));
    // The index counts list entries: 2 is the last one, "D", and 3 lies past the end although
    // there are four pages.
    EXPECT_STREQ("D", stack.GetSelectedText(2));
    EXPECT_STREQ("", stack.GetSelectedText(3));
}

TEST_F(CPanelStackTest, ADisabledPageLeavesTheListAndComesBackAtItsPlace) {
    stack.Arrange();
    // SetCurSel sends no selection message to the parent, so Select has to be called to make the
    // panels follow.
    list.SetCurSel(1); // "C"
    stack.Select();

    panels[2].SetEnable(false); // the stack re-builds the list on the page's message
    EXPECT_EQ((std::vector<std::string>{"A", "D"}), Entries(list));
    // The selected page has left the list, so the selection falls back to the first entry and its
    // panel is shown.
    EXPECT_EQ("A", Selected(list));
    EXPECT_TRUE(panels[0].IsWindowVisible());
    EXPECT_FALSE(panels[2].IsWindowVisible());

    panels[0].SetEnable(false);
    EXPECT_EQ((std::vector<std::string>{"D"}), Entries(list));
    panels[2].SetEnable(true);
    // The returning page goes in front of "D", in page order, and is not added at the end.
    EXPECT_EQ((std::vector<std::string>{"C", "D"}), Entries(list));
    panels[0].SetEnable(true);
    EXPECT_EQ((std::vector<std::string>{"A", "C", "D"}), Entries(list));
    panels[1].SetEnable(false); // never listed: nothing changes
    panels[1].SetEnable(true);
    EXPECT_EQ((std::vector<std::string>{"A", "C", "D"}), Entries(list));

    panels[3].SetEnable(false);
    panels[2].SetEnable(false);
    panels[0].SetEnable(false);
    // With every named page disabled there is nothing to step to, though the unnamed page is still
    // enabled.
    EXPECT_TRUE(Entries(list).empty());
    EXPECT_FALSE(stack.CanPrevious());
    EXPECT_FALSE(stack.CanNext());
}

TEST(CPanelStack, WithoutAListNothingIsListedOrSelected) {
    CPanelStack stack;
    // No window and no page was ever given, so these calls must return without touching a list.
    stack.Arrange();
    stack.Select();
    stack.Next();
    EXPECT_FALSE(stack.CanPrevious());
    EXPECT_FALSE(stack.CanNext());
    EXPECT_STREQ("", stack.GetSelectedText(0));
}

// An export dialog with a given number of pages.
class CTestExportDialog : public CStackExportDialog {
public:
    explicit CTestExportDialog(int count) : CStackExportDialog(nullptr), mCount(count) {}
    // The tests never call this themselves; the dialog does, so the page count is fixed in the
    // constructor. It may be 2 at most, the size of the arrays.
    void SetupPanels() override {
        const char* names[] = {"PSP", "MPEG Audio Decoder"};
        for (int i = 0; i < mCount; ++i)
            mStack.AddPanel(&mPages[i], &mPanels[i], names[i]);
    }
    int mCount;
    CStackPanelInfo mPages[2];
    CTestPanel mPanels[2];
};

TEST(CStackExportDialog, PreviousAndNextShowOnlyWithMoreThanOnePage) {
    struct {
        int pages;
        bool shown;
    } cases[] = {{1, false}, {2, true}};
    for (auto& c : cases) {
        CTestExportDialog dialog(c.pages);
        // Create makes a modeless dialog and returns, so the test goes on without a message loop.
        ASSERT_TRUE(dialog.Create(CStackExportDialog::kTemplateId, nullptr));
        // Needed for the checks below, since IsWindowVisible is false for controls in a hidden
        // dialog.
        dialog.ShowWindow(SW_SHOW);
        EXPECT_EQ(c.shown, dialog.GetPreviousButton().IsWindowVisible() != FALSE) << c.pages;
        EXPECT_EQ(c.shown, dialog.GetNextButton().IsWindowVisible() != FALSE) << c.pages;
        EXPECT_EQ(c.pages, dialog.GetPageList().GetCount());
        EXPECT_TRUE(dialog.mPanels[0].IsWindowVisible());
        if (c.pages == 2) {
            // On the first of two pages only Next is enabled; after one step the two buttons have
            // changed places.
            EXPECT_FALSE(dialog.GetPreviousButton().IsWindowEnabled());
            EXPECT_TRUE(dialog.GetNextButton().IsWindowEnabled());
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CStackExportDialog::kNextId, BN_CLICKED),
                               reinterpret_cast<LPARAM>(dialog.GetNextButton().GetSafeHwnd()));
            EXPECT_EQ("MPEG Audio Decoder", Selected(dialog.GetPageList()));
            EXPECT_TRUE(dialog.mPanels[1].IsWindowVisible());
            EXPECT_FALSE(dialog.mPanels[0].IsWindowVisible());
            EXPECT_TRUE(dialog.GetPreviousButton().IsWindowEnabled());
            EXPECT_FALSE(dialog.GetNextButton().IsWindowEnabled());
        }
        // Removes the window before the dialog object goes at the end of this turn of the loop.
        dialog.DestroyWindow();
    }
}

} // namespace
