/*
 * Tests the base panel: switching it on and off, creating it inside a host, its size there, and
 * grouping panels in a CPanelInfo. An enable change runs the panel's own hook first and its
 * listeners second, and setting the present state again does neither. Creation takes a host window
 * and a dialog template, and leaves the panel hidden and fitted to the host while its natural size
 * is kept apart.
 */
#include "mfcutils/panels/CPanel.h"
#include "mfcutils/panels/CPanelInfo.h"
#include "mfcutils/panels/UPanelUtils.h"
#include "mfcutils/panels/tests/PanelTestSupport.h"
#include "platform/gtest/WineGTest.h"

namespace {

class CPanelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Make(400, 300)); }
    void TearDown() override { host.DestroyWindow(); }
    CTestHost host;
};

// Counts the broadcasts the panel made before its hook ran.
class CHookOrderPanel : public CTestPanel {
public:
    // Runs the base hook first so that the call is recorded, then notes how many messages the
    // listener has heard. A 0 proves the hook came before the broadcast; -1 means no listener was
    // set or the hook never ran.
    void OnEnable(bool enable) override {
        CTestPanel::OnEnable(enable);
        seenAtHook = listener ? static_cast<int>(listener->heard.size()) : -1;
    }
    CRecordingListener* listener = nullptr;
    int seenAtHook = -1;
};

TEST_F(CPanelTest, EnableChangesCallTheHookThenBroadcastOnlyWhenTheStateChanges) {
    CHookOrderPanel panel;
    CRecordingListener listener;
    panel.listener = &listener;
    panel.AddListener(&listener);
    EXPECT_TRUE(panel.IsEnabled());

    // A new panel is already enabled, so this changes nothing and must stay silent.
    panel.SetEnable(true);
    EXPECT_TRUE(panel.enableHooks.empty());
    EXPECT_TRUE(listener.heard.empty());

    panel.SetEnable(false);
    ASSERT_EQ(std::vector<bool>{false}, panel.enableHooks);
    EXPECT_EQ(0, panel.seenAtHook); // the hook runs before the broadcast
    // Stops the test here if nothing was heard, because heard[0] is read next.
    ASSERT_EQ(1u, listener.heard.size());
    EXPECT_EQ(CPanel::kPanelEnabled, listener.heard[0].message);
    EXPECT_EQ(nullptr, listener.heard[0].p);
    EXPECT_FALSE(panel.IsEnabled());

    // Of these three calls only the middle one changes the state: the first repeats it and the
    // last has no panel. This gives two hook calls and two broadcasts in all.
    panel.SetEnable(false);
    UPanelUtils::EnablePanel(&panel, true);
    UPanelUtils::EnablePanel(nullptr, false);
    EXPECT_EQ((std::vector<bool>{false, true}), panel.enableHooks);
    EXPECT_EQ(2, listener.Count(CPanel::kPanelEnabled));
}

TEST_F(CPanelTest, CreatedInAHostItIsHiddenFittedAndKeepsItsNaturalSize) {
    CTestPanel panel;
    ASSERT_TRUE(panel.CreateInWindow(&host));
    EXPECT_EQ(host.GetSafeHwnd(), ::GetParent(panel.GetSafeHwnd()));
    EXPECT_FALSE(panel.IsWindowVisible());
    EXPECT_EQ(CRect(0, 0, 400, 300), InParent(&panel));
    // Dialog units depend on the dialog's font, so the expected size is worked out from the
    // created window. It is the template's 100 by 20 units, not the 400 by 300 pixels the panel
    // now fills.
    CRect natural = DialogUnits(panel.GetSafeHwnd(), 0, 0, 100, 20);
    EXPECT_EQ(natural, panel.GetNativeRect());
    ASSERT_NE(nullptr, panel.GetDlgItem(IDC_TEST_EDIT));
}

TEST_F(CPanelTest, CreationFailsWithoutAHostOrATemplate) {
    CTestPanel panel;
    EXPECT_FALSE(panel.CreateInWindow(static_cast<CWnd*>(nullptr)));
    EXPECT_EQ(nullptr, panel.GetSafeHwnd());
    // This id must stay without a template in the test resources, or the creation would succeed.
    CTestPanel missing(29999);
    EXPECT_FALSE(missing.CreateInWindow(&host));
    EXPECT_EQ(nullptr, missing.GetSafeHwnd());
    EXPECT_EQ(CRect(0, 0, 0, 0), missing.GetNativeRect());
    // SetId picks the template before creation.
    missing.SetId(IDD_TEST_PANEL);
    EXPECT_EQ(static_cast<UINT>(IDD_TEST_PANEL), missing.GetId());
    // The failed attempt leaves the object usable: with a valid id the same panel can be created.
    EXPECT_TRUE(missing.CreateInWindow(&host));
}

TEST_F(CPanelTest, InATabControlItFillsOnlyTheDisplayArea) {
    CTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 210), &host, 1));
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>("Page");
    tab.InsertItem(0, &item);
    CRect display;
    tab.GetClientRect(&display);
    tab.AdjustRect(FALSE, &display);
    // If the display area were the whole tab control, the last check could not tell the two apart.
    ASSERT_NE(CRect(0, 0, 300, 200), display);

    CTestPanel panel;
    ASSERT_TRUE(panel.CreateInWindow(&tab));
    EXPECT_EQ(display, InParent(&panel));
}

TEST_F(CPanelTest, EnterAndEscapeDoNotEndAPanel) {
    CTestPanel panel;
    ASSERT_TRUE(panel.CreateInWindow(&host));
    panel.ShowWindow(SW_SHOW);
    // CDialog answers these two commands by ending the dialog, which hides it, so a panel has to
    // swallow them. Pending messages are pumped before the check, so a late effect would show as
    // well.
    panel.SendMessage(WM_COMMAND, IDOK, 0);
    panel.SendMessage(WM_COMMAND, IDCANCEL, 0);
    PumpPending();
    EXPECT_TRUE(::IsWindow(panel.GetSafeHwnd()));
    EXPECT_TRUE(panel.IsWindowVisible());
}

TEST_F(CPanelTest, PanelInfoCountsEnabledChildrenAndShowsThemAll) {
    CTestPanel first, second;
    ASSERT_TRUE(first.CreateInWindow(&host));
    ASSERT_TRUE(second.CreateInWindow(&host));
    CPanelInfo info;
    EXPECT_FALSE(info.PanelsEnabled()); // empty
    info.AddChildPanel(nullptr);
    info.AddChildPanel(&first);
    info.AddChildPanel(&second);
    // Three calls but two children: a null panel is not added.
    EXPECT_EQ(2, info.GetChildCount());
    EXPECT_TRUE(info.Contains(&second));
    EXPECT_FALSE(info.Contains(nullptr));
    first.SetEnable(false);
    EXPECT_TRUE(info.PanelsEnabled());
    second.SetEnable(false);
    EXPECT_FALSE(info.PanelsEnabled());

    // Both panels are disabled by now, yet both appear: Show does not look at the enabled state.
    info.Show(true);
    EXPECT_TRUE(first.IsWindowVisible());
    EXPECT_TRUE(second.IsWindowVisible());
    info.Show(false);
    EXPECT_FALSE(first.IsWindowVisible());
    EXPECT_FALSE(second.IsWindowVisible());
}

} // namespace
