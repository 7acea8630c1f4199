/*
 * Feeds scripted steps to a modal dialog from a thread timer, because the call that shows the
 * dialog does not return until it closes. Run stores the steps in file-wide state, starts the
 * timer and makes the call; each tick looks for a window ready for input and gives it the next
 * step.
 */
#include "platform/standins/tests/CompressionDialogDriver.h"

#include "platform/gtest/WineGTest.h"

#include <cstring>

namespace {

std::vector<CompressionDialogDriver::TStep> gSteps;
size_t gDone = 0;

BOOL CALLBACK FindEnabled(HWND window, LPARAM found) {
    char title[64] = "";
    GetWindowTextA(window, title, sizeof(title));
    if (IsWindowVisible(window) && IsWindowEnabled(window) && strcmp(title, QV_SC_DIALOG_TITLE) == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    HWND window = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindEnabled, reinterpret_cast<LPARAM>(&window));
    // The index moves on before the step runs, so a tick that arrives inside a step takes the
    // following one.
    if (window && gDone < gSteps.size())
        gSteps[gDone++](window);
}

} // namespace

size_t CompressionDialogDriver::Run(std::vector<TStep> steps, const std::function<void()>& call) {
    gSteps = steps;
    gDone = 0;
    UINT_PTR timer = SetTimer(nullptr, 0, 100, OnTimer);
    call();
    KillTimer(nullptr, timer);
    gSteps.clear();
    return gDone;
}

OSErr CompressionDialogDriver::Run(ComponentInstance component, std::vector<TStep> steps) {
    OSErr e = noErr;
    const size_t count = steps.size();
    EXPECT_EQ(count, Run(steps, [&] { e = SCRequestSequenceSettings(component); }));
    return e;
}

void CompressionDialogDriver::Press(HWND window, int id) {
    // Posted rather than sent, so the step returns before the dialog handles the button.
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}
