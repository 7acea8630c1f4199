/*
 * Checks the aspect ratio arithmetic on its own first and then the converter that uses it.
 * CAspectRatioConverter takes a source and a target, each as a display ratio with a pixel size,
 * and answers with the input area to crop to or the output area to fill. CAutoVideoConverter
 * derives its areas from the same kind of data during Convert, so the tests read the area getters
 * after a conversion and not straight after the setters. Flat grey sources and prefilled outputs
 * show whether bars, picture or nothing was written.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/video/CAspectRatioConverter.h"
#include "basicutils/video/CAutoVideoConverter.h"
#include "basicutils/video/UColorSpace.h"

#include <cmath>
#include <vector>

TEST(CAspectRatioConverter, PanScanAndLetterBoxRectangles) {
    // Both rectangles come from the quotient of the two ratios. For 16:9 into 4:3 it is 0.75:
    // pan-scan crops the width to 720 * 0.75 = 540 and centres it at (720 - 540) / 2 = 90, while
    // the letterbox shrinks the height to 480 * 0.75 = 360 below a bar of 60. In the second row
    // 720 * 0.9926 = 714.7 is cut to 714. The third row has the wider target, so the crop moves to
    // the height and the bars to the sides.
    const struct {
        double a;
        WORD w, h;
        double b;
        WORD tw, th;
        WORD psL, psT, psW, psH;
        WORD lbL, lbT, lbW, lbH;
    } cases[] = {
        {16.0 / 9, 720, 480, 4.0 / 3, 640, 480, 90, 0, 540, 480, 0, 60, 640, 360},
        {16.0 / 9, 720, 480, 480.0 / 272, 480, 272, 3, 0, 714, 480, 0, 1, 480, 270},
        {4.0 / 3, 640, 480, 16.0 / 9, 640, 360, 0, 60, 640, 360, 80, 0, 480, 360},
        {4.0 / 3, 640, 480, 4.0 / 3, 320, 240, 0, 0, 640, 480, 0, 0, 320, 240},
    };
    for (const auto& c : cases) {
        CAspectRatioConverter arc;
        arc.SetOriginalRect(c.a, c.w, c.h);
        arc.SetTargetRect(c.b, c.tw, c.th);
        CArea ps, lb;
        ASSERT_TRUE(arc.GetPanScanInputRect(ps));
        ASSERT_TRUE(arc.GetLetterBoxOutputRect(lb));
        EXPECT_EQ(c.psL, ps.GetLeft()) << c.w << "x" << c.h << " -> " << c.tw << "x" << c.th;
        EXPECT_EQ(c.psT, ps.GetTop());
        EXPECT_EQ(c.psW, ps.GetWidth());
        EXPECT_EQ(c.psH, ps.GetHeight());
        EXPECT_EQ(c.lbL, lb.GetLeft()) << c.w << "x" << c.h << " -> " << c.tw << "x" << c.th;
        EXPECT_EQ(c.lbT, lb.GetTop());
        EXPECT_EQ(c.lbW, lb.GetWidth());
        EXPECT_EQ(c.lbH, lb.GetHeight());
    }
}

// A source width of 0 makes all three calls return false, and the caller's areas must keep their
// old contents, so a caller may go on using them after a failure.
TEST(CAspectRatioConverter, ZeroWidthsFailAndLeaveTheArea) {
    CAspectRatioConverter arc;
    arc.SetOriginalRect(16.0 / 9, 0, 480);
    arc.SetTargetRect(4.0 / 3, 640, 480);
    CArea a(1, 2, 3, 4), in(1, 1, 1, 1), out(1, 1, 1, 1);
    EXPECT_FALSE(arc.GetPanScanInputRect(a));
    EXPECT_FALSE(arc.GetLetterBoxOutputRect(a));
    EXPECT_FALSE(arc.GetInclusiveIoRect(a, in, out));
    EXPECT_EQ(3, a.GetWidth());
    EXPECT_EQ(1, in.GetWidth());
}

TEST(CAspectRatioConverter, InclusiveRectanglesFollowTheInterest) {
    // The interest is 160 x 120, the shape of source and target alike, so it is taken without
    // widening. Its left edge is limited to 640 - 160 = 480, which is why 500 comes back as 480
    // while 470 stays.
    const struct {
        WORD left;
        WORD inLeft;
    } cases[] = {{240, 240}, {0, 0}, {480, 480}, {470, 470}, {500, 480}};
    for (const auto& c : cases) {
        CAspectRatioConverter arc;
        arc.SetOriginalRect(4.0 / 3, 640, 480);
        arc.SetTargetRect(4.0 / 3, 320, 240);
        CArea in, out;
        ASSERT_TRUE(arc.GetInclusiveIoRect(CArea(c.left, 180, 160, 120), in, out));
        EXPECT_EQ(c.inLeft, in.GetLeft()) << c.left;
        EXPECT_EQ(180, in.GetTop());
        EXPECT_EQ(160, in.GetWidth());
        EXPECT_EQ(120, in.GetHeight());
        EXPECT_EQ(0, out.GetLeft());
        EXPECT_EQ(320, out.GetWidth());
        EXPECT_EQ(240, out.GetHeight());
    }
    // An interest wider than the picture's share of the target shape keeps
    // the whole input width and narrows the output.
    CAspectRatioConverter wide;
    // The interest is the whole 4:3 picture and nothing can be added beside it. In the 640 x 360
    // target it therefore gets 360 * 4 / 3 = 480 columns, centred at (640 - 480) / 2 = 80.
    wide.SetOriginalRect(4.0 / 3, 640, 480);
    wide.SetTargetRect(16.0 / 9, 640, 360);
    CArea in, out;
    ASSERT_TRUE(wide.GetInclusiveIoRect(CArea(0, 0, 640, 480), in, out));
    EXPECT_EQ(640, in.GetWidth());
    EXPECT_EQ(480, in.GetHeight());
    EXPECT_EQ(480, out.GetWidth());
    EXPECT_EQ(80, out.GetLeft());
}

TEST(CAutoVideoConverter, ModesAndRatiosChooseTheAreas) {
    // Modes are given as numbers to include 5, which must act like mode 2, the letterbox. Mode 1
    // crops the input, mode 0 stretches, equal ratios leave both areas whole in mode 1, and a NAN
    // ratio switches the fitting off even in letterbox mode.
    const struct {
        int mode;
        double in, out;
        WORD inX, inW, outY, outH;
    } cases[] = {
        {2, 16.0 / 9, 4.0 / 3, 0, 720, 60, 360}, {5, 16.0 / 9, 4.0 / 3, 0, 720, 60, 360},
        {1, 16.0 / 9, 4.0 / 3, 90, 540, 0, 480}, {0, 16.0 / 9, 4.0 / 3, 0, 720, 0, 480},
        {1, 4.0 / 3, 4.0 / 3, 0, 720, 0, 480},   {2, NAN, 4.0 / 3, 0, 720, 0, 480},
    };
    const std::vector<BYTE> src(UColorSpace::GetBufferSize(kColorI420, 720, 480), 100);
    for (const auto& c : cases) {
        CAutoVideoConverter conv;
        conv.SetInputFormat(kColorI420, 720, 480);
        conv.SetOutputFormat(kColorI420, 640, 480);
        conv.SetVideoScaling(static_cast<TVideoScaling>(c.mode));
        conv.SetInputAspectRatio(c.in);
        conv.SetOutputAspectRatio(c.out);
        std::vector<BYTE> out(conv.GetOutputBufferSize());
        ASSERT_TRUE(conv.Convert(const_cast<BYTE*>(src.data()), out.data(), 0)) << c.mode;
        EXPECT_EQ(c.inX, conv.GetInputX()) << c.mode;
        EXPECT_EQ(c.inW, conv.GetInputWidth()) << c.mode;
        EXPECT_EQ(c.outY, conv.GetOutputY()) << c.mode;
        EXPECT_EQ(c.outH, conv.GetOutputHeight()) << c.mode;
        // The first output byte is luma of row 0: 22 if a bar lies there, 100 if the grey picture
        // reaches the top edge.
        EXPECT_EQ(c.outY ? 22 : 100, out[0]) << c.mode;
    }
}

TEST(CAutoVideoConverter, RatioSettersResetOnlyOnARealChange) {
    const std::vector<BYTE> src(UColorSpace::GetBufferSize(kColorRgb32, 16, 9), 1);
    CAutoVideoConverter conv;
    conv.SetInputFormat(kColorRgb32, 16, 9);
    conv.SetOutputFormat(kColorRgb32, 16, 12);
    std::vector<BYTE> out(conv.GetOutputBufferSize());
    ASSERT_TRUE(conv.Convert(const_cast<BYTE*>(src.data()), out.data(), 0));
    const CVideoScaler* built = conv.GetFirstScaler();
    // Setting a ratio or mode that changes nothing must not discard the scaler, since rebuilding
    // it costs its tables.
    conv.SetInputAspectRatio(4.0 / 3);
    conv.SetVideoScaling(kVideoScalingLetterBox);
    EXPECT_EQ(built, conv.GetFirstScaler());
    // NAN is stored and can be read back, yet the scaler built before stays in place.
    conv.SetOutputAspectRatio(NAN);
    EXPECT_EQ(built, conv.GetFirstScaler());
    EXPECT_TRUE(std::isnan(conv.GetOutputAspectRatio()));
    conv.SetOutputAspectRatio(4.0 / 3);
    conv.SetInputAspectRatio(16.0 / 9);
    EXPECT_EQ(nullptr, conv.GetFirstScaler());
    // Areas set by hand are overwritten by the derived ones.
    conv.SetOutputY(0);
    ASSERT_TRUE(conv.Convert(const_cast<BYTE*>(src.data()), out.data(), 0));
    // 16:9 in a 4:3 picture of 12 rows takes 12 * 0.75 = 9 rows, and the 3 left over put the top
    // at 3 / 2 = 1, replacing the 0 set by hand.
    EXPECT_EQ(1, conv.GetOutputY());
    EXPECT_EQ(9, conv.GetOutputHeight());
}

TEST(CAutoVideoConverter, FailedFittingConvertsNothing) {
    CAutoVideoConverter conv;
    // With no input width the pan-scan rectangle cannot be computed. Convert has to give up before
    // it touches the output, which the 0xAA fill proves.
    conv.SetInputFormat(kColorI420, 0, 480);
    conv.SetOutputFormat(kColorI420, 64, 48);
    conv.SetInputAspectRatio(16.0 / 9);
    conv.SetVideoScaling(kVideoScalingPanScan);
    std::vector<BYTE> src(16, 1), out(conv.GetOutputBufferSize(), 0xAA);
    EXPECT_FALSE(conv.Convert(src.data(), out.data(), 0));
    EXPECT_EQ(0, conv.GetInputWidth());
    EXPECT_EQ(std::vector<BYTE>(out.size(), 0xAA), out);
}
