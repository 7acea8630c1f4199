// The output type panels in a real window: the formats they offer, the
// sibling panels they switch, and formats whose components are missing.
#include "encodingui/SettingsPanelsResource.h"
#include "encodingui/conversion/dialogs/tests/UTestDialogScript.h"
#include "encodingui/settings/input/CInputVideoPanels.h"
#include "encodingui/settings/output/COutputTypePanels.h"
#include "encodingui/settings/output/tests/PanelTestSupport.h"
#include "encodingui/settings/output/tests/UTestFormatProbe.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "mediadata/CMediaOutput2.h"
#include "platform/gtest/WineGTest.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The product value goes to the panel constructors and can change which template is used: the
// audio panel has id 11097 with kNoProduct and 11114 with kProduct, the video panel 11098 and
// 11111.
enum : DWORD { kNoProduct = 1, kProduct = 63387 };

using UTestFormatProbe::Forget;
using UTestFormatProbe::Learn;

// Chooses the entry while a script answers the message boxes it brings up;
// returns their texts.
std::vector<std::string> ChooseAndAnswer(CWnd* panel, int id, const char* name) {
    // Declared before the script because the callbacks hold a reference to it; locals are
    // destroyed in reverse order, so the vector outlives the script.
    std::vector<std::string> messages;
    CTestDialogScript script;
    // Answers up to two boxes although the tests expect at most one. An unexpected second box is
    // therefore recorded too and makes the caller's comparison fail.
    for (int i = 0; i < 2; ++i)
        script.Then(CTestDialogScript::MessageBoxTitle(), [&messages](HWND box) {
            // The texts have to be read before OK is pressed, because the press ends the box.
            messages.push_back(CTestDialogScript::StaticTexts(box));
            CTestDialogScript::Press(box, IDOK);
        });
    // True here means only that the entry was found and chosen. It also holds for a format the
    // panel then refuses, so callers check the output and the selected text for the outcome.
    EXPECT_TRUE(Choose(panel, id, name)) << name;
    return messages;
}

// Sibling panels in the video controller's thirteen positions.
enum {
    // The order is that of the video controller's SetPanels arguments, and the values index the
    // fixture's siblings array. A new entry needs a larger array as well.
    kTv,
    kWm,
    kReal,
    kVideoA,
    kVideoB,
    kAudioA,
    kAudioB,
    kVideoCx,
    kKeyFrames,
    kAudioCx,
    kUnused,
    kNonWeb,
    kWeb
};

// Gives each test a host window and thirteen sibling panels. The siblings are all of the same
// plain type because the tests look only at whether the controller under test enabled them. What
// is known about installed formats lives outside the fixture, so it is set before each test and
// cleared after it.
class OutputTypePanelTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so all the tests share one COM initialisation, which the
    // matching CoUninitialize ends.
    static void SetUpTestSuite() { CoInitialize(nullptr); }
    static void TearDownTestSuite() { CoUninitialize(); }
    void SetUp() override {
        // A fatal failure here skips the test body, but TearDown still runs; resetting siblings
        // that were not created yet is harmless.
        ASSERT_TRUE(host.Make());
        // Presets the formats as installed, so that choosing one does not depend on the machine. A
        // test that wants another answer calls Learn or Forget after this.
        UTestFormatProbe::LearnAllInstalled();
        for (auto& sibling : siblings) {
            sibling = std::make_unique<CDuration2Panel>(kNoProduct);
            ASSERT_TRUE(sibling->CreateInWindow(&host));
        }
    }
    void TearDown() override {
        // The results would otherwise carry over into the next test, since the format table is
        // shared through sFormatTypes().
        UTestFormatProbe::ForgetAll();
        // The siblings go first, while the window they were created in still exists.
        for (auto& sibling : siblings)
            sibling.reset();
        host.DestroyWindow();
    }
    // Lends the pointer; the fixture keeps ownership, and the siblings stay alive until TearDown.
    CPanel* S(int i) { return siblings[i].get(); }
    bool On(int i) { return siblings[i]->IsEnabled(); }
    // The validity flag is required by the call but ignored here. The text is copied within the
    // same statement, so the result does not depend on how long the returned object lives.
    std::string Summary(CObjectPanel& panel) {
        bool valid = false;
        return static_cast<const char*>(panel.GetDetailedText(valid));
    }

    // Declared ahead of the siblings so that, even without TearDown, they are destroyed before the
    // host.
    CPanelHost host;
    std::unique_ptr<CDuration2Panel> siblings[13];
};

