#pragma once

#include "basicutils/framework/CBroadcaster.h"
#include "windowsutils/CWindowsProgressAction.h"

#include <afxwin.h>

// One piece of work on a Win32 thread of its own. Progress refreshes,
// broadcasts and the end of the run are sent to the "Threads" window and so
// run on the user-interface thread while the worker waits.
class CWorkerThread : public CBroadcaster, public CWindowsProgressAction {
public:
    // Broadcast with the thread object as first parameter and NULL as second.
    enum : LONG {
        kThreadStarted = 2000000, // end of Execute, on the caller's thread
        kThreadFinished = 2000001 // FinishSelf
    };

    CWorkerThread();
    ~CWorkerThread() override;

    // False when PrepareSelf refuses or no thread can be made; then nothing runs
    // and nothing is broadcast.
    bool Execute(LPARAM param);
    LPARAM GetParam() const { return mParam; }
    bool IsRunning() const { return mThread != nullptr; }
    void Cancel() { mCanceled = true; }
    bool IsCanceled() const { return mCanceled; }
    DWORD GetThreadId() const { return mThreadId; }

    // Called on the worker thread.
    void Finish();
    void Update();
    // Only the code crosses threads: listeners receive the code, this object and NULL.
    void IndirectBroadcast(LONG code, const void* p, const void* q);

    double GetProgress() override { return mProgress; }

protected:
    virtual bool PrepareSelf(LPARAM param);
    virtual void ExecuteSelf(LPARAM param);
    // On the user-interface thread; may delete the object (auto-delete).
    virtual void FinishSelf();
    virtual void UpdateSelf();

    void SetAutoDelete(bool autoDelete) { mAutoDelete = autoDelete; }
    bool GetAutoDelete() const { return mAutoDelete; }
    void SetProgress(double progress) { mProgress = progress; }

private:
    friend class CWorkerThreadDispatcher;

    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    static DWORD WINAPI ThreadProc(LPVOID self);

    HANDLE mThread;
    DWORD mThreadId;
    LPARAM mParam;
    bool mAutoDelete;
    volatile bool mCanceled;
    volatile double mProgress;
};
