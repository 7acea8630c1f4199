/*
 * Feeds small in-memory DIBs to the colour quantizer and checks the number of leaves in its tree
 * and the palette it makes from them. TestDib lays out header, colour table and padded rows in one
 * buffer, as ProcessImage expects them. Each test processes an image first, since GetLeafCount and
 * SetColorTable report on the tree built from it. The leaf count and the number of palette entries
 * are separate results: a small limit can leave more leaves than output colours.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/video/COctreeQuantizer.h"

#include <cstring>
#include <vector>

namespace {

// A packed bottom-up DIB of 24 bits, or of 8 bits with a colour table.
struct TestDib {
    std::vector<BYTE> bytes;
    LONG width, height;
    WORD bits;

    TestDib(LONG w, LONG h, WORD b, const std::vector<RGBQUAD>& table = {}) : width(w), height(h), bits(b) {
        // Rows are rounded up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, which gives
        // 12 bytes, and 4 pixels of 4 bits give 4 bytes.
        const size_t stride = ((size_t(w) * b + 31) / 32) * 4;
        // Zero filling matters: it makes the compression field BI_RGB, and pixels that a test
        // leaves unset are black or index 0.
        bytes.assign(sizeof(BITMAPINFOHEADER) + table.size() * sizeof(RGBQUAD) + stride * h, 0);
        BITMAPINFOHEADER* header = reinterpret_cast<BITMAPINFOHEADER*>(bytes.data());
        header->biSize = sizeof(BITMAPINFOHEADER);
        header->biWidth = w;
        header->biHeight = h;
        header->biPlanes = 1;
        header->biBitCount = b;
        header->biClrUsed = DWORD(table.size());
        if (!table.empty())
            memcpy(bytes.data() + sizeof(BITMAPINFOHEADER), table.data(), table.size() * sizeof(RGBQUAD));
    }
    // Rows count in memory order, so y = 0 is the bottom of the picture. The table is skipped by
    // way of biClrUsed, which is 0 for images without one.
    BYTE* Row(LONG y) {
        const size_t stride = ((size_t(width) * bits + 31) / 32) * 4;
        const BITMAPINFOHEADER* header = reinterpret_cast<const BITMAPINFOHEADER*>(bytes.data());
        return bytes.data() + sizeof(BITMAPINFOHEADER) + header->biClrUsed * sizeof(RGBQUAD) + stride * y;
    }
    // Works for 24-bit images only, as it steps three bytes per pixel; x and y are not checked
    // against the size.
    void Set(LONG x, LONG y, BYTE r, BYTE g, BYTE b) {
        BYTE* p = Row(y) + 3 * x;
        p[0] = b;
        p[1] = g;
        p[2] = r;
    }
};

bool HasColor(const RGBQUAD* palette, int count, BYTE r, BYTE g, BYTE b) {
    for (int i = 0; i < count; ++i)
        if (palette[i].rgbRed == r && palette[i].rgbGreen == g && palette[i].rgbBlue == b)
            return true;
    return false;
}

} // namespace

TEST(COctreeQuantizer, FewColoursComeOutExactly) {
    TestDib dib(3, 2, 24); // rows of 9 bytes padded to 12
    const BYTE colors[][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}, {10, 20, 30}, {255, 0, 0}};
    for (int i = 0; i < 6; ++i)
        dib.Set(i % 3, i / 3, colors[i][0], colors[i][1], colors[i][2]);
    COctreeQuantizer quantizer(256, 8);
    ASSERT_TRUE(quantizer.ProcessImage(dib.bytes.data()));
    // The six pixels hold four distinct colours, as red and (10, 20, 30) occur twice.
    EXPECT_EQ(4u, quantizer.GetLeafCount());
    RGBQUAD palette[256] = {};
    quantizer.SetColorTable(palette);
    for (const auto& c : colors)
        EXPECT_TRUE(HasColor(palette, 4, c[0], c[1], c[2]))
            << int(c[0]) << "," << int(c[1]) << "," << int(c[2]);
    EXPECT_TRUE(HasColor(palette + 4, 252, 0, 0, 0)); // the rest stays as given
}

TEST(COctreeQuantizer, ManyColoursReduceToTheLimit) {
    TestDib dib(64, 64, 24);
    // x * 4 and y * 4 stay below 256, so no value wraps and all 4096 pixels have different
    // colours.
    for (LONG y = 0; y < 64; ++y)
        for (LONG x = 0; x < 64; ++x)
            dib.Set(x, y, BYTE(x * 4), BYTE(y * 4), BYTE((x + y) * 2));
    for (UINT limit : {16u, 64u, 256u}) {
        COctreeQuantizer quantizer(limit, 8);
        ASSERT_TRUE(quantizer.ProcessImage(dib.bytes.data()));
        // The upper bound is the limit; the lower one catches a tree that merges too much. For 64
        // the count must lie between 33 and 64.
        EXPECT_LE(quantizer.GetLeafCount(), limit);
        EXPECT_GT(quantizer.GetLeafCount(), limit / 2);
    }
    // Below 16 colours the tree still grows to 16 leaves.
    COctreeQuantizer two(2, 8);
    ASSERT_TRUE(two.ProcessImage(dib.bytes.data()));
    EXPECT_LE(two.GetLeafCount(), 16u);
    EXPECT_GT(two.GetLeafCount(), 2u);
}

TEST(COctreeQuantizer, FewerOutputColoursAverageRunsOfLeaves) {
    // Four greys in tree order, one pixel each: two output colours are the means of pairs.
    TestDib dib(4, 1, 24);
    const BYTE greys[] = {0, 64, 192, 255};
    for (int i = 0; i < 4; ++i)
        dib.Set(i, 0, greys[i], greys[i], greys[i]);
    COctreeQuantizer quantizer(2, 8);
    ASSERT_TRUE(quantizer.ProcessImage(dib.bytes.data()));
    // The limit of 2 does not shrink the tree here; the four leaves are combined only when the
    // colour table is written.
    ASSERT_EQ(4u, quantizer.GetLeafCount());
    RGBQUAD palette[256] = {};
    quantizer.SetColorTable(palette);
    // (0 + 64) / 2 = 32, and (192 + 255) / 2 = 223.5 is cut to 223. Entry 2 lies past the two
    // output colours and keeps its zero.
    EXPECT_EQ(32, palette[0].rgbRed);
    EXPECT_EQ(32, palette[0].rgbBlue);
    EXPECT_EQ(223, palette[1].rgbGreen);
    EXPECT_EQ(0, palette[2].rgbGreen);

    // The mean is weighted by the pixel counts: three white pixels and one black.
    TestDib weighted(4, 1, 24);
    // Pixel 0 stays black from the zero fill. The result is 3 * 255 / 4 = 191.25, cut to 191; an
    // unweighted mean of the two leaves would give 127.
    for (int i = 1; i < 4; ++i)
        weighted.Set(i, 0, 255, 255, 255);
    COctreeQuantizer one(1, 8);
    ASSERT_TRUE(one.ProcessImage(weighted.bytes.data()));
    RGBQUAD single[1] = {};
    one.SetColorTable(single);
    EXPECT_EQ(191, single[0].rgbRed);
}

TEST(COctreeQuantizer, PalettedImagesAndUnsupportedDepths) {
    // RGBQUAD stores blue first, so the entries are red, green and blue in that order.
    const std::vector<RGBQUAD> table = {{0, 0, 200, 0}, {0, 200, 0, 0}, {200, 0, 0, 0}};
    TestDib dib(5, 2, 8, table);
    for (LONG y = 0; y < 2; ++y)
        for (LONG x = 0; x < 5; ++x)
            dib.Row(y)[x] = BYTE((x + y) % 3);
    dib.Row(1)[4] = 200; // past the table: names no colour
    COctreeQuantizer quantizer(256, 8);
    ASSERT_TRUE(quantizer.ProcessImage(dib.bytes.data()));
    EXPECT_EQ(3u, quantizer.GetLeafCount());
    RGBQUAD palette[256] = {};
    quantizer.SetColorTable(palette);
    EXPECT_TRUE(HasColor(palette, 3, 200, 0, 0));
    EXPECT_TRUE(HasColor(palette, 3, 0, 200, 0));
    EXPECT_TRUE(HasColor(palette, 3, 0, 0, 200));

    TestDib fourBit(4, 1, 4, {{0, 0, 0, 0}, {255, 255, 255, 0}});
    // Each byte holds two pixels, the left one in the high four bits, so the row reads 0, 1, 1, 0
    // and uses both entries.
    fourBit.Row(0)[0] = 0x01;
    fourBit.Row(0)[1] = 0x10;
    COctreeQuantizer q4(256, 8);
    ASSERT_TRUE(q4.ProcessImage(fourBit.bytes.data()));
    EXPECT_EQ(2u, q4.GetLeafCount());

    for (WORD bits : {16, 32}) {
        TestDib other(2, 2, bits);
        COctreeQuantizer q(256, 8);
        EXPECT_FALSE(q.ProcessImage(other.bytes.data())) << bits;
    }
    COctreeQuantizer q(256, 8);
    EXPECT_FALSE(q.ProcessImage(nullptr));
}

TEST(COctreeQuantizer, ShallowTreesMergeSimilarColours) {
    TestDib dib(2, 1, 24);
    dib.Set(0, 0, 200, 10, 10);
    dib.Set(1, 0, 210, 20, 20); // same top bit in every channel
    // At depth 1 only the top bit of each channel separates colours. 200 and 210 both have it set,
    // 10 and 20 do not, so both pixels share one leaf with the means 205 and 15.
    COctreeQuantizer quantizer(256, 1);
    ASSERT_TRUE(quantizer.ProcessImage(dib.bytes.data()));
    EXPECT_EQ(1u, quantizer.GetLeafCount());
    RGBQUAD palette[1] = {};
    quantizer.SetColorTable(palette);
    EXPECT_EQ(205, palette[0].rgbRed);
    EXPECT_EQ(15, palette[0].rgbGreen);

    COctreeQuantizer deep(256, 12); // deeper than 8 bits is taken as 8
    ASSERT_TRUE(deep.ProcessImage(dib.bytes.data()));
    EXPECT_EQ(2u, deep.GetLeafCount());
}
