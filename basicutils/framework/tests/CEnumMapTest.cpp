/*
 * Checks a map of number and text pairs: lookup in both directions, copies with pairs of their
 * own, and the length limit of a text. Duplicates are allowed, and a lookup returns the matching
 * pair that was added first.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CEnumMap.h"

#include <string>

TEST(CEnumMap, FindsTheFirstPairByValueOrText) {
    CEnumMap map;
    map.Add(1, "Same");
    map.Add(2, "Same");
    map.Add(1, "Other");
    ASSERT_EQ(3, map.GetCount());
    ASSERT_NE(nullptr, map.Find("Same"));
    EXPECT_EQ(1, map.Find("Same")->GetValue());
    EXPECT_STREQ("Same", map.Find(1)->GetText());
    EXPECT_EQ(nullptr, map.Find(3));
    EXPECT_EQ(nullptr, map.Find("same")) << "texts compare exactly";
    // A null text matches no pair and is not an error.
    EXPECT_EQ(nullptr, map.Find(static_cast<const char*>(nullptr)));
    map.Reset();
    EXPECT_EQ(0, map.GetCount());
    EXPECT_EQ(nullptr, map.Find(1));
}

TEST(CEnumMap, CopiesOwnTheirPairs) {
    CEnumMap map;
    map.Add(10, "ten");
    CEnumMap copy(map);
    CEnumMap assigned;
    // This pair must be gone after the assignment, which replaces the contents: the count below is
    // 1, not 2.
    assigned.Add(99, "gone");
    assigned = map;
    map.Find(10)->SetText("changed");
    for (CEnumMap* m : {&copy, &assigned}) {
        ASSERT_EQ(1, m->GetCount());
        EXPECT_NE(map.GetAt(0), m->GetAt(0));
        EXPECT_STREQ("ten", m->GetAt(0)->GetText());
    }
}

TEST(CEnumPair, TextIsCutTo255Bytes) {
    CEnumPair pair;
    EXPECT_EQ(0, pair.GetValue());
    EXPECT_STREQ("", pair.GetText());
    std::string longText(300, 'x');
    pair.SetText(longText.c_str());
    // The 45 bytes past the limit are dropped and the text still ends in a terminator, since it is
    // read as a C string.
    EXPECT_EQ(std::string(255, 'x'), pair.GetText());
    pair.SetValue(-4);
    CEnumPair copy(pair);
    EXPECT_EQ(-4, copy.GetValue());
    EXPECT_EQ(std::string(255, 'x'), copy.GetText());
}
