/*
 * Checks which output formats CColorFormatList offers and in what order. The setters only record
 * wishes; Update turns them into entries, and GetCount and GetAt read those, so each change needs
 * an Update before it can be seen. An entry is a colour format with a row direction and a flag for
 * the second video info structure, so one format can appear several times.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/video/CColorFormatList.h"
#include "basicutils/video/UColorSpace.h"

#include <vector>

namespace {

struct TOffered {
    EColorFormat color;
    bool topDown, second;
};

// Reads the whole list through GetAt, so every index below GetCount is also checked to be
// accepted.
std::vector<TOffered> Offered(CColorFormatList& list) {
    std::vector<TOffered> out;
    for (int i = 0; i < list.GetCount(); ++i) {
        TOffered o;
        EXPECT_TRUE(list.GetAt(i, o.color, o.topDown, o.second));
        out.push_back(o);
    }
    return out;
}

} // namespace

TEST(CColorFormatList, AutomaticOrderPutsTheInputFamilyFirst) {
    CColorFormatList list;
    list.Update();
    std::vector<TOffered> all = Offered(list);
    // With no input colour set, 20 RGB entries come first, then 22 YUV entries. RGB occurs in both
    // row directions, YUV only top-down.
    ASSERT_EQ(42u, all.size());
    EXPECT_EQ(kColorArgb32, all[0].color);
    EXPECT_FALSE(all[0].topDown);
    EXPECT_TRUE(all[0].second);
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(UColorSpace::IsRgb(all[i].color)) << i;
    for (int i = 20; i < 42; ++i)
        EXPECT_TRUE(UColorSpace::IsYuv(all[i].color) && all[i].topDown) << i;
    EXPECT_EQ(kColorAyuv, all[41].color);

    list.SetInputColor(kColorYuy2);
    list.Update();
    all = Offered(list);
    ASSERT_EQ(42u, all.size());
    EXPECT_EQ(kColorYuy2, all[0].color);
    EXPECT_EQ(kColorYuy2, all[1].color);
    EXPECT_EQ(kColorUyvy, all[2].color);
    // The input's own two entries lead, the 20 other YUV entries follow at 2 to 21, and RGB starts
    // at 22, so the total stays 42.
    for (int i = 2; i < 22; ++i)
        EXPECT_TRUE(UColorSpace::IsYuv(all[i].color) && all[i].color != kColorYuy2) << i;
    EXPECT_EQ(kColorArgb32, all[22].color);
}

TEST(CColorFormatList, RequestedFormatOffersOnlyInputAndRequested) {
    CColorFormatList list;
    list.SetInputColor(kColorYv12);
    list.SetOutputColor(kColorRgb32);
    list.Update();
    const std::vector<TOffered> all = Offered(list);
    // Two entries for the YV12 input and four for RGB32, which comes in two row directions and
    // with both info structures.
    ASSERT_EQ(6u, all.size());
    EXPECT_EQ(kColorYv12, all[0].color);
    EXPECT_EQ(kColorYv12, all[1].color);
    for (size_t i = 2; i < all.size(); ++i)
        EXPECT_EQ(kColorRgb32, all[i].color);
}

TEST(CColorFormatList, SwitchesFilterEveryEntry) {
    CColorFormatList list;
    list.SetInputColor(kColorYuy2);
    list.SetAllowVideoInfo2(false);
    list.Update();
    for (const TOffered& o : Offered(list))
        EXPECT_FALSE(o.second);
    // Each switch adds to the earlier ones: without the second info structure 42 entries halve to
    // 21, RGB alone leaves 10, and top-down alone halves those to 5.
    EXPECT_EQ(21, list.GetCount());

    list.SetRgbOnly(true);
    list.Update();
    for (const TOffered& o : Offered(list))
        EXPECT_TRUE(UColorSpace::IsRgb(o.color)) << o.color;
    EXPECT_EQ(10, list.GetCount());

    list.SetTopDownOnly(true);
    list.Update();
    for (const TOffered& o : Offered(list))
        EXPECT_TRUE(o.topDown);
    EXPECT_EQ(5, list.GetCount());
}

TEST(CColorFormatList, UpdateRunsOnlyWhenDirtyAndGetAtChecksTheIndex) {
    CColorFormatList list;
    list.Update();
    EXPECT_EQ(42, list.GetCount());
    list.SetRgbOnly(false); // no change: stays clean
    CValueList only;
    only.Add(kColorI420);
    // The list is clean, so this call ignores its argument and the 42 automatic entries remain.
    list.Update(only);
    EXPECT_EQ(42, list.GetCount());

    list.SetInputColor(kColorI420);
    list.Update(only);
    // Preferred entries of the input, then the listed format again.
    EXPECT_EQ(4, list.GetCount());

    EColorFormat c = kColorUnknown;
    bool td = false, v2 = false;
    EXPECT_FALSE(list.GetAt(list.GetCount(), c, td, v2));
    EXPECT_FALSE(list.GetAt(-1, c, td, v2));
    // A refused index, one past the end or negative, leaves the output arguments as they were.
    EXPECT_EQ(kColorUnknown, c);
}

TEST(CColorFormatList, CopyHasEntriesOfItsOwn) {
    CColorFormatList* a = new CColorFormatList;
    a->SetInputColor(kColorYuy2);
    CColorFormatList b(*a);
    // Deleting the source before the copy is used shows that the two share no storage. The input
    // colour came along, so YUY2 still leads.
    delete a;
    b.Update();
    ASSERT_EQ(42, b.GetCount());
    EColorFormat c;
    bool td, v2;
    ASSERT_TRUE(b.GetAt(0, c, td, v2));
    EXPECT_EQ(kColorYuy2, c);
}
