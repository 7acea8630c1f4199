/*
 * Drives a modal dialog from a second thread while the test's own thread is blocked inside it. The
 * constructor starts Run, which polls the desktop's top-level windows for a match, lets the dialog
 * settle and hands it to Answer. The results are plain members without a lock, so a caller reads
 * the filters only after Answered has waited for the thread to end.
 */
#include "mfcutils/persist/tests/DialogDriver.h"

#include <commctrl.h>
#include <dlgs.h>

// A null name means cancel, while an empty one accepts the dialog with whatever name it already
// shows. The thread starts in the body, once the members Run reads are initialised.
DialogDriver::DialogDriver(const char* title, const char* fileName, int selectFilter)
    : mTitle(title), mCancel(fileName == nullptr), mFileName(fileName ? fileName : ""), mSelect(selectFilter),
      mSelectedFilter(-1), mAnswered(0) {
    mThread = CreateThread(nullptr, 0, Run, this, 0, nullptr);
}

// The thread uses this object through a raw pointer, so it must end before the members go. With no
// dialog found, that wait can last the whole search, about 30 s.
DialogDriver::~DialogDriver() {
    WaitForSingleObject(mThread, INFINITE);
    CloseHandle(mThread);
}

bool DialogDriver::Answered() {
    WaitForSingleObject(mThread, INFINITE);
    return mAnswered != 0;
}

namespace {

struct SDialogSearch {
    const char* title;
    HWND found;
};

// Test programs run side by side on one desktop: only a dialog of this
// process is ours to answer.
BOOL CALLBACK FindOwnDialog(HWND window, LPARAM param) {
    SDialogSearch* search = reinterpret_cast<SDialogSearch*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window))
        return TRUE;
    char className[16] = "", title[256] = "";
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, title, sizeof title);
    // #32770 is the window class of standard Windows dialogs.
    if (lstrcmpA(className, "#32770") != 0 || lstrcmpA(title, search->title) != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

// The text of the tree's selected item, empty while there is none.
std::string SelectedTreeItem(HWND dialog) {
    HWND tree = FindWindowExA(dialog, nullptr, "SysTreeView32", nullptr);
    // The tree may sit one level down, inside a child of the dialog.
    for (HWND child = GetWindow(dialog, GW_CHILD); !tree && child; child = GetWindow(child, GW_HWNDNEXT))
        tree = FindWindowExA(child, nullptr, "SysTreeView32", nullptr);
    if (!tree)
        return std::string();
    HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (!item)
        return std::string();
    char text[MAX_PATH] = "";
    TVITEMA data = {};
    data.mask = TVIF_TEXT;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = sizeof text;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&data));
    return std::string("#") + text; // a selected item with no text still counts
}

// Until the tree's selection has stayed the same for a while (at most 20 s).
void WaitForSteadySelection(HWND dialog) {
    const DWORD kSteadyMs = 1000, kStepMs = 50, kMostMs = 20000;
    std::string last = SelectedTreeItem(dialog);
    DWORD steady = 0;
    // Steady means 20 equal, non-empty readings in a row (20 x 50 ms); a change or an empty
    // reading starts the count again.
    for (DWORD waited = 0; waited < kMostMs && steady < kSteadyMs; waited += kStepMs) {
        Sleep(kStepMs);
        std::string now = SelectedTreeItem(dialog);
        steady = (now == last && !now.empty()) ? steady + kStepMs : 0;
        last = now;
    }
}

} // namespace

DWORD WINAPI DialogDriver::Run(void* param) {
    DialogDriver* self = static_cast<DialogDriver*>(param);
    // 600 tries 50 ms apart give the dialog about 30 s to appear.
    for (int i = 0; i < 600; ++i) {
        SDialogSearch search = {self->mTitle.c_str(), nullptr};
        EnumWindows(FindOwnDialog, reinterpret_cast<LPARAM>(&search));
        HWND dialog = search.found;
        if (dialog) {
            // Let the dialog finish its initialisation; the folder browser
            // fills and selects in its tree after it shows, slowly the first
            // time and more slowly on a loaded machine.
            if (self->mTitle == "Browse for Folder")
                WaitForSteadySelection(dialog);
            else
                Sleep(200);
            self->Answer(dialog);
            InterlockedExchange(&self->mAnswered, 1);
            return 0;
        }
        Sleep(50);
    }
    return 0;
}

void DialogDriver::Answer(HWND dialog) {
    HWND types = GetDlgItem(dialog, cmb1);
    if (types) {
        int count = static_cast<int>(SendMessageA(types, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[512] = "";
            SendMessageA(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            mFilters.push_back(text);
        }
        // Read before any change below, so it holds the dialog's initial choice.
        mSelectedFilter = static_cast<int>(SendMessageA(types, CB_GETCURSEL, 0, 0));
        if (mSelect >= 0) {
            SendMessageA(types, CB_SETCURSEL, mSelect, 0);
            // CB_SETCURSEL sends the parent no notification, so the dialog is told of the new
            // filter here.
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
        }
    }
    if (mCancel) {
        // Posted, not sent, so this thread need not wait while the dialog handles the button.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
    }
    // The name field is cmb13 in some file dialogs and edt1 in others; the call fails when the
    // control is absent.
    if (!mFileName.empty() && !SetDlgItemTextA(dialog, cmb13, mFileName.c_str()))
        SetDlgItemTextA(dialog, edt1, mFileName.c_str());
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}
