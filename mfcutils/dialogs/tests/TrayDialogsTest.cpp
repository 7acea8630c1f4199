/*
 * Checks how the tray dialogs and the application dialog act on minimise, close and icon changes,
 * without touching the real notification area. A recording subclass overrides NotifyTray, so a
 * test drives real windows with messages and then compares the recorded shell calls or the window
 * state. Settings and placement go through files on disk, which the fixture deletes after each
 * test.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/StApplicationId.h"
#include "mfcutils/app/UWindowsUtils.h"
#include "mfcutils/dialogs/CApplicationDialog.h"
#include "mfcutils/dialogs/CTaskBarDialog.h"
#include "mfcutils/dialogs/tests/ButtonsTestResources.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "mfcutils/dialogs/tests/ModalDriver.h"
#include "mfcutils/dialogs/tests/TrayTestResources.h"
#include "windowsutils/UApplicationUtils.h"

#include <string>
#include <vector>

namespace {

struct STrayCall {
    DWORD message;
    HICON icon;
    std::string tip;
};

// Records what would reach the shell's notification area.
template <class TDialog> class CRecordingTray : public TDialog {
public:
    // The template id goes to the base here and again to Create in the tests; the null parent
    // leaves the dialog without an owner.
    CRecordingTray() : TDialog(IDD_TRAY_TEST, nullptr) {}
    std::vector<STrayCall> calls;
    std::vector<DWORD> Messages() const {
        std::vector<DWORD> out;
        for (const STrayCall& c : calls)
            out.push_back(c.message);
        return out;
    }
    // The flags belong to a base that depends on TDialog, so they are found only through this->.
    void SetFlags(bool first, bool second) {
        this->mTrayFlag1 = first;
        this->mTrayFlag2 = second;
    }

protected:
    // Copies the values out of data, which belongs to the caller, and returns TRUE so that the
    // dialog sees the shell call as successful.
    BOOL NotifyTray(DWORD message, NOTIFYICONDATAA& data) override {
        calls.push_back({message, data.hIcon, data.szTip});
        return TRUE;
    }
};

class TrayDialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDialogTestControls(); }
    // Both files outlive a dialog, so a setting or position saved by one test would otherwise be
    // read by the next.
    void TearDown() override {
        ::DeleteFileA(CTaskBarDialog::GetSettingsFile());
        ::DeleteFileA(UWindowsUtils::GetPlacementFile());
    }
    // Pumps after minimising so that messages still queued are handled before the test looks at
    // the window.
    static void Minimize(CWnd& dialog) {
        dialog.ShowWindow(SW_MINIMIZE);
        PumpPending();
    }
};

} // namespace

TEST_F(TrayDialogsTest, TrayIconFollowsTheRotator) {
    CRecordingTray<CTaskBarDialog2> dialog;
    dialog.GetIconRotator().AddIcon(IDI_TEST_FIRST);
    dialog.GetIconRotator().AddIcon(IDI_TEST_SECOND);
    ASSERT_TRUE(dialog.Create(IDD_TRAY_TEST));
    dialog.SetTooltipText(std::string(200, 't').c_str());

    dialog.GetIconRotator().SetCurrent(1);
    dialog.GetIconRotator().SetCurrent(0);
    // Create alone records no call: the first SetCurrent adds the icon and the second only
    // modifies it.
    EXPECT_EQ((std::vector<DWORD>{NIM_ADD, NIM_MODIFY}), dialog.Messages());
    EXPECT_TRUE(dialog.IsIconShown());
    EXPECT_EQ(dialog.GetIconRotator().GetIcon(), dialog.calls.back().icon);
    // The tip field of NOTIFYICONDATAA holds 128 characters with the closing zero, so 200 letters
    // are cut to 127.
    EXPECT_EQ(127u, dialog.calls.back().tip.size());

    dialog.ResetTrayIcon();
    EXPECT_FALSE(dialog.IsIconShown());
    // After a reset the next icon change has to add the icon again, as a modify would address an
    // icon that is gone.
    dialog.GetIconRotator().SetCurrent(1);
    EXPECT_EQ((std::vector<DWORD>{NIM_ADD, NIM_MODIFY, NIM_DELETE, NIM_ADD}), dialog.Messages());

    dialog.SendMessage(WM_CLOSE);
    EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), dialog.Messages().back());
    dialog.DestroyWindow();
}

TEST_F(TrayDialogsTest, MinimisingHidesOnlyWhenTheSettingSaysSo) {
    struct Case {
        const char* name;
        bool tray;
        bool hidden;
    };
    const Case cases[] = {{"tray on", true, true}, {"tray off", false, false}};
    for (const Case& c : cases) {
        CTaskBarDialog::SetMinimizeToSystemTray(c.tray);
        EXPECT_EQ(c.tray, CTaskBarDialog::GetMinimizeToSystemTray()) << c.name;
        CRecordingTray<CTaskBarDialog> dialog;
        ASSERT_TRUE(dialog.Create(IDD_TRAY_TEST));
        dialog.ShowWindow(SW_SHOW);
        Minimize(dialog);
        // A window that is merely minimised still counts as visible, so IsWindowVisible turns
        // false only when the dialog was really hidden. Comparing with FALSE turns the BOOL into a
        // bool that matches the expected value.
        EXPECT_EQ(!c.hidden, dialog.IsWindowVisible() != FALSE) << c.name;

        // A double click on the tray icon brings the dialog back as it was.
        dialog.SendMessage(CTrayIconDialog::kTrayMessage, CTrayIconDialog::kTrayIconId, WM_LBUTTONDBLCLK);
        PumpPending();
        EXPECT_TRUE(dialog.IsWindowVisible()) << c.name;
        EXPECT_FALSE(dialog.IsIconic()) << c.name;
        dialog.DestroyWindow();
    }
    ::DeleteFileA(CTaskBarDialog::GetSettingsFile());
    EXPECT_FALSE(CTaskBarDialog::GetMinimizeToSystemTray()) << "a missing file reads as off";
}

TEST_F(TrayDialogsTest, SecondTrayDialogHidesOnlyWithBothFlags) {
    struct Case {
        bool first, second, hidden;
    };
    // One flag alone, whichever it is, leaves the dialog minimised but visible; only the pair
    // hides it.
    const Case cases[] = {{true, false, false}, {false, true, false}, {true, true, true}};
    for (const Case& c : cases) {
        CRecordingTray<CTaskBarDialog2> dialog;
        dialog.SetFlags(c.first, c.second);
        ASSERT_TRUE(dialog.Create(IDD_TRAY_TEST));
        dialog.ShowWindow(SW_SHOW);
        Minimize(dialog);
        EXPECT_EQ(!c.hidden, dialog.IsWindowVisible() != FALSE) << c.first << c.second;
        dialog.DestroyWindow();
    }
}

namespace {

// Counts calls to Close in place of the inherited handling and keeps tray calls away from the
// shell.
class CTestApplicationDialog : public CApplicationDialog {
public:
    CTestApplicationDialog() : CApplicationDialog(IDD_TRAY_TEST) {}
    int closed = 0;
    void Close() override { ++closed; }

protected:
    BOOL NotifyTray(DWORD, NOTIFYICONDATAA&) override { return TRUE; }
};

} // namespace

TEST_F(TrayDialogsTest, ApplicationDialogTitleAboutItemAndPlacement) {
    // Declared before the dialog and therefore destroyed after it; the expected title and About
    // text are built from StApplicationId::Id().
    StApplicationId id(UApplicationUtils::kQuilloVideoPspId);
    CTestApplicationDialog dialog;
    EXPECT_FALSE(dialog.IsPlaced());
    ASSERT_TRUE(dialog.Create(IDD_TRAY_TEST));
    dialog.ShowWindow(SW_SHOW);
    EXPECT_TRUE(dialog.IsPlaced());
    CString title;
    dialog.GetWindowText(title);
    EXPECT_STREQ(UApplicationUtils::GetApplicationNameWithVersion(StApplicationId::Id()), title);

    CMenu* systemMenu = dialog.GetSystemMenu(FALSE);
    ASSERT_NE(nullptr, systemMenu);
    // Starts empty, so a missing menu item shows up as a failed comparison and not as stray
    // characters.
    char item[128] = "";
    ::GetMenuStringA(systemMenu->m_hMenu, CApplicationDialog::kAboutCommand, item, sizeof item, MF_BYCOMMAND);
    std::string name = UApplicationUtils::GetApplicationName(StApplicationId::Id());
    EXPECT_EQ("About " + name, item);

    // The About item opens the About box; the system's own commands still work.
    CModalDriver driver(("About " + name).c_str(), [](HWND d) { CModalDriver::PressButton(d, IDOK); });
    // SendMessage returns only when the handler does, so the driver that presses OK must exist
    // before this call or the modal box would block the test.
    dialog.SendMessage(WM_SYSCOMMAND, CApplicationDialog::kAboutCommand, 0);
    EXPECT_TRUE(driver.Ran());
    dialog.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    PumpPending();
    EXPECT_TRUE(dialog.IsIconic());
    // Leaves the minimised state first, since the position check below needs a normally shown
    // window.
    dialog.ShowWindow(SW_RESTORE);

    // Moves of the placed, normally shown window go to "window.ini".
    dialog.MoveWindow(150, 120, 300, 150);
    PumpPending();
    // The default of 0 differs from the expected 150, so a missing entry fails the check as well.
    EXPECT_EQ(150u, ::GetPrivateProfileIntA(UWindowsUtils::kPlacementSection, "Left", 0,
                                            UWindowsUtils::GetPlacementFile()));

    dialog.SendMessage(WM_CLOSE);
    EXPECT_EQ(1, dialog.closed);
    // The handle is tested because the window is destroyed here only if it still exists after
    // WM_CLOSE.
    if (dialog.GetSafeHwnd())
        dialog.DestroyWindow();
}