TEST_F(OutputTypePanelTest, EachPanelIsBuiltFromItsTemplateAndHidesConfigure) {
    struct {
        std::unique_ptr<CResourceObjectPanel> panel;
        UINT id;
        // False only skips the check of the Configure button; it does not claim that the button is
        // shown.
        bool configure;
    } cases[] = {{std::make_unique<COutputType2Panel>(kProduct), 11079, false},
                 {std::make_unique<CAudioOutputTypePanel>(kNoProduct), 11097, true},
                 {std::make_unique<CAudioOutputTypePanel>(kProduct), 11114, true},
                 {std::make_unique<CDvOutputTypePanel>(kProduct), 11126, false},
                 {std::make_unique<CCaptureVideoOutputTypePanel>(kProduct), 11124, true},
                 {std::make_unique<CVideoOutputTypePanel>(kNoProduct), 11098, true},
                 {std::make_unique<CVideoOutputTypePanel>(kProduct), 11111, true},
                 {std::make_unique<CDynamicOutputTypePanel>(kProduct), 11111, true}};
    for (auto& c : cases) {
        // The id is compared before the window exists, so the constructor alone must have settled
        // it.
        EXPECT_EQ(c.id, c.panel->GetId());
        ASSERT_TRUE(c.panel->CreateInWindow(&host)) << c.id;
        EXPECT_NE(nullptr, Control(c.panel.get(), IDC_FILE_TYPE)) << c.id;
        if (c.configure) {
            EXPECT_FALSE(IsShown(c.panel.get(), IDC_TYPE_CONFIGURE)) << c.id;
        }
    }
}

