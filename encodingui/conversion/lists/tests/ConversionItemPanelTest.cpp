// The conversion item panel in a real window, bound to an item filled as a
// file check fills it and configured by the handheld's format decision.
#include "datacommon/CPersistFile2.h"
#include "encodingui/ConversionItemResource.h"
#include "encodingui/conversion/decisions/CPspFormatDecision.h"
#include "encodingui/conversion/decisions/tests/UTestMediaFiles.h"
#include "encodingui/conversion/lists/CConversionMediaPanel.h"
#include "encodingui/settings/output/tests/PanelTestSupport.h"
#include "encodingui/settings/output/tests/UTestCodecSystem.h"
#include "graphengine/system/CDirectShowSystem2.h"
#include "graphengine/system/tests/TestSubtitleRenderer.h"
#include "mediadata/CMediaConversionData.h"
#include "mediadata/CPspConversion.h"
#include "platform/gtest/WineGTest.h"

#include <functional>
#include <memory>
#include <string>

namespace {

// Application ids for the template lookup: 1 yields dialog 7020 with an editable name, 63387
// yields dialog 11180 where the name is read-only.
enum : DWORD { kNoProduct = 1, kProduct = 63387 };

const STestVideo kVga = {640, 480, 25.0, 4.0 / 3.0};
const STestAudio kCdAudio = {44100, 2, 16};

class ConversionItemPanelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // COM has to be initialised on this thread before any COM object can be created on it, so
        // this precedes the codec system.
        CoInitialize(nullptr);
        UTestCodecSystem::Start();
    }
    void SetUp() override {
        // The sequence is static and outlives a test. Back at 0, the first decision of every test
        // names its output M4V10000.MP4, which the expected names below count on.
        CPspConversion::sSequence = 0;
        ASSERT_TRUE(host.Make());
    }
    void TearDown() override {
        // The panel goes before the host window it was created in. The two subtitle statics are
        // put back because they outlive the fixture and would carry one test's probe result into
        // the next.
        panel.reset();
        host.DestroyWindow();
        CDirectShowSystem2::sHasSubtitleFilter = savedHasSubtitle;
        CDirectShowSystem2::sSupportSubtitleTested = savedTested;
    }

    // A clip as the file check leaves it: its tracks, then the device's
    // decision with the wanted tracks reset to the input's.
    void FillItem(bool video, bool audio, int extraAudio = 0, int subtitles = 0) {
        // A null description leaves that kind of track out, which is how the audio-only item is
        // made.
        UTestMediaFiles::Fill(Input(), "Z:\\clips\\holiday.avi", 60.0, video ? &kVga : nullptr,
                              audio ? &kCdAudio : nullptr);
        // The extra tracks are 22050 Hz mono against the first track's 44100 Hz stereo, so
        // choosing another track gives the decision a different input format.
        for (int i = 0; i < extraAudio; ++i) {
            CAudioTrack* track = new CAudioTrack;
            track->GetAudioInfo().SetSampleRate(22050);
            track->GetAudioInfo().SetChannel(1);
            track->GetAudioInfo().SetBitsPerSample(16);
            Input().AddAudioTrack(track);
        }
        for (int i = 0; i < subtitles; ++i)
            Input().AddSubtitleTrack(new CSubtitleTrack);
        // This run consumes one output name. After FillItem the item is called M4V10000.MP4 and
        // the next run of the decision gives M4V10001.MP4.
        decision.SetFormat(&Input(), &Output(), true);
    }

    // Replaces the panel of an earlier call, so a reference returned by that call must not be used
    // after this one. The decision is set before the item, which means the first edit of a bound
    // item already has a decision to re-run.
    CConversionMediaPanel& Show(DWORD application = kNoProduct) {
        panel = std::make_unique<CConversionMediaPanel>(application, nullptr);
        EXPECT_TRUE(panel->CreateInWindow(&host));
        panel->SetFormatDecision(&decision);
        panel->SetObject(&item);
        return *panel;
    }

    CMediaFile2& Input() { return item.GetInput(); }
    CMediaOutput2& Output() { return item.GetMediaOutput(); }
    // The stored path with its folder, whereas the name control shows just the last part:
    // Z:\out\party.mp4 appears there as party.mp4. Tests compare the two to tell a change of the
    // model from a change of the display.
    std::string OutputName() { return static_cast<const char*>(Input().GetOutputFile().GetFilePath()); }
    std::string Summary() { return panel->GetItemController().GetText(); }

    // The next panel asks the installed components again.
    void ForgetSubtitleProbe() { CDirectShowSystem2::sSupportSubtitleTested = false; }

    // Copied while the fixture is constructed, which is before a test body can reset the probe or
    // show a panel.
    bool savedHasSubtitle = CDirectShowSystem2::sHasSubtitleFilter;
    bool savedTested = CDirectShowSystem2::sSupportSubtitleTested;
    CPanelHost host;
    CMediaConversionData item;
    CPspFormatDecision decision;
    // Declared last and so destroyed first, ahead of the item and the decision it holds pointers
    // to, even if TearDown has not released it.
    std::unique_ptr<CConversionMediaPanel> panel;
};

