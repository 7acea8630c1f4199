/*
 * Checks the settings objects: the video export settings for PSP and iPod, the MPEG audio
 * channels, the LAME path and the task bar option. The first tests cover the limits that setters
 * put on values and the codes they send when a value really changes. The later ones follow the
 * settings into machine-wide and per-user XML files and back, and check the static pointer to the
 * live instance. Copies are for editing: only a setter called on the live object notifies its
 * listeners.
 */
#include "platform/gtest/WineGTest.h"

#include "datacommon/tests/DataTestSupport.h"
#include "graphengine/registries/CGlobalSetting.h"
#include "graphengine/registries/CLocalSetting.h"
#include "graphengine/registries/CQuilloVideoSetting.h"
#include "graphengine/registries/UEngineRegistries.h"
#include "graphengine/registries/tests/RedirectedAppData.h"

#include <memory>

// Quality is kept on a grid of 5 from 5 to 100. 72 is nearer to 70 and 73 nearer to 75; 0 is
// raised to 5 and 255 lowered to 100.
TEST(CSettingQuilloVideo, QualityGoesToTheNearestStepAndAValueOnTheGridIsKept) {
    const struct {
        unsigned char requested, stored;
    } cases[] = {{0, 5},   {2, 5},   {4, 5},    {5, 5},     {7, 5},     {8, 10},
                 {72, 70}, {73, 75}, {75, 75},  {77, 75},   {78, 80},   {80, 80},
                 {95, 95}, {97, 95}, {98, 100}, {100, 100}, {101, 100}, {255, 100}};
    for (const auto& c : cases) {
        CSettingQuilloVideoPsp psp;
        CSettingQuilloVideoiPod ipod;
        CodeRecorder pspCodes(psp), ipodCodes(ipod);
        // New objects start at 75. Requests of 73, 75 and 77 all end there, so the setter returns
        // false and no code is sent.
        EXPECT_EQ(c.stored != 75, psp.SetQuality(c.requested)) << int(c.requested);
        EXPECT_EQ(c.stored, psp.GetQuality()) << int(c.requested);
        EXPECT_EQ(c.stored != 75, ipod.SetQuality(c.requested)) << int(c.requested);
        EXPECT_EQ(c.stored, ipod.GetQuality()) << int(c.requested);
        EXPECT_EQ(c.stored != 75 ? 1u : 0u, pspCodes.codes.size()) << int(c.requested);
        if (!pspCodes.codes.empty()) {
            // The two devices send different codes for the same property, so a listener can tell
            // them apart.
            EXPECT_EQ('qlpt', pspCodes.codes[0]);
            EXPECT_EQ('qliq', ipodCodes.codes[0]);
        }
    }

    // Setting the value shown again never moves it.
    CSettingQuilloVideoPsp psp;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int value = 0; value <= 255; ++value) {
        psp.SetQuality(static_cast<unsigned char>(value));
        unsigned char shown = psp.GetQuality();
        EXPECT_FALSE(psp.SetQuality(shown)) << value;
        EXPECT_EQ(shown, psp.GetQuality()) << value;
    }
}

// Both devices share the lower limit of 160000, but the upper one is 768000 for PSP and 2500000
// for iPod. A request of 1000000 is therefore cut for PSP and kept for iPod.
TEST(CSettingQuilloVideo, TheHighestBitRateIsClampedToTheDevice) {
    const struct {
        ULONG requested, psp, ipod;
    } cases[] = {{0, 160000, 160000},        {100000, 160000, 160000},   {160000, 160000, 160000},
                 {500000, 500000, 500000},   {768000, 768000, 768000},   {1000000, 768000, 1000000},
                 {2500000, 768000, 2500000}, {2500001, 768000, 2500000}, {0xFFFFFFFF, 768000, 2500000}};
    for (const auto& c : cases) {
        CSettingQuilloVideoPsp psp;
        CSettingQuilloVideoiPod ipod;
        psp.SetMaxBitrate(c.requested);
        ipod.SetMaxBitrate(c.requested);
        EXPECT_EQ(c.psp, psp.GetMaxBitrate()) << c.requested;
        EXPECT_EQ(c.ipod, ipod.GetMaxBitrate()) << c.requested;
    }
    // New objects again, because the defaults are checked before anything is set. The PSP default
    // equals its upper limit, while the iPod default of 2000000 lies below its own.
    CSettingQuilloVideoPsp psp;
    CSettingQuilloVideoiPod ipod;
    EXPECT_EQ(75, psp.GetQuality());
    EXPECT_EQ(768000u, psp.GetMaxBitrate());
    EXPECT_EQ(75, ipod.GetQuality());
    EXPECT_EQ(2000000u, ipod.GetMaxBitrate());
    CodeRecorder pspCodes(psp), ipodCodes(ipod);
    // The request is clamped to 768000 before it is compared with the stored value, so nothing
    // changes and no code is sent.
    EXPECT_FALSE(psp.SetMaxBitrate(1000000)) << "already at the limit";
    EXPECT_TRUE(psp.SetMaxBitrate(500000));
    EXPECT_TRUE(ipod.SetMaxBitrate(500000));
    EXPECT_EQ(std::vector<LONG>({'qlpu'}), pspCodes.codes);
    EXPECT_EQ(std::vector<LONG>({'qlir'}), ipodCodes.codes);
}

