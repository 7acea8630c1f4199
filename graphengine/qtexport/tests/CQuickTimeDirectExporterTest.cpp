/*
 * Tests the sample queue between producer and export thread, the row order of video frames, the
 * exporter's choice of component and a complete sound export. The queue is driven through a
 * minimal track without a component, with helper threads that receive or stop after a delay while
 * the test thread waits on the other side. Elapsed times tell a wait that ended for the expected
 * reason from one that ran into its time-out. The last test streams a generated tone through a
 * running exporter and lets ffprobe judge the file.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/writers/tests/ShellProbe.h"
#include "graphengine/qtexport/CQuickTimeDirectExporter.h"
#include "platform/gtest/TestTempFolder.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// key=value of ffprobe's view of the file's first audio stream.
std::map<std::string, std::string> Probe(const std::string& path) {
    return ShellProbe::Probe(path, "a:0",
                             "stream=codec_name,sample_rate,channels:format=duration,format_name");
}

// A track that needs no component: the queue alone.
class QueueTrack : public CQuickTimeDirectTrackExport {
public:
    // Open does nothing in this track, so the events the queue waits on are made at construction.
    QueueTrack() { OpenEvents(); }
    bool Open() override { return true; }
    void CopyData(CQtSampleHandle& buffer, const BYTE* data, DWORD length, double start,
                  double duration) override {
        // Buffers return to the free list and are used again, so the old sample is cleared before
        // the append.
        buffer.Clean();
        buffer.Append(data, length);
        buffer.SetStart(start);
        buffer.SetDuration(duration);
    }
};

// Shared with a helper thread, so it must outlive that thread; received is read only after Join.
// StopLater leaves received as it was.
struct Delayed {
    CQuickTimeDirectTrackExport* track;
    DWORD delay;
    bool received;
};

DWORD WINAPI ReceiveLater(LPVOID p) {
    Delayed* d = static_cast<Delayed*>(p);
    Sleep(d->delay);
    BYTE byte = 7;
    d->received = d->track->Receive(&byte, 1, 0.0, 0.0);
    return 0;
}

DWORD WINAPI StopLater(LPVOID p) {
    Delayed* d = static_cast<Delayed*>(p);
    Sleep(d->delay);
    d->track->Stop();
    return 0;
}

void Join(HANDLE thread) {
    // 30 s is well above the longest wait of a blocked producer, 210 steps of 50 ms or 10.5 s.
    WaitForSingleObject(thread, 30000);
    CloseHandle(thread);
}

} // namespace

TEST(CQuickTimeDirectTrackExport, AConsumerWithoutDataEndsByItsTimeOut) {
    QueueTrack track;
    DWORD before = GetTickCount();
    EXPECT_FALSE(track.GetEncodeBuffer(10000)) << "a track never started ends at once";
    EXPECT_LT(GetTickCount() - before, 200u);

    track.Start();
    before = GetTickCount();
    EXPECT_FALSE(track.GetEncodeBuffer(1000));
    DWORD waited = GetTickCount() - before;
    EXPECT_GE(waited, 1000u);
    // The upper bound allows 1500 ms, three wait steps of 500 ms, beyond the time asked for.
    EXPECT_LT(waited, 2500u);

    // An ended track gives what is queued, then nothing.
    BYTE byte = 1;
    ASSERT_TRUE(track.Receive(&byte, 1, 0.5, 0.1));
    track.End();
    ASSERT_TRUE(track.GetEncodeBuffer(1000));
    EXPECT_DOUBLE_EQ(0.5, track.GetCurrentBuffer()->GetStart());
    before = GetTickCount();
    // This call first gives back the buffer taken above, then finds the queue empty and the track
    // ended, so it returns without using its 10 s.
    EXPECT_FALSE(track.GetEncodeBuffer(10000));
    EXPECT_LT(GetTickCount() - before, 200u);
    EXPECT_EQ(1, track.GetFreeCount()) << "the buffer went back to the free list";
}

// A buffer that comes during the last wait before the time-out is taken.
TEST(CQuickTimeDirectTrackExport, ABufferArrivingDuringTheLastWaitIsTaken) {
    QueueTrack track;
    track.Start();
    // The sample comes after about 700 ms, later than the 500 ms asked for. The call succeeds only
    // if it is still inside a further wait step by then.
    Delayed d = {&track, 700, false};
    HANDLE thread = CreateThread(nullptr, 0, ReceiveLater, &d, 0, nullptr);
    EXPECT_TRUE(track.GetEncodeBuffer(500));
    Join(thread);
    EXPECT_TRUE(d.received);
}

// The queue never grows past its limit: a producer ahead waits for the
// consumer, and a stop releases it without queueing.
TEST(CQuickTimeDirectTrackExport, AFullQueueHoldsTheProducerBack) {
    QueueTrack track;
    track.Start();
    BYTE byte = 0;
    // The loop runs to kMaxQueued inclusive, so eleven samples go in without a consumer; only the
    // twelfth has to wait.
    for (int i = 0; i <= int(CQuickTimeDirectTrackExport::kMaxQueued); ++i)
        ASSERT_TRUE(track.Receive(&byte, 1, i * 0.1, 0.1)) << i;
    ASSERT_EQ(11, track.GetQueuedCount());

    Delayed producer = {&track, 0, false};
    HANDLE thread = CreateThread(nullptr, 0, ReceiveLater, &producer, 0, nullptr);
    // Gives the helper thread time to reach its wait, so that the count below shows a blocked
    // producer and not one yet to start.
    Sleep(300);
    EXPECT_EQ(11, track.GetQueuedCount()) << "the producer waits";
    ASSERT_TRUE(track.GetEncodeBuffer(1000));
    Join(thread);
    EXPECT_TRUE(producer.received);
    // One buffer was taken and the waiting one moved in: 11 - 1 + 1.
    EXPECT_EQ(11, track.GetQueuedCount());

    Delayed stopper = {&track, 300, false};
    HANDLE stop = CreateThread(nullptr, 0, StopLater, &stopper, 0, nullptr);
    DWORD before = GetTickCount();
    EXPECT_FALSE(track.Receive(&byte, 1, 2.0, 0.1));
    // Far below the producer's own limit of 10.5 s, so it was the stop after 300 ms that ended the
    // wait.
    EXPECT_LT(GetTickCount() - before, 3000u);
    Join(stop);
    EXPECT_EQ(11, track.GetQueuedCount());
}

TEST(CQuickTimeDirectVideoExport, BottomUpFramesAreStoredTopRowFirst) {
    CQuickTimeDirectVideoExport track;
    track.SetColor(kColorArgb32);
    track.SetWidth(1);
    track.SetHeight(2);
    track.SetTopDown(false);
    ASSERT_EQ(4u, track.GetLineSize());
    const BYTE frame[] = {1, 2, 3, 4, 5, 6, 7, 8};
    CQtSampleHandle buffer;
    track.CopyData(buffer, frame, sizeof(frame), 0.04, 0.04);
    ASSERT_EQ(8u, buffer.GetSize());
    // Whole rows change places; the four bytes within each pixel keep their order.
    const BYTE expected[] = {5, 6, 7, 8, 1, 2, 3, 4};
    EXPECT_EQ(0, memcmp(expected, buffer.GetBuffer(), 8));
    EXPECT_DOUBLE_EQ(0.08, buffer.GetEnd());
    track.SetTopDown(true);
    // The same buffer is filled again, so the second frame must replace the first instead of
    // following it.
    track.CopyData(buffer, frame, sizeof(frame), 0, 0);
    EXPECT_EQ(0, memcmp(frame, buffer.GetBuffer(), 8));
}

TEST(CQuickTimeDirectExporter, ComponentsByFileType) {
    CQuickTimeDirectExporter exporter;
    exporter.SetFileType(FourCC('A', 'I', 'F', 'F'));
    EXPECT_TRUE(exporter.IsAudioOnly());
    EXPECT_TRUE(exporter.Open());
    EXPECT_TRUE(exporter.IsOpen());
    exporter.Close();
    EXPECT_FALSE(exporter.IsOpen());

    CQuickTimeDirectExporter movie;
    movie.SetFileType(FourCC('M', 'o', 'o', 'V'));
    EXPECT_FALSE(movie.IsAudioOnly());
    EXPECT_TRUE(movie.Open());
    EXPECT_TRUE(movie.Stop()) << "stopping what never started";
    movie.Close();

    CQuickTimeDirectExporter unknown;
    unknown.SetFileType(FourCC('W', 'A', 'V', 'E'));
    // No component opens for this type, and without one Start must fail as well.
    EXPECT_FALSE(unknown.Open());
    EXPECT_FALSE(unknown.Start());

    // One character more than a path may have; it is refused and leaves an empty path, not a cut
    // one.
    std::string longPath(1024, 'a');
    EXPECT_FALSE(movie.SetFilePath(longPath.c_str()));
    EXPECT_STREQ("", movie.GetFilePath());
}

// Sound streamed from this thread while the export runs on its own: the
// file holds all of it.
TEST(CQuickTimeDirectExporter, StreamedSoundIsExportedWhole) {
    TestTempFolder folder;
    std::string path = folder.Path("tone.aif");
    const ULONG rate = 22050;
    const USHORT channels = 2;
    CQuickTimeDirectExporter exporter;
    exporter.SetFileType(FourCC('A', 'I', 'F', 'F'));
    ASSERT_TRUE(exporter.SetFilePath(path.c_str()));
    CQuickTimeDirectAudioExport* audio = new CQuickTimeDirectAudioExport(&exporter, exporter.GetFileType());
    audio->SetSampleRate(rate);
    audio->SetChannelCount(channels);
    audio->SetBitsPerSample(16);
    exporter.AddTrack(audio);
    exporter.SetSafeMode(true);
    ASSERT_TRUE(exporter.Open());
    ASSERT_TRUE(audio->IsOpen());
    ASSERT_TRUE(exporter.Start());
    EXPECT_FALSE(exporter.Start()) << "one export at a time";

    // 2 s in chunks of 0.1 s: more than the queue holds.
    const ULONG frames = rate / 10;
    std::vector<SHORT> chunk(frames * channels);
    for (int c = 0; c < 20; ++c) {
        // The phase counts frames from the start of the stream, c * frames + i, so the tone runs
        // on across chunk borders. Each chunk has 2205 frames, 4410 samples or 8820 bytes.
        for (ULONG i = 0; i < frames; ++i)
            chunk[i * channels] = chunk[i * channels + 1] =
                static_cast<SHORT>(8000 * std::sin(2 * 3.14159265 * 440 * (c * frames + i) / rate));
        ASSERT_TRUE(audio->Receive(reinterpret_cast<const BYTE*>(chunk.data()), DWORD(chunk.size() * 2),
                                   c * 0.1, 0.1))
            << c;
    }
    audio->End();
    // Polls for at most 200 * 50 ms, 10 s, so an export that hangs fails the next check instead of
    // blocking the run.
    for (int i = 0; i < 200 && !exporter.IsStopped(); ++i)
        Sleep(50);
    ASSERT_TRUE(exporter.IsStopped());
    EXPECT_EQ(noErr, exporter.GetExportResult());
    exporter.Close();

    std::map<std::string, std::string> probe = Probe(path);
    EXPECT_EQ("aiff", probe["format_name"]);
    EXPECT_EQ("22050", probe["sample_rate"]);
    EXPECT_EQ("2", probe["channels"]);
    EXPECT_NEAR(2.0, std::atof(probe["duration"].c_str()), 0.01);
}
