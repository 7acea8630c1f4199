/*
 * Tests the QuickTime start-up object, the codec tables kept per file format and the conversions
 * between the application's values and QuickTime's. The static StQuickTime::sVersion links the
 * first two: whether a loader's tables hold an H.264 entry depends on it, so the version has to be
 * set before the loader is built. Loaders and start-up objects also show up in the statics sLoader
 * and sInitialized, which return to null and zero when the objects leave their scope.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/system/StQuickTime.h"
#include "graphengine/system/StQuickTimeLoader.h"
#include "graphengine/system/UQuickTimeUtils.h"

#include <cstring>

namespace {

// Sets the reported version for one scope.
class VersionScope {
public:
    // The version in force is kept and put back by the destructor, so an assertion that leaves a
    // test early does not change the version for later tests.
    explicit VersionScope(DWORD version) : mPrevious(StQuickTime::sVersion) {
        StQuickTime::sVersion = version;
    }
    ~VersionScope() { StQuickTime::sVersion = mPrevious; }

private:
    DWORD mPrevious;
};

// Packs a four-character code with the first character in the highest byte, so "mp4v" is
// 0x6D703476. The parameter takes four characters and the terminating zero; a literal of another
// length does not compile. The casts to BYTE keep a negative char from spreading its sign into the
// higher bytes.
constexpr DWORD Code(const char (&c)[5]) {
    return (DWORD(BYTE(c[0])) << 24) | (DWORD(BYTE(c[1])) << 16) | (DWORD(BYTE(c[2])) << 8) |
           DWORD(BYTE(c[3]));
}

} // namespace

TEST(StQuickTime, VersionChecksFollowTheReportedVersion) {
    // For H.264 the rows sit right at the limit: 0x0702FFFF is still refused and 0x07030000 is the
    // first version accepted. The general check turns true above 0x06400000 and by 0x06500000 at
    // the latest.
    struct Case {
        DWORD version;
        bool check, h264;
    } cases[] = {
        {0, false, false},         {0x06400000, false, false}, {0x06500000, true, false},
        {0x07028000, true, false}, {0x0702FFFF, true, false},  {0x07030000, true, true},
    };
    for (const Case& c : cases) {
        VersionScope scope(c.version);
        EXPECT_EQ(c.check, StQuickTime::CheckVersion()) << std::hex << c.version;
        EXPECT_EQ(c.h264, StQuickTime::SupportH264()) << std::hex << c.version;
    }
}

// The platform's movie services start, report a version of their own and
// count one start per object; a nested object stops only its own start.
TEST(StQuickTime, EachSuccessfulStartCountsOnce) {
    // The count is static, so the numbers below hold only if no other start-up object is alive.
    ASSERT_EQ(0, StQuickTime::sInitialized);
    {
        StQuickTime outer;
        EXPECT_EQ(1, StQuickTime::sInitialized);
        EXPECT_NE(0u, StQuickTime::sVersion);
        EXPECT_FALSE(StQuickTime::SupportH264()) << "the stand-in reports an early version";
        {
            StQuickTime inner("unused");
            EXPECT_EQ(2, StQuickTime::sInitialized);
        }
        EXPECT_EQ(1, StQuickTime::sInitialized);
    }
    EXPECT_EQ(0, StQuickTime::sInitialized);
}

TEST(StQuickTimeLoader, TablesPerFormatWithAndWithoutH264) {
    // The rows stand in the order of the loader's tables, because row i is compared with
    // GetCodecs(i). H.264 adds one video codec to the QuickTime, 3GPP, 3GPP2 and MPEG-4 tables, as
    // in 22 becoming 23, and leaves the others as they are.
    struct Case {
        ESplitterType type;
        DWORD fileType;
        int video, audio, videoWithH264;
    } cases[] = {
        {kSplitterQuickTime, Code("MooV"), 22, 7, 23},  {kSplitterAvi, Code("VfW "), 6, 3, 6},
        {kSplitterQuickTimeDv, Code("dvc!"), 1, 1, 1},  {kSplitterQuickTimeDvPro, Code("dvc!"), 1, 1, 1},
        {kSplitterQuickTimeFlc, Code("FLC "), 1, 0, 1}, {kSplitter3gp, Code("3gpp"), 2, 1, 3},
        {kSplitter3g2, Code("3gpp"), 2, 1, 3},          {kSplitterMpeg4, Code("mpg4"), 2, 1, 3},
        {kSplitterAiff, Code("AIFF"), 0, 7, 0},
    };
    for (DWORD version : {0x07020000u, 0x07030000u}) {
        VersionScope scope(version);
        // Built after the version is set, since its tables depend on it. The loader of the
        // previous round is already destroyed, so this one can become sLoader in its turn.
        StQuickTimeLoader loader;
        ASSERT_EQ(&loader, StQuickTimeLoader::sLoader);
        ASSERT_EQ(9, loader.GetCodecsCount());
        for (int i = 0; i < 9; ++i) {
            const Case& c = cases[i];
            StQtCodecs* table = loader.GetCodecs(i);
            EXPECT_EQ(c.type, table->GetSplitterType()) << i;
            EXPECT_EQ(c.fileType, table->GetFileType()) << c.type;
            EXPECT_EQ(version > 0x0702FFFF ? c.videoWithH264 : c.video, table->GetVideoCodecCount())
                << c.type;
            EXPECT_EQ(c.audio, table->GetAudioCodecCount()) << c.type;
            EXPECT_EQ(table, loader.GetSplitterCodecs(c.type));
        }
    }
    EXPECT_EQ(nullptr, StQuickTimeLoader::sLoader);
}

TEST(StQuickTimeLoader, LookupsByFileTypeTakeTheFirstTable) {
    StQuickTimeLoader loader;
    EXPECT_EQ(kSplitterQuickTime, loader.GetFileTypeCodecs(Code("MooV"))->GetSplitterType());
    // "3gpp" belongs to both kSplitter3gp and kSplitter3g2, and "dvc!" to both DV tables; the
    // table that comes first in the loader is returned. A type without a table gives null.
    EXPECT_EQ(kSplitter3gp, loader.GetFileTypeCodecs(Code("3gpp"))->GetSplitterType());
    EXPECT_EQ(kSplitterQuickTimeDv, loader.GetFileTypeCodecs(Code("dvc!"))->GetSplitterType());
    EXPECT_EQ(nullptr, loader.GetFileTypeCodecs(Code("WAVE")));
    EXPECT_EQ(nullptr, loader.GetSplitterCodecs(kSplitterPspMpeg4));
    // A second loader does not take the name from the first.
    {
        StQuickTimeLoader second;
        EXPECT_EQ(&loader, StQuickTimeLoader::sLoader);
    }
    EXPECT_EQ(&loader, StQuickTimeLoader::sLoader);
}

// The entries the output wrappers translate names with, and the settings
// the tables give a codec.
TEST(StQtCodecs, EntriesCarryTheirCodesSizesAndSettings) {
    StQuickTimeLoader loader;
    StQtCodecs* movie = loader.GetSplitterCodecs(kSplitterQuickTime);
    EXPECT_EQ(Code("mp4v"), movie->GetVideoCodecFormatByName("MPEG-4 Video"));
    EXPECT_EQ(Code("raw "), movie->GetVideoCodecFormatByName("None"));
    EXPECT_EQ(Code("ima4"), movie->GetAudioCodecFormatByName("IMA 4:1"));
    CVideoCodecInfo* dvPal = movie->FindVideoCodec(Code("dvcp"));
    ASSERT_NE(nullptr, dvPal);
    ASSERT_EQ(1, dvPal->GetSizeCount());
    EXPECT_EQ(720, dvPal->GetSize(0)->GetWidth());
    EXPECT_EQ(576, dvPal->GetSize(0)->GetHeight());
    EXPECT_EQ(0, dvPal->GetBlockSize());

    // The 3GPP and 3GPP2 tables share the code h263 but have entries of their own, with two and
    // three sizes.
    StQtCodecs* g2 = loader.GetSplitterCodecs(kSplitter3g2);
    CVideoCodecInfo* h263 = g2->FindVideoCodec(Code("h263"));
    ASSERT_NE(nullptr, h263);
    EXPECT_STREQ("Apple H.263 for 3GPP2", h263->GetDeviceName());
    EXPECT_EQ(3, h263->GetSizeCount());
    EXPECT_EQ(4, h263->GetEncoderControl());
    EXPECT_EQ(2, loader.GetSplitterCodecs(kSplitter3gp)->FindVideoCodec(Code("h263"))->GetSizeCount());

    StQtCodecs* dv = loader.GetSplitterCodecs(kSplitterQuickTimeDv);
    EXPECT_STREQ(StQtCodecs::kDvAudioText, dv->GetAudioCodecName(0));
    EXPECT_EQ(3, dv->GetAudioCodec(0)->GetSampleRateCount());
    EXPECT_EQ(1, loader.GetSplitterCodecs(kSplitterQuickTimeDvPro)->GetAudioCodec(0)->GetSampleRateCount());

    // Unlike the entries above, this one is added on request and handed back for inspection.
    CAudioCodecInfo* qcelp = movie->AddQcelp();
    ASSERT_NE(nullptr, qcelp);
    ASSERT_EQ(1, qcelp->GetSampleRateCount());
    EXPECT_EQ(8000u, qcelp->GetSampleRate(0)->GetSampleRate());
}

TEST(UQuickTimeUtils, Conversions) {
    // The values fit a scale of 1024 with the top cut to 1023: 75 gives 75 * 1024 / 100 = 768, and
    // 100 would give 1024. On the way back 1023 is 99.9 percent and has to come out as 100, so
    // truncation would not do.
    struct Quality {
        BYTE selvane;
        USHORT quickTime;
    } qualities[] = {{0, 0}, {50, 512}, {75, 768}, {100, 1023}};
    for (const Quality& q : qualities)
        EXPECT_EQ(q.quickTime, UQuickTimeUtils::SelvaneToQuickTimeQuality(q.selvane)) << int(q.selvane);
    struct Back {
        USHORT quickTime;
        BYTE selvane;
    } backs[] = {{1023, 100}, {512, 50}, {0, 0}, {768, 75}};
    for (const Back& b : backs)
        EXPECT_EQ(b.selvane, UQuickTimeUtils::QuickTimeToSelvaneQuality(b.quickTime)) << b.quickTime;
    // Values above 100 still give at most 1023.
    EXPECT_EQ(1023, UQuickTimeUtils::SelvaneToQuickTimeQuality(255));

    // The fraction is dropped, not rounded (12.7 gives 12), and the result is held between 4 and
    // 15, so 2.9 and -3 give 4 and 30 gives 15.
    struct KeyFrame {
        double value;
        int expected;
    } keys[] = {{2.9, 4}, {12.7, 12}, {30, 15}, {-3, 4}, {15.9, 15}};
    for (const KeyFrame& k : keys)
        EXPECT_EQ(k.expected, UQuickTimeUtils::GetKeyFrame(k.value)) << k.value;

    // Fixed has 16 fraction bits: 1.5 * 65536 is 0x18000. For 29.97 the product is 1964113.92,
    // which is cut to 1964113, or 0x1DF851. Converting that back gives about 29.969986, so
    // FixedToDouble3 has to round to three decimals to return 29.97.
    EXPECT_EQ(0x00018000, UQuickTimeUtils::DoubleToFixed(1.5));
    EXPECT_EQ(0x001DF851, UQuickTimeUtils::DoubleToFixed(29.97));
    EXPECT_EQ(static_cast<Fixed>(0xFFFF0000), UQuickTimeUtils::DoubleToFixed(-1.0));
    EXPECT_DOUBLE_EQ(1.5, UQuickTimeUtils::FixedToDouble3(0x00018000));
    EXPECT_DOUBLE_EQ(29.97, UQuickTimeUtils::FixedToDouble3(UQuickTimeUtils::DoubleToFixed(29.97)));

    // Only text of exactly four characters has a code; shorter, longer or null text gives 0. The
    // trailing space of "raw " therefore counts.
    EXPECT_EQ(0x6D703476u, UQuickTimeUtils::TextToFourcc("mp4v"));
    EXPECT_EQ(0u, UQuickTimeUtils::TextToFourcc("raw"));
    EXPECT_EQ(0u, UQuickTimeUtils::TextToFourcc("avc1 "));
    EXPECT_EQ(0u, UQuickTimeUtils::TextToFourcc(nullptr));
    EXPECT_STREQ("avc1", UQuickTimeUtils::FourccToText(0x61766331));
    EXPECT_STREQ("raw ", UQuickTimeUtils::FourccToText(UQuickTimeUtils::TextToFourcc("raw ")));

    // kColorIyuv has no code of its own and gets the same BGRA as kColorArgb32.
    struct Pixel {
        EColorFormat color;
        const char* code;
    } pixels[] = {{kColorRgb555, "L555"}, {kColorRgb565, "L565"}, {kColorRgb24, "24BG"},
                  {kColorRgbx32, "RGBA"}, {kColorXbgr32, "ABGR"}, {kColorUyvy, "UYVY"},
                  {kColorYuy2, "yuvs"},   {kColorYvyu, "YVYU"},   {kColorArgb32, "BGRA"},
                  {kColorIyuv, "BGRA"}};
    for (const Pixel& p : pixels)
        EXPECT_STREQ(p.code, UQuickTimeUtils::FourccToText(UQuickTimeUtils::GetPixelFormat(p.color)))
            << p.color;

    EXPECT_TRUE(UQuickTimeUtils::SupportColor(nullptr, 32)) << "classic depths need no track";
    EXPECT_FALSE(UQuickTimeUtils::SupportColor(nullptr, k32BGRAPixelFormat));
}
