/*
 * Runs a worker that logs its steps together with the thread they ran on. ExecuteSelf runs on the
 * new thread, while progress updates, broadcasts, the end and the deletion take place on the
 * thread that called Execute, once that thread pumps messages. The tests therefore call Execute,
 * pump until an awaited event is in gEvents, and then compare the log with what the listener
 * heard. Worker objects also share a hidden window, which lives as long as one of them exists.
 */
#include "mfcutils/app/CWorkerThread.h"
#include "mfcutils/app/CHiddenWindowHolder.h"
#include "mfcutils/app/tests/AppTestSupport.h"
#include "platform/gtest/WineGTest.h"

#include <string>

namespace {

// What happened, in order, on which thread.
struct SEvent {
    std::string what;
    // The reported progress for "update", the parameter of Execute for "execute", and 0 for the
    // other events.
    double progress;
    DWORD thread;
};

// Kept outside the worker so that its deletion can be logged too; SetUp empties it for each test.
std::vector<SEvent> gEvents;

void Record(const char* what, double progress = 0) {
    gEvents.push_back({what, progress, GetCurrentThreadId()});
}

// Reports three steps of progress and one broadcast, then ends.
class CStepWorker : public CWorkerThread {
public:
    // prepare is what PrepareSelf will answer; with false, Execute has to refuse the run.
    explicit CStepWorker(bool autoDelete = true, bool prepare = true) : mPrepare(prepare) {
        SetAutoDelete(autoDelete);
    }
    // Logs the end of the object's life, which is how a test can tell whether a worker deleted
    // itself.
    ~CStepWorker() override { Record("deleted"); }

    int mPointee = 0;

protected:
    bool PrepareSelf(LPARAM) override { return mPrepare; }
    void ExecuteSelf(LPARAM param) override {
        Record("execute", static_cast<double>(param));
        for (int step = 1; step <= 3; ++step) {
            // The three steps report 1/3, 2/3 and 1.0.
            SetProgress(step / 3.0);
            Update();
        }
        // The two pointers do not reach the listener: it hears code 7 with the worker as p and
        // null as q.
        IndirectBroadcast(7, &mPointee, &mPointee);
        Record("execute returned");
    }
    void UpdateSelf() override { Record("update", GetProgress()); }
    void FinishSelf() override {
        Record("finish");
        CWorkerThread::FinishSelf();
    }

private:
    bool mPrepare;
};

class CWorkerThreadTest : public ::testing::Test {
protected:
    void SetUp() override { gEvents.clear(); }
    void TearDown() override { EXPECT_EQ(0, CHiddenWindowHolder::GetThreadsHolder().GetUseCount()); }

