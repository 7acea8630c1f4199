/*
 * Pulls a byte range from an IAsyncReader on a worker thread and pushes it downstream as samples.
 * Connect gets the reader and an allocator, Active starts the thread, Process reads and delivers
 * up to the stop position, and Inactive or Disconnect ends the thread. Positions are byte offsets
 * multiplied by UNITS, so they can travel as reference times. m_PullLock puts the control calls in
 * order, while m_PositionLock guards the range, the duration and changes of the reader pointer.
 */
#include "platform/dshowbase/CPullPin.h"

#include "platform/dshowbase/CRefTime.h"
#include "platform/dshowbase/DbgLog.h"

#include <vfwmsgs.h>

CPullPin::CPullPin()
    : m_pAlloc(NULL), m_pReader(NULL), m_tStart(0), m_tStop(0), m_tDuration(0), m_bSync(FALSE) {}

CPullPin::~CPullPin() { Disconnect(); }

HRESULT CPullPin::Connect(IUnknown* pUnk, IMemAllocator* pAlloc, BOOL bSync) {
    CheckPointer(pUnk, E_POINTER);
    CAutoLock lock(&m_PullLock);
    if (m_pReader != NULL)
        return VFW_E_ALREADY_CONNECTED;
    IAsyncReader* pReader = NULL;
    HRESULT hr = pUnk->QueryInterface(IID_IAsyncReader, (void**)&pReader);
    if (FAILED(hr))
        return hr;
    {
        CAutoLock positionLock(&m_PositionLock);
        m_pReader = pReader;
    }
    hr = DecideAllocator(pAlloc, NULL);
    if (FAILED(hr)) {
        // Disconnect takes m_PullLock a second time on this thread, which relies on the lock being
        // recursive.
        Disconnect();
        return hr;
    }
    LONGLONG total = 0, available = 0;
    hr = m_pReader->Length(&total, &available);
    if (FAILED(hr)) {
        Disconnect();
        return hr;
    }
    CAutoLock positionLock(&m_PositionLock);
    // One byte counts as one second: a file of 1000 bytes has a duration of 10000000000 units.
    // Process divides by UNITS to get back to bytes.
    m_tDuration = total * UNITS;
    m_tStart = 0;
    m_tStop = m_tDuration;
    m_bSync = bSync;
    return S_OK;
}

HRESULT CPullPin::Disconnect() {
    CAutoLock lock(&m_PullLock);
    // The thread uses the reader and the allocator without a lock, so it must have ended before
    // either is released.
    StopThread();
    IAsyncReader* pReader;
    {
        CAutoLock positionLock(&m_PositionLock);
        pReader = m_pReader;
        m_pReader = NULL;
    }
    if (pReader != NULL)
        pReader->Release();
    if (m_pAlloc != NULL) {
        m_pAlloc->Release();
        m_pAlloc = NULL;
    }
    return S_OK;
}

HRESULT CPullPin::DecideAllocator(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProps) {
    ALLOCATOR_PROPERTIES request = {1, 8192, 1, 0};
    if (pProps != NULL)
        request = *pProps;
    if (request.cbAlign == 0)
        request.cbAlign = 1;
    if (m_pAlloc != NULL) {
        m_pAlloc->Release();
        m_pAlloc = NULL;
    }
    HRESULT hr = m_pReader->RequestAllocator(pAlloc, &request, &m_pAlloc);
    if (FAILED(hr))
        m_pAlloc = NULL;
    return hr;
}

IAsyncReader* CPullPin::GetReader() {
    CAutoLock lock(&m_PositionLock);
    // The reference is added under the lock, so Disconnect cannot release the reader in between;
    // the caller must release it.
    if (m_pReader != NULL)
        m_pReader->AddRef();
    return m_pReader;
}

HRESULT CPullPin::Duration(REFERENCE_TIME* ptDuration) {
    CheckPointer(ptDuration, E_POINTER);
    CAutoLock lock(&m_PositionLock);
    *ptDuration = m_tDuration;
    return S_OK;
}

HRESULT CPullPin::Active() {
    CAutoLock lock(&m_PullLock);
    if (m_pReader == NULL || m_pAlloc == NULL)
        return VFW_E_NOT_CONNECTED;
    return StartThread();
}

HRESULT CPullPin::Inactive() {
    CAutoLock lock(&m_PullLock);
    return StopThread();
}

HRESULT CPullPin::Seek(REFERENCE_TIME tStart, REFERENCE_TIME tStop) {
    CAutoLock lock(&m_PullLock);
    bool active = ThreadExists();
    if (active) {
        // Downstream lets go of what it holds, so the thread can stop.
        BeginFlush();
        PauseThread();
    }
    {
        CAutoLock positionLock(&m_PositionLock);
        m_tStart = tStart;
        m_tStop = tStop;
    }
    if (active) {
        // Flushing ends before the restart, so that the first new sample does not meet a flush
        // still in progress.
        EndFlush();
        return StartThread();
    }
    return S_OK;
}

