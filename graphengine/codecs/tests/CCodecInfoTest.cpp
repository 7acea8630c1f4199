/*
 * Checks the codec descriptors from single fields up to whole trees: a video codec holds a list of
 * sizes, an audio codec holds sample rates, then channels, sample widths and bit rates. Setters
 * are tested by their return value and by the codes CodeRecorder collects, since a change is
 * reported and a repeat is not. The best-fit searches take their arguments by reference and
 * overwrite them with what was found, so the tests pass copies. The later tests compare what
 * Clone, the copy constructor and a store and load each keep.
 */
#include "platform/gtest/WineGTest.h"

#include "datacommon/tests/DataTestSupport.h"
#include "graphengine/codecs/CAudioCodecInfo.h"
#include "graphengine/codecs/CAudioCompressorSetting.h"
#include "graphengine/codecs/CVideoCodecInfo.h"

#include <memory>
#include <string>

namespace {

// {50855C02-A8DA-41B4-B5DA-4E9A13DEC302}
const GUID kJpegEncoder = {0x50855C02, 0xA8DA, 0x41B4, {0xB5, 0xDA, 0x4E, 0x9A, 0x13, 0xDE, 0xC3, 0x02}};

// Builds a bit rate list in the order given, so a test can pass rates unsorted. The caller owns
// the result.
CAudioCodecBitsPerSample* Rates(std::initializer_list<ULONG> rates) {
    CAudioCodecBitsPerSample* bits = new CAudioCodecBitsPerSample;
    for (ULONG r : rates)
        bits->Add(r);
    return bits;
}

} // namespace

TEST(CCodecInfo, DefaultsOfEachDescriptorKind) {
    CCodecInfo codec;
    CVideoCodecInfo video;
    CAudioCodecInfo audio;
    // Each kind starts with its own encoder control: 0 for the plain codec, 1 for video and 2 for
    // audio. By the flag table in the next test, video therefore starts with quality control and
    // audio with bit rate control.
    EXPECT_EQ(0, codec.GetEncoderControl());
    EXPECT_EQ(1, video.GetEncoderControl());
    EXPECT_EQ(2, audio.GetEncoderControl());
    EXPECT_TRUE(codec.GetLoad());
    EXPECT_FALSE(codec.GetSkipped());
    EXPECT_FALSE(codec.GetTested());
    EXPECT_FALSE(codec.IsActivated());
    EXPECT_EQ(0, codec.GetMuxInfoCount());
    EXPECT_FALSE(codec.IsSupported(kSplitterPspMpeg4));
    EXPECT_FALSE(codec.HasSupported());
    // A descriptor answers to its own bases, 'codc' and 'dxdi', but not to the type of its sibling
    // class.
    EXPECT_TRUE(video.IsInstanceOf('codc') && video.IsInstanceOf('dxdi') && !video.IsInstanceOf('acif'));
    EXPECT_TRUE(audio.IsInstanceOf('codc') && audio.IsInstanceOf('dxdi') && !audio.IsInstanceOf('vcci'));
}

TEST(CCodecInfo, EncoderControlFlagsGiveQualityAndBitrate) {
    // The values are bits: 1 gives quality, 2, 4 and 8 give bit rate, and 16, 32 and 64 give both.
    // The last row combines 1 and 2 and must report both, which a comparison with single values
    // would miss.
    struct Case {
        LONG control;
        bool quality, bitrate;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {4, false, true}, {8, false, true},
                 {16, true, true},  {32, true, true}, {64, true, true}, {3, true, true}};
    for (const Case& c : cases) {
        CCodecInfo codec;
        codec.SetEncoderControl(c.control);
        EXPECT_EQ(c.quality, codec.HasQualityEncoderControl()) << c.control;
        EXPECT_EQ(c.bitrate, codec.HasBitrateEncoderControl()) << c.control;
    }
}

