/*
 * Runs the ordinary and the fast list control through the same tests against real windows, with a
 * CPersistList of named items as the model. CTestList supplies the hooks for headers, texts and
 * checks, and the fixture binds nothing itself, so each test calls SetObject when it is ready.
 * Changes are then driven from both ends, through the list view and through the model, and read
 * back from the cells, the displays and the recorded broadcasts. Check boxes are tested on the
 * ordinary list only, and the last tests cover default hooks, image lists and text cutting.
 */
#include "platform/gtest/WineGTest.h"

#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "objectcontrols/CFastObjectListControl.h"
#include "objectcontrols/CObjectListControl.h"

#include "basicutils/framework/UStringBuffer.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// A model object with a name for the cell texts and a flag for the check box. Writing to its
// members notifies nobody, so a test that changes them calls DisplayChanged itself.
class CTestItem : public CPersistObject {
public:
    CTestItem(const char* name, bool checked = false) : name(name), checked(checked) {}
    std::string name;
    bool checked;
};

// Records the selection broadcasts of a control.
class CSelectionRecorder : public CListener {
public:
    struct SEvent {
        CObjectDisplay* display;
        bool selected;
    };
    std::vector<SEvent> events;
    bool ListenToMessage(LONG message, void* p, void* q) override {
        // The flag is copied out at once, because q points to a variable of the sender that need
        // not outlive the broadcast.
        if (message == CObjectDisplay::kObjectDisplaySelected)
            events.push_back({static_cast<CObjectDisplay*>(p), *static_cast<bool*>(q)});
        return CListener::ListenToMessage(message, p, q);
    }
};

// Two columns: the name, then the name with the column number; check boxes
// follow the item's flag when `accept` is set.
template <class Base> class CTestList : public Base {
public:
    // The verdict CheckObject gives; false by default, so a test starts with every check change
    // refused.
    bool accept = false;
    // When not empty, replaces the text of every cell, with neither column number nor tooltip
    // prefix.
    std::string longText;
    // Counts the calls of CreateListHeaders, which shows when the control rebuilds its columns.
    int headerBuilds = 0;

    void CreateListHeaders() override {
        ++headerBuilds;
        this->InsertColumn(0, "Name", LVCFMT_LEFT, 120);
        this->InsertColumn(1, "More", LVCFMT_LEFT, 120);
    }
    // Makes each text tell its origin: "beta" in column 1 gives "beta/1" in the cell and "tip
    // beta/1" in the tooltip.
    CString GetObjectText(CPersistObject* object, int column, bool forTooltip) override {
        if (!longText.empty())
            return longText.c_str();
        std::string text = static_cast<CTestItem*>(object)->name;
        if (column > 0)
            text += "/" + std::to_string(column);
        if (forTooltip)
            text = "tip " + text;
        return text.c_str();
    }
    bool GetObjectChecked(CPersistObject* object) override {
        return static_cast<CTestItem*>(object)->checked;
    }
    // The flag changes only when the verdict is yes, so a refused check leaves the object as it
    // was.
    bool CheckObject(CPersistObject* object, bool checked) override {
        if (accept)
            static_cast<CTestItem*>(object)->checked = checked;
        return accept;
    }
};

// Creates a visible parent with the list inside it and three unbound items. Typed tests use it for
// both controls, and OrdinaryListTest for one of them.
template <class List> class ListFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDialogTestControls(); }
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_WINDOW + 1)), "Objects",
                                    WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | WS_BORDER | extraStyle,
                                CRect(0, 0, 380, 280), &parent, 100));
        for (const char* name : {"alpha", "beta", "gamma"})
            items.Add(new CTestItem(name));
        // Listening starts before any object is bound, so a test sees every selection broadcast
        // from its first step on.
        list.AddListener(&recorder);
        PumpPending();
    }
    void TearDown() override {
        // The windows go first, while the items and the recorder still exist; members are
        // destroyed only after TearDown.
        list.DestroyWindow();
        parent.DestroyWindow();
    }
    std::vector<std::string> Column(int column) {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetItemCount(); ++i)
            out.push_back(static_cast<LPCSTR>(list.GetItemText(i, column)));
        return out;
    }
    CTestItem* Item(int i) { return static_cast<CTestItem*>(items.GetAt(i)); }
    void SelectRow(int row) {
        // Focus moves together with the selection, and pumping afterwards lets posted messages run
        // before the test looks at the result.
        list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        PumpPending();
    }

    // Single selection is what makes selecting row 2 also deselect row 0 in
    // SelectionFlowsBothWays.
    DWORD extraStyle = LVS_SINGLESEL;
    CWnd parent;
    List list;
    CPersistList items;
    CSelectionRecorder recorder;
};

