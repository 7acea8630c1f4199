#include "commonfilters/writers/CNilRenderedInputPin.h"

#include "commonfilters/writers/CUntimedRendererFilter.h"

CNilRenderedInputPin::CNilRenderedInputPin(CUntimedRendererFilter *owner, CCritSec *lock, HRESULT *phr)
    : CRenderedInputPin(TEXT("Nil Rendered Input"), owner, lock, phr, L"Input"), m_Owner(owner),
      m_PassTime(static_cast<IPin *>(this)), m_Count(0) {}

STDMETHODIMP CNilRenderedInputPin::NonDelegatingQueryInterface(REFIID riid, void **ppv) {
    if (riid == IID_IPassTime)
        return GetInterface(static_cast<IPassTime *>(&m_PassTime), ppv);
    if (riid == IID_IRenderedInput)
        return GetInterface(static_cast<IRenderedInput *>(this), ppv);
    if (riid == IID_IStream)
        return m_Owner->NonDelegatingQueryInterface(riid, ppv);
    return CRenderedInputPin::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CNilRenderedInputPin::CheckMediaType(const CMediaType *type) { return m_Owner->CheckMediaType(type); }

HRESULT CNilRenderedInputPin::SetMediaType(const CMediaType *type) {
    HRESULT hr = CRenderedInputPin::SetMediaType(type);
    if (FAILED(hr))
        return hr;
    return m_Owner->SetMediaType(type);
}

HRESULT CNilRenderedInputPin::BreakConnect() {
    m_Count = 0;
    m_Owner->BreakConnect();
    return CRenderedInputPin::BreakConnect();
}

STDMETHODIMP CNilRenderedInputPin::Receive(IMediaSample *sample) {
    HRESULT hr = CRenderedInputPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    REFERENCE_TIME start = 0, stop = 0;
    if (SUCCEEDED(sample->GetTime(&start, &stop)))
        m_PassTime.SetPassTime((start > stop ? start : stop) * 1e-7);
    InterlockedIncrement(&m_Count);
    return m_Owner->Receive(sample);
}

STDMETHODIMP CNilRenderedInputPin::ReceiveCanBlock() { return m_Owner->ReceiveCanBlock(); }

STDMETHODIMP CNilRenderedInputPin::QueryInternalConnections(IPin **, ULONG *) { return E_NOTIMPL; }

STDMETHODIMP CNilRenderedInputPin::ResetCount() {
    m_Count = 0;
    return S_OK;
}

STDMETHODIMP CNilRenderedInputPin::GetCount(int *count) {
    if (!count)
        return E_POINTER;
    *count = m_Count;
    return S_OK;
}
