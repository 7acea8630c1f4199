/*
 * Checks CPointerList and its value counterpart CValueList: where items land, how they are found,
 * and what calls return for absent items or bad indexes. A compare function switches a list from
 * appending to sorted insertion, and Find on a CPointerList also needs a search function that
 * matches a key to an element. The test items are local variables, so the lists must only refer to
 * them and never delete them.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CPointerList.h"

namespace {

struct Item {
    int key;
};

int CompareItems(void* a, void* b) { return static_cast<Item*>(a)->key - static_cast<Item*>(b)->key; }

// The element comes first and the key second; a positive result means the key is larger, so key 7
// against element 4 gives 3.
int SearchByKey(void* element, void* key) {
    return *static_cast<int*>(key) - static_cast<Item*>(element)->key;
}

int Ascending(LONG a, LONG b) { return a < b ? -1 : (a > b ? 1 : 0); }

} // namespace

TEST(CPointerList, UnsortedAddAppendsAndIndexesOutOfRangeAreHarmless) {
    CPointerList list;
    Item a{1}, b{2}, c{3};
    EXPECT_EQ(0, list.Add(&a));
    EXPECT_EQ(1, list.Add(&b));
    // An index below 0 or past the end appends.
    EXPECT_EQ(2, list.Add(&c, -5));
    EXPECT_EQ(3, list.Add(&a, list.GetItemCount() + 3));
    EXPECT_EQ(0, list.Add(&c, 0));
    ASSERT_EQ(5, list.GetItemCount());
    EXPECT_EQ(&c, list.GetAt(0));

    EXPECT_EQ(nullptr, list.GetAt(-1));
    EXPECT_EQ(nullptr, list.GetAt(5));
    list.RemoveAt(-1);
    list.RemoveAt(5);
    Item absent{9};
    list.Remove(&absent);
    EXPECT_EQ(5, list.GetItemCount());

    // Removing by identity takes the first occurrence only.
    list.Remove(&a);
    EXPECT_EQ(4, list.GetItemCount());
    // Before the removal the order was c, a, b, c, a; now it is c, b, c, a.
    EXPECT_EQ(3, list.GetIndex(&a));
}

TEST(CPointerList, SortedInsertGoesInFrontOfAnEqualElement) {
    CPointerList list;
    list.SetCompareFunction(CompareItems);
    Item one{1}, three{3}, five{5}, otherThree{3};
    list.Add(&five);
    list.Add(&one);
    list.Add(&three);
    EXPECT_EQ(1, list.Add(&otherThree));
    EXPECT_EQ(&otherThree, list.GetAt(1));
    EXPECT_EQ(&three, list.GetAt(2));
    // The same pointer may be held twice.
    list.Add(&three);
    EXPECT_EQ(5, list.GetItemCount());
}

TEST(CPointerList, IdentitySearchFindsEveryMemberOfAnEqualRun) {
    CPointerList list;
    list.SetCompareFunction(CompareItems);
    // Seven items compare equal, so comparison alone cannot pick out the right one; the pointer
    // decides.
    Item items[9] = {{1}, {2}, {2}, {2}, {2}, {2}, {2}, {2}, {4}};
    for (Item& item : items)
        list.Add(&item);
    for (Item& item : items) {
        int index = list.GetIndex(&item);
        ASSERT_GE(index, 0);
        EXPECT_EQ(&item, list.GetAt(index));
    }
    Item stranger{2};
    EXPECT_EQ(-1, list.GetIndex(&stranger));
}

TEST(CPointerList, FindNeedsASearchFunction) {
    Item a{1}, b{4}, c{7};
    CPointerList list;
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    int key = 4;
    // Even a held pointer is not found until a search function is set.
    EXPECT_EQ(nullptr, list.Find(&b));
    list.SetSearchFunction(SearchByKey);
    EXPECT_EQ(&b, list.Find(&key));

    list.SetCompareFunction(CompareItems);
    key = 7;
    EXPECT_EQ(&c, list.Find(&key));
    key = 5;
    EXPECT_EQ(nullptr, list.Find(&key));
}

TEST(CPointerList, NeighboursAndCopies) {
    Item a{1}, b{2};
    CPointerList list;
    list.Add(&a);
    list.Add(&b);
    EXPECT_EQ(&b, list.GetNext(&a));
    EXPECT_EQ(nullptr, list.GetNext(&b));
    EXPECT_EQ(nullptr, list.GetPrevious(&a));
    EXPECT_EQ(&a, list.GetPrevious(&b));

    CPointerList copy(list);
    copy.RemoveAt(0);
    EXPECT_EQ(2, list.GetItemCount());
    EXPECT_EQ(&b, copy.GetAt(0));
}

TEST(CValueList, SortedAddKeepsEqualValuesAhead) {
    CValueList list;
    list.SetCompareFunction(Ascending);
    for (LONG v : {5, 1, 3, 3})
        list.Add(v);
    // The list is 1, 3, 3, 5, and the new 3 goes behind its equals, whereas CPointerList inserts
    // in front.
    EXPECT_EQ(3, list.Add(3));
    EXPECT_EQ(1, list.GetIndex(3));
    EXPECT_EQ(5, list.GetItemCount());
    EXPECT_EQ(0, list.GetAt(-1));
    EXPECT_EQ(0, list.GetAt(5));
    EXPECT_EQ(3, list.GetNext(1));
    EXPECT_EQ(3, list.GetPrevious(5));
    EXPECT_EQ(0, list.GetNext(5));
    EXPECT_EQ(0, list.GetPrevious(1));
    list.Remove(3);
    EXPECT_EQ(4, list.GetItemCount());
    list.RemoveAt(-1);
    EXPECT_EQ(4, list.GetItemCount());
}

TEST(CValueList, HoldsFullThirtyTwoBitValues) {
    CValueList list;
    list.Add(-1);
    // Cut to 16 bits, this would read back as -1.
    list.Add(0x7FFFFFFF);
    EXPECT_EQ(-1, list.GetAt(0));
    EXPECT_EQ(0x7FFFFFFF, list.GetAt(1));
    EXPECT_EQ(-1, list.GetIndex(12345));
}
