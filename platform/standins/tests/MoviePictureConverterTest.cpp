/*
 * Compares PictureConverter, which may split a picture into bands over several threads, with a
 * single libswscale pass that has the same brightness adjustment; the two must agree byte for
 * byte. Other tests check grey levels against the exact formula, refusal of bad arguments, and
 * thread counts under different CPU affinities. Source frames are synthetic 4:2:0 pictures.
 */
#include "platform/gtest/WineGTest.h"

#include "platform/standins/MoviePictureConverter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
}

#include <algorithm>
#include <cmath>
#include <vector>

using movietoolbox::PictureConverter;

namespace {

// A 4:2:0 picture with detail in every row, so a misplaced band shows.
AVFrame* MakePicture(int width, int height) {
    AVFrame* f = av_frame_alloc();
    f->width = width;
    f->height = height;
    f->format = AV_PIX_FMT_YUV420P;
    // av_frame_free also sets f to null, so the loop below is skipped and the caller receives
    // null.
    if (av_frame_get_buffer(f, 0) < 0)
        av_frame_free(&f);
    for (int p = 0; f && p < 3; ++p) {
        // Chroma planes are half size, rounded up: 405 rows of luma have 203 of chroma.
        const int w = p ? (width + 1) / 2 : width, h = p ? (height + 1) / 2 : height;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                f->data[p][y * f->linesize[p] + x] = uint8_t((x * 7 + y * 13 + p * 61 + (x ^ y)) & 0xFF);
    }
    return f;
}

// One pass of libswscale over the whole picture, rounding as the converter does.
std::vector<uint8_t> OnePass(const AVFrame* f, int width, int height, AVPixelFormat format, int rowBytes) {
    std::vector<uint8_t> out(size_t(rowBytes) * height, 0);
    SwsContext* c = sws_getContext(f->width, f->height, AVPixelFormat(f->format), width, height, format,
                                   SWS_BICUBIC, nullptr, nullptr, nullptr);
    int *inverse, *table, sourceRange, range, brightness, contrast, saturation;
    // The context's own colour settings are read first, so that only the brightness differs when
    // they are put back.
    sws_getColorspaceDetails(c, &inverse, &sourceRange, &table, &range, &brightness, &contrast, &saturation);
    sws_setColorspaceDetails(c, inverse, sourceRange, table, range,
                             brightness + movietoolbox::kRoundingBrightness, contrast, saturation);
    uint8_t* planes[4] = {out.data(), nullptr, nullptr, nullptr};
    int strides[4] = {rowBytes, 0, 0, 0};
    sws_scale(c, f->data, f->linesize, 0, f->height, planes, strides);
    sws_freeContext(c);
    return out;
}

} // namespace

TEST(PictureConverter, BandsGiveTheOnePassPicture) {
    const struct {
        int inWidth, inHeight, width, height;
        AVPixelFormat format;
        int bytes;
    } cases[] = {
        {1280, 720, 1280, 720, AV_PIX_FMT_BGRA, 4}, // the movie decoder's own size
        {720, 405, 720, 405, AV_PIX_FMT_BGR24, 3},  // an odd height, rows padded
        {640, 360, 320, 240, AV_PIX_FMT_BGR0, 4},   // scaled
        {176, 144, 176, 144, AV_PIX_FMT_RGB565LE, 2},
    };
    for (const auto& c : cases) {
        AVFrame* f = MakePicture(c.inWidth, c.inHeight);
        ASSERT_NE(nullptr, f);
        // Rows are rounded up to a multiple of 4 bytes; 720 pixels of 3 bytes give 2160, which
        // already is one.
        const int rowBytes = (c.width * c.bytes + 3) & ~3;
        std::vector<uint8_t> banded(size_t(rowBytes) * c.height, 0);
        PictureConverter converter;
        // Twice: the second conversion reuses the prepared context.
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_TRUE(converter.Convert(f, banded.data(), rowBytes, c.width, c.height, c.format))
                << c.inWidth << "x" << c.inHeight;
            // Compared as a bool, so a mismatch does not print whole pictures.
            EXPECT_TRUE(banded == OnePass(f, c.width, c.height, c.format, rowBytes))
                << c.inWidth << "x" << c.inHeight << " pass " << pass;
        }
        av_frame_free(&f);
    }
}

// A flat grey picture of the luma level.
AVFrame* MakeGrey(int width, int height, uint8_t luma) {
    // Chroma is set to 128, which means no colour. The halves are not rounded up here, so width
    // and height must be even for the whole picture to be grey.
    AVFrame* f = MakePicture(width, height);
    for (int p = 0; f && p < 3; ++p)
        for (int y = 0; y < (p ? height / 2 : height); ++y)
            std::fill_n(f->data[p] + y * f->linesize[p], p ? width / 2 : width, p ? 128 : luma);
    return f;
}

