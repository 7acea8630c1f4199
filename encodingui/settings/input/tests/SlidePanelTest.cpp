// The slide show and slide panels in a real window.
#include "encodingui/SettingsPanelsResource.h"
#include "encodingui/settings/input/CSlidePanels.h"
#include "encodingui/settings/output/tests/PanelTestSupport.h"
#include "mediadata/CAspectRatioInfo2.h"
#include "mediadata/CSlideInfo2.h"
#include "mediadata/CSlideShow2.h"
#include "platform/gtest/WineGTest.h"

namespace {

// Supplies the host window. Each test makes its own panel and its own slide data.
class SlidePanelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Make()); }
    void TearDown() override { host.DestroyWindow(); }

    CPanelHost host;
};

TEST_F(SlidePanelTest, TheDurationIsOfferedOnlyWhenAllSlidesShareIt) {
    CSlideShow2Panel panel(1);
    EXPECT_EQ(11100u, panel.GetId());
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CSlideShow2 show;
    panel.SetObject(&show);
    // Without an audio file the slides cannot follow it: the type snaps back.
    ASSERT_TRUE(Choose(&panel, IDC_SLIDE_DURATION_TYPE, "Specify for each slide"));
    EXPECT_EQ(kSlideDurationSame, show.GetDurationType());
    EXPECT_EQ("Specify for all slides", SelectedText(&panel, IDC_SLIDE_DURATION_TYPE));
    // Only the path is needed here, and the test creates no such file. With it set, the list is
    // expected to hold three entries, the automatic one first.
    ASSERT_TRUE(show.GetAudioFile().GetFilePath().SetFilePath("Z:\\music\\song.mp3"));
    ASSERT_EQ(3, ItemCount(&panel, IDC_SLIDE_DURATION_TYPE));
    EXPECT_EQ("Adjust automatically according to the audio", ItemText(&panel, IDC_SLIDE_DURATION_TYPE, 0));
    EXPECT_EQ("Specify for each slide", ItemText(&panel, IDC_SLIDE_DURATION_TYPE, 2));

    // The seconds box and its label show only while one duration applies to all slides. The last
    // row returns to that type on purpose, as the steps below type into the box.
    struct {
        const char* text;
        ESlideDuration type;
        bool shown;
    } const types[] = {{"Specify for all slides", kSlideDurationSame, true},
                       {"Specify for each slide", kSlideDurationSpecifyEach, false},
                       {"Adjust automatically according to the audio", kSlideDurationAuto, false},
                       {"Specify for all slides", kSlideDurationSame, true}};
    for (const auto& t : types) {
        ASSERT_TRUE(Choose(&panel, IDC_SLIDE_DURATION_TYPE, t.text));
        EXPECT_EQ(t.type, show.GetDurationType()) << t.text;
        EXPECT_EQ(t.shown, IsShown(&panel, IDC_SLIDE_SHOW_DURATION)) << t.text;
        EXPECT_EQ(t.shown, IsShown(&panel, IDC_SLIDE_SECONDS)) << t.text;
    }

    Type(&panel, IDC_SLIDE_SHOW_DURATION, "2.5");
    ::SendMessageA(Control(&panel, IDC_SLIDE_SHOW_DURATION), WM_KILLFOCUS, 0, 0);
    EXPECT_DOUBLE_EQ(2.5, show.GetSlideDuration());
    // The box shows the stored number with six decimals, whatever was typed.
    EXPECT_EQ("2.500000", TextOf(&panel, IDC_SLIDE_SHOW_DURATION));
    // A choice from the list takes effect without the focus message that the typed value was
    // followed by.
    ASSERT_TRUE(Choose(&panel, IDC_SLIDE_SHOW_DURATION, "4"));
    EXPECT_DOUBLE_EQ(4.0, show.GetSlideDuration());
}

TEST_F(SlidePanelTest, TheSlidesAspectRatioIsChosenOrTyped) {
    CSlideInfo2Panel panel(1);
    EXPECT_EQ(11031u, panel.GetId());
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CSlideInfo2 slide;
    // The ratio is set before the slide is bound, so this tests that binding shows a value that is
    // not in the list.
    ASSERT_TRUE(slide.GetAspectRatio().SetInput(1.85));
    panel.SetObject(&slide);
    ASSERT_EQ(4, ItemCount(&panel, IDC_SLIDE_ASPECT));
    EXPECT_EQ("4 x 3 - TV", ItemText(&panel, IDC_SLIDE_ASPECT, 0));
    // No list entry is selected although the edit part holds text: 1.85 is shown as typed text
    // only.
    EXPECT_EQ("<none>", SelectedText(&panel, IDC_SLIDE_ASPECT));
    EXPECT_EQ("1.85", TextOf(&panel, IDC_SLIDE_ASPECT));

    ASSERT_TRUE(Choose(&panel, IDC_SLIDE_ASPECT, "2.35"));
    EXPECT_EQ(2.35, slide.GetAspectRatio().GetInput());
    struct {
        const char* typed;
        // A typed entry name counts as its ratio and not as its first number: "16 x 9 - Wide"
        // stores 16 / 9, about 1.78. A plain number such as 1.5 is stored as it is.
        double stored;
    } const typed[] = {{"16 x 9 - Wide", 16.0 / 9.0}, {"1.5", 1.5}, {"4 x 3 - TV", 4.0 / 3.0}};
    for (const auto& t : typed) {
        Type(&panel, IDC_SLIDE_ASPECT, t.typed);
        ::SendMessageA(Control(&panel, IDC_SLIDE_ASPECT), WM_KILLFOCUS, 0, 0);
        EXPECT_DOUBLE_EQ(t.stored, slide.GetAspectRatio().GetInput()) << t.typed;
    }
    // Text that matches an entry also selects it, unlike 1.85 above.
    EXPECT_EQ("4 x 3 - TV", SelectedText(&panel, IDC_SLIDE_ASPECT));

    Type(&panel, IDC_SLIDE_DURATION, "3.25");
    EXPECT_DOUBLE_EQ(3.25, slide.GetDuration());
    EXPECT_EQ("3.250000", TextOf(&panel, IDC_SLIDE_DURATION));
}

} // namespace
