#include "platform/gtest/WineGTest.h"

#include "commonfilters/video/tests/TestGraph.h"
#include "contracts/FilterInterfaces.h"

#include <uuids.h>
#include <vfwmsgs.h>

#include <cstring>
#include <vector>

namespace {

CMediaType AudioType() {
    CMediaType type(&MEDIATYPE_Audio);
    type.subtype = MEDIASUBTYPE_PCM;
    type.formattype = FORMAT_WaveFormatEx;
    WAVEFORMATEX* wave = reinterpret_cast<WAVEFORMATEX*>(type.AllocFormatBuffer(sizeof(WAVEFORMATEX)));
    memset(wave, 0, sizeof(*wave));
    wave->wFormatTag = WAVE_FORMAT_PCM;
    wave->nChannels = 2;
    wave->nSamplesPerSec = 44100;
    wave->wBitsPerSample = 16;
    wave->nBlockAlign = 4;
    wave->nAvgBytesPerSec = 176400;
    type.SetSampleSize(4);
    return type;
}

// A source, the filter under test and nothing else in Wine's graph.
struct RendererGraph {
    CTestGraph graph;
    CTestPushSource* source;
    IBaseFilter* renderer;

    RendererGraph(REFCLSID clsid, const AM_MEDIA_TYPE& type) : source(new CTestPushSource(type, 4096)) {
        source->AddRef();
        renderer = CreateFilter(clsid);
    }
    ~RendererGraph() {
        graph.Stop();
        if (renderer)
            renderer->Release();
        source->Release();
    }
    bool Build() {
        return renderer && SUCCEEDED(graph.Add(source, L"Source")) &&
               SUCCEEDED(graph.Add(renderer, L"Renderer")) && SUCCEEDED(graph.Connect(source, renderer));
    }
    int Count() {
        IRenderedInput* input = Query<IRenderedInput>(renderer, IID_IRenderedInput);
        int count = -1;
        if (input) {
            input->GetCount(&count);
            input->Release();
        }
        return count;
    }
    double PassTime() {
        IPassTime* time = Query<IPassTime>(renderer, IID_IPassTime);
        double seconds = -1;
        if (time) {
            EXPECT_EQ(S_OK, time->GetPassTime(&seconds));
            time->Release();
        }
        return seconds;
    }
};

std::vector<BYTE> ReadFileBytes(const std::string& path) {
    std::vector<BYTE> bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(file, nullptr));
    DWORD read = 0;
    ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr);
    bytes.resize(read);
    CloseHandle(file);
    return bytes;
}

} // namespace

TEST(CUntimedRendererFilter, OneInputPinThatTakesAnyType) {
    IBaseFilter* renderer = CreateFilter(CLSID_SelvaneUntimedRenderer);
    ASSERT_NE(nullptr, renderer);
    IPin* in = FindPin(renderer, PINDIR_INPUT);
    ASSERT_NE(nullptr, in);
    EXPECT_EQ("Input", PinName(in));
    // Registered as "Output", found by the engine under its run-time name.
    IPin* found = nullptr;
    EXPECT_EQ(S_OK, renderer->FindPin(L"Input", &found));
    EXPECT_EQ(in, found);
    if (found)
        found->Release();
    EXPECT_EQ(nullptr, FindPin(renderer, PINDIR_INPUT, 1));
    EXPECT_EQ(nullptr, FindPin(renderer, PINDIR_OUTPUT));
    for (const CMediaType& type : {AudioType(), VideoType(kColorYv12, 64, 48), CMediaType(&MEDIATYPE_Stream)})
        EXPECT_EQ(S_OK, in->QueryAccept(&type));
    ULONG count = 5;
    EXPECT_EQ(E_NOTIMPL, in->QueryInternalConnections(nullptr, &count));

    // Seeking is one pass-through object, made once; the counters answer before any sample.
    IMediaSeeking* seeking1 = Query<IMediaSeeking>(renderer, IID_IMediaSeeking);
    IMediaSeeking* seeking2 = Query<IMediaSeeking>(renderer, IID_IMediaSeeking);
    IMediaPosition* position = Query<IMediaPosition>(renderer, IID_IMediaPosition);
    ASSERT_NE(nullptr, seeking1);
    EXPECT_EQ(seeking1, seeking2);
    EXPECT_NE(nullptr, position);
    IPassTime* time = Query<IPassTime>(renderer, IID_IPassTime);
    IPassTime* pinTime = Query<IPassTime>(in, IID_IPassTime);
    ASSERT_NE(nullptr, time);
    EXPECT_EQ(time, pinTime);
    double seconds = -1;
    EXPECT_EQ(S_OK, time->GetPassTime(&seconds));
    EXPECT_EQ(0.0, seconds);
    EXPECT_EQ(nullptr, Query<IStream>(renderer, IID_IStream));
    EXPECT_EQ(nullptr, Query<IStream>(in, IID_IStream));
    EXPECT_EQ(nullptr, Query<IFileSinkFilter>(renderer, IID_IFileSinkFilter));
    for (IUnknown* u : {static_cast<IUnknown*>(seeking1), static_cast<IUnknown*>(seeking2),
                        static_cast<IUnknown*>(position), static_cast<IUnknown*>(time),
                        static_cast<IUnknown*>(pinTime), static_cast<IUnknown*>(in)})
        if (u)
            u->Release();
    EXPECT_EQ(0u, renderer->Release());
}

