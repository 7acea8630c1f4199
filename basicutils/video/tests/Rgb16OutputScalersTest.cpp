/*
 * Checks the scalers that write 16-bit pixels, with 16-bit, 24-bit-colour, YUV and palette inputs.
 * A test builds a tiny frame, configures a scaler, runs it through ScaleInto and compares the
 * output words with values packed by UColorSpace or computed by the Ref functions. Equal input and
 * output widths can select a plain row copy, so tests of per-pixel work either change the width,
 * change the format or switch to grey.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/video/Rgb16OutputScalers.h"
#include "basicutils/video/UColorSpace.h"
#include "basicutils/video/tests/VideoTestFrames.h"

using namespace VideoTest;

namespace {

std::vector<BYTE> Words(std::initializer_list<WORD> w) {
    std::vector<BYTE> v(w.size() * 2);
    std::memcpy(v.data(), w.begin(), v.size());
    return v;
}

// Takes a word index, not a byte offset; memcpy keeps the read independent of alignment.
WORD WordAt(const std::vector<BYTE>& v, int i) {
    WORD w;
    std::memcpy(&w, &v[2 * i], 2);
    return w;
}

} // namespace

TEST(CRgb16VideoScaler, RepacksBetween555And565) {
    // Green has 5 bits in 555 and 6 in 565. Going up, 31 becomes 62, so white 0x7FFF turns into
    // 0xFFDF. Going down, the lowest green bit is lost, so 0x0020 becomes 0. The top bit of a 555
    // word carries no colour and is dropped, as 0x801F shows.
    const struct {
        EColorFormat in, out;
        WORD from, to;
    } cases[] = {
        {kColorRgb555, kColorRgb565, 0x7FFF, 0xFFDF}, {kColorRgb565, kColorRgb555, 0xFFFF, 0x7FFF},
        {kColorRgb565, kColorRgb555, 0x0020, 0x0000}, {kColorRgb555, kColorRgb565, 0x801F, 0x001F},
        {kColorRgb565, kColorRgb565, 0x1234, 0x1234},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> in = Words({c.from, c.from}), out(8, 0);
        CRgb16VideoScaler s;
        // Doubling the width rules out the row copy; word 3 is then the last output pixel, taken
        // from input column 1.
        Configure(s, c.in, 2, 1, c.out, 4, 1);
        ASSERT_TRUE(ScaleInto(s, in, out));
        EXPECT_EQ(c.to, WordAt(out, 3)) << std::hex << c.from;
    }
}

TEST(CRgb16VideoScaler, EqualWidthCopiesEvenWithAMask) {
    std::vector<BYTE> in = Words({1, 2, 3, 4}), out(8, 0);
    const BYTE mask[4] = {1, 0, 0, 1};
    CRgb16VideoScaler copy;
    Configure(copy, kColorRgb555, 4, 1, kColorRgb555, 4, 1);
    // The mask hides the two middle pixels, but whole rows are copied at equal width and it has no
    // effect.
    copy.SetMask(mask);
    ASSERT_TRUE(ScaleInto(copy, in, out));
    EXPECT_EQ(in, out);

    std::vector<BYTE> wide(16, 0);
    CRgb16VideoScaler scaled;
    Configure(scaled, kColorRgb555, 4, 1, kColorRgb555, 8, 1);
    scaled.SetMask(mask);
    ASSERT_TRUE(ScaleInto(scaled, in, wide));
    // Once the width changes, the mask is looked up by input column: 1 and 4 are doubled, while
    // the places of 2 and 3 keep their zeros.
    const WORD expected[8] = {1, 1, 0, 0, 0, 0, 4, 4};
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(expected[j], WordAt(wide, j)) << j;
}

TEST(CRgb16VideoScaler, GreyReadsTheInputMasksAndPacksTheOutput) {
    // The r, g and b columns are the channels after unpacking: a full 5-bit channel becomes 31 * 8
    // = 248 and a full 6-bit green 63 * 4 = 252. The first case has equal formats and widths, so
    // it also shows that grey overrides the row copy.
    const struct {
        EColorFormat in, out;
        WORD from;
        BYTE r, g, b;
    } cases[] = {
        {kColorRgb555, kColorRgb555, 0x7C00, 248, 0, 0},
        {kColorRgb565, kColorRgb555, 0x07E0, 0, 252, 0},
        {kColorRgb555, kColorRgb565, 0x001F, 0, 0, 248},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> in = Words({c.from}), out(2, 0);
        CRgb16VideoScaler s;
        Configure(s, c.in, 1, 1, c.out, 1, 1);
        s.SetColor(false);
        ASSERT_TRUE(ScaleInto(s, in, out));
        const BYTE l = RefY(c.r, c.g, c.b);
        EXPECT_EQ(c.out == kColorRgb555 ? UColorSpace::MakeRgb555(l, l, l) : UColorSpace::MakeRgb565(l, l, l),
                  WordAt(out, 0));
    }
}

TEST(CRgbtoRgb16VideoScaler, PacksThePixelAndIgnoresTheFourthByte) {
    std::vector<BYTE> in = Pattern(4 * 4 * 4), out(4 * 4 * 2, 0);
    CRgbtoRgb16VideoScaler s;
    Configure(s, kColorRgb32, 4, 4, kColorRgb565, 4, 4);
    ASSERT_TRUE(ScaleInto(s, in, out));
    for (int p = 0; p < 16; ++p)
        EXPECT_EQ(UColorSpace::MakeRgb565(in[4 * p + 2], in[4 * p + 1], in[4 * p]), WordAt(out, p));
    CRgbtoRgb16VideoScaler g;
    Configure(g, kColorRgbx32, 4, 4, kColorRgb555, 4, 4);
    g.SetColor(false);
    ASSERT_TRUE(ScaleInto(g, in, out));
    // Red comes first in this input layout, so the bytes go to RefY in memory order, unlike the
    // reversed order above.
    const BYTE l = RefY(in[0], in[1], in[2]);
    EXPECT_EQ(UColorSpace::MakeRgb555(l, l, l), WordAt(out, 0));
}

TEST(CYuvtoRgb16VideoScaler, ConvertsAndGreysWithTheGreyTable) {
    std::vector<BYTE> in = {100, 60, 150, 200}, out(4, 0);
    CYuvtoRgb16VideoScaler s;
    Configure(s, kColorYuy2, 2, 1, kColorRgb565, 2, 1);
    ASSERT_TRUE(ScaleInto(s, in, out));
    // The bytes are Y, U, Y, V: both pixels share U = 60 and V = 200 and differ only in luma.
    EXPECT_EQ(UColorSpace::MakeRgb565(RefR(100, 60, 200), RefG(100, 60, 200), RefB(100, 60, 200)),
              WordAt(out, 0));
    EXPECT_EQ(UColorSpace::MakeRgb565(RefR(150, 60, 200), RefG(150, 60, 200), RefB(150, 60, 200)),
              WordAt(out, 1));

    std::vector<BYTE> luma = {17, 235}, grey(4, 0);
    CYuvtoRgb16VideoScaler l;
    Configure(l, kColorLuma, 2, 1, kColorRgb555, 2, 1);
    ASSERT_TRUE(ScaleInto(l, luma, grey));
    // Neutral grey bytes make the colour path grey.
    EXPECT_EQ(UColorSpace::MakeRgb555(1, 1, 1), WordAt(grey, 0));
    EXPECT_EQ(UColorSpace::MakeRgb555(254, 254, 254), WordAt(grey, 1));
}

TEST(CRgb8toRgb16VideoScaler, WordsComeFromThePalette) {
    std::vector<BYTE> in = {0, 1}, out(4, 0xAA);
    CRgb8toRgb16VideoScaler s;
    Configure(s, kColorRgb8, 2, 1, kColorRgb565, 2, 1);
    ASSERT_TRUE(ScaleInto(s, in, out));
    // With no palette set the entries are black, and the zeros replace the 0xAA marker.
    EXPECT_EQ(0, WordAt(out, 0));
    EXPECT_EQ(0, WordAt(out, 1));
    // The last argument is the palette index; the first three are red, green and blue.
    s.SetPalette(255, 255, 255, 1);
    s.ResetFlags();
    ASSERT_TRUE(s.Scale());
    EXPECT_EQ(0xFFFF, WordAt(out, 1));
    s.SetColor(false);
    ASSERT_TRUE(s.Scale());
    // Grey white is 235, not 255, because RefY gives luma in the video range.
    EXPECT_EQ(UColorSpace::MakeRgb565(235, 235, 235), WordAt(out, 1));
}
