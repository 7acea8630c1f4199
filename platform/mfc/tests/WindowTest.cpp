/*
 * Drives dialogs, controls, a frame window and a worker thread through real window messages and
 * checks what the framework layer makes of them. The dialog tests share one dialog class whose
 * members are loaded into controls and saved back, and whose handlers append strings to a list
 * that the tests compare. The frame tests do the same with command ids, which pass through update
 * handlers before they run. Handlers run on the test thread, so a test must send or pump messages
 * before it looks at the results. Lists and counters are cleared first where setting up a dialog
 * may already have filled them.
 */
#include "platform/gtest/WineGTest.h"

#include "MessagePump.h"
#include "TestResources.h"

#include <vector>

namespace {

// A control object whose own handlers take the notifications it sends to its parent.
class CReflectingEdit : public CWnd {
public:
    int changes = 0;
    // FALSE keeps the notification in the control; TRUE lets it travel on to the parent's handler.
    BOOL passOn = FALSE;

protected:
    // The return value tells the framework whether the notification is finished. With passOn FALSE
    // this returns TRUE and the parent hears nothing; with TRUE it returns FALSE and the parent's
    // OnEditChange runs too.
    afx_msg BOOL OnReflectedChange() {
        ++changes;
        return !passOn;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingEdit, CWnd)
ON_CONTROL_REFLECT_EX(EN_CHANGE, OnReflectedChange)
END_MESSAGE_MAP()

class CReflectingList : public CWnd {
public:
    int inserted = 0;

protected:
    // This reflected form has no return value, so taking the notification always ends it here. The
    // dialog's own handler for the same code therefore stays silent.
    afx_msg void OnInsertItem(NMHDR*, LRESULT* pResult) {
        ++inserted;
        *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingList, CWnd)
ON_NOTIFY_REFLECT(LVN_INSERTITEM, OnInsertItem)
END_MESSAGE_MAP()

class CExchangeDialog : public CDialog {
public:
    // The object alone has no window. A test either calls Create for a modeless dialog or DoModal
    // for a modal one.
    CExchangeDialog() : CDialog(IDD_TEST) {}

