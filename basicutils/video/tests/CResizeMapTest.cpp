/*
 * Checks the index tables behind the scalers. A map turns output index i into floor(i * input /
 * output) * gap, so a gap of 1 gives sample numbers and other gaps give byte offsets. CResizeMap
 * needs its lengths and gap first and then Initialize, while CMemoryMap::Set does it all in one
 * call and adds a start address for reading data.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/video/CResizeMap.h"

TEST(CResizeMap, SamplesAreAlignedAtTheLeftEdge) {
    CResizeMap m;
    m.SetInputLength(720);
    m.SetOutputLength(320);
    m.SetGap(1);
    m.Initialize();
    const LONG first[] = {0, 2, 4, 6, 9, 11, 13, 15, 18};
    for (WORD i = 0; i < 9; ++i)
        EXPECT_EQ(first[i], m.Map(i)) << i;
    EXPECT_EQ(717, m.Map(319));
    for (WORD i = 0; i < 320; ++i)
        EXPECT_EQ(static_cast<LONG>((i * 720u) / 320u), m.Map(i));
}

TEST(CResizeMap, GapScalesTheOffsetsAndMayBeNegative) {
    // For 480 to 272 the last index is floor(271 * 480 / 272) = 478. The negative gap walks
    // upwards from the last row of a bottom-up picture.
    const struct {
        WORD in, out;
        SHORT gap;
        LONG last;
    } cases[] = {{4, 4, 3, 9}, {2, 6, 4, 4}, {480, 272, -1440, -(478 * 1440)}, {1, 5, 7, 0}};
    for (const auto& c : cases) {
        CMemoryMap m;
        m.Set(c.in, c.out, c.gap);
        EXPECT_EQ(c.last, m.Map(c.out - 1)) << c.in << "->" << c.out;
        EXPECT_EQ(0, m.Map(0));
    }
    CResizeMap identity;
    identity.SetInputLength(5);
    identity.SetOutputLength(5);
    identity.SetGap(1);
    identity.Initialize();
    for (WORD i = 0; i < 5; ++i)
        EXPECT_EQ(i, identity.Map(i));
}

TEST(CResizeMap, ChangingALengthOrGapDiscardsTheTable) {
    CResizeMap m;
    m.SetInputLength(4);
    m.SetOutputLength(2);
    m.SetGap(1);
    m.Initialize();
    ASSERT_NE(nullptr, m.GetTable());
    m.SetGap(1);
    EXPECT_NE(nullptr, m.GetTable());
    // A real change drops the table, so Initialize must run again before Map.
    m.SetGap(2);
    EXPECT_EQ(nullptr, m.GetTable());
    m.Initialize();
    EXPECT_EQ(4, m.Map(1));
    m.SetOutputLength(0);
    m.Initialize();
    EXPECT_NE(nullptr, m.GetTable()); // an empty table
}

TEST(CResizeMap, CopiesOwnTheirTables) {
    CMemoryMap* a = new CMemoryMap;
    BYTE row[8] = {10, 11, 12, 13, 14, 15, 16, 17};
    a->Set(8, 4, 1);
    a->SetStart(row);
    CMemoryMap b(*a);
    CMemoryMap c;
    c.Set(3, 3, 1);
    c = *a;
    EXPECT_NE(a->GetTable(), b.GetTable());
    delete a;
    // Index 3 maps to 3 * 8 / 4 = 6, which holds 16. The tables are separate, but both copies
    // point at the same row.
    EXPECT_EQ(16, b.GetData(3));
    EXPECT_EQ(row + 4, c.GetDataPtr(2));
}
