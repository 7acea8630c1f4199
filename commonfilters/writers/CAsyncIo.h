#pragma once

#include "platform/dshowbase/CAMEvent.h"
#include "platform/dshowbase/CCritSec.h"
#include "platform/dshowbase/DShowBase.h"

#include <deque>

// A whole file held in memory, read as a stream. Reads never wait: the
// rate is as high as it goes.
class CMemStream {
public:
    CMemStream();
    ~CMemStream();
    CMemStream(const CMemStream&) = delete;
    CMemStream& operator=(const CMemStream&) = delete;

    // Takes the bytes (allocated with new[]).
    void Init(BYTE* data, LONGLONG length);
    HRESULT SetPointer(LONGLONG position);
    HRESULT Read(BYTE* buffer, DWORD count, DWORD* read);
    LONGLONG Size() const { return mLength; }
    LONGLONG Available() const;
    LONG Alignment() const { return 1; }
    CCritSec* Lock() { return &mLock; }
    bool HasData() const { return mData != nullptr; }

private:
    BYTE* mData;
    LONGLONG mLength;
    LONGLONG mPosition;
    DWORD mBytesPerMs;
    DWORD mLoadTime;
    CCritSec mLock;
};

class CAsyncIo;

// One read: where, how much, into what, and for whom.
struct CAsyncRequest {
    CAsyncIo* io;
    CMemStream* stream;
    LONGLONG start;
    LONG length;
    bool aligned;
    BYTE* buffer;
    void* context;
    DWORD_PTR user;
    HRESULT result;
    LONG actual;

    // Reads under the stream's lock: S_FALSE for fewer bytes than asked.
    HRESULT Complete();
};

// Requests queued by the caller, completed by one worker thread and
// collected by WaitForNext; flushing hands every waiting request back.
class CAsyncIo {
public:
    explicit CAsyncIo(CMemStream* stream);
    ~CAsyncIo();
    CAsyncIo(const CAsyncIo&) = delete;
    CAsyncIo& operator=(const CAsyncIo&) = delete;

    HRESULT Request(LONGLONG start, LONG length, bool aligned, BYTE* buffer, void* context, DWORD_PTR user);
    HRESULT WaitForNext(DWORD timeout, void** context, DWORD_PTR* user, LONG* actual);
    HRESULT SyncReadAligned(LONGLONG start, LONG length, BYTE* buffer, LONG* actual, void* context);
    HRESULT SyncRead(LONGLONG start, LONG length, BYTE* buffer);
    HRESULT Length(LONGLONG* total, LONGLONG* available);
    LONG Alignment() const { return mStream->Alignment(); }
    bool IsAligned(LONGLONG value) const { return value % Alignment() == 0; }

    HRESULT BeginFlush();
    HRESULT EndFlush();
    HRESULT StartThread();
    void CloseThread();

private:
    static DWORD WINAPI InitialThreadProc(LPVOID self);
    DWORD ThreadProc();
    HRESULT PutWorkItem(CAsyncRequest* request);
    CAsyncRequest* GetDoneItem();
    void PutDoneItem(CAsyncRequest* request);
    void ProcessRequests();
    HRESULT FinishWait(CAsyncRequest* request, void** context, DWORD_PTR* user, LONG* actual);

    CMemStream* const mStream;
    CCritSec mRequestLock;
    std::deque<CAsyncRequest*> mWorkList;
    std::deque<CAsyncRequest*> mDoneList;
    CAMEvent mWorkEvent;
    CAMEvent mDoneEvent;
    CAMEvent mAllDoneEvent;
    CAMEvent mExitEvent;
    LONG mInProgress;
    bool mFlushing;
    bool mWaitingForFlush;
    HANDLE mThread;
};
