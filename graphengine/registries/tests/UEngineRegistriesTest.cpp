/*
 * Runs the engine registries through one full life, from null global pointers through StartUp to
 * ShutDown, in redirected folders. It changes the file types and the video decoders in between,
 * then reads the files back to see that both changes were stored. The order matters: the file
 * checks before ShutDown show what is written early, those after it what is written at the end.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/UGuidUtils.h"
#include "graphengine/registries/CDecoderInfo.h"
#include "graphengine/registries/CSplitterInfo.h"
#include "graphengine/registries/UEngineRegistries.h"
#include "graphengine/registries/tests/RedirectedAppData.h"

TEST(UEngineRegistries, TheProcessRegistriesLiveFromStartUpToShutDown) {
    // Must come before StartUp, so that the registries find and write their files in the temporary
    // folders.
    RedirectedAppData folders;
    std::string types = folders.CommonFile(CSplitterInfo::kSplitterInfoFileName);
    std::string video = folders.CommonFile(CVideoDecoderInfo::kVideoDecoderFileName);
    std::string audio = folders.CommonFile(CAudioDecoderInfo::kAudioDecoderFileName);
    EXPECT_EQ(nullptr, CSplitterInfo::sSplitterInfo);
    EXPECT_EQ(nullptr, CVideoDecoderInfo::sDecoderInfo);
    EXPECT_EQ(nullptr, CAudioDecoderInfo::sDecoderInfo);

    ASSERT_TRUE(UEngineRegistries::StartUp());
    // Kept to compare with the pointers after the second StartUp. Once ShutDown has run they are
    // no longer used.
    CSplitterInfo* info = CSplitterInfo::sSplitterInfo;
    CVideoDecoderInfo* videoInfo = CVideoDecoderInfo::sDecoderInfo;
    ASSERT_NE(nullptr, info);
    ASSERT_NE(nullptr, videoInfo);
    ASSERT_NE(nullptr, CAudioDecoderInfo::sDecoderInfo);
    EXPECT_EQ(20, CAudioDecoderInfo::sDecoderInfo->GetCodecCount());
    EXPECT_TRUE(UEngineRegistries::StartUp());
    EXPECT_EQ(info, CSplitterInfo::sSplitterInfo) << "a second start-up keeps what exists";
    EXPECT_EQ(videoInfo, CVideoDecoderInfo::sDecoderInfo);

    // The decoder lists are written at once, the file types when the engine ends.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(video.c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(audio.c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(types.c_str()));
    info->AddExtension("xyz", "Reader", UGuidUtils::GuidFromString("149D2E01-C32E-4939-80F6-C07B81015A7A"),
                       "", GUID(), "", GUID());
    // One removal leads to the count of 24 expected at the end.
    videoInfo->RemoveCodec(videoInfo->GetCodec(0));

    UEngineRegistries::ShutDown();
    EXPECT_EQ(nullptr, CSplitterInfo::sSplitterInfo);
    EXPECT_EQ(nullptr, CVideoDecoderInfo::sDecoderInfo);
    EXPECT_EQ(nullptr, CAudioDecoderInfo::sDecoderInfo);
    EXPECT_NE(std::string::npos, ReadFileText(types).find("<extension>xyz</extension>"));
    char count[16] = {0};
    // The default is an empty string, so a missing file or key fails the comparison instead of
    // passing unnoticed.
    GetPrivateProfileStringA("Codec", "Count", "", count, sizeof count, video.c_str());
    EXPECT_STREQ("24", count);
}
