/*
 * Checks the ordered lists of video and audio decoders, which live in INI files, and the single
 * decoder record they are made of. Constructing a list object reads its file, completes it with
 * the built-ins and writes the result back, so the tests edit the file between two constructions
 * and compare the object with the raw INI text. The same file also holds the per-subtype records
 * that decide whether a decoder is tried. The last test needs no list: it covers the validation,
 * change codes and XML form of one record.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/UGuidUtils.h"
#include "datacommon/tests/DataTestSupport.h"
#include "graphengine/registries/CDecoderInfo.h"
#include "graphengine/registries/UEngineRegistries.h"
#include "graphengine/registries/tests/RedirectedAppData.h"

#include <string>
#include <vector>

namespace {

GUID Id(const char* text) { return UGuidUtils::GuidFromString(text); }

const char kMjpeg[] = "301056D0-6DFF-11D2-9EEB-006008039E37";
const char kMpeg4[] = "82CCD3E0-F71A-11D0-9FE5-00609778EA66";
const char kWmvDmo[] = "82D353DF-90BD-4382-8BC2-3F6192B76E34";
const char kCyberlink[] = "9BC1B781-85E3-11D2-98D0-0080C84E9C39";
const char kAcmWrapper[] = "6A08CF80-0E18-11CF-A24D-0020AFD79767";
// Not the id of a built-in, so it serves both as a decoder the user added and as one the list does
// not hold.
const char kUserDecoder[] = "0A68C3B5-9164-4A54-AFAF-995B2FF0E0D4";
// Used in two forms: parsed as the media subtype, and as plain text for the name of the INI
// section with that subtype's use records.
const char kSubtype[] = "34363248-0000-0010-8000-00AA00389B71";

// Reads through the Windows profile API instead of the class under test, so it shows what is
// really in the file. The default "<missing>" tells an absent key from one with an empty value.
std::string IniText(const std::string& file, const char* section, const char* key) {
    char text[256] = {0};
    GetPrivateProfileStringA(section, key, "<missing>", text, sizeof text, file.c_str());
    return text;
}

// Copies the names into strings, so the result can still be compared after the list object is
// gone.
std::vector<std::string> Names(CDecoderInfo& info) {
    std::vector<std::string> names;
    for (int i = 0; i < info.GetCodecCount(); ++i)
        names.push_back(static_cast<LPCSTR>(info.GetCodec(i)->GetName()));
    return names;
}

// The folders are a member, so they are redirected before SetUp and before a test body makes its
// first list. gtest builds a new fixture for each test, which gives each one its own redirection.
class DecoderInfoTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(UEngineRegistries::Initialize()); }
    std::string VideoFile() const { return mFolders.CommonFile(CVideoDecoderInfo::kVideoDecoderFileName); }
    std::string AudioFile() const { return mFolders.CommonFile(CAudioDecoderInfo::kAudioDecoderFileName); }

    RedirectedAppData mFolders;
};

} // namespace

TEST_F(DecoderInfoTest, FirstStartWritesTheBuiltInListsAndTheNextStartReadsThemBack) {
    // Declared outside the block because both list objects must be destroyed before the files are
    // checked and loaded again.
    std::vector<std::string> video, audio;
    {
        CVideoDecoderInfo videoInfo;
        CAudioDecoderInfo audioInfo;
        video = Names(videoInfo);
        audio = Names(audioInfo);
    }
    // Fatal checks, since the lines below index up to element 24 and element 19.
    ASSERT_EQ(25u, video.size());
    ASSERT_EQ(20u, audio.size());
    EXPECT_EQ("MJPEG Decoder", video[0]);
    EXPECT_EQ("MPEG-4 Decoder", video[11]);
    EXPECT_EQ("Cyberlink Video Decoder", video[24]);
    EXPECT_EQ("MPEG Layer-3 Audio Decoder", audio[0]);
    EXPECT_EQ("LPCM Audio Decoder", audio[6]);
    EXPECT_EQ("ACM Wrapper", audio[19]);

    // Sections are named by the zero-based position in the list. With a count of 25 the last one
    // is "24", so "25" has to be missing.
    const struct {
        bool video;
        const char *section, *key, *value;
    } entries[] = {
        {true, "Codec", "Count", "25"},
        {true, "0", "Name", "MJPEG Decoder"},
        {true, "0", "Id", kMjpeg},
        {true, "0", "Dmo", "0"},
        {true, "6", "Name", "Windows Media Video Decoder DMO"},
        {true, "6", "Id", kWmvDmo},
        {true, "6", "Dmo", "1"},
        {true, "24", "Id", kCyberlink},
        {true, "25", "Name", "<missing>"},
        {false, "Codec", "Count", "20"},
        {false, "19", "Name", "ACM Wrapper"},
        {false, "19", "Id", kAcmWrapper},
        {false, "3", "Dmo", "1"},
    };
    for (const auto& e : entries)
        EXPECT_EQ(e.value, IniText(e.video ? VideoFile() : AudioFile(), e.section, e.key))
            << e.section << " " << e.key;

    CVideoDecoderInfo videoInfo;
    CAudioDecoderInfo audioInfo;
    EXPECT_EQ(video, Names(videoInfo));
    EXPECT_EQ(audio, Names(audioInfo));
    EXPECT_TRUE(videoInfo.Find(Id(kWmvDmo))->GetIsDmo());
    EXPECT_FALSE(videoInfo.Find(Id(kMjpeg))->GetIsDmo());
    // 24 is the last valid index. Past the end the id is the null GUID, and a negative index gives
    // a null pointer, so callers may probe without checking the count first.
    EXPECT_EQ(Id(kCyberlink), videoInfo.GetCodecId(24));
    EXPECT_EQ(GUID(), videoInfo.GetCodecId(25));
    EXPECT_EQ(nullptr, videoInfo.GetCodec(-1));
}

// Entries are matched with the built-ins by id. A match keeps the user's position but gets its
// built-in name and DMO flag back; built-ins not in the file are appended in their own order. Here
// the file lists 3 entries, 2 of them built in, so 25 - 2 = 23 are appended and the total is 26.
TEST_F(DecoderInfoTest, ASecondStartKeepsTheUsersOrderAndRestoresRenamedBuiltIns) {
    std::string file = VideoFile();
    {
        CVideoDecoderInfo first; // makes the folder and a full file
    }
    // Only the count and sections 0 to 2 are rewritten; sections 3 to 24 of the full file stay
    // behind. The count must limit the reading, or the old section 3 would take the place where
    // ffdShow is expected.
    const struct {
        const char *section, *key, *value;
    } edits[] = {
        {"Codec", "Count", "3"}, {"0", "Name", "My Decoder"},    {"0", "Id", kUserDecoder},
        {"0", "Dmo", "0"},       {"1", "Name", "Renamed"},       {"1", "Id", kMpeg4},
        {"1", "Dmo", "1"},       {"2", "Name", "MJPEG Decoder"}, {"2", "Id", kMjpeg},
        {"2", "Dmo", "0"},
    };
    for (const auto& e : edits)
        WritePrivateProfileStringA(e.section, e.key, e.value, file.c_str());

    CVideoDecoderInfo info;
    ASSERT_EQ(26, info.GetCodecCount());
    EXPECT_STREQ("My Decoder", info.GetCodec(0)->GetName()) << "tried first";
    EXPECT_EQ(Id(kUserDecoder), info.GetCodecId(0));
    EXPECT_STREQ("MPEG-4 Decoder", info.GetCodec(1)->GetName());
    EXPECT_FALSE(info.GetCodec(1)->GetIsDmo());
    EXPECT_STREQ("MJPEG Decoder", info.GetCodec(2)->GetName());
    EXPECT_STREQ("ffdShow Decoder", info.GetCodec(3)->GetName())
        << "the other built-ins follow in their order";
    EXPECT_STREQ("Cyberlink Video Decoder", info.GetCodec(25)->GetName());
    // SaveIni has not been called yet, so it is the constructor that wrote the completed list
    // back.
    EXPECT_EQ("26", IniText(file, "Codec", "Count"));
    EXPECT_EQ("MPEG-4 Decoder", IniText(file, "1", "Name"));

    // The manager's edits: a decoder moved to the front, one removed; both
    // survive the next start, and a removed built-in comes back at the end.
    CDecoderItem* cyberlink = info.Find(Id(kCyberlink));
    // RemoveCodec only unlinks the item. The caller then owns it and either adds it again, as here
    // at the front, or deletes it, as with the two below.
    info.RemoveCodec(cyberlink);
    info.AddCodec(cyberlink, 0);
    CDecoderItem* mine = info.Find(Id(kUserDecoder));
    info.RemoveCodec(mine);
    delete mine;
    CDecoderItem* mjpeg = info.Find(Id(kMjpeg));
    info.RemoveCodec(mjpeg);
    EXPECT_EQ(-1, info.GetCodecIndex(mjpeg));
    delete mjpeg;
    info.SaveIni();

    CVideoDecoderInfo next;
    // 26 less the two removed leaves 24 saved entries. MJPEG is missing from them and is appended
    // as number 25, at index 24; the user's own decoder is no built-in and stays away.
    ASSERT_EQ(25, next.GetCodecCount());
    EXPECT_STREQ("Cyberlink Video Decoder", next.GetCodec(0)->GetName());
    EXPECT_STREQ("MPEG-4 Decoder", next.GetCodec(1)->GetName());
    EXPECT_STREQ("MJPEG Decoder", next.GetCodec(24)->GetName());
    EXPECT_EQ(nullptr, next.Find(Id(kUserDecoder)));
}

// A record is a key named by the decoder id in the section of the subtype. No record means try it,
// but undecided; "1" means try it; another value, such as "2" or "7", means do not. The list
// object exists before the records are written, so each answer must come from the file as it is
// now.
TEST_F(DecoderInfoTest, UseRecordsDecideWhetherADecoderIsTried) {
    CVideoDecoderInfo info;
    std::string file = VideoFile();
    const GUID subtype = Id(kSubtype);
    const struct {
        const char* decoder;
        const char* record; // null: none
        bool answer, decided, isDmo;
    } cases[] = {
        {kMjpeg, nullptr, true, false, false}, {kMjpeg, "1", true, true, false},
        {kMjpeg, "2", false, true, false},     {kMjpeg, "7", false, true, false},
        {kWmvDmo, nullptr, true, false, true}, {kWmvDmo, "2", false, true, true},
    };
    for (const auto& c : cases) {
        // A null value makes the Windows call delete the key, which is how the "none" rows are set
        // up.
        WritePrivateProfileStringA(kSubtype, c.decoder, c.record, file.c_str());
        // Both outputs start as the opposite of what is expected, so a call that leaves them
        // untouched fails.
        bool isDmo = !c.isDmo, decided = !c.decided;
        EXPECT_EQ(c.answer, info.UseDecoder(Id(c.decoder), subtype, isDmo, decided))
            << c.decoder << " " << (c.record ? c.record : "none");
        EXPECT_EQ(c.decided, decided) << c.decoder << " " << (c.record ? c.record : "none");
        EXPECT_EQ(c.isDmo, isDmo) << c.decoder;
    }
    bool isDmo = false, decided = false;
    EXPECT_FALSE(info.UseDecoder(Id(kUserDecoder), subtype, isDmo, decided)) << "not in the list";

    info.SetUseDecoder(Id(kMpeg4), subtype, false);
    EXPECT_EQ("2", IniText(file, kSubtype, kMpeg4));
    EXPECT_FALSE(info.UseDecoder(Id(kMpeg4), subtype, isDmo, decided));
    info.SetUseDecoder(Id(kMpeg4), subtype, true);
    EXPECT_EQ("1", IniText(file, kSubtype, kMpeg4));
    EXPECT_TRUE(info.UseDecoder(Id(kMpeg4), subtype, isDmo, decided));
    EXPECT_TRUE(decided);
    // The MJPEG id merely serves as a second subtype for which no record was written.
    EXPECT_TRUE(info.UseDecoder(Id(kMpeg4), Id(kMjpeg), isDmo, decided));
    EXPECT_FALSE(decided) << "records are per subtype";
}

// The name is checked before the id, so a record lacking both reports only the name. A null
// message means valid.
TEST(CDecoderItem, ValidationNamesWhatIsMissingAndTheRecordRoundTrips) {
    const struct {
        const char* name;
        const char* id;
        const char* message;
    } cases[] = {{"", "", "Please specify a name."},
                 {"", kMjpeg, "Please specify a name."},
                 {"MJPEG Decoder", "", "Please enter the GUID for the decoder."},
                 {"MJPEG Decoder", kMjpeg, nullptr}};
    for (const auto& c : cases) {
        CDecoderItem item;
        item.SetName(c.name);
        item.SetId(Id(c.id));
        const char* message = item.ValidateSelf();
        if (c.message)
            EXPECT_STREQ(c.message, message);
        else
            EXPECT_EQ(nullptr, message) << message;
    }

    CDecoderItem item;
    CodeRecorder recorder(item);
    EXPECT_TRUE(item.SetId(Id(kWmvDmo)));
    EXPECT_FALSE(item.SetId(Id(kWmvDmo)));
    EXPECT_TRUE(item.SetIsDmo(true));
    item.SetName("Windows Media Video Decoder DMO");
    // Three codes for four calls: setting the same id again returned false and notified nobody.
    EXPECT_EQ(std::vector<LONG>({'dece', 'decf', 'namf'}), recorder.codes);
    EXPECT_TRUE(item.IsInstanceOf('name'));

    TestTempFolder folder;
    CDecoderItem loaded;
    std::string text = XmlRoundTrip(item, loaded, folder);
    EXPECT_NE(std::string::npos, text.find(std::string("<id>") + kWmvDmo + "</id>"));
    EXPECT_NE(std::string::npos, text.find("<dmo>1</dmo>"));
    EXPECT_STREQ("Windows Media Video Decoder DMO", loaded.GetName());
    EXPECT_EQ(Id(kWmvDmo), loaded.GetId());
    EXPECT_TRUE(loaded.GetIsDmo());
}