// Switching off the last remaining channel is refused: the setter returns false and the state
// stays. To change over from left to right, the right channel has to be switched on first, as
// steps 3 and 4 do.
TEST(CSettingDecodeMpeg, OneChannelAlwaysStaysDecoded) {
    CSettingDecodeMpeg mpeg;
    CodeRecorder recorder(mpeg);
    // The steps run on one object, and each starts from the state the step before left. The object
    // begins with both channels on.
    const struct {
        bool left; // else right
        bool value;
        bool changed, leftAfter, rightAfter;
    } steps[] = {
        {false, false, true, true, false}, {true, false, false, true, false},
        {true, true, false, true, false},  {false, true, true, true, true},
        {true, false, true, false, true},  {false, false, false, false, true},
        {true, true, true, true, true},
    };
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        const auto& s = steps[i];
        EXPECT_EQ(s.changed, s.left ? mpeg.SetLeft(s.value) : mpeg.SetRight(s.value)) << i;
        EXPECT_EQ(s.leftAfter, mpeg.GetLeft()) << i;
        EXPECT_EQ(s.rightAfter, mpeg.GetRight()) << i;
    }
    // Only the four steps that changed something appear: right in steps 0 and 3, then left in
    // steps 4 and 6. The refused steps 1 and 5 and the repeated value in step 2 send nothing.
    EXPECT_EQ(std::vector<LONG>({'dmpc', 'dmpc', 'dmpb', 'dmpb'}), recorder.codes);
}

namespace {

class EngineSettingTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(UEngineRegistries::Initialize()); }
    RedirectedAppData mFolders;
};

} // namespace

TEST_F(EngineSettingTest, FirstStartKeepsTheDefaultsWritesTheFilesAndTheNextStartReadsThem) {
    {
        CGlobalSetting global;
        CLocalSetting local;
        CQuilloVideoSetting product;
        // With no file yet, loading returns false and leaves the defaults in place; it is not an
        // error the caller must repair.
        EXPECT_FALSE(global.LoadXml());
        EXPECT_FALSE(local.LoadXml());
        EXPECT_FALSE(product.LoadXml());
        EXPECT_STREQ("", global.GetLameDll().GetFilePath());
        EXPECT_TRUE(local.GetDecodeMpeg().GetLeft());
        EXPECT_TRUE(local.GetDecodeMpeg().GetRight());
        EXPECT_FALSE(local.GetMinimizeTaskBar().GetMinimize());
        EXPECT_EQ(75, product.GetPsp().GetQuality());

        // The values set here differ from the defaults, so the second load cannot pass by merely
        // leaving a new object as it is.
        global.GetLameDll().SetFilePath("C:\\Codecs\\lame_enc.dll");
        local.GetDecodeMpeg().SetRight(false);
        local.GetMinimizeTaskBar().SetMinimize(true);
        product.GetPsp().SetQuality(60);
        product.GetPsp().SetMaxBitrate(500000);
        product.GetiPod().SetMaxBitrate(2400000);
        EXPECT_TRUE(global.SaveXml());
        EXPECT_TRUE(local.SaveXml());
        EXPECT_TRUE(product.SaveXml());
    }
    // The global and the local settings use the same file name in different folders, so the
    // machine file must not contain the per-user elements.
    std::string machine = ReadFileText(mFolders.CommonFile("Preference.xml"));
    std::string user = ReadFileText(mFolders.UserFile("Preference.xml"));
    std::string quillo = ReadFileText(mFolders.UserFile("Quillo.xml"));
    EXPECT_NE(std::string::npos, machine.find("<lame>")) << machine;
    EXPECT_NE(std::string::npos, machine.find("<path>C:\\Codecs\\lame_enc.dll</path>"));
    EXPECT_EQ(std::string::npos, machine.find("<mpeg_audio>"));
    EXPECT_NE(std::string::npos, user.find("<mpeg_audio>")) << user;
    EXPECT_NE(std::string::npos, user.find("<task_bar>"));
    EXPECT_EQ(std::string::npos, user.find("<right>")) << "false is not written";
    EXPECT_LT(quillo.find("<ipod>"), quillo.find("<psp>")) << quillo;
    EXPECT_NE(std::string::npos, quillo.find("<max>2400000</max>"));

    CGlobalSetting global;
    CLocalSetting local;
    CQuilloVideoSetting product;
    EXPECT_TRUE(global.LoadXml());
    EXPECT_TRUE(local.LoadXml());
    EXPECT_TRUE(product.LoadXml());
    EXPECT_STREQ("C:\\Codecs\\lame_enc.dll", global.GetLameDll().GetFilePath());
    EXPECT_TRUE(local.GetDecodeMpeg().GetLeft());
    // The default is true and a false flag is not written. A successful load must therefore take
    // the missing element as false instead of keeping the default.
    EXPECT_FALSE(local.GetDecodeMpeg().GetRight());
    EXPECT_TRUE(local.GetMinimizeTaskBar().GetMinimize());
    EXPECT_EQ(60, product.GetPsp().GetQuality());
    EXPECT_EQ(500000u, product.GetPsp().GetMaxBitrate());
    // This value was never changed, so it shows that an untouched default survives next to an
    // edited bit rate.
    EXPECT_EQ(75, product.GetiPod().GetQuality());
    EXPECT_EQ(2400000u, product.GetiPod().GetMaxBitrate());
}

