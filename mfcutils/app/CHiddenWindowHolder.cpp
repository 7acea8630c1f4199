/*
 * Counts the users of a hidden window, creating it for the first and having it destroyed after the
 * last. Two shared holders, built on first request, serve the worker threads and the timers.
 */
#include "mfcutils/app/CHiddenWindowHolder.h"

#include "mfcutils/app/CTimerDispatcher.h"
#include "mfcutils/app/CWorkerThreadDispatcher.h"

CHiddenWindowHolder::CHiddenWindowHolder(CRuntimeClass* windowClass, const char* title)
    : mWindowClass(windowClass), mTitle(title), mWindow(nullptr), mUseCount(0) {}

CHiddenWindowHolder::~CHiddenWindowHolder() {}

CHiddenWindowHolder& CHiddenWindowHolder::GetThreadsHolder() {
    static CHiddenWindowHolder holder(RUNTIME_CLASS(CWorkerThreadDispatcher), "Threads");
    return holder;
}

CHiddenWindowHolder& CHiddenWindowHolder::GetTimersHolder() {
    static CHiddenWindowHolder holder(RUNTIME_CLASS(CTimerDispatcher), "Timers");
    return holder;
}

void CHiddenWindowHolder::Acquire() {
    if (mUseCount == 0 && !mWindow) {
        CFrameWnd* frame = static_cast<CFrameWnd*>(mWindowClass->CreateObject());
        // A frame whose creation fails has deleted itself already.
        if (frame && frame->Create(nullptr, mTitle, WS_POPUP | WS_BORDER | WS_SYSMENU, CRect(0, 0, 20, 20),
                                   nullptr, nullptr, 0, nullptr))
            mWindow = frame;
    }
    // The use counts even if creation failed, so every Acquire needs its Release. Creation is
    // tried again only once the count is back at 0.
    ++mUseCount;
}

void CHiddenWindowHolder::Release() {
    if (mUseCount <= 0)
        return;
    if (--mUseCount > 0)
        return;
    CFrameWnd* window = mWindow;
    // Cleared before the message is sent, so code that runs during the destruction already finds
    // no window here.
    mWindow = nullptr;
    if (window && window->GetSafeHwnd())
        ::SendMessageA(window->GetSafeHwnd(), kDestroyMessage, 0, 0);
}
