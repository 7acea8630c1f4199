#include "commonfilters/writers/CUntimedRendererFilter.h"

#include <new>

CUntimedRendererFilter::CUntimedRendererFilter(LPUNKNOWN outer, HRESULT *phr)
    : CBaseFilter(TEXT("Selvane Untimed Renderer"), outer, &m_Lock, CLSID_SelvaneUntimedRenderer, phr),
      m_Pin(nullptr), m_Position(nullptr) {
    CreatePin(phr);
}

CUntimedRendererFilter::CUntimedRendererFilter(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid, HRESULT *phr)
    : CBaseFilter(name, outer, &m_Lock, clsid, phr), m_Pin(nullptr), m_Position(nullptr) {
    CreatePin(phr);
}

void CUntimedRendererFilter::CreatePin(HRESULT *phr) {
    m_Pin = new (std::nothrow) CNilRenderedInputPin(this, &m_Lock, phr);
    if (!m_Pin && phr)
        *phr = E_OUTOFMEMORY;
}

CUntimedRendererFilter::~CUntimedRendererFilter() {
    delete m_Position;
    delete m_Pin;
}

CUnknown *CALLBACK CUntimedRendererFilter::CreateInstance(LPUNKNOWN outer, HRESULT *phr) {
    CUntimedRendererFilter *filter = new (std::nothrow) CUntimedRendererFilter(outer, phr);
    if (!filter && phr)
        *phr = E_OUTOFMEMORY;
    return filter;
}

CBasePin *CUntimedRendererFilter::GetPin(int n) { return n == 0 ? m_Pin : nullptr; }

STDMETHODIMP CUntimedRendererFilter::NonDelegatingQueryInterface(REFIID riid, void **ppv) {
    if (!ppv)
        return E_POINTER;
    CAutoLock lock(&m_Lock);
    if (riid == IID_IMediaSeeking || riid == IID_IMediaPosition) {
        if (!m_Position) {
            HRESULT hr = S_OK;
            CPosPassThru *position = new (std::nothrow)
                CPosPassThru(TEXT("Untimed Renderer Pass Through"), GetOwner(), &hr, m_Pin);
            if (!position) {
                *ppv = nullptr;
                return E_OUTOFMEMORY;
            }
            if (FAILED(hr)) {
                delete position;
                *ppv = nullptr;
                return hr;
            }
            m_Position = position;
        }
        return m_Position->NonDelegatingQueryInterface(riid, ppv);
    }
    if (riid == IID_IPassTime || riid == IID_IRenderedInput)
        return m_Pin->NonDelegatingQueryInterface(riid, ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CUntimedRendererFilter::CheckMediaType(const CMediaType *) { return S_OK; }
HRESULT CUntimedRendererFilter::SetMediaType(const CMediaType *) { return S_OK; }
HRESULT CUntimedRendererFilter::BreakConnect() { return S_OK; }
HRESULT CUntimedRendererFilter::ReceiveCanBlock() { return S_OK; }
HRESULT CUntimedRendererFilter::Receive(IMediaSample *) { return S_OK; }
