/*
 * Tests how sections are stacked, opened, summed up and hidden, from a click or a child's
 * broadcast through to window rectangles and the size requested from the host. The fixture builds
 * a container with two closed sections and measures one header, and the expected positions are
 * worked out from that height. Gaps are fixed: 2 pixels between sections, 3 between children, 4 at
 * the left of and below the children. The last two tests use managers without a container, one on
 * a dialog and one with no host at all.
 */
#include "mfcutils/panels/CContainerPanel.h"
#include "mfcutils/panels/CExpandPanel.h"
#include "mfcutils/panels/CObjectPanel.h"
#include "mfcutils/panels/tests/PanelTestSupport.h"
#include "mfcutils/panels/tests/SampleDocument.h"
#include "platform/gtest/WineGTest.h"

namespace {

class CSampleObjectPanel : public CObjectPanel {
public:
    CSampleObjectPanel() : CObjectPanel(IDD_TEST_PANEL, nullptr) {}
    void SetupController() override {}
};

// A container over a 400 x 600 host with two sections: "Convert File:" with
// two panels and "Output Directory:" with an object panel.
class CPanelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Make(400, 600));
        // The container needs its window before AddPanel, since sections and panels are created
        // inside it; it is shown because IsWindowVisible is false for a child of a hidden parent.
        ASSERT_TRUE(container.CreateInWindow(&host));
        container.ShowWindow(SW_SHOW);
        container.AddListener(&listener);
        objectPanel.SetController(&controller);
        container.AddPanel(&first, &item, "Convert File:");
        // Adds a second child to a section that AddPanel has already set up with its first one.
        container.AttachChildPanel(&first, &tall);
        container.AddPanel(&second, &objectPanel, "Output Directory:");
        objectPanel.SetObject(&document);
        container.Arrange();
        // Measured once the sections exist, so that the tests depend on no fixed header height.
        header = first.GetHeaderBottom();
    }
    // Destroying the host also destroys its child windows, while the C++ panel objects are still
    // alive.
    void TearDown() override { host.DestroyWindow(); }
    CString Header(CExpandPanel& section) {
        CString text;
        section.GetHeader().GetWindowText(text);
        return text;
    }
    void Click(CExpandPanel& section) {
        // Sends the notification a button gives its parent: id in the low word, code in the high
        // word, handle in lParam. SendMessage returns after the handler has run, so callers can
        // check the layout at once. The button itself gets no mouse input, so a check state seen
        // later was set by code.
        section.SendMessage(WM_COMMAND, MAKEWPARAM(CExpandPanel::kExpanderId, BN_CLICKED),
                            reinterpret_cast<LPARAM>(section.GetExpander().GetSafeHwnd()));
    }
    CRect LastRequest() { return listener.requested; }

    CTestHost host;
    CContainerPanel container{nullptr};
    CExpandPanel first{nullptr};
    CExpandPanel second{nullptr};
    CTestPanel item;
    CTestPanel tall{IDD_TEST_TALL_PANEL};
    CSampleObjectPanel objectPanel;
    CSampleController controller;
    CSampleDocument document;
    // Keeps the size the container asked for, which lives only for the broadcast.
    class CSizeListener : public CRecordingListener {
    public:
        bool ListenToMessage(LONG message, void* p, void* q) override {
            if (message == CPanel::kPanelRequestSize)
                requested = *static_cast<CRect*>(q);
            return CRecordingListener::ListenToMessage(message, p, q);
        }
        // Starts at -1 so that a request that never came cannot pass for a real size.
        CRect requested{-1, -1, -1, -1};
    } listener;
    int header = 0;
};

TEST_F(CPanelManagerTest, ClosedSectionsStackAsHeadersAcrossTheHostAndTheContainerAsksForTheirHeight) {
    ASSERT_GT(header, 0);
    EXPECT_FALSE(first.IsExpanded());
    EXPECT_FALSE(second.IsExpanded());
    EXPECT_EQ(CRect(0, 0, 400, header), InParent(&first));
    // With a header of 20 the first section covers 0 to 20 and the second 22 to 42, so the
    // container asks for a height of 42.
    EXPECT_EQ(CRect(0, header + 2, 400, 2 * header + 2), InParent(&second));
    EXPECT_TRUE(first.IsWindowVisible());
    EXPECT_FALSE(item.IsWindowVisible());
    EXPECT_EQ(CRect(0, 0, 400, 2 * header + 2), LastRequest());
    EXPECT_EQ(static_cast<void*>(&container), listener.heard.back().p);
}

