/*
 * Checks the wrappers of the common controls, the frame window with its bars, image lists and
 * COleDateTime against real windows. The fixture supplies a visible parent, in which tests create
 * their controls directly. The bar tests instead build a CBarFrame, whose OnCreate sets up a tool
 * bar in a rebar, a status bar and a client pane, and then drive it by sent messages or by moving
 * the mouse. Helper functions read what is really on the screen, which can differ from what the
 * wrappers have stored.
 */
#include "platform/gtest/WineGTest.h"

#include "MessagePump.h"
#include "TestResources.h"
#include "platform/mfc/afxcmn.h"
#include "platform/mfc/afxdisp.h"
#include "platform/mfc/afxext.h"

#include <string>

namespace {

// A value whose upper half a 32-bit store would lose.
const DWORD_PTR kWideData = static_cast<DWORD_PTR>(0x123456789ABCull);

// Owns the parent window of the child controls. The control objects are locals of the tests, so
// they go out of scope before TearDown destroys the parent.
class ControlsTest : public ::testing::Test {
protected:
    // Registers the window classes once for the whole suite; creating a list, tree or rebar fails
    // while its class is unknown.
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_COOL_CLASSES | ICC_INTERNET_CLASSES};
        InitCommonControlsEx(&icc);
    }
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "Controls", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300),
                                    nullptr, 0));
    }
    void TearDown() override { parent.DestroyWindow(); }

    CWnd parent;
};

} // namespace

TEST_F(ControlsTest, ItemDataKeepsAWholePointer) {
    CRect r(0, 0, 200, 100);
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, r, &parent, 1));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    ASSERT_EQ(0, list.InsertItem(0, "row"));
    EXPECT_TRUE(list.SetItemData(0, kWideData));

    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, r, &parent, 2));
    // AddString returns the index of the new item, which is 0 here because the box was empty. The
    // later GetItemData(0) relies on that.
    combo.SetItemData(combo.AddString("item"), kWideData);

    CListBox box;
    ASSERT_TRUE(box.Create(WS_CHILD, r, &parent, 3));
    box.SetItemData(box.AddString("item"), kWideData);

    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD, r, &parent, 4));
    HTREEITEM item = tree.InsertItem("node");
    EXPECT_TRUE(tree.SetItemData(item, kWideData));

    struct Case {
        const char* control;
        DWORD_PTR data;
    };
    const Case cases[] = {{"list", list.GetItemData(0)},
                          {"combo", combo.GetItemData(0)},
                          {"list box", box.GetItemData(0)},
                          {"tree", tree.GetItemData(item)}};
    for (const Case& c : cases)
        EXPECT_EQ(kWideData, c.data) << c.control;
}

TEST_F(ControlsTest, LongItemTextsComeBackWhole) {
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 200, 100), &parent, 1));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    list.InsertColumn(1, "Path", LVCFMT_LEFT, 100);
    // Comes to 3 + 700 + 9 = 712 characters, well beyond MAX_PATH, so reading it back through one
    // buffer of that size would cut it off.
    CString path = "Z:\\" + CString('d', 700) + "\\file.mp4";
    list.InsertItem(0, "row");
    list.SetItemText(0, 1, path);
    EXPECT_EQ(path, list.GetItemText(0, 1));
    EXPECT_STREQ("row", list.GetItemText(0, 0));
    // Row 5 doesn't exist, and asking for its text gives an empty string instead of an error.
    EXPECT_STREQ("", list.GetItemText(5, 0));

    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD, CRect(0, 0, 200, 100), &parent, 2));
    HTREEITEM root = tree.InsertItem(path);
    HTREEITEM child = tree.InsertItem("child", root);
    EXPECT_EQ(path, tree.GetItemText(root));
    EXPECT_EQ(root, tree.GetParentItem(child));
    EXPECT_TRUE(tree.ItemHasChildren(root));

    POSITION pos = list.GetFirstSelectedItemPosition();
    EXPECT_EQ(nullptr, pos);
    list.InsertItem(1, "second");
    // The second flag is the mask that says which state bits may change, the first gives their new
    // values.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    pos = list.GetFirstSelectedItemPosition();
    ASSERT_NE(nullptr, pos);
    // Returns the item for the current position and moves pos on, which becomes null after the
    // last selected item.
    EXPECT_EQ(1, list.GetNextSelectedItem(pos));
    EXPECT_EQ(nullptr, pos);
}

namespace {

// Counts its paintings and keeps the last item state. Windows sends WM_DRAWITEM to the parent, so
// DrawItem runs only if the parent passes the message back to the button.
class COwnerButton : public CButton {
public:
    int drawn = 0;
    UINT lastState = 0;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override {
        ++drawn;
        lastState = lpDrawItemStruct->itemState;
    }
};

} // namespace

