#pragma once

#include <windows.h>

#include <atomic>

// Runs ExecuteSelf on a Win32 thread of its own. The destructor neither stops
// nor waits for the thread: the owner waits until IsRunning is false first,
// unless the object deletes itself when the thread ends.
class CSimpleWorkerThread {
public:
    CSimpleWorkerThread();
    CSimpleWorkerThread(const CSimpleWorkerThread&) = delete;
    CSimpleWorkerThread& operator=(const CSimpleWorkerThread&) = delete;
    virtual ~CSimpleWorkerThread();

    virtual void ExecuteSelf(LONG_PTR parameter);

    // Callers test IsRunning first; a finished object may run again.
    void Execute(LONG_PTR parameter);
    // Called on the thread when ExecuteSelf returns.
    void Finish();
    LONG_PTR GetParam() const { return mParameter; }
    bool IsRunning() const { return mRunning; }

protected:
    void SetDeleteOnFinish(bool value) { mDeleteOnFinish = value; }

private:
    static DWORD WINAPI ThreadProc(LPVOID self);

    HANDLE mThread;
    DWORD mThreadId;
    LONG_PTR mParameter;
    std::atomic<bool> mRunning;
    bool mDeleteOnFinish;
};
