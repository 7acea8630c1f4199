/*
 * Joins two pins around a transform that works inside the sample's own buffer. Each pin takes its
 * media types from the peer on the other side, so both connections end up with one type, and the
 * allocator negotiation tries to make both pins use one allocator. Receive depends on the outcome:
 * with a shared allocator the input sample itself is transformed and delivered, otherwise Copy
 * first moves it into an output buffer. The two allocator pointers are the state that decides
 * this, so whatever changes one must keep the other true to what downstream agreed to.
 */
#include "platform/dshowbase/CTransInPlaceFilter.h"

#include "platform/dshowbase/DbgLog.h"

#include <cstring>
#include <new>
#include <vfwmsgs.h>

CTransInPlaceInputPin::CTransInPlaceInputPin(LPCTSTR pObjectName, CTransInPlaceFilter* pFilter, HRESULT* phr,
                                             LPCWSTR pName)
    : CTransformInputPin(pObjectName, pFilter, phr, pName), m_pTIPFilter(pFilter) {}

STDMETHODIMP CTransInPlaceInputPin::EnumMediaTypes(IEnumMediaTypes** ppEnum) {
    CheckPointer(ppEnum, E_POINTER);
    CAutoLock lock(m_pLock);
    IPin* pDownstream = m_pTIPFilter->OutputPin()->GetConnected();
    if (pDownstream == NULL) {
        *ppEnum = NULL;
        return VFW_E_NOT_CONNECTED;
    }
    return pDownstream->EnumMediaTypes(ppEnum);
}

// The filter and the downstream pin must both accept the type, as the same type leaves on the
// other side. With no output connected, the filter alone decides.
HRESULT CTransInPlaceInputPin::CheckMediaType(const CMediaType* pmt) {
    HRESULT hr = m_pTIPFilter->CheckInputType(pmt);
    if (hr != S_OK)
        return hr;
    IPin* pDownstream = m_pTIPFilter->OutputPin()->GetConnected();
    if (pDownstream != NULL)
        return pDownstream->QueryAccept(pmt);
    return S_OK;
}

// Upstream fills the downstream pin's buffers when there is one.
STDMETHODIMP CTransInPlaceInputPin::GetAllocator(IMemAllocator** ppAllocator) {
    CheckPointer(ppAllocator, E_POINTER);
    CAutoLock lock(m_pLock);
    if (m_pTIPFilter->OutputPin()->IsConnected()) {
        HRESULT hr = m_pTIPFilter->OutputPin()->ConnectedIMemInputPin()->GetAllocator(ppAllocator);
        // The output records the allocator that downstream proposes. Should upstream settle on
        // another, NotifyAllocator below decides again.
        if (SUCCEEDED(hr))
            m_pTIPFilter->OutputPin()->SetAllocator(*ppAllocator);
        return hr;
    }
    return CTransformInputPin::GetAllocator(ppAllocator);
}

STDMETHODIMP CTransInPlaceInputPin::NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly) {
    CheckPointer(pAllocator, E_POINTER);
    CAutoLock lock(m_pLock);
    HRESULT hr = CBaseInputPin::NotifyAllocator(pAllocator, bReadOnly);
    if (FAILED(hr))
        return hr;
    // Without a downstream pin there is nobody to pass the allocator to; DecideAllocator offers it
    // when the output connects.
    CTransInPlaceOutputPin* pOutput = m_pTIPFilter->OutputPin();
    if (!pOutput->IsConnected())
        return S_OK;
    if (bReadOnly && m_pTIPFilter->m_bModifiesData) {
        // Read-only buffers cannot be changed in place: downstream keeps
        // buffers of its own and each sample is copied.
        IMemAllocator* pCurrent = pOutput->PeekAllocator();
        if (pCurrent != NULL && pCurrent != pAllocator)
            return S_OK;
        // Downstream may hand out the very allocator it was given: a new
        // one of our own keeps the two apart.
        IMemAllocator* pOwn = NULL;
        hr = pOutput->InitAllocator(&pOwn);
        if (FAILED(hr))
            return hr;
        // The result of GetAllocatorRequirements is ignored: a pin with no wishes leaves the
        // zeros, and DecideBufferSize raises them to what the input's buffers need.
        ALLOCATOR_PROPERTIES props = {};
        pOutput->ConnectedIMemInputPin()->GetAllocatorRequirements(&props);
        if (props.cbAlign == 0)
            props.cbAlign = 1;
        hr = pOutput->DecideBufferSize(pOwn, &props);
        if (SUCCEEDED(hr))
            hr = pOutput->ConnectedIMemInputPin()->NotifyAllocator(pOwn, FALSE);
        if (SUCCEEDED(hr))
            pOutput->SetAllocator(pOwn);
        // SetAllocator took a reference of its own, so this one is dropped on success and failure
        // alike.
        pOwn->Release();
        return hr;
    }
    // When downstream refuses the buffers, it keeps its own and samples are copied.
    if (SUCCEEDED(pOutput->ConnectedIMemInputPin()->NotifyAllocator(pAllocator, bReadOnly)))
        pOutput->SetAllocator(pAllocator);
    return S_OK;
}