TEST_F(ControlsTest, OwnerDrawnButtonsDrawThemselves) {
    COwnerButton button;
    ASSERT_TRUE(
        button.Create("owner", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 90, 40), &parent, 5));
    button.Invalidate();
    // Paints at once. No message loop runs in this test, so an invalidated button would otherwise
    // stay unpainted.
    button.UpdateWindow();
    EXPECT_GT(button.drawn, 0);
    int before = button.drawn;
    // Disabling makes the button repaint, and the new state has to arrive in the drawing
    // structure.
    button.EnableWindow(FALSE);
    button.UpdateWindow();
    EXPECT_GT(button.drawn, before);
    EXPECT_TRUE(button.lastState & ODS_DISABLED);
}

namespace {

// Each id serves twice: as the string giving the pane its first text, and as the command id under
// which its update handler is found.
const UINT kIndicators[] = {IDS_PANE_NAME, IDS_PANE_TYPE};

// A frame with all its bars, whose message map handles one command and updates one status pane.
// Commands without an entry there, such as ID_CMD_UNHANDLED, count as having no handler.
class CBarFrame : public CFrameWnd {
public:
    CStatusBar status;
    CToolBar tools;
    CReBar rebar;
    CWnd pane;
    BOOL enableHandled = FALSE;

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpcs) {
        // The base class goes first. Any -1 from here on makes the creation of the frame fail,
        // which the tests see as a false result of Create.
        if (CFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        if (!tools.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP) ||
            !tools.LoadToolBar(IDR_TESTTOOLBAR))
            return -1;
        // AddBar puts the tool bar into the rebar, so the rebar and not the frame becomes its
        // parent window. The tool bar has to exist with its buttons by then.
        if (!rebar.Create(this) || !rebar.AddBar(&tools))
            return -1;
        if (!status.Create(this) || !status.SetIndicators(kIndicators, 2))
            return -1;
        // Lets the first pane take the width that the others leave.
        status.SetPaneInfo(0, IDS_PANE_NAME, SBPS_STRETCH, 0);
        // The id marks this window as the client area, so the empty rectangle doesn't matter:
        // RecalcLayout gives it the space between the bars.
        if (!pane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                         AFX_IDW_PANE_FIRST))
            return -1;
        return 0;
    }
    // Does nothing, but its entry in the message map makes the command count as handled.
    afx_msg void OnHandled() {}
    afx_msg void OnUpdateHandled(CCmdUI* pCmdUI) { pCmdUI->Enable(enableHandled); }
    afx_msg void OnUpdateType(CCmdUI* pCmdUI) { pCmdUI->SetText("Type: MP4"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBarFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(ID_CMD_HANDLED, OnHandled)
ON_UPDATE_COMMAND_UI(ID_CMD_HANDLED, OnUpdateHandled)
ON_UPDATE_COMMAND_UI(IDS_PANE_TYPE, OnUpdateType)
END_MESSAGE_MAP()

} // namespace

TEST_F(ControlsTest, BarsTakeTheirEdgesAndFollowTheCommandUserInterface) {
    // Must be on the heap: a frame window deletes itself once its window is destroyed, so
    // DestroyWindow at the end also frees it.
    CBarFrame* frame = new CBarFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 400)));
    frame->ShowWindow(SW_SHOW);
    frame->RecalcLayout();

    // The tool bar came from its resource: three buttons and a separator.
    ASSERT_EQ(4, frame->tools.GetCount());
    EXPECT_EQ(static_cast<UINT>(ID_CMD_HANDLED), frame->tools.GetItemID(0));
    // A separator takes up an index but has the command id 0, which is why the next button is at
    // index 2.
    EXPECT_EQ(0u, frame->tools.GetItemID(1));
    EXPECT_EQ(2, frame->tools.CommandToIndex(ID_CMD_DISABLED));
    EXPECT_EQ(frame->rebar.m_hWnd, ::GetParent(frame->tools.m_hWnd));

    // The client window fills what the rebar and the status bar leave.
    CRect client, rebar, status, pane;
    frame->GetClientRect(&client);
    frame->rebar.GetWindowRect(&rebar);
    frame->status.GetWindowRect(&status);
    frame->pane.GetWindowRect(&pane);
    // Window rectangles come in screen coordinates; they are converted to compare them with the
    // client rectangle, whose top is 0.
    frame->ScreenToClient(&rebar);
    frame->ScreenToClient(&status);
    frame->ScreenToClient(&pane);
    EXPECT_EQ(0, rebar.top);
    EXPECT_EQ(client.bottom, status.bottom);
    EXPECT_EQ(rebar.bottom, pane.top);
    EXPECT_EQ(status.top, pane.bottom);
    EXPECT_EQ(client.Width(), pane.Width());

    // Idle-time updates: tool buttons and panes follow their handlers.
    EXPECT_STREQ("Type: ###########", frame->status.GetPaneText(1));
    // Stands in for the idle loop, which doesn't run here. The first TRUE disables commands
    // without a handler, the last one reaches windows at any depth, as the tool bar lies inside
    // the rebar.
    frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
    EXPECT_FALSE(frame->tools.SendMessage(TB_ISBUTTONENABLED, ID_CMD_HANDLED));
    EXPECT_FALSE(frame->tools.SendMessage(TB_ISBUTTONENABLED, ID_CMD_UNHANDLED));
    EXPECT_STREQ("Type: MP4", frame->status.GetPaneText(1));
    frame->enableHandled = TRUE;
    frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
    EXPECT_TRUE(frame->tools.SendMessage(TB_ISBUTTONENABLED, ID_CMD_HANDLED));

    // Tool tips of the buttons come from the second part of the command's string.
    NMTTDISPINFOA tip = {};
    tip.hdr.hwndFrom = frame->tools.m_hWnd;
    tip.hdr.idFrom = ID_CMD_HANDLED;
    tip.hdr.code = TTN_NEEDTEXTA;
    frame->SendMessage(WM_NOTIFY, ID_CMD_HANDLED, reinterpret_cast<LPARAM>(&tip));
    EXPECT_STREQ("Handled", tip.lpszText);
    tip.hdr.idFrom = ID_CMD_DISABLED; // a command without a string
    frame->SendMessage(WM_NOTIFY, ID_CMD_DISABLED, reinterpret_cast<LPARAM>(&tip));
    EXPECT_STREQ("", tip.lpszText);

    // Without a separator pane the bar shows no message text.
    frame->SetMessageText("prompt");
    EXPECT_STREQ("File Name", frame->status.GetPaneText(0));
    frame->status.SetPaneText(0, "clip.avi");
    EXPECT_STREQ("clip.avi", frame->status.GetPaneText(0));
    char shown[64] = "";
    // Asks the control itself, since GetPaneText may answer from the text the wrapper keeps.
    frame->status.SendMessage(SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(shown));
    EXPECT_STREQ("clip.avi", shown);
    frame->DestroyWindow();
}

