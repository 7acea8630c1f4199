// The hot key and anaglyph panels in a real window, and the application
// control summary.
#include "datacommon/CAppControl.h"
#include "datacommon/CHotKey2.h"
#include "encodingui/SettingsPanelsResource.h"
#include "encodingui/settings/input/CAnaglyph2Panel.h"
#include "encodingui/settings/input/CHotKey2Panel.h"
#include "encodingui/settings/output/tests/PanelTestSupport.h"
#include "mediadata/C3dInfo2.h"
#include "platform/gtest/WineGTest.h"

#include <string>

namespace {

// Drives the two panels through their own controls and checks the bound model after each step,
// then changes the hot key directly and checks that the controls follow. Each test creates its
// panel inside the fixture's host window, binds a local model with SetObject and reads the summary
// text back. The host window must exist before CreateInWindow, so a failed Make in SetUp ends the
// test before its body runs.
class HotKeyAnaglyphPanelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Make()); }
    void TearDown() override { host.DestroyWindow(); }
    std::string Summary(CObjectPanel& panel) {
        bool valid = false;
        // The text is copied into a std::string before the returned temporary goes away; the valid
        // flag is dropped.
        return static_cast<const char*>(panel.GetDetailedText(valid));
    }

    CPanelHost host;
};

TEST_F(HotKeyAnaglyphPanelTest, TheHotKeySummaryNamesTheModifiersAndTheKey) {
    CHotKey2Panel panel(63387);
    EXPECT_EQ(11038u, panel.GetId());
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CHotKey2 key;
    panel.SetObject(&key);
    EXPECT_EQ("Ctl-Alt-Esc", Summary(panel));
    ASSERT_EQ(65, ItemCount(&panel, IDC_HOT_KEY_CODE));
    EXPECT_EQ("BkSp", ItemText(&panel, IDC_HOT_KEY_CODE, 0));
    EXPECT_EQ("Right Arrow", ItemText(&panel, IDC_HOT_KEY_CODE, 11));
    EXPECT_EQ("F12", ItemText(&panel, IDC_HOT_KEY_CODE, 64));
    EXPECT_EQ("Esc", SelectedText(&panel, IDC_HOT_KEY_CODE));
    EXPECT_TRUE(IsChecked(&panel, IDC_HOT_KEY_CTL));

    // Ctl and Alt are on by default, so both must be cleared for the summary to read Shift-F5 with
    // no other modifier.
    Click(&panel, IDC_HOT_KEY_CTL, false);
    Click(&panel, IDC_HOT_KEY_ALT, false);
    Click(&panel, IDC_HOT_KEY_SHIFT, true);
    ASSERT_TRUE(Choose(&panel, IDC_HOT_KEY_CODE, "F5"));
    // 116 is the Windows virtual key code of F5, so the model holds the key code and not the list
    // position.
    EXPECT_EQ(116, key.GetKeyCode());
    EXPECT_EQ("Shift-F5", Summary(panel));
    Click(&panel, IDC_HOT_KEY_SHIFT, false);
    ASSERT_TRUE(Choose(&panel, IDC_HOT_KEY_CODE, "A"));
    EXPECT_EQ("A", Summary(panel));

    // Keys set from outside the panel: one of the table, one not in it.
    ASSERT_TRUE(key.SetKeyCode(38));
    EXPECT_EQ("Up Arrow", SelectedText(&panel, IDC_HOT_KEY_CODE));
    ASSERT_TRUE(key.SetCtl(true));
    EXPECT_TRUE(IsChecked(&panel, IDC_HOT_KEY_CTL));
    ASSERT_TRUE(key.SetKeyCode(19));
    EXPECT_EQ("<none>", SelectedText(&panel, IDC_HOT_KEY_CODE));
    // With a key outside the table the summary keeps the modifier and its dash and leaves the key
    // name empty.
    EXPECT_EQ("Ctl-", Summary(panel));

    CAppControl control;
    CAppControlController app;
    ASSERT_TRUE(app.SetObject(&control, true));
    // The result is not asserted, so this works whatever state the flag starts in.
    control.SetMinimize(false);
    EXPECT_STREQ("", app.GetText());
    ASSERT_TRUE(control.SetMinimize(true));
    EXPECT_STREQ("Minimize", app.GetText());
    // The controller refuses an object of another type and reports it by returning false.
    EXPECT_FALSE(app.SetObject(&key, true));
}

TEST_F(HotKeyAnaglyphPanelTest, OnlyGreyScaleOffersEveryFilter) {
    CAnaglyph2Panel panel(1);
    EXPECT_EQ(11129u, panel.GetId());
    ASSERT_TRUE(panel.CreateInWindow(&host));
    C3dInfo2 info;
    panel.SetObject(&info);
    EXPECT_EQ("Color", SelectedText(&panel, IDC_ANAGLYPH_COLOR));
    // In color mode the list shrinks to the single Red / Cyan entry; grey scale brings it to
    // three.
    ASSERT_EQ(1, ItemCount(&panel, IDC_ANAGLYPH_FILTER));
    EXPECT_EQ("Red / Cyan", SelectedText(&panel, IDC_ANAGLYPH_FILTER));
    EXPECT_EQ("", Summary(panel));

    ASSERT_TRUE(Choose(&panel, IDC_ANAGLYPH_COLOR, "Grey Scale"));
    EXPECT_EQ(kAnaglyphGreyScale, info.GetAnaglyphColor());
    ASSERT_EQ(3, ItemCount(&panel, IDC_ANAGLYPH_FILTER));
    ASSERT_TRUE(Choose(&panel, IDC_ANAGLYPH_FILTER, "Red / Green"));
    EXPECT_EQ(kAnaglyphGreen, info.GetAnaglyphFilter());
    ASSERT_TRUE(Choose(&panel, IDC_ANAGLYPH_FILTER, "Red / Blue"));
    EXPECT_EQ(kAnaglyphBlue, info.GetAnaglyphFilter());

    ASSERT_TRUE(Choose(&panel, IDC_ANAGLYPH_COLOR, "Color"));
    EXPECT_EQ(kAnaglyphColor, info.GetAnaglyphColor());
    EXPECT_EQ(1, ItemCount(&panel, IDC_ANAGLYPH_FILTER));

    // Every text goes through both converters, which shows their fallbacks: for these texts
    // GetColor gives 1 for all but "Color", and GetFilter gives 2 for all but Red / Cyan and Red /
    // Blue. The empty text therefore yields 1 and 2.
    struct {
        const char* text;
        LONG color;
        LONG filter;
    } const texts[] = {{"Color", 0, 2},      {"Grey Scale", 1, 2}, {"", 1, 2},
                       {"Red / Cyan", 1, 0}, {"Red / Blue", 1, 1}, {"Red / Green", 1, 2}};
    for (const auto& t : texts) {
        EXPECT_EQ(t.color, CAnaglyph2Controller::GetColor(t.text)) << t.text;
        EXPECT_EQ(t.filter, CAnaglyph2Controller::GetFilter(t.text)) << t.text;
    }
}

} // namespace
