/*
 * Takes CMemAllocator through its life: properties are set, buffers are committed, handed out,
 * returned and decommitted. AllocatorFixture holds one reference that keeps the allocator alive
 * for the test, and Configure wraps SetProperties so that a test can name just count and size. The
 * order of calls matters, because new properties are refused while the allocator is committed and
 * also after Decommit while buffers are still out. One test blocks a second thread in GetBuffer
 * and reads the result from its exit code.
 */
#include "platform/gtest/WineGTest.h"

#include "platform/dshowbase/CBaseAllocator.h"
#include "platform/dshowbase/CMediaType.h"

#include <cstdlib>
#include <uuids.h>
#include <vfwmsgs.h>

namespace {
// An allocator with one reference held by the test.
struct AllocatorFixture : ::testing::Test {
    CMemAllocator* alloc;
    void SetUp() override {
        HRESULT hr = S_OK;
        alloc = new CMemAllocator(TEXT("test"), NULL, &hr);
        alloc->AddRef();
    }
    void TearDown() override { alloc->Release(); }
    HRESULT Configure(LONG count, LONG size, LONG align = 1, LONG prefix = 0) {
        ALLOCATOR_PROPERTIES req = {count, size, align, prefix}, actual;
        return alloc->SetProperties(&req, &actual);
    }
};

// Thread body: the HRESULT of a blocking GetBuffer becomes the exit code, and a sample that was
// obtained goes straight back, so the waiter leaves nothing outstanding.
DWORD WINAPI WaitForBuffer(LPVOID param) {
    IMemAllocator* alloc = (IMemAllocator*)param;
    IMediaSample* sample = NULL;
    HRESULT hr = alloc->GetBuffer(&sample, NULL, NULL, 0);
    if (sample != NULL)
        sample->Release();
    return (DWORD)hr;
}
} // namespace

TEST_F(AllocatorFixture, PropertiesAreCheckedAndAligned) {
    // Prefix plus size is rounded up to the alignment, and the reported size is what remains after
    // the prefix: 100 at 16 gives 112, while 4 + 100 = 104 rounds to 112 and leaves 108. An
    // alignment of 0 or 3 is refused.
    const struct {
        LONG count, size, align, prefix;
        HRESULT hr;
        LONG actualSize;
    } cases[] = {
        {2, 100, 1, 0, S_OK, 100},         {2, 100, 16, 0, S_OK, 112},
        {2, 100, 16, 4, S_OK, 108},        {2, 100, 0, 0, VFW_E_BADALIGN, 0},
        {2, 100, 3, 0, VFW_E_BADALIGN, 0}, {-1, 100, 1, 0, E_INVALIDARG, 0},
    };
    for (const auto& c : cases) {
        ALLOCATOR_PROPERTIES req = {c.count, c.size, c.align, c.prefix}, actual = {};
        EXPECT_EQ(c.hr, alloc->SetProperties(&req, &actual)) << c.size << "/" << c.align;
        if (c.hr == S_OK) {
            EXPECT_EQ(c.actualSize, actual.cbBuffer);
        }
    }
}

TEST_F(AllocatorFixture, BuffersOnlyWhileCommitted) {
    IMediaSample* sample = NULL;
    EXPECT_EQ(VFW_E_SIZENOTSET, alloc->Commit());
    ASSERT_EQ(S_OK, Configure(2, 64, 16, 8));
    EXPECT_EQ(VFW_E_NOT_COMMITTED, alloc->GetBuffer(&sample, NULL, NULL, 0));
    ASSERT_EQ(S_OK, alloc->Commit());
    EXPECT_EQ(VFW_E_ALREADY_COMMITTED, Configure(4, 64));

    IMediaSample *a = NULL, *b = NULL;
    ASSERT_EQ(S_OK, alloc->GetBuffer(&a, NULL, NULL, 0));
    ASSERT_EQ(S_OK, alloc->GetBuffer(&b, NULL, NULL, 0));
    // Both buffers are out, so without AM_GBF_NOWAIT this call would block the test for good.
    EXPECT_EQ(VFW_E_TIMEOUT, alloc->GetBuffer(&sample, NULL, NULL, AM_GBF_NOWAIT));
    BYTE *pa, *pb;
    a->GetPointer(&pa);
    b->GetPointer(&pb);
    // The prefix starts on the alignment; the buffer fills the padding.
    EXPECT_EQ(0u, ((DWORD_PTR)pa - 8) % 16);
    // 8 + 64 = 72 rounds up to 80 bytes per buffer; less the prefix of 8, 72 are usable. The two
    // buffers lie next to each other, hence the distance of 80 below.
    EXPECT_EQ(72, a->GetSize());
    EXPECT_EQ(80, abs((int)(pa - pb)));

    // Decommit with buffers out: they come home and are freed, and no new
    // properties are taken until then.
    EXPECT_EQ(S_OK, alloc->Decommit());
    EXPECT_EQ(VFW_E_BUFFERS_OUTSTANDING, Configure(4, 64));
    EXPECT_EQ(2, alloc->GetOutstanding());
    a->Release();
    b->Release();
    EXPECT_EQ(0, alloc->GetOutstanding());
    EXPECT_EQ(S_OK, Configure(4, 64));
}

