/*
 * Plays a queue of scripted answers to dialogs that block the test thread in their own message
 * loops. Then appends pairs of title and action, and a thread timer, which those loops keep
 * dispatching, calls Tick to find a window for the next step and hand it to the action. The
 * callback reaches its script through the static sCurrent, so one script can be live at a time.
 * The static helpers read and operate controls and are meant to be handed the windows found this
 * way.
 */
#include "encodingui/conversion/dialogs/tests/UTestDialogScript.h"

#include <commctrl.h>
#include <dlgs.h>

#include <cstring>

CTestDialogScript* CTestDialogScript::sCurrent = nullptr;

namespace {

struct SSearch {
    const char* title;
    HWND found;
};

// Tests one top-level window of the thread. "#32770" is the class Windows gives to dialogs and
// message boxes; a longer class name is cut to 15 characters and still cannot equal it. The title
// must match exactly, case included. Returning FALSE ends the enumeration at the first match.
BOOL CALLBACK FindReady(HWND window, LPARAM param) {
    SSearch* search = reinterpret_cast<SSearch*>(param);
    char className[16] = "", title[256] = "";
    ::GetClassNameA(window, className, sizeof className);
    ::GetWindowTextA(window, title, sizeof title);
    if (::IsWindowVisible(window) && ::IsWindowEnabled(window) && lstrcmpA(className, "#32770") == 0 &&
        lstrcmpA(title, search->title) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

// A timer procedure receives no user pointer, so the instance is published in sCurrent before the
// timer starts. With no window, SetTimer ignores the id passed in and returns a new one, which
// KillTimer needs later.
CTestDialogScript::CTestDialogScript() : mNext(0), mTimer(0) {
    sCurrent = this;
    mTimer = ::SetTimer(nullptr, 0, 30, Tick);
}

CTestDialogScript::~CTestDialogScript() {
    if (mTimer)
        ::KillTimer(nullptr, mTimer);
    sCurrent = nullptr;
}

CTestDialogScript& CTestDialogScript::Then(const std::string& title, TAction action) {
    mSteps.push_back({title, action});
    return *this;
}

// Runs at most one step per tick. If no window fits yet, mNext stays put and the next tick, about
// 30 ms later, searches again, so a step has no time limit of its own.
void CALLBACK CTestDialogScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
    CTestDialogScript* self = sCurrent;
    if (!self || self->mNext >= self->mSteps.size())
        return;
    SStep& step = self->mSteps[self->mNext];
    SSearch search = {step.title.c_str(), nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), FindReady, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return;
    // Advance before the action runs: an action that opens a modal dialog pumps messages, and Tick
    // is then entered again while this call is still on the stack. With the old index it would run
    // the same step twice.
    ++self->mNext;
    step.action(search.found);
}

// Takes what follows the last backslash, extension included: "C:\bin\test.exe" gives "test.exe". A
// path without a backslash is returned whole.
std::string CTestDialogScript::MessageBoxTitle() {
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    const char* name = std::strrchr(path, '\\');
    return name ? name + 1 : path;
}

// Joins the texts of the direct children only, in z-order and with no separator, so "One" and
// "Two" come back as "OneTwo".
std::string CTestDialogScript::StaticTexts(HWND dialog) {
    std::string texts;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char name[32] = "";
        ::GetClassNameA(child, name, sizeof name);
        if (lstrcmpiA(name, "Static") != 0)
            continue;
        char text[1024] = "";
        ::GetWindowTextA(child, text, sizeof text);
        texts += text;
    }
    return texts;
}

std::string CTestDialogScript::Text(HWND dialog, int id) {
    char text[1024] = "";
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Posts the click instead of sending it, so the calling action returns before the dialog handles
// the command and perhaps closes or opens another one.
void CTestDialogScript::Press(HWND dialog, int id) {
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// delivered is captured by reference and must outlive the script's second step, while names is
// copied into a string because the caller's buffer may be gone by then.
CTestDialogScript& CTestDialogScript::ThenDropAndOpen(const std::string& title, HWND target, HDROP drop,
                                                      const char* names, bool& delivered) {
    const std::string typed = names;
    return Then(title, [target, drop](
                           HWND) { ::PostMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0); })
        .Then(title, [target, typed, &delivered](HWND dialog) {
            MSG message;
            // PM_NOREMOVE only looks: a drop still waiting stays in the queue and makes delivered
            // false.
            delivered = !::PeekMessageA(&message, target, WM_DROPFILES, WM_DROPFILES, PM_NOREMOVE);
            OpenFileNamed(dialog, typed.c_str());
        });
}

void CTestDialogScript::OpenFileNamed(HWND dialog, const char* names) {
    // The name box is a combo box in the explorer-style dialog, an edit in the old one.
    if (!::SetDlgItemTextA(dialog, cmb13, names))
        ::SetDlgItemTextA(dialog, edt1, names);
    Press(dialog, IDOK);
}

// Searches depth first, testing a child before its own children. GetDlgItem would see only direct
// children. If an id occurs twice, the first one met wins.
HWND CTestDialogScript::Descendant(HWND dialog, int id) {
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(child) == id)
            return child;
        if (HWND found = Descendant(child, id))
            return found;
    }
    return nullptr;
}

// stateMask names the bits to change, so both are set and other state is left alone. Rows already
// selected in a multiple-selection list are not cleared here.
void CTestDialogScript::SelectRow(HWND list, int row) {
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

std::string CTestDialogScript::Cell(HWND list, int row, int column) {
    char text[256] = "";
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

int CTestDialogScript::RowCount(HWND list) {
    return static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
}

// The column count comes from the header control, as the list view has no message for it. Widths
// are appended to the vector, so entries it already holds stay in front.
std::vector<std::string> CTestDialogScript::Headers(HWND list, std::vector<int>* widths) {
    std::vector<std::string> headers;
    HWND header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
    int columns = static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < columns; ++i) {
        char text[64] = "";
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = text;
        column.cchTextMax = sizeof text;
        ::SendMessageA(list, LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
        headers.push_back(text);
        if (widths)
            widths->push_back(column.cx);
    }
    return headers;
}
