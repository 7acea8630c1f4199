/*
 * Checks motion tracking from the detector up to the picture that follows it. CMotionDetector
 * compares a coarse grid of luma samples with the frame before, CCameraVelocity moves a view
 * towards a target in damped steps, and CMotionVideoConverter uses recent motion to choose its
 * input area. All three keep state between calls, so the order of frames and of steps decides the
 * results, and tests of single cases start with a fresh object.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/video/CMotionVideoConverter.h"
#include "basicutils/video/UColorSpace.h"

#include <vector>

namespace {

// A 40 x 40 I420 frame of grey 100: the detector samples a 20 x 20 grid of
// every second luma sample and examines grid positions 4 to 15.
std::vector<BYTE> Frame() { return std::vector<BYTE>(UColorSpace::GetBufferSize(kColorI420, 40, 40), 100); }

// Grid position (c, r) is the luma sample at column 2c and row 2r of a row of 40 bytes, so (6, 7)
// writes byte 14 * 40 + 12 = 572.
void SetGrid(std::vector<BYTE>& f, int c, int r, BYTE v) { f[(2 * r) * 40 + 2 * c] = v; }

struct TDetector {
    CMotionDetector d;
    TDetector() {
        d.SetInputColor(kColorI420);
        d.SetOriginalWidth(40);
        d.SetOriginalHeight(40);
    }
    // Feeding a frame compares it with the one fed before and makes it the new reference, so each
    // call counts as one step in time.
    bool Feed(std::vector<BYTE>& f) {
        d.SetInputData(f.data());
        return d.Scale();
    }
};

} // namespace

TEST(CMotionDetector, CountsFramesSinceTheLastMotion) {
    TDetector t;
    std::vector<BYTE> a = Frame(), b = Frame();
    SetGrid(b, 6, 7, 200);
    // The bright sample is in the first frame, where it must not count as motion since there is
    // nothing to compare with. It counts once it disappears in the third frame.
    ASSERT_TRUE(t.Feed(b));
    EXPECT_EQ(0, t.d.GetLastMotion()); // the first frame only fills the reference
    ASSERT_TRUE(t.Feed(b));
    EXPECT_EQ(0, t.d.GetLastMotion());
    ASSERT_TRUE(t.Feed(a));
    EXPECT_EQ(1, t.d.GetLastMotion());
    WORD x, y, w, h;
    t.d.GetMotionRect(x, y, w, h);
    // Grid position (6, 7) maps back to pixel (12, 14), and one grid step covers 2 x 2 pixels.
    EXPECT_EQ(12, x);
    EXPECT_EQ(14, y);
    EXPECT_EQ(2, w);
    EXPECT_EQ(2, h);
    ASSERT_TRUE(t.Feed(a));
    // From the first motion on, the counter is 1 for a frame with motion and grows by one with
    // each still frame. 0 means that no motion has been seen yet.
    EXPECT_EQ(2, t.d.GetLastMotion());
    ASSERT_TRUE(t.Feed(a));
    EXPECT_EQ(3, t.d.GetLastMotion());
}

TEST(CMotionDetector, SensitivityIsInclusiveAndTheBorderIsNotExamined) {
    // A difference of 60 in either direction is motion and 59 is not. Positions 4 and 15 are the
    // outermost ones examined, so 3 and 16 stay silent even with a change of 100.
    const struct {
        int c, r, change;
        bool motion;
    } cases[] = {
        {8, 8, 60, true},   {8, 8, 59, false},  {8, 8, -60, true},   {4, 4, 100, true},   {15, 15, 100, true},
        {3, 8, 100, false}, {8, 3, 100, false}, {16, 8, 100, false}, {8, 16, 100, false},
    };
    for (const auto& c : cases) {
        TDetector t;
        std::vector<BYTE> f = Frame();
        ASSERT_TRUE(t.Feed(f));
        SetGrid(f, c.c, c.r, static_cast<BYTE>(100 + c.change));
        ASSERT_TRUE(t.Feed(f));
        EXPECT_EQ(c.motion ? 1 : 0, t.d.GetLastMotion()) << c.c << "," << c.r << " by " << c.change;
    }
}

TEST(CMotionDetector, BoxGrowsOverEveryChangedSample) {
    TDetector t;
    std::vector<BYTE> f = Frame();
    ASSERT_TRUE(t.Feed(f));
    // The three samples span columns 5 to 12 and rows 5 to 12, though none of them lies on a
    // corner of the box. The last step is included, which gives 2 * 7 + 2 = 16 pixels each way.
    SetGrid(f, 10, 5, 0);
    SetGrid(f, 5, 9, 0);
    SetGrid(f, 12, 12, 0);
    ASSERT_TRUE(t.Feed(f));
    WORD x, y, w, h;
    t.d.GetMotionRect(x, y, w, h);
    EXPECT_EQ(10, x);
    EXPECT_EQ(10, y);
    EXPECT_EQ(2 * (12 - 5) + 2, w);
    EXPECT_EQ(2 * (12 - 5) + 2, h);
}

TEST(CMotionDetector, UnsupportedInputsAreRefused) {
    for (EColorFormat c : {kColorRgb555, kColorAyuv, kColorYvu9, kColorLuma}) {
        CMotionDetector d;
        d.SetInputColor(c);
        d.SetOriginalWidth(16);
        d.SetOriginalHeight(16);
        // Four bytes per pixel are enough for the widest of these formats, so the refusal has
        // nothing to do with a short buffer.
        std::vector<BYTE> f(4 * 16 * 16, 1);
        d.SetInputData(f.data());
        EXPECT_FALSE(d.Scale()) << c;
    }
}

TEST(CCameraVelocity, StepsAreDampedAndKeptInsideThePicture) {
    // Each edge moves by its distance to the target divided by 32 and rounded down. For the bottom
    // edge, 300 - 479 = -179 gives -6 and so 473, where rounding towards zero would give 474.
    const struct {
        LONG left, right, top, bottom;     // targets
        LONG eLeft, eRight, eTop, eBottom; // first step from rest, view (0, 0, 640, 480)
    } cases[] = {
        {320, 639, 0, 479, 10, 639, 0, 479}, // (320 - 0) / 32
        {-33, 639, 0, 479, 0, 639, 0, 479},  // floored towards minus infinity, then kept at 0
        {0, 600, 0, 479, 0, 637, 0, 479},    // 639 + floor(-39 / 32)
        {0, 639, 200, 300, 0, 639, 6, 473},
        {20000, 639, 20000, 479, 319, 639, 239, 479}, // at most half the picture
        {0, 0, 0, 0, 0, 619, 0, 464},
    };
    for (const auto& c : cases) {
        CCameraVelocity cam;
        cam.SetOriginalWidth(640);
        cam.SetOriginalHeight(480);
        LONG l = c.left, r = c.right, t = c.top, b = c.bottom;
        // ZoomTo takes the targets in its arguments and puts the new view into the same variables.
        cam.ZoomTo(l, r, t, b);
        EXPECT_EQ(c.eLeft, l) << c.left;
        EXPECT_EQ(c.eRight, r) << c.right;
        EXPECT_EQ(c.eTop, t) << c.top;
        EXPECT_EQ(c.eBottom, b) << c.bottom;
        EXPECT_EQ(l, cam.GetLeft());
        EXPECT_EQ(r, cam.GetRight());
        EXPECT_EQ(b, cam.GetBottom());
    }
    // The velocity carries into the next step.
    CCameraVelocity cam;
    cam.SetOriginalWidth(640);
    cam.SetOriginalHeight(480);
    LONG l = 320, r = 639, t = 0, b = 479;
    cam.ZoomTo(l, r, t, b);
    // The first step replaced l by 10, so the target has to be set again. The other three edges
    // already hold their targets.
    l = 320;
    cam.ZoomTo(l, r, t, b);
    // The old speed of 10 is kept and corrected by (320 - 10 - 8 * 10) >> 5 = 7, so the edge moves
    // 17 to 27. The term of 8 times the speed is the damping.
    EXPECT_EQ(10 + 10 + ((320 - 10 - 80) >> 5), l);
}

TEST(CMotionVideoConverter, FollowsMotionAndForgetsOldRecords) {
    CMotionVideoConverter conv;
    conv.SetInputFormat(kColorI420, 40, 40);
    conv.SetOutputFormat(kColorI420, 20, 20);
    conv.SetMotionDuration(0.1);
    // A duration of 0.1 is not taken and 1.0 remains in force, while 0.5 below is accepted.
    EXPECT_EQ(1.0, conv.GetMotionDuration());
    conv.SetMotionDuration(0.5);
    std::vector<BYTE> out(conv.GetOutputBufferSize());
    std::vector<BYTE> frames[2] = {Frame(), Frame()};
    for (int c = 8; c < 12; ++c)
        for (int r = 8; r < 12; ++r)
            SetGrid(frames[1], c, r, 250);
    double time = 0;
    // The two frames alternate, so each one after the first differs from its predecessor in the
    // block of 4 x 4 grid samples.
    for (int i = 0; i < 12; ++i, time += 0.1)
        ASSERT_TRUE(conv.Convert(frames[i % 2].data(), out.data(), time)) << i;
    // Motion in every frame but the first: records of the last 0.5 s remain.
    EXPECT_LE(conv.GetMotionRecordCount(), 6);
    // The window of 0.5 s holds the frames at 0.6 to 1.1 s. Adding 0.1 repeatedly is not exact, so
    // the record at the edge may be in or out, hence 5 or 6.
    EXPECT_GE(conv.GetMotionRecordCount(), 5);
    EXPECT_LT(conv.GetInputWidth(), 40);
    EXPECT_LE(conv.GetInputX() + conv.GetInputWidth(), 40);
    EXPECT_LE(conv.GetInputY() + conv.GetInputHeight(), 40);

    // Still frames: the records age out.
    for (int i = 0; i < 8; ++i, time += 0.1)
        ASSERT_TRUE(conv.Convert(frames[0].data(), out.data(), time));
    // The first of these frames still follows the one with the block and adds a record at 1.2 s.
    // The last comes 0.7 s later, past the window.
    EXPECT_EQ(0, conv.GetMotionRecordCount());

    CMotionVideoConverter copy(conv);
    EXPECT_EQ(conv.GetMotionDuration(), copy.GetMotionDuration());
    // The converter and its detector have separate sensitivities, 5 and 60, and the copy must
    // carry both.
    EXPECT_EQ(5, copy.GetSensitivity());
    EXPECT_EQ(60, copy.GetDetector().GetSensitivity());
}

TEST(CMotionVideoConverter, FormatChangesRebuildTheScalers) {
    CMotionVideoConverter conv;
    conv.SetInputFormat(kColorI420, 40, 40);
    conv.SetOutputFormat(kColorI420, 20, 20);
    std::vector<BYTE> in = Frame(), out(conv.GetOutputBufferSize());
    ASSERT_TRUE(conv.Convert(in.data(), out.data(), 0));
    conv.SetOutputFormat(kColorLuma, 10, 10);
    std::vector<BYTE> luma(UColorSpace::GetBufferSize(kColorLuma, 10, 10));
    // A new output format drops the scalers at once; the next Convert builds one for the new
    // colour.
    EXPECT_EQ(nullptr, conv.GetFirstScaler());
    ASSERT_TRUE(conv.Convert(in.data(), luma.data(), 0.1));
    EXPECT_EQ(kColorLuma, conv.GetFirstScaler()->GetOutputColor());
}
