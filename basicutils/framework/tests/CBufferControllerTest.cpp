/*
 * Drives a controller that passes blocks through two buffers, with either one block or both in
 * flight. A write fills a free buffer and the block goes to ReallyWriteData, at once or when
 * ReachEnd finishes the block before it; the recording override keeps a copy of what it was
 * handed, so the tests can check the order. With both buffers taken a write blocks its caller
 * until ReachEnd, so such writes run on a second thread while the test thread ends the block.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CBufferController.h"

#include <string>
#include <vector>

namespace {

// A controller whose consumer only records the blocks handed to it.
class Recording : public CBufferController {
public:
    explicit Recording(bool both) { SetBothInFlight(both); }
    // The tests call this before the first write, since the two buffers are set here and the
    // constructor sets just the mode.
    bool Create() override {
        SetBuffers(new CDataBuffer, new CDataBuffer);
        return true;
    }
    bool ReallyWriteData(CDataBuffer* buffer) override {
        // The buffer holds counted bytes, not a terminated string, and is refilled later, so the
        // text is copied out by size.
        handed.push_back(std::string(reinterpret_cast<char*>(buffer->GetBuffer()), buffer->GetBufferSize()));
        return CBufferController::ReallyWriteData(buffer);
    }
    std::vector<std::string> handed;
};

using Blocks = std::vector<std::string>;

// Carries two values through the single pointer that a thread function receives.
struct SWriteArgs {
    CBufferController* controller;
    const char* text;
};

DWORD WINAPI WriteOnThread(void* p) {
    SWriteArgs* args = static_cast<SWriteArgs*>(p);
    // The length is fixed, so text has to be a block of one byte.
    args->controller->WriteData(args->text, 1);
    return 0;
}

// Runs a WriteData that has to wait, ends the block in flight after a while,
// and returns whether the write had been waiting until then.
bool WriteWaitsForReachEnd(CBufferController& controller, const char* text) {
    SWriteArgs args = {&controller, text};
    HANDLE thread = CreateThread(nullptr, 0, WriteOnThread, &args, 0, nullptr);
    // A thread still running after 100 ms counts as waiting. A write that does not block makes
    // waited false; one that stays blocked after ReachEnd makes finished false.
    bool waited = WaitForSingleObject(thread, 100) == WAIT_TIMEOUT;
    controller.ReachEnd();
    bool finished = WaitForSingleObject(thread, 5000) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return waited && finished;
}

} // namespace

TEST(CDataBuffer, HoldsOneBlockUntilReleased) {
    CDataBuffer buffer;
    EXPECT_TRUE(buffer.IsAvailable());
    EXPECT_TRUE(buffer.SetData("abc", 3));
    EXPECT_FALSE(buffer.IsAvailable());
    // A held block is not overwritten: the size stays 3.
    EXPECT_FALSE(buffer.SetData("zz", 2));
    EXPECT_EQ(3u, buffer.GetBufferSize());
    CDataBuffer copy(buffer);
    EXPECT_FALSE(copy.IsAvailable());
    EXPECT_NE(buffer.GetBuffer(), copy.GetBuffer());
    buffer.ReleaseData();
    EXPECT_TRUE(buffer.IsAvailable());
    // Releasing marks the buffer free but leaves its bytes in place.
    EXPECT_EQ(0, std::string(reinterpret_cast<char*>(buffer.GetBuffer()), 3).compare("abc"));
}

TEST(CBufferController, BaseWithoutBuffersDoesNothing) {
    CBufferController base;
    EXPECT_FALSE(base.Create());
    // Without buffers Open and WriteData still return true, so their result does not show that
    // anything was opened or written.
    EXPECT_TRUE(base.Open());
    EXPECT_FALSE(base.IsOpen());
    EXPECT_TRUE(base.WriteData("a", 1));
    base.ReachEnd();
    EXPECT_EQ(nullptr, base.GetCurrentBuffer());
}

TEST(CBufferController, OneInFlightTheNextWaitsForReachEnd) {
    Recording c(false);
    ASSERT_TRUE(c.Create());
    c.WriteData("1", 1);
    EXPECT_EQ((Blocks{"1"}), c.handed) << "the first block goes at once";
    EXPECT_EQ(c.GetFirstBuffer(), c.GetCurrentBuffer());
    c.WriteData("2", 1);
    EXPECT_EQ((Blocks{"1"}), c.handed) << "the second block waits in the other buffer";
    EXPECT_FALSE(c.GetSecondBuffer()->IsAvailable());

    // Releases block 1 and hands over the waiting block 2 in the same call.
    c.ReachEnd();
    EXPECT_EQ((Blocks{"1", "2"}), c.handed);
    EXPECT_TRUE(c.GetFirstBuffer()->IsAvailable());
    EXPECT_EQ(c.GetSecondBuffer(), c.GetCurrentBuffer());

    // Both buffers taken: the producer waits until a block is done.
    c.WriteData("3", 1);
    // Block 2 is in flight and block 3 waits in the first buffer, so "4" finds no room. Ending
    // block 2 hands over 3 and frees the second buffer for 4.
    EXPECT_TRUE(WriteWaitsForReachEnd(c, "4"));
    EXPECT_EQ((Blocks{"1", "2", "3"}), c.handed);
    c.ReachEnd();
    EXPECT_EQ((Blocks{"1", "2", "3", "4"}), c.handed);
    c.ReachEnd();
    EXPECT_EQ(nullptr, c.GetCurrentBuffer());
    c.WriteData("5", 1);
    EXPECT_EQ(c.GetFirstBuffer(), c.GetCurrentBuffer()) << "with nothing in flight the first buffer goes";
}

TEST(CBufferController, BothInFlightReleasesTheOlderBlockFirst) {
    Recording c(true);
    ASSERT_TRUE(c.Create());
    c.WriteData("1", 1);
    c.WriteData("2", 1);
    EXPECT_EQ((Blocks{"1", "2"}), c.handed);
    // Here the current buffer is the one handed over last, while ReachEnd releases the oldest
    // block.
    EXPECT_EQ(c.GetSecondBuffer(), c.GetCurrentBuffer());
    EXPECT_TRUE(WriteWaitsForReachEnd(c, "3"));
    EXPECT_EQ((Blocks{"1", "2", "3"}), c.handed) << "the first buffer was freed and reused";
    EXPECT_EQ(c.GetFirstBuffer(), c.GetCurrentBuffer());
    c.ReachEnd(); // releases block 2 in the second buffer
    EXPECT_TRUE(c.GetSecondBuffer()->IsAvailable());
    EXPECT_FALSE(c.GetFirstBuffer()->IsAvailable());
    c.ReachEnd(); // then block 3
    EXPECT_TRUE(c.GetFirstBuffer()->IsAvailable());
}
