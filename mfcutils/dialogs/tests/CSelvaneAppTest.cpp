/*
 * Checks an application's start-up and exit together with its log, crash marker, splash window,
 * Edit commands and help and web links. The tests work on the real registry, a real log file and
 * real windows. Registry values, the log file and the static logger, guard and opener can outlive
 * a test, so fixtures or the tests themselves put back what they changed. The Edit tests give one
 * control the focus and then ask the application's handlers, which take their target from that
 * focus.
 */
#include "mfcutils/dialogs/CSelvaneApp.h"
#include "mfcutils/app/CDebugLogger.h"
#include "mfcutils/app/CSplashWindow.h"
#include "mfcutils/app/StCrashGuard.h"
#include "mfcutils/app/UShellUtils.h"
#include "mfcutils/app/UWebAddresses.h"
#include "mfcutils/app/tests/AppTestSupport.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "platform/gtest/WineGTest.h"
#include "windowsutils/CRegistry.h"
#include "windowsutils/UApplicationUtils.h"

#include <afxcmn.h>

#include <string>

namespace {

// Sets or removes a number of the application's registry key.
void SetSwitch(const char* section, const char* key, const DWORD* value) {
    CRegistry setting(section, key, nullptr);
    // A null pointer means that the value should be absent, which is a different case from any
    // stored number.
    if (value) {
        setting.SetValue(*value);
        return;
    }
    HKEY sectionKey = setting.GetSectionKey();
    if (sectionKey) {
        RegDeleteValueA(sectionKey, key);
        // The key handle has to be closed here once the value is deleted.
        RegCloseKey(sectionKey);
    }
}

// The log can be read as a profile file: section Debug, with the line number as the key. A missing
// line comes back as an empty text, the same as an empty one.
std::string LogLine(int number) {
    char key[16], text[256] = {0};
    wsprintfA(key, "%d", number);
    GetPrivateProfileStringA("Debug", key, "", text, sizeof text, CDebugLogger::GetLogFile());
    return text;
}

class CDebugLoggerTest : public ::testing::Test {
protected:
    // Lines of an earlier run stay in the file, so each test has to start without one.
    void SetUp() override { DeleteFileA(CDebugLogger::GetLogFile()); }
    void TearDown() override {
        SetSwitch("Debug", "Enable", nullptr);
        DeleteFileA(CDebugLogger::GetLogFile());
    }
    // The logger lives for this one call. The static Log reaches it without being handed the
    // object, and its end adds "End Log" under the next free number.
    static void Run(int lines) {
        CDebugLogger logger;
        for (int i = 1; i <= lines; ++i) {
            std::string text = "line " + std::to_string(i);
            CDebugLogger::Log(text.c_str());
        }
    }
};

TEST_F(CDebugLoggerTest, OnlyASwitchOfExactlyOneWritesTheLog) {
    const DWORD two = 2, one = 1;
    // Both an absent value and 2 must leave logging off, so the switch is not simply a test for
    // non-zero. The log file must not even be created.
    for (const DWORD* value : {static_cast<const DWORD*>(nullptr), &two}) {
        SetSwitch("Debug", "Enable", value);
        Run(2);
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(CDebugLogger::GetLogFile()));
    }
    SetSwitch("Debug", "Enable", &one);
    // With no lines logged, "End Log" takes number 1.
    Run(0);
    EXPECT_EQ("End Log", LogLine(1));
    EXPECT_EQ("", LogLine(2));
}

TEST_F(CDebugLoggerTest, EachRunNumbersFromOneAndLeavesLongerRunsTail) {
    const DWORD one = 1;
    SetSwitch("Debug", "Enable", &one);
    Run(3);
    EXPECT_EQ("line 1", LogLine(1));
    EXPECT_EQ("line 3", LogLine(3));
    EXPECT_EQ("End Log", LogLine(4));
    Run(1);
    const char* expected[] = {"line 1", "End Log", "line 3", "End Log", ""};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], LogLine(i + 1)) << i + 1;
    EXPECT_EQ(nullptr, CDebugLogger::sLogger);
    CDebugLogger::Log("nobody listens"); // no logger: nothing happens
}

