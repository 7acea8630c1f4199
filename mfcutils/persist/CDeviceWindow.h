#pragma once

#include "basicutils/framework/CBroadcaster.h"

#include <afxmt.h>

#include <dbt.h>

// The hidden window "Devices": registers for device-interface notifications
// of the capture category, queues the arrivals and removals it receives and
// hands them on one per timer tick, on the user-interface thread, as the raw
// message kDeviceEventMessage (p: the event code, q: the copied notification,
// valid during the call). It deletes itself when its window is destroyed.
class CDeviceWindow : public CBroadcaster {
public:
    enum : LONG { kDeviceEventMessage = 77884523 };
    enum : UINT {
        kDestroyMessage = 1225, // WM_USER-range message that destroys the window
        kTimerId = 200,
        kTimerPeriod = 500 // ms between two delivered events
    };
    static constexpr const char *kTitle = "Devices";

    CDeviceWindow();
    // Creates the hidden 20 x 20 popup window; false when it cannot.
    bool Create();
    HWND GetSafeHwnd() const { return mHwnd; }

private:
    typedef HDEVNOTIFY(WINAPI *TRegister)(HANDLE, LPVOID, DWORD);
    typedef BOOL(WINAPI *TUnregister)(HDEVNOTIFY);

    ~CDeviceWindow() override;
    CDeviceWindow(const CDeviceWindow &) = delete;
    CDeviceWindow &operator=(const CDeviceWindow &) = delete;

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCreate();
    void OnDeviceChange(WPARAM event, LPARAM data);
    void OnTimer();
    // Undoes the registration, stops the timer and drops what is queued.
    void Shutdown();

    CCriticalSection mLock;
    CPointerList mQueue;
    HDEVNOTIFY mNotify;
    TRegister mRegister;
    TUnregister mUnregister;
    UINT_PTR mTimer;
    HWND mHwnd;
};