namespace {

// The visible tool tip of this thread and its text.
std::string ShownTip() {
    // Carries the result through the enumeration. The callback has to be static to fit the Windows
    // function, so it gets the object's address as its parameter.
    struct SSearch {
        std::string text;
        static BOOL CALLBACK Visit(HWND window, LPARAM param) {
            char name[64] = "";
            GetClassNameA(window, name, sizeof name);
            if (lstrcmpiA(name, TOOLTIPS_CLASSA) != 0 || !IsWindowVisible(window))
                return TRUE;
            char text[256] = "";
            SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
            reinterpret_cast<SSearch*>(param)->text = text;
            // Stops at the first visible tip. When none is found, the text stays empty, which the
            // tests read as no tip.
            return FALSE;
        }
    } search;
    EnumThreadWindows(GetCurrentThreadId(), SSearch::Visit, reinterpret_cast<LPARAM>(&search));
    return search.text;
}

// Reads what the pane displays at the moment. While a prompt covers the pane, this differs from
// GetPaneText. The text must fit into 256 bytes.
std::string ShownPane(CStatusBar& bar, int pane) {
    char text[256] = "";
    bar.SendMessage(SB_GETTEXTA, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(text));
    return text;
}

// Puts the mouse on a point of a window, as a user moves it there.
void MoveMouse(CWnd& window, CPoint point) {
    // Changes only the local copy, as the point is passed by value.
    window.ClientToScreen(&point);
    SetCursorPos(point.x, point.y);
    window.PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
}

} // namespace

