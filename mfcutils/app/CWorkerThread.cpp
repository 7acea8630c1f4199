/*
 * Runs ExecuteSelf on a new thread and reports back with SendMessage to a shared hidden window,
 * whose thread does the handling while the worker waits. Execute prepares and starts a run; Finish
 * ends it through FinishSelf, which closes the handle, broadcasts and by default deletes the
 * object. Each object holds one use of the window for its whole life.
 */
#include "mfcutils/app/CWorkerThread.h"

#include "mfcutils/app/CHiddenWindowHolder.h"
#include "mfcutils/app/CWorkerThreadDispatcher.h"

CWorkerThread::CWorkerThread()
    : mThread(nullptr), mThreadId(0), mParam(0), mAutoDelete(true), mCanceled(false), mProgress(0) {
    CHiddenWindowHolder::GetThreadsHolder().Acquire();
}

CWorkerThread::~CWorkerThread() { CHiddenWindowHolder::GetThreadsHolder().Release(); }

bool CWorkerThread::PrepareSelf(LPARAM) { return true; }

void CWorkerThread::ExecuteSelf(LPARAM) {}

void CWorkerThread::UpdateSelf() {}

bool CWorkerThread::Execute(LPARAM param) {
    if (!PrepareSelf(param))
        return false;
    StartProgress();
    // Cleared for each run, so a Cancel made before Execute has no effect on it.
    mCanceled = false;
    mParam = param;
    DWORD id = 0;
    // Starts suspended so that the handle and id are stored before the worker runs; a short job
    // could otherwise finish before they were set.
    HANDLE thread = ::CreateThread(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, &id);
    if (!thread)
        return false;
    mThread = thread;
    mThreadId = id;
    ::ResumeThread(thread);
    Broadcast(kThreadStarted, this, nullptr);
    return true;
}

DWORD WINAPI CWorkerThread::ThreadProc(LPVOID self) {
    CWorkerThread* thread = static_cast<CWorkerThread*>(self);
    thread->ExecuteSelf(thread->GetParam());
    // The object may be gone once Finish returns.
    thread->Finish();
    return 0;
}

void CWorkerThread::Finish() {
    // Without a window the end runs on the worker thread itself, so the handle is still closed;
    // Update and IndirectBroadcast do nothing in that case.
    HWND window = CHiddenWindowHolder::GetThreadsHolder().GetSafeHwnd();
    if (window)
        ::SendMessageA(window, CWorkerThreadDispatcher::kFinishMessage, 0, reinterpret_cast<LPARAM>(this));
    else
        FinishSelf();
}

void CWorkerThread::Update() {
    HWND window = CHiddenWindowHolder::GetThreadsHolder().GetSafeHwnd();
    if (window)
        ::SendMessageA(window, CWorkerThreadDispatcher::kUpdateMessage, 0, reinterpret_cast<LPARAM>(this));
}

void CWorkerThread::IndirectBroadcast(LONG code, const void*, const void*) {
    HWND window = CHiddenWindowHolder::GetThreadsHolder().GetSafeHwnd();
    if (window)
        ::SendMessageA(window, CWorkerThreadDispatcher::kBroadcastMessage, static_cast<WPARAM>(code),
                       reinterpret_cast<LPARAM>(this));
}

void CWorkerThread::FinishSelf() {
    // The thread itself still runs to its end; only our hold on it goes.
    if (mThread)
        ::CloseHandle(mThread);
    mThread = nullptr;
    mThreadId = 0;
    // The handle is cleared first, so listeners already see IsRunning as false.
    Broadcast(kThreadFinished, this, nullptr);
    if (mAutoDelete)
        delete this;
}
