/*
 * These tests pin down the codec tables that StffMpegLoader sets up and the CThirdPartyFormat
 * calls that fill and search such tables. The first follows the loader's life through the shared
 * sLoader pointer and looks codecs up by type, text, index, name and format number. The other two
 * check bit rates: the stored AAC table with its quality-based choice, and rates computed from a
 * compression ratio.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/codecs/StffMpegLoader.h"

#include <memory>

// Needs sLoader to be null at the start, so a loader left alive by an earlier test makes it stop
// at once.
TEST(StffMpegLoader, DescribesTheMpeg1AndPspFormats) {
    ASSERT_EQ(nullptr, StffMpegLoader::sLoader);
    auto loader = std::make_unique<StffMpegLoader>();
    EXPECT_EQ(loader.get(), StffMpegLoader::sLoader);
    {
        // A second loader must not take the place of the one already registered.
        StffMpegLoader second;
        EXPECT_EQ(loader.get(), StffMpegLoader::sLoader);
    }
    ASSERT_EQ(2, loader->GetFormatCount());
    EXPECT_EQ(kSplitterffMpeg1, loader->GetFormat(0)->GetSplitterType());
    EXPECT_EQ(nullptr, loader->GetSplitterCodecs(kSplitterQuickTime));
    EXPECT_EQ(loader->GetFormat(0), loader->GetFormatTextCodecs("mpeg"));
    // The text lookup respects case: "PSP" finds nothing, while "psp" is found in the loop below.
    EXPECT_EQ(nullptr, loader->GetFormatTextCodecs("PSP"));

    // Expected values for the one video codec of each format. The splitter types are written as
    // numbers, so a changed enumeration value fails here as well.
    struct Video {
        LONG type;
        const char* text;
        const char* name;
        const char* device;
        ULONG format;
        unsigned short block;
    } videos[] = {{2000, "mpeg", "MPEG-1 Video", "ffMpeg MPEG-1 Video", 1, 1},
                  {2022, "psp", "MPEG-4", "ffMpeg MPEG-4 Video", 12, 16}};
    for (const Video& v : videos) {
        CffMpegFormat* format = loader->GetSplitterCodecs(static_cast<ESplitterType>(v.type));
        ASSERT_NE(nullptr, format);
        EXPECT_EQ(format, loader->GetFormatTextCodecs(v.text));
        ASSERT_EQ(1, format->GetVideoCodecCount());
        CVideoCodecInfo* codec = format->GetVideoCodec(0);
        EXPECT_STREQ(v.name, codec->GetDisplayName());
        EXPECT_STREQ(v.device, codec->GetDeviceName());
        EXPECT_EQ(v.format, codec->GetFormat());
        EXPECT_EQ(v.block, codec->GetBlockSize());
        EXPECT_EQ(32, codec->GetEncoderControl());
        EXPECT_EQ(0, codec->GetSizeCount());
        // Looking up by format number must give the same object as the index, not an equal copy.
        EXPECT_EQ(codec, format->FindVideoCodec(v.format));
        EXPECT_EQ(v.format, format->GetVideoCodecFormatByName(v.name));
    }

    CffMpegFormat* psp = loader->GetSplitterCodecs(kSplitterPspMpeg4);
    // Codec names respect case too, and both an unknown and a null name give format 0.
    EXPECT_EQ(0u, psp->GetVideoCodecFormatByName("mpeg-4"));
    EXPECT_EQ(0u, psp->GetVideoCodecFormatByName(nullptr));
    EXPECT_STREQ("MPEG-4", psp->GetVideoCodecNameByFormat(12));
    // Format 1 belongs to the MPEG-1 codec, so the PSP format must not know it.
    EXPECT_EQ(nullptr, psp->GetVideoCodecNameByFormat(1));
    // Index 1 is one past the only video codec and must give null.
    EXPECT_EQ(nullptr, psp->GetVideoCodecName(1));
    ASSERT_EQ(1, psp->GetAudioCodecCount());
    CAudioCodecInfo* aac = psp->GetAudioCodec(0);
    EXPECT_STREQ("AAC", aac->GetDisplayName());
    EXPECT_STREQ("ffMpeg AAC Audio", aac->GetDeviceName());
    EXPECT_EQ(0x15002u, aac->GetFormat());
    EXPECT_EQ(2, aac->GetEncoderControl());
    EXPECT_STREQ("AAC", psp->GetAudioCodecNameByFormat(0x15002));
    EXPECT_EQ(0x15002u, psp->GetAudioCodecFormatByName("AAC"));
    EXPECT_STREQ("MPEG Audio", loader->GetSplitterCodecs(kSplitterffMpeg1)->GetAudioCodecName(0));

    // Destroying the registered loader has to clear sLoader, or the pointer would dangle and the
    // next loader could not register.
    loader.reset();
    EXPECT_EQ(nullptr, StffMpegLoader::sLoader);
}

// Covers 9 sample rates in mono and stereo, hence 18 entries. For each it compares the number of
// bit rates and the two ends of the list, so the values in between are not checked here.
TEST(CThirdPartyFormat, StandardBitRateTableOfTheAacCodec) {
    StffMpegLoader loader;
    CAudioCodecInfo* aac = loader.GetSplitterCodecs(kSplitterPspMpeg4)->GetAudioCodec(0);
    ASSERT_EQ(9, aac->GetSampleRateCount());
    struct Entry {
        ULONG rate;
        unsigned short channels;
        int count;
        ULONG lowest, highest;
    } entries[] = {
        {8000, 1, 2, 8000, 16000},     {8000, 2, 5, 16000, 32000},    {11025, 1, 3, 8000, 20000},
        {11025, 2, 6, 16000, 40000},   {12000, 1, 3, 16000, 24000},   {12000, 2, 5, 24000, 48000},
        {16000, 1, 6, 16000, 40000},   {16000, 2, 8, 24000, 80000},   {22050, 1, 7, 16000, 48000},
        {22050, 2, 7, 32000, 96000},   {24000, 1, 7, 20000, 56000},   {24000, 2, 7, 40000, 112000},
        {32000, 1, 7, 24000, 64000},   {32000, 2, 6, 48000, 112000},  {44100, 1, 12, 40000, 256000},
        {44100, 2, 10, 64000, 320000}, {48000, 1, 10, 56000, 256000}, {48000, 2, 7, 112000, 320000},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.rate);
        // Checks the rate before asking for its channels, so a missing rate ends in the failed
        // assertion below and not in a null access.
        CAudioCodecChannel* channel = aac->Find(e.rate) ? aac->Find(e.rate)->Find(e.channels) : nullptr;
        ASSERT_NE(nullptr, channel);
        ASSERT_EQ(1, channel->GetBitsPerSampleCount());
        CAudioCodecBitsPerSample* bits = channel->Find(16);
        ASSERT_NE(nullptr, bits);
        EXPECT_EQ(e.count, bits->GetBitrateCount());
        EXPECT_EQ(e.lowest, bits->GetBitrate(0));
        // Compares the last rate with the highest, which relies on the list being in ascending
        // order.
        EXPECT_EQ(e.highest, bits->GetBitrate(bits->GetBitrateCount() - 1));
    }

    // Quality 0 expects the lowest stereo rate and 100 the highest. Quality 50 at 44100 expects
    // 64000 + 0.5 × 256000 = 192000; quality 75 at 24000 expects 96000, close to the linear 40000
    // + 0.75 × 72000 = 94000.
    struct Fit {
        ULONG rate;
        unsigned char quality;
        ULONG bitrate;
    } fits[] = {{24000, 75, 96000}, {24000, 100, 112000}, {24000, 0, 40000}, {44100, 50, 192000}};
    for (const Fit& f : fits) {
        // Local copies, because the call writes its choice back; bitrate starts at 0 and must come
        // back filled in.
        ULONG rate = f.rate, bitrate = 0;
        unsigned short channels = 2, bits = 16;
        ASSERT_NE(nullptr, aac->FindBestFit(rate, channels, bits, bitrate, f.quality));
        EXPECT_EQ(f.rate, rate);
        EXPECT_EQ(2, channels);
        EXPECT_EQ(16, bits);
        EXPECT_EQ(f.bitrate, bitrate) << f.rate << " at quality " << int(f.quality);
    }
}

TEST(CThirdPartyFormat, RatioSettingsFollowUncompressedBitRates) {
    CThirdPartyFormat format;
    format.SetSplitterType(kSplitterQuickTime);
    CAudioCodecInfo* codec = format.AddAudioCodec("IMA 4:1", "QuickTime IMA", 'ima4', 16, 4);
    ASSERT_EQ(9, codec->GetSampleRateCount());
    EXPECT_EQ(352800u, codec->Find(44100)->Find(2)->Find(16)->GetBitrate(0));
    EXPECT_EQ(32000u, codec->Find(8000)->Find(1)->Find(16)->GetBitrate(0));
    EXPECT_EQ(1, codec->Find(8000)->GetChannel(0)->GetChannel());

    CAudioCodecInfo* plain = format.AddAudioCodec("Plain", "Plain", 1);
    CThirdPartyFormat::AddAudioSetting(plain, 44100, 2, 16, 11);
    // The division drops the fraction: 44100 × 2 × 16 / 11 = 1411200 / 11 = 128290.9, stored as
    // 128290.
    EXPECT_EQ(128290u, plain->Find(44100)->Find(2)->Find(16)->GetBitrate(0));
    // A ratio of 0 must add nothing at all, not even an entry for the sample rate.
    CThirdPartyFormat::AddAudioSetting(plain, 22050, 2, 16, 0);
    EXPECT_EQ(nullptr, plain->Find(22050));
    // With 0 bits per sample the setting is stored under 0, but its rate is worked out as if for
    // 16 bits: 22050 × 1 × 16 / 2 = 176400.
    CThirdPartyFormat::AddAudioSetting(plain, 22050, 1, 0, 2);
    ASSERT_NE(nullptr, plain->Find(22050)->Find(1)->Find(0));
    EXPECT_EQ(176400u, plain->Find(22050)->Find(1)->Find(0)->GetBitrate(0));
    // A null codec must be ignored without a crash.
    CThirdPartyFormat::AddAudioSetting(nullptr, 22050, 1, 16, 2);
    // Adding a codec with the same data again returns the existing one, so the count below stays
    // at 2.
    EXPECT_EQ(plain, format.AddAudioCodec("Plain", "Plain", 1));
    EXPECT_EQ(2, format.GetAudioCodecCount());
}
