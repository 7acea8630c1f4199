// Runs the test thread's message loop the way the framework's loop would.
#pragma once

#include "platform/mfc/afxwin.h"

// Dispatches messages until the condition holds or the time is up; returns the condition.
template <class Condition> bool PumpUntil(Condition done, DWORD timeoutMs = 5000) {
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
    return true;
}

inline void PumpPending() {
    PumpUntil([] { return false; }, 50);
}