TEST(CCodecInfo, SupportedFormatsAreOneEntryPerType) {
    CVideoCodecInfo codec;
    codec.SetSupported(kSplitterPspMpeg4, true);
    ASSERT_EQ(1, codec.GetMuxInfoCount());
    EXPECT_TRUE(codec.IsSupported(kSplitterPspMpeg4));
    EXPECT_TRUE(codec.HasSupported());
    CMuxInfo* entry = codec.Find(kSplitterPspMpeg4);
    ASSERT_NE(nullptr, entry);
    // The recorder is attached after the first SetSupported, so it sees only the switch to false.
    CodeRecorder recorder(*entry);
    codec.SetSupported(kSplitterPspMpeg4, false);
    // Withdrawing support clears the flag in the existing entry and does not remove it. The count
    // stays 1, so HasSupported has to look at the flags and not at the number of entries.
    EXPECT_EQ(1, codec.GetMuxInfoCount());
    EXPECT_EQ(std::vector<LONG>({'muxj'}), recorder.codes);
    EXPECT_FALSE(codec.IsSupported(kSplitterPspMpeg4));
    EXPECT_FALSE(codec.HasSupported());
    // A format that was never set has no entry at all, unlike one that was set and then cleared.
    EXPECT_EQ(nullptr, codec.Find(kSplitterAvi));
}

TEST(CDxDeviceInfo, NamesBroadcastOnChangeAndAreCutToTheirField) {
    CVideoCodecInfo codec;
    CodeRecorder recorder(codec);
    EXPECT_TRUE(codec.SetDisplayName("MPEG-4"));
    // Setting the same text again returns false and must not broadcast.
    EXPECT_FALSE(codec.SetDisplayName("MPEG-4"));
    EXPECT_TRUE(codec.SetDeviceName("ffMpeg MPEG-4 Video"));
    EXPECT_TRUE(codec.SetId(kJpegEncoder));
    EXPECT_FALSE(codec.SetId(kJpegEncoder));
    EXPECT_TRUE(codec.SetVirtual(true));
    EXPECT_TRUE(codec.Activate(true));
    // Seven calls leave five codes, because the repeated name and the repeated id are silent. The
    // order follows the calls, and each property has a code of its own.
    EXPECT_EQ(std::vector<LONG>({'dxdj', 'dxdi', 'dxdk', 'dxdl', 'dxdm'}), recorder.codes);

    // 400 characters are cut to 255, leaving room for the terminator in a field of 256 bytes. The
    // comparison has to use the cut text: comparing all 400 would report a change on every repeat.
    std::string longName(400, 'x');
    EXPECT_TRUE(codec.SetDisplayName(longName.c_str()));
    EXPECT_EQ(std::string(255, 'x'), codec.GetDisplayName());
    EXPECT_FALSE(codec.SetDisplayName(longName.c_str())) << "the cut name is what is stored";
    // A null name empties the field and counts as a change, because a name was stored before.
    EXPECT_TRUE(codec.SetDeviceName(nullptr));
    EXPECT_STREQ("", codec.GetDeviceName());
}

TEST(CVideoCodecInfo, SizesAreUniqueAndOrderedByWidthThenHeight) {
    CVideoCodecInfo codec;
    CVideoCodecSize* first = codec.AddResolution(640, 480);
    codec.AddResolution(320, 240);
    codec.AddResolution(320, 176);
    // A known size returns the entry made first, so pointers handed out earlier stay valid and the
    // count stays 3.
    EXPECT_EQ(first, codec.AddResolution(640, 480));
    ASSERT_EQ(3, codec.GetSizeCount());
    const int expected[][2] = {{320, 176}, {320, 240}, {640, 480}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(expected[i][0], codec.GetSize(i)->GetWidth());
        EXPECT_EQ(expected[i][1], codec.GetSize(i)->GetHeight());
    }
    EXPECT_EQ(first, codec.FindResolution(640, 480));
    // Width and height are not interchangeable: 480x640 does not find 640x480.
    EXPECT_EQ(nullptr, codec.FindResolution(480, 640));
}