STDMETHODIMP CTransInPlaceInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* pProps) {
    CheckPointer(pProps, E_POINTER);
    CTransInPlaceOutputPin* pOutput = m_pTIPFilter->OutputPin();
    // Upstream sees the wishes of the downstream pin, as its buffers may travel all the way there.
    if (pOutput->IsConnected())
        return pOutput->ConnectedIMemInputPin()->GetAllocatorRequirements(pProps);
    return E_NOTIMPL;
}

CTransInPlaceOutputPin::CTransInPlaceOutputPin(LPCTSTR pObjectName, CTransInPlaceFilter* pFilter,
                                               HRESULT* phr, LPCWSTR pName)
    : CTransformOutputPin(pObjectName, pFilter, phr, pName), m_pTIPFilter(pFilter) {}

STDMETHODIMP CTransInPlaceOutputPin::EnumMediaTypes(IEnumMediaTypes** ppEnum) {
    CheckPointer(ppEnum, E_POINTER);
    CAutoLock lock(m_pLock);
    IPin* pUpstream = m_pTIPFilter->InputPin()->GetConnected();
    if (pUpstream == NULL) {
        *ppEnum = NULL;
        return VFW_E_NOT_CONNECTED;
    }
    return pUpstream->EnumMediaTypes(ppEnum);
}

// Opens a fresh enumerator on the upstream pin for each call and skips to the position: iPosition
// 2 passes over two types and fetches the third. A Skip past the end does not return S_OK, so Next
// is not tried and the caller gets VFW_S_NO_MORE_ITEMS.
HRESULT CTransInPlaceOutputPin::GetMediaType(int iPosition, CMediaType* pMediaType) {
    if (iPosition < 0)
        return E_INVALIDARG;
    IPin* pUpstream = m_pTIPFilter->InputPin()->GetConnected();
    if (pUpstream == NULL)
        return VFW_E_NOT_CONNECTED;
    IEnumMediaTypes* pEnum = NULL;
    HRESULT hr = pUpstream->EnumMediaTypes(&pEnum);
    if (FAILED(hr))
        return hr;
    hr = pEnum->Skip(iPosition);
    AM_MEDIA_TYPE* pmt = NULL;
    ULONG fetched = 0;
    if (hr == S_OK)
        hr = pEnum->Next(1, &pmt, &fetched);
    pEnum->Release();
    if (hr != S_OK || fetched != 1 || pmt == NULL) {
        DeleteMediaType(pmt);
        return FAILED(hr) ? hr : VFW_S_NO_MORE_ITEMS;
    }
    *pMediaType = *pmt;
    DeleteMediaType(pmt);
    return S_OK;
}

HRESULT CTransInPlaceOutputPin::CheckMediaType(const CMediaType* pmt) {
    // Buffers of one type are already in use on the other side.
    if (m_pTIPFilter->UsingDifferentAllocators() && !m_pFilter->IsStopped())
        return *pmt == m_mt ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    // Mirrors the input's check: first the filter, then the peer on the other side.
    HRESULT hr = m_pTIPFilter->CheckInputType(pmt);
    if (hr != S_OK)
        return hr;
    IPin* pUpstream = m_pTIPFilter->InputPin()->GetConnected();
    if (pUpstream != NULL)
        return pUpstream->QueryAccept(pmt);
    return S_OK;
}

