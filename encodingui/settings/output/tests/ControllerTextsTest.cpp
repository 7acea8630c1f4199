// The texts the controllers show for values, and the values they read back.
#include "encodingui/settings/output/CAspectRatioController.h"
#include "encodingui/settings/output/CAudioOutput2Controller.h"
#include "encodingui/settings/output/CComplexityControllers.h"
#include "encodingui/settings/output/CTrackOutputController.h"
#include "encodingui/settings/output/CTvOutputTypeController.h"
#include "encodingui/settings/output/CVideoModeController.h"
#include "encodingui/settings/output/CVideoOutput2Controller.h"
#include "platform/gtest/WineGTest.h"

#include <string>

namespace {

// A rate gets its name only on a match: 29.97 reads "29.97 fps - NTSC", while 29.971 falls back to
// two decimals and reads "29.97". The same fallback turns 12.5 into "12.50" and 0 into "0.00".
TEST(ControllerTextsTest, FrameRatesAreNamedOnlyWhenExact) {
    const struct {
        double rate;
        const char* text;
    } cases[] = {{23.976, "23.976 fps"}, {24, "24 fps - Film"},
                 {25, "25 fps - PAL"},   {29.97, "29.97 fps - NTSC"},
                 {30, "30 fps"},         {59.94, "59.94 fps"},
                 {60, "60 fps"},         {12.5, "12.50"},
                 {29.971, "29.97"},      {0, "0.00"}};
    for (auto& c : cases)
        EXPECT_EQ(c.text, std::string(CVideoOutput2Controller::GetFrameRateText(c.rate))) << c.rate;
    // Reading back takes the number at the start of the text and ignores the name after it. Text
    // that does not start with a number gives 0.
    EXPECT_DOUBLE_EQ(29.97, CVideoOutput2Controller::GetFrameRate("29.97 fps - NTSC"));
    EXPECT_DOUBLE_EQ(12.5, CVideoOutput2Controller::GetFrameRate("12.5"));
    EXPECT_DOUBLE_EQ(0.0, CVideoOutput2Controller::GetFrameRate("fast"));
}

TEST(ControllerTextsTest, FixedSizesSplitAtTheFirstX) {
    // The starting values differ from each other and from the expected sizes, so the checks below
    // pass only if both are really written.
    unsigned short width = 1;
    unsigned short height = 2;
    EXPECT_TRUE(CVideoOutput2Controller::GetFixedSize("640 x 480", width, height));
    EXPECT_EQ(640, width);
    EXPECT_EQ(480, height);
    // There is no x in this text, so the split fails. The width still holds 640 from the call
    // before, which shows that a failed split leaves it alone.
    EXPECT_FALSE(CVideoOutput2Controller::GetFixedSize("640 by 480", width, height));
    EXPECT_EQ(640, width);
    EXPECT_STREQ("720 x 576", CVideoOutput2Controller::GetFixedSizeText(720, 576));
}

// Sample rates are checked in both directions, so each text shown must lead back to its rate.
// 12000 has no name, is shown as plain digits and is read back from them.
TEST(ControllerTextsTest, AudioValuesHaveTheirNamesAndOthersTheirNumber) {
    const struct {
        ULONG rate;
        const char* text;
    } rates[] = {{8000, "8 khz - Poor"},
                 {11025, "11.025 khz - Low"},
                 {16000, "16 khz"},
                 {22050, "22.05 khz - Medium"},
                 {24000, "24 khz"},
                 {32000, "32 khz"},
                 {44100, "44.1 khz - CD Quality"},
                 {48000, "48 khz - DVD Quality"},
                 {96000, "96 khz"},
                 {12000, "12000"}};
    for (auto& c : rates) {
        EXPECT_STREQ(c.text, CAudioOutput2Controller::GetSampleRateText(c.rate)) << c.rate;
        EXPECT_EQ(c.rate, CAudioOutput2Controller::GetSampleRate(c.text)) << c.text;
    }
    EXPECT_STREQ("Mono", CAudioOutput2Controller::GetChannelText(1));
    EXPECT_STREQ("Stereo", CAudioOutput2Controller::GetChannelText(2));
    EXPECT_STREQ("6", CAudioOutput2Controller::GetChannelText(6));
    EXPECT_EQ(2, CAudioOutput2Controller::GetChannel("Stereo"));
    // Zero bits per sample stands for floating-point samples and has a name of its own instead of
    // the number 0.
    EXPECT_STREQ("Float", CAudioOutput2Controller::GetBitsPerSampleText(0));
    EXPECT_STREQ("8 bits - Low", CAudioOutput2Controller::GetBitsPerSampleText(8));
    EXPECT_STREQ("16 bits - Normal", CAudioOutput2Controller::GetBitsPerSampleText(16));
    EXPECT_STREQ("24 bits - Pro", CAudioOutput2Controller::GetBitsPerSampleText(24));
    EXPECT_EQ(24, CAudioOutput2Controller::GetBitsPerSample("24 bits - Pro"));
    // A depth outside the named ones is still read from its digits.
    EXPECT_EQ(32, CAudioOutput2Controller::GetBitsPerSample("32"));
}

TEST(ControllerTextsTest, BitRatesAndTheirModes) {
    // Rates are held in bits and shown in thousands with one decimal, so 128000 becomes "128.0
    // kb/sec".
    EXPECT_STREQ("128.0 kb/sec", CTrackOutputController::GetBitrateText(128000));
    EXPECT_STREQ("0.0 kb/sec", CTrackOutputController::GetBitrateText(0));
    // The two controllers differ at zero: the track text is "0.0 kb/sec", the mode text a dash.
    EXPECT_STREQ("-", CVideoModeController::GetBitrateText(0));
    EXPECT_STREQ("196.0 kb/sec", CVideoModeController::GetBitrateText(196000));
    // Typed numbers count as kilobits, with or without the unit: "700" gives 700000 and "128.0
    // kb/sec" gives 128000. Text without a number gives 0.
    EXPECT_EQ(700000u, CVideoModeController::GetBitrate("700"));
    EXPECT_EQ(128000u, CVideoModeController::GetBitrate("128.0 kb/sec"));
    EXPECT_EQ(0u, CVideoModeController::GetBitrate("none"));
    // Each mode is a single bit, and several bits share a text: 2 and 16, 4 and 32, 8 and 64. The
    // value 3 combines two bits, matches no mode and gives empty texts. Quality has a type text
    // but an empty label.
    const struct {
        LONG bit;
        const char* type;
        const char* label;
    } modes[] = {{1, "Quality", ""},
                 {2, "Constant Bitrate", "Constant Bitrate:"},
                 {4, "Variable Bitrate - Target", "Target Bitrate:"},
                 {8, "Variable Bitrate - Peak", "Peak Bitrate:"},
                 {16, "Constant Bitrate", "Constant Bitrate:"},
                 {32, "Variable Bitrate - Target", "Target Bitrate:"},
                 {64, "Variable Bitrate - Peak", "Peak Bitrate:"},
                 {3, "", ""}};
    for (auto& m : modes) {
        EXPECT_STREQ(m.type, CVideoModeController::GetBitrateTypeText(m.bit)) << m.bit;
        EXPECT_STREQ(m.label, CVideoModeController::GetBitrateLabelText(m.bit)) << m.bit;
    }
}

// Values outside a table give an empty text, and unknown texts read back as 0. Video modes still
// have a text at 3 but none at 4; audio modes have one at 1 but none at 2.
TEST(ControllerTextsTest, ModesComplexitiesStandardsAndRatios) {
    EXPECT_STREQ("Slide Show", CVideoComplexityController::GetModeText(3));
    EXPECT_STREQ("", CVideoComplexityController::GetModeText(4));
    EXPECT_EQ(0, CVideoComplexityController::GetMode("Unknown"));
    EXPECT_STREQ("Voice", CAudioComplexityController::GetModeText(1));
    EXPECT_STREQ("", CAudioComplexityController::GetModeText(2));
    EXPECT_STREQ("High", CVideoComplexityController::GetComplexityText(2));
    EXPECT_EQ(1, CAudioComplexityController::GetComplexity("Medium"));
    EXPECT_STREQ("PAL", CTvOutputTypeController::GetTvTypeText(2));
    EXPECT_STREQ("", CTvOutputTypeController::GetTvTypeText(0));
    EXPECT_EQ(1, CTvOutputTypeController::GetTvType("NTSC"));
    // An unknown standard reads as 0, the same value whose text is empty.
    EXPECT_EQ(0, CTvOutputTypeController::GetTvType("SECAM"));
    // The named ratios are matched on the computed quotient, not on rounded decimals. 1.3333 is
    // only about 0.00003 below 4/3, yet it is shown as the number "1.33".
    EXPECT_STREQ("4 x 3 - TV", CAspectRatioController::GetAspectRatioText(4.0 / 3.0));
    EXPECT_STREQ("16 x 9 - Wide", CAspectRatioController::GetAspectRatioText(16.0 / 9.0));
    EXPECT_STREQ("2.35", CAspectRatioController::GetAspectRatioText(2.35));
    EXPECT_STREQ("1.85", CAspectRatioController::GetAspectRatioText(1.85));
    EXPECT_STREQ("1.33", CAspectRatioController::GetAspectRatioText(1.3333));
}

} // namespace