TEST_F(OutputTypePanelTest, TheVideoTypeSwitchesTheSiblingPanelsToWhatTheFormatAllows) {
    CVideoOutputTypePanel panel(kNoProduct);
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CMediaOutput2 output;
    // All thirteen siblings are handed over in enum order, before SetObject, so the controller
    // already knows them when it first meets the output. No test reads the state of kUnused.
    panel.GetTypeController().SetPanels(S(kTv), S(kWm), S(kReal), S(kVideoA), S(kVideoB), S(kAudioA),
                                        S(kAudioB), S(kVideoCx), S(kKeyFrames), S(kAudioCx), S(kUnused),
                                        S(kNonWeb), S(kWeb));
    panel.SetObject(&output);
    // No format was set on the output by the test, yet it must read AVI once attached, with list
    // and summary agreeing.
    EXPECT_EQ(kSplitterAvi, output.GetSplitterType());
    EXPECT_EQ(CFormatTypes::kVideoAviText, SelectedText(&panel, IDC_FILE_TYPE));
    EXPECT_EQ(CFormatTypes::kVideoAviText, Summary(panel));
    // Audio-only formats have no video name and are not offered.
    EXPECT_EQ(CB_ERR,
              ::SendMessageA(Control(&panel, IDC_FILE_TYPE), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(CFormatTypes::kAudioWavText)));

    // The video and audio columns each stand for a pair of siblings, A and B. The videoOnly and
    // loop columns are about controls being shown on the panel itself, the rest about siblings
    // being enabled. The AVI DV row, for example, expects the TV, video and audio siblings on and
    // Video Only hidden.
    struct {
        const char* name;
        bool tv, wm, real, video, videoCx, keyFrames, audio, audioCx, videoOnly, loop, web;
    } const rows[] = {{CFormatTypes::kVideoAviText, false, false, false, true, false, false, true, false,
                       true, false, false},
                      {CFormatTypes::kVideoAviDvText, true, false, false, true, false, false, true, false,
                       false, false, false},
                      {CFormatTypes::kVideoAnimatedGifText, false, false, false, true, false, false, false,
                       false, false, true, false},
                      {CFormatTypes::kVideoRealMediaText, false, false, true, true, true, true, true, true,
                       true, false, false},
                      {CFormatTypes::kVideoWmvProfileText, false, true, false, false, false, false, false,
                       false, true, false, false},
                      {CFormatTypes::kVideoImageUploadText, false, false, false, true, false, false, false,
                       false, false, false, true}};
    for (const auto& r : rows) {
        // Wanting audio affects the audio siblings, so each row starts with it on, whatever the
        // row before left. The setter may return false if audio is still wanted, which the second
        // half accepts.
        ASSERT_TRUE(output.SetWantsAudio(true) || output.GetWantsAudio());
        ASSERT_TRUE(Choose(&panel, IDC_FILE_TYPE, r.name)) << r.name;
        EXPECT_EQ(r.name, Summary(panel));
        EXPECT_EQ(r.tv, On(kTv)) << r.name;
        EXPECT_EQ(r.wm, On(kWm)) << r.name;
        EXPECT_EQ(r.real, On(kReal)) << r.name;
        EXPECT_EQ(r.video, On(kVideoA)) << r.name;
        EXPECT_EQ(r.video, On(kVideoB)) << r.name;
        EXPECT_EQ(r.videoCx, On(kVideoCx)) << r.name;
        EXPECT_EQ(r.keyFrames, On(kKeyFrames)) << r.name;
        EXPECT_EQ(r.audio, On(kAudioA)) << r.name;
        EXPECT_EQ(r.audio, On(kAudioB)) << r.name;
        EXPECT_EQ(r.audioCx, On(kAudioCx)) << r.name;
        EXPECT_EQ(r.videoOnly, IsShown(&panel, IDC_VIDEO_ONLY)) << r.name;
        EXPECT_EQ(r.loop, IsShown(&panel, IDC_TYPE_LOOP)) << r.name;
        // The two web siblings are opposites: exactly one of them is enabled for any row.
        EXPECT_EQ(!r.web, On(kNonWeb)) << r.name;
        EXPECT_EQ(r.web, On(kWeb)) << r.name;
    }

    // Video Only drops the audio and its panels.
    ASSERT_TRUE(Choose(&panel, IDC_FILE_TYPE, CFormatTypes::kVideoAviText));
    Click(&panel, IDC_VIDEO_ONLY, true);
    EXPECT_FALSE(output.GetWantsAudio());
    EXPECT_FALSE(On(kAudioA));
    EXPECT_FALSE(On(kAudioB));
    // A TV format wants its audio back and hides Video Only.
    ASSERT_TRUE(Choose(&panel, IDC_FILE_TYPE, CFormatTypes::kVideoAviDvText));
    // Nothing in the test turned audio back on, so the choice of format must have done it. The box
    // has to be cleared as well, although it is now hidden.
    EXPECT_TRUE(output.GetWantsAudio());
    EXPECT_FALSE(IsChecked(&panel, IDC_VIDEO_ONLY));
    EXPECT_TRUE(On(kAudioA));

    ASSERT_TRUE(Choose(&panel, IDC_FILE_TYPE, CFormatTypes::kVideoAnimatedGifText));
    Click(&panel, IDC_TYPE_LOOP, true);
    EXPECT_TRUE(output.GetLoop());
}

// The engine's own probe on this machine: Wine offers the AVI multiplexer
// and the file writer, but no Matroska or Ogg multiplexer.
TEST_F(OutputTypePanelTest, AFormatWhoseWriterThisMachineLacksIsRefusedWithItsInstallMessage) {
    CVideoOutputTypePanel panel(kNoProduct);
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CMediaOutput2 output;
    // Starting from animated GIF rather than AVI shows that a refusal returns to the previous
    // format and not to a default, and makes the final switch to AVI a real change.
    ASSERT_TRUE(output.SetSplitterType(kSplitterAnimatedGif));
    panel.SetObject(&output);
    // Drops the preset results so that the next choice has to run the real probe. AVI is included
    // because the end of the test checks that it gets loaded.
    for (ESplitterType type : {kSplitterMatroska, kSplitterOgg, kSplitterAvi})
        Forget(type);

    struct {
        ESplitterType type;
        const char* name;
        const char* message;
    } const lacking[] = {{kSplitterMatroska, CFormatTypes::kVideoMatroskaText,
                          "Please install Matroska Pack to output to Matroska files."},
                         {kSplitterOgg, CFormatTypes::kVideoOggText,
                          "Please install OGG DirectShow filters to output to OGG files."}};
    for (const auto& c : lacking) {
        // Comparing whole vectors requires exactly one box with exactly this text.
        EXPECT_EQ(std::vector<std::string>{c.message}, ChooseAndAnswer(&panel, IDC_FILE_TYPE, c.name));
        EXPECT_EQ(kSplitterAnimatedGif, output.GetSplitterType()) << c.name;
        EXPECT_EQ(CFormatTypes::kVideoAnimatedGifText, SelectedText(&panel, IDC_FILE_TYPE)) << c.name;
        // The answer is kept, and given again on the next choice.
        EXPECT_TRUE(CFormatTypes::sFormatTypes().FindFileType(c.type)->GetTested()) << c.name;
        EXPECT_EQ(std::vector<std::string>{c.message}, ChooseAndAnswer(&panel, IDC_FILE_TYPE, c.name));
    }

    // The counterpart of the refusals: AVI was forgotten too, but its probe succeeds, so no box
    // appears and the choice stays.
    EXPECT_TRUE(ChooseAndAnswer(&panel, IDC_FILE_TYPE, CFormatTypes::kVideoAviText).empty());
    EXPECT_EQ(kSplitterAvi, output.GetSplitterType());
    EXPECT_EQ(CFormatTypes::kVideoAviText, SelectedText(&panel, IDC_FILE_TYPE));
    EXPECT_TRUE(CFormatTypes::sFormatTypes().FindFileType(kSplitterAvi)->GetLoaded());
}