TEST_F(ConversionItemPanelTest, TheProductsTemplateOnlyMakesTheNameReadOnly) {
    struct {
        DWORD application;
        UINT expected;
        bool readOnly;
    } cases[] = {{kNoProduct, 7020, false}, {kProduct, 11180, true}};
    for (const auto& c : cases) {
        // The template number is checked apart from the window, so a wrong lookup is told from a
        // wrong style in the dialog itself.
        EXPECT_EQ(c.expected, GetProductDialogTemplate(IDD_CONVERSION_ITEM_PANEL, c.application));
        FillItem(true, true);
        CConversionMediaPanel& shown = Show(c.application);
        LONG style = ::GetWindowLongA(Control(&shown, IDC_ITEM_FILE_NAME), GWL_STYLE);
        EXPECT_EQ(c.readOnly, (style & ES_READONLY) != 0) << c.application;
        EXPECT_EQ("M4V10000.MP4", TextOf(&shown, IDC_ITEM_FILE_NAME));
        // The next case starts from an empty input and sequence 0, so it too must show
        // M4V10000.MP4.
        item.GetInput() = CMediaFile2();
        CPspConversion::sSequence = 0;
    }
}

TEST_F(ConversionItemPanelTest, ARealItemFillsTrackChoicesAspectAndName) {
    FillItem(true, true, 1);
    CConversionMediaPanel& shown = Show();

    // One entry per kind of media, not per track: the item has one video and two audio tracks but
    // two entries. Sorting puts Audio at index 0 although Video is the selected one.
    ASSERT_EQ(2, ItemCount(&shown, IDC_ITEM_MEDIA_TYPE));
    EXPECT_EQ("Audio", ItemText(&shown, IDC_ITEM_MEDIA_TYPE, 0)); // sorted
    EXPECT_EQ("Video", SelectedText(&shown, IDC_ITEM_MEDIA_TYPE));

    ASSERT_EQ(4, ItemCount(&shown, IDC_ITEM_ASPECT_RATIO));
    const char* ratios[] = {"4 x 3 - TV", "16 x 9 - Wide", "2.11", "2.35"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ratios[i], ItemText(&shown, IDC_ITEM_ASPECT_RATIO, i));
    EXPECT_EQ("4 x 3 - TV", SelectedText(&shown, IDC_ITEM_ASPECT_RATIO));
    EXPECT_TRUE(IsShown(&shown, IDC_ITEM_ASPECT_RATIO));
    EXPECT_TRUE(IsShown(&shown, IDC_ITEM_ASPECT_LABEL));
    // Reset is offered once the ratio differs from the file's own. Here 4 x 3 is still the ratio
    // the clip came with.
    EXPECT_FALSE(IsShown(&shown, IDC_ITEM_ASPECT_RESET));

    EXPECT_EQ(2, ItemCount(&shown, IDC_ITEM_AUDIO));
    // Track texts count from 1 while the model counts from 0, so selected track 0 reads "1" and
    // SetSelectAudio(1) below reads "2".
    EXPECT_EQ("1", SelectedText(&shown, IDC_ITEM_AUDIO));
    EXPECT_TRUE(IsShown(&shown, IDC_ITEM_AUDIO_LABEL));

    EXPECT_EQ("M4V10000.MP4", TextOf(&shown, IDC_ITEM_FILE_NAME));
    EXPECT_EQ("Save to M4V10000.MP4.", Summary());

    // A change of the model reaches the controls.
    Input().SetSelectAudio(1);
    EXPECT_EQ("2", SelectedText(&shown, IDC_ITEM_AUDIO));
    Input().GetOutputFile().SetFilePath("Z:\\out\\party.mp4");
    EXPECT_EQ("party.mp4", TextOf(&shown, IDC_ITEM_FILE_NAME));
    EXPECT_EQ("Save to party.mp4.", Summary());

    // Unbinding has to clear the summary too, or it would go on naming the file of an item no
    // longer shown.
    shown.SetObject(nullptr);
    EXPECT_EQ("", Summary());
}

