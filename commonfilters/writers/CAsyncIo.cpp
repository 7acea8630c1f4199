#include "commonfilters/writers/CAsyncIo.h"

#include <cstring>
#include <new>

#include <mmsystem.h>

CMemStream::CMemStream()
    : m_Data(nullptr), m_Length(0), m_Position(0), m_BytesPerMs(0xFFFFFFFF), m_LoadTime(0) {}

CMemStream::~CMemStream() { delete[] m_Data; }

void CMemStream::Init(BYTE* data, LONGLONG length) {
    CAutoLock lock(&m_Lock);
    delete[] m_Data;
    m_Data = data;
    m_Length = length;
    m_Position = 0;
    m_BytesPerMs = 0xFFFFFFFF;
    m_LoadTime = timeGetTime();
}

HRESULT CMemStream::SetPointer(LONGLONG position) {
    if (position < 0 || position > m_Length)
        return S_FALSE;
    m_Position = position;
    return S_OK;
}

HRESULT CMemStream::Read(BYTE* buffer, DWORD count, DWORD* read) {
    CAutoLock lock(&m_Lock);
    if (m_Position + count > m_Length)
        count = static_cast<DWORD>(m_Length - m_Position);
    // Bytes become readable at the stream's rate after the load.
    const ULONGLONG due = (static_cast<ULONGLONG>(m_Position) + count) / m_BytesPerMs;
    const DWORD elapsed = timeGetTime() - m_LoadTime;
    if (due > elapsed)
        Sleep(static_cast<DWORD>(due - elapsed));
    if (count)
        memcpy(buffer, m_Data + m_Position, count);
    m_Position += count;
    *read = count;
    return S_OK;
}

LONGLONG CMemStream::Available() const {
    // Unthrottled, as every loaded file is: all of it is there at once.
    if (m_BytesPerMs == 0xFFFFFFFF)
        return m_Length;
    const ULONGLONG bytes = static_cast<ULONGLONG>(timeGetTime() - m_LoadTime) * m_BytesPerMs;
    return bytes < static_cast<ULONGLONG>(m_Length) ? static_cast<LONGLONG>(bytes) : m_Length;
}

HRESULT CAsyncRequest::Complete() {
    CAutoLock lock(stream->Lock());
    HRESULT hr = stream->SetPointer(start);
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
    : m_Stream(stream), m_WorkEvent(TRUE), m_DoneEvent(TRUE), m_AllDoneEvent(TRUE), m_ExitEvent(TRUE),
      m_InProgress(0), m_Flushing(false), m_WaitingForFlush(false), m_Thread(nullptr) {}

CAsyncIo::~CAsyncIo() {
    BeginFlush();
    CloseThread();
    for (CAsyncRequest* r : m_DoneList)
        delete r;
    m_DoneList.clear();
}

HRESULT CAsyncIo::Request(LONGLONG start, LONG length, bool aligned, BYTE* buffer, void* context,
                          DWORD_PTR user) {
    if (aligned &&
        (!IsAligned(start) || !IsAligned(length) || !IsAligned(reinterpret_cast<LONG_PTR>(buffer))))
        return VFW_E_BADALIGN;
    CAsyncRequest* request = new (std::nothrow)
        CAsyncRequest{this, m_Stream, start, length, aligned, buffer, context, user, VFW_E_TIMEOUT, 0};
    if (!request)
        return E_OUTOFMEMORY;
    HRESULT hr = PutWorkItem(request);
    if (FAILED(hr))
        delete request;
    return hr;
}

HRESULT CAsyncIo::PutWorkItem(CAsyncRequest* request) {
    CAutoLock lock(&m_RequestLock);
    if (m_Flushing)
        return VFW_E_WRONG_STATE;
    m_WorkList.push_back(request);
    m_WorkEvent.Set();
    return StartThread();
}

CAsyncRequest* CAsyncIo::GetDoneItem() {
    CAutoLock lock(&m_RequestLock);
    CAsyncRequest* request = nullptr;
    if (!m_DoneList.empty()) {
        request = m_DoneList.front();
        m_DoneList.pop_front();
    }
    // While flushing the event stays set, so that waiters keep returning.
    if (m_DoneList.empty() && !m_Flushing)
        m_DoneEvent.Reset();
    return request;
}

void CAsyncIo::PutDoneItem(CAsyncRequest* request) {
    m_DoneList.push_back(request);
    m_DoneEvent.Set();
}

HRESULT CAsyncIo::FinishWait(CAsyncRequest* request, void** context, DWORD_PTR* user, LONG* actual) {
    HRESULT hr = request->result;
    if (hr == S_FALSE)
        hr = request->start + request->actual == m_Stream->Size() ? S_OK : E_FAIL;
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
            const DWORD spent = GetTickCount() - started;
            left = spent >= timeout ? 0 : timeout - spent;
        }
        if (!m_DoneEvent.Wait(left))
            return VFW_E_TIMEOUT;
        CAsyncRequest* request = GetDoneItem();
        if (request)
            return FinishWait(request, context, user, actual);
        CAutoLock lock(&m_RequestLock);
        if (m_Flushing)
            return VFW_E_WRONG_STATE;
    }
}