    // The values up to comboText are what the first exchange loads into the controls. The radio
    // value is a zero-based position, so 2 means IDC_RADIO3, and "be" is a prefix that selects
    // "beta".
    CString text = "first";
    int number = 42;
    int check = 1;
    int radio = 2;
    int comboIndex = 1;
    CString comboText = "be";
    CReflectingEdit edit;
    CReflectingList list;
    std::vector<CString> events;
    // Result that the finish button passes to EndDialog.
    int finishResult = IDC_FINISH;
    bool endInInit = false;
    // Message that OnInitDialog posts to drive a modal dialog from inside; 0 posts nothing.
    UINT postOnInit = 0;
    WPARAM postWParam = 0;
    // Control id that receives the posted message; 0 means the dialog itself.
    int postTo = 0;

protected:
    // One function serves both directions: UpdateData(TRUE) saves controls into members, and the
    // initial exchange loads members into controls. The two control objects are bound first, so
    // text loaded into the edit already goes through its reflected handler.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, IDC_EDIT, edit);
        DDX_Control(pDX, IDC_LIST, list);
        DDX_Text(pDX, IDC_EDIT, text);
        DDX_Text(pDX, IDC_NUMBER, number);
        DDX_Check(pDX, IDC_CHECK, check);
        DDX_Radio(pDX, IDC_RADIO1, radio);
        DDX_CBIndex(pDX, IDC_COMBO, comboIndex);
        DDX_CBString(pDX, IDC_EDITCOMBO, comboText);
    }
    BOOL OnInitDialog() override {
        const char* items[] = {"alpha", "beta", "gamma"};
        // The combo boxes are filled before the base class runs, because its exchange selects item
        // 1 in one and looks up "be" in the other. With empty lists neither selection could
        // succeed.
        for (const char* item : items) {
            SendDlgItemMessage(IDC_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
            SendDlgItemMessage(IDC_EDITCOMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
        CDialog::OnInitDialog();
        // Ends the dialog before its modal loop has handled any input, to check that the result
        // still reaches DoModal's caller.
        if (endInInit)
            EndDialog(IDABORT);
        // Posting, unlike sending, leaves the message in the queue until initialization is over
        // and the modal loop fetches it.
        if (postOnInit)
            ::PostMessageA(postTo ? ::GetDlgItem(m_hWnd, postTo) : m_hWnd, postOnInit, postWParam, 0);
        return TRUE;
    }
    afx_msg void OnEditChange() { events.push_back("edit changed"); }
    afx_msg void OnComboChange() { events.push_back("combo changed"); }
    afx_msg void OnFinish() {
        events.push_back("finish");
        EndDialog(finishResult);
    }
    afx_msg void OnListChanged(NMHDR* pNMHDR, LRESULT* pResult) {
        NMLISTVIEW* lv = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
        // A list view sends this code for several kinds of change; events records the ones that
        // touch the item's state.
        if (lv->uChanged & LVIF_STATE)
            events.push_back("list state");
        *pResult = 0;
    }
    // Exists so that a test can tell that it did not run: CReflectingList takes this notification
    // first.
    afx_msg void OnListInserted(NMHDR*, LRESULT*) { events.push_back("list inserted"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CExchangeDialog, CDialog)
ON_EN_CHANGE(IDC_EDIT, OnEditChange)
ON_CBN_SELCHANGE(IDC_COMBO, OnComboChange)
ON_BN_CLICKED(IDC_FINISH, OnFinish)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, OnListChanged)
ON_NOTIFY(LVN_INSERTITEM, IDC_LIST, OnListInserted)
END_MESSAGE_MAP()

class WindowTest : public ::testing::Test {
protected:
    // The template holds a list view, whose window class must be registered before a dialog
    // containing it is created.
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
    }
};

// Returns the text by value, so the checks below can use it inside one expression.
CString ItemText(CWnd& dialog, int id) {
    CString text;
    dialog.GetDlgItemText(id, text);
    return text;
}

} // namespace

// Checks loading right after Create, then changes every exchanged control and saves with
// UpdateData(TRUE). The new values differ from the initial ones, so a field that was not saved
// shows up.
TEST_F(WindowTest, DataExchangeRoundTripsEveryKindOfControl) {
    CExchangeDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST));
    // Loading went into the controls.
    EXPECT_STREQ("first", ItemText(dialog, IDC_EDIT));
    EXPECT_STREQ("42", ItemText(dialog, IDC_NUMBER));
    EXPECT_EQ(BST_CHECKED, dialog.IsDlgButtonChecked(IDC_CHECK));
    EXPECT_EQ(IDC_RADIO3, dialog.GetCheckedRadioButton(IDC_RADIO1, IDC_RADIO3));
    EXPECT_EQ(1, dialog.SendDlgItemMessage(IDC_COMBO, CB_GETCURSEL));
    EXPECT_STREQ("beta", ItemText(dialog, IDC_EDITCOMBO)); // the prefix selected the item

    dialog.SetDlgItemText(IDC_EDIT, "second");
    // The spaces around the number must not stop the conversion: " -17 " is saved as -17.
    dialog.SetDlgItemText(IDC_NUMBER, " -17 ");
    dialog.CheckDlgButton(IDC_CHECK, BST_UNCHECKED);
    dialog.CheckRadioButton(IDC_RADIO1, IDC_RADIO3, IDC_RADIO1);
    dialog.SendDlgItemMessage(IDC_COMBO, CB_SETCURSEL, 2);
    // "typed" matches none of the items, so the edit part's own text must come back rather than a
    // selected item.
    dialog.SetDlgItemText(IDC_EDITCOMBO, "typed");
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_STREQ("second", dialog.text);
    EXPECT_EQ(-17, dialog.number);
    EXPECT_EQ(0, dialog.check);
    EXPECT_EQ(0, dialog.radio);
    EXPECT_EQ(2, dialog.comboIndex);
    EXPECT_STREQ("typed", dialog.comboText);

