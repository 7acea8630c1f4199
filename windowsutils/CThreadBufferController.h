#pragma once

#include "basicutils/framework/CBufferController.h"
#include "windowsutils/CSlvCriticalSection.h"

#include <atomic>

class CThreadBufferController;

// The consumer thread of a CThreadBufferController.
class CDoubleBufferThread {
public:
    enum : DWORD { kIdleWait = 20 }; // ms between two looks while nothing is pending

    CDoubleBufferThread();
    CDoubleBufferThread(const CDoubleBufferThread&) = delete;
    CDoubleBufferThread& operator=(const CDoubleBufferThread&) = delete;
    virtual ~CDoubleBufferThread();

    // Writes blocks as they come; once told to end it writes what is still
    // pending, then returns.
    virtual void ExecuteSelf();

    void SetController(CThreadBufferController* controller) { mController = controller; }
    void Execute();
    void Finish();
    bool IsRunning() const { return mThread.load() != nullptr; }
    void End() { mEnd = true; }

private:
    static DWORD WINAPI ThreadProc(LPVOID self);

    CThreadBufferController* mController;
    std::atomic<HANDLE> mThread;
    std::atomic<bool> mEnd;
};

// Hands blocks to a consumer thread of its own, which passes each one to
// WriteBufferInThread. The producer never holds the lock while it waits for
// a free buffer, since the consumer needs the lock to free one.
class CThreadBufferController : public CBufferController {
public:
    enum : DWORD { kCloseWait = 40 }; // ms between two looks while the consumer ends

    CThreadBufferController();
    ~CThreadBufferController() override;

    bool IsOpen() override;
    bool OpenSelf() override;
    // Returns once the consumer has written what was pending and finished.
    void CloseSelf() override;
    bool WriteData(const void* bytes, DWORD len) override;
    void EndWrite(CDataBuffer* buffer) override;

    // One turn of the consumer: true when it wrote a block.
    virtual bool WriteInThread();
    // Runs on the consumer thread with the lock held.
    virtual void WriteBufferInThread(CDataBuffer* buffer);

private:
    bool HasFreeBuffer() const;

    CSlvCriticalSection mSection;
    CDoubleBufferThread mThread;
};