HRESULT CPullPin::StartThread() {
    // Process asks for a buffer early on, so the allocator must be committed first. After a pause
    // the thread still exists and simply gets a new command.
    HRESULT hr = m_pAlloc->Commit();
    if (FAILED(hr))
        return hr;
    if (!ThreadExists() && !Create())
        return E_FAIL;
    return (HRESULT)CallWorker(TM_Start);
}

HRESULT CPullPin::PauseThread() {
    if (!ThreadExists())
        return S_OK;
    // A pending read is cut short by flushing the reader.
    if (!m_bSync)
        m_pReader->BeginFlush();
    HRESULT hr = (HRESULT)CallWorker(TM_Pause);
    if (!m_bSync)
        m_pReader->EndFlush();
    return hr;
}

HRESULT CPullPin::StopThread() {
    if (!ThreadExists())
        return S_FALSE;
    // Decommitting releases a thread waiting for a buffer.
    m_pAlloc->Decommit();
    if (!m_bSync)
        m_pReader->BeginFlush();
    CallWorker(TM_Exit);
    // Close waits for the thread to end, so the reader stays in flush until no read can follow.
    Close();
    if (!m_bSync)
        m_pReader->EndFlush();
    return S_OK;
}

DWORD CPullPin::ThreadProc() {
    for (;;) {
        DWORD request = GetRequest();
        switch (request) {
        case TM_Exit:
            Reply(S_OK);
            return 0;
        case TM_Start:
            // The reply comes before the work because CallWorker blocks until it arrives; replying
            // afterwards would hold the caller, and m_PullLock with it, for the whole run.
            Reply(S_OK);
            Process();
            break;
        default:
            Reply(S_OK);
            break;
        }
    }
}

HRESULT CPullPin::ReadBuffer(IMediaSample* pSample, LONGLONG pos, LONGLONG length) {
    // The sample's times tell the reader which bytes to fetch: position 4096 and length 8192
    // become 4096 and 12288 times UNITS.
    REFERENCE_TIME tStart = pos * UNITS, tStop = (pos + length) * UNITS;
    pSample->SetTime(&tStart, &tStop);
    if (m_bSync)
        return m_pReader->SyncReadAligned(pSample);
    HRESULT hr = m_pReader->Request(pSample, 0);
    if (FAILED(hr))
        return hr;
    IMediaSample* pDone = NULL;
    DWORD_PTR user = 0;
    hr = m_pReader->WaitForNext(INFINITE, &pDone, &user);
    // With one request outstanding, what comes back is our own sample.
    return pDone == pSample ? hr : (FAILED(hr) ? hr : E_UNEXPECTED);
}

void CPullPin::Process() {
    LONGLONG start, stop;
    {
        CAutoLock lock(&m_PositionLock);
        start = m_tStart / UNITS;
        stop = m_tStop / UNITS;
    }
    ALLOCATOR_PROPERTIES props;
    if (FAILED(m_pAlloc->GetProperties(&props)) || props.cbBuffer <= 0)
        return;
    // With start 1000 and alignment 512, reading begins at 512, so the data delivered starts 488
    // bytes before the requested start.
    LONGLONG pos = AlignDown(start, props.cbAlign);
    bool discontinuity = true;
    for (;;) {
        DWORD request;
        if (CheckRequest(&request))
            return; // the thread procedure answers it
        if (pos >= stop) {
            EndOfStream();
            return;
        }
        IMediaSample* pSample = NULL;
        HRESULT hr = m_pAlloc->GetBuffer(&pSample, NULL, NULL, 0);
        if (FAILED(hr))
            return; // decommitted: a command follows
        // The read is rounded up and trimmed later: with stop 1000, alignment 512 and pos 512, 512
        // bytes are requested and actual is cut to 488.
        LONGLONG length = AlignUp(stop, props.cbAlign) - pos;
        if (length > props.cbBuffer)
            length = props.cbBuffer;
        hr = ReadBuffer(pSample, pos, length);
        if (hr != S_OK && hr != S_FALSE) {
            pSample->Release();
            // A read cut short by a flush is no error.
            if (hr != VFW_E_WRONG_STATE && hr != VFW_E_TIMEOUT)
                OnError(hr);
            return;
        }
        // The reader gives less at the end of the file; the range may end sooner.
        LONG actual = pSample->GetActualDataLength();
        if (pos + actual > stop)
            actual = (LONG)(stop - pos);
        pSample->SetActualDataLength(actual);
        // ReadBuffer set the times for the aligned request, so they are set again for the bytes
        // kept.
        REFERENCE_TIME tStart = pos * UNITS, tStop = (pos + actual) * UNITS;
        pSample->SetTime(&tStart, &tStop);
        pSample->SetDiscontinuity(discontinuity);
        discontinuity = false;
        hr = Receive(pSample);
        pSample->Release();
        // A success code other than S_OK, such as S_FALSE, means downstream wants no more; the
        // loop ends with neither OnError nor EndOfStream.
        if (hr != S_OK) {
            if (FAILED(hr))
                OnError(hr);
            return;
        }
        // An empty read means the data ended before stop; without this exit pos would stand still
        // and the loop would go on reading the same place.
        if (actual <= 0) {
            EndOfStream();
            return;
        }
        pos += actual;
    }
}