    // With no button of the group checked, the saved position is -1 rather than 0, which would
    // mean the first button.
    dialog.CheckRadioButton(IDC_RADIO1, IDC_RADIO3, 0);
    for (int id = IDC_RADIO1; id <= IDC_RADIO3; ++id)
        dialog.CheckDlgButton(id, BST_UNCHECKED);
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(-1, dialog.radio);
    dialog.DestroyWindow();
}

namespace {

// The dialog under test, which the prompt closer must spare because it has the same window class
// as a message box.
HWND gExchangeDialog = nullptr;
// Counts the OK commands posted to prompts; the test expects one for each failed exchange.
int gPromptsClosed = 0;

// Called for each top-level window of the thread. "#32770" is the system's dialog class, used by
// message boxes as well, so a visible window of that class other than the tested dialog is taken
// for a prompt. IDOK is posted rather than sent, so the box closes from its own loop. Returning
// TRUE continues the enumeration.
BOOL CALLBACK CloseOnePrompt(HWND hWnd, LPARAM) {
    char cls[16] = "";
    GetClassNameA(hWnd, cls, sizeof(cls));
    if (hWnd != gExchangeDialog && !strcmp(cls, "#32770") && IsWindowVisible(hWnd)) {
        PostMessageA(hWnd, WM_COMMAND, IDOK, 0);
        ++gPromptsClosed;
    }
    return TRUE;
}

// Answers the message boxes that a failed validation shows.
void CALLBACK ClosePrompts(HWND, UINT, UINT_PTR, DWORD) {
    // The timer has no window, and the message box's own loop dispatches it. That is how this runs
    // while UpdateData is still blocked inside the prompt.
    EnumThreadWindows(GetCurrentThreadId(), CloseOnePrompt, 0);
}

} // namespace

// A failed conversion must return FALSE, leave the member alone and put the focus on the offending
// control. Each failure also shows a modal prompt, which would block the test without the timer
// started here.
TEST_F(WindowTest, ValuesThatDoNotParseStopTheExchangeAtTheirControl) {
    CExchangeDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST));
    // Both globals are set before the timer starts, since its callback reads one and increments
    // the other.
    gExchangeDialog = dialog.m_hWnd;
    gPromptsClosed = 0;
    UINT_PTR timer = SetTimer(nullptr, 0, 50, ClosePrompts);
    struct Case {
        const char* text;
    };
    // Trailing letters, no text at all, and a number beyond the largest 32-bit int, 2147483647.
    const Case cases[] = {{"12abc"}, {""}, {"99999999999"}};
    for (const Case& c : cases) {
        // A known value is put back before each case, so that 5 afterwards proves the failed
        // exchange wrote nothing.
        dialog.number = 5;
        dialog.SetDlgItemText(IDC_NUMBER, c.text);
        EXPECT_FALSE(dialog.UpdateData(TRUE)) << c.text;
        EXPECT_EQ(5, dialog.number) << c.text;
        EXPECT_EQ(::GetDlgItem(dialog, IDC_NUMBER), ::GetFocus()) << c.text;
    }
    KillTimer(nullptr, timer);
    EXPECT_EQ(3, gPromptsClosed);
    dialog.DestroyWindow();
}

// Follows handle lookups through three stages: objects bound by the exchange, a temporary object
// for a control without one, and an object attached and detached by hand.
TEST_F(WindowTest, ControlObjectsAreFoundFromTheirHandles) {
    CExchangeDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST));
    HWND edit = ::GetDlgItem(dialog, IDC_EDIT);
    EXPECT_EQ(&dialog.edit, CWnd::FromHandlePermanent(edit));
    EXPECT_EQ(&dialog, CWnd::FromHandlePermanent(dialog.m_hWnd));
    EXPECT_EQ(&dialog.edit, dialog.GetDlgItem(IDC_EDIT));

    // A control without an object gets a temporary one, never a permanent one.
    HWND number = ::GetDlgItem(dialog, IDC_NUMBER);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(number));
    CWnd* temporary = CWnd::FromHandle(number);
    ASSERT_NE(nullptr, temporary);
    EXPECT_EQ(number, temporary->m_hWnd);
    // A second lookup yields the same temporary object as long as the temporary map has not been
    // emptied.
    EXPECT_EQ(temporary, CWnd::FromHandle(number));
    // The temporary pointer must not be used after this call; the handle itself stays valid.
    CWnd::DeleteTempMap();
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(number));

    CWnd subclassed;
    ASSERT_TRUE(subclassed.SubclassDlgItem(IDC_NUMBER, &dialog));
    EXPECT_EQ(&subclassed, CWnd::FromHandlePermanent(number));
    // Detaching gives the handle back and leaves the control alive, so the window still exists
    // while the permanent entry is gone.
    EXPECT_EQ(number, subclassed.UnsubclassWindow());
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(number));
    EXPECT_TRUE(::IsWindow(number));

    dialog.DestroyWindow();
    EXPECT_EQ(nullptr, dialog.m_hWnd);
    EXPECT_EQ(nullptr, dialog.edit.m_hWnd); // destroyed with its parent, and unbound
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(edit));
}

