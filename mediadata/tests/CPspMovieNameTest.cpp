/*
 * Checks the movie names M4V10000.MP4 to M4V65535.MP4: reading the number out of a name, building
 * a name from it, and stepping through the numbers as a ring that goes from 65535 back to 10000.
 */
#include "mediadata/CPspMovieName.h"
#include "platform/gtest/WineGTest.h"

TEST(CPspMovieNameTest, NamesParseBackOnlyInTheHandheldsForm) {
    const struct {
        const char* name;
        // A result of -1 means the name does not fit: wrong prefix or extension, not exactly five
        // digits, or a number outside the range. Letter case is ignored.
        int number;
    } names[] = {{"M4V10000.MP4", 10000}, {"m4v12345.mp4", 12345}, {"M4V65535.MP4", 65535},
                 {"M4V09999.MP4", -1},    {"M4V65536.MP4", -1},    {"M4V1000.MP4", -1},
                 {"M4V100000.MP4", -1},   {"M4V1000A.MP4", -1},    {"M4V10000.THM", -1},
                 {"M4X10000.MP4", -1},    {"movie.mp4", -1},       {"", -1}};
    for (const auto& n : names)
        EXPECT_EQ(n.number, CPspMovieName::Parse(n.name)) << n.name;
    EXPECT_EQ(-1, CPspMovieName::Parse(nullptr));
    for (int n : {10000, 12345, 65535}) {
        const CString name = CPspMovieName::Format(static_cast<unsigned short>(n));
        EXPECT_EQ(n, CPspMovieName::Parse(name)) << static_cast<const char*>(name);
    }
    EXPECT_STREQ("M4V10000.MP4", CPspMovieName::Format(10000));
}

TEST(CPspMovieNameTest, NumbersRunOnARingFrom10000To65535) {
    EXPECT_EQ(10001, CPspMovieName::Next(10000));
    EXPECT_EQ(10000, CPspMovieName::Next(65535));
    // A number below the range leads to its start, not to the number after it.
    EXPECT_EQ(10000, CPspMovieName::Next(0));
    EXPECT_EQ(10000, CPspMovieName::Next(9999));
    EXPECT_EQ(0, CPspMovieName::Distance(12000, 12000));
    EXPECT_EQ(5, CPspMovieName::Distance(12000, 12005));
    EXPECT_EQ(1, CPspMovieName::Distance(65535, 10000));
    // Distance counts forward only, so going back by one takes almost the whole ring of 65535 -
    // 10000 + 1 = 55536 numbers, that is 55535 steps.
    EXPECT_EQ(CPspMovieName::kNumberCount - 1, CPspMovieName::Distance(10001, 10000));
}