using ListTypes = ::testing::Types<CTestList<CObjectListControl>, CTestList<CFastObjectListControl>>;
// Gives the typed suite a name of its own, as the fixture also serves the ordinary list's tests.
template <class List> using ObjectListTest = ListFixture<List>;
TYPED_TEST_SUITE(ObjectListTest, ListTypes);

// Binds, inserts, removes, changes and unbinds, comparing whole columns after the steps so that a
// misplaced row shows up as well as a missing one.
TYPED_TEST(ObjectListTest, RowsFollowTheBoundList) {
    auto& list = this->list;
    list.SetObject(&this->items);
    EXPECT_EQ(1, list.headerBuilds);
    EXPECT_EQ((std::vector<std::string>{"alpha", "beta", "gamma"}), this->Column(0));
    EXPECT_EQ((std::vector<std::string>{"alpha/1", "beta/1", "gamma/1"}), this->Column(1));

    // Inserting in the middle checks that the row takes the item's index instead of going to the
    // end.
    this->items.AddAt(new CTestItem("delta"), 1);
    EXPECT_EQ((std::vector<std::string>{"alpha", "delta", "beta", "gamma"}), this->Column(0));
    CPersistObject* beta = this->items.GetAt(2);
    // Remove only takes the object out of the list, so the test deletes it, and does so after the
    // row has gone.
    this->items.Remove(beta);
    delete beta;
    EXPECT_EQ((std::vector<std::string>{"alpha", "delta", "gamma"}), this->Column(0));

    // A changed child rewrites its cells.
    this->Item(0)->name = "omega";
    list.DisplayChanged(list.GetChildDisplay(0));
    EXPECT_EQ("omega", this->Column(0)[0]);

    // Unbinding empties the rows but builds the headers a second time. Two columns instead of four
    // show that the old ones were removed first.
    list.SetObject(nullptr);
    EXPECT_EQ(0, list.GetItemCount());
    EXPECT_EQ(2, list.headerBuilds);
    EXPECT_EQ(2, list.GetHeaderCtrl()->GetItemCount());

    // A bound list without items must also give no rows, just like no list at all.
    CPersistList empty;
    list.SetObject(&empty);
    EXPECT_EQ(0, list.GetItemCount());
}

// Owner-data lists keep no state images of their own, so check boxes are the
// ordinary list's.
using OrdinaryListTest = ListFixture<CTestList<CObjectListControl>>;

TEST_F(OrdinaryListTest, RefusedCheckSpringsBackAcceptedCheckReachesTheObject) {
    list.SetObject(&this->items);
    // With accept still false the object refuses, so after pumping both the box and the flag must
    // be back at unchecked.
    list.CheckItem(1, true);
    PumpPending();
    EXPECT_FALSE(list.IsItemChecked(1));
    EXPECT_FALSE(this->Item(1)->checked);

    list.accept = true;
    list.CheckItem(1, true);
    PumpPending();
    EXPECT_TRUE(list.IsItemChecked(1));
    EXPECT_TRUE(this->Item(1)->checked);
    // Clearing a box asks the object too, so both directions reach the flag.
    list.CheckItem(1, false);
    PumpPending();
    EXPECT_FALSE(this->Item(1)->checked);

    // The object's state reaches the box on a change.
    this->Item(2)->checked = true;
    list.DisplayChanged(list.GetChildDisplay(2));
    EXPECT_TRUE(list.IsItemChecked(2));
}