// Shows who receives a notification when both the control object and the parent have a handler for
// it.
TEST_F(WindowTest, NotificationsReachTheParentOrTheReflectingControl) {
    CExchangeDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST));

    // The edit's reflected handler takes EN_CHANGE unless it passes it on.
    dialog.edit.changes = 0;
    // Both records are reset, because loading the first text already changed the edit during
    // creation.
    dialog.events.clear();
    dialog.SetDlgItemText(IDC_EDIT, "x");
    EXPECT_EQ(1, dialog.edit.changes);
    EXPECT_TRUE(dialog.events.empty());
    dialog.edit.passOn = TRUE;
    dialog.SetDlgItemText(IDC_EDIT, "y");
    EXPECT_EQ(2, dialog.edit.changes);
    ASSERT_EQ(1u, dialog.events.size()) << dialog.events.back();
    EXPECT_STREQ("edit changed", dialog.events[0]);

    // WM_NOTIFY: a reflected entry keeps the parent's handler from running; others reach it.
    dialog.events.clear();
    LVCOLUMNA column = {};
    column.mask = LVCF_WIDTH;
    column.cx = 50;
    // Sent through the bound list object, whose notifications come back to it before the dialog
    // sees them.
    dialog.list.SendMessage(LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<char*>("row");
    dialog.list.SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(1, dialog.list.inserted);
    item.mask = LVIF_STATE;
    // The mask selects the bits that change, so the state change sets the selected bit and leaves
    // the others.
    item.state = item.stateMask = LVIS_SELECTED;
    dialog.list.SendMessage(LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
    // A single event covers both steps: the insertion stayed with the list, and the state change,
    // which has no reflected entry, reached the dialog.
    ASSERT_EQ(1u, dialog.events.size());
    EXPECT_STREQ("list state", dialog.events[0]);

    // A control notification through WM_COMMAND from a combo box.
    dialog.events.clear();
    HWND combo = ::GetDlgItem(dialog, IDC_COMBO);
    // The notification is sent by hand, because selecting an item by message does not make a combo
    // box report it. The low word of wParam holds the control id, the high word the code.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    ASSERT_EQ(1u, dialog.events.size());
    EXPECT_STREQ("combo changed", dialog.events[0]);
    dialog.DestroyWindow();
}

// DoModal blocks, so each case stores a message that OnInitDialog posts, and the dialog ends
// itself when its loop gets to it. For example, BM_CLICK posted to the finish button leads to
// OnFinish, which ends with IDC_FINISH.
TEST_F(WindowTest, ModalDialogEndsWithTheResultOfWhatPostedMessagesDo) {
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        int target;
        INT_PTR expected;
    };
    const Case cases[] = {
        {"finish button clicked", BM_CLICK, 0, IDC_FINISH, IDC_FINISH},
        {"escape in the edit", WM_KEYDOWN, VK_ESCAPE, IDC_EDIT, IDCANCEL},
        {"return in the edit", WM_KEYDOWN, VK_RETURN, IDC_EDIT, IDOK},
        {"close box", WM_CLOSE, 0, 0, IDCANCEL},
    };
    for (const Case& c : cases) {
        // A new dialog object for each case keeps events and saved values of one run out of the
        // next.
        CExchangeDialog dialog;
        dialog.postOnInit = c.message;
        dialog.postWParam = c.wParam;
        dialog.postTo = c.target;
        EXPECT_EQ(c.expected, dialog.DoModal()) << c.what;
        EXPECT_EQ(nullptr, dialog.m_hWnd) << c.what;
    }

    // OK saves the controls first; a value that does not parse keeps the dialog open.
    CExchangeDialog ok;
    // The text is loaded into the edit and saved again by OK, so finding it unchanged covers both
    // directions.
    ok.text = "kept";
    ok.postOnInit = WM_KEYDOWN;
    ok.postWParam = VK_RETURN;
    ok.postTo = IDC_EDIT;
    EXPECT_EQ(IDOK, ok.DoModal());
    EXPECT_STREQ("kept", ok.text);

    CExchangeDialog early;
    early.endInInit = true;
    EXPECT_EQ(IDABORT, early.DoModal());
}

