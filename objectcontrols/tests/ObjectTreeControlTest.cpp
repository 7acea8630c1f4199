/*
 * Checks a tree control bound to nested lists of objects: its items follow the nesting, selecting
 * one item deselects the others, and a point on a label yields the object behind it. The fixture
 * builds a small tree of named nodes, binds it with SetObject and listens for selection
 * broadcasts. The tests then change the nodes or the selection and read the outcome back from the
 * tree's own items and displays. A last test sends a mouse press through the drag path.
 */
#include "platform/gtest/WineGTest.h"

#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "objectcontrols/CObjectTreeControl.h"

#include <string>
#include <vector>

namespace {

// A named list: a node whose children are the next level of the tree.
class CNode : public CPersistList {
public:
    explicit CNode(const char* name) : name(name) {}
    // Returns the new child so that the next level can be built on it; the list receives the same
    // pointer through Add.
    CNode* AddNode(const char* childName) {
        CNode* child = new CNode(childName);
        Add(child);
        return child;
    }
    std::string name;
};

class CSelectionRecorder : public CListener {
public:
    std::vector<std::pair<CObjectDisplay*, bool>> events;
    bool ListenToMessage(LONG message, void* p, void* q) override {
        // For this message p is the display and q points to its new selected state. The flag is
        // stored by value, so an event stays readable after the broadcast has ended.
        if (message == CObjectDisplay::kObjectDisplaySelected)
            events.push_back({static_cast<CObjectDisplay*>(p), *static_cast<bool*>(q)});
        return CListener::ListenToMessage(message, p, q);
    }
};

class CTestTree : public CObjectTreeControl {
public:
    // The cast has no type check and relies on the bound tree holding CNode objects only.
    CString GetObjectText(CPersistObject* object, int, bool) override {
        return static_cast<CNode*>(object)->name.c_str();
    }
};

// gtest builds a new fixture for each test, so a test may add and delete nodes freely. The tree
// under root is a > a1 > a1x, followed by b.
class ObjectTreeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDialogTestControls(); }
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_WINDOW + 1)), "Tree",
                                    WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 280, 280), &parent, 100));
        a = root.AddNode("a");
        a1 = a->AddNode("a1");
        a1->AddNode("a1x");
        root.AddNode("b");
        // Listening starts before the binding, so broadcasts made while the tree fills are
        // recorded too. A test clears the events before the step it measures.
        tree.AddListener(&recorder);
        tree.SetObject(&root);
        PumpPending();
    }
    void TearDown() override {
        // The tree goes first, because destroying the parent window would take its child window
        // along.
        tree.DestroyWindow();
        parent.DestroyWindow();
    }
    // Each item as "parent>text" in depth-first order.
    std::vector<std::string> Items(HTREEITEM from = TVI_ROOT) {
        std::vector<std::string> out;
        for (HTREEITEM item = tree.GetChildItem(from); item; item = tree.GetNextSiblingItem(item)) {
            HTREEITEM parentItem = tree.GetParentItem(item);
            // A top-level item has no parent item, so a reads ">a" while a1 reads "a>a1". The name
            // of root does not appear, as the tree starts with its children.
            std::string prefix = parentItem ? std::string(tree.GetItemText(parentItem)) + ">" : ">";
            out.push_back(prefix + std::string(tree.GetItemText(item)));
            // The subtree is added before the next sibling, which makes the order depth-first.
            for (const std::string& below : Items(item))
                out.push_back(below);
        }
        return out;
    }
    CObjectDisplay* DisplayOf(CNode* node) {
        // This walk passes over items below a collapsed parent, so the ancestors of a node must be
        // expanded or the result is null.
        for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextItem(item, TVGN_NEXTVISIBLE))
            if (CObjectDisplay* display = tree.GetTreeDisplay(item))
                if (display->GetObjectA() == node)
                    return display;
        return nullptr;
    }

    CWnd parent;
    CTestTree tree;
    CNode root{"root"};
    CNode* a = nullptr;
    CNode* a1 = nullptr;
    CSelectionRecorder recorder;
};

