// Which compressors the testers take up, with a "codecs.ini" of the test's
// own: new codecs, re-tests, the user's and the crash marks, and the order.
#include "platform/gtest/WineGTest.h"

#include "graphengine/app/CCompressorTestAdministrators2.h"
#include "graphengine/app/CEncoderTestOutputFilters2.h"
#include "graphengine/app/UTestMarks.h"
#include "graphengine/codecs/CCodecsInfo.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "graphengine/codecs/UCodecClasses.h"
#include "graphengine/registries/tests/RedirectedAppData.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "windowsutils/CIniProfile.h"

#include <string>
#include <vector>

namespace {

std::string Names(CTestItemList& items) {
    std::string names;
    for (int i = 0; i < items.GetItemCount(); ++i)
        names += std::string(i ? "," : "") + items.GetItem(i)->GetDisplayName();
    return names;
}

// Gives the codec a record for every format with a multiplexer open to its kind.
void RecordAllFormats(CCodecInfo* codec, bool audio) {
    CFormatTypes& formats = CFormatTypes::sFormatTypes();
    for (int i = 0; i < formats.GetFileTypeCount(); ++i)
        if (CEncoderTestOutputFilters2::IsCandidate(codec, formats.GetFileType(i), audio))
            codec->SetSupported(formats.GetFileType(i)->GetSplitterType(), true);
}

class CompressorSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(UCodecClasses::Initialize());
        ASSERT_EQ(&mAudio, CAudioCodecsInfo::sInfo);
        ASSERT_EQ(&mVideo, CVideoCodecsInfo::sInfo);
        mIni = UTestMarks::GetMarksFile(UTestMarks::kCodecsFile);
        UDirectoryUtils::EstablishPath(mIni);
        DeleteFileA(mIni);
    }
    CAudioCodecInfo* Audio(const char* name) {
        CAudioCodecInfo* codec = mAudio.Add(name, name);
        codec->Activate(true);
        codec->SetLoad(true);
        return codec;
    }
    CVideoCodecInfo* Video(const char* name) {
        CVideoCodecInfo* codec = mVideo.Add(name, name);
        codec->Activate(true);
        codec->SetLoad(true);
        return codec;
    }
    void Block(const char* name, const char* value) {
        WritePrivateProfileStringA(UTestMarks::GetSectionName(name), UTestMarks::kBlockedKey, value, mIni);
    }

    RedirectedAppData mFolders;
    CAudioCodecsInfo mAudio{true};
    CVideoCodecsInfo mVideo{true};
    CString mIni;
};

} // namespace

TEST_F(CompressorSelectionTest, NewCodecsAreTheActiveUntestedOnesNotSkippedOrBlocked) {
    struct Case {
        const char* name;
        bool active, load, skipped, tested;
        const char* blocked; // the ini value, null for none
    } cases[] = {
        {"Ready", true, true, false, false, nullptr},      {"Inactive", false, true, false, false, nullptr},
        {"NotLoaded", true, false, false, false, nullptr}, {"Skipped", true, true, true, false, nullptr},
        {"Tested", true, true, false, true, nullptr},      {"Blocked", true, true, false, false, "1"},
        {"Unblocked", true, true, false, false, "0"},      {"Crashed", true, true, false, false, "2"},
    };
    for (const Case& c : cases) {
        CCodecInfo* codecs[] = {Audio(c.name), Video(c.name)};
        for (CCodecInfo* codec : codecs) {
            codec->Activate(c.active);
            codec->SetLoad(c.load);
            codec->SetSkipped(c.skipped);
            codec->SetTested(c.tested);
        }
        if (c.blocked)
            Block(c.name, c.blocked);
    }
    CAudioCompressorTestAdministrator2 audio(true);
    audio.SetPrompt(false);
    EXPECT_TRUE(audio.PrepareCodecs());
    EXPECT_EQ("Ready,Unblocked", Names(audio.GetItems()));
    CVideoCompressorTestAdministrator2 video(true);
    video.SetPrompt(false);
    EXPECT_TRUE(video.PrepareCodecs());
    EXPECT_EQ("Ready,Unblocked", Names(video.GetItems()));

    // Without a prompt an empty selection still reports ready; with one it
    // reports nothing to do, and no dialog opens.
    for (int i = 0; i < mAudio.GetCodecInfoCount(); ++i)
        mAudio.GetCodecInfo(i)->SetTested(true);
    EXPECT_TRUE(audio.PrepareCodecs());
    EXPECT_EQ(0, audio.GetItems().GetItemCount());
    audio.SetPrompt(true);
    EXPECT_FALSE(audio.PrepareCodecs());
}

