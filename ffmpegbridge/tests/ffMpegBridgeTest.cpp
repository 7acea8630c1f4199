/*
 * Tests the built library by loading it and looking up its functions by name, with the header
 * supplying only types and names. The module is loaded once for the suite, and each test fetches
 * the functions it needs through QV_GET. The cases cover the exports, unchanged results and
 * errors, and the mapping of Windows paths.
 */
#include "platform/gtest/WineGTest.h"

#include "ffmpegbridge/ffMpegBridge.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The bridge as its users see it: loaded by name, functions resolved by name.
class Bridge : public ::testing::Test {
protected:
    // A failed load is not reported here; SetUp fails each test before it can use the null module.
    static void SetUpTestSuite() { sModule = LoadLibraryA("ffmpegbridge.dll"); }
    static void TearDownTestSuite() {
        if (sModule)
            FreeLibrary(sModule);
        sModule = nullptr;
    }
    void SetUp() override { ASSERT_NE(nullptr, sModule); }

    // Gives null for a name that is not exported. The pointers are valid only until
    // TearDownTestSuite frees the library.
    template <typename Fn> static Fn Get(const char* name) {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(sModule, name)));
    }

    static HMODULE sModule;
};
HMODULE Bridge::sModule = nullptr;

// The type and the looked-up name come from the same token, so they cannot drift apart.
#define QV_GET(name) Get<decltype(&ff_##name)>("ff_" #name)

std::string TempPath(const char* name) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    // GetTempPathA ends its result with a backslash, so the name can follow directly.
    return std::string(folder) + name;
}

} // namespace

TEST_F(Bridge, ExportsEveryFunctionByName) {
#define QV_NAME(result, name, params, args, missing) "ff_" #name,
    const char* names[] = {QV_FF_BRIDGE_FUNCTIONS(QV_NAME) QV_FF_ADAPTED_FUNCTIONS(QV_NAME)};
#undef QV_NAME
    for (const char* name : names)
        EXPECT_NE(nullptr, GetProcAddress(sModule, name)) << name;
    // A name outside the lists must give null, which shows that the loop above can fail.
    EXPECT_EQ(nullptr, GetProcAddress(sModule, "ff_av_register_all"));
}

TEST_F(Bridge, ArithmeticPassesThroughUnchanged) {
    auto rescale = QV_GET(av_rescale_q);
    auto reduce = QV_GET(av_reduce);
    auto d2q = QV_GET(av_d2q);

    // In the first row, 1 * 1001/30000 * 90000 = 3003. In the last, three thirds of a second are
    // two halves.
    const struct {
        int64_t a;
        AVRational from, to;
        int64_t expected;
    } rescales[] = {{1, {1001, 30000}, {1, 90000}, 3003},
                    {48000, {1, 48000}, {1, 1000}, 1000},
                    {-1024, {1, 24000}, {1, 24000}, -1024},
                    {3, {1, 3}, {1, 2}, 2}};
    for (const auto& c : rescales)
        EXPECT_EQ(c.expected, rescale(c.a, c.from, c.to)) << c.a;

    // A result of 1 means the fraction is exact: 3003/90000 divided by 3 is 1001/30000.
    const struct {
        int64_t num, den, max;
        int expectedNum, expectedDen, exact;
    } reductions[] = {
        {3003, 90000, 65535, 1001, 30000, 1}, {3600, 90000, 65535, 1, 25, 1}, {90000, 90000, 65535, 1, 1, 1}};
    for (const auto& c : reductions) {
        int num = 0, den = 0;
        EXPECT_EQ(c.exact, reduce(&num, &den, c.num, c.den, c.max)) << c.num;
        EXPECT_EQ(c.expectedNum, num) << c.num;
        EXPECT_EQ(c.expectedDen, den) << c.num;
    }

    int num = 0, den = 0;
    // 3001 and 90000 share no factor and 90000 exceeds the limit, so the fraction is approximated
    // and the result is 0.
    EXPECT_EQ(0, reduce(&num, &den, 3001, 90000, 65535));
    EXPECT_LE(den, 65535);
    EXPECT_NEAR(3001.0 / 90000.0, double(num) / den, 1e-8);

    AVRational square = d2q(240.0 * (4.0 / 3.0) / 320.0, 255);
    EXPECT_EQ(1, square.num);
    EXPECT_EQ(1, square.den);
    // 240 * 16/9 / 320 is 1.333..., which comes back as 4/3.
    AVRational wide = d2q(240.0 * (16.0 / 9.0) / 320.0, 255);
    EXPECT_EQ(4, wide.num);
    EXPECT_EQ(3, wide.den);
}

TEST_F(Bridge, FailuresOfFFmpegComeBackUnchanged) {
    EXPECT_EQ(nullptr, QV_GET(av_guess_format)("no-such-format", nullptr, nullptr));
    EXPECT_NE(nullptr, QV_GET(av_guess_format)("psp", nullptr, nullptr));
    EXPECT_EQ(nullptr, QV_GET(avcodec_find_encoder)(AV_CODEC_ID_NONE));
    EXPECT_NE(nullptr, QV_GET(avcodec_find_encoder)(AV_CODEC_ID_MPEG4));

    AVFormatContext* context = nullptr;
    EXPECT_EQ(AVERROR(EINVAL),
              QV_GET(avformat_alloc_output_context2)(&context, nullptr, "no-such-format", "x.mp4"));
    EXPECT_EQ(nullptr, context);
    EXPECT_LT(QV_GET(av_image_get_buffer_size)(AV_PIX_FMT_YUV420P, 0, 240, 1), 0);
    // Three planes in 4:2:0: 320 * 240 * 3/2 = 115200 bytes.
    EXPECT_EQ(115200, QV_GET(av_image_get_buffer_size)(AV_PIX_FMT_YUV420P, 320, 240, 1));

    char text[128] = "";
    EXPECT_EQ(0, QV_GET(av_strerror)(AVERROR(ENOSPC), text, sizeof text));
    EXPECT_NE('\0', text[0]);
}

TEST_F(Bridge, OpensTheFileAWindowsPathNames) {
    auto open = QV_GET(avio_open);
    auto closep = QV_GET(avio_closep);
    std::string path = TempPath("qv bridge open.bin");
    // A leftover file would make the existence check below pass without the open having created
    // anything.
    DeleteFileA(path.c_str());

    AVIOContext* io = nullptr;
    ASSERT_EQ(0, open(&io, path.c_str(), AVIO_FLAG_WRITE));
    ASSERT_NE(nullptr, io);
    EXPECT_EQ(0, closep(&io));
    EXPECT_EQ(nullptr, io);

    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(0u, data.nFileSizeLow);
    DeleteFileA(path.c_str());
}

TEST_F(Bridge, RefusesNamesThatDoNotOpenAsFiles) {
    auto open = QV_GET(avio_open);
    // The empty name is refused before any mapping, and the web address must not reach FFmpeg's
    // network protocols.
    const char* names[] = {"", "Z:\\no such folder here\\x.mp4", "http://127.0.0.1:9/x.mp4"};
    for (const char* name : names) {
        AVIOContext* io = nullptr;
        EXPECT_LT(open(&io, name, AVIO_FLAG_WRITE), 0) << name;
        EXPECT_EQ(nullptr, io) << name;
    }
    EXPECT_LT(open(nullptr, "C:\\x.mp4", AVIO_FLAG_WRITE), 0);
}
