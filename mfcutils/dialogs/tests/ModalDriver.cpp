/*
 * Polls every 30 ms for the dialog and hands it to the action. A timer without a window gives its
 * callback no context, so Tick finds the driver through the static pointer that the constructor
 * sets and the destructor clears.
 */
#include "mfcutils/dialogs/tests/ModalDriver.h"

CModalDriver* CModalDriver::sCurrent = nullptr;

CModalDriver::CModalDriver(const char* title, TAction action)
    : mTitle(title), mAction(action), mTimer(0), mRan(false) {
    sCurrent = this;
    mTimer = ::SetTimer(nullptr, 0, 30, Tick);
}

CModalDriver::~CModalDriver() {
    // Zero once Tick has stopped the timer.
    if (mTimer)
        ::KillTimer(nullptr, mTimer);
    sCurrent = nullptr;
}

namespace {

struct SSearch {
    const char* title;
    HWND found;
};

BOOL CALLBACK FindOwn(HWND window, LPARAM param) {
    SSearch* search = reinterpret_cast<SSearch*>(param);
    char className[16] = "", title[256] = "";
    ::GetClassNameA(window, className, sizeof className);
    ::GetWindowTextA(window, title, sizeof title);
    // "#32770" is the window class of standard dialogs. The title must match in full, including
    // case.
    if (::IsWindowVisible(window) && lstrcmpA(className, "#32770") == 0 &&
        lstrcmpA(title, search->title) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND CModalDriver::FindDialog(const char* title) {
    SSearch search = {title, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), FindOwn, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Posted, so the action can return before the dialog handles the click.
void CModalDriver::PressButton(HWND dialog, int id) {
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void CALLBACK CModalDriver::Tick(HWND, UINT, UINT_PTR, DWORD) {
    CModalDriver* self = sCurrent;
    if (!self || self->mRan)
        return;
    HWND dialog = FindDialog(self->mTitle.c_str());
    if (!dialog)
        return;
    // Set before the action, which may pump messages itself: a further tick must not run it again.
    self->mRan = true;
    ::KillTimer(nullptr, self->mTimer);
    self->mTimer = 0;
    self->mAction(dialog);
}
