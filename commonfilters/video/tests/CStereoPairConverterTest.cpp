/*
 * Calls the stereo pair converter directly, without a filter graph. One part checks which channel
 * formats the two eyes get for an output colour and mix mode, and that values outside the accepted
 * ones change nothing. The other converts small images over a marked buffer to see whether the
 * output is cleared first.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/video/CStereoPairConverter.h"

#include <vector>

TEST(StereoPairConverter, ChannelPairsFollowOutputColourAndMixMode) {
    CStereoPairConverter converter;
    EXPECT_EQ(kColorRgb32, converter.GetOutputColor());
    EXPECT_EQ(3004, converter.GetChannelFormat(0));
    EXPECT_EQ(3005, converter.GetChannelFormat(1));
    EXPECT_EQ(0, converter.GetMixMode());

    // The numbers follow a pattern: each colour adds a fixed offset to the RGB32 row, 10 for
    // ARGB32, 20 for XBGR32 and 30 for RGB24. Mode 2 gives 2000 and 2002 for RGB32, hence 2030 and
    // 2032 for RGB24.
    const struct {
        EColorFormat output;
        int mode;
        int left, right, mixMode;
    } cases[] = {
        {kColorRgb24, 0, 3034, 3035, 0},  {kColorRgb24, 1, 2030, 2033, 1},  {kColorRgb24, 2, 2030, 2032, 2},
        {kColorXbgr32, 0, 3024, 3025, 0}, {kColorXbgr32, 1, 2020, 2023, 1}, {kColorXbgr32, 2, 2020, 2022, 2},
        {kColorArgb32, 0, 3014, 3015, 0}, {kColorArgb32, 1, 2010, 2013, 1}, {kColorArgb32, 2, 2010, 2012, 2},
        {kColorRgb32, 0, 3004, 3005, 0},  {kColorRgb32, 1, 2000, 2003, 1},  {kColorRgb32, 2, 2000, 2002, 2},
    };
    for (const auto& c : cases) {
        CStereoPairConverter pair;
        pair.SetOutputColor(c.output);
        pair.SetMixMode(c.mode);
        EXPECT_EQ(c.left, pair.GetChannelFormat(0)) << c.output << " " << c.mode;
        EXPECT_EQ(c.right, pair.GetChannelFormat(1)) << c.output << " " << c.mode;
        EXPECT_EQ(c.mixMode, pair.GetMixMode());
    }

    // Filter 2 is reached through its own setter; values outside keep the pair.
    converter.SetGreyAnaglyph(1);
    // Gives the right eye 2001, which no mix mode in the table above produces.
    converter.SetAnaglyphFilter(2);
    EXPECT_EQ(2001, converter.GetChannelFormat(1));
    converter.SetAnaglyphFilter(3);
    EXPECT_EQ(2000, converter.GetChannelFormat(0));
    EXPECT_EQ(2001, converter.GetChannelFormat(1));
    // Neither mode 7 nor the YUY2 output below has a pair of its own, so 2001 must survive both
    // calls.
    converter.SetMixMode(7);
    EXPECT_EQ(2001, converter.GetChannelFormat(1));
    converter.SetOutputColor(kColorYuy2);
    EXPECT_EQ(2001, converter.GetChannelFormat(1));
}

// Filters 1 and 2 leave channels unwritten, so the picture starts black;
// the colour anaglyph draws over what is there.
TEST(StereoPairConverter, FiltersOneAndTwoClearTheOutputFirst) {
    const WORD w = 8, h = 4;
    std::vector<BYTE> left(w * h * 4, 200), right(w * h * 4, 100);
    const struct {
        int mode;
        bool cleared;
    } cases[] = {{2, true}, {0, false}};
    for (const auto& c : cases) {
        CStereoPairConverter pair;
        for (int i = 0; i < 2; ++i) {
            // Inputs, output and image areas share one size, so no scaling or border can explain
            // untouched bytes.
            pair.SetInput(i, kColorRgb32, w, h);
            pair.SetInputImageWidth(i, w);
            pair.SetInputImageHeight(i, h);
        }
        pair.SetOutput(kColorRgb32, w, h);
        pair.SetOutputImageWidth(w);
        pair.SetOutputImageHeight(h);
        pair.SetMixMode(c.mode);
        // 0xAB is 171, which is neither an input value (200 and 100) nor black, so a byte that
        // still holds it was not written.
        std::vector<BYTE> out(w * h * 4, 0xAB);
        EXPECT_TRUE(pair.Convert(left.data(), right.data(), out.data(), 0.0)) << c.mode;
        size_t untouched = 0;
        for (BYTE b : out)
            untouched += b == 0xAB;
        if (c.cleared)
            EXPECT_EQ(0u, untouched) << c.mode;
        else
            EXPECT_GT(untouched, 0u) << c.mode;
    }
}