TEST_F(ObjectTreeTest, EveryLevelKeepsAnItemUnderItsParent) {
    EXPECT_EQ((std::vector<std::string>{">a", "a>a1", "a1>a1x", ">b"}), Items());
    // Neither style is passed to Create in SetUp, so the control has to add both by itself.
    EXPECT_TRUE(tree.GetStyle() & TVS_HASBUTTONS);
    EXPECT_TRUE(tree.GetExStyle() & WS_EX_CLIENTEDGE);

    // Only the nodes are touched here. The tree must pick up the change without another SetObject,
    // and at two different depths.
    a1->AddNode("a1y");
    a->AddNode("a2");
    EXPECT_EQ((std::vector<std::string>{">a", "a>a1", "a1>a1x", "a1>a1y", "a>a2", ">b"}), Items());

    // Remove leaves the object to the caller, who deletes it. This object is a1, so its whole
    // subtree leaves the tree and the fixture's a1 must not be used afterwards.
    CPersistObject* gone = a->GetAt(0);
    a->Remove(gone);
    delete gone;
    EXPECT_EQ((std::vector<std::string>{">a", "a>a2", ">b"}), Items());

    tree.SetObject(nullptr);
    EXPECT_EQ(0u, tree.GetCount());
}

TEST_F(ObjectTreeTest, SelectingAnItemDeselectsTheRestAndBroadcastsOnce) {
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextItem(item, TVGN_NEXT))
        tree.Expand(item, TVE_EXPAND);
    // The loop above opened the top level only; a1 must be open as well before DisplayOf can find
    // a1x.
    tree.Expand(tree.GetChildItem(tree.GetRootItem()), TVE_EXPAND);
    CObjectDisplay* deep = DisplayOf(static_cast<CNode*>(a1->GetAt(0)));
    CObjectDisplay* top = DisplayOf(a);
    ASSERT_TRUE(deep && top);

    recorder.events.clear();
    // The display handle of a tree display is its item handle, so it can be cast back for the
    // selection.
    tree.SelectItem(reinterpret_cast<HTREEITEM>(deep->GetDisplayHandle()));
    ASSERT_EQ(1u, recorder.events.size());
    EXPECT_EQ(deep, recorder.events[0].first);
    EXPECT_TRUE(recorder.events[0].second);
    EXPECT_EQ(1, tree.GetSelectionCount());
    EXPECT_EQ(deep, tree.GetSelection());

    recorder.events.clear();
    tree.SelectItem(reinterpret_cast<HTREEITEM>(top->GetDisplayHandle()));
    // Still one event: the deselection of deep is not broadcast and shows only in its own state.
    ASSERT_EQ(1u, recorder.events.size());
    EXPECT_EQ(top, recorder.events[0].first);
    EXPECT_FALSE(deep->IsSelected());
    CPointerList selection;
    // The list is filled with a stale entry first, to show that GetSelection replaces the contents
    // instead of appending.
    selection.Add(deep);
    tree.GetSelection(selection);
    ASSERT_EQ(1, selection.GetItemCount());
    EXPECT_EQ(top, selection.GetAt(0));
}

TEST_F(ObjectTreeTest, AnswersTheObjectUnderAPoint) {
    CRect label;
    // TRUE asks for the rectangle of the text alone, not the whole row, which the beside case
    // below depends on.
    ASSERT_TRUE(tree.GetItemRect(tree.GetRootItem(), &label, TRUE));
    SFindHitObject onLabel = {nullptr, label.left + 2, (label.top + label.bottom) / 2};
    // The return value is 0; the answer comes back in the object field of the record.
    EXPECT_EQ(0, tree.SendMessage(SFindHitObject::kMessage, 0, reinterpret_cast<LPARAM>(&onLabel)));
    EXPECT_EQ(a, onLabel.object);

    // Same row, but 40 pixels past the text: being level with an item is not enough for a hit.
    SFindHitObject beside = {nullptr, label.right + 40, (label.top + label.bottom) / 2};
    tree.SendMessage(SFindHitObject::kMessage, 0, reinterpret_cast<LPARAM>(&beside));
    EXPECT_EQ(nullptr, beside.object);
    CPoint empty(5, 270);
    EXPECT_EQ(nullptr, tree.GetHitDisplay(empty));
}

} // namespace

namespace {

// A press on a label runs the tree's own tracking and then a drag of the
// item's object; with the button already up the drag ends at once and
// nothing is dropped.
TEST_F(ObjectTreeTest, PressOnALabelDragsAndDropsNothing) {
    CRect label;
    ASSERT_TRUE(tree.GetItemRect(tree.GetRootItem(), &label, TRUE));
    CPoint point(label.left + 2, (label.top + label.bottom) / 2);
    // The release is queued before the press is sent, because the press does not return until its
    // tracking loop sees a release.
    tree.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    PumpPending();
    EXPECT_EQ((std::vector<std::string>{">a", "a>a1", "a1>a1x", ">b"}), Items());
    // The press still selects the item although the drag moved nothing.
    EXPECT_EQ(DisplayOf(a), tree.GetSelection());
}

} // namespace
