#pragma once

#include <afxwin.h>

// One hidden 20 x 20 frame shared by its users: the first Acquire creates it,
// the Release of the last use destroys it (message kDestroyMessage). Both
// run on the thread that owns the window.
class CHiddenWindowHolder {
public:
    enum : UINT { kDestroyMessage = 1225 };

    CHiddenWindowHolder(CRuntimeClass* windowClass, const char* title);
    // Leaves the window alone: at unload it belongs to the system already.
    virtual ~CHiddenWindowHolder();

    void Acquire();
    void Release();
    // The window object, or null when none exists.
    CFrameWnd* GetWindow() const { return mWindow; }
    HWND GetSafeHwnd() const { return mWindow ? mWindow->GetSafeHwnd() : nullptr; }
    int GetUseCount() const { return mUseCount; }

    // The "Threads" window of the worker threads and the "Timers" window of the timers.
    static CHiddenWindowHolder& GetThreadsHolder();
    static CHiddenWindowHolder& GetTimersHolder();

private:
    CHiddenWindowHolder(const CHiddenWindowHolder&) = delete;
    CHiddenWindowHolder& operator=(const CHiddenWindowHolder&) = delete;

    CRuntimeClass* mWindowClass;
    const char* mTitle;
    CFrameWnd* mWindow;
    int mUseCount;
};
