/*
 * Checks a tree of displays that mirrors a persistent list: an item gets a child display, a nested
 * list gets a subtree, and the tree follows additions, removals and destruction through
 * notifications. The top and row classes play the part of a platform control; the base class asks
 * them for children and handles, and their tables number and log what was asked for. Binding an
 * object builds the children, after which the tests mostly change the list and watch the tree.
 * Rows count their deaths in the top display, so the top must outlive them.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CObjectDisplay.h"
#include "basicutils/framework/CPersistValueList.h"
#include "basicutils/framework/tests/TestPersistItem.h"

#include <map>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

std::string Name(CPersistObject* o) {
    // Checks the type before the cast. Null and objects of other types are both called "list".
    return o && o->IsInstanceOf(TestPersistItem::kType) ? static_cast<TestPersistItem*>(o)->mName : "list";
}

// The items a platform display made for its children: numbered handles, and
// a log of what the base asked for.
class HandleTable {
public:
    HandleTable(Log* log, TDisplayHandle first) : mLog(log), mNext(first) {}
    TDisplayHandle Make(CObjectDisplay* child, CPersistObject* object, int index) {
        mLog->push_back("make " + Name(object) + " at " + std::to_string(index));
        // The counter is raised before use, so a table started at 0 gives 1, 2, 3 and one started
        // at 100 gives 101 first.
        mHandles[child] = ++mNext;
        return mHandles[child];
    }
    void Dispose(CObjectDisplay* child) {
        // Reads the name through the child, so the child must still be alive and bound when its
        // handle is disposed of; the expected "dispose b" depends on this.
        mLog->push_back("dispose " + Name(child->GetObjectA()));
        mHandles.erase(child);
    }
    TDisplayHandle Get(CObjectDisplay* child) const {
        auto it = mHandles.find(child);
        // No handle has the value -1, since the tables count up from 1 or 101.
        return it == mHandles.end() ? -1 : it->second;
    }

private:
    Log* mLog;
    std::map<CObjectDisplay*, TDisplayHandle> mHandles;
    TDisplayHandle mNext;
};

// A node of a platform display in miniature; counts its deaths in a counter
// its parent gives it.
class RowDisplay : public CObjectDisplay {
public:
    RowDisplay(CObjectDisplay* parent, Log* log, int* deaths)
        : CObjectDisplay(parent), mLog(log), mDeaths(deaths), mTable(log, 100) {}
    // Writes through the borrowed counter, which therefore has to be valid until the last row is
    // gone.
    ~RowDisplay() override { ++*mDeaths; }

    CObjectDisplay* CreateChildDisplay(CPersistObject*) override {
        // Passes on the same log and counter, so rows at every depth report to one place.
        return new RowDisplay(this, mLog, mDeaths);
    }
    TDisplayHandle CreateChildDisplayHandle(CObjectDisplay* child, CPersistObject* object,
                                            int index) override {
        return mTable.Make(child, object, index);
    }
    void DisposeChildDisplayHandle(CObjectDisplay* child) override { mTable.Dispose(child); }
    TDisplayHandle GetChildDisplayHandle(CObjectDisplay* child) override { return mTable.Get(child); }

private:
    Log* mLog;
    int* mDeaths;
    HandleTable mTable;
};

// The top of the tree: children are RowDisplays; it counts redraw requests.
class TopDisplay : public CTopObjectDisplay {
public:
    explicit TopDisplay(Log* log) : mLog(log), mTable(log, 0) {}
    // Unbinds while this class is still whole. Removing the children calls the overrides here and
    // counts in deaths; in the base destructor virtual calls would no longer arrive here, and the
    // table and the counter would already be gone.
    ~TopDisplay() override { SetObject(nullptr); }
    CObjectDisplay* CreateChildDisplay(CPersistObject*) override {
        return new RowDisplay(this, mLog, &deaths);
    }
    TDisplayHandle CreateChildDisplayHandle(CObjectDisplay* child, CPersistObject* object,
                                            int index) override {
        return mTable.Make(child, object, index);
    }
    void DisposeChildDisplayHandle(CObjectDisplay* child) override { mTable.Dispose(child); }
    TDisplayHandle GetChildDisplayHandle(CObjectDisplay* child) override { return mTable.Get(child); }
    void DisplayChanged(CObjectDisplay*) override { ++changes; }
    void SyncDisplays() override { ++syncs; }
    // A set childList wins over the object; otherwise the base class decides, for which a bound
    // list is its own child list.
    CPersistList* GetList(CPersistObject* object) override {
        return childList ? childList : CObjectDisplay::GetList(object);
    }

    int changes = 0;
    int syncs = 0;
    int deaths = 0;
    CPersistList* childList = nullptr;

private:
    Log* mLog;
    HandleTable mTable;
};

// Logs the selection messages a display broadcasts.
class SelectionLog : public CListener {
public:
    // In this message p is the display whose selection changed, and q points to a bool with the
    // new state.
    bool ListenToMessage(LONG message, void* p, void* q) override {
        if (message == CObjectDisplay::kObjectDisplaySelected)
            log.push_back(Name(static_cast<CObjectDisplay*>(p)->GetObjectA()) +
                          (*static_cast<bool*>(q) ? " on" : " off"));
        return CListener::ListenToMessage(message, p, q);
    }
    Log log;
};

std::vector<std::string> ChildNames(CObjectDisplay& display) {
    std::vector<std::string> names;
    for (int i = 0; i < display.GetChildDisplayCount(); ++i)
        names.push_back(Name(display.GetChildDisplay(i)->GetObjectA()));
    return names;
}

// A list of three named items and a top display bound to it.
struct Fixture {
    // The list does not own its items: they are members of the fixture and must not be deleted
    // through it.
    Fixture() : list(false), top(&log) {
        list.Add(&a);
        list.Add(&b);
        list.Add(&c);
    }
    // The order of the members matters. They are destroyed in reverse, so top goes first and lets
    // go while the log, the list and the items still exist.
    TestPersistItem a{1, "a"}, b{2, "b"}, c{3, "c"}, d{4, "d"};
    CPersistList list;
    Log log;
    TopDisplay top;
};

} // namespace

TEST(CObjectDisplay, ListBecomesChildrenInListOrder) {
    Fixture f;
    EXPECT_TRUE(f.top.SetObject(&f.list));
    // Binding the same object again returns false and builds nothing, so the log below has three
    // entries and not six.
    EXPECT_FALSE(f.top.SetObject(&f.list));
    EXPECT_EQ((Log{"a", "b", "c"}), ChildNames(f.top));
    EXPECT_EQ((Log{"make a at 0", "make b at 1", "make c at 2"}), f.log);
    // One redraw request for each of the three children.
    EXPECT_EQ(3, f.top.changes);
    EXPECT_FALSE(f.top.IsBusy());
    EXPECT_EQ(&f.top, f.top.GetChildDisplay(1)->GetParentDisplay());
    EXPECT_EQ(&f.b, f.top.GetChildDisplay(1)->GetObjectA());
}

TEST(CObjectDisplay, FollowsInsertionsAndRemovalsOfTheList) {
    Fixture f;
    f.top.SetObject(&f.list);
    f.log.clear();
    // Starts the count after the tree is built, so that it covers the list changes alone.
    f.top.syncs = 0;
    // The new child goes in at the item's place in the list, and the children after it keep their
    // handles: the log has a single "make" for this step.
    f.list.AddAt(&f.d, 1);
    EXPECT_EQ((Log{"a", "d", "b", "c"}), ChildNames(f.top));
    f.list.Remove(&f.b);
    EXPECT_EQ((Log{"a", "d", "c"}), ChildNames(f.top));
    EXPECT_EQ(1, f.top.deaths);
    EXPECT_EQ(2, f.top.syncs) << "the platform re-syncs after each change of the children";
    TestPersistItem stranger(9, "stranger");
    f.list.Remove(&stranger); // no child: nothing changes
    EXPECT_EQ((Log{"a", "d", "c"}), ChildNames(f.top));
    EXPECT_EQ(2, f.top.syncs);
    f.list.Add(&stranger);
    EXPECT_EQ((Log{"a", "d", "c", "stranger"}), ChildNames(f.top));
    EXPECT_EQ((Log{"make d at 1", "dispose b", "make stranger at 3"}), f.log);
    // The stranger was declared after the fixture and dies before it, so it has to leave the list
    // first.
    f.list.Remove(&stranger);
}

TEST(CObjectDisplay, NestedListsBuildSubtreesThatFollowTheirOwnList) {
    Fixture f;
    CPersistList inner(false);
    inner.Add(&f.d);
    f.list.Add(&inner);
    f.top.SetObject(&f.list);
    CObjectDisplay* innerNode = f.top.GetChildDisplay(3);
    // The nested list itself is the object of the fourth child, and its items hang below that
    // node.
    ASSERT_EQ(&inner, innerNode->GetObjectA());
    EXPECT_EQ((Log{"d"}), ChildNames(*innerNode));
    EXPECT_EQ(&f.top, innerNode->GetChildDisplay(0)->GetTopDisplay());

    // A removal from the inner list reaches the inner node only.
    inner.Remove(&f.d);
    EXPECT_EQ(0, innerNode->GetChildDisplayCount());
    EXPECT_EQ(4, f.top.GetChildDisplayCount());
    // a now stands in both lists, so two displays are bound to the same object.
    inner.Add(&f.a);
    EXPECT_EQ((Log{"a"}), ChildNames(*innerNode));
    EXPECT_EQ(f.top.GetChildDisplay(0), f.top.FindChildDisplay(&f.a))
        << "the first child bound to the object";
}

TEST(CObjectDisplay, HandlesFindTheirDisplayButNeverTheTop) {
    Fixture f;
    CPersistList inner(false);
    inner.Add(&f.d);
    f.list.Add(&inner);
    f.top.SetObject(&f.list);
    CObjectDisplay* b = f.top.GetChildDisplay(1);
    CObjectDisplay* innerNode = f.top.GetChildDisplay(3);
    // The inner node is a row, whose table starts at 100, so d has the handle 101 while the inner
    // node itself has 4.
    CObjectDisplay* d = innerNode->GetChildDisplay(0);
    EXPECT_EQ(b, f.top.FindDisplayFromHandle(b->GetDisplayHandle()));
    EXPECT_EQ(d, f.top.FindDisplayFromHandle(101)) << "depth-first: d's handle 101 is found in the subtree";
    // The top has no parent to make a handle for it, and 0 is a number the tables do not give out.
    EXPECT_EQ(0, f.top.GetDisplayHandle());
    EXPECT_EQ(nullptr, f.top.FindDisplayFromHandle(0)) << "the top's own handle is never a match";
    EXPECT_EQ(nullptr, f.top.FindDisplayFromHandle(999));
}

TEST(CObjectDisplay, ChildListTakesPrecedenceOverTheObject) {
    Fixture f;
    TestPersistItem document(0, "document");
    // Has to be set before SetObject, because the children are built during the binding.
    f.top.childList = &f.list;
    f.top.SetObject(&document);
    EXPECT_EQ(&f.list, f.top.GetChildList());
    EXPECT_EQ((Log{"a", "b", "c"}), ChildNames(f.top));
    f.list.Remove(&f.a);
    EXPECT_EQ((Log{"b", "c"}), ChildNames(f.top));
    // The bound object's own list notifications are not the child list's.
    document.Notify(CPersistList::kPersistListItemAdded, reinterpret_cast<LPARAM>(&f.d), -1);
    // Taken for changes of the child list, these two notifications would add d and drop b.
    document.Notify(CPersistList::kPersistListItemRemoved, reinterpret_cast<LPARAM>(&f.b), 0);
    EXPECT_EQ((Log{"b", "c"}), ChildNames(f.top));
    f.top.SetObject(nullptr);
    EXPECT_EQ(0, f.top.GetChildDisplayCount());
    // childList is still set in the top, but without a bound object the display no longer uses it.
    EXPECT_EQ(nullptr, f.top.GetChildList());
    // The link to the list goes with the binding; otherwise the list would go on notifying this
    // display.
    EXPECT_EQ(0, f.list.GetListeners().GetItemCount());
}

TEST(CObjectDisplay, ValueListHasNoChildren) {
    Log log;
    TopDisplay top(&log);
    CPersistValueList values;
    // A value list holds numbers, which a child display could not be bound to, so even a filled
    // one gives no children.
    values.Add(5);
    top.SetObject(&values);
    EXPECT_EQ(0, top.GetChildDisplayCount());
}

TEST(CObjectDisplay, SelectAllCoversTheSubtreeButCountsDirectChildren) {
    Fixture f;
    CPersistList inner(false);
    inner.Add(&f.d);
    f.list.Add(&inner);
    f.top.SetObject(&f.list);
    f.top.SelectAll(true);
    // Five rows are selected: a, b, c, the inner node and d. The count covers the four direct
    // children and leaves out d.
    EXPECT_EQ(4, f.top.GetSelectionCount());
    EXPECT_TRUE(f.top.GetChildDisplay(3)->GetChildDisplay(0)->IsSelected());
    CPointerList selection;
    // An entry put in beforehand shows that GetSelection empties the list before it fills it: the
    // result is 4 and not 5.
    selection.Add(nullptr);
    f.top.GetSelection(selection);
    EXPECT_EQ(4, selection.GetItemCount());
    EXPECT_EQ(f.top.GetChildDisplay(0), f.top.GetSelection());

    // The form without an argument returns the first selected child in child order, so the answer
    // moves from a to b.
    f.top.GetChildDisplay(0)->SetSelected(false);
    EXPECT_EQ(f.top.GetChildDisplay(1), f.top.GetSelection());
    f.top.SelectAll(false);
    EXPECT_EQ(0, f.top.GetSelectionCount());
    EXPECT_EQ(nullptr, f.top.GetSelection());
    EXPECT_FALSE(f.top.GetChildDisplay(3)->GetChildDisplay(0)->IsSelected());
}

TEST(CTopObjectDisplay, MakeSelectedWithAndWithoutSingleSelection) {
    for (bool single : {true, false}) {
        Fixture f;
        f.top.SetObject(&f.list);
        // a and c are selected before the listener is added, so the log holds just the messages
        // from MakeSelected.
        f.top.GetChildDisplay(0)->SetSelected(true);
        f.top.GetChildDisplay(2)->SetSelected(true);
        SelectionLog selection;
        f.top.AddListener(&selection);
        f.top.SetSingleSelection(single);
        f.top.MakeSelected(f.top.GetChildDisplay(1));
        if (single) {
            // The children are handled in their order, so b is switched on before c goes off, and
            // a listener sees two selected children for a moment.
            EXPECT_EQ((Log{"a off", "b on", "c off"}), selection.log);
            EXPECT_EQ(1, f.top.GetSelectionCount());
        } else {
            EXPECT_EQ((Log{"b on"}), selection.log);
            EXPECT_EQ(3, f.top.GetSelectionCount()) << "a and c keep their state";
        }
        EXPECT_TRUE(f.top.GetChildDisplay(1)->IsSelected());
    }
}

TEST(CObjectDisplay, DestroyedObjectsAreForgottenAndDisplaysCleanUp) {
    Log log;
    // Keeps the count after the top display, which holds the counter, is gone.
    int deaths = 0;
    {
        TopDisplay top(&log);
        {
            // An owning list deletes x and y at the end of this block, while the display is still
            // bound to it.
            CPersistList owning(true);
            owning.Add(new TestPersistItem(1, "x"));
            owning.Add(new TestPersistItem(2, "y"));
            top.SetObject(&owning);
            EXPECT_EQ(2, top.GetChildDisplayCount());
        }
        EXPECT_EQ(nullptr, top.GetObjectA()) << "the display never refers to a destroyed object";
        EXPECT_EQ(0, top.GetChildDisplayCount()) << "the owning list's removals took the children";
        EXPECT_EQ(2, top.deaths);

        // Deleting a list removes its items first: the children go with them.
        TestPersistItem document(0, "document");
        // Lives on the heap so that the list can be deleted while the display uses it and the
        // document and z live on.
        CPersistList* items = new CPersistList(false);
        TestPersistItem z(3, "z");
        items->Add(&z);
        top.childList = items;
        top.SetObject(&document);
        EXPECT_EQ(1, top.GetChildDisplayCount());
        delete items;
        EXPECT_EQ(nullptr, top.GetChildList());
        EXPECT_EQ(0, top.GetChildDisplayCount());
        top.SetObject(nullptr);
        top.childList = nullptr;
        deaths = top.deaths;
    }
    // The three rows for x, y and z.
    EXPECT_EQ(3, deaths);

    // A display given a child list without an object frees its children and
    // its link to the list when it goes.
    CPersistList list(false);
    TestPersistItem w(4, "w");
    list.Add(&w);
    auto* top = new TopDisplay(&log);
    top->SetChildList(&list);
    // With no object bound, the list is given directly and Refresh builds the children from it.
    top->Refresh();
    ASSERT_EQ(1, top->GetChildDisplayCount());
    // The one listener of w is its child display.
    EXPECT_EQ(1, w.GetListeners().GetItemCount());
    EXPECT_EQ(1, list.GetListeners().GetItemCount());
    // No object is bound here, yet the children must go all the same, or the one for w would
    // remain its listener.
    delete top;
    EXPECT_EQ(0, list.GetListeners().GetItemCount());
    EXPECT_EQ(0, w.GetListeners().GetItemCount()) << "the child let go of its item";
}