TEST_F(ConversionItemPanelTest, AnAudioOnlyInputOffersOnlyAudioAndNoAspect) {
    FillItem(false, true);
    CConversionMediaPanel& shown = Show();
    ASSERT_EQ(1, ItemCount(&shown, IDC_ITEM_MEDIA_TYPE));
    EXPECT_EQ("Audio", SelectedText(&shown, IDC_ITEM_MEDIA_TYPE));
    // The ratio belongs to a video track. With none, the combo is left empty as well as hidden,
    // together with its label and the reset button.
    EXPECT_EQ(0, ItemCount(&shown, IDC_ITEM_ASPECT_RATIO));
    EXPECT_FALSE(IsShown(&shown, IDC_ITEM_ASPECT_LABEL));
    EXPECT_FALSE(IsShown(&shown, IDC_ITEM_ASPECT_RATIO));
    EXPECT_FALSE(IsShown(&shown, IDC_ITEM_ASPECT_RESET));
    EXPECT_TRUE(IsShown(&shown, IDC_ITEM_AUDIO));
}

// Every re-run of the decision consumes one output name, so the name shows
// whether an edit re-ran it.
TEST_F(ConversionItemPanelTest, TheMediaTypeRerunsTheDecisionOnlyWhenItChanges) {
    FillItem(true, true);
    CConversionMediaPanel& shown = Show();

    // FillItem used M4V10000.MP4, so the real change to Audio moves the name to M4V10001.MP4.
    // Choosing Audio a second time must leave that name alone, and going back to Video takes
    // M4V10002.MP4.
    ASSERT_TRUE(Choose(&shown, IDC_ITEM_MEDIA_TYPE, "Audio"));
    EXPECT_FALSE(Output().GetWantsVideo());
    EXPECT_TRUE(Output().GetWantsAudio()); // the user's choice is kept by the re-run
    EXPECT_EQ("M4V10001.MP4", OutputName());
    EXPECT_EQ("M4V10001.MP4", TextOf(&shown, IDC_ITEM_FILE_NAME));
    EXPECT_FALSE(IsShown(&shown, IDC_ITEM_ASPECT_RATIO));
    EXPECT_FALSE(IsShown(&shown, IDC_ITEM_ASPECT_LABEL));

    ASSERT_TRUE(Choose(&shown, IDC_ITEM_MEDIA_TYPE, "Audio"));
    EXPECT_EQ("M4V10001.MP4", OutputName());

    ASSERT_TRUE(Choose(&shown, IDC_ITEM_MEDIA_TYPE, "Video"));
    EXPECT_TRUE(Output().GetWantsVideo());
    EXPECT_EQ("M4V10002.MP4", OutputName());
    EXPECT_TRUE(IsShown(&shown, IDC_ITEM_ASPECT_RATIO));

    // Without audio wanted the output refuses to drop video: the combo
    // shows the stored type again and nothing is re-run.
    Output().SetWantsAudio(false);
    // The audio combo follows the wanted flag and not the presence of a track: the input still has
    // its audio track here.
    EXPECT_FALSE(IsShown(&shown, IDC_ITEM_AUDIO));
    ASSERT_TRUE(Choose(&shown, IDC_ITEM_MEDIA_TYPE, "Audio"));
    EXPECT_TRUE(Output().GetWantsVideo());
    EXPECT_EQ("Video", SelectedText(&shown, IDC_ITEM_MEDIA_TYPE));
    // The refused choice must not consume a name, so the one from the last accepted change is
    // still there.
    EXPECT_EQ("M4V10002.MP4", OutputName());
}

