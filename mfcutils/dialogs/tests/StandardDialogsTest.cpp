/*
 * Runs the standard dialogs for real and checks what they show, return and remember. For a modal
 * dialog the test first creates a CModalDriver and then makes the blocking call; the driver's
 * action runs while the dialog is open, copies what it sees into locals of the test and closes the
 * dialog, and most checks follow after the call. Since one driver may exist at a time, tests with
 * several prompts put each driver in its own block. The progress dialog does not block, so its
 * tests call it and send it messages directly.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/UTimecodeUtils.h"
#include "mfcutils/app/UShellUtils.h"
#include "mfcutils/dialogs/CAboutDialog.h"
#include "mfcutils/dialogs/CErrorDialog.h"
#include "mfcutils/dialogs/CIpPrompter.h"
#include "mfcutils/dialogs/CProgressDialog.h"
#include "mfcutils/dialogs/CPrompter.h"
#include "mfcutils/dialogs/CRepeatPrompter.h"
#include "mfcutils/dialogs/CSelector.h"
#include "mfcutils/dialogs/CVolumeSliderDialog.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "mfcutils/dialogs/tests/ModalDriver.h"
#include "mfcutils/dialogs/tests/ScreenShot.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "windowsutils/CWindowsProgressAction.h"

#include <string>
#include <vector>

namespace {

// The buffer starts empty, so a failed read, such as from an item that does not exist, gives an
// empty string. Text beyond 511 characters is cut.
std::string Text(HWND window) {
    char text[512] = "";
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ItemText(HWND dialog, int id) { return Text(::GetDlgItem(dialog, id)); }

// An item counts as visible only if its dialog is visible too; a missing item counts as hidden.
bool ItemVisible(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE; }

class StandardDialogsTest : public ::testing::Test {
protected:
    // Registers the common control classes, such as the progress bar and the address field, before
    // a dialog that uses them is created.
    static void SetUpTestSuite() { InitDialogTestControls(); }
};

} // namespace

TEST_F(StandardDialogsTest, ErrorDialogReturnsTrueOnlyForItsActionButton) {
    struct Case {
        const char* name;
        const char* button;
        std::function<void(HWND)> close;
        bool result;
    };
    // A null caption stands for a dialog without an action button. Only IDOK in a dialog that has
    // the button gives true; Enter without one must not count as consent.
    const Case cases[] = {
        {"action button", "Install DX", [](HWND d) { CModalDriver::PressButton(d, IDOK); }, true},
        {"cancel with a button", "Install DX", [](HWND d) { CModalDriver::PressButton(d, IDCANCEL); }, false},
        {"no button, Cancel", nullptr, [](HWND d) { CModalDriver::PressButton(d, IDCANCEL); }, false},
        {"no button, close box", nullptr, [](HWND d) { ::PostMessageA(d, WM_CLOSE, 0, 0); }, false},
        {"no button, Enter", nullptr,
         [](HWND d) {
             // A real key press goes to the control with the focus, so the message does too; the
             // dialog gets it only when nothing has the focus.
             HWND focus = ::GetFocus();
             ::PostMessageA(focus ? focus : d, WM_KEYDOWN, VK_RETURN, 1);
         },
         false},
    };
    for (const Case& c : cases) {
        std::string shownText, actionCaption;
        // frameVisible starts at the value that the test rejects, so its check cannot pass unless
        // the action has read the real state.
        bool actionVisible = true, frameVisible = true;
        CModalDriver driver("Error", [&](HWND dialog) {
            shownText = ItemText(dialog, CErrorDialog::kTextStatic);
            actionCaption = ItemText(dialog, IDOK);
            actionVisible = ItemVisible(dialog, IDOK);
            frameVisible = ItemVisible(dialog, CErrorDialog::kFrameStatic);
            // The ways of closing only post a message, so the dialog is still whole while the
            // action finishes.
            c.close(dialog);
        });
        bool result = CErrorDialog::Prompt("Please reinstall the software.", c.button);
        // Without a run of the action the locals would still hold their start values, and the
        // checks below would mean nothing.
        ASSERT_TRUE(driver.Ran()) << c.name;
        EXPECT_EQ(c.result, result) << c.name;
        EXPECT_EQ("Please reinstall the software.", shownText) << c.name;
        EXPECT_EQ(c.button != nullptr, actionVisible) << c.name;
        // A null caption cannot be compared with a std::string.
        if (c.button) {
            EXPECT_EQ(c.button, actionCaption) << c.name;
        }
        // The frame control itself stays hidden. It marks the rectangle along which the red frame
        // is painted, as the screen test below relies on.
        EXPECT_FALSE(frameVisible) << c.name;
    }
}

// Reads the real display instead of asking the window to paint itself, so the dialog has to be on
// top and fully drawn when the picture is taken.
TEST_F(StandardDialogsTest, ErrorDialogShowsItsRedFrameOnScreen) {
    CRect frame;
    bool taken = false;
    CScreenShot shot;
    CModalDriver driver("Error", [&](HWND dialog) {
        // On top, away from the corner where other programs' windows open.
        ::SetWindowPos(dialog, HWND_TOPMOST, 760, 560, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        ::RedrawWindow(dialog, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        ::GetWindowRect(::GetDlgItem(dialog, CErrorDialog::kFrameStatic), &frame);
        // Pumps messages for a while, so the repainted dialog can reach the display before the
        // shot.
        PumpFor(200);
        taken = shot.Take();
        // Closing comes after the shot, while the frame rectangle is already saved in screen
        // coordinates.
        CModalDriver::PressButton(dialog, IDCANCEL);
    });
    CErrorDialog::Prompt("Install the codec pack?", "Install");
    ASSERT_TRUE(driver.Ran());
    // Stops before the pixel checks if there is no usable picture, and prints what was read to
    // help find the cause.
    ASSERT_TRUE(taken) << "xwd could not read the display: " << shot.Size() << " bytes, " << shot.Width()
                       << "x" << shot.Height()
                       << " DISPLAY=" << (getenv("DISPLAY") ? getenv("DISPLAY") : "none");
    const COLORREF red = RGB(255, 0, 0);
    CPoint mid = frame.CenterPoint();
    EXPECT_EQ(red, shot.Pixel(frame.left, mid.y));
    // The right and bottom edges of a rectangle lie just outside it, so its last column is right -
    // 1 and its last row bottom - 1.
    EXPECT_EQ(red, shot.Pixel(frame.right - 1, mid.y));
    EXPECT_EQ(red, shot.Pixel(mid.x, frame.top));
    EXPECT_EQ(red, shot.Pixel(mid.x, frame.bottom - 1));
    // Three pixels inside the corner the dialog's face colour shows, so the frame is an outline
    // and not a filled box.
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), shot.Pixel(frame.left + 3, frame.bottom - 3));
    EXPECT_NE(red, shot.Pixel(frame.left - 3, mid.y));
}

namespace {

// A progress action whose numbers the test sets.
class CTestProgress : public CWindowsProgressAction {
public:
    std::string text = "Converting";
    double progress = 0;
    double passed = 0;
    double estimate = 0;
    // Not owned: the test points it at a local and resets it before that local goes.
    CTestProgress* child = nullptr;

    // Points into the member string, so the pointer holds only until text is changed.
    const char* GetText() override { return text.c_str(); }
    double GetProgress() override { return progress; }
    CProgressAction* GetChildAction() override { return child; }
    double GetPassedTime() override { return passed; }
    double GetEstimateTime() override { return estimate; }
    double GetDetailPassedTime() override { return child ? child->passed : 0; }
    double GetDetailEstimateTime() override { return child ? child->estimate : 0; }
};

// Keeps messages and senders in step: entry i of one list belongs to entry i of the other. The
// notice that a broadcaster died is left out, so tests can compare the whole list exactly, but it
// still reaches the base class.
class CHeard : public CListener {
public:
    std::vector<LONG> messages;
    std::vector<void*> senders;
    bool ListenToMessage(LONG message, void* p, void* q) override {
        if (message != kMessageBroadcasterDied) {
            messages.push_back(message);
            senders.push_back(p);
        }
        return CListener::ListenToMessage(message, p, q);
    }
};

} // namespace

// Feeds the dialog numbers through the action and reads them back from its controls. The expected
// times are built with UTimecodeUtils, so the test fixes which number and which format function
// are used, not the look of the result.
TEST_F(StandardDialogsTest, ProgressDialogFollowsItsAction) {
    CTestProgress action;
    action.passed = 3725;
    action.estimate = 70;
    CProgressDialog dialog(10);
    dialog.SetAction(&action, true);
    dialog.Start("Checking files");
    ASSERT_NE(nullptr, dialog.GetSafeHwnd());
    HWND window = dialog.GetSafeHwnd();
    EXPECT_EQ("Checking files", Text(window));
    EXPECT_TRUE(::IsWindowVisible(window));
    // The second argument of SetAction decides this: true shows the Skip button, and false in the
    // next test hides it.
    EXPECT_TRUE(ItemVisible(window, CProgressDialog::kSkipButton));
    // The text is waited for while messages are pumped, since it need not be there as soon as
    // Start returns. Later changes are made visible at once by calling UpdateProgress.
    ASSERT_TRUE(PumpUntil([&] { return ItemText(window, CProgressDialog::kMainText) == "Converting"; }));
    EXPECT_EQ(UTimecodeUtils::FormatTime(3725), ItemText(window, CProgressDialog::kMainElapsed));

    struct Case {
        double progress;
        bool estimate;
        int position;
    };
    // The bar counts in percent and does not simply cut the fraction off: 0.009 is 0.9 percent and
    // shows 1, and 0.505 is 50.5 percent and shows 51. The estimate stays empty below 0.01 and
    // appears from exactly 0.01 on.
    const Case cases[] = {
        {0.0, false, 0}, {0.009, false, 1}, {0.01, true, 1}, {0.505, true, 51}, {1.0, true, 100}};
    for (const Case& c : cases) {
        action.progress = c.progress;
        dialog.UpdateProgress();
        std::string expected =
            c.estimate ? std::string("Estimated time left: ") + UTimecodeUtils::FullFormat(70) : "";
        EXPECT_EQ(expected, ItemText(window, CProgressDialog::kMainEstimate)) << c.progress;
        EXPECT_EQ(c.position,
                  ::SendMessageA(::GetDlgItem(window, CProgressDialog::kMainBar), PBM_GETPOS, 0, 0))
            << c.progress;
    }

    // The detail line appears with a child action and goes with it.
    EXPECT_FALSE(ItemVisible(window, CProgressDialog::kDetailText));
    EXPECT_FALSE(ItemVisible(window, CProgressDialog::kDetailBar));
    CTestProgress child;
    child.text = "clip.avi";
    child.progress = 0.25;
    child.passed = 5;
    child.estimate = 15;
    action.child = &child;
    dialog.UpdateProgress();
    EXPECT_TRUE(ItemVisible(window, CProgressDialog::kDetailText));
    EXPECT_TRUE(ItemVisible(window, CProgressDialog::kDetailBar));
    EXPECT_EQ("clip.avi", ItemText(window, CProgressDialog::kDetailText));
    EXPECT_EQ(UTimecodeUtils::FormatTime(5), ItemText(window, CProgressDialog::kDetailElapsed));
    EXPECT_EQ(std::string("Estimated time left: ") + UTimecodeUtils::FullFormat(15),
              ItemText(window, CProgressDialog::kDetailEstimate));
    EXPECT_EQ(25, ::SendMessageA(::GetDlgItem(window, CProgressDialog::kDetailBar), PBM_GETPOS, 0, 0));
    // Taking the child away must hide the line and empty its texts. It also keeps the action from
    // pointing at the child, which is destroyed before the action and the dialog.
    action.child = nullptr;
    dialog.UpdateProgress();
    EXPECT_FALSE(ItemVisible(window, CProgressDialog::kDetailText));
    EXPECT_EQ("", ItemText(window, CProgressDialog::kDetailElapsed));
    // End both destroys the window and stops the timer.
    dialog.End();
    EXPECT_EQ(nullptr, dialog.GetSafeHwnd());
    EXPECT_FALSE(dialog.GetTimer().IsActive());
}

// Skip and Cancel differ in what follows the broadcast: after Skip the dialog goes on, while after
// Cancel its timer stops and the window waits for End.
TEST_F(StandardDialogsTest, ProgressDialogBroadcastsCancelAndSkip) {
    CTestProgress action;
    CProgressDialog dialog(20);
    CHeard heard;
    dialog.AddListener(&heard);
    dialog.SetAction(&action, false);
    dialog.Start("Converting");
    HWND window = dialog.GetSafeHwnd();
    EXPECT_FALSE(ItemVisible(window, CProgressDialog::kSkipButton));

    ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(CProgressDialog::kSkipButton, BN_CLICKED), 0);
    // The command works although the button is hidden, as it is sent straight to the dialog.
    EXPECT_EQ((std::vector<LONG>{CProgressDialog::kProgressSkip}), heard.messages);
    EXPECT_TRUE(dialog.GetTimer().IsActive());

    ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    // Handles what is still queued, so a broadcast that came late or twice would show up in the
    // list.
    PumpPending();
    EXPECT_EQ((std::vector<LONG>{CProgressDialog::kProgressSkip, CProgressDialog::kProgressCancel}),
              heard.messages);
    // The sender is the address of the dialog object itself, not of one of its bases as with the
    // entry controls.
    EXPECT_EQ(static_cast<void*>(&dialog), heard.senders.back());
    EXPECT_FALSE(dialog.GetTimer().IsActive());
    EXPECT_TRUE(::IsWindow(window) && ::IsWindowVisible(window)); // the listener ends it

    dialog.End();
    EXPECT_FALSE(::IsWindow(window));
    // After End the same object can be started again and gets a new window and a running timer.
    dialog.Start("Again");
    EXPECT_NE(nullptr, dialog.GetSafeHwnd());
    EXPECT_TRUE(dialog.GetTimer().IsActive());
    dialog.End();
    // The listener is destroyed before the dialog, so it is detached first.
    dialog.RemoveListener(&heard);
}

// Takes one prompter through five questions. The remembered answer carries over from block to
// block, so their order matters.
TEST_F(StandardDialogsTest, RepeatPrompterRemembersApplyToAll) {
    CRepeatPrompter prompter;
    bool checkVisible = false;
    std::string question;
    {
        CModalDriver driver("Dialog", [&](HWND d) {
            checkVisible = ItemVisible(d, CRepeatPrompter::kApplyToAllCheck);
            question = ItemText(d, 10020);
            CModalDriver::PressButton(d, IDYES);
        });
        // With false as the second argument the check box is not offered.
        EXPECT_TRUE(prompter.Prompt("a.mp4 already exists. Would you like to replace the file?", false));
        ASSERT_TRUE(driver.Ran());
        EXPECT_FALSE(checkVisible);
        EXPECT_EQ("a.mp4 already exists. Would you like to replace the file?", question);
    }
    {
        // A plain No, with the box offered but left unchecked, is not remembered: the next
        // question opens a dialog again.
        CModalDriver driver("Dialog", [&](HWND d) { CModalDriver::PressButton(d, IDNO); });
        EXPECT_FALSE(prompter.Prompt("b", true));
        ASSERT_TRUE(driver.Ran());
    }
    {
        // "Apply to All" and then Escape: every later question is answered No without a dialog.
        CModalDriver driver("Dialog", [&](HWND d) {
            checkVisible = ItemVisible(d, CRepeatPrompter::kApplyToAllCheck);
            ::SendMessageA(::GetDlgItem(d, CRepeatPrompter::kApplyToAllCheck), BM_CLICK, 0, 0);
            ::PostMessageA(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        });
        EXPECT_FALSE(prompter.Prompt("c", true));
        ASSERT_TRUE(driver.Ran());
        EXPECT_TRUE(checkVisible);
        EXPECT_TRUE(prompter.IsApplyToAll());
    }
    {
        // This driver would answer Yes. The result is still No and the action never runs, so the
        // answer came from memory.
        CModalDriver driver("Dialog", [&](HWND d) { CModalDriver::PressButton(d, IDYES); });
        EXPECT_FALSE(prompter.Prompt("d", true));
        // Leaves room for several ticks of the driver's 30 ms timer, so a dialog with this title
        // that was still open would be found.
        PumpFor(100);
        EXPECT_FALSE(driver.Ran());
    }
    // Forgets the stored No, so the next question opens a dialog and its Yes counts.
    prompter.Reset();
    {
        CModalDriver driver("Dialog", [&](HWND d) { CModalDriver::PressButton(d, IDYES); });
        EXPECT_TRUE(prompter.Prompt("e", true));
        EXPECT_TRUE(driver.Ran());
    }
}

// Both prompts take the value as their start and overwrite it only on OK; after Cancel the
// caller's string is as before.
TEST_F(StandardDialogsTest, TextAndAddressPromptsKeepTheValueOnCancel) {
    CString response = "old name";
    bool focused = false;
    {
        CModalDriver driver("Dialog", [&](HWND d) {
            HWND edit = ::GetDlgItem(d, CPrompter::kResponseEdit);
            // Has to be read inside the dialog, because the focus moves on when it closes.
            focused = ::GetFocus() == edit;
            // A fatal assertion here would leave the action before the button is pressed, and the
            // dialog would stay open and block the test. A failed expectation lets it go on.
            EXPECT_EQ("old name", Text(edit));
            EXPECT_EQ("Name of the list:", ItemText(d, CPrompter::kPromptStatic));
            ::SetWindowTextA(edit, "new name");
            CModalDriver::PressButton(d, IDOK);
        });
        EXPECT_TRUE(CPrompter::Prompt("Name of the list:", response));
        EXPECT_TRUE(focused);
        EXPECT_STREQ("new name", response);
    }
    {
        // The edit is changed before Cancel, so the test shows that the typed text is dropped, not
        // merely that nothing was typed.
        CModalDriver driver("Dialog", [&](HWND d) {
            ::SetWindowTextA(::GetDlgItem(d, CPrompter::kResponseEdit), "ignored");
            CModalDriver::PressButton(d, IDCANCEL);
        });
        EXPECT_FALSE(CPrompter::Prompt("Name of the list:", response));
        EXPECT_STREQ("new name", response);
    }

    CString address = "192.168.1.20";
    DWORD shown = 0;
    {
        CModalDriver driver("Dialog", [&](HWND d) {
            HWND control = ::GetDlgItem(d, CIpPrompter::kAddressControl);
            ::SendMessageA(control, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&shown));
            ::SendMessageA(control, IPM_SETADDRESS, 0, MAKEIPADDRESS(10, 0, 0, 7));
            CModalDriver::PressButton(d, IDOK);
        });
        EXPECT_TRUE(CIpPrompter::Prompt("Server address:", address));
        // The control packs the first part of the address into the highest byte and the last into
        // the lowest, which is the order of the macro's arguments. The start value must arrive as
        // that number, and the result must return as dotted text.
        EXPECT_EQ(static_cast<DWORD>(MAKEIPADDRESS(192, 168, 1, 20)), shown);
        EXPECT_STREQ("10.0.0.7", address);
    }
    {
        CModalDriver driver("Dialog", [&](HWND d) { CModalDriver::PressButton(d, IDCANCEL); });
        EXPECT_FALSE(CIpPrompter::Prompt("Server address:", address));
        EXPECT_STREQ("10.0.0.7", address);
    }
}

TEST_F(StandardDialogsTest, SelectorClosesOnlyWithAChoice) {
    CSelector selector;
    selector.SetTitle("Audio track");
    selector.SetPromptText("Choose the track:");
    selector.AddSelection("English");
    // The second argument makes this the entry selected at the start, which is index 1 in the
    // list.
    selector.AddSelection("French", true);
    selector.AddSelection("German");
    std::vector<std::string> entries;
    int initial = -1;
    {
        CModalDriver driver("Audio track", [&](HWND d) {
            HWND list = ::GetDlgItem(d, CSelector::kChoiceList);
            initial = static_cast<int>(::SendMessageA(list, LB_GETCURSEL, 0, 0));
            for (int i = 0; i < ::SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
                // LB_GETTEXT is not told the size of the buffer, so it must hold the longest
                // entry; "English" needs 8 bytes with its zero.
                char text[64] = "";
                ::SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
                entries.push_back(text);
            }
            ::SendMessageA(list, LB_SETCURSEL, 2, 0);
            ::PostMessageA(d, WM_COMMAND, MAKEWPARAM(CSelector::kChoiceList, LBN_DBLCLK),
                           reinterpret_cast<LPARAM>(list));
        });
        // A double click on an entry accepts it as OK would, and the entry selected at that moment
        // is the response.
        EXPECT_TRUE(selector.Prompt());
        ASSERT_TRUE(driver.Ran());
    }
    EXPECT_EQ((std::vector<std::string>{"English", "French", "German"}), entries);
    EXPECT_EQ(1, initial);
    EXPECT_STREQ("German", selector.GetResponseText());
    // The prompt uses up the choices it was given, so the next one has to be filled anew.
    EXPECT_EQ(0, selector.GetPendingCount());

    // A second prompt without new choices shows an empty list: OK does nothing.
    bool stillOpen = false;
    {
        CModalDriver driver("Audio track", [&](HWND d) {
            ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            // The OK command was sent, not posted, so it has been dealt with by now; a dialog that
            // had accepted it would no longer be visible.
            stillOpen = ::IsWindowVisible(d) != FALSE;
            CModalDriver::PressButton(d, IDCANCEL);
        });
        EXPECT_FALSE(selector.Prompt());
        ASSERT_TRUE(driver.Ran());
    }
    EXPECT_TRUE(stillOpen);
    // The cancelled prompt leaves the earlier response in place.
    EXPECT_STREQ("German", selector.GetResponseText());
}

namespace {

// Lives outside the test because RecordOpen is a plain function and can capture nothing. The test
// clears it before use.
std::vector<std::string> gOpened;
// A null text is stored as an empty string, since a std::string must not be built from null.
void RecordOpen(const char* text) { gOpened.push_back(text ? text : ""); }

// Replaces a file left by an earlier run. The terminating zero is not written.
void WriteFileText(const CString& path, const char* text) {
    HANDLE file =
        ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    ::WriteFile(file, text, lstrlenA(text), &written, nullptr);
    ::CloseHandle(file);
}

} // namespace

// Puts two files into the program folder, one with the .dll extension and one without, and expects
// only the first in the list. The extension is enough: the file holds plain text and no version
// data.
TEST_F(StandardDialogsTest, AboutBoxListsTheLibrariesOfTheProgramFolder) {
    CString folder = UDirectoryUtils::GetAppDirectory();
    CString component = folder + "dialogstest_component.dll";
    CString notes = folder + "dialogstest_notes.txt";
    WriteFileText(component, "not a library");
    WriteFileText(notes, "not listed");
    // While this is in place, the More button records its target instead of opening it.
    UShellUtils::TOpener previous = UShellUtils::SetOpener(RecordOpen);
    gOpened.clear();

    std::string caption, product, version;
    std::vector<std::pair<std::string, std::string>> rows;
    CModalDriver driver("About Quillo Test", [&](HWND d) {
        caption = Text(d);
        product = ItemText(d, CAboutDialog::kProductStatic);
        version = ItemText(d, CAboutDialog::kVersionStatic);
        CListCtrl* list =
            static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(d, CAboutDialog::kComponentList)));
        for (int i = 0; i < list->GetItemCount(); ++i)
            rows.push_back({std::string(list->GetItemText(i, 0)), std::string(list->GetItemText(i, 1))});
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(CAboutDialog::kMoreButton, BN_CLICKED), 0);
        // The More command was sent, so the opener has already run when this close is posted.
        CModalDriver::PressButton(d, IDOK);
    });
    CAboutDialog::About("Quillo Test");
    // The old opener returns and the files go before the first fatal assertion, which would leave
    // the test and skip the clean-up.
    UShellUtils::SetOpener(previous);
    ::DeleteFileA(component);
    ::DeleteFileA(notes);

    ASSERT_TRUE(driver.Ran());
    EXPECT_EQ("About Quillo Test", caption);
    EXPECT_EQ("Quillo Test", product);
    EXPECT_EQ(std::string(CAboutDialog::ReadSelfVersion()), version);
    bool listed = false;
    for (const auto& row : rows) {
        EXPECT_EQ(".dll", row.first.substr(row.first.size() - 4)) << row.first;
        // The list shows bare file names without their folder.
        EXPECT_EQ(std::string::npos, row.first.find('\\')) << row.first;
        if (row.first == "dialogstest_component.dll") {
            listed = true;
            // A file without version data is listed with zeros, not left out.
            EXPECT_EQ("0.0.0.0", row.second);
        }
    }
    EXPECT_TRUE(listed);
    ASSERT_EQ(1u, gOpened.size());
    // Position 0 means that the recorded text begins with "http".
    EXPECT_EQ(0u, gOpened[0].find("http"));
}

// Drags the slider from the bottom to the top and checks both the resulting volume and where the
// dialog opened.
TEST_F(StandardDialogsTest, VolumeSliderOpensBesideItsButton) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_POPUP | WS_VISIBLE,
                               CRect(100, 100, 300, 200), nullptr, 0));
    CButton button;
    ASSERT_TRUE(button.Create("Vol", WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 30), &owner, 1));
    CRect buttonRect;
    button.GetWindowRect(&buttonRect);
    unsigned char volume = 0;
    int initialPos = -1;
    CRect placed;
    {
        // The slider dialog has no caption, so the driver looks for a dialog with an empty title.
        CModalDriver driver("", [&](HWND d) {
            ::GetWindowRect(d, &placed);
            HWND slider = ::GetDlgItem(d, CVolumeSliderDialog::kSlider);
            initialPos = static_cast<int>(::SendMessageA(slider, TBM_GETPOS, 0, 0));
            RECT thumb = {};
            ::SendMessageA(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
            // The drag starts at the middle of the thumb, because a press elsewhere on the channel
            // would move the slider by a page instead of taking hold of it.
            int x = (thumb.left + thumb.right) / 2, y = (thumb.top + thumb.bottom) / 2;
            ::SendMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
            ::SendMessageA(slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 0));
            ::SendMessageA(slider, WM_LBUTTONUP, 0, MAKELPARAM(x, 0));
        });
        EXPECT_TRUE(CVolumeSliderDialog::Prompt(&button, volume));
        ASSERT_TRUE(driver.Ran());
    }
    // Position and volume run in opposite directions: volume 0 shows as position 100, and dragging
    // to the top gives volume 100.
    EXPECT_EQ(100, initialPos);
    EXPECT_EQ(100, volume);
    // Both rectangles are in screen coordinates: the dialog's left edge meets the button's right
    // edge, and their tops line up.
    EXPECT_EQ(buttonRect.right, placed.left);
    EXPECT_EQ(buttonRect.top, placed.top);

    // A click outside the slider leaves the volume alone.
    volume = 30;
    {
        // The point lies left of and above the dialog's client area, so the release counts as a
        // click elsewhere.
        CModalDriver driver("", [&](HWND d) { ::SendMessageA(d, WM_LBUTTONUP, 0, MAKELPARAM(-20, -20)); });
        EXPECT_FALSE(CVolumeSliderDialog::Prompt(volume));
        ASSERT_TRUE(driver.Ran());
    }
    EXPECT_EQ(30, volume);
    // Without a button the call has to return at once; no driver is active here that could close a
    // dialog.
    EXPECT_FALSE(CVolumeSliderDialog::Prompt(nullptr, volume));
    owner.DestroyWindow();
}