TEST(CUntimedRendererFilter, CountsSamplesKeepsTheirTimeAndCompletes) {
    RendererGraph g(CLSID_SelvaneUntimedRenderer, AudioType());
    ASSERT_TRUE(g.Build());
    ASSERT_EQ(S_OK, g.graph.Run());
    const BYTE block[400] = {};
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(S_OK, g.source->Deliver(block, sizeof(block), i * 100000LL, (i + 1) * 100000LL)) << i;
    EXPECT_EQ(100, g.Count());
    EXPECT_DOUBLE_EQ(1.0, g.PassTime()); // the end of the last sample

    // A sample without times counts but leaves the time alone.
    ASSERT_EQ(S_OK, g.source->Deliver(block, sizeof(block)));
    EXPECT_EQ(101, g.Count());
    EXPECT_DOUBLE_EQ(1.0, g.PassTime());

    ASSERT_EQ(S_OK, g.source->DeliverEndOfStream());
    EXPECT_TRUE(g.graph.WaitForCompletion(5000));

    IRenderedInput* input = Query<IRenderedInput>(g.renderer, IID_IRenderedInput);
    ASSERT_NE(nullptr, input);
    EXPECT_EQ(S_OK, input->ResetCount());
    input->Release();
    EXPECT_EQ(0, g.Count());

    // Disconnecting clears the count too.
    ASSERT_EQ(S_OK, g.graph.Stop());
    ASSERT_EQ(S_OK, g.graph.Run());
    ASSERT_EQ(S_OK, g.source->Deliver(block, sizeof(block), 0, 1));
    EXPECT_EQ(1, g.Count());
    ASSERT_EQ(S_OK, g.graph.Stop());
    IPin* in = FindPin(g.renderer, PINDIR_INPUT);
    ASSERT_EQ(S_OK, g.graph.Graph()->Disconnect(in));
    in->Release();
    EXPECT_EQ(0, g.Count());
}

TEST(CFileWriterFilter, AppendsSamplesAndReplacesTheFileOnTheNextRun) {
    const std::string path = TempFile("commonfilters_writer.bin");
    DeleteFileA(path.c_str());
    RendererGraph g(CLSID_SelvaneFileWriter, CMediaType(&MEDIATYPE_Stream));
    IFileSinkFilter* sink = Query<IFileSinkFilter>(g.renderer, IID_IFileSinkFilter);
    ASSERT_NE(nullptr, sink);
    std::vector<WCHAR> wide(path.size() + 1);
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), int(wide.size()));
    ASSERT_EQ(S_OK, sink->SetFileName(wide.data(), nullptr));
    LPOLESTR current = nullptr;
    AM_MEDIA_TYPE type;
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
    ASSERT_EQ(S_OK, g.source->Deliver(first, 6, 0, 10));
    ASSERT_EQ(S_OK, g.source->Deliver(first + 6, 5, 10, 20));
    ASSERT_EQ(S_OK, g.source->DeliverEndOfStream());
    EXPECT_TRUE(g.graph.WaitForCompletion(5000));
    EXPECT_DOUBLE_EQ(20e-7, g.PassTime());
    ASSERT_EQ(S_OK, g.graph.Stop());
    std::vector<BYTE> bytes = ReadFileBytes(path);
    EXPECT_EQ(std::string("first run, ").substr(0, 11), std::string(bytes.begin(), bytes.end()));

    ASSERT_EQ(S_OK, g.graph.Run());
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

struct DeliveryLoop {
    CTestPushSource* source;
    volatile LONG delivered;
    volatile LONG quit;
};

DWORD WINAPI DeliverUntilQuit(void* param) {
    DeliveryLoop* loop = static_cast<DeliveryLoop*>(param);
    const BYTE word[] = "abcd";
    while (!loop->quit)
        if (loop->source->Deliver(word, 4, 0, 1) == S_OK)
            InterlockedIncrement(&loop->delivered);
    return 0;
}

TEST(CFileWriterFilter, AStopWhileSamplesArriveKeepsEverySampleWrittenBeforeIt) {
    const std::string path = TempFile("commonfilters_writer_race.bin");
    RendererGraph g(CLSID_SelvaneFileWriter, CMediaType(&MEDIATYPE_Stream));
    IFileSinkFilter* sink = Query<IFileSinkFilter>(g.renderer, IID_IFileSinkFilter);
    ASSERT_NE(nullptr, sink);
    std::vector<WCHAR> wide(path.size() + 1);
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), int(wide.size()));
    ASSERT_EQ(S_OK, sink->SetFileName(wide.data(), nullptr));
    ASSERT_TRUE(g.Build());
    for (int round = 0; round < 20; ++round) {
        DeleteFileA(path.c_str());
        ASSERT_EQ(S_OK, g.graph.Run());
        DeliveryLoop loop = {g.source, 0, 0};
        HANDLE thread = CreateThread(nullptr, 0, DeliverUntilQuit, &loop, 0, nullptr);
        ASSERT_NE(nullptr, thread);
        while (loop.delivered < 50)
            Sleep(1);
        const LONG before = loop.delivered;
        ASSERT_EQ(S_OK, g.graph.Stop());
        InterlockedExchange(&loop.quit, 1);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        const size_t size = ReadFileBytes(path).size();
        EXPECT_EQ(0u, size % 4) << "round " << round;
        EXPECT_GE(size, size_t(before) * 4) << "round " << round;
    }
    sink->Release();
    DeleteFileA(path.c_str());
}

TEST(CFileWriterFilter, AFileThatCannotBeCreatedFailsTheFirstSample) {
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
    std::vector<WCHAR> name(300, L'a');
    name.back() = 0;
    EXPECT_TRUE(FAILED(sink->SetFileName(name.data(), nullptr)));
    LPOLESTR current = nullptr;
    ASSERT_EQ(S_OK, sink->GetCurFile(&current, nullptr));
    EXPECT_EQ(0, lstrlenW(current));
    CoTaskMemFree(current);
    EXPECT_EQ(E_POINTER, sink->SetFileName(nullptr, nullptr));
    sink->Release();
    EXPECT_EQ(0u, writer->Release());
}
