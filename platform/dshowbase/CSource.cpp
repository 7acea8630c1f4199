/*
 * Runs a push source: the filter keeps a table of its pins, and each connected pin drives a worker
 * thread that fills samples and sends them downstream. Active commits the buffers, creates the
 * thread and sends it CMD_INIT, then CMD_PAUSE; Inactive decommits, then sends CMD_STOP and
 * CMD_EXIT. The control side holds the filter's state lock while it waits for the Reply to each
 * command, so code on the worker must not wait for that lock.
 */
#include "platform/dshowbase/CSource.h"

#include "platform/dshowbase/DbgLog.h"

#include <evcode.h>
#include <new>
#include <vfwmsgs.h>

CSource::CSource(LPCTSTR pName, LPUNKNOWN lpunk, CLSID clsid, HRESULT*)
    : CBaseFilter(pName, lpunk, &m_cStateLock, clsid), m_iPins(0), m_paStreams(NULL) {}

CSource::CSource(LPCTSTR pName, LPUNKNOWN lpunk, CLSID clsid)
    : CBaseFilter(pName, lpunk, &m_cStateLock, clsid), m_iPins(0), m_paStreams(NULL) {}

// Deleting a pin removes it from the table.
CSource::~CSource() {
    // Each pin's destructor calls RemovePin, which lowers m_iPins and so ends the loop. Taking the
    // last pin leaves nothing to shift.
    while (m_iPins != 0)
        delete m_paStreams[m_iPins - 1];
    delete[] m_paStreams;
}

HRESULT CSource::AddPin(CSourceStream* pStream) {
    CAutoLock lock(&m_cStateLock);
    // The larger table is built before the old one is freed, so a failed allocation leaves the
    // pins as they were.
    CSourceStream** paStreams = new (std::nothrow) CSourceStream*[m_iPins + 1];
    if (paStreams == NULL)
        return E_OUTOFMEMORY;
    for (int i = 0; i < m_iPins; ++i)
        paStreams[i] = m_paStreams[i];
    paStreams[m_iPins] = pStream;
    delete[] m_paStreams;
    m_paStreams = paStreams;
    ++m_iPins;
    IncrementPinVersion();
    return S_OK;
}

HRESULT CSource::RemovePin(CSourceStream* pStream) {
    CAutoLock lock(&m_cStateLock);
    for (int i = 0; i < m_iPins; ++i) {
        if (m_paStreams[i] != pStream)
            continue;
        for (int j = i + 1; j < m_iPins; ++j)
            m_paStreams[j - 1] = m_paStreams[j];
        if (--m_iPins == 0) {
            delete[] m_paStreams;
            m_paStreams = NULL;
        }
        IncrementPinVersion();
        return S_OK;
    }
    return S_FALSE;
}

int CSource::FindPinNumber(IPin* iPin) {
    for (int i = 0; i < m_iPins; ++i)
        if (static_cast<IPin*>(m_paStreams[i]) == iPin)
            return i;
    return -1;
}

int CSource::GetPinCount() {
    CAutoLock lock(&m_cStateLock);
    return m_iPins;
}

CBasePin* CSource::GetPin(int n) {
    CAutoLock lock(&m_cStateLock);
    if (n >= 0 && n < m_iPins)
        return m_paStreams[n];
    return NULL;
}

CSourceStream::CSourceStream(LPCTSTR pObjectName, HRESULT* phr, CSource* ps, LPCWSTR pPinName)
    : CAMThread(phr), CBaseOutputPin(pObjectName, ps, ps->pStateLock(), phr, pPinName), m_pFilter(ps) {
    HRESULT hr = m_pFilter->AddPin(this);
    // Written only on failure, so an error already stored by a base constructor is not overwritten
    // with success.
    if (FAILED(hr) && phr != NULL)
        *phr = hr;
}

CSourceStream::~CSourceStream() { m_pFilter->RemovePin(this); }

STDMETHODIMP CSourceStream::QueryId(LPWSTR* Id) {
    CheckPointer(Id, E_POINTER);
    // Pins are numbered from 1 in the order they were added.
    int i = m_pFilter->FindPinNumber(this) + 1;
    // FindPinNumber gives -1 for an absent pin, which the added 1 turns into 0.
    if (i < 1)
        return VFW_E_NOT_FOUND;
    *Id = (LPWSTR)CoTaskMemAlloc(12 * sizeof(WCHAR));
    if (*Id == NULL)
        return E_OUTOFMEMORY;
    // Twelve characters hold the longest int, ten digits and a sign, with its terminator.
    char digits[12];
    wsprintfA(digits, "%d", i);
    MultiByteToWideChar(CP_ACP, 0, digits, -1, *Id, 12);
    return S_OK;
}