TEST_F(ControlsTest, ToolBarButtonsShowTheirTipAndTheirPromptWhileTheMouseIsOverThem) {
    CBarFrame* frame = new CBarFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 400)));
    frame->ShowWindow(SW_SHOW);
    frame->RecalcLayout();
    CToolBar& tools = frame->tools;
    // The first flag turns on the tips, the second shows the command's prompt in the status bar
    // along with them.
    tools.SetBarStyle(tools.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    EXPECT_TRUE(tools.AreToolTipsEnabled());

    // Buttons are their commands' tools; a separator and the space after the buttons are none.
    CRect button, separator, last;
    tools.GetItemRect(0, &button);
    tools.GetItemRect(1, &separator);
    tools.GetItemRect(3, &last);
    struct {
        CPoint point;
        LONG_PTR id;
    } const hits[] = {{button.CenterPoint(), ID_CMD_HANDLED},
                      {separator.CenterPoint(), -1},
                      {CPoint(last.right + 20, last.top + 2), -1},
                      {last.CenterPoint(), ID_CMD_UNHANDLED}};
    for (const auto& hit : hits) {
        TTTOOLINFOA info = {};
        // The result is the command id, or -1 when no tool lies there. The structure is checked
        // only for hits.
        EXPECT_EQ(hit.id, tools.OnToolHitTest(hit.point, &info)) << hit.point.x;
        if (hit.id > 0) {
            EXPECT_EQ(tools.m_hWnd, info.hwnd);
            EXPECT_EQ(static_cast<UINT_PTR>(hit.id), info.uId);
            EXPECT_TRUE(PtInRect(&info.rect, hit.point));
        }
    }

    // The pane keeps its own text under the prompt and shows it again after.
    frame->status.SetPaneText(0, "clip.avi");
    MoveMouse(tools, button.CenterPoint());
    EXPECT_TRUE(PumpUntil([&] { return ShownTip() == "Handled"; })) << ShownTip();
    // The prompt is the first part of the command's string, while the tip shows the second.
    EXPECT_EQ("Runs the handled command", ShownPane(frame->status, 0));
    EXPECT_STREQ("clip.avi", frame->status.GetPaneText(0));
    // Stored but not shown yet: the prompt stays visible, and this text appears only when the
    // mouse leaves the tool bar.
    frame->status.SetPaneText(0, "other.avi"); // an idle update meanwhile
    EXPECT_EQ("Runs the handled command", ShownPane(frame->status, 0));

    // A button without a string has an empty prompt and no tip.
    MoveMouse(tools, last.CenterPoint());
    EXPECT_TRUE(PumpUntil([&] { return ShownPane(frame->status, 0).empty(); }));
    // The condition is never true, so the messages are pumped for the full time and a wrong tip
    // would get its chance to appear.
    PumpUntil([] { return false; }, 800);
    EXPECT_EQ("", ShownTip());

    CRect client;
    frame->pane.GetClientRect(&client);
    MoveMouse(frame->pane, client.CenterPoint());
    EXPECT_TRUE(PumpUntil([&] { return ShownPane(frame->status, 0) == "other.avi"; }))
        << ShownPane(frame->status, 0);
    EXPECT_TRUE(PumpUntil([&] { return ShownTip().empty(); }));
    frame->DestroyWindow();
}

TEST_F(ControlsTest, ImageListsCutBitmapResources) {
    CImageList images;
    ASSERT_TRUE(images.Create(IDR_TESTTOOLBAR, 16, 4, RGB(255, 0, 255)));
    // The number of images follows from the width of the bitmap: 48 pixels cut into pieces of 16
    // give 3.
    EXPECT_EQ(3, images.GetImageCount());
    // The handle leads back to the existing object, not to a new temporary one.
    EXPECT_EQ(&images, CImageList::FromHandle(images.m_hImageList));
    CImageList missing;
    EXPECT_FALSE(missing.Create(9999, 16, 4, RGB(255, 0, 255)));
}

TEST(COleDateTime, ParsesFormatsAndRejectsImpossibleDates) {
    COleDateTime date(2024, 2, 29, 13, 45, 10);
    ASSERT_EQ(COleDateTime::valid, date.GetStatus());
    EXPECT_EQ(2024, date.GetYear());
    EXPECT_EQ(5, date.GetDayOfWeek()); // a Thursday
    // 31 days of January and 29 of February make 60. Days of the week count from Sunday as 1, so
    // Thursday is 5.
    EXPECT_EQ(60, date.GetDayOfYear());
    EXPECT_STREQ("2024-02-29 13:45:10", date.Format("%Y-%m-%d %H:%M:%S"));

    COleDateTime parsed;
    // Format without a pattern follows the user's locale, and the parser has to understand the
    // same form to the second.
    ASSERT_TRUE(parsed.ParseDateTime(date.Format()));
    EXPECT_EQ(date, parsed);
    EXPECT_FALSE(parsed.ParseDateTime("not a date"));
    // A failed parse doesn't keep the earlier date: the status turns invalid and the formatted
    // text is empty.
    EXPECT_EQ(COleDateTime::invalid, parsed.GetStatus());
    EXPECT_STREQ("", parsed.Format());

    struct Case {
        int year, month, day, hour, minute, second;
    };
    // Each row breaks one rule: no leap day in 2023, no month 13, no April 31, no hour 24, and no
    // year before 100.
    const Case impossible[] = {{2023, 2, 29, 0, 0, 0},
                               {2024, 13, 1, 0, 0, 0},
                               {2024, 4, 31, 0, 0, 0},
                               {2024, 1, 1, 24, 0, 0},
                               {99, 1, 1, 0, 0, 0}};
    for (const Case& c : impossible) {
        COleDateTime bad(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(COleDateTime::invalid, bad.GetStatus()) << c.year << "-" << c.month << "-" << c.day;
    }
}