TEST(CVideoCodecInfo, BestFitSizeIsNearestBySumOfDistances) {
    struct Case {
        // The distance is the difference in width plus the difference in height. For 336x264 that
        // is 16 + 24 = 40 to 320x240 and 48 + 24 = 72 to 384x288. A request beyond both sizes,
        // such as 2000x2000, still gets the nearer one.
        unsigned short width, height, fitWidth, fitHeight;
    } cases[] = {
        {352, 288, 384, 288}, // 32 against 80
        {336, 264, 320, 240}, // 40 against 72
        {352, 264, 320, 240}, // 56 against 56: the earlier wins
        {2000, 2000, 384, 288},
    };
    CVideoCodecInfo codec;
    codec.AddResolution(384, 288);
    // Added second but sorted first, so "the earlier" in the tie above means the smaller size and
    // not the one added first.
    codec.AddResolution(320, 240);
    for (const Case& c : cases) {
        unsigned short w = c.width, h = c.height;
        ASSERT_NE(nullptr, codec.FindBestFit(w, h));
        EXPECT_EQ(c.fitWidth, w) << c.width << "x" << c.height;
        EXPECT_EQ(c.fitHeight, h) << c.width << "x" << c.height;
    }
    // Without sizes the search returns null and must leave the caller's width and height as they
    // were.
    CVideoCodecInfo empty;
    unsigned short w = 352, h = 288;
    EXPECT_EQ(nullptr, empty.FindBestFit(w, h));
    EXPECT_EQ(352, w);
    EXPECT_EQ(288, h);
}

TEST(CAudioCodecBitsPerSample, BitRateSearches) {
    std::unique_ptr<CAudioCodecBitsPerSample> bits(Rates({128000, 32000, 64000}));
    ASSERT_EQ(3, bits->GetBitrateCount());
    EXPECT_EQ(32000u, bits->GetBitrate(0));
    EXPECT_EQ(128000u, bits->GetBitrate(2));
    // A repeated bit rate is not stored twice.
    bits->Add(64000);
    EXPECT_EQ(3, bits->GetBitrateCount());
    // The index lookup is exact and answers -1 for a rate that is not listed; nearness is left to
    // the searches below.
    EXPECT_EQ(-1, bits->GetBitrateIndex(96000));

    struct Case {
        // The "below" search accepts an equal rate, and falls back to the lowest one when the
        // request is under them all: 16000 gives 32000. For "nearest", 96000 lies 32000 from both
        // 64000 and 128000 and the lower wins, while 97000 is 31000 from 128000 and 33000 from
        // 64000.
        const char* what;
        ULONG argument, expected;
    } cases[] = {
        {"quality", 0, 32000},     {"quality", 50, 64000},    {"quality", 100, 128000},
        {"quality", 75, 128000},   {"below", 100000, 64000},  {"below", 16000, 32000},
        {"below", 128000, 128000}, {"nearest", 96000, 64000}, {"nearest", 97000, 128000},
        {"nearest", 0, 32000},
    };
    for (const Case& c : cases) {
        // The text picks the search, and whatever is neither "quality" nor "below" runs the
        // nearest search.
        std::string what = c.what;
        ULONG got = what == "quality" ? bits->FindBestFit(static_cast<unsigned char>(c.argument))
                    : what == "below" ? bits->FindBestFitBelow(c.argument)
                                      : bits->FindBestFitBitrate(c.argument);
        EXPECT_EQ(c.expected, got) << c.what << " " << c.argument;
    }
    // An empty list answers 0 to each search, so a caller can tell it from a real bit rate.
    CAudioCodecBitsPerSample empty;
    EXPECT_EQ(0u, empty.FindBestFit(50));
    EXPECT_EQ(0u, empty.FindBestFitBelow(64000));
    EXPECT_EQ(0u, empty.FindBestFitBitrate(64000));
}

