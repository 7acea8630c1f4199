/*
 * Pins down the conversion between dotted text and a 32-bit address that holds the first part in
 * its highest byte.
 */
#include "mfcutils/app/UIpUtils.h"
#include "platform/gtest/WineGTest.h"

namespace {

TEST(UIpUtilsTest, ParsesLikeAtoiKeepingTheLowByteOfEachPart) {
    // 300 is 0x12C and keeps 0x2C, "x" reads as 0, -1 keeps 0xFF, absent parts are 0 and a fifth
    // is ignored.
    struct {
        const char* text;
        DWORD address;
    } cases[] = {
        {"192.168.0.1", 0xC0A80001},
        {"10.1", 0x0A010000},
        {"300.1.1.1", 0x2C010101},
        {" 7.x.-1.2", 0x0700FF02},
        {"1.2.3.4.5", 0x01020304},
        {"", 0},
        {nullptr, 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.address, UIpUtils::ParseIpAddress(c.text)) << (c.text ? c.text : "null");
}

TEST(UIpUtilsTest, FormatsFromTheMostSignificantByteAndReadsBack) {
    EXPECT_EQ(CString("192.168.0.1"), UIpUtils::FormatIpAddress(0xC0A80001));
    EXPECT_EQ(CString("255.0.255.0"), UIpUtils::FormatIpAddress(0xFF00FF00));
    EXPECT_EQ(0xC0A80001u, UIpUtils::ParseIpAddress(UIpUtils::FormatIpAddress(0xC0A80001)));
}

} // namespace