TEST_F(AllocatorFixture, AWaitingThreadWakesWhenABufferComesHomeOrOnDecommit) {
    const struct {
        bool decommit;
        HRESULT result;
    } cases[] = {{false, S_OK}, {true, VFW_E_NOT_COMMITTED}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decommit ? "decommit" : "release");
        ASSERT_EQ(S_OK, Configure(1, 16));
        ASSERT_EQ(S_OK, alloc->Commit());
        IMediaSample* held = NULL;
        ASSERT_EQ(S_OK, alloc->GetBuffer(&held, NULL, NULL, 0));
        // The cast comes before the conversion to void*, because the thread casts back to
        // IMemAllocator* and a pointer to the whole class need not have the same value.
        HANDLE thread = CreateThread(NULL, 0, WaitForBuffer, static_cast<IMemAllocator*>(alloc), 0, NULL);
        // Still running after 100 ms means that the thread is blocked on the single buffer, which
        // this test holds.
        EXPECT_EQ((DWORD)WAIT_TIMEOUT, WaitForSingleObject(thread, 100));
        if (c.decommit)
            alloc->Decommit();
        else
            held->Release();
        ASSERT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(thread, 5000));
        // Starts as neither expected result, so a failed GetExitCodeThread cannot pass for S_OK.
        DWORD code = 1;
        GetExitCodeThread(thread, &code);
        EXPECT_EQ((DWORD)c.result, code);
        CloseHandle(thread);
        // In the decommit case the buffer is still out here; it must come home before the next
        // round can set properties.
        if (c.decommit)
            held->Release();
        alloc->Decommit();
        EXPECT_EQ(0, alloc->GetOutstanding());
    }
}

TEST_F(AllocatorFixture, SampleForgetsItsUseOnRelease) {
    ASSERT_EQ(S_OK, Configure(1, 32));
    ASSERT_EQ(S_OK, alloc->Commit());
    IMediaSample* s = NULL;
    ASSERT_EQ(S_OK, alloc->GetBuffer(&s, NULL, NULL, 0));
    REFERENCE_TIME start = 10, stop = 20;
    EXPECT_EQ(VFW_E_SAMPLE_TIME_NOT_SET, s->GetTime(&start, &stop));
    start = 10;
    s->SetTime(&start, NULL);
    EXPECT_EQ(VFW_S_NO_STOP_TIME, s->GetTime(&start, &stop));
    // With no stop time set, the stop is reported as start + 1.
    EXPECT_EQ(11, stop);
    stop = 20;
    s->SetTime(&start, &stop);
    s->SetSyncPoint(TRUE);
    s->SetDiscontinuity(TRUE);
    EXPECT_EQ(VFW_E_BUFFER_OVERFLOW, s->SetActualDataLength(33));
    EXPECT_EQ(S_OK, s->SetActualDataLength(5));
    AM_MEDIA_TYPE mt = {};
    mt.majortype = MEDIATYPE_Video;
    EXPECT_EQ(S_OK, s->SetMediaType(&mt));
    AM_MEDIA_TYPE* got = NULL;
    ASSERT_EQ(S_OK, s->GetMediaType(&got));
    EXPECT_TRUE(IsEqualGUID(MEDIATYPE_Video, got->majortype));
    DeleteMediaType(got);
    s->Release();

    // The allocator has one buffer, so this is the same sample again, and anything left over from
    // its first use would show.
    ASSERT_EQ(S_OK, alloc->GetBuffer(&s, NULL, NULL, 0));
    EXPECT_EQ(VFW_E_SAMPLE_TIME_NOT_SET, s->GetTime(&start, &stop));
    EXPECT_EQ(S_FALSE, s->IsSyncPoint());
    EXPECT_EQ(S_FALSE, s->IsDiscontinuity());
    EXPECT_EQ(S_FALSE, s->GetMediaType(&got));
    EXPECT_EQ(nullptr, got);
    s->Release();
}