TYPED_TEST(ObjectListTest, SelectionFlowsBothWays) {
    auto& list = this->list;
    list.SetObject(&this->items);
    this->SelectRow(0);
    // Exactly one event: the rows whose selection did not change must stay silent.
    ASSERT_EQ(1u, this->recorder.events.size());
    EXPECT_EQ(list.GetChildDisplay(0), this->recorder.events[0].display);
    EXPECT_TRUE(this->recorder.events[0].selected);
    EXPECT_EQ(1, list.GetSelectionCount());

    // Single selection: one broadcast for the new row, one for the old.
    this->recorder.events.clear();
    this->SelectRow(2);
    // The order of the two broadcasts is left open; only their number and the final selection are
    // checked.
    ASSERT_EQ(2u, this->recorder.events.size());
    EXPECT_EQ(list.GetChildDisplay(2), list.GetSelection());
    EXPECT_FALSE(list.GetChildDisplay(0)->IsSelected());

    // From the model.
    this->recorder.events.clear();
    // Selecting through the display must reach the list view's own row state, and deselecting must
    // clear it again.
    list.GetChildDisplay(1)->Select(true);
    EXPECT_TRUE(list.GetItemState(1, LVIS_SELECTED) & LVIS_SELECTED);
    EXPECT_FALSE(this->recorder.events.empty());
    list.GetChildDisplay(1)->Select(false);
    EXPECT_FALSE(list.GetItemState(1, LVIS_SELECTED) & LVIS_SELECTED);
}

TYPED_TEST(ObjectListTest, TooltipsNameTheCellAndCutLongTexts) {
    auto& list = this->list;
    list.SetObject(&this->items);
    CRect cell;
    list.GetSubItemRect(0, 0, LVIR_LABEL, cell);
    TOOLINFOA info = {};
    // An id is the row plus one in the high word and the column plus one in the low word: row 0,
    // column 0 gives 0x10001, and row 2, column 1 gives 0x30002.
    EXPECT_EQ(0x10001, list.OnToolHitTest(CPoint(cell.left + 5, cell.top + 2), &info));
    EXPECT_EQ(list.GetSafeHwnd(), info.hwnd);
    list.GetSubItemRect(2, 1, LVIR_LABEL, cell);
    EXPECT_EQ(0x30002, list.OnToolHitTest(CPoint(cell.left + 5, cell.top + 2), &info));
    CRect client;
    list.GetClientRect(&client);
    // Near the bottom of the client area there is no row, so the point names no cell.
    EXPECT_EQ(-1, list.OnToolHitTest(CPoint(5, client.bottom - 2), &info));

    struct SCase {
        UINT_PTR id;
        UINT code;
        bool handled;
        std::string text;
    };
    // 0x20002 is row 1, column 1, hence "beta/1". Id 0 names no cell, and 0x90001 means row 8,
    // which the three-item list does not have.
    for (const SCase& c :
         {SCase{0x20002, TTN_NEEDTEXTA, true, "tip beta/1"}, SCase{0x10001, TTN_NEEDTEXTW, true, "tip alpha"},
          SCase{0, TTN_NEEDTEXTA, false, ""}, SCase{0x90001, TTN_NEEDTEXTA, false, ""}}) {
        // The zeroed request has a null text pointer, so a pointer set afterwards shows that the
        // control answered.
        NMTTDISPINFOA request = {};
        request.hdr.hwndFrom = list.GetSafeHwnd();
        request.hdr.idFrom = c.id;
        request.hdr.code = c.code;
        list.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
        EXPECT_EQ(c.handled, request.lpszText != nullptr) << c.id;
        if (!c.handled)
            continue;
        if (c.code == TTN_NEEDTEXTW) {
            // The narrow and wide structures both have the text pointer right after the header, so
            // one request type serves both codes.
            const WCHAR* wide = reinterpret_cast<const WCHAR*>(request.lpszText);
            EXPECT_EQ(c.text, std::string(UStringBuffer::ToMultiByte(wide)));
        } else {
            EXPECT_EQ(c.text, std::string(request.lpszText));
        }
    }

    // Of the 2000 characters 519 remain, because the 520-byte tooltip buffer also holds the
    // terminator.
    list.longText.assign(2000, 'x');
    NMTTDISPINFOA request = {};
    request.hdr.hwndFrom = list.GetSafeHwnd();
    request.hdr.idFrom = 0x10001;
    request.hdr.code = TTN_NEEDTEXTA;
    list.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
    ASSERT_NE(nullptr, request.lpszText);
    EXPECT_EQ(519u, strlen(request.lpszText));
}

