/*
 * Serves byte ranges of a file held in memory, either at once or through a queue. A queued request
 * goes from the work list to the worker thread, is copied under the stream's lock, and lands on
 * the done list, where a waiting caller collects and frees it. Synchronous reads build the same
 * request on the caller's stack and skip both lists. mRequestLock guards the lists, the
 * in-progress count and the flush flags. A flush is a pair of calls, and between them new requests
 * are refused.
 */
#include "commonfilters/writers/CAsyncIo.h"

#include <cstring>
#include <new>

#include <mmsystem.h>

CMemStream::CMemStream() : mData(nullptr), mLength(0), mPosition(0), mBytesPerMs(0xFFFFFFFF), mLoadTime(0) {}

CMemStream::~CMemStream() { delete[] mData; }

void CMemStream::Init(BYTE* data, LONGLONG length) {
    // Under the lock no Read can be copying from the old buffer while it is freed.
    CAutoLock lock(&mLock);
    delete[] mData;
    mData = data;
    mLength = length;
    mPosition = 0;
    mBytesPerMs = 0xFFFFFFFF;
    mLoadTime = timeGetTime();
}

HRESULT CMemStream::SetPointer(LONGLONG position) {
    // The end itself is a valid position: a read there yields 0 bytes. The lock is not taken here,
    // so the caller must hold it from this call to the end of Read, or another reader could move
    // the position in between.
    if (position < 0 || position > mLength)
        return S_FALSE;
    mPosition = position;
    return S_OK;
}

HRESULT CMemStream::Read(BYTE* buffer, DWORD count, DWORD* read) {
    CAutoLock lock(&mLock);
    // A read past the end is trimmed: with 100 bytes, position 90 and count 20, 10 are copied.
    if (mPosition + count > mLength)
        count = static_cast<DWORD>(mLength - mPosition);
    // Bytes become readable at the stream's rate after the load.
    const ULONGLONG due = (static_cast<ULONGLONG>(mPosition) + count) / mBytesPerMs;
    const DWORD elapsed = timeGetTime() - mLoadTime;
    // At the rate 0xFFFFFFFF the quotient is 0 until position plus count reaches 4294967295, so
    // smaller files never sleep here.
    if (due > elapsed)
        Sleep(static_cast<DWORD>(due - elapsed));
    if (count)
        memcpy(buffer, mData + mPosition, count);
    mPosition += count;
    *read = count;
    return S_OK;
}

LONGLONG CMemStream::Available() const {
    // Unthrottled, as every loaded file is: all of it is there at once.
    if (mBytesPerMs == 0xFFFFFFFF)
        return mLength;
    // Widened before multiplying, so the product cannot wrap at 32 bits. At 1000 bytes per ms, 3
    // ms after loading 3000 bytes count as available, capped at the length.
    const ULONGLONG bytes = static_cast<ULONGLONG>(timeGetTime() - mLoadTime) * mBytesPerMs;
    return bytes < static_cast<ULONGLONG>(mLength) ? static_cast<LONGLONG>(bytes) : mLength;
}

HRESULT CAsyncRequest::Complete() {
    // Seek and read form one step under this lock. Read takes it again, which a critical section
    // allows on the same thread.
    CAutoLock lock(stream->Lock());
    HRESULT hr = stream->SetPointer(start);
    // SetPointer refuses with S_FALSE, which is a success code, so it is turned into a real
    // failure.
    if (hr != S_OK)
        return FAILED(hr) ? hr : E_FAIL;
    DWORD read = 0;
    hr = stream->Read(buffer, static_cast<DWORD>(length), &read);
    if (hr == OLE_S_FIRST) {
        if (context)
            static_cast<IMediaSample*>(context)->SetDiscontinuity(TRUE);
        hr = S_OK;
    }
    if (FAILED(hr))
        return hr;
    actual = static_cast<LONG>(read);
    return actual < length ? S_FALSE : S_OK;
}

CAsyncIo::CAsyncIo(CMemStream* stream)
    : mStream(stream), mWorkEvent(TRUE), mDoneEvent(TRUE), mAllDoneEvent(TRUE), mExitEvent(TRUE),
      mInProgress(0), mFlushing(false), mWaitingForFlush(false), mThread(nullptr) {}

