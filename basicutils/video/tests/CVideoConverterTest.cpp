/*
 * Checks CVideoConverter and its automatic variant against expected pixels computed by independent
 * reference code. Setters describe the source, the target and the areas within them; the first
 * Convert then builds one scaler, or two with a bridge picture between them, and later calls reuse
 * them until a setting that matters changes. The tests cover the pixels of typical conversions,
 * the choice of scaler and bridge, the lifetime of the scalers, refused areas and planar layouts
 * of odd size. Outputs are mostly prefilled with 0xAA, so a byte that nobody wrote can be
 * recognised.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/video/CAutoVideoConverter.h"
#include "basicutils/video/Rgb16OutputScalers.h"
#include "basicutils/video/RgbOutputScalers.h"
#include "basicutils/video/UColorSpace.h"
#include "basicutils/video/YuvOutputScalers.h"
#include "basicutils/video/tests/VideoTestFrames.h"

#include <typeinfo>

using namespace VideoTest;

namespace {

const double k16x9 = 16.0 / 9.0;
// 480 / 272 is 1.765, slightly narrower than 16:9, so a 16:9 picture takes 480 * 9 / 16 = 270 of
// the 272 rows and leaves a bar of one row above and below.
const double kPsp = 480.0 / 272.0;

// Sample accessors of a 720 x 480 source picture in each road format.
struct TSource {
    EColorFormat color;
    std::vector<BYTE> data;
    bool topDown;
};

TSource MakeSource(EColorFormat c) {
    // RGB sources are bottom-up and the YUV ones top-down, which the tests must pass on through
    // SetInputTopDown.
    TSource s{c, Pattern(UColorSpace::GetBufferSize(c, 720, 480), c), !UColorSpace::IsRgb(c)};
    return s;
}

// Y, U and V that the letterboxed I420 output takes for picture pixel (x, y)
// of the source: luma from that pixel, chroma by the format's own rule.
void SourceYuv(const TSource& s, int x, int y, int cx, int cy, BYTE& Y, BYTE& U, BYTE& V) {
    // The chroma position (cx, cy) is separate from (x, y) and counted in full picture pixels. The
    // planar case halves both numbers, the YUY2 case only the column, and RGB uses them as they
    // are.
    const BYTE* d = s.data.data();
    const int W = 720, H = 480;
    switch (s.color) {
    case kColorYv12:
        Y = d[y * W + x];
        V = d[W * H + (cy / 2) * (W / 2) + cx / 2];
        // V comes directly after the luma and fills a quarter of its size, so U starts at 5/4 of W
        // * H, here byte 432000.
        U = d[(5 * W * H) / 4 + (cy / 2) * (W / 2) + cx / 2];
        break;
    case kColorYuy2:
        Y = d[y * 2 * W + 2 * x];
        // Two pixels share four bytes in the order Y, U, Y, V, so cx / 2 picks the group and the
        // offsets 1 and 3 pick the chroma.
        U = d[cy * 2 * W + 4 * (cx / 2) + 1];
        V = d[cy * 2 * W + 4 * (cx / 2) + 3];
        break;
    default: { // bottom-up RGB: picture row y is memory row H - 1 - y
        const int b = s.color == kColorRgb24 ? 3 : 4, line = UColorSpace::GetLineSize(s.color, W);
        const BYTE* p = d + (H - 1 - y) * line + b * x;
        const BYTE* c = d + (H - 1 - cy) * line + b * cx;
        Y = RefY(p[2], p[1], p[0]);
        U = RefCb(c[2], c[1], c[0]);
        V = RefCr(c[2], c[1], c[0]);
        break;
    }
    }
}

} // namespace

TEST(CVideoConverter, PspRoadLetterboxesEverySourceFormatIntoI420) {
    for (EColorFormat c : {kColorYv12, kColorYuy2, kColorRgb24, kColorRgb32}) {
        const TSource src = MakeSource(c);
        CAutoVideoConverter conv;
        conv.SetInputFormat(c, 720, 480);
        conv.SetInputTopDown(src.topDown);
        conv.SetOutputFormat(kColorI420, 480, 272);
        conv.SetInputAspectRatio(k16x9);
        conv.SetOutputAspectRatio(kPsp);
        // The fill of 0xAA differs from the bar values 22 and 128, so a bar that is never painted
        // makes the test fail.
        std::vector<BYTE> out(conv.GetOutputBufferSize(), 0xAA);
        ASSERT_EQ(480u * 272 * 3 / 2, out.size());
        ASSERT_TRUE(conv.Convert(const_cast<BYTE*>(src.data.data()), out.data(), 0.0)) << c;
        EXPECT_EQ(1, conv.GetOutputY());
        EXPECT_EQ(270, conv.GetOutputHeight());
        // All of these conversions make the picture smaller, so no bridge is needed even where RGB
        // turns into YUV.
        EXPECT_EQ(nullptr, conv.GetSecondScaler());

        const BYTE* Y = out.data();
        const BYTE* U = Y + 480 * 272;
        const BYTE* V = U + 240 * 136;
        for (int x = 0; x < 480; ++x) {
            ASSERT_EQ(22, Y[x]) << c;
            ASSERT_EQ(22, Y[271 * 480 + x]) << c;
        }
        // The picture starts at luma row 1, yet its 135 chroma rows are written from chroma row 0.
        // The one row left over is therefore the last, 135, and it must be neutral.
        for (int x = 0; x < 240; ++x) {
            ASSERT_EQ(128, U[135 * 240 + x]) << c;
            ASSERT_EQ(128, V[135 * 240 + x]) << c;
        }
        // Luma of every picture pixel, chroma of every block.
        for (int i = 0; i < 270; ++i)
            for (int j = 0; j < 480; ++j) {
                BYTE y, u, v;
                // Only the luma is used here, so the chroma position is a dummy. The 270 picture
                // rows sample all 480 source rows, and i + 1 skips the bar.
                SourceYuv(src, Src(j, 720, 480), Src(i, 480, 270), 0, 0, y, u, v);
                ASSERT_EQ(y, Y[(i + 1) * 480 + j]) << c << " pixel " << j << "," << i;
            }
        for (int k = 0; k < 135; ++k)
            for (int j = 0; j < 240; ++j) {
                BYTE y, u, v;
                int cx, cy;
                if (c == kColorYv12) { // chroma plane to chroma plane
                    // The index is that of a sample in the 360 x 240 chroma plane. It is doubled
                    // because SourceYuv halves it again.
                    cx = 2 * Src(j, 360, 240);
                    cy = 2 * Src(k, 240, 135);
                } else if (c == kColorYuy2) {
                    cx = 2 * Src(j, 360, 240);
                    // YUY2 has chroma on every row, so the 135 chroma rows are spread over 480
                    // source rows and not over 240.
                    cy = Src(k, 480, 135);
                } else { // top-left pixel of the block, from the whole picture
                    // The chroma comes from one source pixel without averaging: 720 columns for
                    // 240 samples means every third pixel.
                    cx = Src(j, 720, 240);
                    cy = Src(k, 480, 135);
                }
                SourceYuv(src, 0, 0, cx, cy, y, u, v);
                ASSERT_EQ(u, U[k * 240 + j]) << c << " chroma " << j << "," << k;
                ASSERT_EQ(v, V[k * 240 + j]) << c << " chroma " << j << "," << k;
            }
    }
}

TEST(CVideoConverter, PspThumbnailIsBottomUpRgb32) {
    const TSource src = MakeSource(kColorI420);
    CAutoVideoConverter conv;
    conv.SetInputFormat(kColorI420, 720, 480);
    // The I420 source is top-down by default and the output is asked for bottom-up, so the
    // converter has to derive a flip.
    conv.SetOutputFormat(kColorRgb32, 120, 90);
    conv.SetOutputTopDown(false);
    conv.SetInputAspectRatio(k16x9);
    conv.SetOutputAspectRatio(4.0 / 3.0);
    std::vector<BYTE> out(conv.GetOutputBufferSize(), 0xAA);
    ASSERT_EQ(120u * 90 * 4, out.size());
    ASSERT_TRUE(conv.Convert(const_cast<BYTE*>(src.data.data()), out.data(), 0.0));
    EXPECT_TRUE(conv.GetFlip());
    EXPECT_NE(nullptr, dynamic_cast<const CYuvtoRgbVideoScaler*>(conv.GetFirstScaler()));
    const int top = conv.GetOutputY(), h = conv.GetOutputHeight();
    EXPECT_EQ(120, conv.GetOutputWidth());
    // The exact height is 90 * (4 / 3) / (16 / 9) = 67.5, so both 67 and 68 are accepted and the
    // checks below use the value the converter reports.
    EXPECT_NEAR(67.5, h, 0.5);
    const BYTE* d = src.data.data();
    for (int r = 0; r < 90; ++r) {
        // Picture row 0 is the last row in memory, at 89 * 480, with 480 = 120 * 4 bytes per row.
        const BYTE* row = out.data() + (89 - r) * 480; // picture row r
        for (int j = 0; j < 120; ++j) {
            const BYTE* p = row + 4 * j;
            if (r < top || r >= top + h) {
                // In the bars the fourth byte is cleared as well, while in the picture it keeps
                // its old value, as the last check in this loop shows.
                ASSERT_EQ(0, p[0] | p[1] | p[2] | p[3]) << "bar row " << r;
                continue;
            }
            // Written forward from the bottom of the area, read backward from
            // the bottom of the source: the rows are sampled from the bottom edge.
            const int i = top + h - 1 - r;
            const int x = Src(j, 720, 120), y = 479 - Src(i, 480, h);
            // Chroma is sampled from its own 360 x 240 plane, also counted from the bottom edge.
            // Halving the luma position instead could land on a neighbouring sample.
            const int cx = Src(j, 360, 120), cy = 239 - Src(i, 240, h);
            const BYTE Y = d[y * 720 + x], U = d[720 * 480 + cy * 360 + cx],
                       V = d[720 * 480 * 5 / 4 + cy * 360 + cx];
            ASSERT_EQ(RefB(Y, U, V), p[0]) << j << "," << r;
            ASSERT_EQ(RefG(Y, U, V), p[1]) << j << "," << r;
            ASSERT_EQ(RefR(Y, U, V), p[2]) << j << "," << r;
            ASSERT_EQ(0xAA, p[3]);
        }
    }
}

TEST(CVideoConverter, PanScanAndStretchOfTheRoadInput) {
    const TSource src = MakeSource(kColorYv12);
    const struct {
        TVideoScaling mode;
        WORD inX, inW, outY, outH;
    } cases[] = {{kVideoScalingPanScan, 3, 714, 0, 272}, {kVideoScalingStretch, 0, 720, 0, 272}};
    for (const auto& c : cases) {
        CAutoVideoConverter conv;
        conv.SetInputFormat(kColorYv12, 720, 480);
        conv.SetOutputFormat(kColorI420, 480, 272);
        conv.SetInputAspectRatio(k16x9);
        conv.SetOutputAspectRatio(kPsp);
        conv.SetVideoScaling(c.mode);
        std::vector<BYTE> out(conv.GetOutputBufferSize(), 0xAA);
        ASSERT_TRUE(conv.Convert(const_cast<BYTE*>(src.data.data()), out.data(), 0.0));
        EXPECT_EQ(c.inX, conv.GetInputX()) << c.mode;
        EXPECT_EQ(c.inW, conv.GetInputWidth()) << c.mode;
        EXPECT_EQ(c.outH, conv.GetOutputHeight()) << c.mode;
        // A sparse grid is enough, since an error in the area or the step would shift these
        // samples too. The source column is scaled within the cropped width first and then moved
        // by the left edge: with pan-scan, output column 0 reads source column 3.
        for (int i = 0; i < 272; i += 17)
            for (int j = 0; j < 480; j += 7)
                ASSERT_EQ(src.data[Src(i, 480, 272) * 720 + c.inX + Src(j, c.inW, 480)], out[i * 480 + j])
                    << c.mode << " " << j << "," << i;
    }
}

TEST(CVideoConverter, ScalerChoiceByFormatPair) {
    // The scaler class depends on the families of both formats. The formats given as plain numbers
    // have to be sorted into a family as well, and pairs with an unknown format fall through to
    // the plain YUV scaler.
    const struct {
        EColorFormat in, out;
        const std::type_info& type;
    } cases[] = {
        {kColorRgb8, kColorRgb555, typeid(CRgb8toRgb16VideoScaler)},
        {kColorRgb565, kColorRgb555, typeid(CRgb16VideoScaler)},
        {kColorRgb24, kColorRgb565, typeid(CRgbtoRgb16VideoScaler)},
        {kColorI420, kColorRgb565, typeid(CYuvtoRgb16VideoScaler)},
        {kColorRgb8, kColorRgb32, typeid(CRgb8toRgbVideoScaler)},
        {kColorRgb555, kColorRgb24, typeid(CRgb16toRgbVideoScaler)},
        {kColorRgb32, static_cast<EColorFormat>(3034), typeid(CRgbVideoScaler)},
        {kColorYuy2, kColorArgb32, typeid(CYuvtoRgbVideoScaler)},
        {kColorLuma, kColorRgbx32, typeid(CYuvtoRgbVideoScaler)},
        {kColorRgb8, kColorI420, typeid(CRgb8toYuvVideoScaler)},
        {kColorRgb555, kColorYuy2, typeid(CRgb16toYuvVideoScaler)},
        {kColorRgb24, static_cast<EColorFormat>(2003), typeid(CRgbtoYuvVideoScaler)},
        {kColorYv12, kColorI420, typeid(CYuvVideoScaler)},
        {kColorUnknown, kColorRgb8, typeid(CYuvVideoScaler)},
        {kColorI420, kColorUnknown, typeid(CYuvVideoScaler)},
    };
    for (const auto& c : cases) {
        CVideoScaler* s = CVideoConverter::BuildScaler(c.in, c.out);
        ASSERT_NE(nullptr, s);
        // typeid demands the exact class, where dynamic_cast would also accept a derived one.
        EXPECT_EQ(c.type, typeid(*s)) << c.in << " -> " << c.out;
        // BuildScaler hands the object over, so the caller has to delete it.
        delete s;
    }
}

TEST(CVideoConverter, BridgeWhenTheFamilyChangesAndThePictureGrows) {
    // A bridge is wanted when the family changes and the picture grows in at least one direction.
    // It has the output's format and the smaller size of each direction, so the costly colour
    // conversion runs on as few pixels as possible: 320 x 240 to 640 x 200 goes through 320 x 200.
    // Palette input counts as a family of its own. Palette output gets an AYUV bridge even when
    // the picture shrinks.
    const struct {
        EColorFormat in, out;
        WORD w, h, tw, th;
        bool bridge;
        EColorFormat format;
        WORD bw, bh;
    } cases[] = {
        {kColorYuy2, kColorRgb32, 720, 480, 320, 240, false, kColorRgb32, 0, 0},
        {kColorI420, kColorRgb24, 320, 240, 640, 480, true, kColorRgb24, 320, 240},
        {kColorRgb24, kColorRgb32, 320, 240, 640, 480, false, kColorRgb32, 0, 0},
        {kColorI420, kColorRgb32, 320, 240, 640, 200, true, kColorRgb32, 320, 200},
        {kColorI420, kColorRgb32, 320, 240, 300, 480, true, kColorRgb32, 300, 240},
        {kColorRgb8, kColorRgb32, 100, 100, 200, 200, true, kColorRgb32, 100, 100},
        {kColorRgb32, kColorI420, 100, 100, 200, 100, true, kColorI420, 100, 100},
        {kColorI420, kColorRgb8, 640, 480, 32, 32, true, kColorAyuv, 32, 32},
        {kColorI420, static_cast<EColorFormat>(3004), 10, 10, 20, 20, true, static_cast<EColorFormat>(3004),
         10, 10},
    };
    for (const auto& c : cases) {
        CVideoConverter conv;
        conv.SetInputFormat(c.in, c.w, c.h);
        conv.SetOutputFormat(c.out, c.tw, c.th);
        // Without a bridge the format is still reported as that of the output, while the size
        // stays 0.
        EColorFormat f = kColorUnknown;
        WORD bw = 0, bh = 0;
        EXPECT_EQ(c.bridge, conv.NeedBridge(f, bw, bh)) << c.in << " -> " << c.out;
        EXPECT_EQ(c.format, f) << c.in << " -> " << c.out;
        EXPECT_EQ(c.bw, bw) << c.in << " -> " << c.out;
        EXPECT_EQ(c.bh, bh) << c.in << " -> " << c.out;
    }
}

TEST(CVideoConverter, BridgedEnlargementMatchesTwoSeparatePasses) {
    const std::vector<BYTE> in = Pattern(UColorSpace::GetBufferSize(kColorI420, 32, 24), 7);
    CVideoConverter conv;
    conv.SetInputFormat(kColorI420, 32, 24);
    conv.SetOutputFormat(kColorRgb24, 64, 48);
    std::vector<BYTE> out(conv.GetOutputBufferSize(), 0);
    ASSERT_TRUE(conv.Convert(const_cast<BYTE*>(in.data()), out.data(), 0));
    ASSERT_NE(nullptr, conv.GetSecondScaler());
    EXPECT_EQ(typeid(CYuvtoRgbVideoScaler), typeid(*conv.GetFirstScaler()));
    EXPECT_EQ(typeid(CRgbVideoScaler), typeid(*conv.GetSecondScaler()));

    // Neither of these two converters needs a bridge, as the first keeps the size and the second
    // keeps the family. Together they repeat by hand what the bridged converter does inside, and
    // the result must agree byte for byte.
    CVideoConverter first, second;
    first.SetInputFormat(kColorI420, 32, 24);
    first.SetOutputFormat(kColorRgb24, 32, 24);
    // Starting both results from 0 keeps bytes that no scaler writes from causing a difference.
    std::vector<BYTE> mid(first.GetOutputBufferSize()), expected(out.size(), 0);
    ASSERT_TRUE(first.Convert(const_cast<BYTE*>(in.data()), mid.data(), 0));
    second.SetInputFormat(kColorRgb24, 32, 24);
    second.SetOutputFormat(kColorRgb24, 64, 48);
    ASSERT_TRUE(second.Convert(mid.data(), expected.data(), 0));
    EXPECT_EQ(expected, out);
}

TEST(CVideoConverter, PaletteOutputIsLeftAsItWas) {
    const std::vector<BYTE> in = Pattern(UColorSpace::GetBufferSize(kColorI420, 16, 16));
    CVideoConverter conv;
    conv.SetInputFormat(kColorI420, 16, 16);
    conv.SetOutputFormat(kColorRgb8, 8, 8);
    std::vector<BYTE> out(conv.GetOutputBufferSize(), 0xAA);
    // The first scaler can fill the AYUV bridge, but the second has no way to write palette
    // indices, so the call fails and the output stays as it was.
    EXPECT_FALSE(conv.Convert(const_cast<BYTE*>(in.data()), out.data(), 0));
    EXPECT_EQ(std::vector<BYTE>(out.size(), 0xAA), out);
    ASSERT_NE(nullptr, conv.GetSecondScaler());
    EXPECT_EQ(typeid(CYuvVideoScaler), typeid(*conv.GetSecondScaler()));
}

TEST(CVideoConverter, PaletteInputReachesTheFirstScaler) {
    BYTE in[4 * 4] = {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 1, 1, 2, 2, 3, 3};
    CVideoConverter conv;
    conv.SetInputFormat(kColorRgb8, 4, 4);
    conv.SetOutputFormat(kColorRgb32, 8, 8);
    // The arguments are red, green, blue and then the index they belong to, so entry 1 is (10, 20,
    // 30).
    for (int i = 0; i < 4; ++i)
        conv.SetPalette(static_cast<BYTE>(10 * i), static_cast<BYTE>(20 * i), static_cast<BYTE>(30 * i),
                        static_cast<BYTE>(i));
    std::vector<BYTE> out(conv.GetOutputBufferSize());
    ASSERT_TRUE(conv.Convert(in, out.data(), 0));
    // The growing picture needs a bridge, so the palette has to be given to the first scaler, the
    // one that reads the indices.
    EXPECT_EQ(typeid(CRgb8toRgbVideoScaler), typeid(*conv.GetFirstScaler()));
    // Output pixel (2, 0) doubles input pixel (1, 0): index 1.
    EXPECT_EQ(30, out[8]);
    EXPECT_EQ(20, out[9]);
    EXPECT_EQ(10, out[10]);
}

TEST(CVideoConverter, ScalersAreBuiltOnceAndRebuiltOnChange) {
    const std::vector<BYTE> in = Pattern(UColorSpace::GetBufferSize(kColorRgb32, 8, 8));
    std::vector<BYTE> out(8 * 8 * 4);
    CVideoConverter conv;
    conv.SetInputFormat(kColorRgb32, 8, 8);
    conv.SetOutputFormat(kColorRgb32, 8, 8);
    ASSERT_TRUE(conv.Convert(const_cast<BYTE*>(in.data()), out.data(), 0));
    const CVideoScaler* built = conv.GetFirstScaler();
    ASSERT_TRUE(conv.Convert(const_cast<BYTE*>(in.data()), out.data(), 0));
    EXPECT_EQ(built, conv.GetFirstScaler());
    conv.SetOutputWidth(8); // unchanged value
    EXPECT_EQ(built, conv.GetFirstScaler());
    // A mask or a palette entry is passed to the existing scaler and needs no rebuild, whereas
    // grey scale drops the scaler at once.
    conv.SetMask(nullptr);
    conv.SetPalette(1, 2, 3, 4);
    EXPECT_EQ(built, conv.GetFirstScaler());
    conv.SetGreyScale(true);
    EXPECT_EQ(nullptr, conv.GetFirstScaler());
    ASSERT_TRUE(conv.Convert(const_cast<BYTE*>(in.data()), out.data(), 0));
    EXPECT_NE(nullptr, conv.GetFirstScaler());
    // Top-down flags reset only through the flip they derive.
    conv.SetInputTopDown(false);
    conv.SetOutputTopDown(false);
    ASSERT_TRUE(conv.Convert(const_cast<BYTE*>(in.data()), out.data(), 0));
    EXPECT_FALSE(conv.GetFlip());
    conv.SetInputTopDown(true);
    // The setter alone leaves the scaler in place. The flip is derived in the next Convert, and
    // only there does the change take effect.
    EXPECT_NE(nullptr, conv.GetFirstScaler());
    ASSERT_TRUE(conv.Convert(const_cast<BYTE*>(in.data()), out.data(), 0));
    EXPECT_TRUE(conv.GetFlip());
}

TEST(CVideoConverter, OriginalAndTargetSizeRules) {
    CVideoConverter conv;
    EXPECT_EQ(320, conv.GetTargetWidth());
    EXPECT_EQ(240, conv.GetOutputHeight());
    // The original width also becomes the input width as long as that has not been set. An input
    // width chosen before, like the 100 below, is kept.
    conv.SetOriginalWidth(640);
    EXPECT_EQ(640, conv.GetInputWidth());
    CVideoConverter kept;
    kept.SetInputWidth(100);
    kept.SetOriginalWidth(640);
    EXPECT_EQ(100, kept.GetInputWidth());
    conv.SetOutputX(10);
    conv.SetOutputWidth(100);
    // A new target width puts the output area back to the full width: left edge 0 and width 200,
    // whatever was set before.
    conv.SetTargetWidth(200);
    EXPECT_EQ(0, conv.GetOutputX());
    EXPECT_EQ(200, conv.GetOutputWidth());
    CVideoConverter sizes;
    sizes.SetOutputFormat(kColorRgb24, 3, 2);
    // Rows of RGB24 are padded to 4 bytes: 3 pixels take 9, stored as 12, times 2 rows. With an
    // image size set, that size counts and not the target: 8 * 3 * 4 = 96.
    EXPECT_EQ(24u, sizes.GetOutputBufferSize());
    sizes.SetOutputImageWidth(8);
    sizes.SetOutputImageHeight(4);
    EXPECT_EQ(96u, sizes.GetOutputBufferSize());
}

TEST(CVideoConverter, CopiesBuildScalersOfTheirOwn) {
    const std::vector<BYTE> in = Pattern(UColorSpace::GetBufferSize(kColorYuy2, 16, 8));
    CVideoConverter* a = new CVideoConverter;
    a->SetInputFormat(kColorYuy2, 16, 8);
    a->SetOutputFormat(kColorRgb32, 8, 4);
    std::vector<BYTE> outA(a->GetOutputBufferSize()), outB(outA.size()), outC(outA.size());
    ASSERT_TRUE(a->Convert(const_cast<BYTE*>(in.data()), outA.data(), 0));
    CVideoConverter b(*a);
    // A copy takes the settings but no scalers and builds its own at its first Convert.
    EXPECT_EQ(nullptr, b.GetFirstScaler());
    CVideoConverter c;
    c = *a;
    // Both copies are used after the source is gone, so any pointer shared with it would show up
    // here.
    delete a;
    ASSERT_TRUE(b.Convert(const_cast<BYTE*>(in.data()), outB.data(), 0));
    ASSERT_TRUE(c.Convert(const_cast<BYTE*>(in.data()), outC.data(), 0));
    EXPECT_EQ(outA, outB);
    EXPECT_EQ(outA, outC);
}

TEST(CVideoConverter, MaskKeepsMaskedPixelsAndHasNoEffectOnABridge) {
    const std::vector<BYTE> in = Pattern(UColorSpace::GetBufferSize(kColorRgb32, 4, 4));
    BYTE mask[16] = {};
    // A nonzero mask byte lets its pixel be written and a zero keeps what the output holds. Here
    // only pixels 0 and 5, the first two on the diagonal, change.
    mask[0] = mask[5] = 1;
    CVideoConverter conv;
    conv.SetInputFormat(kColorRgb32, 4, 4);
    conv.SetOutputFormat(kColorRgb32, 4, 4);
    conv.SetMask(mask);
    std::vector<BYTE> out(64, 0xAA);
    ASSERT_TRUE(conv.Convert(const_cast<BYTE*>(in.data()), out.data(), 0));
    for (int p = 0; p < 16; ++p)
        for (int b = 0; b < 3; ++b)
            ASSERT_EQ(mask[p] ? in[4 * p + b] : 0xAA, out[4 * p + b]) << p;

    CVideoConverter bridged;
    bridged.SetInputFormat(kColorRgb32, 4, 4);
    // RGB to I420 at twice the size needs a bridge, and on that path the mask must make no
    // difference.
    bridged.SetOutputFormat(kColorI420, 8, 8);
    bridged.SetMask(mask);
    std::vector<BYTE> masked(bridged.GetOutputBufferSize(), 0xAA), plain(masked);
    ASSERT_TRUE(bridged.Convert(const_cast<BYTE*>(in.data()), masked.data(), 0));
    bridged.SetMask(nullptr);
    ASSERT_TRUE(bridged.Convert(const_cast<BYTE*>(in.data()), plain.data(), 0));
    EXPECT_EQ(plain, masked);
}

TEST(CVideoConverter, AreasOutsideTheirPicturesAreRefusedUntouched) {
    // Each value names the one setting that is wrong; everything else in the round is valid. The
    // loop runs over the whole range, so a new value must go between the first and the last.
    enum { kInputWide, kInputLow, kOutputWide, kOutputLow, kNoFormat, kBridgedOutputWide };
    for (int c = kInputWide; c <= kBridgedOutputWide; ++c) {
        CVideoConverter conv;
        conv.SetInputFormat(kColorI420, 16, 16);
        // An RGB32 output makes the enlargement to 32 x 32 go through a bridge, where the output
        // area has to be refused before the first pass has written anything.
        conv.SetOutputFormat(c == kBridgedOutputWide ? kColorRgb32 : kColorI420, 32, 32);
        switch (c) {
        case kInputWide:
            conv.SetInputX(8);
            // Edge and width are checked as a sum: 8 + 9 = 17 exceeds 16, although each number
            // alone would fit.
            conv.SetInputWidth(9);
            break;
        case kInputLow:
            conv.SetInputHeight(17);
            break;
        case kOutputWide:
        case kBridgedOutputWide:
            conv.SetOutputX(20);
            conv.SetOutputWidth(13);
            break;
        case kOutputLow:
            // The output height is still the full 32, so a top edge of 1 already reaches row 33.
            conv.SetOutputY(1);
            break;
        case kNoFormat:
            conv.SetInputColor(kColorY211);
            break;
        }
        std::vector<BYTE> in(UColorSpace::GetBufferSize(kColorI420, 16, 16), 50);
        std::vector<BYTE> out(conv.GetOutputBufferSize(), 0xAA);
        const std::vector<BYTE> before = in;
        EXPECT_FALSE(conv.Convert(in.data(), out.data(), 0)) << c;
        EXPECT_EQ(std::vector<BYTE>(out.size(), 0xAA), out) << c;
        EXPECT_EQ(before, in) << c;
        // After a refused area, painting the bars must not write to the output either.
        conv.BlackAll(out.data());
        if (c != kNoFormat) {
            EXPECT_EQ(std::vector<BYTE>(out.size(), 0xAA), out) << c;
        }
    }
}

TEST(CVideoConverter, BlackPaintsTheBordersOfTheLastPicture) {
    const std::vector<BYTE> in(UColorSpace::GetBufferSize(kColorRgb32, 4, 4), 200);
    CVideoConverter conv;
    conv.SetInputFormat(kColorRgb32, 4, 4);
    conv.SetOutputFormat(kColorRgb32, 4, 4);
    // The picture takes rows 1 and 2, so rows 0 and 3 are the borders that the conversion paints
    // black.
    conv.SetOutputY(1);
    conv.SetOutputHeight(2);
    std::vector<BYTE> out(64, 0xAA);
    ASSERT_TRUE(conv.Convert(const_cast<BYTE*>(in.data()), out.data(), 0));
    EXPECT_EQ(0, out[0]);
    out[0] = 9;
    // Black has no argument: it repaints the borders in the output of the last Convert, so that
    // buffer must still exist.
    conv.Black();
    EXPECT_EQ(0, out[0]);
    std::vector<BYTE> other(64, 0xAA);
    // BlackAll works on the buffer it is given and clears the whole picture, not only the borders.
    conv.BlackAll(other.data());
    EXPECT_EQ(std::vector<BYTE>(64, 0), other);
}

namespace {

// A reference picture of separate planes, laid out as the platform's
// decoders deliver planar pictures: every row padded to 4 bytes, chroma
// sizes rounded up, an even number of 4:2:0 luma rows.
struct TPlanarPicture {
    // For 7 x 5 in I420 d is 2, so the chroma planes are 4 x 3. YVU9 has d = 4 and gets 2 x 2.
    int w, h, d, cw, ch;
    // The planes y, u and v are packed without padding and serve as the expected values; frame
    // holds the same samples in the padded layout that the converter reads.
    std::vector<BYTE> y, u, v, frame;

    // For 7 x 5 in I420 the luma takes 6 rows of 8 bytes and each chroma plane 3 rows of 4,
    // together 48 + 2 * 12 = 72 bytes. YVU9 keeps its 5 luma rows.
    int yPitch, yRows, cPitch;
    bool uFirst;

    TPlanarPicture(EColorFormat c, int width, int height)
        : w(width), h(height), d(c == kColorYvu9 ? 4 : 2), cw((width + d - 1) / d), ch((height + d - 1) / d),
          y(Pattern(size_t(w) * h, 1)), u(Pattern(size_t(cw) * ch, 2)), v(Pattern(size_t(cw) * ch, 3)),
          yPitch((w + 3) & ~3), yRows(d == 2 ? (h + 1) & ~1 : h), cPitch((cw + 3) & ~3),
          uFirst(c == kColorI420 || c == kColorIyuv) {
        // The size is computed here and not among the initialisers because members are initialised
        // in the order they are declared, and the pitches come after frame. Padding bytes stay 0.
        frame.assign(size_t(yPitch) * yRows + 2 * size_t(cPitch) * ch, 0);
        BYTE* first = frame.data() + size_t(yPitch) * yRows;
        BYTE* second = first + size_t(cPitch) * ch;
        for (int i = 0; i < h; ++i)
            std::memcpy(&frame[size_t(i) * yPitch], &y[size_t(i) * w], w);
        for (int i = 0; i < ch; ++i) {
            // The formats differ in which chroma plane follows the luma: U in I420 and IYUV, V in
            // YV12 and YVU9.
            std::memcpy((uFirst ? first : second) + size_t(i) * cPitch, &u[size_t(i) * cw], cw);
            std::memcpy((uFirst ? second : first) + size_t(i) * cPitch, &v[size_t(i) * cw], cw);
        }
    }
    // Samples of another frame of this layout (and of another planar format of the same subsampling).
    BYTE YAt(const std::vector<BYTE>& f, int x, int r) const { return f[size_t(r) * yPitch + x]; }
    BYTE CAt(const std::vector<BYTE>& f, bool uPlane, bool uIsFirst, int x, int r) const {
        const size_t first = size_t(yPitch) * yRows,
                     plane = uPlane == uIsFirst ? first : first + size_t(cPitch) * ch;
        return f[plane + size_t(r) * cPitch + x];
    }
    // Chroma of output pixel (x, y) of a same-size conversion: the chroma plane resized to the picture.
    BYTE U(int x, int r) const { return u[size_t(Src(r, ch, h)) * cw + Src(x, cw, w)]; }
    BYTE V(int x, int r) const { return v[size_t(Src(r, ch, h)) * cw + Src(x, cw, w)]; }
};

} // namespace

// Planar pictures of odd widths and heights keep their chroma where it
// belongs, read into the packed YUV and the RGB families.
TEST(CVideoConverter, PlanarInputsOfOddSizesKeepTheirChromaInPlace) {
    // The sizes mix odd and even in both directions. 722 and 721 both pad to a luma pitch of 724,
    // but their row counts of 406 and 405 differ before rounding.
    const struct { int w, h; } sizes[] = {{7, 5}, {6, 5}, {5, 6}, {13, 9}, {722, 406}, {721, 405}};
    for (EColorFormat c : {kColorI420, kColorIyuv, kColorYv12, kColorYvu9})
        for (const auto& size : sizes) {
            SCOPED_TRACE(testing::Message() << c << " " << size.w << "x" << size.h);
            TPlanarPicture pic(c, size.w, size.h);
            // The layout built here must have the size the library computes, otherwise the checks
            // below would compare the wrong bytes.
            ASSERT_EQ(pic.frame.size(), UColorSpace::GetBufferSize(c, WORD(size.w), WORD(size.h)));
            // AYUV shows the samples unchanged, so it proves their positions, and RGB32 runs the
            // same positions through the colour conversion.
            for (EColorFormat out : {kColorAyuv, kColorRgb32}) {
                CVideoConverter conv;
                conv.SetInputFormat(c, WORD(size.w), WORD(size.h));
                conv.SetOutputFormat(out, WORD(size.w), WORD(size.h));
                conv.SetOutputTopDown(true);
                std::vector<BYTE> o(conv.GetOutputBufferSize(), 0xAA);
                ASSERT_TRUE(conv.Convert(pic.frame.data(), o.data(), 0.0)) << out;
                for (int r = 0; r < size.h; ++r)
                    for (int x = 0; x < size.w; ++x) {
                        // Both outputs have 4 bytes per pixel, so rows of odd width need no
                        // padding and the offset is a plain product.
                        const BYTE* p = &o[(size_t(r) * size.w + x) * 4];
                        const BYTE Y = pic.y[size_t(r) * size.w + x], U = pic.U(x, r), V = pic.V(x, r);
                        if (out == kColorAyuv) {
                            ASSERT_EQ(Y, p[1]) << "Y at " << x << "," << r;
                            ASSERT_EQ(U, p[2]) << "U at " << x << "," << r;
                            ASSERT_EQ(V, p[3]) << "V at " << x << "," << r;
                        } else {
                            ASSERT_EQ(RefB(Y, U, V), p[0]) << "B at " << x << "," << r;
                            ASSERT_EQ(RefG(Y, U, V), p[1]) << "G at " << x << "," << r;
                            ASSERT_EQ(RefR(Y, U, V), p[2]) << "R at " << x << "," << r;
                        }
                    }
            }
        }
    // Into a planar picture of the same size: every whole 2 x 2 block is
    // written where that layout puts it.
    for (EColorFormat c : {kColorI420, kColorYv12})
        for (EColorFormat out : {kColorI420, kColorYv12})
            for (const auto& size : sizes) {
                SCOPED_TRACE(testing::Message() << c << " to " << out << " " << size.w << "x" << size.h);
                TPlanarPicture pic(c, size.w, size.h);
                CVideoConverter conv;
                conv.SetInputFormat(c, WORD(size.w), WORD(size.h));
                conv.SetOutputFormat(out, WORD(size.w), WORD(size.h));
                std::vector<BYTE> o(conv.GetOutputBufferSize(), 0xAA);
                // I420 and YV12 differ only in the order of their chroma planes, so both sizes
                // agree.
                ASSERT_EQ(pic.frame.size(), o.size());
                ASSERT_TRUE(conv.Convert(pic.frame.data(), o.data(), 0.0));
                // The plane order of the output decides where U is looked up, since the input may
                // have the other one.
                const bool uFirst = out == kColorI420;
                // Dividing and multiplying by 2 drops an unpaired last row or column: 7 x 5 is
                // checked over 6 x 4 luma and 3 x 2 chroma samples.
                for (int r = 0; r < size.h / 2 * 2; ++r)
                    for (int x = 0; x < size.w / 2 * 2; ++x)
                        ASSERT_EQ(pic.y[size_t(r) * size.w + x], pic.YAt(o, x, r))
                            << "Y at " << x << "," << r;
                for (int r = 0; r < size.h / 2; ++r)
                    for (int x = 0; x < size.w / 2; ++x) {
                        ASSERT_EQ(pic.u[size_t(r) * pic.cw + x], pic.CAt(o, true, uFirst, x, r))
                            << x << "," << r;
                        ASSERT_EQ(pic.v[size_t(r) * pic.cw + x], pic.CAt(o, false, uFirst, x, r))
                            << x << "," << r;
                    }
            }
    // The sizes the platform's decoder delivers for these pictures.
    EXPECT_EQ(438480u, UColorSpace::GetBufferSize(kColorI420, 720, 405));
    // 721 x 405 pads to 724 x 406 luma bytes, and its chroma of 361 x 203 to a pitch of 364:
    // 293944 + 2 * 73892 = 441728. A picture of 724 x 406 needs just as much.
    EXPECT_EQ(441728u, UColorSpace::GetBufferSize(kColorYv12, 721, 405));
    EXPECT_EQ(441728u, UColorSpace::GetBufferSize(kColorI420, 724, 406));
}
