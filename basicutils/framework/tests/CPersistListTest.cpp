/*
 * Exercises a persistent list from adding, removing and sorting through copying to saving and
 * loading, and checks which items it deletes along the way. A typical load test builds a small
 * tree, saves it to a storage and loads it into a second list. The keyed storage holds values by
 * path, so a test can change one of them between save and load; the byte stream is read in the
 * order it was written, so damage there costs what follows it. Notifications are recorded as
 * strings and compared as a whole log, which checks their order as well as their content.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CPersistList.h"
#include "basicutils/framework/CPersistStorage.h"
#include "basicutils/framework/tests/KeyedTestStorage.h"
#include "basicutils/framework/tests/TestPersistItem.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Logs list notifications as "code item index" and whether the item was
// still alive (its value readable) when notified.
class ListRecorder : public CListener {
public:
    // p1 carries the item and p2 the index. The name is read only after the type check, so a
    // nested list or a null pointer is logged as "null".
    bool Respond(LONG code, CBroadcaster*, LPARAM p1, LPARAM p2) override {
        auto* item = reinterpret_cast<CPersistObject*>(p1);
        std::string name = item && item->IsInstanceOf(TestPersistItem::kType)
                               ? static_cast<TestPersistItem*>(item)->mName
                               : "null";
        // Codes other than the two list edits are kept as plain numbers, so an unexpected
        // notification breaks the log comparison instead of passing unseen.
        std::string kind = code == CPersistList::kPersistListItemAdded     ? "lisu "
                           : code == CPersistList::kPersistListItemRemoved ? "lisv "
                                                                           : std::to_string(code) + " ";
        log.push_back(kind + name + " " + std::to_string(p2));
        return true;
    }
    std::vector<std::string> log;
};

// Counts destructions to show who deletes what.
class Counted : public TestPersistItem {
public:
    // The counter is held by pointer and must outlive the item, which writes to it from its
    // destructor.
    Counted(const char* name, int* deaths) : TestPersistItem(0, name), mDeaths(deaths) {}
    ~Counted() override { ++*mDeaths; }
    int* mDeaths;
};

// Ids come from a shared counter and depend on what was built before, so expected logs take them
// from the live objects.
std::string Id(const CPersistObject* o) { return std::to_string(o->GetObjectId()); }

using Log = std::vector<std::string>;

} // namespace

// The logged index is the one the caller passed, not where the item landed: Add reports -1, and d
// asked for 99 but ends at 2. Remove reports 0 even though b stood at index 2 of [c a b d].
TEST(CPersistList, NotifiesEveryEditWithTheItemAndTheIndexAsked) {
    TestPersistItem a(1, "a"), b(2, "b"), c(3, "c"), d(4, "d");
    // The items live on the stack, so the list must not own them.
    CPersistList list(false);
    ListRecorder recorder;
    list.AddListener(&recorder);
    list.Add(&a);
    list.Add(&b);
    list.AddAt(&c, 0);
    list.AddAt(&d, 99);
    list.Remove(&b);
    list.Remove(&b); // absent: still notified
    EXPECT_EQ((Log{"lisu a -1", "lisu b -1", "lisu c 0", "lisu d 99", "lisv b 0", "lisv b 0"}), recorder.log);
    ASSERT_EQ(3, list.GetItemCount());
    EXPECT_EQ(&c, list.GetAt(0));
    EXPECT_EQ(&a, list.GetAt(1));
    EXPECT_EQ(&d, list.GetAt(2));
    // An index one past the end answers null, and the search for a removed item below answers -1.
    EXPECT_EQ(nullptr, list.GetAt(3));
    EXPECT_EQ(-1, list.GetIndex(&b));
}

TEST(CPersistList, CleanRemovesLastFirstAndDeletesOnlyWhenOwning) {
    for (bool owning : {true, false}) {
        int deaths = 0;
        Counted* a = new Counted("a", &deaths);
        Counted* b = new Counted("b", &deaths);
        Counted* c = new Counted("c", &deaths);
        {
            // The inner scope ends the list's life before the last death count, so its destructor
            // is tested along with Clean.
            CPersistList list(owning);
            list.Add(a);
            list.Add(b);
            list.Add(c);
            ListRecorder recorder;
            list.AddListener(&recorder);
            list.Clean();
            // Each item is still alive at its notification.
            EXPECT_EQ((Log{"lisv c 0", "lisv b 0", "lisv a 0"}), recorder.log);
            EXPECT_EQ(0, list.GetItemCount());
            EXPECT_EQ(owning ? 3 : 0, deaths);
            if (!owning) {
                // Clean left the list empty. Adding an item again gives the destructor something
                // that it must leave alone.
                list.Add(a);
            }
        }
        if (!owning) {
            EXPECT_EQ(0, deaths) << "a non-owning list never deletes";
            // In the owning pass Clean has already deleted these three, so the manual deletes
            // belong to the other pass only.
            delete a;
            delete b;
            delete c;
        }
    }
}

TEST(CPersistList, ItemHeldTwiceIsDeletedOnce) {
    int deaths = 0;
    {
        // The count is read after the scope, because here the destructor does the cleaning.
        // Deleting once per entry would free the same item twice.
        CPersistList list(true);
        Counted* a = new Counted("a", &deaths);
        list.Add(a);
        list.Add(a);
    }
    EXPECT_EQ(1, deaths);
}

TEST(CPersistList, CopiesCloneOwnedItemsAndShareTheOthers) {
    TestPersistItem a(1, "a"), b(2, "b");
    CPersistList shared(false);
    shared.Add(&a);
    shared.Add(&b);

    // The copy constructor takes over the ownership of its source: a copy of a non-owning list
    // points to the same items, under an object id of its own.
    CPersistList sharedCopy(shared);
    EXPECT_FALSE(sharedCopy.IsOwning());
    EXPECT_EQ(&a, sharedCopy.GetAt(0));
    EXPECT_NE(shared.GetObjectId(), sharedCopy.GetObjectId());

    CPersistList owned(true);
    owned = shared; // the target keeps owning and holds clones
    ASSERT_EQ(2, owned.GetItemCount());
    // An owning list that took the pointer itself would later delete an item that lives on the
    // stack.
    EXPECT_NE(&a, owned.GetAt(0));
    EXPECT_EQ("a", static_cast<TestPersistItem*>(owned.GetAt(0))->mName);

    CPersistList ownedCopy(owned);
    EXPECT_TRUE(ownedCopy.IsOwning());
    // Both lists own their items, so they must hold different objects or the second destructor
    // would delete what the first already freed.
    EXPECT_NE(owned.GetAt(1), ownedCopy.GetAt(1));
    EXPECT_EQ("b", static_cast<TestPersistItem*>(ownedCopy.GetAt(1))->mName);

    CPersistObject* clone = shared.Clone();
    ASSERT_TRUE(clone->IsInstanceOf(CPersistList::kPersistListType));
    CPersistList* cloneList = static_cast<CPersistList*>(clone);
    // Clone differs from the copy constructor: its result owns cloned items even though the source
    // list only shares them.
    EXPECT_TRUE(cloneList->IsOwning());
    EXPECT_NE(&b, cloneList->GetAt(1));
    // The clone owns its items, so this one delete frees them too.
    delete clone;
}

TEST(CPersistList, SortedListAddsAtTheSortedPlace) {
    TestPersistItem a(1, "a"), b(2, "b"), c(3, "c");
    CPersistList list(false);
    // The sign of the difference gives the order: comparing c with a yields 3 - 1 = 2, so a goes
    // before c. The function is set while the list is still empty, so the three adds below go
    // through it.
    list.SetCompareFunction([](void* x, void* y) {
        return static_cast<int>(static_cast<TestPersistItem*>(x)->mValue -
                                static_cast<TestPersistItem*>(y)->mValue);
    });
    // Added as 3, 1, 2, the list grows from [c] to [a c] to [a b c].
    list.Add(&c);
    list.Add(&a);
    list.Add(&b);
    EXPECT_EQ(&a, list.GetAt(0));
    EXPECT_EQ(&b, list.GetAt(1));
    EXPECT_EQ(&c, list.GetAt(2));
}

TEST(CPersistList, SavesTheElementLayoutOfANestedTree) {
    CPersistList root(true);
    // The pointers are kept after the list takes ownership, because the expected log needs the ids
    // of these very objects.
    TestPersistItem* first = new TestPersistItem(7, "first");
    CPersistList* inner = new CPersistList(true);
    TestPersistItem* deep = new TestPersistItem(8, "deep");
    inner->Add(deep);
    root.Add(first);
    root.Add(inner);

    KeyedTestStorage storage;
    root.Save("root", storage);
    // An object writes its id and version before its own values. A list then writes its count and,
    // for each item, the type ahead of the object, since a loader must know what to create before
    // it can read it. Positions restart at 0 inside the nested list. Its type is spelled out as a
    // number, so a change of the constant, which would change the stored format, fails here.
    const Log expected = {
        "enter root",
        "ulong obj id=" + Id(&root),
        "ulong obj ver=2500",
        "long count=2",
        "long type 0=" + std::to_string(TestPersistItem::kType),
        "enter item 0",
        "ulong obj id=" + Id(first),
        "ulong obj ver=2500",
        "long value=7",
        "text name=first",
        "leave",
        "long type 1=" + std::to_string(0x6C697374),
        "enter item 1",
        "ulong obj id=" + Id(inner),
        "ulong obj ver=2500",
        "long count=1",
        "long type 0=" + std::to_string(TestPersistItem::kType),
        "enter item 0",
        "ulong obj id=" + Id(deep),
        "ulong obj ver=2500",
        "long value=8",
        "text name=deep",
        "leave",
        "leave",
        "leave",
    };
    EXPECT_EQ(expected, storage.log);
}

TEST(CPersistList, TreeRoundTripsThroughTheStream) {
    CPersistList root(true);
    root.Add(new TestPersistItem(7, "first"));
    CPersistList* inner = new CPersistList(true);
    inner->Add(new TestPersistItem(8, "deep"));
    // The item with an empty name is followed by more data, so a wrongly read empty text would
    // shift what comes after it.
    inner->Add(new TestPersistItem(9, ""));
    root.Add(inner);
    // An empty list as the last item checks that a count of 0 survives the round trip.
    root.Add(new CPersistList(true));

    CPersistStorage out;
    root.Save("root", out);
    ULONG length = 0;
    const BYTE* data = out.GetData(length);
    CPersistStorage in;
    in.SetData(data, length);
    CPersistList loaded(true);
    ListRecorder recorder;
    loaded.AddListener(&recorder);
    loaded.Load("root", in);

    EXPECT_FALSE(in.HasLoadFailed());
    // Loading replaces the id drawn at construction with the stored one.
    EXPECT_EQ(root.GetObjectId(), loaded.GetObjectId());
    ASSERT_EQ(3, loaded.GetItemCount());
    // The two nested lists appear as "null" because the recorder names only test items. The index
    // is -1 as with a plain Add, and the final entry carries neither item nor index.
    EXPECT_EQ((Log{"lisu first -1", "lisu null -1", "lisu null -1", "1 null 0"}), recorder.log)
        << "loaded items are added with Add, then the list tells it was loaded";
    auto* first = static_cast<TestPersistItem*>(loaded.GetAt(0));
    // The type is asserted before the fields are read, because the cast above checks nothing.
    ASSERT_EQ(TestPersistItem::kType, first->GetObjectType());
    EXPECT_EQ(7, first->mValue);
    EXPECT_EQ("first", first->mName);
    ASSERT_TRUE(loaded.GetAt(1)->IsList());
    auto* loadedInner = static_cast<CPersistList*>(loaded.GetAt(1));
    ASSERT_EQ(2, loadedInner->GetItemCount());
    EXPECT_EQ("deep", static_cast<TestPersistItem*>(loadedInner->GetAt(0))->mName);
    EXPECT_EQ(9, static_cast<TestPersistItem*>(loadedInner->GetAt(1))->mValue);
    // Items deeper in the tree get their stored ids back as well, not just the root.
    EXPECT_EQ(inner->GetAt(1)->GetObjectId(), loadedInner->GetAt(1)->GetObjectId());
    EXPECT_EQ(0, static_cast<CPersistList*>(loaded.GetAt(2))->GetItemCount());
}

TEST(CPersistList, KeyedLoadSkipsItemsOfUnknownOrMissingType) {
    CPersistList root(true);
    root.Add(new TestPersistItem(1, "one"));
    root.Add(new UnregisteredItem(2, "two"));
    root.Add(new TestPersistItem(3, "three"));
    root.Add(new TestPersistItem(4, "four"));
    KeyedTestStorage storage;
    root.Save("root", storage);
    // Types are keyed by position, so this takes the type of "four" away while its values stay
    // stored.
    storage.values.erase("root/type 3");

    CPersistList loaded(true);
    loaded.Load("root", storage);
    // "two" has a type that cannot be created and "four" has none. Skipping "two" does not disturb
    // "three", because an item's values lie under its own path.
    ASSERT_EQ(2, loaded.GetItemCount());
    EXPECT_EQ("one", static_cast<TestPersistItem*>(loaded.GetAt(0))->mName);
    EXPECT_EQ("three", static_cast<TestPersistItem*>(loaded.GetAt(1))->mName);

    storage.values.erase("root/count");
    // The list still holds two items from the first load; they must be gone afterwards, not kept
    // beside the new result.
    loaded.Load("root", storage);
    EXPECT_EQ(0, loaded.GetItemCount()) << "a missing count gives an empty list";
}

// Refuses a number stored as "refused", as the XML reader refuses one beyond 32 bits.
class RefusingStorage : public KeyedTestStorage {
public:
    using KeyedTestStorage::Load;
    // PathOf gives the key's full path inside the object being read, so refusing "root/item
    // 1/value" leaves the "value" of other items readable. Whatever is not refused goes to the
    // base class.
    void Load(const char* key, LONG& v) override {
        auto found = values.find(PathOf(key));
        if (found != values.end() && found->second == "refused") {
            v = 0;
            // The value is set to 0 and the failure reported without stopping the storage, so
            // later loads still find their values.
            ReportLoadFailure();
            return;
        }
        KeyedTestStorage::Load(key, v);
    }
    // As the XML reader: an object is there when any value lies under it.
    bool HasObject(const char* key) override {
        // The closing slash keeps "item 1" from matching "item 10".
        std::string prefix = PathOf(key) + "/";
        // Paths are sorted, so if one starts with the prefix, the first path not below the prefix
        // does too. For a fourth item that was not stored, the search lands on another key, such
        // as "root/obj id", and the comparison answers false.
        auto next = values.lower_bound(prefix);
        return next != values.end() && next->first.compare(0, prefix.size(), prefix) == 0;
    }
};

// A keyed storage loses nothing after a failure: every item it holds is
// loaded, and the list names what it could not read for its owner to tell.
TEST(CPersistList, KeyedLoadGoesOnAfterDamageAndNamesWhatItCouldNotRead) {
    const struct {
        const char* what;
        const char* key;
        const char* value; // null: the value is erased
        std::vector<std::string> names;
        std::vector<LONG> damaged; // positions; the item is in the list unless its type is unknown
        // How many positions the count promises without a stored object: a count of 5 over three
        // items gives 2.
        LONG missing;
    } cases[] = {
        {"whole", "root/count", "3", {"one", "two", "three"}, {}, 0},
        {"a refused value in the middle", "root/item 1/value", "refused", {"one", "", "three"}, {1}, 0},
        {"a refused value in the first", "root/item 0/value", "refused", {"", "two", "three"}, {0}, 0},
        {"an unknown type", "root/type 1", "12345", {"one", "three"}, {1}, 0},
        {"a negative count", "root/count", "-1", {}, {}, 0},
        {"a count beyond the items", "root/count", "5", {"one", "two", "three"}, {}, 2},
        {"a refused count", "root/count", "refused", {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPersistList root(true);
        root.Add(new TestPersistItem(1, "one"));
        root.Add(new TestPersistItem(2, "two"));
        root.Add(new TestPersistItem(3, "three"));
        RefusingStorage storage;
        root.Save("root", storage);
        // One value is replaced after a complete save, so the rest of the storage stays intact and
        // the effect can be put down to this key.
        storage.values[c.key] = c.value;

        CPersistList loaded(true);
        loaded.Load("root", storage);
        // The number of names must be checked too: a negative or refused count loads nothing, yet
        // names no damaged item and none missing.
        bool whole = c.damaged.empty() && c.missing == 0 && c.names.size() == 3;
        EXPECT_EQ(!whole, storage.HasLoadFailed());
        std::vector<std::string> names;
        for (int i = 0; i < loaded.GetItemCount(); ++i) {
            auto* item = static_cast<TestPersistItem*>(loaded.GetAt(i));
            // Stored values start at 1, so a 0 marks the item whose value was refused, and it is
            // listed without its name.
            names.push_back(item->mValue ? item->mName : "");
        }
        EXPECT_EQ(c.names, names);
        // Asserted, because the loop below indexes the damaged items by the expected count.
        ASSERT_EQ(c.damaged.size(), loaded.GetDamagedItems().size());
        for (size_t i = 0; i < c.damaged.size(); ++i) {
            const CPersistList::SDamagedItem& damaged = loaded.GetDamagedItems()[i];
            EXPECT_EQ(c.damaged[i], damaged.position);
            // An item of unknown type was never created, so there is a position but no object to
            // compare. In the cases that do have an object nothing was dropped, so stored position
            // and list index agree.
            if (damaged.item) {
                EXPECT_EQ(damaged.item, loaded.GetAt(static_cast<int>(damaged.position)));
            }
        }
        EXPECT_EQ(c.missing, loaded.GetMissingCount());
        loaded.Clean();
        // Clean deletes the items, so entries left behind would point to freed objects.
        EXPECT_TRUE(loaded.GetDamagedItems().empty()) << "what is named goes with the items";
    }
}

TEST(CPersistList, StreamStopsAtAnUnknownTypeInsteadOfReadingItsValues) {
    CPersistList root(true);
    root.Add(new TestPersistItem(1, "one"));
    root.Add(new UnregisteredItem(2, "two"));
    root.Add(new TestPersistItem(3, "three"));
    CPersistList outer(true);
    // root is a local object inside an owning list for the time of the save. It must be taken out
    // again before outer is destroyed, or outer would delete it.
    outer.Add(&root);
    outer.Add(new TestPersistItem(4, "after"));
    CPersistStorage out;
    outer.Save("outer", out);
    // Removing hands the item back without deleting it, which leaves root to its own destructor.
    outer.Remove(&root);

    ULONG length = 0;
    const BYTE* data = out.GetData(length);
    CPersistStorage in;
    in.SetData(data, length);
    CPersistList loaded(true);
    loaded.Load("outer", in);
    EXPECT_TRUE(in.HasLoadFailed()) << "the loss is reported";
    // The stream holds no object sizes, so the values of "two" cannot be stepped over. The loss
    // reaches the outer list as well: "after" is stored behind the unknown item and is not loaded.
    ASSERT_EQ(1, loaded.GetItemCount());
    auto* inner = static_cast<CPersistList*>(loaded.GetAt(0));
    ASSERT_EQ(1, inner->GetItemCount()) << "nothing after the unknown item is read out of place";
    EXPECT_EQ("one", static_cast<TestPersistItem*>(inner->GetAt(0))->mName);
}

TEST(CPersistList, CutStreamLoadsTheItemsBeforeTheCut) {
    CPersistList root(true);
    // Values run from 1 to 3, so a value read as zeros from missing bytes cannot pass for a real
    // one.
    for (int i = 0; i < 3; ++i)
        root.Add(new TestPersistItem(i + 1, "item"));
    CPersistStorage out;
    root.Save("root", out);
    ULONG length = 0;
    const BYTE* data = out.GetData(length);

    // Cut every few bytes: the list always holds a prefix of the items, and
    // no cut makes it read beyond the data.
    for (ULONG cut = 0; cut <= length; ++cut) {
        CPersistStorage in;
        in.SetData(data, cut);
        CPersistList loaded(true);
        loaded.Load("root", in);
        ASSERT_LE(loaded.GetItemCount(), 3) << cut;
        for (int i = 0; i < loaded.GetItemCount(); ++i) {
            auto* item = static_cast<TestPersistItem*>(loaded.GetAt(i));
            // Only the last loaded item may hold a wrong value, and only in a cut stream, since
            // the cut can fall inside it. Those before it must be whole.
            EXPECT_TRUE(item->mValue == i + 1 || (i == loaded.GetItemCount() - 1 && cut < length)) << cut;
        }
        // Even a cut exactly between two items counts as a failure, because the stored count
        // promises more.
        EXPECT_EQ(cut < length, in.HasLoadFailed()) << cut;
    }
    CPersistStorage in;
    in.SetData(data, length);
    CPersistList loaded(true);
    loaded.Load("root", in);
    EXPECT_EQ(3, loaded.GetItemCount());
}

TEST(CPersistList, HostileCountDoesNotGrowTheList) {
    CPersistStorage out;
    // These three values are the start of a stored list: id, version and count. The stream ends
    // there, so none of the promised items exists.
    out.Save("", static_cast<ULONG>(1));
    out.Save("", static_cast<ULONG>(2500));
    // The largest positive LONG gets past a check for negative counts, so the load has to stop
    // because the data runs out.
    out.Save("", static_cast<LONG>(0x7FFFFFFF));
    ULONG length = 0;
    const BYTE* data = out.GetData(length);
    CPersistStorage in;
    in.SetData(data, length);
    CPersistList loaded(true);
    loaded.Load("", in);
    EXPECT_EQ(0, loaded.GetItemCount());
}

namespace {

// A stream of lists nested levels deep, each holding the next as its one
// item; the innermost holds nothing, or, when open, the stream ends where the
// next list would begin.
std::string NestedListStream(int levels, bool open) {
    // The stream is written in a flat loop instead of by saving real lists, so 200000 levels need
    // no deep recursion here. Two closed levels give id, version, count 1, type, then id, version,
    // count 0.
    CPersistStorage out;
    for (int i = 0; i < levels; ++i) {
        out.Save("obj id", ULONG(i));
        out.Save("obj ver", ULONG(2500));
        bool last = i == levels - 1;
        // An open innermost list promises one item and names its type, but the object itself is
        // missing.
        out.Save("count", LONG(last && !open ? 0 : 1));
        if (!last || open)
            out.Save("type 0", LONG(CPersistList::kPersistListType));
    }
    ULONG length = 0;
    const BYTE* data = out.GetData(length);
    // The length is passed along because the bytes may include zeros, which would end a C string
    // early.
    return std::string(reinterpret_cast<const char*>(data), length);
}

// The lists below root, following the first item down.
int NestedLevels(const CPersistList& root) {
    // Counting starts at 1 for root itself, so an empty root is one level.
    int levels = 1;
    const CPersistList* list = &root;
    while (list->GetItemCount() == 1 && list->GetAt(0)->IsList()) {
        list = static_cast<const CPersistList*>(list->GetAt(0));
        ++levels;
    }
    return levels;
}

} // namespace

// Lists nested as deep as the stack allows end a load with a failure at the
// depth limit, far deeper than any document the program writes.
TEST(CPersistList, NestingDeeperThanTheLimitFailsInsteadOfExhaustingTheStack) {
    const int limit = CPersistStorage::kMaxObjectDepth;
    // Exactly limit levels load whole. One more fails, though the list beyond the limit was
    // already created and stays in its parent, hence limit + 1.
    const struct {
        int levels;
        bool open;
        bool fails;
        int loaded; // the list at the limit holds its item, empty
    } cases[] = {{limit, false, false, limit},
                 {limit + 1, false, true, limit + 1},
                 {5400, true, true, limit + 1},
                 {200000, true, true, limit + 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        std::string bytes = NestedListStream(c.levels, c.open);
        CPersistStorage in;
        in.SetData(bytes.data(), static_cast<ULONG>(bytes.size()));
        CPersistList root(true);
        root.Load("root", in);
        EXPECT_EQ(c.fails, in.HasLoadFailed());
        // Both very deep streams end at the same depth, so recursion is bounded by the limit and
        // not by the data.
        EXPECT_EQ(c.loaded, NestedLevels(root));
    }

    // A tree at the limit saved by the program loads back whole, also keyed.
    CPersistList root(true);
    CPersistList* list = &root;
    // root is the first level, so limit - 1 inner lists make limit levels. Afterwards list points
    // to the deepest one.
    for (int i = 1; i < limit; ++i) {
        CPersistList* inner = new CPersistList(true);
        list->Add(inner);
        list = inner;
    }
    KeyedTestStorage keyed;
    root.Save("root", keyed);
    CPersistList loaded(true);
    loaded.Load("root", keyed);
    EXPECT_FALSE(keyed.HasLoadFailed());
    EXPECT_EQ(limit, NestedLevels(loaded));

    // A plain item counts as a level like a list does: below the deepest list it sits at limit +
    // 1.
    list->Add(new TestPersistItem(5, "one level more"));
    KeyedTestStorage deeper;
    root.Save("root", deeper);
    loaded.Load("root", deeper);
    EXPECT_TRUE(deeper.HasLoadFailed());
}

// Each Remove of Clean takes the first entry of the item, short list or long:
// [a b a] -> [b a] -> [b] -> [].
TEST(CPersistList, CleanRemovesTheFirstEntryOfEachItemLastFirst) {
    // The second entry of item 0 is tried in a short and in a long list, and one case has no
    // repeated item.
    const struct {
        int count;
        int twiceAt; // index of a second entry of item 0, -1 for none
    } cases[] = {{3, 2}, {40, 30}, {40, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        int deaths = 0;
        std::vector<Counted*> entries;
        for (int i = 0; i < c.count; ++i)
            entries.push_back(i == c.twiceAt ? entries[0]
                                             : new Counted(("i" + std::to_string(i)).c_str(), &deaths));
        CPersistList list(true);
        for (Counted* item : entries)
            list.Add(item);
        Log expected;
        // A simple model of the expected order: take the last entry, then erase the first entry
        // that holds the same item. It must run before Clean, while the names can still be read.
        std::vector<Counted*> held = entries;
        while (!held.empty()) {
            Counted* item = held.back();
            expected.push_back("lisv " + item->mName + " 0");
            held.erase(std::find(held.begin(), held.end(), item));
        }
        ListRecorder recorder;
        list.AddListener(&recorder);
        list.Clean();
        // A repeated item is named at both of its notifications, so it has to stay alive until its
        // last entry is gone.
        EXPECT_EQ(expected, recorder.log);
        // The repeated item fills two entries but dies once: 40 entries with one repeat give 39
        // deaths.
        EXPECT_EQ(c.twiceAt < 0 ? c.count : c.count - 1, deaths);
    }
}

TEST(CPersistList, LargeListsCloneAndCleanInLinearTime) {
    // Searching from the front for the last item costs one full pass per removal, about 300000 *
    // 300000 / 2 = 45 billion steps, so quadratic work clearly overruns the time limit.
    const int count = 300000;
    int deaths = 0;
    CPersistList source(true);
    for (int i = 0; i < count; ++i)
        source.Add(new Counted("item", &deaths));
    DWORD start = GetTickCount();
    {
        CPersistList copy(true);
        copy = source;
        ASSERT_EQ(count, copy.GetItemCount());
        ListRecorder recorder;
        copy.AddListener(&recorder);
        copy.Clean();
        EXPECT_EQ(static_cast<size_t>(count), recorder.log.size());
        EXPECT_EQ(0, copy.GetItemCount());
    }
    source.Clean();
    // Unsigned subtraction gives the right span even if the tick counter wraps around between the
    // two readings.
    DWORD elapsed = GetTickCount() - start;
    EXPECT_EQ(count, deaths) << "the source's items (their clones are plain test items)";
    // A search per removed item took over a minute here.
    EXPECT_LT(elapsed, 15000u);
}