HRESULT CAsyncIo::SyncReadAligned(LONGLONG start, LONG length, BYTE* buffer, LONG* actual, void* context) {
    if (!IsAligned(start) || !IsAligned(length) || !IsAligned(reinterpret_cast<LONG_PTR>(buffer)))
        return VFW_E_BADALIGN;
    CAsyncRequest request{this, m_Stream, start, length, true, buffer, context, 0, VFW_E_TIMEOUT, 0};
    HRESULT hr = request.Complete();
    if (actual)
        *actual = request.actual;
    return hr;
}

HRESULT CAsyncIo::SyncRead(LONGLONG start, LONG length, BYTE* buffer) {
    if (IsAligned(start) && IsAligned(length) && IsAligned(reinterpret_cast<LONG_PTR>(buffer)))
        return SyncReadAligned(start, length, buffer, nullptr, nullptr);
    CAsyncRequest request{this, m_Stream, start, length, false, buffer, nullptr, 0, VFW_E_TIMEOUT, 0};
    return request.Complete();
}

HRESULT CAsyncIo::Length(LONGLONG* total, LONGLONG* available) {
    *total = m_Stream->Size();
    *available = m_Stream->Available();
    return S_OK;
}

HRESULT CAsyncIo::BeginFlush() {
    {
        CAutoLock lock(&m_RequestLock);
        m_Flushing = true;
        while (!m_WorkList.empty()) {
            PutDoneItem(m_WorkList.front());
            m_WorkList.pop_front();
        }
        m_WorkEvent.Reset();
        if (m_InProgress > 0) {
            m_WaitingForFlush = true;
            m_AllDoneEvent.Reset();
        }
    }
    if (m_WaitingForFlush) {
        m_AllDoneEvent.Wait();
        CAutoLock lock(&m_RequestLock);
        m_WaitingForFlush = false;
    }
    m_DoneEvent.Set();
    return S_OK;
}

HRESULT CAsyncIo::EndFlush() {
    CAutoLock lock(&m_RequestLock);
    m_Flushing = false;
    if (!m_DoneList.empty())
        m_DoneEvent.Set();
    else
        m_DoneEvent.Reset();
    return S_OK;
}

HRESULT CAsyncIo::StartThread() {
    if (m_Thread)
        return S_OK;
    m_ExitEvent.Reset();
    DWORD id = 0;
    m_Thread = CreateThread(nullptr, 0, InitialThreadProc, this, 0, &id);
    return m_Thread ? S_OK : HRESULT_FROM_WIN32(GetLastError());
}

void CAsyncIo::CloseThread() {
    if (!m_Thread)
        return;
    m_ExitEvent.Set();
    WaitForSingleObject(m_Thread, INFINITE);
    CloseHandle(m_Thread);
    m_Thread = nullptr;
}

DWORD WINAPI CAsyncIo::InitialThreadProc(LPVOID self) { return static_cast<CAsyncIo*>(self)->ThreadProc(); }

DWORD CAsyncIo::ThreadProc() {
    HANDLE events[2] = {m_ExitEvent, m_WorkEvent};
    for (;;) {
        if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
            return 0;
        ProcessRequests();
    }
}

void CAsyncIo::ProcessRequests() {
    for (;;) {
        CAsyncRequest* request;
        {
            CAutoLock lock(&m_RequestLock);
            if (m_WorkList.empty()) {
                m_WorkEvent.Reset();
                return;
            }
            request = m_WorkList.front();
            m_WorkList.pop_front();
            ++m_InProgress;
        }
        request->result = request->Complete();
        CAutoLock lock(&m_RequestLock);
        PutDoneItem(request);
        if (--m_InProgress == 0 && m_WaitingForFlush)
            m_AllDoneEvent.Set();
    }
}