// Re-testing looks only at tested codecs whose settings are known, and only
// while some format with a multiplexer has no record for them.
TEST_F(CompressorSelectionTest, ReTestTakesTestedCodecsWithAFormatLeftOpen) {
    struct Case {
        const char* name;
        bool tested;
        bool settings;
        bool allRecorded;
        bool selected;
    } cases[] = {
        {"A open", true, true, false, true},
        {"B untested", false, true, false, false},
        {"C unknown", true, false, false, false},
        {"D all recorded", true, true, true, false},
    };
    for (const Case& c : cases) {
        CAudioCodecInfo* audio = Audio(c.name);
        CVideoCodecInfo* video = Video(c.name);
        audio->SetTested(c.tested);
        video->SetTested(c.tested);
        if (c.settings) {
            audio->AddSetting(44100, 2, 16, 128000);
            video->SetBlockSize(16);
        }
        if (c.allRecorded) {
            RecordAllFormats(audio, true);
            RecordAllFormats(video, false);
        }
    }
    // A video codec's frame sizes count as known settings as well.
    CVideoCodecInfo* sized = Video("E sized");
    sized->SetTested(true);
    sized->AddResolution(320, 240);
    Block("F blocked", "1");
    CAudioCodecInfo* blocked = Audio("F blocked");
    blocked->SetTested(true);
    blocked->AddSetting(8000, 1, 16, 64000);

    CAudioCompressorTestAdministrator2 audio(false);
    EXPECT_TRUE(audio.PrepareCodecs()) << "a re-test never prompts";
    EXPECT_EQ("A open", Names(audio.GetItems()));
    CVideoCompressorTestAdministrator2 video(false);
    EXPECT_TRUE(video.PrepareCodecs());
    EXPECT_EQ("A open,E sized", Names(video.GetItems()));

    // Once every such format has a record, the codec is left alone.
    RecordAllFormats(mAudio.GetCodecInfo(0), true);
    audio.PrepareCodecs();
    EXPECT_EQ("", Names(audio.GetItems()));
}

TEST_F(CompressorSelectionTest, CandidatesHaveAMultiplexerOpenToTheKindAndNoRecord) {
    CFormatTypes& formats = CFormatTypes::sFormatTypes();
    CAudioCodecInfo* codec = Audio("Codec");
    int audioCandidates = 0, videoCandidates = 0;
    for (int i = 0; i < formats.GetFileTypeCount(); ++i) {
        CFormatType* format = formats.GetFileType(i);
        bool hasMux = !IsEqualGUID(format->GetMuxId(), GUID_NULL);
        bool audio = CEncoderTestOutputFilters2::IsCandidate(codec, format, true);
        bool video = CEncoderTestOutputFilters2::IsCandidate(codec, format, false);
        EXPECT_EQ(hasMux && format->AllowInterface(kInterfaceAudio), audio) << format->GetSplitterType();
        EXPECT_EQ(hasMux && format->AllowInterface(kInterfaceVideo), video) << format->GetSplitterType();
        audioCandidates += audio;
        videoCandidates += video;
        if (audio) {
            codec->SetSupported(format->GetSplitterType(), false);
            EXPECT_FALSE(CEncoderTestOutputFilters2::IsCandidate(codec, format, true))
                << "a record, even of no support, closes the format";
        }
    }
    EXPECT_GT(audioCandidates, 0);
    EXPECT_GT(videoCandidates, 0);
    EXPECT_FALSE(CEncoderTestOutputFilters2::IsCandidate(codec, nullptr, true));
}

// The item list sorts byte-wise: capitals before small letters, and bytes
// above 127 last; equal names keep their arrival order.
TEST_F(CompressorSelectionTest, ItemsSortByUnsignedBytes) {
    CTestItemList items;
    std::vector<CAudioCodecInfo*> codecs;
    for (const char* name : {"beta", "\xE9t\xE9", "Zeta", "alpha", "beta"}) {
        CAudioCodecInfo* codec = new CAudioCodecInfo;
        codec->SetDisplayName(name);
        codec->SetDeviceName(std::to_string(codecs.size()).c_str());
        codecs.push_back(codec);
        items.Add(codec);
    }
    EXPECT_EQ("Zeta,alpha,beta,beta,\xE9t\xE9", Names(items));
    EXPECT_STREQ("0", items.GetItem(2)->GetDeviceName());
    EXPECT_STREQ("4", items.GetItem(3)->GetDeviceName());
    items.Clear();
    for (CAudioCodecInfo* codec : codecs)
        delete codec; // borrowed: the list never deleted them
}

// A display name with "]" or a line break gets a section of its own that
// neither ends early nor opens a line of its own in the file.
TEST_F(CompressorSelectionTest, MarksOfAwkwardNamesStayInTheirOwnSection) {
    CIniProfile profile;
    profile.SetIniFile(mIni);
    const char* names[] = {"Codec [x] v2", "Two\r\nLines", "Plain", "End]"};
    for (const char* name : names)
        UTestMarks::SetBlocked(&profile, name, 1);
    UTestMarks::SetBlocked(&profile, "Plain", 0);
    EXPECT_EQ(1u, UTestMarks::GetBlocked(&profile, "Codec [x] v2"));
    EXPECT_EQ(1u, UTestMarks::GetBlocked(&profile, "Two\r\nLines"));
    EXPECT_EQ(0u, UTestMarks::GetBlocked(&profile, "Plain"));
    EXPECT_EQ(1u, UTestMarks::GetBlocked(&profile, "End]"));
    EXPECT_EQ(0u, UTestMarks::GetBlocked(&profile, "Codec [x")) << "no section of a cut name";
    EXPECT_EQ(0u, UTestMarks::GetBlocked(&profile, "Missing"));
    std::string text = ReadFileText(std::string(mIni));
    EXPECT_NE(std::string::npos, text.find("[Codec [x_ v2]")) << text;
    EXPECT_NE(std::string::npos, text.find("[Two__Lines]")) << text;
    EXPECT_NE(std::string::npos, text.find("[End_]")) << text;

    // Such a codec, blocked, is not offered for a test.
    Audio("Two\r\nLines");
    CAudioCompressorTestAdministrator2 tester(true);
    tester.SetPrompt(false);
    tester.PrepareCodecs();
    EXPECT_EQ(0, tester.GetItems().GetItemCount());
}