class StCrashGuardTest : public ::testing::Test {
protected:
    void TearDown() override { SetSwitch(StCrashGuard::kSection, StCrashGuard::kKey, nullptr); }
    // Reads the registry through a new object each time, so the tests see what is stored and not
    // what a guard remembers.
    static DWORD Marker() {
        return CRegistry(StCrashGuard::kSection, StCrashGuard::kKey, nullptr).GetValue(7);
    }
};

TEST_F(StCrashGuardTest, NestedGuardsAndARunThatNeverEnded) {
    const DWORD left = 1;
    SetSwitch(StCrashGuard::kSection, StCrashGuard::kKey, &left); // an earlier run died inside a guard
    // The marker is already set, but the answer comes from a live guard, and without one it is
    // FALSE.
    EXPECT_FALSE(StCrashGuard::CrashedLastTime());
    {
        StCrashGuard outer;
        EXPECT_TRUE(outer.Crashed());
        EXPECT_EQ(1u, Marker());
        {
            // The inner guard gives the same answer as the outer one, although the outer guard was
            // already active when it started.
            StCrashGuard inner;
            EXPECT_TRUE(inner.Crashed());
            EXPECT_TRUE(StCrashGuard::CrashedLastTime());
        }
        // The end of the inner guard already clears the marker, while the outer one stays the
        // registered guard until its own scope ends.
        EXPECT_EQ(0u, Marker());
        EXPECT_EQ(&outer, StCrashGuard::sGuard);
    }
    EXPECT_EQ(nullptr, StCrashGuard::sGuard);
    // The marker is 0 by now, so a new guard finds no crash.
    StCrashGuard next;
    EXPECT_FALSE(next.Crashed());
    EXPECT_FALSE(StCrashGuard::CrashedLastTime());
}

class CTestApp : public CSelvaneApp {
public:
    // Identifier and bitmap are set in the constructor because InitInstance already uses them for
    // the name and the splash window.
    CTestApp() {
        GetApplicationId().SetId(UApplicationUtils::kQuilloVideoPspId);
        mSplashBitmap = CSplashWindow::kDefaultBitmap;
    }
};

TEST(CSelvaneAppTest, StartUpSetsNameKeyLoggerAndSplash) {
    CTestApp app;
    // Constructing a CWinApp object makes it the current application, which is what AfxGetApp
    // returns.
    ASSERT_EQ(&app, AfxGetApp());
    ASSERT_TRUE(app.InitInstance());
    const char* name = UApplicationUtils::GetShortApplicationName(UApplicationUtils::kQuilloVideoPspId);
    EXPECT_STREQ(name, app.m_pszAppName);
    EXPECT_STREQ("Selvane", app.m_pszRegistryKey);
    EXPECT_STREQ(name, app.m_pszProfileName); // the name was in place before the key
    ASSERT_NE(nullptr, app.GetLogger());
    EXPECT_EQ(app.GetLogger(), CDebugLogger::sLogger);

    HWND splash = FindWindowA(nullptr, "Splash");
    ASSERT_NE(nullptr, splash);
    RECT rect;
    GetWindowRect(splash, &rect);
    EXPECT_EQ(160, rect.right - rect.left); // the size of bitmap 10059
    EXPECT_EQ(80, rect.bottom - rect.top);
    // Sent and not posted, so the window must be gone by the time the call returns.
    SendMessageA(splash, WM_LBUTTONUP, 0, 0); // a click closes it before its time
    EXPECT_FALSE(IsWindow(splash));

    // The framework's profile lies under Software\Selvane\<short name>.
    EXPECT_TRUE(app.WriteProfileInt("Test", "Value", 5));
    HKEY key = nullptr;
    std::string path = std::string("Software\\Selvane\\") + name + "\\Test";
    // Opens the key by its full path, without the framework, to prove where the value went.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key));
    RegCloseKey(key);
    RegDeleteKeyA(HKEY_CURRENT_USER, path.c_str());

    // No framework loop runs in the test, so the exit step is called by hand; it must release the
    // logger and clear the static pointer.
    app.ExitInstance();
    EXPECT_EQ(nullptr, app.GetLogger());
    EXPECT_EQ(nullptr, CDebugLogger::sLogger);
}

