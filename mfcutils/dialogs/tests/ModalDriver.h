// Drives a modal dialog of the test thread from inside its own message loop.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Once a visible dialog of this thread with the title shows, runs the action
// on it (once) from a thread timer, so the action runs inside the dialog's
// modal loop and sees the dialog's state as it is. Only one driver at a time.
class CModalDriver {
public:
    typedef std::function<void(HWND)> TAction;

    CModalDriver(const char* title, TAction action);
    ~CModalDriver();
    CModalDriver(const CModalDriver&) = delete;
    CModalDriver& operator=(const CModalDriver&) = delete;

    bool Ran() const { return mRan; }

    // The visible dialog of this thread with the title, or null.
    static HWND FindDialog(const char* title);
    static void PressButton(HWND dialog, int id);

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);

    std::string mTitle;
    TAction mAction;
    UINT_PTR mTimer;
    bool mRan;
    static CModalDriver* sCurrent;
};
