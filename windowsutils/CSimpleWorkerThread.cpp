/*
 * A thread started by Execute runs ExecuteSelf and then Finish, which clears the running flag and
 * may delete the object.
 */
#include "windowsutils/CSimpleWorkerThread.h"

CSimpleWorkerThread::CSimpleWorkerThread()
    : mThread(nullptr), mThreadId(0), mParameter(0), mRunning(false), mDeleteOnFinish(false) {}

CSimpleWorkerThread::~CSimpleWorkerThread() {
    if (mThread)
        CloseHandle(mThread);
}

void CSimpleWorkerThread::ExecuteSelf(LONG_PTR) {}

void CSimpleWorkerThread::Execute(LONG_PTR parameter) {
    mParameter = parameter;
    // Set before the thread exists, so IsRunning is already true when Execute returns, unless the
    // work has ended.
    mRunning = true;
    if (mThread) {
        CloseHandle(mThread);
        mThread = nullptr;
    }
    // Starts suspended so that the handle is stored before a self-deleting object can disappear.
    mThread = CreateThread(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, &mThreadId);
    if (!mThread) {
        mRunning = false;
        return;
    }
    ResumeThread(mThread);
}

void CSimpleWorkerThread::Finish() {
    // Once running is clear the owner may delete the object: read the flag first.
    bool deleteSelf = mDeleteOnFinish;
    mRunning = false;
    if (deleteSelf)
        delete this;
}

DWORD WINAPI CSimpleWorkerThread::ThreadProc(LPVOID self) {
    CSimpleWorkerThread* thread = static_cast<CSimpleWorkerThread*>(self);
    thread->ExecuteSelf(thread->GetParam());
    thread->Finish();
    return 0;
}