TEST_F(ConversionItemPanelTest, AspectRatiosAreStoredAsValidatedAndShownAsStored) {
    FillItem(true, true);
    CConversionMediaPanel& shown = Show();
    // The ratio record of the one video track. The edits below change it in place, so this
    // reference shows what each of them stored.
    CAspectRatioInfo2& ratio = Input().GetVideoTrack(0)->GetAspectRatio();

    ASSERT_TRUE(Choose(&shown, IDC_ITEM_ASPECT_RATIO, "16 x 9 - Wide"));
    EXPECT_DOUBLE_EQ(16.0 / 9.0, ratio.GetInput());
    EXPECT_EQ("M4V10001.MP4", OutputName());
    // 16 x 9 differs from the clip's own 4 x 3, so there is now something to reset.
    EXPECT_TRUE(IsShown(&shown, IDC_ITEM_ASPECT_RESET));

    struct {
        const char* typed;
        double stored;
        const char* shownText;
    } cases[] = {
        {"1.85", 1.85, "1.85"},
        {"1.77778", 16.0 / 9.0, "16 x 9 - Wide"}, // snapped by the record
        {"4 x 3 - TV", 4.0 / 3.0, "4 x 3 - TV"},
        {"2.35", 2.35, "2.35"},
        {"1.5", 1.5, "1.50"},
        {"wide", 0, "0.00"}, // no number is read as 0, left to the record
    };
    // The cases share one panel and run in order, each typing over the ratio left by the one
    // before. The typed 1.77778 is about 0.000002 above 16/9, far more than EXPECT_DOUBLE_EQ
    // tolerates, so that case passes only if the stored value was replaced by the exact ratio.
    for (const auto& c : cases) {
        Type(&shown, IDC_ITEM_ASPECT_RATIO, c.typed);
        EXPECT_DOUBLE_EQ(c.stored, ratio.GetInput()) << c.typed;
        EXPECT_EQ(c.shownText, TextOf(&shown, IDC_ITEM_ASPECT_RATIO)) << c.typed;
    }

    // The typed ratios above have moved the sequence by a number this test does not state, so the
    // reset is checked by a changed name and not by a fixed one.
    std::string before = OutputName();
    ::SendMessageA(shown.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_ITEM_ASPECT_RESET, BN_CLICKED),
                   reinterpret_cast<LPARAM>(Control(&shown, IDC_ITEM_ASPECT_RESET)));
    EXPECT_DOUBLE_EQ(4.0 / 3.0, ratio.GetInput());
    EXPECT_NE(before, OutputName());
    EXPECT_FALSE(IsShown(&shown, IDC_ITEM_ASPECT_RESET));
    EXPECT_EQ("4 x 3 - TV", SelectedText(&shown, IDC_ITEM_ASPECT_RATIO));

    // Reset with the file's own ratio changes nothing.
    before = OutputName();
    // Calls the controller directly because the button is hidden now and could not be clicked by a
    // user.
    shown.GetItemController().ResetAspectRatio();
    EXPECT_EQ(before, OutputName());
}

TEST_F(ConversionItemPanelTest, TheAudioTrackRerunsTheDecisionAndSubtitlesDoNot) {
    // The renderer has to exist before the panel asks for one, and the cached answer has to be
    // dropped, or a result left by an earlier panel would be used and this renderer would not be
    // found.
    CTestSubtitleRenderer renderer;
    ForgetSubtitleProbe();
    FillItem(true, true, 1, 2);
    CConversionMediaPanel& shown = Show();

    ASSERT_TRUE(Choose(&shown, IDC_ITEM_AUDIO, "2"));
    // The text "2" is stored as index 1. That change takes M4V10001.MP4, and choosing "2" again
    // takes no further name.
    EXPECT_EQ(1, Input().GetSelectAudio());
    EXPECT_EQ("M4V10001.MP4", OutputName());
    ASSERT_TRUE(Choose(&shown, IDC_ITEM_AUDIO, "2"));
    EXPECT_EQ("M4V10001.MP4", OutputName());

    EXPECT_TRUE(IsShown(&shown, IDC_ITEM_SHOW_SUBTITLE));
    EXPECT_TRUE(IsShown(&shown, IDC_ITEM_SUBTITLE));
    EXPECT_EQ(Input().GetShowSubtitle(), IsChecked(&shown, IDC_ITEM_SHOW_SUBTITLE));
    // The subtitle combo is shown either way but enabled only while subtitles are shown, so its
    // state has to match the check box.
    EXPECT_EQ(Input().GetShowSubtitle(), IsEnabledControl(&shown, IDC_ITEM_SUBTITLE));
    EXPECT_EQ(2, ItemCount(&shown, IDC_ITEM_SUBTITLE));

    // Derived from the current value, so the click is a real change whatever the default is.
    bool show = !Input().GetShowSubtitle();
    Click(&shown, IDC_ITEM_SHOW_SUBTITLE, show);
    EXPECT_EQ(show, Input().GetShowSubtitle());
    EXPECT_EQ(show, IsEnabledControl(&shown, IDC_ITEM_SUBTITLE));
    ASSERT_TRUE(Choose(&shown, IDC_ITEM_SUBTITLE, "2"));
    EXPECT_EQ(1, Input().GetSelectSubtitle());
    // Still the name from the audio change: neither the check box nor the subtitle track ran the
    // decision again.
    EXPECT_EQ("M4V10001.MP4", OutputName());
    // However often the panel refreshes, the renderer was asked for once.
    EXPECT_EQ(1, renderer.Created());
}