// Formats the probe found missing: those with an install message explain
// themselves, the others only snap back.
TEST_F(OutputTypePanelTest, AFormatWithMissingComponentsIsRefusedWithItsInstallMessage) {
    CVideoOutputTypePanel panel(kNoProduct);
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CMediaOutput2 output;
    panel.SetObject(&output);
    // Overrides the preset after the panel is attached, so these refusals do not depend on what
    // the machine has.
    for (ESplitterType type : {kSplitterDivx, kSplitterAnimatedGif, kSplitterWindowsMedia})
        Learn(type, false);

    struct {
        const char* name;
        // Null means that the format is refused without a box, so the expected list of messages is
        // empty.
        const char* message;
    } const cases[] = {{CFormatTypes::kVideoDivxText, "Please install DivX codecs to output to DivX files."},
                       {CFormatTypes::kVideoWmvText,
                        "Please install Windows Media Format 9 runtime to output to Windows Media files."},
                       {CFormatTypes::kVideoAnimatedGifText, nullptr}};
    for (const auto& c : cases) {
        std::vector<std::string> messages = ChooseAndAnswer(&panel, IDC_FILE_TYPE, c.name);
        EXPECT_EQ(kSplitterAvi, output.GetSplitterType()) << c.name;
        EXPECT_EQ(CFormatTypes::kVideoAviText, SelectedText(&panel, IDC_FILE_TYPE)) << c.name;
        EXPECT_EQ(c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}, messages)
            << c.name;
    }
    // The text depends on the format type alone. Xvid has one here although it still counts as
    // installed, and choosing it below brings up no box.
    struct {
        ESplitterType type;
        bool hasMessage;
    } const texts[] = {{kSplitterXvid, true}, {kSplitterWindowsMedia, true}, {kSplitterWmProfile, true},
                       {kSplitterOgg, true},  {kSplitterAvi, false},         {kSplitterQuickTime, false}};
    for (const auto& t : texts)
        EXPECT_EQ(t.hasMessage, COutputType2Controller::GetInstallMessage(t.type) != nullptr) << t.type;

    EXPECT_TRUE(ChooseAndAnswer(&panel, IDC_FILE_TYPE, CFormatTypes::kVideoXvidText).empty());
    EXPECT_EQ(kSplitterXvid, output.GetSplitterType());
}

TEST_F(OutputTypePanelTest, TheDvPanelOffersTheDvFormatsAndItsDefaultTurnsOthersIntoAvi) {
    CDvOutputTypePanel panel(kNoProduct);
    ASSERT_TRUE(panel.CreateInWindow(&host));
    COutputType2 output;
    ASSERT_TRUE(output.SetSplitterType(kSplitterAviDv));
    panel.SetObject(&output);
    // The output came in as AVI DV, so attaching it to the panel is what changed it to AVI.
    EXPECT_EQ(kSplitterAvi, output.GetSplitterType());
    ASSERT_EQ(3, ItemCount(&panel, IDC_FILE_TYPE));
    ASSERT_TRUE(Choose(&panel, IDC_FILE_TYPE, CFormatTypes::kVideoAviDvText));
    EXPECT_EQ(kSplitterAviDv, output.GetSplitterType());
    ASSERT_TRUE(Choose(&panel, IDC_FILE_TYPE, CFormatTypes::kVideoDvText));
    EXPECT_EQ(kSplitterDv, output.GetSplitterType());
    // Plain DV survives SetDefault, unlike the AVI DV that was replaced when the output was
    // attached.
    panel.GetTypeController().SetDefault();
    EXPECT_EQ(kSplitterDv, output.GetSplitterType());
}

