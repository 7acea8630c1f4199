/*
 * Pins down behaviour the scalers have in common, with CYuvVideoScaler and CRgbVideoScaler as the
 * concrete types: how the setters shape the output area, where each plane starts, what Black and
 * BlackAll paint, and when Scale refuses to run. A test sets sizes and formats through Configure,
 * may narrow the output area through Area, binds its buffers, then calls Scale or a fill. That
 * order matters, because a changed target size resets the output area. Many buffers start out
 * filled with 0xAA, so that untouched bytes can be told from written ones.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/video/RgbOutputScalers.h"
#include "basicutils/video/UColorSpace.h"
#include "basicutils/video/YuvOutputScalers.h"

#include <vector>

namespace {

// Sets up a scaler for a whole-frame conversion.
void Configure(CVideoScaler& s, EColorFormat in, WORD w, WORD h, EColorFormat out, WORD tw, WORD th) {
    s.SetOriginalWidth(w);
    s.SetOriginalHeight(h);
    s.SetInputColor(in);
    // A changed target width or height resets the output area on its axis to the whole frame, so a
    // smaller area has to be set after this helper has run.
    s.SetTargetWidth(tw);
    s.SetTargetHeight(th);
    s.SetOutputColor(out);
}

// Has to follow Configure, or the target setters undo it. SetOutputX clears the lowest bit, so an
// odd x ends up one pixel further left.
void Area(CVideoScaler& s, WORD x, WORD y, WORD w, WORD h) {
    s.SetOutputX(x);
    s.SetOutputY(y);
    s.SetOutputWidth(w);
    s.SetOutputHeight(h);
}

} // namespace

TEST(CVideoScaler, OutputSettersKeepXEvenAndTargetResetsTheArea) {
    CYuvVideoScaler s;
    s.SetOutputX(5);
    EXPECT_EQ(4, s.GetOutputX());
    s.SetOutputColor(kColorYuy2);
    EXPECT_EQ(4, s.GetOutputX());
    // A new width puts x back to 0 and widens the area to 320. Setting the same 320 again further
    // down changes nothing, so x = 8 and width 100 survive it.
    s.SetTargetWidth(320);
    EXPECT_EQ(0, s.GetOutputX());
    EXPECT_EQ(320, s.GetOutputWidth());
    s.SetOutputX(8);
    s.SetOutputWidth(100);
    s.SetTargetWidth(320);
    EXPECT_EQ(8, s.GetOutputX());
    EXPECT_EQ(100, s.GetOutputWidth());
    s.SetTargetHeight(240);
    EXPECT_EQ(0, s.GetOutputY());
    EXPECT_EQ(240, s.GetOutputHeight());
}

TEST(CVideoScaler, PlaneGeometryOfTheOutputFormats) {
    // Expected byte offsets of the three plane starts, then the luma and chroma line sizes. For
    // I420 the luma plane takes 16 * 8 = 128 bytes and each chroma plane 8 * 4 = 32, so the second
    // one begins at 160; the area corner (4, 4) becomes (2, 2) in chroma. YVU9 divides by four
    // instead: planes of 4 * 2 bytes and corner (1, 1). In the packed formats all three starts
    // coincide.
    const struct {
        EColorFormat c;
        LONGLONG y, u, v;
        SHORT ly, lu;
    } cases[] = {
        // target 16 x 8, output area at (4, 4)
        {kColorI420, 16 * 4 + 4, 128 + 8 * 2 + 2, 160 + 8 * 2 + 2, 16, 8},
        {kColorIyuv, 16 * 4 + 4, 128 + 8 * 2 + 2, 160 + 8 * 2 + 2, 16, 8},
        {kColorYv12, 16 * 4 + 4, 160 + 8 * 2 + 2, 128 + 8 * 2 + 2, 16, 8},
        {kColorYvu9, 16 * 4 + 4, 136 + 4 + 1, 128 + 4 + 1, 16, 4},
        {kColorYuy2, 32 * 4 + 8, 32 * 4 + 8, 32 * 4 + 8, 32, 32},
        {kColorAyuv, 64 * 4 + 16, 64 * 4 + 16, 64 * 4 + 16, 64, 64},
        {static_cast<EColorFormat>(kColorLumaChannel + 32), 48 * 4 + 12, 48 * 4 + 12, 48 * 4 + 12, 48, 48},
    };
    // Serves only as a base address: the test compares pointers and line sizes and converts no
    // picture.
    BYTE frame[16];
    for (const auto& c : cases) {
        CYuvVideoScaler s;
        Configure(s, kColorI420, 16, 8, c.c, 16, 8);
        Area(s, 4, 4, 8, 4);
        s.SetOutputData(frame);
        EXPECT_EQ(c.y, s.GetOutputYDataStart() - frame) << c.c;
        EXPECT_EQ(c.u, s.GetOutputUDataStart() - frame) << c.c;
        EXPECT_EQ(c.v, s.GetOutputVDataStart() - frame) << c.c;
        EXPECT_EQ(c.ly, s.GetOutputYLineSize()) << c.c;
        EXPECT_EQ(c.lu, s.GetOutputULineSize()) << c.c;
        EXPECT_TRUE(s.IsOutputGeometryValid()) << c.c;
    }
    // A luma-only output has no chroma planes, which shows as a null start and a line size of 0.
    CYuvVideoScaler luma;
    Configure(luma, kColorI420, 16, 8, kColorLuma, 16, 8);
    luma.SetOutputData(frame);
    EXPECT_EQ(nullptr, luma.GetOutputUDataStart());
    EXPECT_EQ(0, luma.GetOutputULineSize());
}

TEST(CVideoScaler, WholeFrameStartHonoursTheFlip) {
    CRgbVideoScaler s;
    Configure(s, kColorRgb32, 4, 4, kColorRgb24, 10, 8);
    Area(s, 2, 1, 4, 3);
    BYTE frame[4];
    s.SetOutputData(frame);
    // Ten RGB24 pixels take 30 bytes, padded to a pitch of 32, so row 1 and column 2 give 32 + 6 =
    // 38.
    EXPECT_EQ(32 * 1 + 3 * 2, s.GetOutputDataStart() - frame);
    s.SetFlip(true);
    // With the flip the area is measured from the other end of the frame: 8 - 1 - 3 = 4 rows lie
    // before it in memory, giving 128 + 6 = 134.
    EXPECT_EQ(32 * (8 - 1 - 3) + 3 * 2, s.GetOutputDataStart() - frame);
    // GetOutputLine counts rows in memory order, so the flip doesn't move row 5.
    EXPECT_EQ(32 * 5, s.GetOutputLine(5) - frame);
}

TEST(CVideoScaler, BlackFillPerOutputFormat) {
    const BYTE untouched = 0xAA;
    // Planar formats get luma 22, while packed YUV and plain luma get 16. The entries that expect
    // the marker byte are formats for which Black paints nothing.
    const struct {
        EColorFormat c;
        std::vector<BYTE> firstBytes; // the first bytes of row 0 after Black
    } cases[] = {
        {kColorRgb555, {0, 0, 0, 0}},
        {kColorRgb24, {0, 0, 0, 0, 0, 0}},
        {kColorRgb32, {0, 0, 0, 0, 0, 0, 0, 0}},
        {kColorAyuv, {0, 16, 128, 128, 0, 16, 128, 128}},
        {kColorYuy2, {16, 128, 16, 128}},
        {kColorUyvy, {128, 16, 128, 16}},
        {kColorYvyu, {16, 128, 16, 128}},
        {kColorI420, {22, 22, 22, 22}},
        {kColorYvu9, {22, 22, 22, 22}},
        {kColorLuma, {16, 16, 16, 16}},
        {static_cast<EColorFormat>(kColorLumaChannel + 3), {0, 0, 0, 0}},
        {static_cast<EColorFormat>(kColorLumaChannel + 30), {0, 0, 0, 0, 0, 0}},
        {kColorRgb8, {untouched, untouched}},
        {kColorY411, {untouched, untouched}},
        {static_cast<EColorFormat>(kColorChannelMix + 4), {untouched, untouched}},
    };
    for (const auto& c : cases) {
        CYuvVideoScaler s;
        Configure(s, kColorI420, 8, 8, c.c, 8, 8);
        // The picture covers rows 4 to 7, so rows 0 to 3 form the band that Black has to fill.
        Area(s, 0, 4, 8, 4);
        std::vector<BYTE> frame(UColorSpace::GetBufferSize(c.c, 8, 8), untouched);
        s.SetOutputData(frame.data());
        s.Black();
        for (size_t i = 0; i < c.firstBytes.size(); ++i)
            EXPECT_EQ(c.firstBytes[i], frame[i]) << c.c << " byte " << i;
        // Row 4 is inside the output area and stays as it was.
        EXPECT_EQ(untouched, *s.GetOutputYLine(4)) << c.c;
    }
}

TEST(CVideoScaler, PlanarLetterboxBandsLeaveThePictureRows) {
    CYuvVideoScaler s;
    Configure(s, kColorI420, 320, 240, kColorIyuv, 320, 240);
    // The picture covers luma rows 20 to 219. Chroma has half the rows, so its bands end at row 10
    // and start again at row 110.
    Area(s, 0, 20, 320, 200);
    std::vector<BYTE> frame(UColorSpace::GetBufferSize(kColorIyuv, 320, 240), 0xAA);
    s.SetOutputData(frame.data());
    s.Black();
    for (WORD r = 0; r < 240; ++r) {
        const bool band = r < 20 || r >= 220;
        ASSERT_EQ(band ? 22 : 0xAA, s.GetOutputYLine(r)[0]) << r;
        ASSERT_EQ(band ? 22 : 0xAA, s.GetOutputYLine(r)[319]) << r;
    }
    for (WORD r = 0; r < 120; ++r) {
        const bool band = r < 10 || r >= 110;
        ASSERT_EQ(band ? 128 : 0xAA, s.GetOutputULine(r)[0]) << r;
        ASSERT_EQ(band ? 128 : 0xAA, s.GetOutputVLine(r)[159]) << r;
    }
}

TEST(CVideoScaler, MaskStopsBlackButNotBlackAll) {
    CRgbVideoScaler s;
    Configure(s, kColorRgb32, 4, 4, kColorRgb32, 4, 4);
    Area(s, 0, 0, 2, 2);
    const BYTE mask[16] = {1};
    s.SetMask(mask);
    std::vector<BYTE> frame(64, 0xAA);
    s.SetOutputData(frame.data());
    s.Black();
    // The last byte belongs to pixel (3, 3), outside the 2 x 2 area, and would be cleared if no
    // mask were set.
    EXPECT_EQ(0xAA, frame[63]);
    s.BlackAll();
    EXPECT_EQ(std::vector<BYTE>(64, 0), frame);
}

TEST(CVideoScaler, BorderIsPaintedOncePerOutputAddress) {
    CYuvVideoScaler s;
    Configure(s, kColorI420, 8, 8, kColorI420, 8, 8);
    Area(s, 0, 2, 8, 4);
    std::vector<BYTE> in(96, 50), a(96, 0xAA), b(96, 0xAA);
    s.SetInputData(in.data());
    s.SetOutputData(a.data());
    ASSERT_TRUE(s.Scale());
    EXPECT_EQ(22, a[0]);
    EXPECT_EQ(50, a[8 * 2]);
    // A value the scaler wouldn't write here: if it survives the next Scale, the border was not
    // painted again.
    a[0] = 7;
    ASSERT_TRUE(s.Scale());
    EXPECT_EQ(7, a[0]);
    s.SetOutputData(b.data());
    ASSERT_TRUE(s.Scale());
    EXPECT_EQ(22, b[0]);
    // Only the latest output address is remembered, so going back to the first buffer counts as a
    // change and its border is painted anew.
    s.SetOutputData(a.data());
    ASSERT_TRUE(s.Scale());
    EXPECT_EQ(22, a[0]);
}

TEST(CVideoScaler, RefusedGeometryWritesNothing) {
    enum { kOutsideOutput, kOutsideInput, kNarrowPitch, kWideRow, kNoInput, kNumberedOnly, kUnknownOutput };
    for (int c = kOutsideOutput; c <= kUnknownOutput; ++c) {
        CYuvVideoScaler s;
        Configure(s, kColorYuy2, 8, 4, kColorI420, 8, 4);
        // The I420 frame needs 8 * 4 * 3 / 2 = 48 bytes; the 16 after it would show a write past
        // its end.
        std::vector<BYTE> in(64, 90), out(48 + 16, 0xAA);
        s.SetInputData(in.data());
        s.SetOutputData(out.data());
        switch (c) {
        case kOutsideOutput:
            // Columns 4 to 9 don't fit into a target 8 pixels wide.
            Area(s, 4, 0, 6, 4);
            break;
        case kOutsideInput:
            s.SetInputY(1);
            break;
        case kNarrowPitch:
            // Rows only 4 pixels wide can't supply the 8 columns of the input area.
            s.SetInputImageWidth(4);
            break;
        case kWideRow:
            s.SetTargetWidth(40000);
            break;
        case kNoInput:
            s.SetInputData(nullptr);
            break;
        case kNumberedOnly:
            s.SetInputColor(kColorIf09);
            break;
        case kUnknownOutput:
            s.SetOutputColor(static_cast<EColorFormat>(3006));
            break;
        }
        EXPECT_FALSE(s.Scale()) << c;
        EXPECT_EQ(std::vector<BYTE>(64, 0xAA), out) << c;
        s.BlackAll();
        // BlackAll is held to writing nothing only where the output geometry itself is bad; for
        // the other cases the test leaves its effect open.
        if (c == kOutsideOutput || c == kWideRow) {
            EXPECT_EQ(std::vector<BYTE>(64, 0xAA), out) << c;
        }
    }
}

TEST(CVideoScaler, OddPackedBandsStayInsideTheirRow) {
    CYuvVideoScaler s;
    Configure(s, kColorYuy2, 6, 1, kColorYuy2, 6, 1);
    Area(s, 0, 0, 3, 1);
    std::vector<BYTE> out(12 + 4, 0xAA);
    s.SetOutputData(out.data());
    s.Black();
    // The band right of the area starts at pixel 3: one whole pair fits.
    const BYTE expected[16] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 16,   128,
                               16,   128,  0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    // Pixels 3 to 5 remain beside the picture. The pair fills bytes 6 to 9, the left-over pixel in
    // bytes 10 and 11 stays as it was, and the last four bytes lie past the row.
    EXPECT_EQ(std::vector<BYTE>(expected, expected + 16), out);
}

TEST(CVideoScaler, NewInputAreaTakesEffectAtTheNextScale) {
    CYuvVideoScaler s;
    Configure(s, kColorLuma, 4, 1, kColorLuma, 2, 1);
    BYTE in[16] = {1, 2, 3, 4};
    BYTE out[8] = {};
    s.SetInputData(in);
    s.SetOutputData(out);
    ASSERT_TRUE(s.Scale());
    EXPECT_EQ(1, out[0]);
    EXPECT_EQ(3, out[1]);
    // The first Scale took columns 0 and 2 of the whole row. Moving the area to columns 2 and 3
    // has to replace that column choice without any explicit reset.
    s.SetInputX(2);
    s.SetInputWidth(2);
    ASSERT_TRUE(s.Scale());
    EXPECT_EQ(3, out[0]);
    EXPECT_EQ(4, out[1]);
}

TEST(CVideoScaler, MaskLookupFollowsTheResizeAndTheFlip) {
    CRgbVideoScaler s;
    Configure(s, kColorRgb32, 4, 2, kColorRgb32, 2, 2);
    const BYTE mask[8] = {1, 0, 0, 0, //
                          0, 0, 1, 0};
    s.SetMask(mask);
    EXPECT_FALSE(s.GetMask(0, 0)); // no maps before the first Scale
    std::vector<BYTE> in(32, 1), out(16, 0);
    s.SetInputData(in.data());
    s.SetOutputData(out.data());
    ASSERT_TRUE(s.Scale());
    EXPECT_TRUE(s.GetMask(0, 0));
    EXPECT_FALSE(s.GetMask(1, 0));
    EXPECT_TRUE(s.GetMask(1, 1)); // output column 1 takes input column 2
    // A column or row outside the 2 x 2 output reads as not visible instead of indexing past the
    // maps.
    EXPECT_FALSE(s.GetMask(2, 0));
    EXPECT_FALSE(s.GetMask(0, 2));
    s.SetFlip(true);
    ASSERT_TRUE(s.Scale());
    EXPECT_TRUE(s.GetMask(1, 0)); // row 0 of a flipped output reads mask row 1
    EXPECT_TRUE(s.GetMask(0, 1));
}
