/*
 * Pins down the exact results of the small formatting, parsing, conversion and copying helpers,
 * above all how they round, pad and treat odd input. Each test builds its own inputs without a
 * fixture, and the table loops print the input of a failing case.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/UByteSwapper.h"
#include "basicutils/framework/UGuidUtils.h"
#include "basicutils/framework/UHexConverter.h"
#include "basicutils/framework/UMathUtils.h"
#include "basicutils/framework/UMemoryUtils.h"
#include "basicutils/framework/UStringUtils.h"
#include "basicutils/framework/UTimecodeUtils.h"

#include <cstring>
#include <vector>

TEST(UTimecodeUtils, FormatsTimes) {
    EXPECT_STREQ("01:02:05.50", UTimecodeUtils::Format(3725.5));
    // Hundredths are cut, not rounded: 0.999 must not turn into a full second.
    EXPECT_STREQ("00:00:00.99", UTimecodeUtils::Format(0.999));
    EXPECT_STREQ("01:02:05", UTimecodeUtils::FormatShort(3725.5));
    // Hours neither wrap at 24 nor stop at two digits: 360000 / 3600 is 100.
    EXPECT_STREQ("100:00:00", UTimecodeUtils::FormatShort(360000.0));
    EXPECT_STREQ("01:02:03.04", UTimecodeUtils::FormatTimecode(1, 2, 3, 4, true));
    EXPECT_STREQ("01:02:03,04", UTimecodeUtils::FormatTimecode(1, 2, 3, 4, false));
    EXPECT_STREQ("10:20:30", UTimecodeUtils::FormatTime(10 * 3600 + 20 * 60 + 30));
}

TEST(UTimecodeUtils, FriendlyAndFullTexts) {
    // At least one second is shown, so zero reads 0:01. Rounding comes before the split into
    // fields: 59.5 carries into 1:00 and 3599.6 into 1:00:00.
    const struct {
        double seconds;
        const char* text;
    } friendly[] = {{0.2, "0:01"}, {0.0, "0:01"},       {59.5, "1:00"},
                    {125, "2:05"}, {3599.6, "1:00:00"}, {3725, "1:02:05"}};
    for (const auto& c : friendly)
        EXPECT_STREQ(c.text, UTimecodeUtils::FriendlyFormat(c.seconds)) << c.seconds;

    // Zero parts are dropped, but the space after an hour or minute part stays even when nothing
    // follows it.
    const struct {
        DWORD seconds;
        const char* text;
    } full[] = {
        {3661, "1 hour 1 minute 1 second"},    {120, "2 minutes "}, {0, "0 second"}, {3600, "1 hour "},
        {7322, "2 hours 2 minutes 2 seconds"}, {5, "5 seconds"}};
    for (const auto& c : full)
        EXPECT_STREQ(c.text, UTimecodeUtils::FullFormat(c.seconds)) << c.seconds;
}

TEST(UTimecodeUtils, ParsesTimeTexts) {
    // Digits after the point are a count of hundredths, not a decimal fraction: .5 adds 0.05 to
    // 3723, while .50 adds 0.5.
    const struct {
        const char* text;
        double seconds;
    } cases[] = {
        {"90", 90}, {"1:30", 90}, {"0:01:30.25", 90.25}, {"1:02:03.5", 3723.05}, {"1:02:03.50", 3723.5}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.seconds, UTimecodeUtils::Parse(c.text)) << c.text;
    WORD h, m, s;
    UTimecodeUtils::ParseTime(3725, h, m, s);
    EXPECT_EQ(1, h);
    EXPECT_EQ(2, m);
    EXPECT_EQ(5, s);
}

TEST(UMathUtils, RoundsHalfUpTowardZeroAndFormatsByteSizes) {
    EXPECT_EQ(3, UMathUtils::Round(2.5));
    EXPECT_EQ(2, UMathUtils::Round(2.49));
    // -2.7 + 0.5 is -2.2, which cut toward zero is -2; rounding to nearest would give -3.
    EXPECT_EQ(-2, UMathUtils::Round(-2.7));
    EXPECT_EQ(5000000000LL, UMathUtils::Round64(4999999999.6));

    // The unit changes only above 1024 of the smaller one, and the quotient is cut: 1025 / 1024
    // gives 1 KB, and 0xFFFFFFFF bytes fall just short of 4096 MB.
    const struct {
        DWORD bytes;
        const char* text;
    } sizes[] = {{0, "0 Bytes"},       {1024, "1024 Bytes"}, {1025, "1 KB"},
                 {1048576, "1024 KB"}, {1048577, "1 MB"},    {0xFFFFFFFF, "4095 MB"}};
    for (const auto& c : sizes)
        EXPECT_STREQ(c.text, UMathUtils::Format(c.bytes)) << c.bytes;
}

TEST(UGuidUtils, TextRoundTripAndRejectedLayouts) {
    const GUID guid = {0x6C697374, 0x0A1B, 0xC2D3, {0xE4, 0xF5, 0x06, 0x17, 0x28, 0x39, 0x4A, 0x5B}};
    const char* text = UGuidUtils::GuidToString(guid);
    EXPECT_STREQ("6C697374-0A1B-C2D3-E4F5-061728394A5B", text);
    GUID back = UGuidUtils::GuidFromString("6c697374-0a1b-c2d3-e4f5-061728394a5b");
    EXPECT_EQ(0, std::memcmp(&guid, &back, sizeof guid));

    const GUID null = {};
    EXPECT_STREQ("", UGuidUtils::GuidToString(null));
    // Braces or a wrong separator reject the whole text, and the result is then an all-zero GUID.
    for (const char* bad :
         {"", "{6C697374-0A1B-C2D3-E4F5-061728394A5B}", "6C697374+0A1B-C2D3-E4F5-061728394A5B"}) {
        GUID g = UGuidUtils::GuidFromString(bad);
        EXPECT_EQ(0, std::memcmp(&null, &g, sizeof g)) << bad;
    }
}

TEST(UHexConverter, TextAndData) {
    const BYTE bytes[] = {0x0A, 0x1B, 0xFF};
    EXPECT_STREQ("0A1BFF", UHexConverter::MakeText(bytes, 3, false));
    BYTE* data = UHexConverter::MakeData("0a1B", false);
    EXPECT_EQ(0x0A, data[0]);
    EXPECT_EQ(0x1B, data[1]);
    // A missing last digit counts as zero, so ABC is read as AB C0.
    BYTE* odd = UHexConverter::MakeData("ABC", false);
    EXPECT_EQ(0xAB, odd[0]);
    EXPECT_EQ(0xC0, odd[1]);
    EXPECT_EQ(0, UHexConverter::MakeBinary('z', false));
    // The second alphabet round-trips too.
    const char* alt = UHexConverter::MakeText(bytes, 3, true);
    BYTE* back = UHexConverter::MakeData(alt, true);
    EXPECT_EQ(0, std::memcmp(bytes, back, 3));
}

TEST(UStringUtils, EditsInPlace) {
    char text[16] = "a-b-c";
    UStringUtils::RemoveChar(text, '-');
    EXPECT_STREQ("abc", text);
    UStringUtils::InsertAt(text, 1, 'X');
    EXPECT_STREQ("aXbc", text);
    // The index equals the length here, so the character goes in just before the terminator.
    UStringUtils::InsertAt(text, 4, 'Y');
    EXPECT_STREQ("aXbcY", text);
    unsigned char counted[8];
    UStringUtils::CtoPascal(counted, "abc");
    // The first byte holds the length and the text follows with its terminator, 5 bytes in all.
    EXPECT_EQ(3, counted[0]);
    EXPECT_STREQ("abc", reinterpret_cast<char*>(counted + 1));
    // A null on either side gives -1, so the result means unequal and cannot serve as an ordering.
    EXPECT_EQ(-1, UStringUtils::strcmp(nullptr, "a"));
    EXPECT_EQ(-1, UStringUtils::strcmp("a", nullptr));
    EXPECT_EQ(0, UStringUtils::strcmp("a", "a"));
    EXPECT_STREQ("c", UStringUtils::strrchr("a\\b\\c", '\\') + 1);
    EXPECT_STREQ("lo", UStringUtils::strstr("hello", "lo"));
}

TEST(UByteSwapperAndMemory, SwapAndCopy) {
    EXPECT_EQ(0x78563412u, UByteSwapper::SwapData(static_cast<ULONG>(0x12345678)));
    EXPECT_EQ(0x3412, UByteSwapper::SwapData(static_cast<unsigned short>(0x1234)));
    double d = 1.0;
    UByteSwapper::Swap(d);
    UByteSwapper::Swap(d);
    EXPECT_EQ(1.0, d);

    // 2500 is not a multiple of 8, so the copy has a tail to handle. Byte 2500 of src is nonzero
    // (17500 mod 256 is 92), so copying one byte too many would show in dst.
    std::vector<char> src(3000), dst(3000, 0);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<char>(i * 7);
    EXPECT_EQ(dst.data(), UMemoryUtils::fastmemcpy(dst.data(), src.data(), 2500));
    EXPECT_EQ(0, std::memcmp(dst.data(), src.data(), 2500));
    EXPECT_EQ(0, dst[2500]);
}