TEST(CSplashWindowTest, MissingBitmapGivesASmallWindowThatClosesOnItsTimer) {
    CSplashWindow* window = CSplashWindow::SplashWindow(0, 1);
    ASSERT_NE(nullptr, window);
    // The handle is kept because the window closes by itself; after that the test uses only the
    // handle and not the object.
    HWND hwnd = window->GetSafeHwnd();
    RECT rect;
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(CSplashWindow::kEmptyWidth, rect.right - rect.left);
    EXPECT_EQ(CSplashWindow::kEmptyHeight, rect.bottom - rect.top);
    EXPECT_TRUE(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(hwnd); }, 3000));
}

// Records what an update handler decided.
class CEnableState : public CCmdUI {
public:
    // Replaces the base version, which would act on a menu or control that is not there. The flag
    // starts as true, so a handler that does not call this counts as enabled.
    void Enable(BOOL on) override { enabled = on != FALSE; }
    bool enabled = true;
};

// A visible window with the kinds of focus control the Edit commands know.
class CEditCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registers the rich edit window class; without it the creation of mRich below would fail.
        AfxInitRichEdit();
        ASSERT_TRUE(mWindow.CreateEx(0, AfxRegisterWndClass(0), "Edit", WS_POPUP | WS_VISIBLE,
                                     CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(mEdit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 200, 20), &mWindow, 1));
        ASSERT_TRUE(mCombo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 30, 200, 200), &mWindow, 2));
        ASSERT_TRUE(
            mList.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 60, 200, 200), &mWindow, 3));
        ASSERT_TRUE(mRich.Create(WS_CHILD | WS_VISIBLE, CRect(0, 90, 200, 110), &mWindow, 4));
        // Created through Windows directly, so no lasting CWnd object belongs to it.
        mRaw = CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 120, 200, 20, mWindow.GetSafeHwnd(),
                             nullptr, nullptr, nullptr);
        for (HWND text : {mEdit.GetSafeHwnd(), mCombo.GetSafeHwnd(), mRich.GetSafeHwnd(), mRaw})
            SetWindowTextA(text, "hello world");
        mList.AddString("one");
        mList.SetCurSel(0);
        SetForegroundWindow(mWindow.GetSafeHwnd());
    }
    // Destroying the parent window also destroys its child windows, the raw one included.
    void TearDown() override { mWindow.DestroyWindow(); }

    // The states of Cut, Copy, Paste, Clear and Select All, and of Undo and Redo.
    std::vector<bool> States() {
        typedef void (CSelvaneApp::*THandler)(CCmdUI*);
        // The order must match the columns of the expected states in the test below.
        THandler handlers[] = {&CSelvaneApp::OnUpdateEditCut,       &CSelvaneApp::OnUpdateEditCopy,
                               &CSelvaneApp::OnUpdateEditPaste,     &CSelvaneApp::OnUpdateEditClear,
                               &CSelvaneApp::OnUpdateEditSelectAll, &CSelvaneApp::OnUpdateEditUndo,
                               &CSelvaneApp::OnUpdateEditRedo};
        std::vector<bool> states;
        for (THandler handler : handlers) {
            CEnableState state;
            (mApp.*handler)(&state);
            states.push_back(state.enabled);
        }
        return states;
    }

    CSelvaneApp mApp;
    CWnd mWindow;
    CEdit mEdit;
    CComboBox mCombo;
    CComboBox mList;
    CRichEditCtrl mRich;
    HWND mRaw = nullptr;
};