// This platform has no subtitle renderer: the controls stay hidden.
TEST_F(ConversionItemPanelTest, SubtitlesStayHiddenWithoutARenderer) {
    ForgetSubtitleProbe();
    FillItem(true, true, 0, 2);
    CConversionMediaPanel& shown = Show();
    EXPECT_FALSE(CDirectShowSystem2::sHasSubtitleFilter);
    // The probe must be marked as done even when it finds nothing, which sets a negative answer
    // apart from a question not yet asked.
    EXPECT_TRUE(CDirectShowSystem2::sSupportSubtitleTested);
    EXPECT_FALSE(IsShown(&shown, IDC_ITEM_SHOW_SUBTITLE));
    EXPECT_FALSE(IsShown(&shown, IDC_ITEM_SUBTITLE));
}

TEST_F(ConversionItemPanelTest, TheOutputNameIsTypedOnlyWhereTheTemplateAllows) {
    FillItem(true, true);
    CConversionMediaPanel& shown = Show();
    // Typing goes to the model first and comes back through it, so the stored path and the summary
    // both have to follow the text.
    Type(&shown, IDC_ITEM_FILE_NAME, "beach.mp4");
    EXPECT_EQ("beach.mp4", OutputName());
    EXPECT_EQ("Save to beach.mp4.", Summary());

    // The read-only product field: committing the unchanged name keeps the
    // stored path, folder and all.
    Input().GetOutputFile().SetFilePath("Z:\\out\\M4V10000.MP4");
    // This destroys the first panel, so shown must not be used from here on.
    CConversionMediaPanel& product = Show(kProduct);
    EXPECT_EQ("M4V10000.MP4", TextOf(&product, IDC_ITEM_FILE_NAME));
    ::SendMessageA(Control(&product, IDC_ITEM_FILE_NAME), WM_KEYUP, VK_RETURN, 0);
    EXPECT_EQ("Z:\\out\\M4V10000.MP4", OutputName());
}

// A converted item changed in the panel would write another movie: it is
// ready to be converted again. A choice that changes nothing keeps it converted.
TEST_F(ConversionItemPanelTest, AChangeToAConvertedItemMakesItReadyAgain) {
    // As in the subtitle test, a renderer and a fresh probe are needed for the subtitle controls
    // to be available to the cases below.
    CTestSubtitleRenderer renderer;
    ForgetSubtitleProbe();
    FillItem(true, true, 1, 2);
    CConversionMediaPanel& shown = Show();
    const struct {
        const char* what;
        std::function<void()> change;
        EProcessStatus after;
    } cases[] = {
        {"the same aspect ratio", [&] { Choose(&shown, IDC_ITEM_ASPECT_RATIO, "4 x 3 - TV"); },
         kStatusConverted},
        {"the aspect ratio", [&] { Choose(&shown, IDC_ITEM_ASPECT_RATIO, "16 x 9 - Wide"); }, kStatusReady},
        {"the audio track", [&] { Choose(&shown, IDC_ITEM_AUDIO, "2"); }, kStatusReady},
        {"the media type", [&] { Choose(&shown, IDC_ITEM_MEDIA_TYPE, "Audio"); }, kStatusReady},
        {"the subtitles shown", [&] { Click(&shown, IDC_ITEM_SHOW_SUBTITLE, !Input().GetShowSubtitle()); },
         kStatusReady},
        {"the subtitle track", [&] { Choose(&shown, IDC_ITEM_SUBTITLE, "2"); }, kStatusReady},
        {"the output name", [&] { Type(&shown, IDC_ITEM_FILE_NAME, "beach.mp4"); }, kStatusReady},
    };
    // The order of the cases matters, since they edit one item in turn. The unchanged ratio has to
    // come first, while 4 x 3 is still stored, and the ratio is changed before the media type
    // becomes Audio, which hides that combo. The status is set back to converted ahead of each
    // edit, so one case cannot pass on the result of another.
    for (const auto& c : cases) {
        Input().SetStatus(kStatusConverted);
        c.change();
        EXPECT_EQ(c.after, Input().GetStatus()) << c.what;
    }
    // The decision run again from elsewhere (the options) does the same.
    Input().SetStatus(kStatusConverted);
    decision.SetFormat(&Input(), &Output(), false);
    EXPECT_EQ(kStatusReady, Input().GetStatus());
    Input().SetStatus(kStatusError);
    decision.SetFormat(&Input(), &Output(), false);
    // A failed item keeps its error through a re-run, so the reset to ready must test for the
    // converted status and not simply overwrite whatever is there.
    EXPECT_EQ(kStatusError, Input().GetStatus()) << "only a converted item changes";
}

