#include "platform/gtest/WineGTest.h"

#include "platform/dshowbase/DShowBase.h"

namespace {

enum : DWORD { kExit = 0 };

// A worker that polls between pieces of work, as a streaming thread does,
// or blocks for its requests; it answers each with twice its parameter. A
// request seen twice would be answered twice, and the next call would take
// the stale answer.
class CPollingWorker : public CAMThread {
public:
    explicit CPollingWorker(bool blocking) : mBlocking(blocking) {}

    DWORD ThreadProc() override {
        for (;;) {
            DWORD request = 0;
            if (mBlocking)
                request = GetRequest();
            else
                while (!CheckRequest(&request))
                    SwitchToThread();
            ++mSeen;
            Reply(request * 2);
            if (request == kExit)
                return 0;
        }
    }

    const bool mBlocking;
    LONG mSeen = 0;
};

} // namespace

TEST(CAMThread, EveryRequestIsSeenOnceWithItsParameterAndAnswered) {
    for (bool blocking : {false, true}) {
        CPollingWorker worker(blocking);
        ASSERT_TRUE(worker.Create());
        const DWORD kRequests = 300;
        for (DWORD i = 1; i <= kRequests; ++i)
            ASSERT_EQ(i * 2, worker.CallWorker(i)) << (blocking ? "blocking" : "polling");
        EXPECT_EQ(DWORD(kExit), worker.CallWorker(kExit));
        worker.Close();
        EXPECT_EQ(LONG(kRequests + 1), worker.mSeen) << (blocking ? "blocking" : "polling");
        EXPECT_FALSE(worker.ThreadExists());
    }
}
