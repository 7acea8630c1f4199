/*
 * Covers two separate subjects. A CWaterMarkMask turns a bitmap into one byte per pixel, 0 for the
 * mask colour and 1 for visible, and a CVideoConverter given that mask leaves the hidden pixels of
 * the video alone. On the audio side, CAudioIndicator reduces a block of samples to one mean
 * magnitude, and CAudioLevelRenderer queues blocks with their times through AddAudio and hands
 * them out in order, one bar picture for each successful GetPicture.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/video/CAudioLevelRenderer.h"
#include "basicutils/video/CVideoConverter.h"
#include "basicutils/video/CWaterMarkMask.h"
#include "basicutils/video/UColorSpace.h"

#include <cstring>
#include <vector>

TEST(CWaterMarkMask, MarksPixelsAwayFromTheMaskColour) {
    // A 24-bit 3 x 2 bitmap, bottom-up: memory row 0 is the picture's last row.
    const BYTE bottomUp[2 * 12] = {255, 0, 0,   245, 5,   10,  0,   0, 0, 0, 0, 0, //
                                   0,   0, 255, 255, 255, 255, 239, 0, 0, 0, 0, 0};
    // The same picture with its two rows swapped. With the matching direction flag both layouts
    // have to give the same mask, stored from the top row down.
    const BYTE topDown[2 * 12] = {0,   0, 255, 255, 255, 255, 239, 0, 0, 0, 0, 0, //
                                  255, 0, 0,   245, 5,   10,  0,   0, 0, 0, 0, 0};
    CWaterMarkMask a, b;
    EXPECT_FALSE(a.IsValid());
    ASSERT_TRUE(a.ProcessMask(bottomUp, kColorRgb24, 3, 2, false));
    ASSERT_TRUE(b.ProcessMask(topDown, kColorRgb24, 3, 2, true));
    EXPECT_TRUE(a.IsValid());
    // Bytes are blue, green, red: (255, 0, 0) is pure blue; (245, 5, 10) is within 15 of it.
    const BYTE expected[6] = {1, 1, 1, 0, 0, 1};
    // The blue 239 in the top row is 16 away from 255 and so just misses the tolerance: that pixel
    // counts as visible.
    EXPECT_EQ(0, std::memcmp(expected, a.GetMask(), 6));
    EXPECT_EQ(0, std::memcmp(expected, b.GetMask(), 6));
}

TEST(CWaterMarkMask, SixteenBitKeysAndRefusedFormats) {
    const WORD px[2] = {62, 31};
    BYTE bits[4];
    std::memcpy(bits, px, 4);
    CWaterMarkMask m;
    ASSERT_TRUE(m.ProcessMask(bits, kColorRgb555, 2, 1, true));
    EXPECT_EQ(0, m.GetMask()[0]);
    EXPECT_EQ(1, m.GetMask()[1]);
    ASSERT_TRUE(m.ProcessMask(bits, kColorRgb565, 2, 1, true));
    EXPECT_EQ(1, m.GetMask()[0]);
    EXPECT_EQ(0, m.GetMask()[1]);
    // A refused format leaves the previous mask in place, down to the same buffer address.
    const BYTE* kept = m.GetMask();
    EXPECT_FALSE(m.ProcessMask(bits, kColorRgb8, 2, 1, true));
    EXPECT_FALSE(m.ProcessMask(bits, kColorI420, 2, 1, true));
    EXPECT_EQ(kept, m.GetMask());
    CWaterMarkMask copy(m);
    // The copy owns a buffer of its own with equal contents.
    EXPECT_NE(m.GetMask(), copy.GetMask());
    EXPECT_EQ(0, copy.GetMask()[1]);
}

TEST(CWaterMarkMask, ConverterWritesOnlyTheVisiblePixels) {
    // Xbgr32 watermark: bytes unused, blue, green, red.
    const BYTE mark[2 * 4] = {0, 255, 0, 0, 0, 10, 200, 30};
    CWaterMarkMask m;
    ASSERT_TRUE(m.ProcessMask(mark, kColorXbgr32, 2, 1, true));
    CVideoConverter conv;
    conv.SetInputFormat(kColorXbgr32, 2, 1);
    conv.SetOutputFormat(kColorXbgr32, 2, 1);
    conv.SetMask(m.GetMask());
    BYTE video[8] = {9, 9, 9, 9, 8, 8, 8, 8};
    // The watermark is the input and the video frame the output. Pixel 0 is pure blue and
    // therefore hidden, so its four 9s stay. Pixel 1 gets its three colour bytes, while its unused
    // byte keeps the 8.
    ASSERT_TRUE(conv.Convert(const_cast<BYTE*>(mark), video, 0));
    const BYTE expected[8] = {9, 9, 9, 9, 8, 10, 200, 30};
    EXPECT_EQ(0, std::memcmp(expected, video, 8));
}

TEST(CAudioIndicator, MeanMagnitudeOfEvery128thFrame) {
    std::vector<BYTE> block(1000 * 4, 0);
    long long sum = 0;
    for (int f = 0; f < 1000; ++f) {
        // The right channel is a constant that would shift the mean if it were counted.
        const SHORT left = static_cast<SHORT>((f % 2 ? -1 : 1) * (f * 13 % 30000)), right = 12345;
        std::memcpy(&block[4 * f], &left, 2);
        std::memcpy(&block[4 * f + 2], &right, 2);
        if (f % 128 == 0)
            sum += left < 0 ? -left : left;
    }
    CAudioIndicator a;
    // Frames 0, 128 and so on up to 896 are sampled, eight in all. Their left samples are 13 * f,
    // which sum to 46592 and average 5824.
    EXPECT_EQ(sum / 8, a.Process(block.data(), static_cast<DWORD>(block.size())));
    // Three bytes are less than one 4-byte stereo frame, so there is nothing to average.
    EXPECT_EQ(0, a.Process(block.data(), 3));
    // Twelve bits are rounded up to whole bytes.
    a.SetBitsPerSample(12);
    EXPECT_EQ(2, a.GetBytesPerSample());
    a.SetBitsPerSample(8);
    a.SetChannelCount(1);
    std::vector<BYTE> silence(300, 128);
    EXPECT_EQ(32768, a.Process(silence.data(), 300));
    a.SetBitsPerSample(0);
    EXPECT_EQ(0, a.Process(silence.data(), 300));
    a.SetBitsPerSample(24);
    EXPECT_EQ(3, a.GetBytesPerSample());
    // A 24-bit sample has a size of 3 bytes, yet Process yields 0 at that depth.
    EXPECT_EQ(0, a.Process(silence.data(), 300));
}

TEST(CAudioLevelRenderer, BarsLightRowsUpToTheLevel) {
    // A level lights the rows from the bottom of the picture up to magnitude / 128. For 12800 that
    // is 100: rows 155 to 255 top-down, or 0 to 100 bottom-up. Silence still lights one row, and
    // -32768 fills the bar without running past its 256 rows.
    const struct {
        bool topDown;
        SHORT sample;
        int litFirst, litLast;
    } cases[] = {
        {true, 0, 255, 255},         {false, 0, 0, 0},           {true, 32767, 0, 255},
        {true, 128 * 100, 155, 255}, {false, 128 * 100, 0, 100}, {true, -32768, 0, 255},
    };
    for (const auto& c : cases) {
        CAudioLevelRenderer r;
        r.SetTopDown(c.topDown);
        EXPECT_EQ(4096u, r.GetImageSize());
        std::vector<BYTE> block(4 * 256);
        for (int f = 0; f < 256; ++f)
            std::memcpy(&block[4 * f], &c.sample, 2);
        r.AddAudio(block.data(), static_cast<DWORD>(block.size()), 10.0, 10.5);
        r.AddAudio(block.data(), static_cast<DWORD>(block.size()), 10.5, 11.0);
        std::vector<BYTE> picture(r.GetImageSize(), 0xAA);
        double start, end;
        ASSERT_TRUE(r.GetPicture(picture.data(), start, end));
        // Times count from the start of the first block, so 10.0 to 10.5 comes back as 0.0 to 0.5.
        EXPECT_EQ(0.0, start);
        EXPECT_EQ(0.5, end);
        for (int row = 0; row < 256; ++row) {
            const BYTE* p = &picture[row * 16];
            const bool lit = row >= c.litFirst && row <= c.litLast;
            // Red grows towards the top of the picture and green towards the bottom, whichever way
            // the rows are stored.
            const BYTE red = static_cast<BYTE>(c.topDown ? 255 - row : row);
            const BYTE green = static_cast<BYTE>(c.topDown ? row : 255 - row);
            ASSERT_EQ(lit ? red : 0, p[2]) << c.sample << " row " << row;
            ASSERT_EQ(lit ? green : 0, p[1]) << c.sample << " row " << row;
            ASSERT_EQ(0, p[0] | p[3]);
        }
        ASSERT_TRUE(r.GetPicture(picture.data(), start, end));
        EXPECT_EQ(0.5, start);
        // Each successful call uses up one record, so after two blocks the third call finds none.
        EXPECT_FALSE(r.GetPicture(picture.data(), start, end));
    }
}

TEST(CAudioLevelRenderer, SixteenBitBarsAndClear) {
    CAudioLevelRenderer r;
    r.SetColor(kColorRgb565);
    r.SetWidth(2);
    EXPECT_EQ(2u * 2 * 256, r.GetImageSize());
    const SHORT loud = 32767;
    BYTE block[4];
    std::memcpy(block, &loud, 2);
    std::memcpy(block + 2, &loud, 2);
    r.AddAudio(block, 4, 0, 1);
    std::vector<BYTE> picture(r.GetImageSize());
    double s, e;
    ASSERT_TRUE(r.GetPicture(picture.data(), s, e));
    WORD first;
    std::memcpy(&first, picture.data(), 2);
    // Without SetTopDown the first row in memory is the top one, which is pure red at full level.
    EXPECT_EQ(UColorSpace::MakeRgb565(255, 0, 0), first);
    r.AddAudio(block, 4, 1, 2);
    CAudioLevelRenderer copy(r);
    r.Clear();
    EXPECT_EQ(0, r.GetRecordCount());
    EXPECT_EQ(1, copy.GetRecordCount());
    ASSERT_TRUE(copy.GetPicture(picture.data(), s, e));
    // The copy keeps the waiting record and also the time base of the first block: the second
    // block still starts at 1.0, not at 0.
    EXPECT_EQ(1.0, s);
}
