#include "windowsutils/CThreadBufferController.h"

CDoubleBufferThread::CDoubleBufferThread() : mController(nullptr), mThread(nullptr), mEnd(false) {}

CDoubleBufferThread::~CDoubleBufferThread() {}

void CDoubleBufferThread::Execute() {
    mEnd = false;
    HANDLE thread = CreateThread(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, nullptr);
    if (!thread)
        return;
    mThread = thread;
    ResumeThread(thread);
}

void CDoubleBufferThread::ExecuteSelf() {
    if (!mController)
        return;
    for (;;) {
        if (mController->WriteInThread())
            continue;
        if (mEnd)
            return;
        Sleep(kIdleWait);
    }
}

void CDoubleBufferThread::Finish() {
    HANDLE thread = mThread.exchange(nullptr);
    if (thread)
        CloseHandle(thread);
}

DWORD WINAPI CDoubleBufferThread::ThreadProc(LPVOID self) {
    CDoubleBufferThread* thread = static_cast<CDoubleBufferThread*>(self);
    thread->ExecuteSelf();
    thread->Finish();
    return 0;
}

CThreadBufferController::CThreadBufferController() { mThread.SetController(this); }

CThreadBufferController::~CThreadBufferController() {
    // The consumer calls back into this object: it must be gone before the
    // buffers and the lock.
    Close();
    Release();
}

bool CThreadBufferController::IsOpen() { return mThread.IsRunning(); }

bool CThreadBufferController::OpenSelf() {
    if (IsOpen())
        return false;
    mThread.Execute();
    return IsOpen(); // false when no thread could be made
}

void CThreadBufferController::CloseSelf() {
    mThread.End();
    while (IsOpen())
        Sleep(kCloseWait);
}

bool CThreadBufferController::HasFreeBuffer() const {
    CDataBuffer* current = GetCurrentBuffer();
    if (!current)
        return true;
    CDataBuffer* other = GetOtherBuffer(current);
    return !other || other->IsAvailable();
}

bool CThreadBufferController::WriteData(const void* bytes, DWORD len) {
    for (;;) {
        {
            CSlvSingleLock lock(mSection, true);
            // With a buffer free the base does not wait; the consumer changes
            // the bookkeeping only under this lock.
            if (HasFreeBuffer())
                return CBufferController::WriteData(bytes, len);
        }
        Sleep(kWaitStep);
    }
}

void CThreadBufferController::EndWrite(CDataBuffer* buffer) {
    CSlvSingleLock lock(mSection, true);
    CBufferController::EndWrite(buffer);
}

bool CThreadBufferController::WriteInThread() {
    CSlvSingleLock lock(mSection, true);
    CDataBuffer* current = GetCurrentBuffer();
    if (!current)
        return false;
    WriteBufferInThread(current);
    // Clears the block in flight, frees its buffer and hands over the waiting one.
    ReachEnd();
    return true;
}

void CThreadBufferController::WriteBufferInThread(CDataBuffer*) {}
