/*
 * Runs the scalers that produce YUV pictures on small frames and checks single output bytes. Each
 * test configures a scaler, adds options such as a mask, palette or flip, and then lets ScaleInto
 * attach the buffers and scale. YUV input is compared with the source bytes themselves, RGB input
 * with the reference formulas of the shared test header. Output buffers are mostly prefilled with
 * 0xAA, so a byte that still holds it was not written. Plane offsets are spelled out by hand in
 * many tests and depend on chroma rows being padded to 4 bytes.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/video/UColorSpace.h"
#include "basicutils/video/YuvOutputScalers.h"
#include "basicutils/video/tests/VideoTestFrames.h"

using namespace VideoTest;

namespace {

// Lets a table list output formats by number where the tests use no enumerator name for them.
EColorFormat F(int v) { return static_cast<EColorFormat>(v); }

} // namespace

TEST(CYuvVideoScaler, PackedToPlanarTakesTheEvenRowsChroma) {
    // A width of 16 gives chroma rows of 8 bytes, which need no padding, so the planes follow each
    // other at 128 (U) and 160 (V).
    const int W = 16, H = 8;
    std::vector<BYTE> in = Pattern(W * H * 2), out(W * H * 3 / 2, 0xAA);
    CYuvVideoScaler s;
    Configure(s, kColorYuy2, W, H, kColorIyuv, W, H);
    ASSERT_TRUE(ScaleInto(s, in, out));
    for (int i = 0; i < H; ++i)
        for (int j = 0; j < W; ++j)
            ASSERT_EQ(in[i * 2 * W + 2 * j], out[i * W + j]) << j << "," << i;
    for (int i = 0; i < H / 2; ++i)
        for (int j = 0; j < W / 2; ++j) {
            // Chroma is taken from row 2i alone, without averaging the row below. Sample (2, 1) of
            // U comes from input byte 2 * 32 + 4 * 2 + 1 = 73 and lands at 128 + 8 + 2 = 138.
            ASSERT_EQ(in[2 * i * 2 * W + 4 * j + 1], out[W * H + i * W / 2 + j]) << j << "," << i;
            ASSERT_EQ(in[2 * i * 2 * W + 4 * j + 3], out[W * H * 5 / 4 + i * W / 2 + j]) << j << "," << i;
        }
}

TEST(CYuvVideoScaler, PlanarToPackedRepeatsChromaRows) {
    // The luma fills 32 bytes, V follows at 32 and U at 40.
    const int W = 8, H = 4;
    std::vector<BYTE> in = Pattern(W * H * 3 / 2), out(W * H * 2, 0xAA);
    CYuvVideoScaler s;
    Configure(s, kColorYv12, W, H, kColorUyvy, W, H);
    ASSERT_TRUE(ScaleInto(s, in, out));
    for (int i = 0; i < H; ++i)
        for (int k = 0; k < W / 2; ++k) {
            // UYVY stores U, Y, V, Y for two pixels. With i / 2, rows 0 and 1 both read chroma row
            // 0, and rows 2 and 3 read row 1.
            const BYTE* o = &out[i * 2 * W + 4 * k];
            ASSERT_EQ(in[W * H * 5 / 4 + (i / 2) * (W / 2) + k], o[0]); // U after V in YV12
            ASSERT_EQ(in[i * W + 2 * k], o[1]);
            ASSERT_EQ(in[W * H + (i / 2) * (W / 2) + k], o[2]);
            ASSERT_EQ(in[i * W + 2 * k + 1], o[3]);
        }
}

TEST(CYuvVideoScaler, SameLayoutAndWidthCopiesRowsAlsoFlipped) {
    // Rows of 6 pixels take 12 bytes, already a multiple of 4, so the picture can be compared as
    // one block.
    const int W = 6, H = 3;
    std::vector<BYTE> in = Pattern(W * H * 2), out(W * H * 2, 0);
    CYuvVideoScaler s;
    Configure(s, kColorYuy2, W, H, kColorYuy2, W, H);
    ASSERT_TRUE(ScaleInto(s, in, out));
    EXPECT_EQ(in, out);
    CYuvVideoScaler f;
    Configure(f, kColorYuy2, W, H, kColorYuy2, W, H);
    // Output row i now holds input row H - 1 - i. Row 1 of 3 maps to itself, so rows 0 and 2 are
    // the ones that show the flip.
    f.SetFlip(true);
    ASSERT_TRUE(ScaleInto(f, in, out));
    for (int i = 0; i < H; ++i)
        EXPECT_TRUE(std::equal(&in[(H - 1 - i) * 2 * W], &in[(H - i) * 2 * W], &out[i * 2 * W])) << i;
}

TEST(CYuvVideoScaler, OddSizesLeaveTheLastColumnOrRow) {
    // Packed output is written in pairs of pixels: a width of 5 gives two pairs in bytes 0 to 7,
    // and the rest of the row keeps its fill.
    std::vector<BYTE> in(5 * 5 * 2, 60), out(5 * 1 * 2, 0xAA);
    CYuvVideoScaler packed;
    Configure(packed, kColorYuy2, 5, 1, kColorUyvy, 5, 1);
    ASSERT_TRUE(ScaleInto(packed, in, out));
    EXPECT_EQ(60, out[7]);   // Y of pixel 3
    EXPECT_EQ(0xAA, out[8]); // pixel 4 has no pair

    // The buffer size counts six luma rows for a height of 5, but the scaler fills only the two
    // complete pairs of rows, 0 to 3.
    std::vector<BYTE> planar(UColorSpace::GetBufferSize(kColorI420, 4, 5), 0xAA);
    std::vector<BYTE> src(UColorSpace::GetBufferSize(kColorI420, 4, 5), 60);
    CYuvVideoScaler p;
    Configure(p, kColorI420, 4, 5, kColorI420, 4, 5);
    ASSERT_TRUE(ScaleInto(p, src, planar));
    EXPECT_EQ(60, planar[3 * 4]);
    EXPECT_EQ(0xAA, planar[4 * 4]); // the fifth row is not part of a pair
}

TEST(CYuvVideoScaler, GreyWritesTheGreyChromaWhateverTheMask) {
    std::vector<BYTE> in = Pattern(4 * 4 * 4), out(UColorSpace::GetBufferSize(kColorI420, 4, 4), 0xAA);
    // A zero mask byte blocks writing a pixel, so this mask blocks the whole picture.
    const BYTE mask[16] = {};
    for (int set = 0; set < 2; ++set) {
        CYuvVideoScaler s;
        Configure(s, kColorAyuv, 4, 4, kColorI420, 4, 4);
        s.SetColor(false);
        s.SetMask(mask);
        // The first pass uses the default grey of 128. The second sets other values in the same
        // buffer, so leftovers of the first cannot satisfy it.
        if (set) {
            s.SetGreyU(115);
            s.SetGreyV(151);
        }
        ASSERT_TRUE(ScaleInto(s, in, out));
        // 2 x 2 chroma samples on rows padded to 4 bytes
        for (int k = 0; k < 4; ++k) {
            // The luma takes 16 bytes and each chroma plane two rows of 4, so U starts at 16 and V
            // at 24. The index visits offsets 0, 1, 4 and 5 and skips the padding.
            EXPECT_EQ(set ? 115 : 128, out[16 + 4 * (k / 2) + k % 2]);
            EXPECT_EQ(set ? 151 : 128, out[24 + 4 * (k / 2) + k % 2]);
        }
        EXPECT_EQ(0xAA, out[0]); // the luma is masked
    }
}

TEST(CYuvVideoScaler, LumaOnlyAndLumaChannelOutputs) {
    std::vector<BYTE> in = {10, 1, 20, 2, 30, 3, 40, 4}; // YUY2, 4 x 1
    // Here step is the number of bytes per output pixel and y the offset of one byte that receives
    // luma. The 0xAA entries are channels the format must leave untouched.
    const struct {
        int out;
        int step, y;
        std::vector<BYTE> first; // bytes of the first output pixel
    } cases[] = {
        {kColorLuma, 1, 0, {10}},
        {2003, 4, 0, {10, 10, 0xAA, 0xAA}},
        {2000, 4, 2, {0xAA, 0xAA, 10, 0xAA}},
        {2020, 4, 3, {0xAA, 0xAA, 0xAA, 10}},
        {2023, 4, 1, {0xAA, 10, 10, 0xAA}},
        {2031, 3, 1, {0xAA, 10, 0xAA}},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> out(64, 0xAA);
        CYuvVideoScaler s;
        Configure(s, kColorYuy2, 4, 1, F(c.out), 4, 1);
        ASSERT_TRUE(ScaleInto(s, in, out)) << c.out;
        for (size_t b = 0; b < c.first.size(); ++b)
            EXPECT_EQ(c.first[b], out[b]) << c.out << " byte " << b;
        // The last pixel proves the step as well: for 2000 it is byte 3 * 4 + 2 = 14, which must
        // hold the fourth luma value, 40.
        EXPECT_EQ(40, out[3 * c.step + c.y]) << c.out;
    }
}

TEST(CYuvVideoScaler, YvuNineTakesOneChromaSamplePerBlock) {
    // The output is 64 luma bytes, then V at 64 and U at 72, each plane two padded rows of 4
    // bytes.
    std::vector<BYTE> in = Pattern(8 * 8 * 3 / 2), out(UColorSpace::GetBufferSize(kColorYvu9, 8, 8), 0xAA);
    CYuvVideoScaler s;
    Configure(s, kColorI420, 8, 8, kColorYvu9, 8, 8);
    ASSERT_TRUE(ScaleInto(s, in, out));
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            ASSERT_EQ(in[i * 8 + j], out[i * 8 + j]);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            // The 4 x 4 chroma of the 8 x 8 I420 picture sampled to 2 x 2, on rows padded to 4 bytes.
            ASSERT_EQ(in[64 + Src(i, 4, 2) * 4 + Src(j, 4, 2)], out[64 + 8 + i * 4 + j]) << "U";
            ASSERT_EQ(in[80 + Src(i, 4, 2) * 4 + Src(j, 4, 2)], out[64 + i * 4 + j]) << "V";
        }
}

TEST(CRgbtoYuvVideoScaler, ChromaFromTheTopLeftPixelOfEachBlock) {
    const int W = 8, H = 4;
    std::vector<BYTE> in = Pattern(W * H * 4), out(W * H * 3 / 2, 0xAA);
    CRgbtoYuvVideoScaler s;
    Configure(s, kColorRgb32, W, H, kColorYv12, W, H);
    ASSERT_TRUE(ScaleInto(s, in, out));
    for (int i = 0; i < H; ++i)
        for (int j = 0; j < W; ++j) {
            // Input pixels are stored blue, green, red, so index 2 is red.
            const BYTE* p = &in[(i * W + j) * 4];
            ASSERT_EQ(RefY(p[2], p[1], p[0]), out[i * W + j]);
        }
    for (int i = 0; i < H / 2; ++i)
        for (int j = 0; j < W / 2; ++j) {
            // Only the top left pixel of each 2 x 2 block counts. For W = 8, chroma sample (1, 1)
            // reads pixel (2, 2), at byte (2 * 8 + 2) * 4 = 72.
            const BYTE* p = &in[(2 * i * W + 2 * j) * 4];
            ASSERT_EQ(RefCr(p[2], p[1], p[0]), out[W * H + i * W / 2 + j]) << "V first";
            ASSERT_EQ(RefCb(p[2], p[1], p[0]), out[W * H * 5 / 4 + i * W / 2 + j]);
        }
}

TEST(CRgbtoYuvVideoScaler, PackedOutputsTakeTheEvenPixel) {
    std::vector<BYTE> in = Pattern(4 * 2 * 3), out(4 * 2 * 2, 0);
    CRgbtoYuvVideoScaler s;
    Configure(s, kColorRgb24, 4, 2, kColorYvyu, 4, 2);
    ASSERT_TRUE(ScaleInto(s, in, out));
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 2; ++k) {
            // Two 24-bit pixels take 6 bytes and a row of four takes 12, with no padding. The
            // second pixel of a pair contributes only its luma.
            const BYTE* p0 = &in[i * 12 + 6 * k];
            const BYTE* p1 = p0 + 3;
            const BYTE* o = &out[i * 8 + 4 * k];
            EXPECT_EQ(RefY(p0[2], p0[1], p0[0]), o[0]);
            EXPECT_EQ(RefCr(p0[2], p0[1], p0[0]), o[1]);
            EXPECT_EQ(RefY(p1[2], p1[1], p1[0]), o[2]);
            EXPECT_EQ(RefCb(p0[2], p0[1], p0[0]), o[3]);
        }
}

TEST(CYuvOutputScalers, PlanarChromaMaskPositionDiffersByClass) {
    // Only pixel (1, 0) is written: the YUV and 16-bit scalers read the mask
    // of a chroma sample at (2j + 1, 2i), the RGB scaler at (2j, 2i).
    BYTE mask[4] = {0, 1, 0, 0};
    // 2 x 2 I420: rows padded to 4 bytes, the chroma planes at 8 and 12.
    const size_t planar = UColorSpace::GetBufferSize(kColorI420, 2, 2);
    // The fills are chosen so that converted samples differ from the 0xAA marker: the YUV source
    // yields 200, the 32-bit RGB source a luma of 187 and the 16-bit source a luma of 231.
    std::vector<BYTE> yuv(planar, 200), rgb(16, 200), rgb16(8, 0xFF);
    const struct {
        CVideoScaler* scaler;
        EColorFormat in;
        std::vector<BYTE>* src;
        bool chromaWritten;
    } cases[] = {
        {new CYuvVideoScaler, kColorI420, &yuv, true},
        {new CRgb16toYuvVideoScaler, kColorRgb565, &rgb16, true},
        {new CRgbtoYuvVideoScaler, kColorRgb32, &rgb, false},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> out(planar, 0xAA);
        Configure(*c.scaler, c.in, 2, 2, kColorI420, 2, 2);
        c.scaler->SetMask(mask);
        ASSERT_TRUE(ScaleInto(*c.scaler, *c.src, out));
        EXPECT_EQ(0xAA, out[0]);
        EXPECT_NE(0xAA, out[1]);
        // Byte 8 is the single U sample. Its mask position is (1, 0), which is set, for the first
        // two classes and (0, 0), which is clear, for the RGB class.
        EXPECT_EQ(c.chromaWritten, out[8] != 0xAA) << c.in;
        delete c.scaler;
    }
}

TEST(CRgb16toYuvVideoScaler, UnpacksThenConverts) {
    // The first pixel is pure blue and the second pure red in 5-5-5. Each five-bit maximum unpacks
    // to 31 * 8 = 248, not 255.
    const WORD words[2] = {0x001F, 0x7C00};
    std::vector<BYTE> in(4), out(4, 0);
    std::memcpy(in.data(), words, 4);
    CRgb16toYuvVideoScaler s;
    Configure(s, kColorRgb555, 2, 1, kColorYuy2, 2, 1);
    ASSERT_TRUE(ScaleInto(s, in, out));
    EXPECT_EQ(RefY(0, 0, 248), out[0]);
    // Both chroma bytes come from the blue pixel, so the row reads 40, 236, 79, 110; red affects
    // only the third byte.
    EXPECT_EQ(RefCb(0, 0, 248), out[1]);
    EXPECT_EQ(RefY(248, 0, 0), out[2]);
    EXPECT_EQ(RefCr(0, 0, 248), out[3]);
}

TEST(CRgb8toYuvVideoScaler, PaletteTablesAndNoMask) {
    std::vector<BYTE> in = {0, 1, 1, 0}, out(UColorSpace::GetBufferSize(kColorI420, 2, 2), 0xAA);
    CRgb8toYuvVideoScaler s;
    Configure(s, kColorRgb8, 2, 2, kColorI420, 2, 2);
    // Sets palette index 1 to red, whose luma is 81. Index 0 gets no colour.
    s.SetPalette(255, 0, 0, 1);
    // The same all-zero mask that blocks other scalers has no effect here: the bytes below are
    // still written.
    const BYTE mask[4] = {};
    s.SetMask(mask);
    ASSERT_TRUE(ScaleInto(s, in, out));
    // An unset index gives 0 in all planes, unlike a converted black, which would give 16, 128 and
    // 128.
    EXPECT_EQ(0, out[0]); // index 0 has no entry: all tables are 0
    EXPECT_EQ(81, out[1]);
    EXPECT_EQ(0, out[8]); // Cb of index 0 at (0, 0), after the luma rows padded to 4 bytes
    EXPECT_EQ(0, out[12]);
}

// Every sample of 24- and 32-bit RGB scaled into I420, against the formula:
// rows that leave samples after the groups of four, padded input rows, and a
// picture as large as a video frame.
TEST(CRgbtoYuvVideoScaler, EverySampleOfScaledPicturesFollowsTheFormula) {
    const struct {
        EColorFormat in;
        int bytes;
        WORD w, h, tw, th;
    } cases[] = {
        {kColorRgb32, 4, 8, 4, 8, 4},         {kColorRgb24, 3, 8, 4, 8, 4},
        {kColorRgb32, 4, 38, 12, 22, 6},      {kColorRgb24, 3, 38, 12, 22, 6},
        {kColorRgb32, 4, 13, 6, 6, 2},        {kColorRgb24, 3, 14, 6, 10, 4},
        {kColorRgb32, 4, 720, 480, 480, 272}, {kColorRgb24, 3, 720, 480, 480, 272},
    };
    for (const auto& c : cases) {
        // Input rows are padded to 4 bytes: 38 pixels of 24 bits take 114 bytes, stored as 116.
        const int line = (c.w * c.bytes + 3) & ~3;
        std::vector<BYTE> in = Pattern(size_t(line) * c.h, c.w + c.h),
                          out(UColorSpace::GetBufferSize(kColorI420, c.tw, c.th), 0xAA);
        CRgbtoYuvVideoScaler s;
        Configure(s, c.in, c.w, c.h, kColorI420, c.tw, c.th);
        ASSERT_TRUE(ScaleInto(s, in, out)) << c.w << "x" << c.h;
        auto pixel = [&](int i, int j) { return &in[size_t(i) * line + size_t(j) * c.bytes]; };
        // 4:2:0 writes whole pairs of rows and columns only.
        const int rows = c.th & ~1, columns = c.tw & ~1;
        // Mismatches are counted and reported once per picture, since the largest target alone has
        // 130560 luma samples.
        int wrong = 0;
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j) {
                // Src picks the nearest source sample at or before the scaled position: column 21
                // of 22 reads 21 * 38 / 22 = 36 of 38.
                const BYTE* p = pixel(Src(i, c.h, c.th), Src(j, c.w, c.tw));
                // The scaler's own line pointers locate the planes, so padding and plane order
                // need no arithmetic here.
                wrong += RefY(p[2], p[1], p[0]) != s.GetOutputYLine(WORD(i))[j];
            }
        for (int i = 0; i < rows / 2; ++i)
            for (int j = 0; j < columns / 2; ++j) {
                // Chroma is sampled straight from the source at half the target size. With even
                // targets this is the pixel that luma sample (2j, 2i) uses.
                const BYTE* p = pixel(Src(i, c.h, c.th / 2), Src(j, c.w, c.tw / 2));
                wrong += RefCb(p[2], p[1], p[0]) != s.GetOutputULine(WORD(i))[j];
                wrong += RefCr(p[2], p[1], p[0]) != s.GetOutputVLine(WORD(i))[j];
            }
        EXPECT_EQ(0, wrong) << c.bytes * 8 << "-bit " << c.w << "x" << c.h << " -> " << c.tw << "x" << c.th;
    }
}

// The corners of the colour cube give each formula its largest and smallest
// sums: four-at-a-time and one-at-a-time samples agree with it there too.
TEST(CRgbtoYuvVideoScaler, ExtremeColoursFollowTheFormula) {
    // Each triple is copied as blue, green, red, so {255, 0, 0} is blue.
    const BYTE corners[8][3] = {{0, 0, 0},     {255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                {255, 255, 0}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    for (int bytes : {3, 4}) {
        // A width of 18 is four groups of four plus two single samples.
        const WORD w = 18, h = 4;
        const int line = (w * bytes + 3) & ~3;
        // The 0xFF fill remains in the fourth byte of 32-bit pixels and in the row padding of
        // 24-bit ones, where it must not influence a result.
        std::vector<BYTE> in(size_t(line) * h, 0xFF), out(UColorSpace::GetBufferSize(kColorI420, w, h), 0xAA);
        for (int i = 0; i < h; ++i)
            for (int j = 0; j < w; ++j)
                std::memcpy(&in[size_t(i) * line + size_t(j) * bytes], corners[(i * 3 + j) % 8], 3);
        CRgbtoYuvVideoScaler s;
        Configure(s, bytes == 4 ? kColorRgb32 : kColorRgb24, w, h, kColorI420, w, h);
        ASSERT_TRUE(ScaleInto(s, in, out));
        int wrong = 0;
        for (int i = 0; i < h; ++i)
            for (int j = 0; j < w; ++j) {
                const BYTE* p = &in[size_t(i) * line + size_t(j) * bytes];
                wrong += RefY(p[2], p[1], p[0]) != s.GetOutputYLine(WORD(i))[j];
                // Without scaling, chroma exists only for pixels with an even row and an even
                // column.
                if (i % 2 || j % 2)
                    continue;
                wrong += RefCb(p[2], p[1], p[0]) != s.GetOutputULine(WORD(i / 2))[j / 2];
                wrong += RefCr(p[2], p[1], p[0]) != s.GetOutputVLine(WORD(i / 2))[j / 2];
            }
        EXPECT_EQ(0, wrong) << bytes * 8 << "-bit";
    }
}
