// The option pages on their own, in a real window: the iPod's choices, the
// quality slider snapping to the stored step, the LAME library path and
// the tray option.
#include "encodingui/settings/output/COptionPanels.h"
#include "encodingui/settings/output/tests/PanelTestSupport.h"
#include "graphengine/registries/CSettingLameDll.h"
#include "graphengine/registries/CSettingMinimizeTaskBar.h"
#include "graphengine/registries/CSettingQuilloVideoOutput.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "platform/gtest/WineGTest.h"

#include <memory>

namespace {

// These tests put one option page at a time into a host window, bind it to its setting object and
// check both directions: an edit sent to a control has to change the setting, and a change of the
// setting has to show in the control. SetUp builds the host first because Make creates the page
// inside it, and SetObject must come before any reading of the controls.
class OptionPanelsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDialogTestControls(); }
    void SetUp() override { ASSERT_TRUE(host.Make()); }
    // Runs after the test body, so the pages held by its local pointers are destroyed before their
    // host window.
    void TearDown() override { host.DestroyWindow(); }
    // Uses EXPECT_TRUE because the fatal ASSERT macros need a function that returns void.
    template <class TPanel> std::unique_ptr<TPanel> Make() {
        auto panel = std::make_unique<TPanel>(1, nullptr);
        EXPECT_TRUE(panel->CreateInWindow(&host));
        return panel;
    }
    CPanelHost host;
};

TEST_F(OptionPanelsTest, TheiPodPageOffersItsOwnChoicesAndTheSliderShowsTheStoredStep) {
    CSettingQuilloVideoiPod ipod;
    auto panel = Make<CQuilloVideoSettingiPodPanel>();
    panel->SetObject(&ipod);
    EXPECT_EQ(14, ItemCount(panel.get(), CDeviceSettingPanel::kBitrateId));
    EXPECT_EQ("2048.0 kb/sec", ItemText(panel.get(), CDeviceSettingPanel::kBitrateId, 13));
    // 2000000 is no choice: it shows in the box.
    EXPECT_EQ("2000.0 kb/sec", TextOf(panel.get(), CDeviceSettingPanel::kBitrateId));
    Type(panel.get(), CDeviceSettingPanel::kBitrateId, "9000");
    // 9000 is taken as 9000 kb/sec, that is 9000000, which the setting limits to 2500000. The box
    // must then show the stored value, not the typed one.
    EXPECT_EQ(2500000u, ipod.GetMaxBitrate());
    EXPECT_EQ("2500.0 kb/sec", TextOf(panel.get(), CDeviceSettingPanel::kBitrateId));

    // A position the setting rounds to the stored quality snaps back.
    Slide(panel.get(), CDeviceSettingPanel::kSliderId, 76);
    EXPECT_EQ(75, ipod.GetQuality());
    EXPECT_EQ(75, ::SendMessageA(Control(panel.get(), CDeviceSettingPanel::kSliderId), TBM_GETPOS, 0, 0));
    EXPECT_EQ("75", TextOf(panel.get(), CDeviceSettingPanel::kQualityId));
    // The setting's own change shows as well.
    ipod.SetQuality(20);
    EXPECT_EQ(20, ::SendMessageA(Control(panel.get(), CDeviceSettingPanel::kSliderId), TBM_GETPOS, 0, 0));
    EXPECT_EQ("20", TextOf(panel.get(), CDeviceSettingPanel::kQualityId));
}

TEST_F(OptionPanelsTest, TheLamePathAndTheTrayOptionFollowTheirSettings) {
    CSettingLameDll lame;
    lame.SetFilePath("Z:\\tools\\lame_enc.dll");
    auto panel = Make<CLameDllPathPanel>();
    panel->SetObject(&lame);
    EXPECT_EQ("Z:\\tools\\lame_enc.dll", TextOf(panel.get(), CLameDllPathPanel::kPathId));
    Type(panel.get(), CLameDllPathPanel::kPathId, "Z:/other/lame_enc.dll");
    // The setting stores the path with backslashes, and the box is rewritten to that form.
    EXPECT_STREQ("Z:\\other\\lame_enc.dll", lame.GetFilePath());
    EXPECT_EQ("Z:\\other\\lame_enc.dll", TextOf(panel.get(), CLameDllPathPanel::kPathId));
    // Download has no action.
    Click(panel.get(), CLameDllPathPanel::kDownloadId, false);
    EXPECT_STREQ("Z:\\other\\lame_enc.dll", lame.GetFilePath());

    CSettingMinimizeTaskBar tray;
    auto trayPanel = Make<CMinimizeTaskBarPanel>();
    trayPanel->SetObject(&tray);
    // Working from the current value and its negation keeps the test independent of the default.
    bool before = tray.GetMinimize();
    EXPECT_EQ(before, IsChecked(trayPanel.get(), CMinimizeTaskBarPanel::kCheckId));
    Click(trayPanel.get(), CMinimizeTaskBarPanel::kCheckId, !before);
    EXPECT_EQ(!before, tray.GetMinimize());
    tray.SetMinimize(before);
    EXPECT_EQ(before, IsChecked(trayPanel.get(), CMinimizeTaskBarPanel::kCheckId));
}

} // namespace
