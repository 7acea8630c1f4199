#pragma once

#include "basicutils/framework/CBroadcaster.h"

#include <afxmt.h>
#include <afxwin.h>

#include <dbt.h>

// The hidden frame "Devices": registers for device-interface notifications
// of the capture category, queues the arrivals and removals it receives and
// hands them on one per timer tick, on the user-interface thread, as the raw
// message kDeviceEventMessage (p: the event code, q: the copied notification,
// valid during the call). Like every frame it deletes itself when its window
// is destroyed.
class CDeviceWindow : public CFrameWnd, public CBroadcaster {
public:
    enum : LONG { kDeviceEventMessage = 77884523 };
    enum : UINT {
        kDestroyMessage = 1225, // destroys the window
        kTimerId = 200,
        kTimerPeriod = 500 // ms between two delivered events
    };
    static constexpr const char* kTitle = "Devices";

    CDeviceWindow();
    ~CDeviceWindow() override;
    // Creates the hidden 20 x 20 popup window; false when it cannot.
    bool CreateHidden();

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg BOOL OnDeviceChange(UINT nEventType, DWORD_PTR dwData);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnDestroyRequest(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    typedef HDEVNOTIFY(WINAPI* TRegister)(HANDLE, LPVOID, DWORD);
    typedef BOOL(WINAPI* TUnregister)(HDEVNOTIFY);

    CDeviceWindow(const CDeviceWindow&) = delete;
    CDeviceWindow& operator=(const CDeviceWindow&) = delete;

    // Undoes the registration, stops the timer and drops what is queued.
    void Shutdown();

    CCriticalSection mLock;
    CPointerList mQueue;
    HDEVNOTIFY mNotify;
    TRegister mRegister;
    TUnregister mUnregister;
    UINT_PTR mTimer;
};