    static bool HasEvent(const char* what) {
        for (const SEvent& e : gEvents)
            if (e.what == what)
                return true;
        return false;
    }
};

TEST_F(CWorkerThreadTest, ProgressBroadcastAndEndArriveOnTheUserInterfaceThreadInOrder) {
    const DWORD ui = GetCurrentThreadId();
    CStepWorker* worker = new CStepWorker;
    CRecordingListener listener;
    worker->AddListener(&listener);

    ASSERT_TRUE(worker->Execute(42));
    EXPECT_TRUE(worker->IsRunning());
    // Nothing of the run reaches this thread before it takes messages again.
    ASSERT_EQ(1u, listener.heard.size());
    EXPECT_EQ(CWorkerThread::kThreadStarted, listener.heard[0].message);
    EXPECT_EQ(worker, listener.heard[0].p);
    EXPECT_EQ(nullptr, listener.heard[0].q);

    // The worker deletes itself inside this loop. From here on the pointer is only compared as an
    // address and must not be dereferenced.
    ASSERT_TRUE(PumpUntil([] { return HasEvent("deleted"); }));

    // This order needs Update to wait until UpdateSelf has run on the other thread. If it merely
    // posted a message, "execute returned" could be logged before the updates, and the progress
    // read there could already be a later value.
    const char* expected[] = {"execute",          "update", "update", "update",
                              "execute returned", "finish", "deleted"};
    ASSERT_EQ(std::size(expected), gEvents.size());
    for (size_t i = 0; i < gEvents.size(); ++i) {
        EXPECT_EQ(expected[i], gEvents[i].what) << i;
        bool onWorker = gEvents[i].what == "execute" || gEvents[i].what == "execute returned";
        // Both sides are flags: an event has to come from a foreign thread exactly when it is one
        // of the two logged in ExecuteSelf.
        EXPECT_EQ(onWorker, gEvents[i].thread != ui) << gEvents[i].what;
    }
    EXPECT_EQ(42.0, gEvents[0].progress);
    EXPECT_DOUBLE_EQ(1 / 3.0, gEvents[1].progress);
    EXPECT_DOUBLE_EQ(1.0, gEvents[3].progress);

    // The broadcast carries the code and the thread object only; then the end.
    ASSERT_EQ(3u, listener.heard.size());
    EXPECT_EQ(7, listener.heard[1].message);
    EXPECT_EQ(static_cast<void*>(worker), listener.heard[1].p);
    EXPECT_EQ(nullptr, listener.heard[1].q);
    EXPECT_EQ(ui, listener.heard[1].thread);
    EXPECT_EQ(CWorkerThread::kThreadFinished, listener.heard[2].message);
    EXPECT_EQ(ui, listener.heard[2].thread);
}

TEST_F(CWorkerThreadTest, RefusedPreparationStartsNothing) {
    // The first false turns off self-deletion, which a stack object must not do; the second makes
    // PrepareSelf refuse.
    CStepWorker worker(false, false);
    CRecordingListener listener;
    worker.AddListener(&listener);
    EXPECT_FALSE(worker.Execute(1));
    EXPECT_FALSE(worker.IsRunning());
    // Gives a thread started by mistake time to leave a trace before the lists are checked.
    PumpFor(100);
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(CWorkerThreadTest, WithoutAutoDeleteTheObjectRunsAgainWithAFreshCancelFlag) {
    CStepWorker worker(false);
    worker.Cancel(); // before Execute: no lasting effect
    for (int run = 0; run < 2; ++run) {
        gEvents.clear();
        ASSERT_TRUE(worker.Execute(run));
        // Execute has to clear the flag: in the first run it was set by the Cancel above the loop,
        // in the second by the Cancel at the end of the previous round.
        EXPECT_FALSE(worker.IsCanceled());
        ASSERT_TRUE(PumpUntil([] { return HasEvent("finish"); }));
        EXPECT_FALSE(worker.IsRunning());
        EXPECT_EQ(0u, worker.GetThreadId());
        EXPECT_FALSE(HasEvent("deleted"));
        worker.Cancel();
        EXPECT_TRUE(worker.IsCanceled());
    }
}

TEST_F(CWorkerThreadTest, ListenerAddedAfterExecuteStillHearsTheEnd) {
    CStepWorker worker(false);
    ASSERT_TRUE(worker.Execute(0));
    CRecordingListener late;
    // No messages were taken since Execute, so this listener has missed only the start, which is
    // announced inside Execute.
    worker.AddListener(&late);
    ASSERT_TRUE(PumpUntil([] { return HasEvent("finish"); }));
    ASSERT_FALSE(late.heard.empty());
    EXPECT_EQ(CWorkerThread::kThreadFinished, late.heard.back().message);
}

TEST_F(CWorkerThreadTest, ThreadsWindowLivesWhileAnyWorkerObjectExists) {
    CHiddenWindowHolder& holder = CHiddenWindowHolder::GetThreadsHolder();
    EXPECT_EQ(nullptr, holder.GetWindow());

    // Neither worker is ever executed: it is the existence of the objects that keeps the window,
    // not a running thread.
    CStepWorker* first = new CStepWorker(false);
    HWND window = holder.GetSafeHwnd();
    ASSERT_NE(nullptr, window);
    char title[32] = "";
    GetWindowTextA(window, title, sizeof title); // other test programs may have one too
    EXPECT_STREQ("Threads", title);
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(20, rect.right - rect.left);
    EXPECT_EQ(20, rect.bottom - rect.top);
    EXPECT_FALSE(IsWindowVisible(window));

    CStepWorker* second = new CStepWorker(false);
    EXPECT_EQ(window, holder.GetSafeHwnd());
    delete first;
    EXPECT_TRUE(IsWindow(window));
    delete second;
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(nullptr, holder.GetWindow());

    CStepWorker third(false);
    EXPECT_NE(nullptr, holder.GetSafeHwnd());
    EXPECT_TRUE(IsWindow(holder.GetSafeHwnd()));
}

TEST_F(CWorkerThreadTest, ProgressClockStartsWithExecute) {
    CStepWorker worker(false);
    ASSERT_TRUE(worker.Execute(0));
    DWORD started = GetTickCount();
    // The unsigned difference stays right even if the tick count wraps to 0 between the two
    // readings.
    EXPECT_LE(static_cast<DWORD>(started - worker.GetStart()), 1000u);
    ASSERT_TRUE(PumpUntil([] { return HasEvent("finish"); }));
    EXPECT_DOUBLE_EQ(1.0, worker.GetProgress());
}

} // namespace
