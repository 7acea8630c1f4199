#pragma once

#include "platform/dshowbase/CTransInPlaceFilter.h"

// An in-place transform that passes samples on unchanged; subclasses add
// their own work in Receive or Transform and decide the input types.
class CInPlaceFilter : public CTransInPlaceFilter {
public:
    CInPlaceFilter(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid, HRESULT* phr);

    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    // The pins offer their peers' types; the filter itself is never asked.
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT Transform(IMediaSample* sample) override;
};

// The in-place transform that takes every type.
class CPassThroughFilter : public CInPlaceFilter {
public:
    CPassThroughFilter(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid, HRESULT* phr);

    HRESULT CheckInputType(const CMediaType* in) override;
};

// An in-place input pin with the id "In" that asks its peer for one buffer
// more and never works with a single one.
class CInPlaceInputPin : public CTransInPlaceInputPin {
public:
    CInPlaceInputPin(LPCTSTR objectName, CTransInPlaceFilter* filter, HRESULT* phr, LPCWSTR name);

    STDMETHODIMP QueryId(LPWSTR* id) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* props) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
};