TEST_F(CPanelManagerTest, OpeningASectionClosesTheOthersAndStacksItsChildren) {
    Click(first);
    EXPECT_TRUE(first.IsExpanded());
    EXPECT_EQ(1, first.GetExpander().GetCheck());
    const CRect& shortPanel = item.GetNativeRect();
    const CRect& tallPanel = tall.GetNativeRect();
    // Children start right under the header, 4 pixels in, each at its natural size. With a header
    // of 20 and heights of 30 and 50, item covers 20 to 50, tall 53 to 103, the section ends at
    // 107 and the next one starts at 109.
    EXPECT_EQ(CRect(4, header, 4 + shortPanel.Width(), header + shortPanel.Height()), InParent(&item));
    EXPECT_EQ(CRect(4, header + shortPanel.Height() + 3, 4 + tallPanel.Width(),
                    header + shortPanel.Height() + 3 + tallPanel.Height()),
              InParent(&tall));
    EXPECT_TRUE(item.IsWindowVisible());
    int open = header + shortPanel.Height() + 3 + tallPanel.Height() + 4;
    EXPECT_EQ(CRect(0, 0, 400, open), InParent(&first));
    EXPECT_EQ(open + 2, InParent(&second).top);

    // Opening the second section must also close the first, hide its children and clear its check
    // mark, so that the header and the button agree.
    Click(second);
    EXPECT_FALSE(first.IsExpanded());
    EXPECT_TRUE(second.IsExpanded());
    EXPECT_FALSE(item.IsWindowVisible());
    EXPECT_EQ(0, first.GetExpander().GetCheck());
    EXPECT_EQ(CRect(0, 0, 400, header), InParent(&first));

    Click(second); // closing the open one leaves all closed
    EXPECT_FALSE(second.IsExpanded());
    EXPECT_EQ(CRect(0, 0, 400, 2 * header + 2), LastRequest());

    // Opened again so that the expand message below has an open section to close.
    first.Expand();
    CTestPanel stranger;
    first.Broadcast(CPanel::kPanelExpand, &stranger, nullptr); // not a section: every one closes
    EXPECT_FALSE(first.IsExpanded());
    EXPECT_FALSE(second.IsExpanded());
}

TEST_F(CPanelManagerTest, AClosedHeaderSumsUpTheEnabledChildrenAndTurnsRedForAnInvalidOne) {
    item.mSummary = "clip.avi";
    tall.mSummary = "4:3";
    document.mName = "C:\\Out";
    // The summaries and the name were written straight into fields, which broadcasts nothing, so
    // the headers have to be refreshed by hand.
    container.GetManager().UpdateText();
    EXPECT_STREQ("Convert File: clip.avi, 4:3", Header(first));
    EXPECT_EQ(CExpandPanel::kValidColor, first.GetHeader().GetTextColor());
    EXPECT_STREQ("Output Directory: C:\\Out", Header(second));

    tall.mValid = false;
    // An empty summary is left out together with its comma: "4:3" alone, not ", 4:3".
    item.mSummary = "";
    first.ShowText();
    EXPECT_STREQ("Convert File: 4:3", Header(first));
    EXPECT_EQ(CExpandPanel::kInvalidColor, first.GetHeader().GetTextColor());

    tall.mSummary = "";
    first.ShowText();
    EXPECT_STREQ("Convert File: ", Header(first)); // the title and a blank

    // tall is still invalid here, yet the open header goes back to the valid colour: the warning
    // belongs to the closed summary, not to the title.
    first.Expand();
    EXPECT_STREQ("Convert File:", Header(first));
    EXPECT_EQ(CExpandPanel::kValidColor, first.GetHeader().GetTextColor());

    // An open section shows no summary, so it passes no text change on.
    listener.heard.clear();
    // Listens to the sections themselves, because the test is about what a section passes on from
    // its children.
    CRecordingListener sectionListener;
    first.AddListener(&sectionListener);
    item.Broadcast(CPanel::kPanelTextChanged, nullptr, nullptr);
    EXPECT_EQ(0, sectionListener.Count(CPanel::kPanelTextChanged));
    second.AddListener(&sectionListener);
    // The second section is closed, so the rename travels from the document through the controller
    // and the object panel to the section, which renews its header and passes on exactly one
    // message.
    document.SetName("D:\\New");
    EXPECT_EQ(1, sectionListener.Count(CPanel::kPanelTextChanged));
    EXPECT_STREQ("Output Directory: D:\\New", Header(second));
}

TEST_F(CPanelManagerTest, ASectionWithoutEnabledChildrenTakesNoSpaceAndComesBackInPlace) {
    item.SetEnable(false);
    // The section stays as long as one child is enabled; with this last one gone it is hidden, and
    // the second section moves up to 0 without leaving the 2-pixel gap.
    tall.SetEnable(false);
    EXPECT_FALSE(first.IsWindowVisible());
    EXPECT_EQ(CRect(0, 0, 400, header), InParent(&second));
    EXPECT_EQ(CRect(0, 0, 400, header), LastRequest());

    // One enabled child is enough to bring the section back, above the second one as before.
    tall.SetEnable(true);
    EXPECT_TRUE(first.IsWindowVisible());
    EXPECT_EQ(CRect(0, 0, 400, header), InParent(&first));
    EXPECT_EQ(header + 2, InParent(&second).top);
}

