/*
 * Tests the pull-mode transform base with real files, using a filter that copies bytes unchanged.
 * PullChain connects the file reader, the copy filter and a sink in a graph; two tests run it and
 * compare what the sink received with what was written. The third only connects the chain with a
 * DV type and checks how byte positions convert to times through the output pin's IMediaSeeking.
 * Each test writes its own input file first and builds the chain from its path.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/bases/CPullTransformFilter.h"
#include "commonfilters/video/tests/TestGraph.h"
#include "contracts/FilterInterfaces.h"

#include <uuids.h>

#include <cstring>

namespace {

// A pull-mode transform of the tests' own: bytes in, the same bytes out.
class CByteCopyFilter : public CPullTransformFilter {
public:
    CByteCopyFilter() : CPullTransformFilter(TEXT("Byte copy"), nullptr, GUID_NULL) {}
    HRESULT CheckInputType(const CMediaType*) override { return S_OK; }
    // Only the output's major type matters, because the bytes are copied without being
    // interpreted.
    HRESULT CheckTransform(const CMediaType*, const CMediaType* out) override {
        return out->majortype == MEDIATYPE_Stream ? S_OK : S_FALSE;
    }
    HRESULT GetMediaType(int position, CMediaType* type) override {
        if (position < 0)
            return E_INVALIDARG;
        if (position > 0)
            return VFW_S_NO_MORE_ITEMS;
        type->InitMediaType();
        type->SetType(&MEDIATYPE_Stream);
        return S_OK;
    }
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* props) override {
        props->cBuffers = 1;
        // Smaller than the 50000-byte file of the first test and larger than the 3000-byte file of
        // the second, so both split and single-buffer streams are covered.
        props->cbBuffer = 16384;
        props->cbAlign = 1;
        ALLOCATOR_PROPERTIES actual;
        return allocator->SetProperties(props, &actual);
    }
    HRESULT DecideInputBufferSize(IMemAllocator*, ALLOCATOR_PROPERTIES*) override { return S_OK; }
    HRESULT Transform(IMediaSample* in, IMediaSample* out) override {
        BYTE *from = nullptr, *to = nullptr;
        in->GetPointer(&from);
        out->GetPointer(&to);
        const LONG n = in->GetActualDataLength();
        // The input buffer is sized independently of the output, so the length must be checked
        // before the copy.
        if (n > out->GetSize())
            return E_FAIL;
        memcpy(to, from, n);
        out->SetActualDataLength(n);
        return S_OK;
    }
};

std::wstring Wide(const std::string& text) {
    WCHAR wide[MAX_PATH];
    // The length of -1 converts the terminating null as well, which lstrlenW needs to find the
    // end.
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide, MAX_PATH);
    return std::wstring(wide, wide + lstrlenW(wide));
}

std::string WriteBytes(const char* name, const std::vector<BYTE>& bytes) {
    const std::string path = TempFile(name);
    // CREATE_ALWAYS replaces a file left by an earlier run, so no old bytes remain behind the new
    // ones.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return path;
}

// The module's reader, the copy filter and a sink in Wine's graph.
struct PullChain {
    CTestGraph graph;
    IBaseFilter* reader = CreateFilter(CLSID_SelvaneAsyncFileReader);
    CByteCopyFilter* copy = new CByteCopyFilter;
    CTestSink* sink = new CTestSink;

    PullChain() {
        // New filters start with a reference count of zero. These references keep both objects
        // alive for the tests, whatever the graph releases.
        copy->AddRef();
        sink->AddRef();
    }
    ~PullChain() {
        // Stopping comes first so that no data is still moving when the references are dropped.
        // The graph itself, a member, is destroyed after this body.
        graph.Stop();
        sink->Release();
        copy->Release();
        if (reader)
            reader->Release();
    }
    bool Build(const std::string& path, const AM_MEDIA_TYPE* type) {
        IFileSourceFilter* source = Query<IFileSourceFilter>(reader, IID_IFileSourceFilter);
        const bool loaded = source && source->Load(Wide(path).c_str(), type) == S_OK;
        if (source)
            source->Release();
        // Stops at the first step that fails. Filters must be in the graph before they are
        // connected, and the copy filter's input is connected before its output.
        return loaded && graph.Add(reader, L"reader") == S_OK && graph.Add(copy, L"copy") == S_OK &&
               graph.Add(sink, L"sink") == S_OK && graph.Connect(reader, copy) == S_OK &&
               graph.Connect(copy, sink) == S_OK;
    }
    // The caller must release the result; the pin reference is dropped here because the interface
    // holds its own.
    IMediaSeeking* Seeking() {
        IPin* out = FindPin(copy, PINDIR_OUTPUT);
        IMediaSeeking* seeking = Query<IMediaSeeking>(out, IID_IMediaSeeking);
        out->Release();
        return seeking;
    }
};

CMediaType DvType(DWORD geometry) {
    CMediaType type;
    type.InitMediaType();
    type.SetType(&MEDIATYPE_Interleaved);
    type.SetSubtype(&MEDIASUBTYPE_dvsd);
    type.SetFormatType(&FORMAT_DvInfo);
    // The DV format block: eight 32-bit words, the sixth the video control word.
    DWORD* info = reinterpret_cast<DWORD*>(type.AllocFormatBuffer(8 * sizeof(DWORD)));
    // The block is cleared first so that the geometry is the only field set.
    memset(info, 0, 8 * sizeof(DWORD));
    // The geometry goes into the bits from 16 up: 1 gives 0x00010000, which stands for 12 DIF
    // sequences, and 0 stands for 10.
    info[5] = geometry << 16;
    return type;
}

} // namespace

TEST(PullTransformFilter, PullsEveryByteFromTheReaderAndDeliversItDownstream) {
    std::vector<BYTE> bytes(50000);
    // Adding i / 256 keeps the pattern from repeating every 256 bytes: index 1 holds 13 and index
    // 257 holds 14, so a lost or swapped block shows.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = BYTE(i * 13 + i / 256);
    PullChain chain;
    ASSERT_TRUE(chain.Build(WriteBytes("qv_pull_bytes.bin", bytes), nullptr));
    IPin* in = nullptr;
    // The pin is found by its identifier, which must match exactly; a successful FindPin returns a
    // reference that has to be released.
    EXPECT_EQ(S_OK, chain.copy->FindPin(L"In", &in));
    in->Release();
    EXPECT_EQ(VFW_E_NOT_FOUND, chain.copy->FindPin(L"Input", &in));
    ASSERT_EQ(S_OK, chain.graph.Run());
    ASSERT_TRUE(chain.graph.WaitForCompletion(5000));
    std::vector<BYTE> received;
    // Samples are joined in order of arrival, so the test checks content and order, not where the
    // stream was cut.
    for (const CTestSink::Sample& s : chain.sink->Samples())
        received.insert(received.end(), s.data.begin(), s.data.end());
    EXPECT_EQ(bytes, received);
    // Not a DV stream: no time conversion.
    IMediaSeeking* seeking = chain.Seeking();
    LONGLONG duration = 0;
    EXPECT_EQ(E_FAIL, seeking->GetDuration(&duration));
    seeking->Release();
}

// The pull thread starts as the filter pauses and reads a short file at once:
// its first sample must not arrive before the filter counts as paused, or the
// sample is refused and the stream ends without an end of stream.
TEST(PullTransformFilter, AFilePulledTheMomentTheFilterPausesArrivesWholeEveryTime) {
    std::vector<BYTE> bytes(3000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = BYTE(i * 7);
    const std::string path = WriteBytes("qv_pull_short.bin", bytes);
    // The order of the threads varies from run to run, so a new chain is built each time and the
    // first failure reports its run number.
    for (int run = 0; run < 20; ++run) {
        PullChain chain;
        ASSERT_TRUE(chain.Build(path, nullptr));
        ASSERT_EQ(S_OK, chain.graph.Run());
        ASSERT_TRUE(chain.graph.WaitForCompletion(5000)) << "run " << run;
        std::vector<BYTE> received;
        for (const CTestSink::Sample& s : chain.sink->Samples())
            received.insert(received.end(), s.data.begin(), s.data.end());
        ASSERT_EQ(bytes, received) << "run " << run;
    }
}

// DV frames of 12 DIF sequences at 25 a second, or 10 at 29.97.
TEST(PullTransformFilter, DvSeekingConvertsBytesToTimesByTheFrameGeometry) {
    // A DIF sequence has 150 blocks of 80 bytes, so 12 make a frame of 144000 bytes and 10 make
    // 120000. Three frames last 3 / 25 s, or 1200000 units, and 3 / 29.97 s, or 1001001 units.
    const struct {
        DWORD geometry;
        size_t bytes;
        LONGLONG duration;
    } cases[] = {{1, 3 * 144000, 1200000}, {0, 3 * 120000, 1001001}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.geometry);
        PullChain chain;
        CMediaType dv = DvType(c.geometry);
        // The graph is never run here; a connected chain is enough for the seeking calls.
        ASSERT_TRUE(chain.Build(WriteBytes("qv_pull_dv.dv", std::vector<BYTE>(c.bytes, 0x1F)), &dv));
        IMediaSeeking* seeking = chain.Seeking();
        ASSERT_NE(nullptr, seeking);
        LONGLONG duration = 0, stop = 0;
        EXPECT_EQ(S_OK, seeking->GetDuration(&duration));
        EXPECT_NEAR(c.duration, duration, 1);
        // Before any seek the stop position is the end of the file, equal to the duration.
        EXPECT_EQ(S_OK, seeking->GetStopPosition(&stop));
        EXPECT_NEAR(c.duration, stop, 1);
        DWORD caps = 0;
        EXPECT_EQ(S_OK, seeking->GetCapabilities(&caps));
        EXPECT_EQ(63u, caps);
        // 63 covers the six lowest bits, so 0x40 is the first one not offered.
        DWORD ask = 0x40;
        EXPECT_EQ(S_FALSE, seeking->CheckCapabilities(&ask));
        EXPECT_EQ(E_INVALIDARG, seeking->SetTimeFormat(&TIME_FORMAT_FRAME));
        EXPECT_EQ(S_OK, seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME));
        EXPECT_EQ(E_INVALIDARG, seeking->SetRate(2.0));
        double rate = 0;
        EXPECT_EQ(S_OK, seeking->GetRate(&rate));
        EXPECT_EQ(1.0, rate);
        LONGLONG current = 0;
        EXPECT_EQ(E_INVALIDARG,
                  seeking->SetPositions(&current, AM_SEEKING_IncrementalPositioning, nullptr, 0));
        // The second half: the stop moves, the start goes back to a whole buffer.
        LONGLONG half = c.duration / 2;
        EXPECT_EQ(S_OK, seeking->SetPositions(&half, AM_SEEKING_AbsolutePositioning, nullptr,
                                              AM_SEEKING_NoPositioning));
        LONGLONG end = c.duration * 2 / 3;
        // The null current pointer is allowed because its flag asks for no positioning.
        EXPECT_EQ(S_OK, seeking->SetPositions(nullptr, AM_SEEKING_NoPositioning, &end,
                                              AM_SEEKING_AbsolutePositioning));
        EXPECT_EQ(S_OK, seeking->GetStopPosition(&stop));
        // One byte lasts about 2.8 units (1200000 / 432000), so a time turned into a byte position
        // and back may be slightly off. The targets are 800000 and 667334.
        EXPECT_NEAR(end, stop, 2);
        seeking->Release();
    }
}
