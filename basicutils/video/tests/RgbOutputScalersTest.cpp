/*
 * Checks the scalers that write 24-bit and 32-bit pixels, from RGB, 16-bit, palette and YUV
 * inputs. Each test fills a small frame, configures a scaler, runs it through ScaleInto and
 * recomputes the expected bytes by hand from the input layout. Calling Scale again afterwards
 * reuses the same buffers, which the palette test relies on when it changes settings between runs.
 * The stereo tests differ in that two scalers write into one buffer one after the other, each
 * supplying some of the colour channels.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/video/RgbOutputScalers.h"
#include "basicutils/video/UColorSpace.h"
#include "basicutils/video/tests/VideoTestFrames.h"

using namespace VideoTest;

namespace {

// Lets the tests name the channel operations by number, since enum class values or plain enums
// don't convert from int by themselves.
EColorFormat F(int v) { return static_cast<EColorFormat>(v); }

} // namespace

TEST(CRgbVideoScaler, EqualWidthCopiesWholeRowsOtherwiseTheFourthByteStays) {
    std::vector<BYTE> in = Pattern(8 * 4 * 4), out(8 * 4 * 4, 0xAA);
    CRgbVideoScaler copy;
    Configure(copy, kColorRgb32, 8, 4, kColorRgb32, 8, 4);
    ASSERT_TRUE(ScaleInto(copy, in, out));
    // Equal layout and width copy the rows whole, so here the fourth byte of each pixel is carried
    // over too.
    EXPECT_EQ(in, out);

    CRgbVideoScaler narrow;
    Configure(narrow, kColorRgb32, 8, 4, kColorRgb32, 4, 4);
    std::vector<BYTE> half(4 * 4 * 4, 0xAA);
    ASSERT_TRUE(ScaleInto(narrow, in, half));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const BYTE* o = &half[(i * 4 + j) * 4];
            // Halving the width takes each second column, so output column 3 reads input column 6.
            // Only three bytes are written per pixel, and the marker in the fourth has to survive.
            const BYTE* s = &in[(i * 8 + 2 * j) * 4];
            ASSERT_EQ(s[0], o[0]);
            ASSERT_EQ(s[1], o[1]);
            ASSERT_EQ(s[2], o[2]);
            ASSERT_EQ(0xAA, o[3]);
        }
}

TEST(CRgbVideoScaler, ByteLayoutsAndHalvedWidth) {
    // Input and output layouts: positions of red, green, blue.
    const struct {
        EColorFormat in, out;
        // Byte positions inside a pixel, input first, then output, and last the output pixel size.
        // The underscore is needed because or is an operator word in C++.
        int ir, ig, ib, or_, og, ob, ob_size;
    } cases[] = {
        {kColorRgb24, kColorRgb32, 2, 1, 0, 2, 1, 0, 4},
        {kColorRgbx32, kColorRgb24, 0, 1, 2, 2, 1, 0, 3},
        {kColorXbgr32, kColorRgbx32, 3, 2, 1, 0, 1, 2, 4},
        {kColorArgb32, kColorXbgr32, 2, 1, 0, 3, 2, 1, 4},
    };
    for (const auto& c : cases) {
        const int ib = UColorSpace::GetPixelSize(c.in), il = UColorSpace::GetLineSize(c.in, 16);
        std::vector<BYTE> in = Pattern(il * 2, c.in);
        CRgbVideoScaler s;
        Configure(s, c.in, 16, 2, c.out, 8, 2);
        std::vector<BYTE> out(UColorSpace::GetBufferSize(c.out, 8, 2), 0);
        ASSERT_TRUE(ScaleInto(s, in, out));
        // Rows are addressed by the padded line size and not by width times pixel size, so the
        // check also holds for formats whose rows need padding.
        const int ol = UColorSpace::GetLineSize(c.out, 8);
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 8; ++j) {
                const BYTE* p = &in[i * il + 2 * j * ib];
                const BYTE* o = &out[i * ol + j * c.ob_size];
                ASSERT_EQ(p[c.ir], o[c.or_]) << c.in << "->" << c.out;
                ASSERT_EQ(p[c.ig], o[c.og]) << c.in << "->" << c.out;
                ASSERT_EQ(p[c.ib], o[c.ob]) << c.in << "->" << c.out;
            }
    }
}

TEST(CRgbVideoScaler, GreyTakesTheLumaOfThePixel) {
    std::vector<BYTE> in = Pattern(4 * 2 * 3 + 4), out(4 * 2 * 4, 0);
    CRgbVideoScaler s;
    Configure(s, kColorRgb24, 4, 2, kColorRgb32, 4, 2);
    s.SetColor(false);
    ASSERT_TRUE(ScaleInto(s, in, out));
    for (int p = 0; p < 8; ++p) {
        // Four RGB24 pixels fill 12 bytes, so rows have no padding here. Pixel 5, for instance, is
        // row 1, column 1, at byte 15. Red is the third byte, hence the reversed order in the RefY
        // call.
        const BYTE* px = &in[(p / 4) * 12 + (p % 4) * 3];
        const BYTE l = RefY(px[2], px[1], px[0]);
        EXPECT_EQ(l, out[4 * p]);
        EXPECT_EQ(l, out[4 * p + 1]);
        EXPECT_EQ(l, out[4 * p + 2]);
    }
}

TEST(CRgbVideoScaler, StereoPairsComposeInOneBuffer) {
    std::vector<BYTE> left(4 * 4, 0), right(4 * 4, 0);
    left[0] = 11, left[1] = 200, left[2] = 33; // blue, green, red
    right[0] = 44, right[1] = 100, right[2] = 66;
    // The first scaler takes the left picture and the second the right one. With 3000 and 3001
    // green is 200 / 2 + 100 / 2 = 150; with 3002 and 3003 blue is 5 + 22 = 27, each half being
    // rounded down before the sum. Red comes from the left picture in all three pairs.
    const struct {
        int first, second;
        BYTE b, g, r;
    } cases[] = {
        {3004, 3005, 44, 100, 33},              // red of the left, green and blue of the right
        {3000, 3001, 44, 100 + 50, 33},         // green halves added
        {3002, 3003, 11 / 2 + 44 / 2, 100, 33}, // blue halves added
    };
    for (const auto& c : cases) {
        // Zeroed because halves are added up in this buffer, and so that the unused fourth byte
        // can be checked.
        std::vector<BYTE> out(16, 0);
        CRgbVideoScaler a, b;
        Configure(a, kColorRgb32, 1, 1, F(c.first), 1, 1);
        Configure(b, kColorRgb32, 1, 1, F(c.second), 1, 1);
        ASSERT_TRUE(ScaleInto(a, left, out));
        // Runs on the buffer the first scaler has just written and must leave that scaler's red
        // alone.
        ASSERT_TRUE(ScaleInto(b, right, out));
        EXPECT_EQ(c.b, out[0]) << c.first;
        EXPECT_EQ(c.g, out[1]) << c.first;
        EXPECT_EQ(c.r, out[2]) << c.first;
        EXPECT_EQ(0, out[3]);
    }
}

TEST(CRgbVideoScaler, TwentyFourBitChannelLayoutSharesTheRgb24Pitch) {
    // 3034 and 3035 write into a 103 frame: 3 bytes a pixel, rows padded to 4.
    std::vector<BYTE> left = Pattern(3 * 4, 1), right = Pattern(3 * 4, 2);
    std::vector<BYTE> out(UColorSpace::GetBufferSize(kColorRgb24, 3, 3), 0xAA);
    CRgbVideoScaler a, b;
    // The single input row is stretched over three output rows, so all of them have to show the
    // same pixels.
    Configure(a, kColorRgb32, 3, 1, F(3034), 3, 3);
    Configure(b, kColorRgb32, 3, 1, F(3035), 3, 3);
    ASSERT_TRUE(ScaleInto(a, left, out));
    ASSERT_TRUE(ScaleInto(b, right, out));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // A row has 3 * 3 = 9 pixel bytes padded to 12. The right picture supplies blue and
            // green, the left one red.
            const BYTE* o = &out[i * 12 + 3 * j];
            EXPECT_EQ(right[4 * j], o[0]);
            EXPECT_EQ(right[4 * j + 1], o[1]);
            EXPECT_EQ(left[4 * j + 2], o[2]);
        }
    EXPECT_EQ(0xAA, out[9]); // row padding is not a pixel
}

TEST(CRgb16toRgbVideoScaler, UnpacksWithTheMasksOfTheInput) {
    // The same words mean different colours in the two formats. 0x07E0 is pure green in 565, but
    // in 555 it is full green with a red of 1.
    const WORD words[4] = {0x7FFF, 0x001F, 0xF800, 0x07E0};
    for (EColorFormat in : {kColorRgb555, kColorRgb565}) {
        std::vector<BYTE> src(8), out(16, 0);
        std::memcpy(src.data(), words, 8);
        CRgb16toRgbVideoScaler s;
        Configure(s, in, 4, 1, kColorRgb32, 4, 1);
        ASSERT_TRUE(ScaleInto(s, src, out));
        for (int j = 0; j < 4; ++j) {
            const WORD w = words[j];
            const bool is555 = in == kColorRgb555;
            EXPECT_EQ(is555 ? UColorSpace::RGB555toB(w) : UColorSpace::RGB565toB(w), out[4 * j]);
            EXPECT_EQ(is555 ? UColorSpace::RGB555toG(w) : UColorSpace::RGB565toG(w), out[4 * j + 1]);
            EXPECT_EQ(is555 ? UColorSpace::RGB555toR(w) : UColorSpace::RGB565toR(w), out[4 * j + 2]);
        }
        // Red of 0x7FFF is 31 in 555 and 15 in 565, and multiplying by 8 gives 248 and 120.
        EXPECT_EQ(in == kColorRgb555 ? 248 : 120, out[2]); // white 555; low bits are not replicated
    }
}

TEST(CRgb8toRgbVideoScaler, PaletteLooksUpAndIgnoresTheMask) {
    std::vector<BYTE> in = {0, 1, 2, 1}, out(16, 0xAA);
    CRgb8toRgbVideoScaler s;
    Configure(s, kColorRgb8, 4, 1, kColorRgb32, 4, 1);
    ASSERT_TRUE(ScaleInto(s, in, out));
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(0, out[4 * j] | out[4 * j + 1] | out[4 * j + 2]) << "no palette yet";

    s.SetPalette(10, 20, 30, 1);
    s.SetPalette(255, 255, 255, 2);
    // A mask that hides every pixel, yet the checks below expect all of them to be written.
    const BYTE mask[4] = {0, 0, 0, 0};
    s.SetMask(mask);
    s.SetColor(false);
    ASSERT_TRUE(s.Scale());
    // Output pixel 1 uses palette entry 1 and pixel 2 uses entry 2. Grey replaces each entry by
    // its luma, which is 235 for white.
    EXPECT_EQ(RefY(10, 20, 30), out[4]);
    EXPECT_EQ(235, out[8]);
    s.SetColor(true);
    ASSERT_TRUE(s.Scale());
    // Switching colour back on takes effect at the next Scale, and the entry comes out as blue,
    // green, red.
    EXPECT_EQ(30, out[4]);
    EXPECT_EQ(20, out[5]);
    EXPECT_EQ(10, out[6]);
}

TEST(CYuvtoRgbVideoScaler, PackedAndPlanarInputsFollowTheFormulas) {
    for (EColorFormat in : {kColorYuy2, kColorUyvy, kColorYvyu, kColorAyuv, kColorI420, kColorYv12}) {
        std::vector<BYTE> src = Pattern(UColorSpace::GetBufferSize(in, 4, 2), in), out(4 * 2 * 3 + 8, 0);
        CYuvtoRgbVideoScaler s;
        Configure(s, in, 4, 2, kColorRgb24, 4, 2);
        ASSERT_TRUE(ScaleInto(s, src, out)) << in;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 4; ++j) {
                // The sample positions are worked out here separately from the scaler. In packed
                // 4:2:2 formats two pixels share one 4-byte group: in YUY2 pixel 3 has its Y at
                // byte 6, its U at 5 and its V at 7.
                int Y, U, V;
                const BYTE* d = src.data();
                switch (in) {
                case kColorYuy2:
                    Y = d[i * 8 + 2 * j], U = d[i * 8 + 4 * (j / 2) + 1], V = d[i * 8 + 4 * (j / 2) + 3];
                    break;
                case kColorUyvy:
                    Y = d[i * 8 + 2 * j + 1], U = d[i * 8 + 4 * (j / 2)], V = d[i * 8 + 4 * (j / 2) + 2];
                    break;
                case kColorYvyu:
                    Y = d[i * 8 + 2 * j], V = d[i * 8 + 4 * (j / 2) + 1], U = d[i * 8 + 4 * (j / 2) + 3];
                    break;
                case kColorAyuv:
                    Y = d[i * 16 + 4 * j + 1], U = d[i * 16 + 4 * j + 2], V = d[i * 16 + 4 * j + 3];
                    break;
                case kColorI420: // chroma rows of 2 samples padded to 4 bytes
                    // Luma takes 4 * 2 = 8 bytes, so the chroma planes start at 8 and 12. Each has
                    // a single row that serves both picture rows, which is why i doesn't appear in
                    // their offsets.
                    Y = d[i * 4 + j], U = d[8 + j / 2], V = d[12 + j / 2];
                    break;
                default:
                    // The same planes as for I420 with V stored before U.
                    Y = d[i * 4 + j], V = d[8 + j / 2], U = d[12 + j / 2];
                    break;
                }
                const BYTE* o = &out[i * 12 + 3 * j];
                ASSERT_EQ(RefB(Y, U, V), o[0]) << in << " " << j << "," << i;
                ASSERT_EQ(RefG(Y, U, V), o[1]) << in << " " << j << "," << i;
                ASSERT_EQ(RefR(Y, U, V), o[2]) << in << " " << j << "," << i;
            }
    }
}

TEST(CYuvtoRgbVideoScaler, LumaInputGreysEveryChannelAndGreyOpsTakeY) {
    std::vector<BYTE> in = {16, 17, 235, 100}, out(16, 0);
    CYuvtoRgbVideoScaler s;
    // For other inputs 3004 writes only red. Luma input has no colour to separate, so all three
    // channels get the same grey.
    Configure(s, kColorLuma, 4, 1, F(3004), 4, 1);
    ASSERT_TRUE(ScaleInto(s, in, out));
    for (int j = 0; j < 4; ++j)
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(UColorSpace::GreytoColor(in[j]), out[4 * j + b]) << j;

    std::vector<BYTE> yuy2 = {50, 90, 60, 200}, grey(8, 0);
    CYuvtoRgbVideoScaler g;
    Configure(g, kColorYuy2, 2, 1, kColorRgb32, 2, 1);
    g.SetColor(false);
    ASSERT_TRUE(ScaleInto(g, yuy2, grey));
    // In grey mode the Y byte is passed on as it is, without the GreytoColor conversion expected
    // above.
    EXPECT_EQ(50, grey[0]);
    EXPECT_EQ(50, grey[2]);
    EXPECT_EQ(60, grey[4]);
}

TEST(CYuvtoRgbVideoScaler, MaskIsConsultedExceptByTheSingleChannelOperations) {
    const BYTE mask[2] = {1, 0};
    // The mask hides the second pixel. Where it is consulted, that pixel keeps its marker bytes;
    // 3004 and 3005 write it all the same.
    const struct {
        int out;
        bool consulted;
    } cases[] = {{kColorRgb32, true}, {3000, true}, {3001, true}, {3004, false}, {3005, false}};
    for (const auto& c : cases) {
        std::vector<BYTE> in = {100, 90, 100, 200}, out(8, 0xAA);
        CYuvtoRgbVideoScaler s;
        Configure(s, kColorYuy2, 2, 1, F(c.out), 2, 1);
        s.SetMask(mask);
        ASSERT_TRUE(ScaleInto(s, in, out));
        // One changed colour byte is enough to count as written, since an operation may touch only
        // some of the channels.
        const bool secondWritten = out[4] != 0xAA || out[5] != 0xAA || out[6] != 0xAA;
        EXPECT_EQ(!c.consulted, secondWritten) << c.out;
    }
    // The RGB scaler's channel operations never look at the mask.
    std::vector<BYTE> in(8, 77), out(8, 0xAA);
    CRgbVideoScaler r;
    Configure(r, kColorRgb32, 2, 1, F(3000), 2, 1);
    r.SetMask(mask);
    ASSERT_TRUE(ScaleInto(r, in, out));
    // Red of the second pixel arrives although its mask byte is 0.
    EXPECT_EQ(77, out[6]);
}

TEST(CRgbOutputScalers, InputsWithoutALayoutAreRefused) {
    const struct { EColorFormat in; } cases[] = {{kColorY411}, {kColorY211}, {kColorIf09}, {kColorUnknown}};
    for (const auto& c : cases) {
        std::vector<BYTE> in(64, 1), out(64, 0xAA);
        CYuvtoRgbVideoScaler s;
        Configure(s, c.in, 2, 2, kColorRgb32, 2, 2);
        EXPECT_FALSE(ScaleInto(s, in, out)) << c.in;
        // A refusal has to come before the first write, so the whole buffer is compared, not only
        // the 16 bytes a 2 x 2 picture would take.
        EXPECT_EQ(std::vector<BYTE>(64, 0xAA), out) << c.in;
    }
}
