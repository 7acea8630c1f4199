/*
 * Checks where a watermark lands on a frame and which pixels it changes. A small bitmap is written
 * to disk and loaded, then output colour format and size are set; Overlay makes the converted
 * image if there is none and draws it, while CreateWaterMark just makes it. Frames start in a
 * single colour, so a changed pixel shows where the mark was drawn. Blue areas of the bitmap are
 * the mask colour and leave the frame as it was.
 */
#include "platform/gtest/WineGTest.h"

#include "platform/gtest/TestTempFolder.h"
#include "windowsutils/CWaterMark.h"
#include "windowsutils/tests/BitmapFixtures.h"

#include <cmath>
#include <limits>

namespace {

// The bytes of GreyFrame read as one pixel: three times 0x80 and a top byte of 0.
const DWORD kGrey = 0x808080;

// An 8 x 6 mark: a red 4 x 2 block at (2, 3) on the blue of the mask colour.
std::string WriteMark(const TestTempFolder& folder) {
    std::vector<DWORD> pixels(8 * 6, 0x0000FF);
    // Rows 3 and 4 of 6 are off centre, so a mark drawn upside down would show the block in rows 1
    // and 2.
    for (int y = 3; y < 5; ++y)
        for (int x = 2; x < 6; ++x)
            pixels[y * 8 + x] = 0xFF0000;
    std::string path = folder.Path("mark.bmp");
    WriteBmp(path, 8, 6, pixels);
    return path;
}

// A top-down 32-bit frame of grey.
std::vector<BYTE> GreyFrame(int width, int height) {
    std::vector<BYTE> frame(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < frame.size(); i += 4) {
        frame[i] = frame[i + 1] = frame[i + 2] = 0x80;
        frame[i + 3] = 0;
    }
    return frame;
}

} // namespace

TEST(CWaterMark, PositionsAreClampedToTheFrame) {
    CWaterMark mark;
    EXPECT_EQ(0.2, mark.GetXPosition());
    EXPECT_EQ(0.8, mark.GetYPosition());
    // Positions are fractions from 0 to 1. NaN compares false with both bounds, so it could slip
    // through a plain range check; it is expected to be stored as 0.
    struct {
        double value;
        double stored;
    } cases[] = {{1.5, 1.0}, {-0.1, 0.0}, {0.5, 0.5}, {std::numeric_limits<double>::quiet_NaN(), 0.0}};
    for (const auto& c : cases) {
        mark.SetXPosition(c.value);
        mark.SetYPosition(c.value);
        EXPECT_EQ(c.stored, mark.GetXPosition()) << c.value;
        EXPECT_EQ(c.stored, mark.GetYPosition()) << c.value;
    }
}

TEST(CWaterMark, DrawsOnlyTheMarksOwnPixels) {
    TestTempFolder folder;
    CWaterMark mark;
    ASSERT_TRUE(mark.LoadWaterMark(WriteMark(folder).c_str()));
    mark.SetOutputColor(kColorRgb32);
    mark.SetOutputWidth(68);
    mark.SetOutputHeight(48);
    std::vector<BYTE> frame = GreyFrame(68, 48);
    mark.Overlay(frame.data(), static_cast<LONG>(frame.size()));
    ASSERT_TRUE(mark.HasImage());
    EXPECT_EQ(8, mark.GetWaterMarkWidth());
    // (68 - 8) x 0.2 + 0.5 and (48 - 6) x 0.8 + 0.5, truncated; the
    // converter keeps x even.
    ASSERT_EQ(12, mark.CalculateX());
    ASSERT_EQ(34, mark.CalculateY());
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 68; ++x) {
            // The block at (2, 3) of the mark lands at 12 + 2 = 14 and 34 + 3 = 37. The blue
            // pixels around it must leave the grey.
            bool inBlock = x >= 14 && x < 18 && y >= 37 && y < 39;
            ASSERT_EQ(inBlock ? 0xFF0000u : kGrey, Rgb32At(frame.data(), 68, y, x)) << x << "," << y;
        }
    }
}

TEST(CWaterMark, FramesItCannotMarkStayUntouched) {
    TestTempFolder folder;
    std::string path = WriteMark(folder);
    // The third case is one byte short of a full frame; the last one meets both size limits
    // exactly.
    struct {
        WORD width, height;
        LONG length; // 0: the frame's own size
        const char* why;
    } cases[] = {
        {32, 32, 0, "narrower than 40"},
        {64, 31, 0, "lower than 32"},
        {64, 48, 64 * 48 * 4 - 1, "shorter than its size"},
        {40, 32, 0, "fits"},
    };
    for (const auto& c : cases) {
        CWaterMark mark;
        ASSERT_TRUE(mark.LoadWaterMark(path.c_str()));
        mark.SetOutputColor(kColorRgb32);
        mark.SetOutputWidth(c.width);
        mark.SetOutputHeight(c.height);
        std::vector<BYTE> frame = GreyFrame(c.width, c.height);
        std::vector<BYTE> before = frame;
        mark.Overlay(frame.data(), c.length ? c.length : static_cast<LONG>(frame.size()));
        // The text also decides the outcome: the case called "fits" must change the frame, the
        // others must leave each byte as it was.
        EXPECT_EQ(std::string(c.why) == "fits", frame != before) << c.why;
    }

    // A mark that does not fit inside the frame is not made.
    CWaterMark big;
    ASSERT_TRUE(big.LoadWaterMark(path.c_str()));
    big.SetOutputColor(kColorRgb32);
    // As wide as the mark itself, which already counts as not fitting.
    big.SetOutputWidth(8);
    big.SetOutputHeight(48);
    EXPECT_FALSE(big.CreateWaterMark());

    // Nothing loaded: nothing to draw.
    CWaterMark none;
    // After the failed load the output settings below are complete, so the missing bitmap is what
    // stops CreateWaterMark.
    EXPECT_FALSE(none.LoadWaterMark(folder.Path("missing.bmp").c_str()));
    none.SetOutputColor(kColorRgb32);
    none.SetOutputWidth(64);
    none.SetOutputHeight(48);
    EXPECT_FALSE(none.CreateWaterMark());
}

TEST(CWaterMark, AnotherOutputFormatMakesTheImageAgain) {
    TestTempFolder folder;
    CWaterMark mark;
    ASSERT_TRUE(mark.LoadWaterMark(WriteMark(folder).c_str()));
    mark.SetOutputColor(kColorRgb32);
    mark.SetOutputWidth(68);
    mark.SetOutputHeight(48);
    ASSERT_TRUE(mark.CreateWaterMark());
    // The same format again keeps the image. A different one drops it, and the next Overlay makes
    // it anew.
    mark.SetOutputColor(kColorRgb32);
    EXPECT_TRUE(mark.HasImage());
    mark.SetOutputColor(kColorRgb565);
    EXPECT_FALSE(mark.HasImage());

    std::vector<WORD> frame(68 * 48, 0x0000);
    // The length is in bytes, two for each pixel: 68 x 48 x 2 = 6528.
    mark.Overlay(reinterpret_cast<BYTE*>(frame.data()), static_cast<LONG>(frame.size() * 2));
    ASSERT_TRUE(mark.HasImage());
    // Row 37, column 14 is the block's first pixel, as in the 32-bit test. Red fills the top 5
    // bits: 31 << 11 = 0xF800.
    EXPECT_EQ(0xF800, frame[37 * 68 + 14]); // red in 5-6-5
    EXPECT_EQ(0x0000, frame[37 * 68 + 11]); // left of the mark
}