// The input's buffers are offered first, so samples can pass without a copy.
HRESULT CTransInPlaceOutputPin::DecideAllocator(IMemInputPin* pPin, IMemAllocator** ppAlloc) {
    // Sharing needs three things: the input has an allocator, its buffers may be written if the
    // filter modifies data, and downstream accepts it. If one is lacking, the base class
    // negotiates a separate allocator and Receive copies.
    CTransInPlaceInputPin* pInput = m_pTIPFilter->InputPin();
    IMemAllocator* pInputAlloc = pInput->PeekAllocator();
    if (pInputAlloc != NULL && !(pInput->IsReadOnly() && m_pTIPFilter->m_bModifiesData) &&
        SUCCEEDED(pPin->NotifyAllocator(pInputAlloc, pInput->IsReadOnly()))) {
        *ppAlloc = pInputAlloc;
        // The caller receives a reference of its own; PeekAllocator's pointer is used here without
        // releasing it.
        pInputAlloc->AddRef();
        return S_OK;
    }
    return CTransformOutputPin::DecideAllocator(pPin, ppAlloc);
}

// Takes a non-null allocator. AddRef comes before Release because the same allocator may be set
// twice, and releasing first could destroy it.
void CTransInPlaceOutputPin::SetAllocator(IMemAllocator* pAllocator) {
    pAllocator->AddRef();
    if (m_pAllocator != NULL)
        m_pAllocator->Release();
    m_pAllocator = pAllocator;
}

IMemAllocator* CTransInPlaceOutputPin::ConnectedAlloc() {
    IMemAllocator* pAlloc = NULL;
    if (m_pInputPin != NULL && SUCCEEDED(m_pInputPin->GetAllocator(&pAlloc)))
        return pAlloc;
    return NULL;
}

CTransInPlaceFilter::CTransInPlaceFilter(LPCTSTR pName, LPUNKNOWN pUnk, REFCLSID clsid, HRESULT*,
                                         bool bModifiesData)
    : CTransformFilter(pName, pUnk, clsid), m_bModifiesData(bModifiesData) {}

CBasePin* CTransInPlaceFilter::GetPin(int n) {
    // Both pins are made together on the first request, not in the constructor.
    if (m_pInput == NULL) {
        HRESULT hr = S_OK;
        SetPins(new (std::nothrow) CTransInPlaceInputPin(NAME("TransInPlace input pin"), this, &hr, L"Input"),
                new (std::nothrow)
                    CTransInPlaceOutputPin(NAME("TransInPlace output pin"), this, &hr, L"Output"));
    }
    return PinAt(n);
}

HRESULT CTransInPlaceFilter::CheckTransform(const CMediaType*, const CMediaType*) { return S_OK; }

HRESULT CTransInPlaceFilter::GetMediaType(int, CMediaType*) {
    // The pins enumerate their peers' types; this is never asked.
    ASSERT(FALSE);
    return E_UNEXPECTED;
}

HRESULT CTransInPlaceFilter::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProperties) {
    ALLOCATOR_PROPERTIES request = {}, actual;
    // The input's buffers decide: the output may have to hold copies of them.
    IMemAllocator* pInputAlloc = InputPin()->PeekAllocator();
    if (InputPin()->IsConnected() && pInputAlloc != NULL && SUCCEEDED(pInputAlloc->GetProperties(&request)) &&
        request.cBuffers > 0) {
    } else {
        // With no usable input allocator, the request starts from the smallest values and grows
        // with the wishes below.
        request.cBuffers = 1;
        request.cbBuffer = 1;
        request.cbAlign = 1;
    }
    // Each property becomes the larger of the two requests. If the input has 4 buffers of 65536
    // bytes and downstream asks for 2 of 100000, the request is 4 of 100000.
    if (pProperties != NULL) {
        if (pProperties->cBuffers > request.cBuffers)
            request.cBuffers = pProperties->cBuffers;
        if (pProperties->cbBuffer > request.cbBuffer)
            request.cbBuffer = pProperties->cbBuffer;
        if (pProperties->cbAlign > request.cbAlign)
            request.cbAlign = pProperties->cbAlign;
        if (pProperties->cbPrefix > request.cbPrefix)
            request.cbPrefix = pProperties->cbPrefix;
    }
    if (request.cbAlign == 0)
        request.cbAlign = 1;
    HRESULT hr = pAlloc->SetProperties(&request, &actual);
    if (FAILED(hr))
        return hr;
    // SetProperties may succeed and still grant less than was asked. Smaller buffers could not
    // hold a copy of every input sample, so that counts as failure.
    if (actual.cBuffers < request.cBuffers || actual.cbBuffer < request.cbBuffer)
        return E_FAIL;
    return S_OK;
}

