/*
 * Checks a worker thread object and a critical section by making threads meet at known points.
 * Execute starts a thread that runs ExecuteSelf, and IsRunning turns false after it ends; a gate
 * event holds the worker inside so that the running state can be observed. The lock tests share a
 * counter whose value shows whether threads were kept apart. Waits have time limits, so a fault
 * shows as a failed check and not as a hang.
 */
#include "platform/gtest/WineGTest.h"

#include "windowsutils/CSimpleWorkerThread.h"
#include "windowsutils/CSlvCriticalSection.h"

#include <atomic>

namespace {

// Returns the flag itself and not whether time ran out, so a flag set during the last sleep still
// counts.
bool WaitUntil(const std::atomic<bool>& flag, DWORD timeoutMs = 5000) {
    for (DWORD waited = 0; !flag && waited < timeoutMs; waited += 5)
        Sleep(5);
    return flag;
}

// Runs until released; records what it saw on its thread.
class GatedThread : public CSimpleWorkerThread {
public:
    // A manual-reset event, closed at first. Once set it stays open, so the second Execute passes
    // without another SetEvent.
    GatedThread() : gate(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    // The worker must have left its wait by now, which is why the test waits for WaitStopped
    // before the object goes out of scope.
    ~GatedThread() override { CloseHandle(gate); }

    void ExecuteSelf(LONG_PTR parameter) override {
        seenParameter = parameter;
        threadId = GetCurrentThreadId();
        // Keeps IsRunning true until the test opens the gate, or for 5 seconds.
        WaitForSingleObject(gate, 5000);
    }

    HANDLE gate;
    LONG_PTR seenParameter = 0;
    DWORD threadId = 0;
};

// Polls for up to 1000 x 5 ms = 5 s.
bool WaitStopped(const CSimpleWorkerThread& thread) {
    for (int i = 0; i < 1000 && thread.IsRunning(); ++i)
        Sleep(5);
    return !thread.IsRunning();
}

// Must be created with new and not touched after Execute, as it may be gone at any moment. It
// reports its end through a flag outside itself, because its own members no longer exist by then.
class SelfDeleting : public CSimpleWorkerThread {
public:
    explicit SelfDeleting(std::atomic<bool>* destroyed) : mDestroyed(destroyed) { SetDeleteOnFinish(true); }
    ~SelfDeleting() override { *mDestroyed = true; }

private:
    std::atomic<bool>* mDestroyed;
};

} // namespace

TEST(CSimpleWorkerThread, RunsOnItsOwnThreadWhileRunningIsSet) {
    GatedThread thread;
    EXPECT_FALSE(thread.IsRunning());
    // An address uses the full width of the parameter, so a cut to 32 bits on the way could show.
    LONG_PTR pointerSized = reinterpret_cast<LONG_PTR>(&thread);
    thread.Execute(pointerSized);
    // The gate is still closed, so the worker cannot have finished; the state has to be set by the
    // time Execute returns.
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_EQ(pointerSized, thread.GetParam());
    SetEvent(thread.gate);
    ASSERT_TRUE(WaitStopped(thread));
    EXPECT_EQ(pointerSized, thread.seenParameter);
    EXPECT_NE(GetCurrentThreadId(), thread.threadId);

    // A finished object runs again.
    thread.Execute(5);
    ASSERT_TRUE(WaitStopped(thread));
    EXPECT_EQ(5, thread.seenParameter);
}

TEST(CSimpleWorkerThread, DeletesItselfWhenAsked) {
    std::atomic<bool> destroyed(false);
    (new SelfDeleting(&destroyed))->Execute(0);
    EXPECT_TRUE(WaitUntil(destroyed));
}

namespace {

struct SharedCounter {
    CSlvCriticalSection section;
    LONG value = 0;
};

DWORD WINAPI AddMany(LPVOID p) {
    SharedCounter* counter = static_cast<SharedCounter*>(p);
    for (int i = 0; i < 20000; ++i) {
        // Taken and released in each pass, so the threads alternate instead of running one after
        // the other.
        CSlvSingleLock lock(counter->section, true);
        // A read-modify-write that loses updates without the lock.
        LONG v = counter->value;
        // Yields between the read and the write, at i = 0, 256, 512 and so on, which makes lost
        // updates likely if the lock does not hold.
        if ((i & 255) == 0)
            Sleep(0);
        counter->value = v + 1;
    }
    return 0;
}

// Sets value once it has the lock, so the test can tell a waiting thread from one that got in.
DWORD WINAPI TryEnter(LPVOID p) {
    SharedCounter* counter = static_cast<SharedCounter*>(p);
    counter->section.Lock();
    counter->value = 1;
    counter->section.Unlock();
    return 0;
}

} // namespace

TEST(CSlvCriticalSection, SerialisesThreads) {
    SharedCounter counter;
    HANDLE threads[4];
    for (HANDLE& t : threads)
        t = CreateThread(nullptr, 0, AddMany, &counter, 0, nullptr);
    WaitForMultipleObjects(4, threads, TRUE, 30000);
    for (HANDLE t : threads)
        CloseHandle(t);
    // 4 threads x 20000 additions.
    EXPECT_EQ(80000, counter.value);
}

TEST(CSlvCriticalSection, IsReentrantAndTheLockReleasesOnlyWhatItHolds) {
    SharedCounter counter;
    EXPECT_EQ(1, counter.section.Lock());
    {
        // Raises the depth from 1 to 2, and its destructor lowers it to 1 again. The lock built
        // with false takes nothing and must release nothing: one release too many would let the
        // other thread in.
        CSlvSingleLock again(counter.section, true); // same thread: no deadlock
        CSlvSingleLock notHeld(counter.section, false);
    }
    // Still held once: another thread must wait until the last Unlock.
    HANDLE other = CreateThread(nullptr, 0, TryEnter, &counter, 0, nullptr);
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(other, 100));
    EXPECT_EQ(0, counter.value);
    EXPECT_EQ(1, counter.section.Unlock());
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(other, 5000));
    EXPECT_EQ(1, counter.value);
    CloseHandle(other);
}
