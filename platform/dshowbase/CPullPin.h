#pragma once

#include "platform/dshowbase/CAMThread.h"
#include "platform/dshowbase/CCritSec.h"

#include <strmif.h>

// Pulls a byte stream from an upstream IAsyncReader on a worker thread and
// hands each buffer to Receive. Positions are byte offsets times UNITS, as
// the reader's samples carry them. Synchronous mode reads with
// SyncReadAligned, asynchronous mode with Request and WaitForNext.
class CPullPin : public CAMThread {
public:
    CPullPin();
    virtual ~CPullPin();

    // Takes the reader of pUnk and agrees an allocator with it.
    HRESULT Connect(IUnknown* pUnk, IMemAllocator* pAlloc, BOOL bSync);
    HRESULT Disconnect();
    // Asks the reader for buffers: pProps, or one of 8 KB when null.
    virtual HRESULT DecideAllocator(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProps);
    // A new range; while active, the stream downstream is flushed first.
    HRESULT Seek(REFERENCE_TIME tStart, REFERENCE_TIME tStop);
    HRESULT Duration(REFERENCE_TIME* ptDuration);
    // Starts and stops pulling.
    HRESULT Active();
    HRESULT Inactive();

    static LONGLONG AlignDown(LONGLONG ll, LONG lAlign) { return lAlign > 1 ? ll - ll % lAlign : ll; }
    static LONGLONG AlignUp(LONGLONG ll, LONG lAlign) {
        return AlignDown(ll + (lAlign > 1 ? lAlign - 1 : 0), lAlign);
    }

    // The reader with one more reference, or null.
    IAsyncReader* GetReader();

    // What the owner does with the stream.
    virtual HRESULT Receive(IMediaSample* pSample) = 0;
    virtual HRESULT EndOfStream() = 0;
    virtual void OnError(HRESULT hr) = 0;
    virtual HRESULT BeginFlush() = 0;
    virtual HRESULT EndFlush() = 0;

protected:
    IMemAllocator* m_pAlloc;

private:
    enum ThreadMsg { TM_Pause, TM_Start, TM_Exit };

    DWORD ThreadProc() override;
    void Process();
    // Reads one buffer at pos; the sample is handed back with its data.
    HRESULT ReadBuffer(IMediaSample* pSample, LONGLONG pos, LONGLONG length);
    HRESULT StartThread();
    HRESULT PauseThread();
    HRESULT StopThread();

    CCritSec m_PullLock;     // one control call at a time; never taken by the worker
    CCritSec m_PositionLock; // the reader and the range
    IAsyncReader* m_pReader;
    REFERENCE_TIME m_tStart;
    REFERENCE_TIME m_tStop;
    REFERENCE_TIME m_tDuration;
    BOOL m_bSync;
};
