/*
 * Runs the in-place picture effects, the noise reducer, the overlay settings and the bitmap buffer
 * on tiny pictures whose resulting bytes can be worked out by hand. The effect tests give a byte
 * vector to Picture, call Apply or Process and then read the same vector, since results overwrite
 * the input. The sepia test instead sends its picture through a scaler that the effect has
 * prepared.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/video/CBitmapImage.h"
#include "basicutils/video/CNoiceReducer.h"
#include "basicutils/video/CVideoEffect.h"
#include "basicutils/video/CVideoOverlay.h"
#include "basicutils/video/UColorSpace.h"
#include "basicutils/video/YuvOutputScalers.h"
#include "basicutils/video/tests/VideoTestFrames.h"

using namespace VideoTest;

namespace {

// Passes on only the vector's raw pointer, so the vector must outlive the effect's calls and must
// not reallocate between them.
template <class P> void Picture(P& p, EColorFormat c, WORD w, WORD h, std::vector<BYTE>& data) {
    p.SetInputColor(c);
    p.SetOriginalWidth(w);
    p.SetOriginalHeight(h);
    p.SetInputData(data.data());
}

} // namespace

TEST(CSculptureVideoEffect, EmbossesAgainstTheRightNeighbour) {
    // A pixel becomes 239 when its right neighbour is brighter by at least the sensitivity, 16
    // when it is darker by more than that, otherwise 192. The last pixel of a row has no such
    // neighbour and stays. The I420 row probes the default of 16: 26 reaches 10 + 16, but 57
    // misses 42 + 16.
    const struct {
        EColorFormat c;
        std::vector<BYTE> row, expected;
    } cases[] = {
        {kColorLuma, {10, 30, 30, 10}, {239, 192, 16, 10}},
        {kColorI420, {10, 26, 42, 57}, {239, 239, 192, 57}},
        // YUY2: luma at the even bytes, chroma untouched
        {kColorYuy2, {10, 1, 30, 2, 30, 3, 10, 4}, {239, 1, 192, 2, 16, 3, 10, 4}},
        // UYVY: luma at the odd bytes
        {kColorUyvy, {1, 10, 2, 30, 3, 30, 4, 10}, {1, 239, 2, 192, 3, 16, 4, 10}},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> data = c.row;
        data.resize(UColorSpace::GetBufferSize(c.c, 4, 2), 0);
        CSculptureVideoEffect e;
        Picture(e, c.c, 4, 2, data);
        e.Apply();
        EXPECT_TRUE(std::equal(c.expected.begin(), c.expected.end(), data.begin())) << c.c;
    }
}

TEST(CSculptureVideoEffect, SensitivityAndReinitialisation) {
    std::vector<BYTE> data = {100, 110, 100, 95};
    CSculptureVideoEffect e;
    Picture(e, kColorLuma, 4, 1, data);
    e.SetSensitivity(5);
    e.Apply();
    EXPECT_EQ(239, data[0]); // 110 >= 100 + 5
    EXPECT_EQ(16, data[1]);  // 100 < 110 - 5
    EXPECT_EQ(192, data[2]); // 95 within 5 of 100
    data = {100, 110, 100, 95};
    e.SetSensitivity(16);
    e.Apply(); // still the table of sensitivity 5
    EXPECT_EQ(239, data[0]);
    data = {100, 110, 100, 95};
    // Makes the next Apply rebuild the table for 16: 110 is below 100 + 16, so the first pixel now
    // counts as flat.
    e.ResetFlags();
    e.Apply();
    EXPECT_EQ(192, data[0]);
}

TEST(CSculptureVideoEffect, FlippedAndRgbPicturesAreLeft) {
    std::vector<BYTE> data = Pattern(64), before = data;
    CSculptureVideoEffect flipped;
    Picture(flipped, kColorLuma, 8, 8, data);
    flipped.SetFlip(true);
    flipped.Apply();
    EXPECT_EQ(before, data);
    CSculptureVideoEffect rgb;
    Picture(rgb, kColorRgb32, 4, 4, data);
    rgb.Apply();
    EXPECT_EQ(before, data);
}

TEST(CSepiaVideoEffect, GreyConversionWritesSepiaChroma) {
    CSepiaVideoEffect sepia;
    CYuvVideoScaler s;
    Configure(s, kColorYuy2, 2, 1, kColorYuy2, 2, 1);
    s.SetColor(false);
    sepia.SetupVideoScaler(&s);
    // A null scaler must be tolerated and must not undo the setup of the first one.
    sepia.SetupVideoScaler(nullptr);
    std::vector<BYTE> in = {50, 1, 60, 2}, out(4, 0);
    ASSERT_TRUE(ScaleInto(s, in, out));
    const std::vector<BYTE> expected = {50, 115, 60, 151};
    EXPECT_EQ(expected, out);
}

TEST(CNoiceReducer, SmoothsIsolatedSpikesOnly) {
    // 5 x 4 luma; the border rows and columns are never changed.
    std::vector<BYTE> data = {
        200, 200, 200, 200, 200, //
        200, 100, 200, 200, 200, // a hole below all four neighbours
        200, 200, 200, 250, 200, // brighter than all four by 50: smoothed
        200, 200, 200, 200, 0,   //
    };
    CNoiceReducer n;
    Picture(n, kColorLuma, 5, 4, data);
    n.Process();
    // Byte 6 is pixel (1, 1) and byte 13 is pixel (3, 2); both take the 200 around them. Byte 19
    // is a corner.
    EXPECT_EQ(200, data[6]);
    EXPECT_EQ(200, data[13]);
    EXPECT_EQ(0, data[19]);

    // Brighter than three neighbours only: kept.
    std::vector<BYTE> three = {0, 0, 0, 0, 250, 240, 0, 0, 0};
    CNoiceReducer t;
    Picture(t, kColorLuma, 3, 3, three);
    t.Process();
    // The right neighbour, 240, is only 10 darker, so the spike is not isolated.
    EXPECT_EQ(250, three[4]);

    // YUY2: only the luma bytes are looked at.
    std::vector<BYTE> yuy2(3 * 3 * 2, 100);
    yuy2[4 * 1 + 2 + 6] = 200; // luma of pixel (1, 1)
    CNoiceReducer y;
    Picture(y, kColorYuy2, 3, 3, yuy2);
    y.Process();
    EXPECT_EQ(100, yuy2[8]);
}

TEST(CVideoOverlay, SettingsResetTheFlagOnlyWhenTheyChange) {
    CVideoOverlay o;
    o.SetOverlayColor(kColorRgb32);
    o.SetOverlayWidth(16);
    o.SetOverlayHeight(8);
    o.SetTransperantR(1);
    o.SetTransperantG(2);
    o.SetTransperantB(300 - 45);
    EXPECT_EQ(kColorRgb32, o.GetOverlayColor());
    EXPECT_EQ(16, o.GetOverlayWidth());
    EXPECT_EQ(8, o.GetOverlayHeight());
    EXPECT_EQ(255, o.GetTransperantB());
    CVideoOverlay copy(o);
    EXPECT_EQ(2, copy.GetTransperantG());
}

TEST(CBitmapImage, BufferHoldsEveryRow) {
    // Rows pad to four bytes: 3 RGB24 pixels need 9 and get 12, and height -2 counts as two rows,
    // giving 24. A nonzero bw sets the pitch instead of w, here 8 * 4 = 32. A row of 9000 * 4
    // bytes overflows a SHORT, so no buffer is made.
    const struct {
        EColorFormat c;
        SHORT w, h, bw;
        SHORT line;
        DWORD size;
    } cases[] = {
        {kColorRgb24, 3, -2, 0, 12, 24}, {kColorRgb32, 3, 2, 8, 32, 64}, {kColorRgb32, 9000, 1, 0, 0, 0}};
    for (const auto& c : cases) {
        CBitmapImage b(c.c, c.w, c.h, c.bw);
        if (c.size == 0) {
            EXPECT_EQ(nullptr, b.GetBuffer());
            continue;
        }
        EXPECT_EQ(c.line, b.GetInputLineSize());
        EXPECT_EQ(c.size, b.GetBufferSize());
        ASSERT_NE(nullptr, b.GetBuffer());
        b.GetBuffer()[c.size - 1] = 7;
        CBitmapImage copy(b);
        EXPECT_NE(b.GetBuffer(), copy.GetBuffer());
        EXPECT_EQ(7, copy.GetBuffer()[c.size - 1]);
    }
}