TEST(CAudioCodecInfo, ChainedBestFitWritesBackEachLevelFound) {
    CAudioCodecInfo codec;
    codec.AddSetting(44100, 2, 16, 128000);
    codec.AddSetting(44100, 2, 16, 192000);
    codec.AddSetting(44100, 1, 16, 64000);
    codec.AddSetting(22050, 2, 8, 32000);
    codec.AddSetting(48000, 2, 16, 256000);
    // Adding a listed rate returns the existing node, so the five settings above end up under
    // three sample rates.
    EXPECT_EQ(codec.Find(44100), codec.Add(44100));
    EXPECT_EQ(3, codec.GetSampleRateCount());
    EXPECT_EQ(22050u, codec.GetSampleRate(0)->GetSampleRate());
    EXPECT_EQ(48000u, codec.GetSampleRate(2)->GetSampleRate());

    // The search goes down level by level, and each choice limits the next. For 8000/2/16 the
    // nearest rate is 22050, which has just 8-bit stereo at 32000, so the width changes to 8
    // although 16 exists under other rates. In the first row 6 channels and 24 bits become 2 and
    // 16, and quality 100 takes the higher of the two bit rates.
    struct Case {
        ULONG rate;
        unsigned short channels, bits;
        unsigned char quality;
        ULONG fitRate;
        unsigned short fitChannels, fitBits;
        ULONG fitBitrate;
    } cases[] = {
        {44000, 6, 24, 100, 44100, 2, 16, 192000},
        {44000, 1, 16, 100, 44100, 1, 16, 64000},
        {46050, 2, 16, 0, 44100, 2, 16, 128000}, // 1950 from both: the earlier rate
        {8000, 2, 16, 50, 22050, 2, 8, 32000},
    };
    for (const Case& c : cases) {
        // The bit rate is purely a result; it starts at 1, which is not a listed rate, so a search
        // that failed to write it would show.
        ULONG rate = c.rate, bitrate = 1;
        unsigned short channels = c.channels, bits = c.bits;
        CAudioCodecSampleRate* pick = codec.FindBestFit(rate, channels, bits, bitrate, c.quality);
        ASSERT_NE(nullptr, pick);
        EXPECT_EQ(c.fitRate, pick->GetSampleRate());
        EXPECT_EQ(c.fitRate, rate) << c.rate;
        EXPECT_EQ(c.fitChannels, channels) << c.rate;
        EXPECT_EQ(c.fitBits, bits) << c.rate;
        EXPECT_EQ(c.fitBitrate, bitrate) << c.rate;
    }

    // A rate without channels leaves channels, width and bit rate untouched.
    CAudioCodecInfo bare;
    bare.Add(32000);
    ULONG rate = 30000, bitrate = 7;
    unsigned short channels = 2, bits = 16;
    EXPECT_EQ(bare.GetSampleRate(0), bare.FindBestFit(rate, channels, bits, bitrate, 50));
    EXPECT_EQ(32000u, rate);
    EXPECT_EQ(2, channels);
    EXPECT_EQ(16, bits);
    EXPECT_EQ(7u, bitrate);
    CAudioCodecInfo empty;
    // With no rates at all the search returns null and leaves the rate at the 32000 written by the
    // call before.
    EXPECT_EQ(nullptr, empty.FindBestFit(rate, channels, bits, bitrate, 50));
    EXPECT_EQ(32000u, rate);
}

TEST(CAudioCodecInfo, LevelsHoldTheirDefaults) {
    CAudioCodecSampleRate rate;
    CAudioCodecChannel channel;
    CAudioCodecBitsPerSample bits;
    EXPECT_EQ(48000u, rate.GetSampleRate());
    EXPECT_EQ(16, channel.GetChannel());
    EXPECT_EQ(16, bits.GetBitsPerSample());
    CodeRecorder recorder(rate);
    EXPECT_TRUE(rate.SetSampleRate(44100));
    EXPECT_FALSE(rate.SetSampleRate(44100));
    // Two calls leave one code, as the second sets the rate already held.
    EXPECT_EQ(std::vector<LONG>({'acsa'}), recorder.codes);
}