namespace {

// Records the ids of the commands that actually ran, in order, so a command blocked by its update
// handler leaves no trace.
class CTestFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;
    // Read by OnUpdateRange each time, so a test can switch the whole range while the frame
    // exists.
    BOOL disableRange = FALSE;

protected:
    afx_msg void OnHandled() { commands.push_back(ID_CMD_HANDLED); }
    // Must not run: OnUpdateDisabled disables its command, so an entry with this id means the
    // check was skipped.
    afx_msg void OnDisabled() { commands.push_back(ID_CMD_DISABLED); }
    afx_msg void OnChecked() { commands.push_back(ID_CMD_CHECKED); }
    afx_msg void OnRange(UINT id) { commands.push_back(id); }
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    afx_msg void OnUpdateRange(CCmdUI* pCmdUI) { pCmdUI->Enable(!disableRange); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
ON_COMMAND(ID_CMD_HANDLED, OnHandled)
ON_COMMAND(ID_CMD_DISABLED, OnDisabled)
ON_COMMAND(ID_CMD_CHECKED, OnChecked)
ON_COMMAND_RANGE(ID_CMD_RANGE_FIRST, ID_CMD_RANGE_LAST, OnRange)
ON_UPDATE_COMMAND_UI(ID_CMD_DISABLED, OnUpdateDisabled)
ON_UPDATE_COMMAND_UI(ID_CMD_CHECKED, OnUpdateChecked)
ON_UPDATE_COMMAND_UI_RANGE(ID_CMD_RANGE_FIRST, ID_CMD_RANGE_LAST, OnUpdateRange)
END_MESSAGE_MAP()

} // namespace

TEST_F(WindowTest, FrameLoadsTitleMenuAndAcceleratorsFromResources) {
    // Allocated with new because the frame deletes itself when its window is destroyed; a frame on
    // the stack would be freed wrongly.
    CTestFrame* frame = new CTestFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_TESTFRAME, WS_OVERLAPPEDWINDOW));
    CString title;
    frame->GetWindowText(title);
    EXPECT_STREQ("Test Frame", title);
    CMenu* menu = frame->GetMenu();
    ASSERT_NE(nullptr, menu);
    CMenu* popup = menu->GetSubMenu(0);
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(7u, popup->GetMenuItemCount());
    EXPECT_NE(nullptr, frame->m_hAccelTable);
    EXPECT_TRUE(frame->GetExStyle() & WS_EX_CLIENTEDGE);

    // Accelerators are translated before dispatch; a disabled command does not run.
    HWND hWnd = frame->m_hWnd;
    MSG key = {hWnd, WM_KEYDOWN, 'H', 0, 0, {0, 0}};
    BYTE keys[256] = {};
    // The high bit marks a key as down. Accelerator translation reads Ctrl from the thread's key
    // state, not from the message, so the state is set before the key message is handed over.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    EXPECT_TRUE(frame->PreTranslateMessage(&key));
    key.wParam = 'D';
    frame->PreTranslateMessage(&key);
    // Ctrl is released again, since the thread's key state would otherwise carry over into later
    // tests.
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    // One entry after two accelerators: Ctrl+H ran its command and Ctrl+D did not.
    ASSERT_EQ(1u, frame->commands.size());
    EXPECT_EQ(static_cast<UINT>(ID_CMD_HANDLED), frame->commands[0]);

    frame->SendMessage(WM_COMMAND, ID_CMD_RANGE_LAST);
    EXPECT_EQ(static_cast<UINT>(ID_CMD_RANGE_LAST), frame->commands.back());
    // With the range disabled, the command sent next must be dropped even though it has a handler,
    // so the count stays at 2.
    frame->disableRange = TRUE;
    frame->SendMessage(WM_COMMAND, ID_CMD_RANGE_FIRST);
    EXPECT_EQ(2u, frame->commands.size());

    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(hWnd)); // the frame deleted itself with its window
}