// Uses both controls without overriding any hook, to fix what GetObjectText gives by default:
// "Error" in the ordinary list and an empty text in the fast one.
TEST(ObjectListDefaults, OrdinaryListShowsErrorFastListShowsNothing) {
    InitDialogTestControls();
    CWnd parent;
    ASSERT_TRUE(
        parent.CreateEx(0, AfxRegisterWndClass(0), "Defaults", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    CPersistList items;
    items.Add(new CTestItem("a"));
    CObjectListControl ordinary;
    CFastObjectListControl fast;
    ASSERT_TRUE(ordinary.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 100, 100), &parent, 1));
    ASSERT_TRUE(fast.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 100, 100), &parent, 2));
    ordinary.InsertColumn(0, "x");
    ordinary.SetObject(&items);
    fast.SetObject(&items);
    ASSERT_EQ(1, ordinary.GetItemCount());
    ASSERT_EQ(1, fast.GetItemCount());
    EXPECT_STREQ("Error", ordinary.GetItemText(0, 0));
    EXPECT_STREQ("", fast.GetItemText(0, 0));
    // The style was not passed to Create, so the fast list adds it by itself.
    EXPECT_TRUE(fast.GetStyle() & LVS_OWNERDATA);
    fast.DestroyWindow();
    ordinary.DestroyWindow();
    parent.DestroyWindow();
}

// A bitmap that cannot be loaded leaves an empty image list; no resource, no list.
TEST(ObjectListDefaults, ImageListIsBuiltOnlyWhenAResourceIsNamed) {
    struct CWithImages : CObjectListControl {
        UINT GetImageListResource(int& width, int& height) override {
            // Replaces the default of 48 by 48 that the control offers before asking for the
            // resource.
            width = height = 16;
            return 999;
        }
    };
    InitDialogTestControls();
    CWnd parent;
    ASSERT_TRUE(
        parent.CreateEx(0, AfxRegisterWndClass(0), "Images", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    CWithImages withImages;
    CObjectListControl plain;
    ASSERT_TRUE(withImages.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 100, 100), &parent, 1));
    ASSERT_TRUE(plain.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 100, 100), &parent, 2));
    // The list must exist although it holds no image, since a resource id was given.
    CImageList* images = withImages.GetImageList(LVSIL_SMALL);
    ASSERT_NE(nullptr, images);
    EXPECT_EQ(0, images->GetImageCount());
    int cx = 0, cy = 0;
    // A size of 16 shows that the hook's values were used, even without a bitmap.
    ImageList_GetIconSize(images->GetSafeHandle(), &cx, &cy);
    EXPECT_EQ(16, cx);
    // Without an override no resource is named, so the control gets no image list.
    EXPECT_EQ(nullptr, plain.GetImageList(LVSIL_SMALL));
    withImages.DestroyWindow();
    plain.DestroyWindow();
    parent.DestroyWindow();
}

TEST(ObjectListDefaults, FastListCutsCellTextToTheBuffer) {
    InitDialogTestControls();
    CWnd parent;
    ASSERT_TRUE(
        parent.CreateEx(0, AfxRegisterWndClass(0), "Cut", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    CPersistList items;
    items.Add(new CTestItem("a"));
    CTestList<CFastObjectListControl> fast;
    ASSERT_TRUE(fast.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 100, 100), &parent, 2));
    fast.SetObject(&items);
    // Set after binding: the fast list asks for a cell's text when it is read, so the new text
    // shows without any notification.
    fast.longText = "0123456789abcdef";
    char buffer[9];
    // The marker fill makes a write past the stated size visible: of the 9 bytes only 8 are
    // offered, which take 7 characters and the terminator, and the last must stay '#'.
    std::memset(buffer, '#', sizeof buffer);
    fast.GetItemText(0, 0, buffer, 8);
    EXPECT_STREQ("0123456", buffer);
    EXPECT_EQ('#', buffer[8]);
    fast.DestroyWindow();
    parent.DestroyWindow();
}

} // namespace