CAsyncIo::~CAsyncIo() {
    // The order matters: the flush empties the work list and waits for a running request, then the
    // thread is joined, and after that nobody else adds to the done list.
    BeginFlush();
    CloseThread();
    for (CAsyncRequest* r : mDoneList)
        delete r;
    mDoneList.clear();
}

HRESULT CAsyncIo::Request(LONGLONG start, LONG length, bool aligned, BYTE* buffer, void* context,
                          DWORD_PTR user) {
    if (aligned &&
        (!IsAligned(start) || !IsAligned(length) || !IsAligned(reinterpret_cast<LONG_PTR>(buffer))))
        return VFW_E_BADALIGN;
    // The result starts as VFW_E_TIMEOUT with 0 bytes, and that is what the collector sees for a
    // request a flush hands back unread.
    CAsyncRequest* request = new (std::nothrow)
        CAsyncRequest{this, mStream, start, length, aligned, buffer, context, user, VFW_E_TIMEOUT, 0};
    if (!request)
        return E_OUTOFMEMORY;
    HRESULT hr = PutWorkItem(request);
    if (FAILED(hr))
        delete request;
    return hr;
}

HRESULT CAsyncIo::PutWorkItem(CAsyncRequest* request) {
    CAutoLock lock(&mRequestLock);
    if (mFlushing)
        return VFW_E_WRONG_STATE;
    mWorkList.push_back(request);
    mWorkEvent.Set();
    return StartThread();
}

CAsyncRequest* CAsyncIo::GetDoneItem() {
    CAutoLock lock(&mRequestLock);
    CAsyncRequest* request = nullptr;
    if (!mDoneList.empty()) {
        request = mDoneList.front();
        mDoneList.pop_front();
    }
    // While flushing the event stays set, so that waiters keep returning.
    if (mDoneList.empty() && !mFlushing)
        mDoneEvent.Reset();
    return request;
}

// Takes no lock itself: both callers already hold mRequestLock.
void CAsyncIo::PutDoneItem(CAsyncRequest* request) {
    mDoneList.push_back(request);
    mDoneEvent.Set();
}

HRESULT CAsyncIo::FinishWait(CAsyncRequest* request, void** context, DWORD_PTR* user, LONG* actual) {
    HRESULT hr = request->result;
    // A short read is fine only when it stopped at the end of the stream. With size 1000, a read
    // of 200 from 900 gets 100 bytes, and 900 + 100 = 1000 gives S_OK.
    if (hr == S_FALSE)
        hr = request->start + request->actual == mStream->Size() ? S_OK : E_FAIL;
    *context = request->context;
    *user = request->user;
    if (actual)
        *actual = request->actual;
    delete request;
    return hr;
}

HRESULT CAsyncIo::WaitForNext(DWORD timeout, void** context, DWORD_PTR* user, LONG* actual) {
    *context = nullptr;
    *user = 0;
    const DWORD started = GetTickCount();
    for (;;) {
        DWORD left = timeout;
        if (timeout != INFINITE) {
            // The timeout covers the whole call, not one pass: of 100 ms with 30 spent, 70 are
            // left.
            const DWORD spent = GetTickCount() - started;
            left = spent >= timeout ? 0 : timeout - spent;
        }
        if (!mDoneEvent.Wait(left))
            return VFW_E_TIMEOUT;
        CAsyncRequest* request = GetDoneItem();
        if (request)
            return FinishWait(request, context, user, actual);
        // No item means that another waiter took it or that a flush set the event. Only the flush
        // ends the call; otherwise it waits again for the time left.
        CAutoLock lock(&mRequestLock);
        if (mFlushing)
            return VFW_E_WRONG_STATE;
    }
}

HRESULT CAsyncIo::SyncReadAligned(LONGLONG start, LONG length, BYTE* buffer, LONG* actual, void* context) {
    if (!IsAligned(start) || !IsAligned(length) || !IsAligned(reinterpret_cast<LONG_PTR>(buffer)))
        return VFW_E_BADALIGN;
    CAsyncRequest request{this, mStream, start, length, true, buffer, context, 0, VFW_E_TIMEOUT, 0};
    // Runs on the caller's thread, and a short read comes back as S_FALSE, not translated as
    // FinishWait does.
    HRESULT hr = request.Complete();
    if (actual)
        *actual = request.actual;
    return hr;
}

