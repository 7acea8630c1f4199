/*
 * Runs the file writer in a graph fed by a push source and compares the file on disk with what was
 * delivered. The first test follows a file over two runs, the second stops the graph while another
 * thread is still delivering, and the last two cover a file that can't be created and a name that
 * is too long. The file name is set through IFileSinkFilter before the graph runs.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/writers/tests/RendererGraph.h"

#include <uuids.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A wide copy; the C++ library's wide strings do not match Win32's here.
std::vector<WCHAR> Wide(const std::string& text) {
    std::vector<WCHAR> wide(text.size() + 1);
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), int(wide.size()));
    return wide;
}

std::vector<BYTE> ReadFileBytes(const std::string& path) {
    std::vector<BYTE> bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    // A file that can't be opened reads as empty, so an empty result alone doesn't prove that the
    // file exists.
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(file, nullptr));
    DWORD read = 0;
    ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr);
    bytes.resize(read);
    CloseHandle(file);
    return bytes;
}

// Shared by the test and its delivering thread. It lives on the test's stack, so the thread must
// have ended before it goes out of scope.
struct DeliveryLoop {
    CTestPushSource* source;
    volatile LONG delivered;
    volatile LONG quit;
};

DWORD WINAPI DeliverUntilQuit(void* param) {
    DeliveryLoop* loop = static_cast<DeliveryLoop*>(param);
    const BYTE word[] = "abcd";
    // A refused sample isn't counted and doesn't end the loop: once the graph has stopped, the
    // thread keeps trying until quit is set.
    while (!loop->quit)
        if (loop->source->Deliver(word, 4, 0, 1) == S_OK)
            InterlockedIncrement(&loop->delivered);
    return 0;
}

} // namespace

TEST(CFileWriterFilter, AppendsSamplesAndReplacesTheFileOnTheNextRun) {
    const std::string path = TempFile("commonfilters_writer.bin");
    DeleteFileA(path.c_str());
    RendererGraph g(CLSID_SelvaneFileWriter, CMediaType(&MEDIATYPE_Stream));
    IFileSinkFilter* sink = Query<IFileSinkFilter>(g.renderer, IID_IFileSinkFilter);
    ASSERT_NE(nullptr, sink);
    const std::vector<WCHAR> wide = Wide(path);
    ASSERT_EQ(S_OK, sink->SetFileName(wide.data(), nullptr));
    LPOLESTR current = nullptr;
    AM_MEDIA_TYPE type;
    // Filled with junk so that the checks below show that GetCurFile itself cleared the type.
    memset(&type, 0x55, sizeof(type));
    ASSERT_EQ(S_OK, sink->GetCurFile(&current, &type));
    EXPECT_EQ(0, lstrcmpW(wide.data(), current));
    EXPECT_TRUE(type.majortype == GUID_NULL);
    EXPECT_EQ(0u, type.cbFormat);
    CoTaskMemFree(current);
    ASSERT_TRUE(g.Build());

    const BYTE first[] = "first run, ";
    const BYTE second[] = "second run";
    ASSERT_EQ(S_OK, g.graph.Run());
    // The 11 bytes arrive as 6 and 5 and must join without a gap. The last stop time, 20 units of
    // 100 ns, is the pass time of 20e-7 seconds.
    ASSERT_EQ(S_OK, g.source->Deliver(first, 6, 0, 10));
    ASSERT_EQ(S_OK, g.source->Deliver(first + 6, 5, 10, 20));
    ASSERT_EQ(S_OK, g.source->DeliverEndOfStream());
    EXPECT_TRUE(g.graph.WaitForCompletion(5000));
    EXPECT_DOUBLE_EQ(20e-7, g.PassTime());
    ASSERT_EQ(S_OK, g.graph.Stop());
    std::vector<BYTE> bytes = ReadFileBytes(path);
    EXPECT_EQ(std::string("first run, ").substr(0, 11), std::string(bytes.begin(), bytes.end()));

    ASSERT_EQ(S_OK, g.graph.Run());
    // One byte shorter than the first run, so a file that was overwritten but not cut would keep a
    // stray last byte. No end of stream is sent: the stop alone must leave the data readable.
    ASSERT_EQ(S_OK, g.source->Deliver(second, 10, 0, 10));
    ASSERT_EQ(S_OK, g.graph.Stop());
    bytes = ReadFileBytes(path);
    EXPECT_EQ(std::string("second run"), std::string(bytes.begin(), bytes.end()));

    // While stopped nothing is written: the sample is refused before it reaches the file.
    EXPECT_NE(S_OK, g.source->Deliver(first, 5, 0, 1));
    EXPECT_EQ(10u, ReadFileBytes(path).size());
    sink->Release();
    DeleteFileA(path.c_str());
}

TEST(CFileWriterFilter, AStopWhileSamplesArriveKeepsEverySampleWrittenBeforeIt) {
    const std::string path = TempFile("commonfilters_writer_race.bin");
    RendererGraph g(CLSID_SelvaneFileWriter, CMediaType(&MEDIATYPE_Stream));
    IFileSinkFilter* sink = Query<IFileSinkFilter>(g.renderer, IID_IFileSinkFilter);
    ASSERT_NE(nullptr, sink);
    ASSERT_EQ(S_OK, sink->SetFileName(Wide(path).data(), nullptr));
    ASSERT_TRUE(g.Build());
    for (int round = 0; round < 20; ++round) {
        DeleteFileA(path.c_str());
        ASSERT_EQ(S_OK, g.graph.Run());
        DeliveryLoop loop = {g.source, 0, 0};
        HANDLE thread = CreateThread(nullptr, 0, DeliverUntilQuit, &loop, 0, nullptr);
        ASSERT_NE(nullptr, thread);
        while (loop.delivered < 50)
            Sleep(1);
        // Read before the stop, so it is a lower bound: with 50 samples counted the file must hold
        // at least 200 bytes, and later ones may add to it.
        const LONG before = loop.delivered;
        ASSERT_EQ(S_OK, g.graph.Stop());
        // Set after Stop has returned, so that deliveries go on during the whole stop.
        InterlockedExchange(&loop.quit, 1);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        const size_t size = ReadFileBytes(path).size();
        // Samples are 4 bytes long, so a remainder would mean that one was written in part.
        EXPECT_EQ(0u, size % 4) << "round " << round;
        EXPECT_GE(size, size_t(before) * 4) << "round " << round;
    }
    sink->Release();
    DeleteFileA(path.c_str());
}

TEST(CFileWriterFilter, AFileThatCannotBeCreatedFailsTheFirstSample) {
    // No file name is set. Building and running still succeed, and the error first shows when a
    // sample arrives.
    RendererGraph g(CLSID_SelvaneFileWriter, CMediaType(&MEDIATYPE_Stream));
    ASSERT_TRUE(g.Build());
    ASSERT_EQ(S_OK, g.graph.Run());
    const BYTE data[] = "x";
    const HRESULT hr = g.source->Deliver(data, 1, 0, 1);
    EXPECT_TRUE(FAILED(hr));
    EXPECT_EQ(FACILITY_WIN32, HRESULT_FACILITY(hr));
}

TEST(CFileWriterFilter, RefusesANameLongerThanAPath) {
    IBaseFilter* writer = CreateFilter(CLSID_SelvaneFileWriter);
    ASSERT_NE(nullptr, writer);
    IFileSinkFilter* sink = Query<IFileSinkFilter>(writer, IID_IFileSinkFilter);
    ASSERT_NE(nullptr, sink);
    // 299 letters and a terminator, more than the 260 characters of MAX_PATH.
    std::vector<WCHAR> name(300, L'a');
    name.back() = 0;
    EXPECT_TRUE(FAILED(sink->SetFileName(name.data(), nullptr)));
    LPOLESTR current = nullptr;
    ASSERT_EQ(S_OK, sink->GetCurFile(&current, nullptr));
    EXPECT_EQ(0, lstrlenW(current));
    CoTaskMemFree(current);
    EXPECT_EQ(E_POINTER, sink->SetFileName(nullptr, nullptr));
    sink->Release();
    // A count of zero shows that the queries and the refused names left no reference behind.
    EXPECT_EQ(0u, writer->Release());
}
