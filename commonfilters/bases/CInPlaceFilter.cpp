/*
 * Supplies defaults for in-place filters that hand samples on untouched, and an input pin that
 * insists on more than one buffer. The pin raises the count twice: first in the requirements it
 * reports to its peer, then on the allocator the peer finally chose.
 */
#include "commonfilters/bases/CInPlaceFilter.h"

#include "platform/dshowbase/DbgLog.h"

CInPlaceFilter::CInPlaceFilter(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid, HRESULT* phr)
    : CTransInPlaceFilter(name, outer, clsid, phr, true) {}

HRESULT CInPlaceFilter::CheckTransform(const CMediaType*, const CMediaType*) { return S_OK; }

HRESULT CInPlaceFilter::GetMediaType(int, CMediaType*) {
    ASSERT(FALSE);
    return E_UNEXPECTED;
}

HRESULT CInPlaceFilter::Transform(IMediaSample*) { return S_OK; }

CPassThroughFilter::CPassThroughFilter(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid, HRESULT* phr)
    : CInPlaceFilter(name, outer, clsid, phr) {}

HRESULT CPassThroughFilter::CheckInputType(const CMediaType*) { return S_OK; }

CInPlaceInputPin::CInPlaceInputPin(LPCTSTR objectName, CTransInPlaceFilter* filter, HRESULT* phr,
                                   LPCWSTR name)
    : CTransInPlaceInputPin(objectName, filter, phr, name) {}

STDMETHODIMP CInPlaceInputPin::QueryId(LPWSTR* id) {
    if (!id)
        return E_POINTER;
    *id = static_cast<LPWSTR>(CoTaskMemAlloc(3 * sizeof(WCHAR)));
    if (!*id)
        return E_OUTOFMEMORY;
    // Two letters and the terminator fill the three characters allocated; the caller frees them
    // with CoTaskMemFree.
    lstrcpyW(*id, L"In");
    return S_OK;
}

STDMETHODIMP CInPlaceInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* props) {
    HRESULT hr = CTransInPlaceInputPin::GetAllocatorRequirements(props);
    // Added on top of what the base pin asks for, so a request for 1 becomes 2; a failed base call
    // leaves the structure alone.
    if (SUCCEEDED(hr) && props)
        ++props->cBuffers;
    return hr;
}

STDMETHODIMP CInPlaceInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) {
    HRESULT hr = CTransInPlaceInputPin::NotifyAllocator(allocator, readOnly);
    if (FAILED(hr) || !allocator)
        return hr;
    ALLOCATOR_PROPERTIES props;
    // Only a count of exactly one is raised. The result of SetProperties is not looked at, so an
    // allocator that refuses does not undo the connection.
    if (SUCCEEDED(allocator->GetProperties(&props)) && props.cBuffers == 1) {
        ALLOCATOR_PROPERTIES actual;
        props.cBuffers = 2;
        allocator->SetProperties(&props, &actual);
    }
    return hr;
}
