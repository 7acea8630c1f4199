/*
 * Takes samples in for a renderer filter and hands the decisions on types, blocking and data to
 * that owner. The pin itself keeps just a sample count and the time of the latest timed sample,
 * updated before the owner sees the sample.
 */
#include "commonfilters/writers/CNilRenderedInputPin.h"

#include "commonfilters/writers/CUntimedRendererFilter.h"

CNilRenderedInputPin::CNilRenderedInputPin(CUntimedRendererFilter* owner, CCritSec* lock, HRESULT* phr)
    : CRenderedInputPin(TEXT("Nil Rendered Input"), owner, lock, phr, L"Input"), mOwner(owner),
      mPassTime(static_cast<IPin*>(this)), mCount(0) {}

STDMETHODIMP CNilRenderedInputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IPassTime)
        return GetInterface(static_cast<IPassTime*>(&mPassTime), ppv);
    if (riid == IID_IRenderedInput)
        return GetInterface(static_cast<IRenderedInput*>(this), ppv);
    // The pin answers for its owner here because CSimpleMuxFilter asks the pin it is connected to,
    // not the filter, for the stream it writes headers through.
    if (riid == IID_IStream)
        return mOwner->NonDelegatingQueryInterface(riid, ppv);
    return CRenderedInputPin::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CNilRenderedInputPin::CheckMediaType(const CMediaType* type) { return mOwner->CheckMediaType(type); }

HRESULT CNilRenderedInputPin::SetMediaType(const CMediaType* type) {
    // The owner hears of a type only after the base pin has taken it.
    HRESULT hr = CRenderedInputPin::SetMediaType(type);
    if (FAILED(hr))
        return hr;
    return mOwner->SetMediaType(type);
}

HRESULT CNilRenderedInputPin::BreakConnect() {
    mCount = 0;
    mOwner->BreakConnect();
    return CRenderedInputPin::BreakConnect();
}

STDMETHODIMP CNilRenderedInputPin::Receive(IMediaSample* sample) {
    HRESULT hr = CRenderedInputPin::Receive(sample);
    // Success codes other than S_OK also end here, so such a sample is neither counted nor passed
    // on.
    if (hr != S_OK)
        return hr;
    REFERENCE_TIME start = 0, stop = 0;
    // Times are in 100 ns units, so 15000000 becomes 1.5 seconds. A sample without times leaves
    // the last value standing.
    if (SUCCEEDED(sample->GetTime(&start, &stop)))
        mPassTime.SetPassTime((start > stop ? start : stop) * 1e-7);
    InterlockedIncrement(&mCount);
    return mOwner->Receive(sample);
}

STDMETHODIMP CNilRenderedInputPin::ReceiveCanBlock() { return mOwner->ReceiveCanBlock(); }

STDMETHODIMP CNilRenderedInputPin::QueryInternalConnections(IPin**, ULONG*) { return E_NOTIMPL; }

STDMETHODIMP CNilRenderedInputPin::ResetCount() {
    mCount = 0;
    return S_OK;
}

STDMETHODIMP CNilRenderedInputPin::GetCount(int* count) {
    if (!count)
        return E_POINTER;
    *count = mCount;
    return S_OK;
}
