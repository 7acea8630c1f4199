/*
 * Receives samples from the upstream pin, checking first that the stream can take them and then
 * collecting their properties in m_SampleProps. GetAllocator offers an allocator made on demand,
 * and NotifyAllocator replaces it with the one the upstream pin settled on. CheckStreaming is the
 * gate for Receive, driven by the connection, the filter state and two flags, m_bFlushing and
 * m_bRunTimeError. BeginFlush and a refused type change close that gate; EndFlush and Inactive
 * clear both flags.
 */
#include "platform/dshowbase/CBaseInputPin.h"

#include "platform/dshowbase/CBaseAllocator.h"
#include "platform/dshowbase/DbgLog.h"

#include <cstring>
#include <evcode.h>
#include <new>
#include <vfwmsgs.h>

CBaseInputPin::CBaseInputPin(LPCTSTR pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr,
                             LPCWSTR pName)
    : CBasePin(pObjectName, pFilter, pLock, phr, pName, PINDIR_INPUT), m_pAllocator(NULL), m_bReadOnly(FALSE),
      m_bFlushing(FALSE) {
    memset(&m_SampleProps, 0, sizeof(m_SampleProps));
}

CBaseInputPin::~CBaseInputPin() {
    // Only the reference is dropped here; decommitting is done by Inactive and BreakConnect.
    if (m_pAllocator != NULL) {
        m_pAllocator->Release();
        m_pAllocator = NULL;
    }
}

STDMETHODIMP CBaseInputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (IsEqualIID(riid, IID_IMemInputPin))
        return GetInterface(static_cast<IMemInputPin*>(this), ppv);
    return CBasePin::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CBaseInputPin::GetAllocator(IMemAllocator** ppAllocator) {
    CheckPointer(ppAllocator, E_POINTER);
    CAutoLock lock(m_pLock);
    if (m_pAllocator == NULL) {
        HRESULT hr = S_OK;
        CMemAllocator* pAlloc = new (std::nothrow) CMemAllocator(NAME("Input pin allocator"), NULL, &hr);
        if (pAlloc == NULL)
            return E_OUTOFMEMORY;
        // The constructor reports failure through hr. The object has not been handed out yet, so
        // it is deleted directly.
        if (FAILED(hr)) {
            delete pAlloc;
            return hr;
        }
        m_pAllocator = pAlloc;
        // This reference belongs to the pin and the one below to the caller, so each can release
        // independently.
        m_pAllocator->AddRef();
    }
    *ppAllocator = m_pAllocator;
    m_pAllocator->AddRef();
    return S_OK;
}

STDMETHODIMP CBaseInputPin::NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly) {
    CheckPointer(pAllocator, E_POINTER);
    CAutoLock lock(m_pLock);
    // Upstream often passes back the very allocator it got from GetAllocator; taking the new
    // reference first keeps it alive through the release of the old one.
    pAllocator->AddRef();
    if (m_pAllocator != NULL)
        m_pAllocator->Release();
    m_pAllocator = pAllocator;
    m_bReadOnly = (BYTE)bReadOnly;
    return S_OK;
}

// E_NOTIMPL tells the upstream pin that there are no special demands on its buffers.
STDMETHODIMP CBaseInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) { return E_NOTIMPL; }

HRESULT CBaseInputPin::BreakConnect() {
    if (m_pAllocator != NULL) {
        // Decommit comes before the release because others may still hold the allocator, and
        // threads waiting in it must be let go. With the pointer null, the next GetAllocator makes
        // a new one.
        m_pAllocator->Decommit();
        m_pAllocator->Release();
        m_pAllocator = NULL;
    }
    return S_OK;
}

HRESULT CBaseInputPin::Inactive() {
    m_bRunTimeError = false;
    m_bFlushing = FALSE;
    // Decommitting wakes an upstream thread waiting for one of our buffers;
    // a pin that pulls its data may have no allocator of its own.
    if (m_pAllocator == NULL)
        return S_OK;
    return m_pAllocator->Decommit();
}

HRESULT CBaseInputPin::CheckStreaming() {
    if (!IsConnected())
        return VFW_E_NOT_CONNECTED;
    if (IsStopped())
        return VFW_E_WRONG_STATE;
    // S_FALSE refuses the sample without being an error, so callers must compare with S_OK;
    // SUCCEEDED would let samples through during a flush.
    if (m_bFlushing)
        return S_FALSE;
    if (m_bRunTimeError)
        return VFW_E_RUNTIME_ERROR;
    return S_OK;
}

