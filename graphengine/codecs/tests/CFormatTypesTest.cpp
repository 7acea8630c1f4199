/*
 * Checks the registry of file formats: its contents and order, the lookups by id, name and
 * QuickTime type, the TV options and frame rates of single formats, and the save prompt filter
 * built from them. The tests share one static registry, and what one adds stays for the next. The
 * first test therefore has to see it untouched, and the second has to run before any other test
 * adds the product's format. Later tests call AddProductTypes themselves when they need that
 * format, which does no harm when repeated.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/StApplicationId.h"
#include "basicutils/framework/UGuidUtils.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "mfcutils/persist/CFilePrompter.h"

#include <string>

namespace {

// Hands out the shared object itself, so formats added through it outlive the test that added
// them.
CFormatTypes& Registry() { return CFormatTypes::sFormatTypes(); }

// Turns the null id into an empty string, so that the table can write "" where a format has no
// such filter. Other ids are compared as text, in upper case and without braces.
std::string Guid(const GUID& id) { return IsEqualGUID(id, GUID_NULL) ? "" : UGuidUtils::GuidToString(id); }

// The registry with this product's formats: the executable's application id
// is set while the system adds them.
void AddProductTypes() {
    // The id is set only while this object lives, so it has to span the call below; without it
    // AddSpecialTypes adds nothing.
    StApplicationId id(CFormatTypes::kQuilloVideoApplicationId);
    Registry().AddSpecialTypes();
}

} // namespace

// Before anything adds the edition's formats: this test runs first.
TEST(CFormatTypes, AFreshRegistryHoldsTheEngineFormatsInOrder) {
    // One row for each registered format, in registry order. The loop below compares every field
    // with the getter of the same position, so a format that is added, moved or changed has to be
    // edited here too.
    struct Row {
        LONG id;
        const char* video;
        const char* audio;
        LONG interfaceType;
        const char* videoExtension;
        // What GetVideoExtension gives when the alternative is asked for. It differs from the
        // plain extension in one row only, RealMedia, with "rm" and "rmvb".
        const char* alternative;
        const char* audioExtension;
        const char* mux;
        const char* mux2;
        const char* writer;
        LONG configure;
        // Four characters packed into one number, the first in the highest byte: '3gpp' is
        // 0x33677070. Zero means that the format has no such type.
        DWORD quickTime;
        // The id of the format that this one is a variant of, or 0. DivX and XviD both give 100,
        // the AVI row, and share its mux id; the field after this one then holds their own
        // extension.
        LONG alias;
        const char* aliasFilter;
    } rows[] = {
        {630, "3GP - 3GPP GSM Mobile Phone Video", "", 3, "3gp", "3gp", "", "", "",
         "A333431D-26E4-4BFB-BD52-7D48024B880C", 1, '3gpp', 0, ""},
        {631, "3G2 - 3GPP2 CDMA Mobile Phone Video", "", 3, "3g2", "3g2", "", "", "",
         "A333431D-26E4-4BFB-BD52-7D48024B880C", 1, '3gpp', 0, ""},
        {650, "", "AIF - Audio Interchanged File Format", 2, "", "", "aif", "", "", "", 0, 0, 0, ""},
        {1600, "Animated GIF", "", 1, "gif", "gif", "", "D1B215F7-1F2A-4045-A88A-36B44E422986", "", "", 0, 0,
         0, ""},
        {100, "AVI - Audio Video Interleave", "AVI (Audio Only)", 3, "avi", "avi", "avi",
         "E2510970-F137-11CE-8B67-00AA00A3F1A6", "", "", 0, 0, 0, ""},
        {110, "AVI-DV (Type-1)", "", 3, "avi", "avi", "", "129D7E40-C10D-11D0-AFB9-00AA00B67A42",
         "E2510970-F137-11CE-8B67-00AA00A3F1A6", "", 0, 0, 0, ""},
        {120, "DivX ;)", "", 3, "divx", "divx", "", "E2510970-F137-11CE-8B67-00AA00A3F1A6", "", "", 0, 0, 100,
         "divx"},
        {900, "DV - Digital Video", "", 3, "dv", "dv", "", "129D7E40-C10D-11D0-AFB9-00AA00B67A42", "", "", 0,
         0, 0, ""},
        {610, "DV - Digital Video (QuickTime codec)", "", 3, "dv", "dv", "", "", "", "", 1, 'dvc!', 0, ""},
        {611, "DVPRO - Digital Video (QuickTime codec)", "", 3, "dv", "dv", "", "", "", "", 1, 'dvc!', 0, ""},
        {620, "FLC - FLIC Animation", "", 1, "flc", "flc", "", "", "", "4B7DC760-34AE-4654-8E8B-E720657BCC76",
         0, 0, 0, ""},
        {1700, "Image Files", "", 1, "Images", "Images", "", "", "", "0ED94708-EE06-426B-B730-25698EEF3C82",
         0, 0, 0, ""},
        {1800, "FTP - Image Upload", "", 1, "", "", "", "", "", "", 0, 0, 0, ""},
        {1200, "MKV - Matroska Video", "MKA - Matroska Audio", 3, "mkv", "mkv", "mka",
         "1E1299A2-9D42-4F12-8791-D79E376F4143", "", "", 0, 0, 0, ""},
        {350, "", "MP3 - MPEG Layer-3", 2, "", "", "mp3", "9C3E6FDF-779A-4CAD-AE00-40175CD89F58", "", "", 0,
         0, 0, ""},
        {640, "MP4 - MPEG-4", "M4A - MPEG-4 Audio", 3, "mp4", "mp4", "m4a", "", "",
         "BC99931A-8215-4F53-8762-9366AD8DA03A", 1, 'mpg4', 0, ""},
        {1100, "OGM - OGG Media", "OGG - OGG Audio", 3, "ogm", "ogm", "ogg",
         "8CAE96B7-85B1-4605-B23C-17FF5262B296", "", "", 0, 0, 0, ""},
        {600, "MOV - QuickTime Movie", "MOV - QuickTime Audio", 3, "mov", "mov", "mov", "", "",
         "C2E7DDAD-C142-4C30-9461-7C2F0FAB9637", 0, 'MooV', 0, ""},
        {1000, "RM - RealMedia", "RA - RealAudio", 123, "rm", "rmvb", "ra", "", "",
         "D6227529-BB2F-4281-AAAB-5146344EB3B3", 0, 0, 0, ""},
        {500, "", "WAV - Waveform", 2, "", "", "wav", "C346556E-3A7D-4BE0-9817-4A2A2DD87EF7", "", "", 0, 0, 0,
         ""},
        {200, "WMV - Windows Media Video", "WMA - Windows Media Audio", 3, "wmv", "wmv", "wma", "", "", "", 0,
         0, 0, ""},
        {250, "WMV - Windows Media Video (Profile)", "WMA - Windows Media Audio (Profile)", 4, "wmv", "wmv",
         "wma", "", "", "", 0, 0, 0, ""},
        {251, "WMV - Windows Media Video (Profile)", "", 4, "wmv", "wmv", "", "", "", "", 0, 0, 0, ""},
        {130, "XviD", "", 3, "xvid", "xvid", "", "E2510970-F137-11CE-8B67-00AA00A3F1A6", "", "", 0, 0, 100,
         "xvid"},
    };
    const int count = static_cast<int>(sizeof rows / sizeof rows[0]);
    // Stops the test on a mismatch, since the comparison below goes by index and one shifted entry
    // would make all later rows fail.
    ASSERT_EQ(count, Registry().GetFileTypeCount());
    for (int i = 0; i < count; ++i) {
        const Row& r = rows[i];
        CFormatType* t = Registry().GetFileType(i);
        ASSERT_NE(nullptr, t);
        // Adds the format's id to every failure message of this round, as the checks themselves do
        // not tell which row they belong to.
        SCOPED_TRACE(r.id);
        EXPECT_EQ(r.id, t->GetSplitterType());
        EXPECT_STREQ(r.video, t->GetVideoTypeName());
        EXPECT_STREQ(r.audio, t->GetAudioTypeName());
        EXPECT_EQ(r.interfaceType, t->GetInterfaceType());
        EXPECT_STREQ(r.videoExtension, t->GetVideoExtension(false));
        EXPECT_STREQ(r.alternative, t->GetVideoExtension(true));
        EXPECT_STREQ(r.audioExtension, t->GetAudioExtension());
        EXPECT_EQ(r.mux, Guid(t->GetMuxId()));
        EXPECT_EQ(r.mux2, Guid(t->GetMux2Id()));
        EXPECT_EQ(r.writer, Guid(t->GetFileWriterId()));
        EXPECT_EQ(r.configure, t->GetConfigureFlag());
        EXPECT_EQ(r.quickTime, t->GetFlag1());
        EXPECT_EQ(r.alias, t->GetAlias());
        EXPECT_STREQ(r.aliasFilter, t->GetAliasFilter());
        // Looping and a minimum frame rate are exceptions of one format each, so they are tested
        // by id instead of filling two more columns.
        EXPECT_EQ(r.id == 1600, t->GetAllowLoop());
        EXPECT_EQ(r.id == 100 ? 2.5 : 0.0, t->GetMinimumFrameRate());
    }
    // The 24 rows are the whole registry at this point; the PSP format joins only in the next
    // test.
    EXPECT_EQ(nullptr, Registry().FindFileType(kSplitterPspMpeg4));
}

TEST(CFormatTypes, PspFormatComesOnlyWithThisProductAndOnce) {
    // Called without an application id, this must leave the registry as it was. The check after it
    // would fail if an earlier test in the same process had already added the format.
    Registry().AddSpecialTypes();
    EXPECT_EQ(nullptr, Registry().FindFileType(kSplitterPspMpeg4)) << "no application id";
    AddProductTypes();
    AddProductTypes();
    // 24 engine formats and one PSP format: the second call finds it present and adds no
    // duplicate.
    ASSERT_EQ(25, Registry().GetFileTypeCount());
    CFormatType* psp = Registry().FindFileType(kSplitterPspMpeg4);
    ASSERT_NE(nullptr, psp);
    // A new format goes to the end, so the indexes 0 to 23 of the engine formats do not move.
    EXPECT_EQ(psp, Registry().GetFileType(24));
    EXPECT_STREQ("MP4 - MPEG-4 (PSP)", psp->GetVideoTypeName());
    EXPECT_STREQ("", psp->GetAudioTypeName());
    EXPECT_EQ(3, psp->GetInterfaceType());
    EXPECT_EQ("3E0A551B-92C6-4F7C-9215-2E6728C0CF79", Guid(psp->GetFileWriterId()));
    EXPECT_STREQ("mp4", psp->GetVideoExtension(false));
    EXPECT_TRUE(IsEqualGUID(GUID_NULL, psp->GetMuxId()));
}

TEST(CFormatTypes, LookupsByIdNameAndQuickTimeType) {
    AddProductTypes();
    // The id set inside AddProductTypes ended when that function returned; this one keeps it set
    // for the rest of the test.
    StApplicationId id(CFormatTypes::kQuilloVideoApplicationId);
    CFormatTypes& r = Registry();
    // The first flag asks for the audio extension, the second for the alternative video extension.
    EXPECT_STREQ("rmvb", r.GetFileExtension(kSplitterRealMedia, false, true));
    EXPECT_STREQ("rm", r.GetFileExtension(kSplitterRealMedia, false, false));
    EXPECT_STREQ("ra", r.GetFileExtension(kSplitterRealMedia, true, false));
    EXPECT_STREQ("avi", r.GetFileExtension(kSplitterAvi, true, false));
    // An id that is not registered gives an empty string, not null, so callers can use the result
    // directly.
    EXPECT_STREQ("", r.GetFileExtension(kSplitterMpeg1, false, false));
    EXPECT_STREQ("", r.GetFileTypeName(kSplitterMpeg1, false));
    EXPECT_STREQ("M4A - MPEG-4 Audio", r.GetFileTypeName(kSplitterMpeg4, true));

    // The MOV row does hold 'MooV', yet the lookup answers 0, and the way back from 'MooV' below
    // finds no format either.
    EXPECT_EQ(0u, r.FindQuickTimeTypeFromSplitterType(kSplitterQuickTime));
    EXPECT_EQ(static_cast<DWORD>('3gpp'), r.FindQuickTimeTypeFromSplitterType(kSplitter3g2));
    // The mapping is not one to one. 3G2 gives '3gpp', but '3gpp' leads back to 3GP, because both
    // rows carry that type.
    EXPECT_EQ(kSplitter3gp, r.FindSplitterTypeFromQuickTimeType('3gpp'));
    EXPECT_EQ(kSplitterQuickTimeDv, r.FindSplitterTypeFromQuickTimeType('dvc!'));
    EXPECT_EQ(kSplitterNone, r.FindSplitterTypeFromQuickTimeType('MooV'));
    EXPECT_EQ(kSplitterMpeg4, r.FindSplitterTypeFromQuickTimeType('mpg4'));

    // Names must match exactly, including case, and audio names count as well as video names. Two
    // rows carry the first name, 250 and 251, and the earlier one is returned. The result is 0
    // when nothing fits.
    struct Name {
        const char* name;
        LONG id;
    } names[] = {{"WMV - Windows Media Video (Profile)", 250},
                 {"MP4 - MPEG-4", 640},
                 {"MP4 - MPEG-4 (PSP)", 2022},
                 {"FTP - Image Upload", 0},
                 {"MP3 - MPEG Layer-3", 350},
                 {"mp4 - mpeg-4", 0},
                 {"RA - RealAudio", 1000}};
    for (const Name& n : names)
        EXPECT_EQ(n.id, r.GetFileTypeFromName(n.name)) << n.name;
    // Shows that the 0 for the FTP name above is not due to a missing format: it is registered,
    // but cannot be found by name.
    EXPECT_NE(nullptr, r.FindFileType(kSplitterImageUpload));
    EXPECT_FALSE(CFormatTypes::SupportedByApp(kSplitterWmProfileResized));
    EXPECT_TRUE(CFormatTypes::SupportedByApp(kSplitterPspMpeg4));
}

TEST(CFormatTypes, InterfacesAudioAndTvOptions) {
    CFormatTypes& r = Registry();
    struct Case {
        LONG id;
        // False for the formats whose interface type is 1. It does not follow from the audio name:
        // 251 has none and still may have audio.
        bool mayHaveAudio;
    } audio[] = {{1600, false}, {620, false}, {1700, false}, {1800, false},
                 {250, true},   {251, true},  {100, true},   {1000, true}};
    for (const Case& c : audio)
        EXPECT_EQ(c.mayHaveAudio, r.FindFileType(static_cast<ESplitterType>(c.id))->MayHaveAudio()) << c.id;
    EXPECT_TRUE(r.UseInterface(kSplitterXvid, kInterfaceAudio));
    // An id that is not registered uses no interface at all.
    EXPECT_FALSE(r.UseInterface(kSplitterMpeg1, kInterfaceAudio));
    EXPECT_TRUE(r.UseInterface(kSplitterRealMedia, kInterfaceRealProfile));
    EXPECT_FALSE(r.UseInterface(kSplitterAvi, kInterfaceRealProfile));

    struct Tv {
        LONG id;
        // The number of sample rates in the PAL option; 0 marks a format without any TV options.
        int rates;
    } tv[] = {{110, 3}, {900, 3}, {610, 3}, {611, 1}, {100, 0}};
    for (const Tv& c : tv) {
        CFormatType* t = r.FindFileType(static_cast<ESplitterType>(c.id));
        SCOPED_TRACE(c.id);
        if (c.rates == 0) {
            EXPECT_EQ(0, t->GetTvOptionCount());
            continue;
        }
        ASSERT_EQ(2, t->GetTvOptionCount());
        CTvCodecOption* ntsc = t->Find(kTvTypeNtsc);
        CTvCodecOption* pal = t->Find(kTvTypePal);
        // Both pointers are used below, so the test has to stop here if one is null.
        ASSERT_TRUE(ntsc && pal);
        EXPECT_NE(nullptr, ntsc->Find(720, 480));
        EXPECT_NE(nullptr, pal->Find(720, 576));
        EXPECT_EQ(c.rates, pal->GetSampleRateCount());
        // Bytes per second despite the name: 48000 samples x 2 channels x 2 bytes = 192000. This
        // rate exists in all four formats, even in 611, which has just one.
        EXPECT_EQ(192000u, pal->Find(48000)->Find(2)->Find(16)->GetBitrate(0));
        // Adding a standard that is already there returns the existing option, with its sizes and
        // rates intact.
        EXPECT_EQ(ntsc, t->Add(kTvTypeNtsc));
        EXPECT_EQ(2, t->GetTvOptionCount());
    }
    EXPECT_EQ(176400u,
              r.FindFileType(kSplitterDv)->Find(kTvTypeNtsc)->Find(44100)->Find(2)->Find(16)->GetBitrate(0));
}

TEST(CFormatType, FrameRatesAndExtensions) {
    CFormatType* avi = Registry().FindFileType(kSplitterAvi);
    // A wish below AVI's minimum of 2.5 is raised to it, while 25.0 comes back unchanged.
    EXPECT_EQ(2.5, avi->FindBestFitFrameRate(1.0));
    EXPECT_EQ(25.0, avi->FindBestFitFrameRate(25.0));

    CFormatType type;
    type.AddFrameRate(29.97);
    type.AddFrameRate(25.0);
    type.AddFrameRate(15.0);
    ASSERT_EQ(3, type.GetFrameRateCount());
    EXPECT_DOUBLE_EQ(29.97, type.GetFrameRate(0));
    // An index past the end gives 0.0.
    EXPECT_EQ(0.0, type.GetFrameRate(3));
    // The nearest listed rate wins: 27 is 2 away from 25 but 2.97 away from 29.97. Above the
    // highest rate, as with 60, the highest is taken.
    EXPECT_EQ(25.0, type.FindBestFitFrameRate(27.0));
    EXPECT_DOUBLE_EQ(29.97, type.FindBestFitFrameRate(60.0));
    EXPECT_EQ(25.0, type.FindBestFitFrameRate(20.0)) << "5 from 25 and from 15: the earlier listed wins";
    type.RemoveFrameRate(29.97);
    EXPECT_EQ(2, type.GetFrameRateCount());

    // A single extension serves as its own alternative. With two, separated by a comma, the first
    // is the normal one and the second the alternative.
    type.SetVideoExtension("mp4");
    EXPECT_STREQ("mp4", type.GetVideoExtension(true));
    type.SetVideoExtension("rm,rmvb");
    EXPECT_STREQ("rm", type.GetVideoExtension(false));
    EXPECT_STREQ("rmvb", type.GetVideoExtension(true));

    type.Add(kTvTypePal)->AddVideoSetting(720, 576);
    // The copy must own its TV options. The differing pointers below show that they are duplicated
    // and not shared with the source. Two rates are left to copy, 25 and 15.
    CFormatType copy(type);
    EXPECT_EQ(2, copy.GetFrameRateCount());
    ASSERT_EQ(1, copy.GetTvOptionCount());
    EXPECT_NE(type.GetTvOption(0), copy.GetTvOption(0));
    EXPECT_STREQ("rmvb", copy.GetVideoExtension(true));
}

TEST(CFormatTypes, SavePromptGetsTheFormatsFilter) {
    // Needed for the case with id 2022, which is otherwise found only if an earlier test has added
    // it.
    AddProductTypes();
    struct Case {
        LONG id;
        bool audio, alternative;
        const char* pattern;
        const char* title;
    } cases[] = {
        {350, true, false, "*.mp3", "MP3 - MPEG Layer-3 (*.mp3)"},
        {2022, false, false, "*.mp4", "MP4 - MPEG-4 (PSP) (*.mp4)"},
        {1000, false, true, "*.rmvb", "RM - RealMedia (*.rmvb)"},
    };
    for (const Case& c : cases) {
        // A new prompter for each case, so that the filter count is 1 and index 0 is the filter
        // just added.
        CFilePrompter prompter(nullptr);
        ASSERT_TRUE(CFormatTypes::FillFileSavePrompter(prompter, c.audio, static_cast<ESplitterType>(c.id),
                                                       c.alternative));
        ASSERT_EQ(1, prompter.GetFilterCount());
        EXPECT_STREQ(c.pattern, prompter.GetFilterPattern(0));
        EXPECT_STREQ(c.title, prompter.GetFilterTitle(0));
    }
    CFilePrompter prompter(nullptr);
    // An unknown format is refused and leaves the prompter without a half-filled filter.
    EXPECT_FALSE(CFormatTypes::FillFileSavePrompter(prompter, false, kSplitterMpeg1, false));
    EXPECT_EQ(0, prompter.GetFilterCount());
}