// The first instance of each class enters itself in the class's static pointer and clears it when
// destroyed. Copies and clones must do neither, or the pointer would move to a temporary object or
// be lost with it.
TEST(CEngineSetting, TheFirstInstanceIsTheSystemsAndCopiesBroadcastNothing) {
    // The test depends on no instance being alive from an earlier test; otherwise the objects
    // below would not be the first.
    ASSERT_EQ(nullptr, CQuilloVideoSetting::sSettings);
    ASSERT_EQ(nullptr, CGlobalSetting::sSettings);
    ASSERT_EQ(nullptr, CLocalSetting::sSettings);
    {
        CLocalSetting local;
        CGlobalSetting global;
        CQuilloVideoSetting product;
        EXPECT_EQ(&local, CLocalSetting::sSettings);
        EXPECT_EQ(&global, CGlobalSetting::sSettings);
        EXPECT_EQ(&product, CQuilloVideoSetting::sSettings);

        CodeRecorder psp(product.GetPsp()), lame(global.GetLameDll());
        {
            // Both duplicates are made while the live instance exists and die at the end of this
            // block, before the pointer is checked again.
            CQuilloVideoSetting copy(product);
            std::unique_ptr<CPersistObject> clone(product.Clone());
            EXPECT_EQ(&product, CQuilloVideoSetting::sSettings);
            copy.GetPsp().SetQuality(50);
            copy.GetiPod().SetMaxBitrate(300000);
            EXPECT_EQ(75, product.GetPsp().GetQuality());
            // Assignment brings the values over without notifying: the quality goes from 75 to 50
            // and the recorder attached to the live object stays empty.
            product = copy;
        }
        EXPECT_EQ(&product, CQuilloVideoSetting::sSettings) << "destroying a copy leaves the instance";
        EXPECT_EQ(50, product.GetPsp().GetQuality());
        EXPECT_EQ(300000u, product.GetiPod().GetMaxBitrate());
        EXPECT_TRUE(psp.codes.empty());

        // The way to edit with notification: change a copy, then hand the value to the live
        // object's setter. Only that last call reaches the recorder, which sees one code.
        CGlobalSetting edited(global);
        edited.GetLameDll().SetFilePath("C:\\lame_enc.dll");
        global.GetLameDll().SetFilePath(edited.GetLameDll().GetFilePath());
        EXPECT_EQ(std::vector<LONG>({'psf3'}), lame.codes);

        // The element type is spelled out because the three pointers have different types and need
        // their common base.
        for (CPersistObject* settings : std::initializer_list<CPersistObject*>{&local, &global, &product}) {
            EXPECT_EQ('glst', settings->GetObjectType());
            EXPECT_TRUE(settings->IsInstanceOf('glst'));
        }
        EXPECT_TRUE(global.GetLameDll().IsInstanceOf('ldll'));
        EXPECT_TRUE(global.GetLameDll().IsInstanceOf('psf2'));
    }
    // The pointers must be null again here, or they would refer to objects that no longer exist.
    EXPECT_EQ(nullptr, CQuilloVideoSetting::sSettings);
    EXPECT_EQ(nullptr, CGlobalSetting::sSettings);
    EXPECT_EQ(nullptr, CLocalSetting::sSettings);
}