HRESULT CTransInPlaceFilter::CompleteConnect(PIN_DIRECTION dir, IPin*) {
    // Both sides carry one type: a side connected earlier with another one
    // is reconnected with the new type.
    if (dir == PINDIR_OUTPUT) {
        // Nothing is reconnected once the types match, which also keeps the two sides from
        // reconnecting each other without end.
        if (m_pInput->IsConnected() && !TypesMatch())
            return ReconnectPin(m_pInput, &m_pOutput->CurrentMediaType());
    } else {
        if (m_pOutput->IsConnected() && !TypesMatch())
            return ReconnectPin(m_pOutput, &m_pInput->CurrentMediaType());
    }
    return S_OK;
}

// Compares the pointers alone, so two pins without an allocator count as sharing.
BOOL CTransInPlaceFilter::UsingDifferentAllocators() const {
    return InputPin()->PeekAllocator() != OutputPin()->PeekAllocator();
}

// Returns a sample whose reference the caller must release, or null. Data that does not fit is
// refused, not cut: 5000 bytes for a buffer of 4096 give null, which Receive turns into
// E_UNEXPECTED.
IMediaSample* CTransInPlaceFilter::Copy(IMediaSample* pSource) {
    IMediaSample* pDest = NULL;
    if (FAILED(InitializeOutputSample(pSource, &pDest)))
        return NULL;
    LONG length = pSource->GetActualDataLength();
    BYTE *pSrcBuffer = NULL, *pDestBuffer = NULL;
    pSource->GetPointer(&pSrcBuffer);
    pDest->GetPointer(&pDestBuffer);
    if (length > pDest->GetSize() || pSrcBuffer == NULL || pDestBuffer == NULL) {
        pDest->Release();
        return NULL;
    }
    memcpy(pDestBuffer, pSrcBuffer, length);
    pDest->SetActualDataLength(length);
    // A type change travels with the sample and not in its bytes, so the copy needs it set
    // separately.
    AM_SAMPLE2_PROPERTIES* const pProps = m_pInput->SampleProps();
    if ((pProps->dwSampleFlags & AM_SAMPLE_TYPECHANGED) && pProps->pMediaType != NULL)
        pDest->SetMediaType(pProps->pMediaType);
    return pDest;
}

HRESULT CTransInPlaceFilter::Receive(IMediaSample* pSample) {
    AM_SAMPLE2_PROPERTIES* const pProps = m_pInput->SampleProps();
    // Anything but media data goes downstream as it is, without Transform.
    if (pProps->dwStreamId != AM_STREAM_MEDIA)
        return m_pOutput->Deliver(pSample);

    IMediaSample* pOut = pSample;
    if (UsingDifferentAllocators()) {
        pOut = Copy(pSample);
        if (pOut == NULL)
            return E_UNEXPECTED;
    } else {
        // Matches the reference that Copy returns, so the one Release at the end serves both paths
        // and the caller's own reference stays untouched.
        pOut->AddRef();
    }
    HRESULT hr = Transform(pOut);
    // Only S_OK delivers the sample. A result other than S_OK or S_FALSE goes back upstream, with
    // m_bSampleSkipped unchanged.
    if (hr == S_OK) {
        hr = m_pOutput->Deliver(pOut);
        m_bSampleSkipped = FALSE;
    } else if (hr == S_FALSE) {
        // A dropped sample is no failure; the next one is a discontinuity.
        m_bSampleSkipped = TRUE;
        hr = S_OK;
    }
    pOut->Release();
    return hr;
}
