/*
 * Reads a file of known bytes through the system's asynchronous reader and a CPullPin, and
 * compares what arrives with what was written. The pull sink is a filter with one input pin;
 * connecting that pin connects its CCollector to the reader, and activating the pin starts the
 * pulling. The collector appends the samples in order of arrival and sets an event at the end of
 * the stream. The test seeks before running, waits for that event, stops the graph and then looks
 * at the bytes.
 */
#include "platform/gtest/WineGTest.h"

#include "platform/dshowbase/tests/GraphHelpers.h"

#include "platform/dshowbase/DShowBase.h"

#include <string>
#include <vector>

namespace {

// {2A6D2E8C-5B7E-4A3B-9C1F-7E0D4B8A6C21}
const CLSID CLSID_PullSink = {0x2a6d2e8c, 0x5b7e, 0x4a3b, {0x9c, 0x1f, 0x7e, 0x0d, 0x4b, 0x8a, 0x6c, 0x21}};

// Collects the pulled bytes.
class CCollector : public CPullPin {
public:
    HRESULT Receive(IMediaSample* pSample) override {
        BYTE* p = NULL;
        pSample->GetPointer(&p);
        LONG n = pSample->GetActualDataLength();
        REFERENCE_TIME start, stop;
        // Sample times count bytes, with one second for each byte. With an offset of 10000 and
        // 2000 bytes collected, the next sample must start at 12000 * UNITS; a gap, a repeat or a
        // swap shows up here.
        if (pSample->GetTime(&start, &stop) == S_OK && start / UNITS != (LONGLONG)(offset + bytes.size()))
            misplaced = true;
        CAutoLock lock(&m_lock);
        bytes.insert(bytes.end(), p, p + n);
        return S_OK;
    }
    HRESULT EndOfStream() override {
        ended.Set();
        return S_OK;
    }
    void OnError(HRESULT hr) override { error = hr; }
    HRESULT BeginFlush() override {
        CAutoLock lock(&m_lock);
        bytes.clear();
        return S_OK;
    }
    HRESULT EndFlush() override { return S_OK; }

    CCritSec m_lock;
    std::vector<BYTE> bytes;
    size_t offset = 0;
    bool misplaced = false;
    HRESULT error = S_OK;
    // Manual reset: once the stream has ended the event stays set, so it does not matter whether
    // the test is already waiting.
    CAMEvent ended{TRUE};
};

class CPullSinkFilter;

class CPullSinkPin : public CBaseInputPin {
public:
    CPullSinkPin(CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr, BOOL sync)
        : CBaseInputPin(NAME("Pull sink pin"), pFilter, pLock, phr, L"In"), m_sync(sync) {}

    HRESULT CheckMediaType(const CMediaType* pmt) override {
        return IsEqualGUID(*pmt->Type(), MEDIATYPE_Stream) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    // The base class checks the pin first, and the puller connects just when that succeeds. Its
    // result is returned, so a pin the puller cannot read from fails the connection.
    HRESULT CheckConnect(IPin* pPin) override {
        HRESULT hr = CBaseInputPin::CheckConnect(pPin);
        return SUCCEEDED(hr) ? m_pull.Connect(pPin, NULL, m_sync) : hr;
    }
    // Undoes CheckConnect: the puller lets go of the reader before the base class finishes
    // breaking the connection.
    HRESULT BreakConnect() override {
        m_pull.Disconnect();
        return CBaseInputPin::BreakConnect();
    }
    HRESULT Active() override { return m_pull.Active(); }
    HRESULT Inactive() override {
        m_pull.Inactive();
        return S_OK;
    }

    CCollector m_pull;
    BOOL m_sync;
};

class CPullSinkFilter : public CBaseFilter {
public:
    explicit CPullSinkFilter(BOOL sync)
        : CBaseFilter(NAME("Pull sink"), NULL, &m_lock, CLSID_PullSink), m_pin(this, &m_lock, NULL, sync) {}
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override { return n == 0 ? &m_pin : NULL; }

    CCritSec m_lock;
    CPullSinkPin m_pin;
};

// A file of known bytes, read back through the runtime's asynchronous reader.
class PullPin : public ::testing::Test {
protected:
    static const int kSize = 100000;