TEST_F(OutputTypePanelTest, TheAudioTypeOffersAudioNamesAndSwitchesTheAudioPanels) {
    CAudioOutputTypePanel panel(kProduct);
    ASSERT_TRUE(panel.CreateInWindow(&host));
    COutputType2 output;
    // This panel takes five siblings directly, not through its type controller, and again before
    // SetObject.
    panel.SetPanels(S(kWm), S(kReal), S(kAudioA), S(kAudioB), S(kAudioCx));
    panel.SetObject(&output);
    EXPECT_EQ(kSplitterWav, output.GetSplitterType());
    EXPECT_EQ(CFormatTypes::kAudioWavText, SelectedText(&panel, IDC_FILE_TYPE));
    EXPECT_TRUE(On(kAudioA));
    EXPECT_FALSE(On(kReal));
    ASSERT_TRUE(Choose(&panel, IDC_FILE_TYPE, CFormatTypes::kAudioRealAudioText));
    EXPECT_EQ(kSplitterRealMedia, output.GetSplitterType());
    EXPECT_TRUE(On(kReal));
    EXPECT_TRUE(On(kAudioCx));
    // The audio compression sibling was on for RealAudio, so this step also proves that siblings
    // are switched off again when the format changes.
    ASSERT_TRUE(Choose(&panel, IDC_FILE_TYPE, CFormatTypes::kAudioWmaProfileText));
    EXPECT_TRUE(On(kWm));
    EXPECT_FALSE(On(kAudioA));
    EXPECT_FALSE(On(kAudioCx));
}

TEST_F(OutputTypePanelTest, TheDynamicTypeFollowsWhetherTheOutputWantsVideo) {
    CDynamicOutputTypePanel panel(kNoProduct);
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CMediaOutput2 output;
    // Set before the output is attached, so the panel has to start with the audio names and WAV.
    ASSERT_TRUE(output.SetWantsVideo(false));
    // Takes eleven siblings, with one video and one audio panel instead of pairs; kVideoB and
    // kAudioB are left out.
    panel.GetTypeController().SetPanels(S(kTv), S(kWm), S(kReal), S(kVideoA), S(kAudioA), S(kVideoCx),
                                        S(kKeyFrames), S(kAudioCx), S(kUnused), S(kNonWeb), S(kWeb));
    panel.SetObject(&output);
    EXPECT_EQ(kSplitterWav, output.GetSplitterType());
    EXPECT_EQ(CFormatTypes::kAudioWavText, SelectedText(&panel, IDC_FILE_TYPE));
    EXPECT_FALSE(On(kVideoA));
    EXPECT_TRUE(On(kAudioA));
    EXPECT_FALSE(IsShown(&panel, IDC_VIDEO_ONLY));

    // Wanting video again offers the video names at once.
    ASSERT_TRUE(output.SetWantsVideo(true));
    // Only the output was changed, so the panel must have followed it by itself: the WAV entry is
    // already gone from the list.
    EXPECT_EQ(CB_ERR,
              ::SendMessageA(Control(&panel, IDC_FILE_TYPE), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(CFormatTypes::kAudioWavText)));
    // The format is set on the output, not chosen in the list, which checks the other direction:
    // selection and siblings follow the object.
    ASSERT_TRUE(output.SetSplitterType(kSplitterAvi));
    EXPECT_EQ(CFormatTypes::kVideoAviText, SelectedText(&panel, IDC_FILE_TYPE));
    EXPECT_TRUE(On(kVideoA));
    EXPECT_TRUE(IsShown(&panel, IDC_VIDEO_ONLY));

    // Disabling the type panel must also disable the siblings it controls, including those that
    // AVI allows. Enabling it brings back the ones checked below without a new choice of format.
    panel.SetEnable(false);
    for (int i : {kTv, kWm, kReal, kVideoA, kAudioA, kVideoCx, kKeyFrames, kAudioCx, kNonWeb, kWeb})
        EXPECT_FALSE(On(i)) << i;
    panel.SetEnable(true);
    EXPECT_TRUE(On(kVideoA));
    EXPECT_TRUE(On(kNonWeb));
}

} // namespace