HRESULT CAsyncIo::SyncRead(LONGLONG start, LONG length, BYTE* buffer) {
    if (IsAligned(start) && IsAligned(length) && IsAligned(reinterpret_cast<LONG_PTR>(buffer)))
        return SyncReadAligned(start, length, buffer, nullptr, nullptr);
    CAsyncRequest request{this, mStream, start, length, false, buffer, nullptr, 0, VFW_E_TIMEOUT, 0};
    return request.Complete();
}

HRESULT CAsyncIo::Length(LONGLONG* total, LONGLONG* available) {
    *total = mStream->Size();
    *available = mStream->Available();
    return S_OK;
}

HRESULT CAsyncIo::BeginFlush() {
    {
        CAutoLock lock(&mRequestLock);
        mFlushing = true;
        while (!mWorkList.empty()) {
            PutDoneItem(mWorkList.front());
            mWorkList.pop_front();
        }
        mWorkEvent.Reset();
        // A request being read has already left the work list, so it has to be waited for. The
        // event is reset under the lock, before the worker can finish and set it.
        if (mInProgress > 0) {
            mWaitingForFlush = true;
            mAllDoneEvent.Reset();
        }
    }
    if (mWaitingForFlush) {
        // Waited for without mRequestLock, which the worker needs to deliver its item.
        mAllDoneEvent.Wait();
        CAutoLock lock(&mRequestLock);
        mWaitingForFlush = false;
    }
    // Wakes waiters even when nothing was handed back, so that they can leave with
    // VFW_E_WRONG_STATE.
    mDoneEvent.Set();
    return S_OK;
}

HRESULT CAsyncIo::EndFlush() {
    CAutoLock lock(&mRequestLock);
    mFlushing = false;
    // From here on the event again tells whether the done list holds something.
    if (!mDoneList.empty())
        mDoneEvent.Set();
    else
        mDoneEvent.Reset();
    return S_OK;
}

HRESULT CAsyncIo::StartThread() {
    // The thread is created on first need. PutWorkItem calls this under mRequestLock, so two
    // requests cannot each create one.
    if (mThread)
        return S_OK;
    mExitEvent.Reset();
    DWORD id = 0;
    mThread = CreateThread(nullptr, 0, InitialThreadProc, this, 0, &id);
    return mThread ? S_OK : HRESULT_FROM_WIN32(GetLastError());
}

void CAsyncIo::CloseThread() {
    if (!mThread)
        return;
    mExitEvent.Set();
    WaitForSingleObject(mThread, INFINITE);
    CloseHandle(mThread);
    mThread = nullptr;
}

DWORD WINAPI CAsyncIo::InitialThreadProc(LPVOID self) { return static_cast<CAsyncIo*>(self)->ThreadProc(); }

DWORD CAsyncIo::ThreadProc() {
    HANDLE events[2] = {mExitEvent, mWorkEvent};
    for (;;) {
        // If both events are set, the lower index is reported, so exit wins over work. It is
        // looked at only between runs of ProcessRequests, which first drains the list.
        if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
            return 0;
        ProcessRequests();
    }
}

void CAsyncIo::ProcessRequests() {
    for (;;) {
        CAsyncRequest* request;
        {
            CAutoLock lock(&mRequestLock);
            if (mWorkList.empty()) {
                // Reset under the lock that PutWorkItem holds while setting it, so a request added
                // just after the check keeps its signal.
                mWorkEvent.Reset();
                return;
            }
            request = mWorkList.front();
            mWorkList.pop_front();
            ++mInProgress;
        }
        // Read without mRequestLock, so callers can queue and collect meanwhile; mInProgress tells
        // a flush about it.
        request->result = request->Complete();
        CAutoLock lock(&mRequestLock);
        PutDoneItem(request);
        if (--mInProgress == 0 && mWaitingForFlush)
            mAllDoneEvent.Set();
    }
}