STDMETHODIMP CBaseInputPin::Receive(IMediaSample* pSample) {
    CheckPointer(pSample, E_POINTER);
    HRESULT hr = CheckStreaming();
    if (hr != S_OK)
        return hr;

    // Set only when GetMediaType returned a copy that must be freed here. A type that came through
    // IMediaSample2 is not freed by this method.
    AM_MEDIA_TYPE* pOwnedType = NULL;
    IMediaSample2* pSample2 = NULL;
    if (SUCCEEDED(pSample->QueryInterface(IID_IMediaSample2, (void**)&pSample2))) {
        hr = pSample2->GetProperties(sizeof(m_SampleProps), (BYTE*)&m_SampleProps);
        pSample2->Release();
        if (FAILED(hr))
            return hr;
    } else {
        // The same properties, gathered through IMediaSample alone.
        memset(&m_SampleProps, 0, sizeof(m_SampleProps));
        m_SampleProps.cbData = sizeof(m_SampleProps);
        hr = pSample->GetTime(&m_SampleProps.tStart, &m_SampleProps.tStop);
        if (SUCCEEDED(hr)) {
            m_SampleProps.dwSampleFlags |= AM_SAMPLE_TIMEVALID;
            // GetTime can succeed with a start time but no stop time, which it reports by a
            // success code other than S_OK. Then only the start is marked valid, and on failure
            // neither is.
            if (hr == S_OK)
                m_SampleProps.dwSampleFlags |= AM_SAMPLE_STOPVALID;
        }
        if (pSample->IsSyncPoint() == S_OK)
            m_SampleProps.dwSampleFlags |= AM_SAMPLE_SPLICEPOINT;
        if (pSample->IsPreroll() == S_OK)
            m_SampleProps.dwSampleFlags |= AM_SAMPLE_PREROLL;
        if (pSample->IsDiscontinuity() == S_OK)
            m_SampleProps.dwSampleFlags |= AM_SAMPLE_DATADISCONTINUITY;
        if (pSample->GetMediaType(&pOwnedType) == S_OK && pOwnedType != NULL) {
            m_SampleProps.dwSampleFlags |= AM_SAMPLE_TYPECHANGED;
            m_SampleProps.pMediaType = pOwnedType;
        }
        pSample->GetPointer(&m_SampleProps.pbBuffer);
        m_SampleProps.lActual = pSample->GetActualDataLength();
        m_SampleProps.cbBuffer = pSample->GetSize();
    }

    hr = S_OK;
    if ((m_SampleProps.dwSampleFlags & AM_SAMPLE_TYPECHANGED) && m_SampleProps.pMediaType != NULL) {
        CMediaType mt(*m_SampleProps.pMediaType);
        // An accepted type is only checked here, not set on the pin. A refused one raises
        // m_bRunTimeError, so later samples get VFW_E_RUNTIME_ERROR until EndFlush or Inactive,
        // and the graph is told to abort.
        if (CheckMediaType(&mt) != S_OK) {
            m_bRunTimeError = true;
            m_pFilter->NotifyEvent(EC_ERRORABORT, VFW_E_TYPE_NOT_ACCEPTED, 0);
            hr = VFW_E_INVALIDMEDIATYPE;
        }
    }
    if (pOwnedType != NULL) {
        DeleteMediaType(pOwnedType);
        // The copy is gone, so the pointer must not stay behind in m_SampleProps.
        // AM_SAMPLE_TYPECHANGED remains set, so a reader has to test the pointer as well as the
        // flag.
        m_SampleProps.pMediaType = NULL;
    }
    return hr;
}

STDMETHODIMP CBaseInputPin::ReceiveMultiple(IMediaSample** pSamples, LONG nSamples, LONG* nSamplesProcessed) {
    CheckPointer(pSamples, E_POINTER);
    CheckPointer(nSamplesProcessed, E_POINTER);
    HRESULT hr = S_OK;
    *nSamplesProcessed = 0;
    while (nSamples-- > 0) {
        // The processed count doubles as the index of the next sample. If the third of 5 samples
        // returns S_FALSE, the count is 2 and S_FALSE is returned; with no samples the result is
        // S_OK and 0.
        hr = Receive(pSamples[*nSamplesProcessed]);
        if (hr != S_OK)
            break;
        ++*nSamplesProcessed;
    }
    return hr;
}

// A pin whose filter passes samples on can block whenever a downstream pin can.
STDMETHODIMP CBaseInputPin::ReceiveCanBlock() {
    int outputs = 0;
    for (int i = 0, n = m_pFilter->GetPinCount(); i < n; ++i) {
        CBasePin* pPin = m_pFilter->GetPin(i);
        PIN_DIRECTION dir;
        if (pPin == NULL || FAILED(pPin->QueryDirection(&dir)) || dir != PINDIR_OUTPUT)
            continue;
        // Unconnected outputs count too: they cannot block, but they show that the filter passes
        // data on.
        ++outputs;
        IPin* pConnected = pPin->GetConnected();
        if (pConnected == NULL)
            continue;
        IMemInputPin* pInput = NULL;
        if (SUCCEEDED(pConnected->QueryInterface(IID_IMemInputPin, (void**)&pInput))) {
            HRESULT hr = pInput->ReceiveCanBlock();
            pInput->Release();
            // Only a clear S_FALSE rules out blocking; an error code is treated as a yes.
            if (hr != S_FALSE)
                return S_OK;
        } else {
            // A connected pin without IMemInputPin cannot be asked, so blocking is assumed.
            return S_OK;
        }
    }
    // Without outputs the filter consumes the data itself and may block. With outputs, reaching
    // this line means that none of them can: one unconnected and one answering S_FALSE give
    // S_FALSE.
    return outputs == 0 ? S_OK : S_FALSE;
}

STDMETHODIMP CBaseInputPin::BeginFlush() {
    CAutoLock lock(m_pLock);
    // From here Receive turns samples away with S_FALSE. Nothing is passed downstream by this
    // method.
    m_bFlushing = TRUE;
    return S_OK;
}

STDMETHODIMP CBaseInputPin::EndFlush() {
    CAutoLock lock(m_pLock);
    m_bFlushing = FALSE;
    // A flush also ends the error state, so samples are accepted again after a refused type.
    m_bRunTimeError = false;
    return S_OK;
}