// Sends the message that Windows sends before a popup opens and reads the resulting item states,
// so no menu has to appear on screen.
TEST_F(WindowTest, CommandUserInterfaceSetsTheMenuItemStates) {
    CTestFrame* frame = new CTestFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_TESTFRAME, WS_OVERLAPPEDWINDOW));
    HMENU popup = ::GetSubMenu(::GetMenu(frame->m_hWnd), 0);
    frame->disableRange = TRUE;
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    struct Case {
        UINT id;
        bool grayed;
        bool checked;
    };
    const Case cases[] = {
        {ID_CMD_HANDLED, false, false},    // a handler and no update handler: enabled
        {ID_CMD_DISABLED, true, false},    // the update handler disables it
        {ID_CMD_UNHANDLED, true, false},   // no handler at all: disabled
        {ID_CMD_CHECKED, false, true},     // checked by its update handler
        {ID_CMD_RANGE_FIRST, true, false}, // a range's update handler serves each id
        {ID_CMD_RANGE_LAST, true, false},
    };
    for (const Case& c : cases) {
        UINT state = ::GetMenuState(popup, c.id, MF_BYCOMMAND);
        EXPECT_EQ(c.grayed, (state & MF_GRAYED) != 0) << c.id;
        EXPECT_EQ(c.checked, (state & MF_CHECKED) != 0) << c.id;
    }
    // The second pass enables the range again. Update handlers still run without automatic
    // enabling, so the range's items lose their gray state.
    frame->disableRange = FALSE;
    frame->m_bAutoMenuEnable = FALSE;
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    EXPECT_FALSE(::GetMenuState(popup, ID_CMD_RANGE_FIRST, MF_BYCOMMAND) & MF_GRAYED);
    // Without automatic enabling an item without handlers keeps its state.
    EXPECT_TRUE(::GetMenuState(popup, ID_CMD_UNHANDLED, MF_BYCOMMAND) & MF_GRAYED);
    // Destroys the frame object along with the window, so the pointer is dead after this line.
    frame->DestroyWindow();
}

namespace {

// Lies in the range that Windows leaves to applications, so it cannot clash with a system message.
const UINT kAskMessage = WM_APP + 5;

class CServingWindow : public CWnd {
public:
    // Thread that ran OnAsk; the test compares it with its own id and the worker's.
    DWORD servedOn = 0;
    int timerTicks = 0;

protected:
    afx_msg LRESULT OnAsk(WPARAM wParam, LPARAM) {
        servedOn = GetCurrentThreadId();
        // Doubling makes the reply recognizable: the worker sends 21 and must get 42, which
        // neither an echo nor a default 0 would give.
        return static_cast<LRESULT>(wParam * 2);
    }
    afx_msg void OnTimer(UINT_PTR id) {
        // Ticks of a timer with another id are not counted.
        if (id == 7)
            ++timerTicks;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CServingWindow, CWnd)
ON_MESSAGE(kAskMessage, OnAsk)
ON_WM_TIMER()
END_MESSAGE_MAP()

struct WorkerCall {
    HWND target;
    LRESULT answer = 0;
    DWORD workerThread = 0;
    // Written last by the worker; once the test sees it nonzero, the other results are complete.
    volatile LONG done = 0;
};

UINT AskFromWorker(LPVOID p) {
    WorkerCall* call = static_cast<WorkerCall*>(p);
    call->workerThread = GetCurrentThreadId();
    // Blocks the worker until the window's thread has handled the message and returned its answer.
    call->answer = ::SendMessageA(call->target, kAskMessage, 21, 0);
    // The interlocked write is a full barrier, so answer and workerThread are visible before done
    // is.
    InterlockedExchange(&call->done, 1);
    return 0;
}

} // namespace

TEST_F(WindowTest, WorkerSendMessageIsServedOnTheWindowsThread) {
    CServingWindow window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "Threads", WS_POPUP, CRect(0, 0, 20, 20), nullptr, 0));
    WorkerCall call;
    call.target = window.m_hWnd;
    CWinThread* thread = AfxBeginThread(AskFromWorker, &call);
    ASSERT_NE(nullptr, thread);
    // The test must pump rather than simply wait for the worker: the window belongs to this
    // thread, and the worker's send cannot return until this thread looks at its messages.
    EXPECT_TRUE(PumpUntil([&] { return call.done != 0; }));
    EXPECT_EQ(42, call.answer);
    EXPECT_EQ(GetCurrentThreadId(), window.servedOn);
    EXPECT_NE(call.workerThread, window.servedOn);

    window.SetTimer(7, 10);
    // Waiting for two ticks shows that the timer repeats rather than firing once.
    EXPECT_TRUE(PumpUntil([&] { return window.timerTicks >= 2; }));
    window.KillTimer(7);
    window.DestroyWindow();
}