TEST_F(CEditCommandsTest, CommandStatesFollowTheFocusControl) {
    // In this kind of combo box the edit part is a child window, and it is the one that holds the
    // focus. The handlers have to find the combo box from it.
    HWND comboEdit = GetWindow(mCombo.GetSafeHwnd(), GW_CHILD);
    ASSERT_NE(nullptr, comboEdit);
    // Cut, Copy and Clear depend on a selection, while Paste and Select All do not. Clear stays
    // off for the combo box even with a selection, and Undo is off because nothing has been edited
    // since the text was set.
    struct {
        const char* name;
        HWND focus;
        bool select;
        std::vector<bool> states; // cut, copy, paste, clear, select all, undo, redo
    } cases[] = {
        {"edit with selection", mEdit.GetSafeHwnd(), true, {1, 1, 1, 1, 1, 0, 0}},
        {"edit without selection", mEdit.GetSafeHwnd(), false, {0, 0, 1, 0, 1, 0, 0}},
        {"combo box with an edit part", comboEdit, true, {1, 1, 1, 0, 1, 0, 0}},
        {"drop-list combo box", mList.GetSafeHwnd(), false, {0, 0, 0, 0, 0, 0, 0}},
        {"rich edit with selection", mRich.GetSafeHwnd(), true, {1, 1, 1, 1, 1, 0, 0}},
        {"edit without a framework object", mRaw, true, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (auto& c : cases) {
        SetFocus(c.focus);
        ASSERT_EQ(c.focus, GetFocus()) << c.name;
        // Selects "hello", or nothing when both ends are 0.
        SendMessageA(c.focus, EM_SETSEL, 0, c.select ? 5 : 0);
        EXPECT_EQ(c.states, States()) << c.name;
    }
}

TEST_F(CEditCommandsTest, ClearAndSelectAllActOnTheFocusControl) {
    mEdit.SetFocus();
    // The first six characters are "hello " with its blank, so clearing them leaves "world", and
    // Select All then covers 0 to 5.
    mEdit.SetSel(0, 6);
    mApp.OnEditClear();
    CString text;
    mEdit.GetWindowText(text);
    EXPECT_EQ(CString("world"), text);
    mApp.OnEditSelectAll();
    int start = -1, end = -1;
    mEdit.GetSel(start, end);
    EXPECT_EQ(0, start);
    EXPECT_EQ(5, end);

    HWND comboEdit = GetWindow(mCombo.GetSafeHwnd(), GW_CHILD);
    SetFocus(comboEdit);
    SendMessageA(comboEdit, EM_SETSEL, 2, 2);
    mApp.OnEditSelectAll();
    // The result packs the start into the low word and the end into the high word: 0 and 11, the
    // length of "hello world".
    LRESULT selection = mCombo.SendMessage(CB_GETEDITSEL, 0, 0);
    EXPECT_EQ(0, LOWORD(selection));
    EXPECT_EQ(11, HIWORD(selection));
    mApp.OnEditClear(); // a combo box is not cleared
    mCombo.GetWindowText(text);
    EXPECT_EQ(CString("hello world"), text);
}

// Global because RecordOpen is passed as a plain function and has no object to write to.
std::vector<std::string> gOpened;

void RecordOpen(const char* text) { gOpened.push_back(text); }

TEST(CSelvaneAppTest, HelpOpensTheQuotedHelpFileAndWebTheHomePage) {
    gOpened.clear();
    // The recorder stands in for the real opener, so no program starts. The previous one is put
    // back before the checks.
    UShellUtils::TOpener previous = UShellUtils::SetOpener(RecordOpen);
    CSelvaneApp app;
    app.OnHelpFinder();
    app.Web();
    // An empty or null text must not reach the opener, so only the two earlier calls are expected
    // in the list.
    UShellUtils::Open("");
    UShellUtils::Open(nullptr);
    UShellUtils::SetOpener(previous);
    // The quotes keep a path with blanks in one piece. The file name is added without a separator,
    // so the directory text has to end with one.
    std::string help = "\"" + std::string(UDirectoryUtils::GetAppDirectory()) + "help.chm\"";
    EXPECT_EQ((std::vector<std::string>{help, UWebAddresses::kHomePageAddress}), gOpened);
}

} // namespace
