/*
 * Checks writers that take blocks from a caller and pass them on later, on another thread, to a
 * sound device or to a file. The tests send blocks whose bytes form one running count, close the
 * writer and compare what arrived with the joined blocks. Close is the meeting point: pending
 * blocks are delivered before it returns, so results are compared after it. The order of calls for
 * the device and file writers is Create, Open, WriteData, Close.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CHandle.h"
#include "platform/gtest/TestTempFolder.h"
#include "windowsutils/CAsyncFileWriter.h"
#include "windowsutils/CThreadBufferController.h"
#include "windowsutils/CWaveOutDevice.h"
#include "windowsutils/UFileUtils.h"

#include <atomic>
#include <string>
#include <vector>

namespace {

// Blocks of growing sizes whose bytes count on across block boundaries, so
// that a lost, doubled or reordered block shows.
std::vector<std::string> MakeBlocks(int count, int maxSize) {
    std::vector<std::string> blocks;
    unsigned char next = 0;
    for (int i = 0; i < count; ++i) {
        // The 1 + keeps a block from being empty, and the step of 37 varies the sizes: with
        // maxSize 700 they run 1, 38, 75 and so on, and fall back to 4 at i = 19.
        std::string block(static_cast<size_t>(1 + (i * 37) % maxSize), '\0');
        for (char& c : block)
            c = static_cast<char>(next++);
        blocks.push_back(block);
    }
    return blocks;
}

std::string Joined(const std::vector<std::string>& blocks) {
    std::string all;
    for (const auto& b : blocks)
        all += b;
    return all;
}

// Collects what it is handed and is slow on purpose, so that the producer gets ahead and has to
// wait. Its fields are filled on the consumer thread without a lock, so a test reads them only
// after Close.
class SlowConsumer : public CThreadBufferController {
public:
    SlowConsumer() { SetBuffers(new CDataBuffer, new CDataBuffer); }
    // Close has to run in this destructor. The consumer thread calls WriteBufferInThread and
    // appends to received, and both are gone once the base destructor starts.
    ~SlowConsumer() override { Close(); }

    void WriteBufferInThread(CDataBuffer* buffer) override {
        consumerThread = GetCurrentThreadId();
        received.append(reinterpret_cast<const char*>(buffer->GetBuffer()), buffer->GetBufferSize());
        ++blocks;
        // A pause at each third block makes the two threads fall in and out of step instead of
        // running evenly.
        if (blocks % 3 == 0)
            Sleep(2);
    }

    std::string received;
    int blocks = 0;
    DWORD consumerThread = 0;
};

// Carries borrowed pointers to the thread, so the controller and the blocks must outlive it; the
// test waits for the thread before either goes away.
struct SProducer {
    CBufferController* controller;
    const std::vector<std::string>* blocks;
};

// Ignores the results of WriteData, since a block that was refused shows up later as a gap in the
// received bytes.
DWORD WINAPI Produce(LPVOID p) {
    SProducer* producer = static_cast<SProducer*>(p);
    for (const auto& block : *producer->blocks)
        producer->controller->WriteData(block.data(), static_cast<DWORD>(block.size()));
    return 0;
}

} // namespace

// One thread writes 150 blocks while the consumer thread takes them off, and the joined bytes have
// to match exactly. The test thread only waits in between, with a limit of one minute so that a
// deadlock fails the test instead of hanging it.
TEST(CThreadBufferController, HandsEveryBlockOverInOrderUnderLoad) {
    SlowConsumer consumer;
    EXPECT_FALSE(consumer.IsOpen());
    ASSERT_TRUE(consumer.Open());
    EXPECT_TRUE(consumer.IsOpen());
    EXPECT_FALSE(consumer.OpenSelf()); // already open

    std::vector<std::string> blocks = MakeBlocks(150, 700);
    SProducer producer = {&consumer, &blocks};
    HANDLE thread = CreateThread(nullptr, 0, Produce, &producer, 0, nullptr);
    // A producer that kept the lock while it waited would never finish.
    ASSERT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(thread, 60000));
    CloseHandle(thread);

    consumer.Close();
    EXPECT_FALSE(consumer.IsOpen()); // the consumer has finished when Close returns
    EXPECT_EQ(Joined(blocks), consumer.received);
    // Shows that the blocks were handled on a thread of their own and not inside Close or
    // WriteData on the calling thread.
    EXPECT_NE(GetCurrentThreadId(), consumer.consumerThread);
}

// Close has to drain the queue, even when it follows Open at once and the consumer has hardly
// started. The second half shows that closing is not final: the same object opens again and goes
// on behind what it had received.
TEST(CThreadBufferController, ClosingWritesWhatIsStillPending) {
    SlowConsumer consumer;
    // Two blocks queued before the consumer runs: one in flight, one waiting.
    consumer.WriteData("first ", 6);
    consumer.WriteData("second", 6);
    ASSERT_TRUE(consumer.Open());
    consumer.Close();
    EXPECT_EQ("first second", consumer.received);

    // Reopened, it serves again.
    ASSERT_TRUE(consumer.Open());
    consumer.WriteData("!", 1);
    consumer.Close();
    EXPECT_EQ("first second!", consumer.received);
}

TEST(CWaveOutDevice, GathersBlocksBelow128KAndFailsToOpenWithoutADevice) {
    CWaveOutDevice device;
    // The defaults hang together: 2 channels of 2 bytes make a block of 4, and 44100 * 4 = 176400
    // bytes per second.
    WAVEFORMATEX format = device.GetWaveFormat();
    EXPECT_EQ(WAVE_FORMAT_PCM, format.wFormatTag);
    EXPECT_EQ(2, format.nChannels);
    EXPECT_EQ(44100u, format.nSamplesPerSec);
    EXPECT_EQ(4, format.nBlockAlign);
    EXPECT_EQ(176400u, format.nAvgBytesPerSec);
    EXPECT_EQ(0, format.cbSize);
    // One channel of 8 bits makes a block of 1 byte, so the byte rate equals the sample rate. Both
    // derived fields have to follow the change.
    device.SetAudioInfo(1, 8, 22050);
    format = device.GetWaveFormat();
    EXPECT_EQ(1, format.nBlockAlign);
    EXPECT_EQ(22050u, format.nAvgBytesPerSec);

    ASSERT_TRUE(device.Create());
    EXPECT_TRUE(device.IsBothInFlight());
    EXPECT_FALSE(device.Open()); // no sound device here
    EXPECT_FALSE(device.IsOpen());

    std::vector<BYTE> bytes(100000, 1);
    // 100000 bytes stay below the limit of 128K (131072), so they are only gathered and the first
    // buffer remains free.
    EXPECT_TRUE(device.WriteData(bytes.data(), 100000));
    EXPECT_EQ(100000u, device.GetGatheredSize());
    EXPECT_TRUE(device.GetFirstBuffer()->IsAvailable());
    std::vector<BYTE> more(40000, 2);
    // 100000 + 40000 would exceed 131072, so the gathered bytes are sent off first and the new
    // 40000 start the next block.
    EXPECT_TRUE(device.WriteData(more.data(), 40000));
    // The 100000 gathered bytes went to the base as one block (which the
    // absent device could not take, so it stays in its buffer).
    EXPECT_EQ(40000u, device.GetGatheredSize());
    EXPECT_FALSE(device.GetFirstBuffer()->IsAvailable());
    EXPECT_EQ(100000u, device.GetFirstBuffer()->GetBufferSize());
    EXPECT_EQ(nullptr, device.GetCurrentBuffer());
}

TEST(CAsyncFileWriter, WritesEveryBlockInOrder) {
    TestTempFolder folder;
    std::string path = folder.Path("out.bin");
    CAsyncFileWriter writer;
    writer.SetFilePath(path.c_str(), true);
    char stored[CAsyncFileWriter::kMaxPath];
    writer.GetFilePath(stored);
    EXPECT_EQ(path, stored);
    ASSERT_TRUE(writer.Create());
    ASSERT_TRUE(writer.Open());
    // Sizes run up to 5000 bytes, and with 400 blocks new data keeps arriving while earlier writes
    // may still be under way.
    std::vector<std::string> blocks = MakeBlocks(400, 5000);
    for (const auto& block : blocks)
        ASSERT_TRUE(writer.WriteData(block.data(), static_cast<DWORD>(block.size())));
    // Asked before Close, so the position has to count the bytes accepted so far, whether or not
    // they have reached the file.
    EXPECT_EQ(Joined(blocks).size(), writer.GetPosition());
    writer.Close();
    EXPECT_FALSE(writer.IsOpen());
    // Checked after Close, when the last write has ended and a late failure would be known.
    EXPECT_FALSE(writer.HasFailed());

    CHandle data;
    ASSERT_TRUE(UFileUtils::ReadFile(path.c_str(), data));
    EXPECT_EQ(Joined(blocks), std::string(reinterpret_cast<char*>(data.GetBuffer()), data.GetSize()));
}

// The flag given to SetFilePath decides what happens to a file that exists. With false the writer
// starts at its end, position 1000, and keeps the old bytes; with true it starts at 0 and the old
// bytes are gone.
TEST(CAsyncFileWriter, AppendsAfterTheExistingBytesOrTruncates) {
    TestTempFolder folder;
    std::string path = folder.Path("append.bin");
    std::string existing(1000, 'e');
    ASSERT_TRUE(
        UFileUtils::WriteFile(path.c_str(), reinterpret_cast<const unsigned char*>(existing.data()), 1000));

    struct {
        bool create;
        std::string expected;
    } cases[] = {
        {false, existing + "first-second"},
        {true, "first-second"},
    };
    for (const auto& c : cases) {
        CAsyncFileWriter writer;
        writer.SetFilePath(path.c_str(), c.create);
        ASSERT_TRUE(writer.Create());
        ASSERT_TRUE(writer.Open());
        EXPECT_EQ(c.create ? 0u : 1000u, writer.GetPosition());
        writer.WriteData("first-", 6);
        // The file offset belongs to the buffer: the first block is stamped with the position at
        // which writing started, so 6 bytes go to 1000 when appending and to 0 otherwise.
        EXPECT_EQ(c.create ? 0u : 1000u,
                  static_cast<CFileWriteBuffer*>(writer.GetFirstBuffer())->GetOffset());
        writer.WriteData("second", 6);
        writer.Close();
        CHandle data;
        ASSERT_TRUE(UFileUtils::ReadFile(path.c_str(), data));
        EXPECT_EQ(c.expected, std::string(reinterpret_cast<char*>(data.GetBuffer()), data.GetSize()));
        // Restore the 1000 bytes for the next case.
        UFileUtils::WriteFile(path.c_str(), reinterpret_cast<const unsigned char*>(existing.data()), 1000);
    }
}

TEST(CAsyncFileWriter, AFileThatCannotBeOpenedFailsToOpen) {
    TestTempFolder folder;
    CAsyncFileWriter writer;
    // The parent folder does not exist, so the file cannot be made. Create still succeeds, as the
    // failure only shows when Open needs the file.
    writer.SetFilePath(folder.Path("no folder\\out.bin").c_str(), true);
    ASSERT_TRUE(writer.Create());
    EXPECT_FALSE(writer.Open());
    EXPECT_FALSE(writer.IsOpen());
}