TEST(CCodecInfo, CloneIsDeepAndNotActivatedWhileACopyKeepsTheActivatedState) {
    CVideoCodecInfo codec;
    // The fields get values that differ from the defaults, so a field the clone forgot would fail
    // its check below.
    codec.SetDisplayName("MPEG-4");
    codec.SetDeviceName("ffMpeg MPEG-4 Video");
    codec.SetId(kJpegEncoder);
    codec.SetVirtual(true);
    codec.SetBlockSize(16);
    codec.SetFormat(12);
    codec.SetSkipped(true);
    codec.SetSupported(kSplitterPspMpeg4, true);
    codec.AddResolution(320, 240);
    codec.Activate(true);

    std::unique_ptr<CVideoCodecInfo> clone(static_cast<CVideoCodecInfo*>(codec.Clone()));
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ(codec.GetObjectType(), clone->GetObjectType());
    // Activation is the one state set above that the clone must not take over.
    EXPECT_FALSE(clone->IsActivated());
    EXPECT_STREQ("MPEG-4", clone->GetDisplayName());
    EXPECT_STREQ("ffMpeg MPEG-4 Video", clone->GetDeviceName());
    EXPECT_TRUE(IsEqualGUID(kJpegEncoder, clone->GetId()));
    EXPECT_TRUE(clone->GetVirtual());
    EXPECT_TRUE(clone->GetSkipped());
    EXPECT_EQ(16, clone->GetBlockSize());
    EXPECT_EQ(12u, clone->GetFormat());
    EXPECT_TRUE(clone->IsSupported(kSplitterPspMpeg4));
    ASSERT_EQ(1, clone->GetSizeCount());
    // The sizes and the format entries must be new objects, since each codec changes its own.
    // Clearing the clone's format support below therefore leaves the original's set.
    EXPECT_NE(codec.GetSize(0), clone->GetSize(0));
    EXPECT_NE(codec.Find(kSplitterPspMpeg4), clone->Find(kSplitterPspMpeg4));
    clone->SetSupported(kSplitterPspMpeg4, false);
    EXPECT_TRUE(codec.IsSupported(kSplitterPspMpeg4));

    // Unlike Clone, the copy constructor keeps the activated state, yet it copies the lists just
    // as deeply.
    CVideoCodecInfo copy(codec);
    EXPECT_TRUE(copy.IsActivated());
    EXPECT_EQ(1, copy.GetSizeCount());
    EXPECT_NE(codec.GetSize(0), copy.GetSize(0));

    CAudioCodecInfo audio;
    audio.AddSetting(44100, 2, 16, 128000);
    std::unique_ptr<CAudioCodecInfo> audioClone(static_cast<CAudioCodecInfo*>(audio.Clone()));
    // The new bit rate goes four levels down, so a node shared at any level would make the
    // original count 2 as well.
    audioClone->AddSetting(44100, 2, 16, 192000);
    EXPECT_EQ(1, audio.GetSampleRate(0)->GetChannel(0)->GetBitsPerSample(0)->GetBitrateCount());
    EXPECT_EQ(2, audioClone->GetSampleRate(0)->GetChannel(0)->GetBitsPerSample(0)->GetBitrateCount());
}

