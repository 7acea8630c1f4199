/*
 * Checks the address arithmetic of CVideoProcessor: where the picture, its planes and its mask
 * start for a given area, how far apart rows lie, and which geometries are refused. Processor
 * builds a picture over one shared static buffer, the tests then set an area or a flip, and At
 * turns the returned pointers into offsets that can be compared with hand-worked sums. A last test
 * covers the centre of a CArea.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/video/CArea.h"
#include "basicutils/video/CVideoProcessor.h"

namespace {

BYTE gFrame[4096];

// The size is set here, before a test sets its area, because changing the original width resets
// the horizontal part of the area.
CVideoProcessor Processor(EColorFormat c, WORD w, WORD h) {
    CVideoProcessor p;
    p.SetInputColor(c);
    p.SetOriginalWidth(w);
    p.SetOriginalHeight(h);
    p.SetInputData(gFrame);
    return p;
}

// Valid only for pointers into gFrame; subtracting pointers to different arrays is undefined.
LONGLONG At(const BYTE* p) { return p - gFrame; }

} // namespace

TEST(CVideoProcessor, PlaneStartsOfUnflippedAreas) {
    // The 16 x 8 luma plane takes 128 bytes and each I420 chroma plane 8 x 4 = 32, so the second
    // one starts at 160. Area (4, 2) halves to chroma (2, 1), which adds 2 + 8. For packed YUY2, x
    // = 3 rounds down to pixel pair 1, four bytes in.
    const struct {
        EColorFormat c;
        WORD x, y;
        LONGLONG whole, ys, us, vs;
        SHORT yLine, uLine;
    } cases[] = {
        // 16 x 8 pictures, area at (x, y)
        // RGB planes are not read as planes: the default rule of 2 bytes per pitch pixel
        {kColorRgb32, 2, 3, 4 * 2 + 64 * 3, 4 * 2 + 32 * 3, 4 * 2 + 32 * 3, 4 * 2 + 32 * 3, 32, 32},
        {kColorYuy2, 3, 1, 4 * 3 + 32, 2 * 3 + 32, 4 * 1 + 32, 4 * 1 + 32, 32, 32},
        {kColorAyuv, 1, 1, 4 + 64, 4 + 64, 4 + 64, 4 + 64, 64, 64},
        {kColorI420, 4, 2, 4 * 4 + 64 * 2, 4 + 16 * 2, 128 + 2 + 8, 160 + 2 + 8, 16, 8},
        {kColorIyuv, 4, 2, 4 * 4 + 64 * 2, 4 + 16 * 2, 128 + 2 + 8, 160 + 2 + 8, 16, 8},
        {kColorYv12, 4, 2, 4 * 4 + 64 * 2, 4 + 16 * 2, 160 + 2 + 8, 128 + 2 + 8, 16, 8},
        // YVU9: V after the luma, U after V at 17/16 of the luma size.
        {kColorYvu9, 4, 4, 4 * 4 + 64 * 4, 4 + 16 * 4, 136 + 1 + 4, 128 + 1 + 4, 16, 4},
    };
    for (const auto& c : cases) {
        CVideoProcessor p = Processor(c.c, 16, 8);
        p.SetInputX(c.x);
        p.SetInputY(c.y);
        p.SetInputWidth(8);
        p.SetInputHeight(4);
        EXPECT_EQ(c.whole, At(p.GetInputDataStart())) << c.c;
        EXPECT_EQ(c.ys, At(p.GetInputYDataStart())) << c.c;
        EXPECT_EQ(c.us, At(p.GetInputUDataStart())) << c.c;
        EXPECT_EQ(c.vs, At(p.GetInputVDataStart())) << c.c;
        EXPECT_EQ(c.yLine, p.GetInputYLineSize()) << c.c;
        EXPECT_EQ(c.uLine, p.GetInputULineSize()) << c.c;
        EXPECT_TRUE(p.IsInputGeometryValid()) << c.c;
    }
}

TEST(CVideoProcessor, FlippedAreasStartAtTheirLastRowAndWalkBackwards) {
    // Top-down RGB: the last row of the area.
    CVideoProcessor p = Processor(kColorRgb32, 16, 8);
    p.SetInputY(2);
    p.SetInputHeight(4);
    p.SetFlip(true);
    EXPECT_EQ(-64, p.GetInputLineSize());
    EXPECT_EQ(255, p.GetSign());
    // The last row of the area is 2 + 4 - 1 = 5.
    EXPECT_EQ(64 * 5, At(p.GetInputDataStart()));
    // Bottom-up RGB: row H - 1 - y from the start of the buffer.
    p.SetInputTopDown(false);
    EXPECT_EQ(64 * 5, At(p.GetInputDataStart()));
    // At y = 2 both rules give row 5; y = 1 tells them apart, as bottom-up gives 8 - 1 - 1 = 6 and
    // top-down would give 4.
    p.SetInputY(1);
    EXPECT_EQ(64 * 6, At(p.GetInputDataStart()));
    EXPECT_TRUE(p.IsInputGeometryValid());

    CVideoProcessor q = Processor(kColorI420, 16, 8);
    q.SetFlip(true);
    EXPECT_EQ(-16, q.GetInputYLineSize());
    EXPECT_EQ(-8, q.GetInputULineSize());
    // No input height was set, so the area covers all 8 luma rows and 4 chroma rows, ending at
    // rows 7 and 3.
    EXPECT_EQ(16 * 7, At(q.GetInputYDataStart()));
    EXPECT_EQ(128 + 8 * 3, At(q.GetInputUDataStart()));
    EXPECT_EQ(160 + 8 * 3, At(q.GetInputVDataStart()));
    EXPECT_TRUE(q.IsInputGeometryValid());
}

TEST(CVideoProcessor, LumaInputReadsTheGreyBytes) {
    CVideoProcessor p = Processor(kColorLuma, 16, 8);
    // The static frame is all zeros, so 128 must come from elsewhere. Zero step and zero line size
    // keep a chroma reader on that one byte.
    EXPECT_EQ(128, *p.GetInputUDataStart());
    EXPECT_EQ(128, *p.GetInputVDataStart());
    EXPECT_EQ(0, p.GetInputUBytePerPixel());
    EXPECT_EQ(0, p.GetInputULineSize());
    EXPECT_EQ(1, p.GetInputYBytePerPixel());
}

TEST(CVideoProcessor, OriginalSizeResetsTheAreaAndTheMask) {
    CVideoProcessor p = Processor(kColorRgb24, 4, 2);
    const BYTE mask[8] = {1, 0, 1, 0, 1, 0, 1, 0};
    p.SetMask(mask);
    ASSERT_TRUE(p.HasMask());
    const BYTE* base = p.GetMaskDataStart();
    p.SetInputX(1);
    p.SetInputY(1);
    // The mask has one byte per pixel, so (1, 1) lies 4 + 1 bytes in.
    EXPECT_EQ(base + 5, p.GetMaskDataStart());
    CVideoProcessor copy(p);
    EXPECT_TRUE(copy.HasMask());
    EXPECT_NE(p.GetMaskDataStart(), copy.GetMaskDataStart());
    // A new width drops the mask, whose rows were 4 bytes long, and resets x and the input width,
    // but leaves y alone.
    p.SetOriginalWidth(8);
    EXPECT_FALSE(p.HasMask());
    EXPECT_EQ(0, p.GetInputX());
    EXPECT_EQ(8, p.GetInputWidth());
    EXPECT_EQ(1, p.GetInputY());
}

TEST(CVideoProcessor, GeometryOutsideThePictureIsInvalid) {
    // An area must end inside the picture, and a nonzero image width must not be smaller than the
    // picture's. The row size must also fit a SHORT: 8191 * 4 = 32764 passes, 8192 * 4 = 32768
    // does not. Y411 and IF09 are refused even at a size that suits RGB32, while odd I420 sizes
    // are accepted.
    const struct {
        EColorFormat c;
        WORD w, h, x, y, iw, ih;
        SHORT image;
        bool valid;
    } cases[] = {
        {kColorRgb32, 16, 8, 0, 0, 16, 8, 0, true},
        {kColorRgb32, 16, 8, 1, 0, 16, 8, 0, false},
        {kColorRgb32, 16, 8, 0, 1, 16, 8, 0, false},
        {kColorRgb32, 16, 8, 0, 0, 16, 8, 8, false},
        {kColorRgb32, 16, 8, 0, 0, 16, 8, 32, true},
        {kColorRgb32, 8192, 1, 0, 0, 8192, 1, 0, false},
        {kColorRgb32, 8191, 1, 0, 0, 8191, 1, 0, true},
        {kColorYuy2, 16382, 1, 0, 0, 16382, 1, 0, true},
        // 16383 pairs of bytes pad to a row of 32768
        {kColorYuy2, 16383, 1, 0, 0, 16383, 1, 0, false},
        {kColorY411, 16, 8, 0, 0, 16, 8, 0, false},
        {kColorIf09, 16, 8, 0, 0, 16, 8, 0, false},
        {kColorI420, 5, 5, 0, 0, 5, 5, 0, true},
        {kColorI420, 7, 3, 1, 1, 6, 2, 0, true},
    };
    for (const auto& c : cases) {
        CVideoProcessor p = Processor(c.c, c.w, c.h);
        p.SetInputX(c.x);
        p.SetInputY(c.y);
        p.SetInputWidth(c.iw);
        p.SetInputHeight(c.ih);
        p.SetInputImageWidth(c.image);
        EXPECT_EQ(c.valid, p.IsInputGeometryValid())
            << c.c << " " << c.w << "x" << c.h << " at " << c.x << "," << c.y;
        p.SetFlip(true);
        EXPECT_EQ(c.valid, p.IsInputGeometryValid()) << "flipped " << c.c << " " << c.w;
    }
}

TEST(CArea, CentresUseIntegerHalves) {
    CArea a(240, 180, 161, 121);
    // 161 / 2 truncates to 80, giving 240 + 80.
    EXPECT_EQ(320, a.GetXCenter());
    EXPECT_EQ(240, a.GetYCenter());
    CArea b(a);
    EXPECT_EQ(161, b.GetWidth());
}