    void SetUp() override {
        CoInitializeEx(NULL, COINIT_MULTITHREADED);
        char dir[MAX_PATH];
        GetTempPathA(MAX_PATH, dir);
        path = std::string(dir) + "dshowbase_pull.bin";
        content.resize(kSize);
        // i * 7 alone would repeat every 256 bytes; i / 256 shifts each block by one. Byte 0 is 0
        // and byte 256 is 1793 cut to 1, so data displaced by a block is noticed.
        for (int i = 0; i < kSize; ++i)
            content[i] = (BYTE)(i * 7 + i / 256);
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD written = 0;
        WriteFile(file, content.data(), kSize, &written, NULL);
        CloseHandle(file);
        ASSERT_EQ((DWORD)kSize, written);
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                         (void**)&graph));
    }
    void TearDown() override {
        // The graph holds the last reference to the reader, which has the file open, so it is
        // released before the file is deleted and before COM shuts down.
        graph->Release();
        DeleteFileA(path.c_str());
        CoUninitialize();
    }

    // Connects a reader of the file to a new pull sink in the graph.
    CPullSinkFilter* Connect(BOOL sync) {
        IBaseFilter* reader = CreateFilter(CLSID_AsyncReader);
        EXPECT_NE(nullptr, reader);
        IFileSourceFilter* fileSource = NULL;
        reader->QueryInterface(IID_IFileSourceFilter, (void**)&fileSource);
        WCHAR wide[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
        EXPECT_EQ(S_OK, fileSource->Load(wide, NULL));
        fileSource->Release();
        graph->AddFilter(reader, L"reader");
        CPullSinkFilter* sink = new CPullSinkFilter(sync);
        // This reference belongs to the caller, so the sink and its collected bytes remain after
        // the graph has dropped the filter.
        sink->AddRef();
        graph->AddFilter(sink, L"pull sink");
        IEnumPins* pins = NULL;
        reader->EnumPins(&pins);
        IPin* out = NULL;
        pins->Next(1, &out, NULL);
        pins->Release();
        // This runs the sink pin's CheckConnect, so the collector is joined to the reader once the
        // call succeeds, and Duration and Seek can be used before the graph runs.
        EXPECT_EQ(S_OK, graph->ConnectDirect(out, &sink->m_pin, NULL));
        out->Release();
        reader->Release();
        return sink;
    }

    std::string path;
    std::vector<BYTE> content;
    IGraphBuilder* graph = NULL;
};

} // namespace

TEST_F(PullPin, PullsTheWholeStreamOrARangeInOrder) {
    // Whole streams and ranges are read both with synchronous and with asynchronous requests. The
    // last range, 99000 to 100000, yields 1000 bytes and ends exactly at the end of the file.
    const struct {
        BOOL sync;
        LONGLONG start, stop; // bytes; -1 for the whole stream
    } cases[] = {{TRUE, -1, -1}, {FALSE, -1, -1}, {TRUE, 10000, 20000}, {FALSE, 99000, kSize}};
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        CPullSinkFilter* sink = Connect(c.sync);
        CCollector& pull = sink->m_pin.m_pull;
        REFERENCE_TIME duration = 0;
        pull.Duration(&duration);
        EXPECT_EQ(kSize * UNITS, duration);
        size_t first = 0, last = kSize;
        if (c.start >= 0) {
            ASSERT_EQ(S_OK, pull.Seek(c.start * UNITS, c.stop * UNITS));
            first = (size_t)c.start;
            last = (size_t)c.stop;
        }
        // The collector starts out empty, so it needs the position of the first expected byte to
        // check the sample times.
        pull.offset = first;
        IMediaControl* control = NULL;
        graph->QueryInterface(IID_IMediaControl, (void**)&control);
        ASSERT_TRUE(SUCCEEDED(control->Run()));
        ASSERT_TRUE(pull.ended.Wait(10000));
        // Stopping reaches the pin's Inactive, which halts the puller, so nothing appends to the
        // bytes while they are compared.
        control->Stop();
        control->Release();
        EXPECT_EQ(S_OK, pull.error);
        EXPECT_FALSE(pull.misplaced);
        // The sizes must agree first, because std::equal takes its length from the collected bytes
        // and would read past the content if there were too many.
        ASSERT_EQ(last - first, pull.bytes.size());
        EXPECT_TRUE(std::equal(pull.bytes.begin(), pull.bytes.end(), content.begin() + first));
        graph->RemoveFilter(sink);
        sink->Release();
    }
}