TEST(CCodecInfo, StoredDescriptorsComeBackWithoutTheActivatedState) {
    TestTempFolder folder;
    CAudioCodecInfo audio;
    audio.SetDisplayName("AAC");
    audio.SetDeviceName("ffMpeg AAC Audio");
    audio.SetFormat(0x15002);
    // Load starts as true and tested as false, so both are turned round here to prove that they
    // are read back and not just left at their defaults.
    audio.SetLoad(false);
    audio.SetTested(true);
    audio.SetEncoderControl(0);
    audio.SetSupported(kSplitterPspMpeg4, true);
    audio.AddSetting(44100, 2, 16, 128000);
    audio.AddSetting(44100, 2, 16, 64000);
    audio.AddSetting(24000, 1, 16, 20000);
    audio.Activate(true);
    CAudioCodecInfo loaded;
    std::string xml = XmlRoundTrip(audio, loaded, folder);
    EXPECT_NE(std::string::npos, xml.find("AAC"));
    EXPECT_FALSE(loaded.IsActivated());
    EXPECT_STREQ("AAC", loaded.GetDisplayName());
    EXPECT_STREQ("ffMpeg AAC Audio", loaded.GetDeviceName());
    EXPECT_EQ(0x15002u, loaded.GetFormat());
    EXPECT_FALSE(loaded.GetLoad());
    EXPECT_TRUE(loaded.GetTested());
    // The one value here that does not survive a round trip: 0 is stored, but the loaded codec has
    // 2, which is also the default of an audio codec.
    EXPECT_EQ(2, loaded.GetEncoderControl()) << "a stored 0 comes back as constant bit rate";
    EXPECT_TRUE(loaded.IsSupported(kSplitterPspMpeg4));
    ASSERT_EQ(2, loaded.GetSampleRateCount());
    CAudioCodecBitsPerSample* bits = loaded.Find(44100)->Find(2)->Find(16);
    ASSERT_NE(nullptr, bits);
    ASSERT_EQ(2, bits->GetBitrateCount());
    // 128000 was added first, yet 64000 is at index 0 after loading, so the ascending order holds
    // there too.
    EXPECT_EQ(64000u, bits->GetBitrate(0));
    EXPECT_EQ(128000u, bits->GetBitrate(1));

    CVideoCodecInfo video;
    video.SetDisplayName("JPG");
    video.SetBlockSize(1);
    video.SetHasAbout(true);
    video.SetEncoderControl(32);
    video.AddResolution(320, 240);
    CVideoCodecInfo videoLoaded;
    // The video codec goes through the binary stream, where the audio codec above went through
    // XML.
    StreamRoundTrip(video, videoLoaded);
    EXPECT_STREQ("JPG", videoLoaded.GetDisplayName());
    EXPECT_EQ(1, videoLoaded.GetBlockSize());
    EXPECT_TRUE(videoLoaded.GetHasAbout());
    // Only the about flag was set; the settings flag staying false shows that the two are not
    // mixed up in the stream.
    EXPECT_FALSE(videoLoaded.GetHasSettings());
    // A control other than 0 comes back unchanged.
    EXPECT_EQ(32, videoLoaded.GetEncoderControl());
    EXPECT_NE(nullptr, videoLoaded.FindResolution(320, 240));
}

TEST(CAudioCompressorSetting, DvTakesOnlyItsRatesInStereo16Bit) {
    // DV passes with 32000, 44100 or 48000 in 16-bit stereo. The failing rows each break one
    // condition: the rate, the channels or the width. The last row breaks all three and still
    // passes, because the PSP format does not have these limits.
    struct Case {
        ULONG rate;
        unsigned short channels, bits;
        ESplitterType type;
        bool compatible;
    } cases[] = {
        {22050, 2, 16, kSplitterDv, false},     {48000, 2, 16, kSplitterDv, true},
        {32000, 2, 16, kSplitterDv, true},      {44100, 2, 16, kSplitterDv, true},
        {48000, 1, 16, kSplitterDv, false},     {48000, 2, 8, kSplitterDv, false},
        {22050, 1, 8, kSplitterPspMpeg4, true},
    };
    for (const Case& c : cases) {
        CAudioCompressorSetting setting;
        setting.SetSampleRate(c.rate);
        setting.SetChannelCount(c.channels);
        setting.SetBitsPerSample(c.bits);
        EXPECT_EQ(c.compatible, setting.IsCompatibleWith(c.type))
            << c.rate << "/" << c.channels << "/" << c.bits;
    }
    // The defaults are the values of the first row, so an untouched setting does not suit DV.
    CAudioCompressorSetting defaults;
    EXPECT_EQ(22050u, defaults.GetSampleRate());
    EXPECT_EQ(2, defaults.GetChannelCount());
    EXPECT_EQ(16, defaults.GetBitsPerSample());
}
