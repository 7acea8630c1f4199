/*
 * Checks one TV standard's set of codec options: its frame rate, its picture sizes and its tree of
 * audio settings, which is walked from sample rate to channels to bits to bitrate. The adding
 * methods return or reuse an entry that already exists.
 */
#include "platform/gtest/WineGTest.h"

#include "datacommon/tests/DataTestSupport.h"
#include "graphengine/codecs/CTvCodecOption.h"

TEST(CTvCodecOption, FrameRateOfEachStandard) {
    struct Case {
        LONG type;
        double rate;
    } cases[] = {{1, 29.97}, {2, 25.0}, {0, 25.0}, {3, 25.0}};
    // Only type 1 gives 29.97; values outside the two known standards fall back to 25.
    for (const Case& c : cases) {
        CTvCodecOption option;
        option.SetTvType(static_cast<ETvType>(c.type));
        EXPECT_EQ(c.rate, option.GetFrameRate()) << c.type;
    }
    CTvCodecOption fresh;
    EXPECT_EQ(kTvTypeNtsc, fresh.GetTvType());
    CodeRecorder recorder(fresh);
    EXPECT_TRUE(fresh.SetTvType(kTvTypePal));
    // Setting the same value again returns false and sends nothing, hence one code in the
    // recorder.
    EXPECT_FALSE(fresh.SetTvType(kTvTypePal));
    EXPECT_EQ(std::vector<LONG>({'tvop'}), recorder.codes);
}

TEST(CTvCodecOption, SizesAndAudioSettingsInTheOrderGiven) {
    CTvCodecOption option;
    option.SetTvType(kTvTypePal);
    CVideoCodecSize* size = option.AddVideoSetting(720, 576);
    option.AddVideoSetting(352, 288);
    EXPECT_EQ(size, option.Add(720, 576));
    ASSERT_EQ(2, option.GetSizeCount());
    EXPECT_EQ(720, option.GetSize(0)->GetWidth()) << "insertion order, not sorted";
    EXPECT_EQ(nullptr, option.Find(576, 720));

    option.AddAudioSetting(48000, 2, 16, 192000);
    option.AddAudioSetting(32000, 2, 16, 128000);
    // Repeats the first setting in full and must add neither a rate nor a bitrate.
    option.AddAudioSetting(48000, 2, 16, 192000);
    ASSERT_EQ(2, option.GetSampleRateCount());
    EXPECT_EQ(48000u, option.GetSampleRate(0)->GetSampleRate());
    CAudioCodecBitsPerSample* bits = option.Find(48000)->Find(2)->Find(16);
    ASSERT_NE(nullptr, bits);
    EXPECT_EQ(1, bits->GetBitrateCount());
    EXPECT_EQ(192000u, bits->GetBitrate(0));

    CTvCodecOption loaded;
    StreamRoundTrip(option, loaded);
    EXPECT_EQ(kTvTypePal, loaded.GetTvType());
    EXPECT_EQ(2, loaded.GetSizeCount());
    EXPECT_EQ(352, loaded.GetSize(1)->GetWidth());
    ASSERT_NE(nullptr, loaded.Find(32000));
    EXPECT_NE(nullptr, loaded.Find(32000)->Find(2));
}