TEST_F(CPanelManagerTest, WithLiveArrangeOffEnableChangesWaitUntilItIsOnAgain) {
    container.SetLiveArrange(false);
    objectPanel.SetAutoShow(true);
    // Existing sections keep their places until live arranging is back on. The panel then goes
    // off, on and off again, and only its last state counts.
    objectPanel.SetObject(nullptr); // disabled: its section would go
    EXPECT_TRUE(second.IsWindowVisible());
    objectPanel.SetObject(&document);
    objectPanel.SetObject(nullptr);
    EXPECT_TRUE(second.IsWindowVisible());
    // Switching it on lays the sections out at once, with no call to Arrange. Only the first
    // header is left, so the requested height is one header.
    container.SetLiveArrange(true);
    EXPECT_FALSE(second.IsWindowVisible());
    EXPECT_EQ(CRect(0, 0, 400, header), LastRequest());
}

TEST_F(CPanelManagerTest, ADisabledChildOfAnOpenSectionMakesRoomButTheSectionNeverNarrows) {
    first.Expand();
    int width = first.GetNativeRect().Width();
    int before = InParent(&first).Height();
    item.SetEnable(false);
    EXPECT_FALSE(item.IsWindowVisible());
    EXPECT_EQ(header, InParent(&tall).top);
    // The hidden child gives back its height and the gap below it: for a 30-pixel item the section
    // shrinks by 33, say from 107 to 74.
    EXPECT_EQ(before - item.GetNativeRect().Height() - 3, InParent(&first).Height());
    // Leaves item as the only enabled child; the width measured with both children must still
    // stand.
    tall.SetEnable(false);
    item.SetEnable(true);
    EXPECT_EQ(width, first.GetNativeRect().Width());
}

TEST_F(CPanelManagerTest, SeparatorsLieInTheTwoPixelsAboveEachShownSection) {
    HDC screen = ::GetDC(nullptr);
    CDC memory;
    memory.Attach(::CreateCompatibleDC(screen));
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and one
    // compatible with it would keep no colours.
    HBITMAP canvas = ::CreateCompatibleBitmap(screen, 400, 100);
    HGDIOBJ previous = memory.SelectObject(canvas);
    CRect all(0, 0, 400, 100);
    // Black marks what Paint leaves alone, as both separator rows have other colours.
    memory.FillSolidRect(&all, RGB(0, 0, 0));
    container.GetManager().Paint(&memory);
    int top = InParent(&second).top;
    // With the second section at 22, row 20 has the separator colour and row 21 is white. The
    // columns 10 and 390 lie near both ends of the 400-pixel width.
    EXPECT_EQ(CPanelManager::kSeparatorColor, memory.GetPixel(10, top - 2));
    EXPECT_EQ(RGB(255, 255, 255), memory.GetPixel(390, top - 1));
    EXPECT_EQ(RGB(0, 0, 0), memory.GetPixel(10, top)); // the section itself is not painted over
    // A bitmap cannot be deleted while it is selected, so the old one goes back first. Detach then
    // gives up the DC handle, so the CDC destructor does not delete it a second time.
    memory.SelectObject(previous);
    ::DeleteObject(canvas);
    ::DeleteDC(memory.Detach());
    ::ReleaseDC(nullptr, screen);
}

TEST_F(CPanelManagerTest, AFailedValidationOpensTheObjectPanelsSectionAndClosesTheOthers) {
    // Opens the other section first, so the test also sees it close when the object panel's expand
    // message arrives.
    first.Expand();
    document.mSize = -1;
    document.Validate(true);
    EXPECT_TRUE(second.IsExpanded());
    EXPECT_FALSE(first.IsExpanded());
    EXPECT_TRUE(objectPanel.IsWindowVisible());
}

TEST(CDialogPanelManager, SectionsFollowTheDialogsControlsAndTheDialogFitsTheLastOne) {
    CTestHost dialog;
    ASSERT_TRUE(dialog.Make(300, 50, "Dialog host"));
    CDialogPanelManager manager;
    manager.SetParent(&dialog);
    // The top line is the dialog's client height when it became the parent, so sections start
    // below the existing controls.
    EXPECT_EQ(50, manager.GetTopLine());
    CExpandPanel section(nullptr);
    CTestPanel panel;
    manager.AddPanel(&section, &panel, "Options");
    manager.Arrange();
    int header = section.GetHeaderBottom();
    EXPECT_EQ(CRect(0, 50, 300, 50 + header), InParent(&section));
    // The dialog grows to the end of the last section: 50 plus a header of 20 gives 70.
    EXPECT_EQ(CRect(0, 0, 300, 50 + header), dialog.Client());

    section.Expand();
    EXPECT_EQ(50 + section.GetNativeRect().Height(), dialog.Client().Height());
    // Done by hand because dialog is declared first and would go last, after the section and panel
    // whose windows lie in it.
    dialog.DestroyWindow();
}

TEST(CPanelManager, WithoutAHostNothingIsAdded) {
    CWindowPanelManager manager;
    CExpandPanel section(nullptr);
    CTestPanel panel;
    // With no parent set, AddPanel neither records the section nor creates a window for it or its
    // panel.
    manager.AddPanel(&section, &panel, "Lost");
    manager.Arrange();
    EXPECT_EQ(0, manager.GetSectionCount());
    EXPECT_EQ(nullptr, section.GetSafeHwnd());
    EXPECT_EQ(nullptr, panel.GetSafeHwnd());
}

} // namespace
