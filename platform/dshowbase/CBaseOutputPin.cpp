/*
 * Links an output pin to its peer's IMemInputPin and hands samples over through an allocator both
 * sides accept. CheckConnect fetches the peer's interface, CompleteConnect then settles the
 * allocator through DecideAllocator, and BreakConnect gives both back. Active commits the
 * allocator and Inactive decommits it, so buffers are to be had between those two calls. Samples
 * travel through m_pInputPin, while end of stream, flushes and new segments go through the peer's
 * IPin in m_Connected.
 */
#include "platform/dshowbase/CBaseOutputPin.h"

#include "platform/dshowbase/CBaseAllocator.h"
#include "platform/dshowbase/DbgLog.h"

#include <cstring>
#include <new>
#include <vfwmsgs.h>

CBaseOutputPin::CBaseOutputPin(LPCTSTR pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr,
                               LPCWSTR pName)
    : CBasePin(pObjectName, pFilter, pLock, phr, pName, PINDIR_OUTPUT), m_pAllocator(NULL),
      m_pInputPin(NULL) {}

HRESULT CBaseOutputPin::CompleteConnect(IPin*) {
    // An allocator taken on during the connection (a pass-through filter's
    // reconnection) gives way to the one agreed now.
    if (m_pAllocator != NULL) {
        m_pAllocator->Release();
        m_pAllocator = NULL;
    }
    return DecideAllocator(m_pInputPin, &m_pAllocator);
}

HRESULT CBaseOutputPin::CheckConnect(IPin* pPin) {
    HRESULT hr = CBasePin::CheckConnect(pPin);
    if (FAILED(hr))
        return hr;
    // The reference taken here stays in m_pInputPin until BreakConnect releases it, so a
    // connection attempt that fails later must still call BreakConnect, as
    // CBasePin::AttemptConnection does.
    hr = pPin->QueryInterface(IID_IMemInputPin, (void**)&m_pInputPin);
    if (FAILED(hr)) {
        m_pInputPin = NULL;
        return E_NOINTERFACE;
    }
    return S_OK;
}

HRESULT CBaseOutputPin::BreakConnect() {
    if (m_pAllocator != NULL) {
        // A failed decommit returns with both pointers still held, and DisconnectInternal then
        // leaves the pin connected.
        HRESULT hr = m_pAllocator->Decommit();
        if (FAILED(hr))
            return hr;
        m_pAllocator->Release();
        m_pAllocator = NULL;
    }
    if (m_pInputPin != NULL) {
        m_pInputPin->Release();
        m_pInputPin = NULL;
    }
    return S_OK;
}

HRESULT CBaseOutputPin::InitAllocator(IMemAllocator** ppAlloc) {
    HRESULT hr = S_OK;
    CMemAllocator* pAlloc = new (std::nothrow) CMemAllocator(NAME("Output pin allocator"), NULL, &hr);
    if (pAlloc == NULL)
        return E_OUTOFMEMORY;
    if (FAILED(hr)) {
        delete pAlloc;
        return hr;
    }
    *ppAlloc = pAlloc;
    // This reference belongs to the caller: DecideAllocator either releases it after a failed
    // attempt or leaves it in m_pAllocator.
    pAlloc->AddRef();
    return S_OK;
}

HRESULT CBaseOutputPin::DecideAllocator(IMemInputPin* pPin, IMemAllocator** ppAlloc) {
    *ppAlloc = NULL;
    ALLOCATOR_PROPERTIES prop;
    memset(&prop, 0, sizeof(prop));
    // The result is ignored because a peer may have no requirements; the zeroed structure then
    // stands, with its alignment raised to 1 below.
    pPin->GetAllocatorRequirements(&prop);
    if (prop.cbAlign == 0)
        prop.cbAlign = 1;

    // The downstream pin's allocator first, else one of our own.
    HRESULT hr = S_OK;
    // Both attempts go through the same sizing and notification. If the peer offers an allocator
    // but DecideBufferSize refuses it, that allocator is released and attempt 1 starts over with
    // one from InitAllocator. When both fail, the caller gets the error of the second.
    for (int attempt = 0; attempt < 2; ++attempt) {
        hr = attempt == 0 ? pPin->GetAllocator(ppAlloc) : InitAllocator(ppAlloc);
        if (SUCCEEDED(hr)) {
            hr = DecideBufferSize(*ppAlloc, &prop);
            if (SUCCEEDED(hr))
                hr = pPin->NotifyAllocator(*ppAlloc, FALSE);
            if (SUCCEEDED(hr))
                return S_OK;
        }
        if (*ppAlloc != NULL) {
            (*ppAlloc)->Release();
            *ppAlloc = NULL;
        }
    }
    return hr;
}

HRESULT CBaseOutputPin::GetDeliveryBuffer(IMediaSample** ppSample, REFERENCE_TIME* pStartTime,
                                          REFERENCE_TIME* pEndTime, DWORD dwFlags) {
    if (m_pAllocator == NULL)
        return E_NOINTERFACE;
    return m_pAllocator->GetBuffer(ppSample, pStartTime, pEndTime, dwFlags);
}

HRESULT CBaseOutputPin::Deliver(IMediaSample* pSample) {
    if (m_pInputPin == NULL)
        return VFW_E_NOT_CONNECTED;
    return m_pInputPin->Receive(pSample);
}

HRESULT CBaseOutputPin::DeliverEndOfStream() {
    if (m_Connected == NULL)
        return VFW_E_NOT_CONNECTED;
    return m_Connected->EndOfStream();
}

HRESULT CBaseOutputPin::DeliverBeginFlush() {
    if (m_Connected == NULL)
        return VFW_E_NOT_CONNECTED;
    return m_Connected->BeginFlush();
}

HRESULT CBaseOutputPin::DeliverEndFlush() {
    if (m_Connected == NULL)
        return VFW_E_NOT_CONNECTED;
    return m_Connected->EndFlush();
}

HRESULT CBaseOutputPin::DeliverNewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) {
    if (m_Connected == NULL)
        return VFW_E_NOT_CONNECTED;
    return m_Connected->NewSegment(tStart, tStop, dRate);
}

HRESULT CBaseOutputPin::Active() {
    if (m_pAllocator == NULL)
        return VFW_E_NO_ALLOCATOR;
    return m_pAllocator->Commit();
}

HRESULT CBaseOutputPin::Inactive() {
    // The error flag is cleared before the allocator check, so it is reset even on a pin that has
    // no allocator.
    m_bRunTimeError = false;
    if (m_pAllocator == NULL)
        return VFW_E_NO_ALLOCATOR;
    return m_pAllocator->Decommit();
}

STDMETHODIMP CBaseOutputPin::EndOfStream() { return E_UNEXPECTED; }

STDMETHODIMP CBaseOutputPin::BeginFlush() { return E_UNEXPECTED; }

STDMETHODIMP CBaseOutputPin::EndFlush() { return E_UNEXPECTED; }
