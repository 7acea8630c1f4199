/*
 * Drives the asynchronous file reader through its COM interfaces, first by itself and then inside
 * a graph. ReaderFixture writes a file of known bytes, loads it and hands out samples whose times
 * name byte ranges; the range and flush tests queue these with Request and collect them with
 * WaitForNext. The flush test depends on its order: begin, collect what was pending, end, then
 * read again. The last test lets Wine's splitter do the pulling and counts the frames that reach a
 * sink.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/video/tests/TestGraph.h"
#include "commonfilters/writers/tests/ShellProbe.h"
#include "contracts/FilterInterfaces.h"

#include <uuids.h>
#include <vfwmsgs.h>

#include <vector>

namespace {

// Wine's GStreamer-based splitter, which pulls from an IAsyncReader.
const GUID kWineSplitter = {0xF9D8D64E, 0xA144, 0x47DC, {0x8E, 0xE0, 0xF5, 0x34, 0x98, 0x37, 0x2C, 0x29}};

bool AcceptVideo(const AM_MEDIA_TYPE& type) { return type.majortype == MEDIATYPE_Video; }

std::wstring Wide(const std::string& text) {
    // The text must fit MAX_PATH characters with its terminator. The length comes from lstrlenW
    // and the string is built from a range, so the C++ library doesn't have to find the end
    // itself.
    WCHAR wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide, MAX_PATH);
    return std::wstring(wide, wide + lstrlenW(wide));
}

// A reader loaded with a small file of known bytes, its pin's IAsyncReader
// and an allocator of samples to read into.
struct ReaderFixture {
    IBaseFilter* filter = nullptr;
    IPin* pin = nullptr;
    IAsyncReader* reader = nullptr;
    IMemAllocator* allocator = nullptr;
    std::vector<BYTE> bytes;

    explicit ReaderFixture(size_t size) {
        const std::string path = TempFile("qv_async_reader.bin");
        bytes.resize(size);
        // The step of 7 shares no factor with 256, so values repeat only after 256 bytes and a
        // read from the wrong offset shows up. Byte 0 is 3, and byte 100 is 703 mod 256 = 191.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<BYTE>(i * 7 + 3);
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(size), &written, nullptr);
        CloseHandle(file);
        filter = CreateFilter(CLSID_SelvaneAsyncFileReader);
        IFileSourceFilter* source = Query<IFileSourceFilter>(filter, IID_IFileSourceFilter);
        source->Load(Wide(path).c_str(), nullptr);
        source->Release();
        pin = FindPin(filter, PINDIR_OUTPUT);
        reader = Query<IAsyncReader>(pin, IID_IAsyncReader);
        // Eight buffers of 100 bytes, unaligned and without a prefix. GetBuffer waits when none is
        // free, so a test that holds on to more samples than the allocator has would hang in
        // Sample.
        ALLOCATOR_PROPERTIES want = {8, 100, 1, 0};
        reader->RequestAllocator(nullptr, &want, &allocator);
        allocator->Commit();
    }
    ~ReaderFixture() {
        allocator->Decommit();
        allocator->Release();
        reader->Release();
        pin->Release();
        filter->Release();
    }
    // IAsyncReader takes byte positions as media times, at 10,000,000 units a byte: Sample(100,
    // 200) is stamped 1,000,000,000 to 2,000,000,000. The caller owns the reference it gets; after
    // a Request, the tests release the sample that WaitForNext hands back.
    IMediaSample* Sample(LONGLONG start, LONGLONG stop) {
        IMediaSample* sample = nullptr;
        allocator->GetBuffer(&sample, nullptr, nullptr, 0);
        REFERENCE_TIME s = start * 10000000, e = stop * 10000000;
        sample->SetTime(&s, &e);
        return sample;
    }
    std::vector<BYTE> Data(IMediaSample* sample) {
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        return std::vector<BYTE>(data, data + sample->GetActualDataLength());
    }
};

} // namespace

TEST(AsyncFileReader, LoadsAFileWholeAndRefusesAMissingOne) {
    IBaseFilter* filter = CreateFilter(CLSID_SelvaneAsyncFileReader);
    ASSERT_NE(nullptr, filter);
    IFileSourceFilter* source = Query<IFileSourceFilter>(filter, IID_IFileSourceFilter);
    ASSERT_NE(nullptr, source);
    EXPECT_EQ(E_POINTER, source->Load(nullptr, nullptr));
    EXPECT_EQ(E_FAIL, source->Load(L"Z:\\nonexistent\\qv_missing.avi", nullptr));
    IPin* pin = FindPin(filter, PINDIR_OUTPUT);
    EXPECT_EQ("Output", PinName(pin));
    IEnumMediaTypes* types = nullptr;
    ASSERT_EQ(S_OK, pin->EnumMediaTypes(&types));
    AM_MEDIA_TYPE* type = nullptr;
    EXPECT_NE(S_OK, types->Next(1, &type, nullptr)); // no type without a file
    types->Release();
    // Starts as a non-null value so that the null check below proves GetCurFile wrote to it.
    LPOLESTR name = reinterpret_cast<LPOLESTR>(1);
    EXPECT_EQ(S_OK, source->GetCurFile(&name, nullptr));
    EXPECT_EQ(nullptr, name);
    pin->Release();
    source->Release();
    filter->Release();
}

TEST(AsyncFileReader, ReadsRangesAndCutsThemAtTheEnd) {
    ReaderFixture f(250);
    LONGLONG total = 0, available = 0;
    EXPECT_EQ(S_OK, f.reader->Length(&total, &available));
    EXPECT_EQ(250, total);
    EXPECT_EQ(250, available);

    // Two ranges inside the file of 250 bytes, one that runs 50 bytes past its end, and one that
    // stops exactly on it.
    const struct { LONGLONG start, stop; } ranges[] = {{0, 100}, {100, 200}, {200, 300}, {240, 250}};
    for (const auto& r : ranges) {
        IMediaSample* sample = f.Sample(r.start, r.stop);
        // The start doubles as the user value, which lets the loop below check that requests come
        // back in the order they were made.
        ASSERT_EQ(S_OK, f.reader->Request(sample, static_cast<DWORD_PTR>(r.start)));
    }
    for (const auto& r : ranges) {
        IMediaSample* done = nullptr;
        DWORD_PTR user = 0;
        ASSERT_EQ(S_OK, f.reader->WaitForNext(1000, &done, &user));
        EXPECT_EQ(static_cast<DWORD_PTR>(r.start), user);
        // For the range 200 to 300 the stop becomes 250: 50 bytes of data and a stop time of
        // 2,500,000,000.
        const LONGLONG stop = r.stop < 250 ? r.stop : 250;
        EXPECT_EQ(std::vector<BYTE>(f.bytes.begin() + r.start, f.bytes.begin() + stop), f.Data(done));
        REFERENCE_TIME s = 0, e = 0;
        done->GetTime(&s, &e);
        EXPECT_EQ(stop * 10000000, e); // the stop is rewritten at the end of the file
        done->Release();
    }
    // Nothing left to wait for.
    IMediaSample* none = nullptr;
    DWORD_PTR user = 0;
    EXPECT_EQ(VFW_E_TIMEOUT, f.reader->WaitForNext(50, &none, &user));
    EXPECT_EQ(nullptr, none);

    BYTE buffer[20] = {};
    // SyncRead takes plain byte positions, not scaled times. From 240 only 10 of the 20 bytes
    // exist, and the short read is told by S_FALSE.
    EXPECT_EQ(S_OK, f.reader->SyncRead(13, 20, buffer));
    EXPECT_EQ(0, memcmp(buffer, &f.bytes[13], 20));
    EXPECT_EQ(S_FALSE, f.reader->SyncRead(240, 20, buffer));
    // These 110 bytes are cut to 100 by the end of the file at 250, which is also what the buffer
    // holds.
    IMediaSample* sample = f.Sample(150, 260);
    // A range longer than the sample's buffer of 100 bytes fills the buffer only.
    IMediaSample* wide = f.Sample(0, 200);
    ASSERT_EQ(S_OK, f.reader->SyncReadAligned(wide));
    EXPECT_EQ(std::vector<BYTE>(f.bytes.begin(), f.bytes.begin() + 100), f.Data(wide));
    wide->Release();
    EXPECT_EQ(S_OK, f.reader->SyncReadAligned(sample));
    EXPECT_EQ(100, sample->GetActualDataLength());
    sample->Release();
}

TEST(AsyncFileReader, FlushReturnsEveryRequestAndRefusesNewOnes) {
    ReaderFixture f(1000);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(S_OK, f.reader->Request(f.Sample(i * 100, i * 100 + 100), i));
    ASSERT_EQ(S_OK, f.reader->BeginFlush());
    // Five of the allocator's eight buffers are out with the reader, so this one is still to be
    // had.
    IMediaSample* late = f.Sample(0, 100);
    EXPECT_EQ(VFW_E_WRONG_STATE, f.reader->Request(late, 9));
    late->Release();
    // Marked by user value and not compared in sequence, because a flush may hand requests back in
    // another order than they were made.
    std::vector<bool> returned(5, false);
    for (int i = 0; i < 5; ++i) {
        IMediaSample* done = nullptr;
        // Lies outside 0 to 4, so a call that leaves the user value unset fails the range check
        // below.
        DWORD_PTR user = 99;
        HRESULT hr = f.reader->WaitForNext(1000, &done, &user);
        // Completed before the flush, or handed back unread.
        EXPECT_TRUE(hr == S_OK || hr == VFW_E_TIMEOUT) << std::hex << hr;
        ASSERT_NE(nullptr, done);
        ASSERT_LT(user, 5u);
        returned[user] = true;
        done->Release();
    }
    EXPECT_EQ(std::vector<bool>(5, true), returned);
    IMediaSample* none = nullptr;
    DWORD_PTR user = 0;
    // With all five collected, a wait during the flush fails as a wrong state; after EndFlush the
    // same empty queue is an ordinary timeout.
    EXPECT_EQ(VFW_E_WRONG_STATE, f.reader->WaitForNext(1000, &none, &user));
    ASSERT_EQ(S_OK, f.reader->EndFlush());
    EXPECT_EQ(VFW_E_TIMEOUT, f.reader->WaitForNext(20, &none, &user));
    IMediaSample* again = f.Sample(0, 10);
    EXPECT_EQ(S_OK, f.reader->Request(again, 7));
    IMediaSample* done = nullptr;
    EXPECT_EQ(S_OK, f.reader->WaitForNext(1000, &done, &user));
    EXPECT_EQ(7u, user);
    done->Release();
}

// The reader in front of Wine's splitter: a real clip is parsed and decoded.
TEST(AsyncFileReader, ServesWinesSplitterForAClipThatDecodes) {
    const std::string clip = TempFile("qv_async_clip.mp4");
    ASSERT_TRUE(ShellProbe::MakeClip(
        "-f lavfi -i testsrc=size=160x120:rate=25 -t 1 -c:v libx264 -pix_fmt yuv420p", clip));
    CTestGraph graph;
    IBaseFilter* reader = CreateFilter(CLSID_SelvaneAsyncFileReader);
    ASSERT_NE(nullptr, reader);
    IFileSourceFilter* source = Query<IFileSourceFilter>(reader, IID_IFileSourceFilter);
    ASSERT_EQ(S_OK, source->Load(Wide(clip).c_str(), nullptr));
    source->Release();
    IBaseFilter* splitter = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(kWineSplitter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     reinterpret_cast<void**>(&splitter)));
    CTestSink* sink = new CTestSink(AcceptVideo);
    sink->AddRef();
    ASSERT_EQ(S_OK, graph.Add(reader, L"reader"));
    ASSERT_EQ(S_OK, graph.Add(splitter, L"splitter"));
    ASSERT_EQ(S_OK, graph.Add(sink, L"sink"));
    ASSERT_EQ(S_OK, graph.Connect(reader, splitter));
    // Looked up after the reader is connected, since the splitter makes its output pins from what
    // it finds in the file.
    IPin* video = FindPin(splitter, PINDIR_OUTPUT);
    ASSERT_NE(nullptr, video);
    IPin* in = FindPin(sink, PINDIR_INPUT);
    // The graph may put further filters, such as a decoder, between these two pins, so any success
    // code will do.
    ASSERT_TRUE(SUCCEEDED(graph.Graph()->Connect(video, in)));
    video->Release();
    in->Release();
    ASSERT_EQ(S_OK, graph.Run());
    EXPECT_TRUE(graph.WaitForCompletion(10000));
    graph.Stop();
    std::vector<CTestSink::Sample> frames = sink->Samples();
    // One second at 25 frames a second.
    EXPECT_EQ(25u, frames.size());
    WORD width = 0, height = 0;
    CMediaType connected = sink->ConnectionType();
    auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(connected.Format());
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(160, info->bmiHeader.biWidth);
    (void)width;
    (void)height;
    sink->Release();
    splitter->Release();
    reader->Release();
}