HRESULT CSourceStream::Active() {
    CAutoLock lock(m_pFilter->pStateLock());
    if (m_pFilter->IsActive())
        return S_FALSE;
    if (!IsConnected())
        return S_OK;
    HRESULT hr = CBaseOutputPin::Active();
    if (FAILED(hr))
        return hr;
    if (!Create())
        return E_FAIL;
    hr = Init();
    if (FAILED(hr)) {
        Close();
        return hr;
    }
    // CMD_PAUSE already starts the buffer loop, so samples flow before the filter runs.
    return Pause();
}

HRESULT CSourceStream::Inactive() {
    CAutoLock lock(m_pFilter->pStateLock());
    if (!IsConnected())
        return S_OK;
    // Decommitting first releases a worker waiting for a buffer.
    HRESULT hr = CBaseOutputPin::Inactive();
    if (FAILED(hr))
        return hr;
    if (ThreadExists()) {
        // Stop brings the worker out of the buffer loop and back to ThreadProc; Exit then makes
        // ThreadProc return.
        hr = Stop();
        if (FAILED(hr))
            return hr;
        hr = Exit();
        if (FAILED(hr))
            return hr;
        Close();
    }
    return S_OK;
}

DWORD CSourceStream::ThreadProc() {
    Command com;
    do {
        com = GetRequest();
        if (com != CMD_INIT)
            Reply((DWORD)E_UNEXPECTED);
    } while (com != CMD_INIT);

    HRESULT hr = OnThreadCreate();
    // The reply carries the failure back through Init, and Active then closes the thread.
    if (FAILED(hr)) {
        OnThreadDestroy();
        Reply((DWORD)hr);
        return 1;
    }
    Reply(S_OK);

    for (;;) {
        com = GetRequest();
        switch (com) {
        case CMD_EXIT:
            Reply(S_OK);
            OnThreadDestroy();
            return 0;
        case CMD_RUN:
        case CMD_PAUSE:
            // The reply goes out before the loop, which may last for the whole stream; otherwise
            // the caller would stay blocked that long.
            Reply(S_OK);
            DoBufferProcessingLoop();
            break;
        case CMD_STOP:
            Reply(S_OK);
            break;
        default:
            Reply((DWORD)E_NOTIMPL);
            break;
        }
    }
}

// Each return leaves the worker in ThreadProc, waiting for a command. A pending CMD_STOP is only
// seen by CheckRequest here, not answered, so GetRequest picks it up again there.
HRESULT CSourceStream::DoBufferProcessingLoop() {
    OnThreadStartPlay();
    Command com;
    do {
        while (!CheckRequest(&com)) {
            IMediaSample* pSample = NULL;
            HRESULT hr = GetDeliveryBuffer(&pSample, NULL, NULL, 0);
            if (FAILED(hr)) {
                // Decommitted for a stop: the command follows at once.
                Sleep(1);
                continue;
            }
            hr = FillBuffer(pSample);
            if (hr == S_OK) {
                hr = Deliver(pSample);
                pSample->Release();
                // Downstream flushing or stopped: wait for the next command.
                if (hr != S_OK)
                    return S_OK;
            } else if (hr == S_FALSE) {
                pSample->Release();
                DeliverEndOfStream();
                return S_OK;
            } else {
                // Reached by any result other than S_OK and S_FALSE, other success codes included.
                // Downstream gets its end of stream before the graph hears of the abort.
                pSample->Release();
                DeliverEndOfStream();
                m_pFilter->NotifyEvent(EC_ERRORABORT, hr, 0);
                return hr;
            }
        }
        // Run and Pause keep the loop going; any other command is left
        // for the thread procedure to answer.
        if (com != CMD_RUN && com != CMD_PAUSE)
            return S_FALSE;
        Reply(S_OK);
    } while (true);
}

// Without the state lock: a stop holds it while waiting for the worker,
// and the worker's downstream may ask for the type meanwhile.
HRESULT CSourceStream::CheckMediaType(const CMediaType* pMediaType) {
    CMediaType mt;
    HRESULT hr = GetMediaType(&mt);
    if (FAILED(hr))
        return hr;
    return mt == *pMediaType ? S_OK : E_FAIL;
}

HRESULT CSourceStream::GetMediaType(int iPosition, CMediaType* pMediaType) {
    if (iPosition < 0)
        return E_INVALIDARG;
    // Only position 0 holds a type.
    if (iPosition > 0)
        return VFW_S_NO_MORE_ITEMS;
    return GetMediaType(pMediaType);
}

HRESULT CSourceStream::GetMediaType(CMediaType*) { return E_UNEXPECTED; }
