/*
 * Ends a branch of a filter graph without looking at the data: the type checks and Receive answer
 * S_OK at once. Both constructors go through CreatePin, and the pin and the filter share mLock.
 * Seeking and position queries go to a pass-through object built on first demand, pass-time and
 * rendered-input queries go to the pin, and the rest go to the base class.
 */
#include "commonfilters/writers/CUntimedRendererFilter.h"

#include <new>

CUntimedRendererFilter::CUntimedRendererFilter(LPUNKNOWN outer, HRESULT* phr)
    : CBaseFilter(TEXT("Selvane Untimed Renderer"), outer, &mLock, CLSID_SelvaneUntimedRenderer, phr),
      mPin(nullptr), mPosition(nullptr) {
    CreatePin(phr);
}

CUntimedRendererFilter::CUntimedRendererFilter(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid, HRESULT* phr)
    : CBaseFilter(name, outer, &mLock, clsid, phr), mPin(nullptr), mPosition(nullptr) {
    CreatePin(phr);
}

void CUntimedRendererFilter::CreatePin(HRESULT* phr) {
    mPin = new (std::nothrow) CNilRenderedInputPin(this, &mLock, phr);
    if (!mPin && phr)
        *phr = E_OUTOFMEMORY;
}

CUntimedRendererFilter::~CUntimedRendererFilter() {
    // The pass-through was built with a pointer to the pin, so it goes first.
    delete mPosition;
    delete mPin;
}

CUnknown* CALLBACK CUntimedRendererFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    CUntimedRendererFilter* filter = new (std::nothrow) CUntimedRendererFilter(outer, phr);
    if (!filter && phr)
        *phr = E_OUTOFMEMORY;
    return filter;
}

CBasePin* CUntimedRendererFilter::GetPin(int n) { return n == 0 ? mPin : nullptr; }

STDMETHODIMP CUntimedRendererFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    // Held across the null test and the creation below, so two threads asking at once can't build
    // two pass-through objects.
    CAutoLock lock(&mLock);
    if (riid == IID_IMediaSeeking || riid == IID_IMediaPosition) {
        if (!mPosition) {
            HRESULT hr = S_OK;
            CPosPassThru* position =
                new (std::nothrow) CPosPassThru(TEXT("Untimed Renderer Pass Through"), GetOwner(), &hr, mPin);
            if (!position) {
                *ppv = nullptr;
                return E_OUTOFMEMORY;
            }
            if (FAILED(hr)) {
                delete position;
                *ppv = nullptr;
                return hr;
            }
            // Stored only once construction has succeeded: after a failure mPosition stays null
            // and the next query tries again.
            mPosition = position;
        }
        return mPosition->NonDelegatingQueryInterface(riid, ppv);
    }
    if (riid == IID_IPassTime || riid == IID_IRenderedInput)
        return mPin->NonDelegatingQueryInterface(riid, ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CUntimedRendererFilter::CheckMediaType(const CMediaType*) { return S_OK; }
HRESULT CUntimedRendererFilter::SetMediaType(const CMediaType*) { return S_OK; }
HRESULT CUntimedRendererFilter::BreakConnect() { return S_OK; }
HRESULT CUntimedRendererFilter::ReceiveCanBlock() { return S_OK; }
HRESULT CUntimedRendererFilter::Receive(IMediaSample*) { return S_OK; }