// Greys come out at the nearest RGB level, not the one below it, in every
// band; over all levels the pictures keep their brightness.
TEST(PictureConverter, RoundsGreysToTheNearestRgbLevel) {
    const struct {
        // Luma 74 gives 67.53 and so 68, where cutting off the fraction would give 67.
        uint8_t luma, rgb; // (luma - 16) * 255 / 219 rounded
    } cases[] = {{16, 0}, {20, 5}, {74, 68}, {126, 128}, {180, 191}, {235, 255}};
    const int width = 1280, height = 720, rowBytes = width * 4;
    std::vector<uint8_t> out(size_t(rowBytes) * height);
    PictureConverter converter;
    for (const auto& c : cases) {
        AVFrame* f = MakeGrey(width, height, c.luma);
        ASSERT_TRUE(converter.Convert(f, out.data(), rowBytes, width, height, AV_PIX_FMT_BGRA));
        // The first, middle and last pixels, so bands at the top and the bottom are both looked
        // at; byte 1 of each is green.
        for (size_t at : {size_t(0), out.size() / 2, out.size() - 4})
            EXPECT_EQ(int(c.rgb), int(out[at + 1])) << "luma " << int(c.luma) << " at byte " << at;
        av_frame_free(&f);
    }
    double error = 0;
    for (int luma = 16; luma <= 235; ++luma) {
        AVFrame* f = MakeGrey(64, 48, uint8_t(luma));
        ASSERT_TRUE(converter.Convert(f, out.data(), 64 * 4, 64, 48, AV_PIX_FMT_BGRA));
        // The error keeps its sign, so rounding up and down cancels over the 220 levels and only a
        // steady shift remains. Always rounding down would leave an average near -0.5.
        error += out[1] - (luma - 16) * 255.0 / 219;
        av_frame_free(&f);
    }
    EXPECT_LT(std::abs(error / 220), 0.15);
}

TEST(PictureConverter, RefusesWhatItCannotConvert) {
    PictureConverter converter;
    std::vector<uint8_t> out(64 * 48 * 4);
    EXPECT_FALSE(converter.Convert(nullptr, out.data(), 64 * 4, 64, 48, AV_PIX_FMT_BGRA));
    AVFrame* f = MakePicture(64, 48);
    EXPECT_FALSE(converter.Convert(f, nullptr, 64 * 4, 64, 48, AV_PIX_FMT_BGRA));
    EXPECT_FALSE(converter.Convert(f, out.data(), 64 * 4, 64, 48, AV_PIX_FMT_NONE));
    av_frame_free(&f);
}

// The threads FFmpeg's H.264 decoder takes when left to choose them itself.
int ThreadsFfmpegTakes() {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!context)
        return -1;
    // Zero asks FFmpeg to choose; once the codec is open, the field holds the number chosen.
    context->thread_count = 0;
    const int threads = avcodec_open2(context, codec, nullptr) >= 0 ? context->thread_count : -1;
    avcodec_free_context(&context);
    return threads;
}

// The threads follow the CPUs the process may use, not the machine's: the
// decoder's as many as FFmpeg takes by itself on them, the converter's second
// band only with CPUs to spare.
TEST(PictureConverter, WorkerThreadsFollowTheProcessAffinity) {
    DWORD_PTR process = 0, system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
    int all = 0;
    // Each turn clears the lowest set bit, so the loop runs once for each CPU allowed.
    for (DWORD_PTR rest = process; rest; rest &= rest - 1)
        ++all;
    const struct {
        int cpus, decoder;
    } cases[] = {{1, 1},
                 {2, 3},
                 {3, 4},
                 {4, 5},
                 {int(movietoolbox::kBandedCpus), movietoolbox::kBandedCpus + 1},
                 {15, 16},
                 {16, 16},
                 {all, all > 1 ? (std::min)(all + 1, int(movietoolbox::kMaxAutoThreads)) : 1}};
    for (const auto& c : cases) {
        // A machine with fewer CPUs than the row needs cannot test it.
        if (c.cpus > all)
            continue;
        DWORD_PTR mask = 0;
        int bits = 0;
        // Takes the lowest CPUs allowed, one bit at a time: from 0110 the first turn adds 0010 and
        // the second 0100. Using only bits of the process mask keeps the new mask valid.
        for (DWORD_PTR rest = process; rest && bits < c.cpus; rest &= rest - 1, ++bits)
            mask |= rest & ~(rest - 1);
        ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), mask));
        EXPECT_EQ(c.cpus, movietoolbox::ProcessCpus());
        EXPECT_EQ(c.decoder, movietoolbox::WorkerThreads()) << c.cpus << " CPUs";
        // Asks FFmpeg under the same mask, so the table and the library's own choice must agree.
        EXPECT_EQ(ThreadsFfmpegTakes(), movietoolbox::WorkerThreads()) << c.cpus << " CPUs";
        EXPECT_EQ(c.cpus >= movietoolbox::kBandedCpus ? int(movietoolbox::kConverterThreads) : 1,
                  movietoolbox::ConverterThreads())
            << c.cpus << " CPUs";
    }
    // The affinity belongs to the whole process, so it is put back for the tests that follow.
    ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), process));
}
