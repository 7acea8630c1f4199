/*
 * Tests the encoding of raw RGB frames as BMP, GIF and JPEG files in memory. TestFrame builds a
 * two-coloured frame with real row padding, MakeEncoder sets an encoder up for it, and EncodeFrame
 * runs it on a buffer of GetMaxSize() bytes with a guard area behind. Encode returns the number of
 * bytes written, or 0 when it refuses. BMP output is compared byte by byte, while GIF and JPEG
 * files are decoded again by the probe helpers and checked by pixel.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/bases/tests/ImageProbe.h"
#include "commonfilters/video/CFrameEncoder.h"

#include <cstring>
#include <vector>

namespace {

// Reads a little-endian value. The top byte is cast to DWORD first, so that the shift by 24 cannot
// run into the sign bit of an int.
DWORD ReadLong(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (DWORD(p[3]) << 24); }

// A frame of the encodable colours with its real row stride; the upper half
// is one colour, the lower half another, rows stored top-down.
struct TestFrame {
    EColorFormat color;
    short width, height;
    std::vector<BYTE> bytes;

    // The 0xEE fill remains in the row padding, so padding that is lost or read as pixels can be
    // noticed. The colour must be one GetLineSize knows, as the stride is 0 for others and the
    // buffer would be empty.
    TestFrame(EColorFormat c, short w, short h, COLORREF top, COLORREF bottom, bool topDown = true)
        : color(c), width(w), height(h), bytes(CFrameEncoder::GetLineSize(c, w) * h, 0xEE) {
        const DWORD stride = CFrameEncoder::GetLineSize(c, w);
        for (short y = 0; y < h; ++y) {
            const COLORREF rgb = y < h / 2 ? top : bottom;
            // With topDown false, picture row y goes to buffer row h - 1 - y, so the picture is
            // the same and just the storage is turned over.
            BYTE* row = &bytes[(topDown ? y : h - 1 - y) * stride];
            for (short x = 0; x < w; ++x) {
                const BYTE r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
                if (c == kColorRgb555) {
                    // Keeps the top five bits of each component: pure red becomes 31 << 10 =
                    // 0x7C00, stored as 00 7C, and pure blue becomes 0x001F.
                    const WORD p = WORD(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
                    row[2 * x] = BYTE(p);
                    row[2 * x + 1] = BYTE(p >> 8);
                } else {
                    const int size = c == kColorRgb24 ? 3 : 4;
                    row[size * x] = b;
                    row[size * x + 1] = g;
                    row[size * x + 2] = r;
                    if (size == 4)
                        row[size * x + 3] = 0;
                }
            }
        }
    }
};

// Encodes into a buffer of exactly GetMaxSize() bytes followed by a guard area.
struct Encoded {
    std::vector<BYTE> bytes;
    int size = 0;
    bool guardIntact = true;
};

const size_t kGuard = 4096;

// An inputSize below zero stands for the whole frame. Other values let a test claim fewer bytes
// than the frame has.
Encoded EncodeFrame(CFrameEncoder& encoder, const TestFrame& frame, int inputSize = -1) {
    Encoded result;
    const DWORD max = encoder.GetMaxSize();
    result.bytes.assign(max + kGuard, 0xA5);
    result.size = encoder.Encode(frame.bytes.data(), inputSize < 0 ? int(frame.bytes.size()) : inputSize,
                                 result.bytes.data());
    // The guard is filled with 0xA5, so a changed byte after the first max ones means the encoder
    // wrote more than it had announced.
    for (size_t i = max; i < result.bytes.size(); ++i)
        result.guardIntact = result.guardIntact && result.bytes[i] == 0xA5;
    // Cuts off the unused rest and the guard. After a refusal the vector is empty, so tests check
    // the size before they read from it.
    result.bytes.resize(result.size > 0 ? result.size : 0);
    return result;
}

// The output size equals the frame size, so pixel positions in the encoded picture match those of
// the frame.
CFrameEncoder MakeEncoder(int type, const TestFrame& frame, bool topDown = true) {
    CFrameEncoder encoder;
    encoder.SetImageType(type);
    encoder.SetFormat(frame.color, frame.width, frame.height);
    encoder.SetOutputWidth(frame.width);
    encoder.SetOutputHeight(frame.height);
    encoder.SetTopDown(topDown);
    return encoder;
}

void ExpectNear(COLORREF expected, const uint8_t* rgb, int tolerance, const char* where) {
    EXPECT_NEAR(GetRValue(expected), rgb[0], tolerance) << where;
    EXPECT_NEAR(GetGValue(expected), rgb[1], tolerance) << where;
    EXPECT_NEAR(GetBValue(expected), rgb[2], tolerance) << where;
}

const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

} // namespace

TEST(CFrameEncoder, DefaultsAndQualityClamp) {
    CFrameEncoder encoder;
    EXPECT_EQ(CFrameEncoder::kImageBmp, encoder.GetImageType());
    EXPECT_EQ(100, encoder.GetQuality());
    EXPECT_TRUE(encoder.GetTopDown());
    encoder.SetQuality(150);
    EXPECT_EQ(100, encoder.GetQuality());
    encoder.SetQuality(37);
    EXPECT_EQ(37, encoder.GetQuality());
}

// Rows are rounded up to a multiple of 4 bytes: three RGB24 pixels need 9 bytes and take 12, three
// RGB555 pixels need 6 and take 8. Colours the encoder does not handle have 0 for both values.
TEST(CFrameEncoder, LineSizeIsThePaddedStride) {
    const struct {
        EColorFormat color;
        short width;
        DWORD lineSize;
        WORD bits;
    } cases[] = {
        {kColorRgb555, 1, 4, 16},    {kColorRgb555, 2, 4, 16},    {kColorRgb555, 3, 8, 16},
        {kColorRgb24, 1, 4, 24},     {kColorRgb24, 2, 8, 24},     {kColorRgb24, 3, 12, 24},
        {kColorRgb24, 4, 12, 24},    {kColorRgb24, 320, 960, 24}, {kColorArgb32, 3, 12, 32},
        {kColorRgb32, 120, 480, 32}, {kColorYuy2, 16, 0, 0},      {kColorRgb565, 16, 0, 0},
        {kColorUnknown, 16, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.lineSize, CFrameEncoder::GetLineSize(c.color, c.width)) << c.color << " " << c.width;
        EXPECT_EQ(c.bits, CFrameEncoder::GetBitsPerPixel(c.color)) << c.color;
    }
    // A negative width gives 0 and does not wrap round to a huge unsigned size.
    EXPECT_EQ(0u, CFrameEncoder::GetLineSize(kColorRgb32, -5));
}

TEST(CFrameEncoder, MaxSizeFollowsTheFrameOrTheOutputSize) {
    CFrameEncoder encoder;
    encoder.SetOutputWidth(100);
    encoder.SetOutputHeight(10);
    encoder.SetFormat(kColorRgb24, 0, 0);
    // The 54 bytes are the BMP file header of 14 and the info header of 40. With 100x10 in RGB24
    // the total is 3054.
    EXPECT_EQ(300u * 10 + 54, encoder.GetMaxSize()); // no frame yet: the output size
    encoder.SetFormat(kColorRgb24, 320, 240);
    // From here on the frame counts and the output size of 100x10 no longer does. The 3x2 frame
    // below is measured with padded rows, 12 * 2 + 54 = 78.
    EXPECT_EQ(320u * 3 * 240 + 54, encoder.GetMaxSize());
    encoder.SetFormat(kColorRgb24, 3, 2);
    EXPECT_EQ(12u * 2 + 54, encoder.GetMaxSize());
}

TEST(CFrameEncoder, BmpOfATinyRgb32Frame) {
    TestFrame frame(kColorRgb32, 2, 2, kRed, kBlue);
    for (bool topDown : {true, false}) {
        CFrameEncoder encoder = MakeEncoder(CFrameEncoder::kImageBmp, frame, topDown);
        Encoded bmp = EncodeFrame(encoder, frame);
        // Two rows of 8 bytes are 16, and with the 54 header bytes that makes 70.
        ASSERT_EQ(70, bmp.size);
        EXPECT_TRUE(bmp.guardIntact);
        const BYTE* b = bmp.bytes.data();
        EXPECT_EQ('B', b[0]);
        EXPECT_EQ('M', b[1]);
        // The offsets from here on follow the BMP headers: file size at 2, start of the pixels at
        // 10, info header size at 14, width at 18, height at 22, planes at 26, bits at 28,
        // compression at 30 and image size at 34.
        EXPECT_EQ(70u, ReadLong(b + 2));
        EXPECT_EQ(0u, ReadLong(b + 6));
        EXPECT_EQ(54u, ReadLong(b + 10));
        EXPECT_EQ(40u, ReadLong(b + 14));
        EXPECT_EQ(2u, ReadLong(b + 18));
        // A negative height marks rows stored top-down. The row order is stated here alone: the
        // pixels are copied unchanged in both cases, as the memcmp below shows.
        EXPECT_EQ(topDown ? DWORD(-2) : 2u, ReadLong(b + 22));
        EXPECT_EQ(1, b[26]);
        EXPECT_EQ(32, b[28]);
        EXPECT_EQ(0u, ReadLong(b + 30));
        EXPECT_EQ(16u, ReadLong(b + 34));
        EXPECT_EQ(0, memcmp(b + 54, frame.bytes.data(), 16));
    }
}

TEST(CFrameEncoder, ChangingTheRowOrderRewritesTheBmpHeight) {
    TestFrame frame(kColorRgb24, 4, 2, kRed, kBlue);
    CFrameEncoder encoder = MakeEncoder(CFrameEncoder::kImageBmp, frame, true);
    // Both files come from the same encoder, so the height has to follow the setting at the time
    // of each call: -2 first, then 2.
    EXPECT_EQ(DWORD(-2), ReadLong(EncodeFrame(encoder, frame).bytes.data() + 22));
    encoder.SetTopDown(false);
    EXPECT_EQ(2u, ReadLong(EncodeFrame(encoder, frame).bytes.data() + 22));
}

TEST(CFrameEncoder, BmpOfPaddedRowsKeepsTheWholeStride) {
    // RGB24 rows of 3 pixels take 12 bytes, not 9 or 10: the file must hold them all.
    for (EColorFormat color : {kColorRgb24, kColorRgb555}) {
        TestFrame frame(color, 3, 5, kRed, kBlue);
        CFrameEncoder encoder = MakeEncoder(CFrameEncoder::kImageBmp, frame);
        Encoded bmp = EncodeFrame(encoder, frame);
        const DWORD stride = CFrameEncoder::GetLineSize(color, 3);
        // 12 * 5 + 54 = 114 bytes for RGB24 and 8 * 5 + 54 = 94 for RGB555.
        ASSERT_EQ(int(stride * 5 + 54), bmp.size) << color;
        EXPECT_TRUE(bmp.guardIntact);
        EXPECT_EQ(stride * 5, ReadLong(bmp.bytes.data() + 34));
        // The comparison includes the 0xEE padding bytes, so the rows must be copied with their
        // full stride.
        EXPECT_EQ(0, memcmp(bmp.bytes.data() + 54, frame.bytes.data(), frame.bytes.size()));
    }
}

TEST(CFrameEncoder, RefusesWhatItCannotEncode) {
    TestFrame frame(kColorRgb32, 8, 8, kRed, kBlue);
    // 1003 is not an image type the encoder knows, and the answer is 0 bytes.
    CFrameEncoder unknown = MakeEncoder(1003, frame);
    EXPECT_EQ(0, EncodeFrame(unknown, frame).size);

    // A frame shorter than its rows is not read past its end.
    for (int type : {CFrameEncoder::kImageBmp, CFrameEncoder::kImageGif, CFrameEncoder::kImageJpeg}) {
        // One byte less than stride * height is enough for a refusal in all three formats.
        CFrameEncoder encoder = MakeEncoder(type, frame);
        EXPECT_EQ(0, EncodeFrame(encoder, frame, int(frame.bytes.size()) - 1).size) << type;
    }

    CFrameEncoder yuv;
    yuv.SetFormat(kColorYuy2, 8, 8);
    // The extra 64 bytes give Encode a real buffer whatever GetMaxSize says for a colour without a
    // line size.
    std::vector<BYTE> out(yuv.GetMaxSize() + 64);
    EXPECT_EQ(0, yuv.Encode(frame.bytes.data(), int(frame.bytes.size()), out.data()));
}

TEST(CFrameEncoder, EncodedFilesThatWouldNotFitAreRefused) {
    // A JPEG of a 4x4 frame is longer than the frame's bitmap: nothing may be written past the buffer.
    TestFrame frame(kColorRgb32, 4, 4, kRed, kBlue);
    CFrameEncoder encoder = MakeEncoder(CFrameEncoder::kImageJpeg, frame);
    Encoded jpeg = EncodeFrame(encoder, frame);
    // The buffer holds 4 * 4 * 4 + 54 = 118 bytes, less than the tables of a JPEG file need, so
    // the encoder gives up and returns 0.
    EXPECT_EQ(0, jpeg.size);
    EXPECT_TRUE(jpeg.guardIntact);
}

TEST(CFrameEncoder, JpegShowsThePictureTheRightWayUp) {
    // Some widths are chosen for their padding: 66 RGB24 pixels take 198 bytes in a row of 200,
    // and 65 RGB555 pixels take 130 in a row of 132. A wrong stride would shear the picture.
    const struct {
        EColorFormat color;
        short width;
        bool topDown;
    } cases[] = {{kColorRgb32, 64, true}, {kColorRgb32, 64, false}, {kColorArgb32, 48, true},
                 {kColorRgb24, 66, true}, {kColorRgb24, 66, false}, {kColorRgb555, 65, true}};
    for (const auto& c : cases) {
        TestFrame frame(c.color, c.width, 32, kRed, kBlue, c.topDown);
        CFrameEncoder encoder = MakeEncoder(CFrameEncoder::kImageJpeg, frame, c.topDown);
        Encoded jpeg = EncodeFrame(encoder, frame);
        ASSERT_GT(jpeg.size, 0) << c.color << " " << c.width;
        EXPECT_TRUE(jpeg.guardIntact);
        ProbedImage image;
        ASSERT_TRUE(ProbeJpeg(jpeg.bytes.data(), jpeg.bytes.size(), image));
        EXPECT_EQ(unsigned(c.width), image.width);
        EXPECT_EQ(32u, image.height);
        EXPECT_TRUE(image.baseline);
        EXPECT_EQ(3, image.components);
        // Every row is read at its real stride, so the last column is as clean as the first.
        for (unsigned x : {0u, image.width / 2, image.width - 1}) {
            // Rows 4 and 28 lie well inside the two halves, away from the colour change at row 16.
            // The tolerance of 24 allows for the losses of JPEG.
            ExpectNear(kRed, image.Pixel(x, 4), 24, "top");
            ExpectNear(kBlue, image.Pixel(x, 28), 24, "bottom");
        }
    }
}

TEST(CFrameEncoder, JpegQualityChangesTheSize) {
    TestFrame frame(kColorRgb32, 64, 64, kRed, kBlue);
    // A frame of two flat colours compresses to very little at any quality. The pattern in the
    // green bytes gives the quality setting something to act on.
    for (short y = 0; y < 64; ++y)
        for (short x = 0; x < 64; ++x)
            frame.bytes[(y * 64 + x) * 4 + 1] = BYTE((x * 37 + y * 11) & 0xFF); // some detail
    CFrameEncoder encoder = MakeEncoder(CFrameEncoder::kImageJpeg, frame);
    encoder.SetQuality(100);
    const int best = EncodeFrame(encoder, frame).size;
    encoder.SetQuality(10);
    const int worst = EncodeFrame(encoder, frame).size;
    // A refusal returns 0, which would also be smaller than best, so it is ruled out first.
    EXPECT_GT(worst, 0);
    EXPECT_GT(best, worst);
}

TEST(CFrameEncoder, GifPaletteFollowsTheQuality) {
    // A frame of many colours: a horizontal red ramp over a vertical green ramp.
    TestFrame frame(kColorRgb32, 64, 64, 0, 0);
    // The ramps give 64 * 64 = 4096 different colours, far more than a GIF table can hold. The
    // table size is therefore set by the quality and not by the picture.
    for (short y = 0; y < 64; ++y)
        for (short x = 0; x < 64; ++x) {
            BYTE* p = &frame.bytes[(y * 64 + x) * 4];
            p[2] = BYTE(x * 4);
            p[1] = BYTE(y * 4);
        }
    const struct {
        BYTE quality;
        // Quality 0 leaves a table of 2 colours and quality 100 the full 256.
        int tableSize;
    } cases[] = {{0, 2}, {100, 256}};
    for (const auto& c : cases) {
        CFrameEncoder encoder = MakeEncoder(CFrameEncoder::kImageGif, frame);
        encoder.SetQuality(c.quality);
        Encoded gif = EncodeFrame(encoder, frame);
        ASSERT_GT(gif.size, 0) << int(c.quality);
        EXPECT_TRUE(gif.guardIntact);
        EXPECT_EQ(0, memcmp(gif.bytes.data(), "GIF", 3));
        ProbedImage image;
        ASSERT_TRUE(ProbeGif(gif.bytes.data(), gif.bytes.size(), image));
        EXPECT_EQ(64u, image.width);
        EXPECT_EQ(64u, image.height);
        EXPECT_EQ(c.tableSize, image.colorTableSize) << int(c.quality);
    }
}

TEST(CFrameEncoder, GifShowsThePictureTheRightWayUp) {
    for (bool topDown : {true, false}) {
        // Seven RGB24 pixels take 21 bytes in a row of 24, so this frame has padding too.
        TestFrame frame(kColorRgb24, 7, 6, kRed, kBlue, topDown);
        CFrameEncoder encoder = MakeEncoder(CFrameEncoder::kImageGif, frame, topDown);
        Encoded gif = EncodeFrame(encoder, frame);
        ASSERT_GT(gif.size, 0);
        EXPECT_TRUE(gif.guardIntact);
        ProbedImage image;
        ASSERT_TRUE(ProbeGif(gif.bytes.data(), gif.bytes.size(), image));
        for (unsigned x : {0u, 6u}) {
            // The tolerance is 0: GIF compression is lossless and two colours fit the table, so
            // the outermost pixels must match exactly.
            ExpectNear(kRed, image.Pixel(x, 0), 0, "top");
            ExpectNear(kBlue, image.Pixel(x, 5), 0, "bottom");
        }
    }
}
