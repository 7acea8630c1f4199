/*
 * Checks that CFieldRemover overwrites one row of each pair with the other, in place, inside the
 * caller's frame. Every case keeps a copy of the frame from before and compares both rows of each
 * pair with it, then the parts that must stay.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/video/CFieldRemover.h"
#include "basicutils/video/UColorSpace.h"
#include "basicutils/video/tests/VideoTestFrames.h"

using namespace VideoTest;

TEST(CFieldRemover, CopiesOneRowOfEachPair) {
    // Row sizes include padding where the format has it: 5 pixels of RGB24 take 15 bytes, stored
    // as 16. The I420 row of 8 bytes is luma only.
    const struct {
        EColorFormat c;
        WORD w;
        SHORT h;
        bool keepSecond;
        int rowBytes;
        bool bottomFirst;
    } cases[] = {
        {kColorYuy2, 720, 480, false, 1440, false}, {kColorYuy2, 720, 480, true, 1440, false},
        {kColorRgb24, 5, 5, false, 16, false},      {kColorRgb32, 4, -6, false, 16, true},
        {kColorI420, 8, 6, false, 8, false},        {kColorRgb555, 3, 4, true, 6, false},
    };
    for (const auto& c : cases) {
        const int rows = c.h < 0 ? -c.h : c.h;
        const std::vector<BYTE> before =
            Pattern(UColorSpace::GetBufferSize(c.c, c.w, static_cast<WORD>(rows)));
        std::vector<BYTE> f = before;
        CFieldRemover fr;
        fr.SetVideoFrame(f.data(), c.c, c.w, c.h, c.keepSecond);
        ASSERT_TRUE(fr.Process()) << c.c;
        // The condition stops before a row without a partner: 5 rows give the pairs 0-1 and 2-3
        // and leave row 4.
        for (int k = 0; 2 * k + 1 < rows; ++k) {
            // Pairs count from the first row read: the last row in memory for a negative height.
            const int even = c.bottomFirst ? rows - 1 - 2 * k : 2 * k;
            // With a height of -6 the first pair is memory rows 5 and 4, and row 5 is copied onto
            // row 4.
            const int odd = c.bottomFirst ? even - 1 : even + 1;
            const int src = c.keepSecond ? odd : even, dst = c.keepSecond ? even : odd;
            ASSERT_TRUE(
                std::equal(&before[src * c.rowBytes], &before[(src + 1) * c.rowBytes], &f[dst * c.rowBytes]))
                << c.c << " pair " << k;
            ASSERT_TRUE(
                std::equal(&before[src * c.rowBytes], &before[(src + 1) * c.rowBytes], &f[src * c.rowBytes]));
        }
        if (rows % 2) { // an unpaired last row stays
            EXPECT_TRUE(std::equal(&before[(rows - 1) * c.rowBytes], &before[rows * c.rowBytes],
                                   &f[(rows - 1) * c.rowBytes]));
        }
        if (c.c == kColorI420) { // the chroma planes stay
            EXPECT_TRUE(std::equal(before.begin() + c.w * rows, before.end(), f.begin() + c.w * rows));
        }
    }
}

TEST(CFieldRemover, FormatsWithoutRowsAreLeft) {
    // For these formats Process must return false and leave all 64 bytes alone.
    for (EColorFormat c : {kColorRgb8, kColorYvu9, kColorLuma, kColorY411}) {
        std::vector<BYTE> f = Pattern(64), before = f;
        CFieldRemover fr;
        fr.SetVideoFrame(f.data(), c, 4, 4, false);
        EXPECT_FALSE(fr.Process()) << c;
        EXPECT_EQ(before, f);
    }
}