TEST_F(ConversionItemPanelTest, AnItemDestroyedWhileBoundIsForgotten) {
    // A separate item on the heap, because the fixture's own outlives the panel and could not be
    // destroyed while bound.
    auto doomed = std::make_unique<CMediaConversionData>();
    UTestMediaFiles::Fill(doomed->GetInput(), "Z:\\clips\\gone.avi", 10.0, &kVga, &kCdAudio);
    decision.SetFormat(&doomed->GetInput(), &doomed->GetMediaOutput(), true);
    panel = std::make_unique<CConversionMediaPanel>(kNoProduct, nullptr);
    ASSERT_TRUE(panel->CreateInWindow(&host));
    panel->SetFormatDecision(&decision);
    panel->SetObject(doomed.get());
    // From here the panel holds no live item. Every getter below has to answer null instead of a
    // pointer into the freed one.
    doomed.reset();

    CQuilloVideoController& controller = panel->GetItemController();
    EXPECT_EQ(nullptr, controller.GetObjectA());
    EXPECT_EQ(nullptr, controller.GetInput());
    EXPECT_EQ(nullptr, controller.GetOutput());
    EXPECT_EQ(nullptr, controller.GetAspectRatioInfo());
    EXPECT_EQ(nullptr, controller.GetFile());
    // The controls still exist and can be used. With no item bound, these edits must be ignored,
    // and the summary must stay empty.
    Choose(panel.get(), IDC_ITEM_MEDIA_TYPE, "Audio");
    Type(panel.get(), IDC_ITEM_FILE_NAME, "x.mp4");
    EXPECT_EQ("", Summary());
}

// These conversions are static, so the test needs no fixture, window or codec system.
TEST(ConversionItemTextsTest, RatioAndTrackTextsConvertBothWays) {
    struct {
        double ratio;
        const char* text;
    } ratios[] = {{4.0 / 3.0, "4 x 3 - TV"},
                  {16.0 / 9.0, "16 x 9 - Wide"},
                  {2.11, "2.11"},
                  {2.35, "2.35"},
                  {1.85, "1.85"},
                  {1.0, "1.00"}};
    // Each ratio goes to its text and each text back to its ratio. The values are chosen to
    // survive two decimals: 1.85 and 1.0 return exactly, while the two named ratios come back as
    // the exact fractions.
    for (const auto& c : ratios) {
        EXPECT_STREQ(c.text, CQuilloVideoController::GetAspectRatioText(c.ratio));
        EXPECT_DOUBLE_EQ(c.ratio, CQuilloVideoController::GetAspectRatio(c.text)) << c.text;
    }
    // Case matters for the named ratios; no number reads as 0.
    EXPECT_DOUBLE_EQ(4.0, CQuilloVideoController::GetAspectRatio("4 X 3 - tv"));
    // The text above matches no named ratio because of its case and is read as a number up to the
    // first other character, giving 4. This one has no leading digits and gives 0.
    EXPECT_DOUBLE_EQ(0, CQuilloVideoController::GetAspectRatio("wide"));
    // Text is index plus 1 and index is text minus 1: 0 gives "1", "2" gives 1. An empty text
    // counts as 0 and so gives -1, which is no valid track.
    EXPECT_STREQ("1", CQuilloVideoController::GetAudioText(0));
    EXPECT_STREQ("3", CQuilloVideoController::GetSubtitleText(2));
    EXPECT_EQ(1, CQuilloVideoController::GetAudio("2"));
    EXPECT_EQ(-1, CQuilloVideoController::GetSubtitle(""));
}

} // namespace
