/*
 * Checks a growable byte block: how its capacity is chosen, that its bytes survive growth and
 * insertion, and that copies get memory of their own. The size counts the bytes in use, while the
 * allocated size is the capacity and normally lies above it. CTimedData is used the same way and
 * carries four times along with its bytes.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CHandle.h"

#include <cstring>

TEST(CHandle, AllocationGrowsInGranulesWithASpareByte) {
    // The capacity is the next multiple of 128 above n, which leaves a spare byte: 127 gives 128,
    // but 128 gives 256. From 0xFFFFFF80 on the next multiple would be 2^32, so the result stops
    // at 0xFFFFFFFF.
    const struct {
        DWORD n, expected;
    } cases[] = {{0, 128},
                 {1, 128},
                 {127, 128},
                 {128, 256},
                 {255, 256},
                 {300, 384},
                 // The last granule of the 32-bit range does not wrap to 0.
                 {0xFFFFFF7F, 0xFFFFFF80},
                 {0xFFFFFF80, 0xFFFFFFFF},
                 {0xFFFFFFFF, 0xFFFFFFFF}};
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CHandle::GetAllocationSize(c.n)) << c.n;
}

TEST(CHandle, EmptyAppendAllocatesOneGranule) {
    CHandle h;
    EXPECT_EQ(nullptr, h.GetBuffer());
    // Even an append of no bytes allocates, so the buffer is not null afterwards.
    h.Append("", 0);
    EXPECT_NE(nullptr, h.GetBuffer());
    EXPECT_EQ(0u, h.GetSize());
    EXPECT_EQ(128u, h.GetAllocatedSize());
}

TEST(CHandle, AppendAndInsertKeepBytesAcrossGrowth) {
    CHandle h;
    char block[200];
    for (int i = 0; i < 200; ++i)
        block[i] = static_cast<char>(i);
    h.Append(block, 100);
    // 100 bytes fit into 128, but 200 need 256, so the first half has to survive a move.
    h.Append(block + 100, 100);
    ASSERT_EQ(200u, h.GetSize());
    EXPECT_EQ(256u, h.GetAllocatedSize());
    EXPECT_EQ(0, std::memcmp(h.GetBuffer(), block, 200));

    // Three bytes go in at position 1: byte 0 stays, and the old bytes 1 to 199 end up at 4 to
    // 202.
    h.Insert("xyz", 3, 1);
    ASSERT_EQ(203u, h.GetSize());
    EXPECT_EQ(0, h.GetBuffer()[0]);
    EXPECT_EQ(0, std::memcmp(h.GetPtr(1), "xyz", 3));
    EXPECT_EQ(0, std::memcmp(h.GetPtr(4), block + 1, 199));
}

TEST(CHandle, AllocateWithoutGrowthKeepsBytesWhateverKeepSays) {
    CHandle h;
    h.Append("abcdef", 6);
    BYTE* block = h.GetBuffer();
    // Three bytes fit into the present 128, so the block stays and just the size changes. The
    // bytes past the new size are still there, as the comparison of six shows.
    h.Allocate(3, false);
    EXPECT_EQ(block, h.GetBuffer());
    EXPECT_EQ(3u, h.GetSize());
    EXPECT_EQ(0, std::memcmp(h.GetBuffer(), "abcdef", 6));
    // Growing to 512 moves the block; the three bytes within the size are the ones checked.
    h.Allocate(500, true);
    EXPECT_EQ(0, std::memcmp(h.GetBuffer(), "abc", 3));
    EXPECT_EQ(512u, h.GetAllocatedSize());
}

TEST(CHandle, CopiesNeverShareABlockAndEmptyAssignmentFrees) {
    CHandle a;
    a.Append("hello", 5);
    CHandle b(a);
    EXPECT_NE(a.GetBuffer(), b.GetBuffer());
    EXPECT_EQ(0, std::memcmp(b.GetBuffer(), "hello", 5));
    b.GetBuffer()[0] = 'J';
    EXPECT_EQ('h', a.GetBuffer()[0]);

    CHandle empty;
    // Assigning an empty handle gives the block up instead of keeping it with size 0.
    a = empty;
    EXPECT_EQ(nullptr, a.GetBuffer());
    EXPECT_EQ(0u, a.GetAllocatedSize());
    EXPECT_EQ(0u, a.GetSize());
}

TEST(CTimedData, CopiesBytesAndTimes) {
    CTimedData t;
    EXPECT_EQ(0.0, t.GetStart());
    EXPECT_EQ(0.0, t.GetMediaEnd());
    t.Append("ab", 2);
    // Four different times, so that a mix-up between the fields would show in the copy.
    t.SetStart(1.5);
    t.SetEnd(2.5);
    t.SetMediaStart(3.5);
    t.SetMediaEnd(4.5);
    CTimedData u;
    u = t;
    EXPECT_EQ(2u, u.GetSize());
    EXPECT_NE(t.GetBuffer(), u.GetBuffer());
    EXPECT_EQ(1.5, u.GetStart());
    EXPECT_EQ(2.5, u.GetEnd());
    EXPECT_EQ(3.5, u.GetMediaStart());
    EXPECT_EQ(4.5, u.GetMediaEnd());
}

TEST(CHandle, LargeBlocksGrowByHalfSoManyAppendsCopyLittle) {
    CHandle h;
    DWORD capacity = 0;
    int growths = 0;
    // 4 MiB, appended as 1048576 numbers of four bytes; each number is its own index, so its place
    // tells its value.
    const DWORD total = 1u << 22;
    for (DWORD i = 0; i < total / 4; ++i) {
        h.Append(&i, 4);
        // A changed capacity counts as one growth, the first allocation included.
        if (h.GetAllocatedSize() != capacity) {
            ++growths;
            capacity = h.GetAllocatedSize();
        }
    }
    ASSERT_EQ(total, h.GetSize());
    // One growth per granule up to the threshold (512), then a few: one per
    // granule all the way would be 32768 copies of an ever larger block.
    EXPECT_LT(growths, static_cast<int>(CHandle::kGeometricGrowth / 128) + 16);
    // Samples the first and last numbers and the two on either side of byte 65536, which is 512
    // granules of 128, where growth changes its pace.
    for (DWORD i : {0u, 16383u, 16384u, total / 4 - 1}) {
        DWORD stored;
        std::memcpy(&stored, h.GetPtr(4 * i), 4);
        EXPECT_EQ(i, stored);
    }
}
