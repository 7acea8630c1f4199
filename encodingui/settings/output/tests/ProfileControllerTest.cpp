/*
 * Checks what the Real and Windows Media profile controllers do to a media output whose stored
 * profile cannot be looked up. Each test stores a profile in a CMediaOutput2, attaches a
 * controller with SetObject and reads the output back, so it sees the controller's correction of
 * the data. With no profiles to choose from, the stored name has to survive.
 */
#include "encodingui/settings/output/CRealProfileOutputController.h"
#include "encodingui/settings/output/CWmOutput2Controller.h"
#include "encodingui/settings/output/tests/UTestCodecSystem.h"
#include "mediadata/CMediaOutput2.h"
#include "platform/gtest/WineGTest.h"
#include "platform/standins/CRealSystem.h"

namespace {

class ProfileControllerTest : public ::testing::Test {
protected:
    void SetUp() override { UTestCodecSystem::Start(); }
    CMediaOutput2 output;
};

TEST_F(ProfileControllerTest, WithoutRealMediaTheStoredProfileStays) {
    // The outcome depends on no CRealSystem being alive, so one left over from elsewhere stops the
    // test here.
    ASSERT_EQ(nullptr, CRealSystem::sSystem);
    output.GetRealOutput().SetProfile("Old Profile");
    CRealProfileOutputController real;
    ASSERT_TRUE(real.SetObject(&output, true));
    EXPECT_EQ(nullptr, real.GetProfile());
    EXPECT_STREQ("Old Profile", output.GetRealOutput().GetProfile());
    EXPECT_STREQ("Old Profile", real.GetText());
}

TEST_F(ProfileControllerTest, SwitchingToAudioOnlyTakesTheFirstAudioProfile) {
    CRealSystem system;
    // The kinds alternate, so the first audio profile is the second entry and cannot be found by
    // taking the head of the list.
    system.AddProfile(new CRealProfile("Video 56k", true));
    system.AddProfile(new CRealProfile("Audio 32k", false));
    system.AddProfile(new CRealProfile("Video 256k", true));
    system.AddProfile(new CRealProfile("Audio 64k", false));
    output.GetRealOutput().SetProfile("Gone Profile");
    CRealProfileOutputController real;
    ASSERT_TRUE(real.SetObject(&output, true));
    // A name no longer listed gives way to the first profile of the kind.
    EXPECT_STREQ("Video 56k", output.GetRealOutput().GetProfile());

    output.GetRealOutput().SetProfile("Video 256k");
    output.SetWantsVideo(false);
    EXPECT_STREQ("Audio 32k", output.GetRealOutput().GetProfile());
    // Switching back picks the first video profile again; the earlier choice of "Video 256k" is
    // not restored.
    output.SetWantsVideo(true);
    EXPECT_STREQ("Video 56k", output.GetRealOutput().GetProfile());
}

TEST_F(ProfileControllerTest, WithoutWindowsMediaProfilesNothingIsSet) {
    output.GetWmOutput().SetVersion(9);
    output.GetWmOutput().SetProfile("Kept");
    CWmOutput2Controller wm;
    ASSERT_TRUE(wm.SetObject(&output, true));
    EXPECT_EQ(nullptr, wm.GetVersion());
    EXPECT_EQ(9, output.GetWmOutput().GetVersion());
    EXPECT_STREQ("Kept", wm.GetText());
}

} // namespace
