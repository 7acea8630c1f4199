/*
 * Checks the colour conversions, the clipping table, 16-bit packing, format families and size
 * calculations against fixed numbers or against formulas written out again here. The per-sample
 * conversions are compared with floored integer formulas over a coarse grid, and further cases pin
 * the edge values by hand. The block forms are then held to the same numbers as the single-sample
 * functions. No test leaves data behind for another, and most loops stream the failing input so
 * that a table row can be found from the message.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/video/UColorSpace.h"

#include <algorithm>

namespace {

int Clip(int v) { return std::min(255, std::max(0, v)); }
// Floor division by a power of two, as the arithmetic shift does.
int FloorDiv(int v, int d) { return v >= 0 ? v / d : -((-v + d - 1) / d); }

} // namespace

TEST(UColorSpace, ForwardEdgeValues) {
    // The chroma weights add up to 0 (-38 - 74 + 112 and 112 - 94 - 18), so black, white and grey
    // all give 128. White luma is (220 * 255 + 4096) / 256 = 235.1, floored to 235. Blue 248 is
    // the largest value five bits unpack to: its Cb is 236 instead of 239, while Cr stays 110.
    const struct {
        BYTE r, g, b, y, cb, cr;
    } cases[] = {
        {0, 0, 0, 16, 128, 128},        {255, 255, 255, 235, 128, 128}, {255, 0, 0, 81, 90, 239},
        {0, 255, 0, 144, 54, 34},       {0, 0, 255, 40, 239, 110},      {0, 0, 248, 40, 236, 110},
        {128, 128, 128, 126, 128, 128},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.y, UColorSpace::RGBtoY(c.r, c.g, c.b)) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(c.cb, UColorSpace::RGBtoCb(c.r, c.g, c.b))
            << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(c.cr, UColorSpace::RGBtoCr(c.r, c.g, c.b))
            << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
}

TEST(UColorSpace, ForwardAndInverseMatchTheFlooredFormulasEverywhere) {
    // Steps of 5 and 3 both reach 255, but a step of 7 ends at 252, so full blue is covered by the
    // edge values above. ASSERT stops at the first mismatch instead of reporting thousands.
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 3)
            for (int b = 0; b < 256; b += 7) {
                ASSERT_EQ(Clip(FloorDiv(66 * r + 129 * g + 25 * b + 4096, 256)),
                          UColorSpace::RGBtoY(r, g, b));
                ASSERT_EQ(Clip(FloorDiv(-38 * r - 74 * g + 112 * b + 32768, 256)),
                          UColorSpace::RGBtoCb(r, g, b));
                ASSERT_EQ(Clip(FloorDiv(112 * r - 94 * g - 18 * b + 32768, 256)),
                          UColorSpace::RGBtoCr(r, g, b));
            }
    for (int y = 0; y < 256; y += 3)
        for (int cb = 0; cb < 256; cb += 5)
            for (int cr = 0; cr < 256; cr += 7) {
                // The luma term is common to all three channels and is added before the division.
                // Flooring it separately could change the result by one.
                const int yt = 149 * (y - 16);
                ASSERT_EQ(Clip(FloorDiv(yt + 204 * (cr - 128), 128)), UColorSpace::YCbCrtoR(y, cb, cr));
                ASSERT_EQ(Clip(FloorDiv(yt - 104 * (cr - 128) - 50 * (cb - 128), 128)),
                          UColorSpace::YCbCrtoG(y, cb, cr));
                ASSERT_EQ(Clip(FloorDiv(yt + 258 * (cb - 128), 128)), UColorSpace::YCbCrtoB(y, cb, cr));
            }
}

TEST(UColorSpace, InverseAndGreyEdgeValues) {
    // Luma 235 gives 149 * 219 / 128 = 254.9, floored to 254, so 255 is first reached at 236,
    // where 256 is clipped. Luma below 16 goes negative and clips to 0.
    const struct { BYTE y, rgb; } inverse[] = {{16, 0}, {235, 254}, {236, 255}, {0, 0}, {255, 255}};
    for (const auto& c : inverse) {
        EXPECT_EQ(c.rgb, UColorSpace::YCbCrtoR(c.y, 128, 128)) << int(c.y);
        EXPECT_EQ(c.rgb, UColorSpace::YCbCrtoG(c.y, 128, 128)) << int(c.y);
        EXPECT_EQ(c.rgb, UColorSpace::YCbCrtoB(c.y, 128, 128)) << int(c.y);
    }
    const struct { BYTE y, grey; } grey[] = {{0, 0}, {16, 0}, {17, 1}, {235, 254}, {236, 255}, {255, 255}};
    for (const auto& c : grey)
        EXPECT_EQ(c.grey, UColorSpace::GreytoColor(c.y)) << int(c.y);
}

TEST(UColorSpace, ClippingTableCoversItsWholeRange) {
    // The second pointer lies 384 entries into the table so that negative sums can index it
    // directly. The inverse formulas need about -277 to 534, both from blue: (-2384 - 33024) / 128
    // and (35611 + 32766) / 128. That stays inside the -384 to 639 tested here.
    EXPECT_EQ(UColorSpace::sClipingTable + 384, UColorSpace::sCliping);
    EXPECT_EQ(0, UColorSpace::Limit(-384));
    EXPECT_EQ(0, UColorSpace::Limit(-1));
    EXPECT_EQ(200, UColorSpace::Limit(200));
    EXPECT_EQ(255, UColorSpace::Limit(256));
    EXPECT_EQ(255, UColorSpace::Limit(639));
    // The coefficient tables hold products that are not yet divided by 128.
    EXPECT_EQ(149 * (0 - 16), UColorSpace::sY[0]);
    EXPECT_EQ(258 * 127, UColorSpace::sCbBlue[255]);
}

TEST(UColorSpace, BlockFormsConvertInPlaceAndKeepTheFourthByte) {
    // Pixels are four bytes with red first; 77 and 99 are markers that both directions must leave
    // alone.
    BYTE px[8] = {255, 0, 0, 77, 0, 0, 255, 99};
    UColorSpace::RGBtoYCbCr(px, 2, 1);
    const BYTE expected[8] = {81, 90, 239, 77, 40, 239, 110, 99};
    EXPECT_TRUE(std::equal(px, px + 8, expected));
    UColorSpace::YCbCrtoRGB(px, 1, 2);
    EXPECT_EQ(77, px[3]);
    EXPECT_EQ(99, px[7]);
    // The round trip loses precision: red 255 comes back as (149 * 65 + 204 * 111) / 128 = 252, so
    // the byte is compared with the single-sample function and not with 255.
    EXPECT_EQ(UColorSpace::YCbCrtoR(81, 90, 239), px[0]);

    // Two luma samples share one chroma pair. The fourth bytes, 42 and 1, must survive.
    const BYTE y2[2] = {16, 235}, cb = 128, cr = 128;
    BYTE out[8] = {1, 1, 1, 42, 1, 1, 1, 1};
    UColorSpace::YCbCrtoRGB2(y2, &cb, &cr, out);
    const BYTE two[8] = {0, 0, 0, 42, 254, 254, 254, 1};
    EXPECT_TRUE(std::equal(out, out + 8, two));

    const BYTE rgb[3] = {0, 0, 255};
    WORD y, u, v;
    UColorSpace::RGBtoYCbCr(rgb, &y, &u, &v);
    EXPECT_EQ(40, y);
    EXPECT_EQ(239, u);
    EXPECT_EQ(110, v);
}

TEST(UColorSpace, SixteenBitPackingDropsLowBits) {
    EXPECT_EQ(0x7FFF, UColorSpace::MakeRgb555(255, 255, 255));
    EXPECT_EQ(0xFFFF, UColorSpace::MakeRgb565(255, 255, 255));
    // A 7 disappears entirely in a five-bit channel, since 7 >> 3 is 0.
    EXPECT_EQ(0x7C00, UColorSpace::MakeRgb555(255, 7, 7));
    EXPECT_EQ(0x07E0, UColorSpace::MakeRgb565(7, 255, 7));
    // Unpacking shifts back without filling the low bits: 31 * 8 = 248, and 63 * 4 = 252 for the
    // six-bit green.
    EXPECT_EQ(248, UColorSpace::RGB555toR(0x7FFF));
    EXPECT_EQ(248, UColorSpace::RGB555toG(0x7FFF));
    EXPECT_EQ(248, UColorSpace::RGB555toB(0x7FFF));
    EXPECT_EQ(248, UColorSpace::RGB565toR(0xFFFF));
    EXPECT_EQ(252, UColorSpace::RGB565toG(0xFFFF));
    EXPECT_EQ(248, UColorSpace::RGB565toB(0xFFFF));
    // Pure blue: every Cr operation takes blue from the blue bits.
    const BYTE cr = UColorSpace::RGBtoCr(0, 0, 248);
    EXPECT_EQ(110, cr);
    EXPECT_EQ(cr, UColorSpace::RGB555toCr(0x001F));
    EXPECT_EQ(cr, UColorSpace::RGB565toCr(0x001F));
    EXPECT_EQ(UColorSpace::RGBtoY(248, 0, 0), UColorSpace::RGB565toY(0xF800));
    EXPECT_EQ(UColorSpace::RGBtoCb(0, 248, 0), UColorSpace::RGB555toCb(0x03E0));
}

TEST(UColorSpace, FamiliesAndRowOrder) {
    // The values sit on both ends of each family and just outside: 100 to 107 is RGB, 200 to 210
    // is YUV.
    const struct {
        LONG format;
        bool rgb, yuv;
    } cases[] = {{0, false, false},    {99, false, false},   {100, true, false},  {107, true, false},
                 {108, false, false},  {200, false, true},   {210, false, true},  {211, false, false},
                 {1000, false, false}, {2000, false, false}, {3035, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.rgb, UColorSpace::IsRgb(c.format)) << c.format;
        EXPECT_EQ(c.yuv, UColorSpace::IsYuv(c.format)) << c.format;
    }
    // RGB rows run bottom-up unless the height is negative; YUY2 is top-down with a positive
    // height too.
    EXPECT_FALSE(UColorSpace::GetTopDown(kColorRgb24, 240));
    EXPECT_TRUE(UColorSpace::GetTopDown(kColorRgb24, -240));
    EXPECT_TRUE(UColorSpace::GetTopDown(kColorYuy2, 240));
}

TEST(UColorSpace, PixelLineAndBufferSizes) {
    // For planar formats the line size does not multiply up to the buffer size. YVU9 at 16 x 16
    // has a line of 64, yet its buffer is 256 luma bytes plus two 4 x 4 chroma planes, 288.
    const struct {
        LONG format;
        WORD w, h;
        BYTE pixel;
        SHORT line;
        DWORD buffer;
    } cases[] = {
        {kColorRgb24, 1, 1, 3, 4, 4},     {kColorRgb24, 2, 10, 3, 8, 80},
        {kColorRgb24, 3, 1, 3, 12, 12},   {kColorRgb24, 4, 1, 3, 12, 12},
        {kColorUyvy, 7, 2, 4, 16, 32},    {kColorLuma, 7, 2, 4, 28, 56},
        {kColorYvu9, 16, 16, 4, 64, 288}, {kColorIyuv, 16, 16, 4, 64, 384},
        {kColorRgb8, 5, 2, 1, 5, 40},     {kColorRgb555, 3, 3, 2, 6, 18},
        {kColorRgb32, 3, 2, 4, 12, 24},   {kColorUnknown, 3, 2, 4, 12, 24},
        {kColorI420, 5, 5, 4, 20, 72},    {kColorYuy2, 720, 480, 4, 1440, 691200},
    };
    // Odd YUV sizes: rows padded to 4 bytes, chroma sizes rounded up, an
    // even number of 4:2:0 luma rows (I420 5 x 5: 8 x 6 + 2 x 4 x 3).
    for (const auto& c : cases) {
        EXPECT_EQ(c.pixel, UColorSpace::GetPixelSize(c.format)) << c.format;
        EXPECT_EQ(c.line, UColorSpace::GetLineSize(c.format, c.w)) << c.format << " " << c.w;
        EXPECT_EQ(c.buffer, UColorSpace::GetBufferSize(c.format, c.w, c.h)) << c.format << " " << c.w;
    }
    // Large planar frames do not wrap around 32 bits.
    EXPECT_EQ(8000ull * 65535 + 2ull * 2000 * 16384, UColorSpace::GetBufferSize(kColorYvu9, 8000, 65535));
    // The exact size, 17179344900 bytes, does not fit a DWORD, so the result stays at the largest
    // DWORD.
    EXPECT_EQ(0xFFFFFFFFu, UColorSpace::GetBufferSize(kColorRgb32, 65535, 65535));
    // 32768 is one more than the SHORT used for line sizes in the table above can hold.
    EXPECT_EQ(4 * 8192, UColorSpace::GetLineBytes(kColorRgb32, 8192));
}

TEST(UColorSpace, ImageSizePadsOnlyTwentyFourBitRows) {
    // Three 24-bit pixels take 9 bytes, padded to 12, so two rows make 24. Three 16-bit pixels
    // stay at 6 bytes.
    const struct {
        WORD bits, w, h;
        DWORD size;
    } cases[] = {{24, 3, 2, 24}, {8, 3, 2, 6}, {32, 3, 2, 24}, {24, 4, 1, 12}, {16, 3, 1, 6}, {1, 9, 1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.size, UColorSpace::GetImageSize(c.bits, c.w, c.h)) << c.bits << " " << c.w;
}
