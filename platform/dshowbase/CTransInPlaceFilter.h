#pragma once

#include "platform/dshowbase/CTransformFilter.h"

class CTransInPlaceFilter;

// The input of an in-place transform: its types and allocator come from
// downstream once the output is connected, so samples can pass through
// without a copy.
class CTransInPlaceInputPin : public CTransformInputPin {
public:
    CTransInPlaceInputPin(LPCTSTR pObjectName, CTransInPlaceFilter* pFilter, HRESULT* phr, LPCWSTR pName);

    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** ppEnum) override;
    HRESULT CheckMediaType(const CMediaType* pmt) override;

    STDMETHODIMP GetAllocator(IMemAllocator** ppAllocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* pProps) override;

protected:
    CTransInPlaceFilter* const m_pTIPFilter;
};

// The output of an in-place transform: it offers the upstream pin's types
// and hands the input's allocator on when downstream takes it.
class CTransInPlaceOutputPin : public CTransformOutputPin {
public:
    CTransInPlaceOutputPin(LPCTSTR pObjectName, CTransInPlaceFilter* pFilter, HRESULT* phr, LPCWSTR pName);

    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** ppEnum) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT DecideAllocator(IMemInputPin* pPin, IMemAllocator** ppAlloc) override;

    void SetAllocator(IMemAllocator* pAllocator);
    IMemInputPin* ConnectedIMemInputPin() const { return m_pInputPin; }
    // The allocator of the downstream input pin (one reference), or null.
    IMemAllocator* ConnectedAlloc();

protected:
    CTransInPlaceFilter* const m_pTIPFilter;
};

// A transform that changes samples where they lie: Transform(IMediaSample*)
// works on the input sample, which goes downstream itself when both pins
// share an allocator and as a copy when they do not.
class CTransInPlaceFilter : public CTransformFilter {
public:
    CTransInPlaceFilter(LPCTSTR pName, LPUNKNOWN pUnk, REFCLSID clsid, HRESULT* phr,
                        bool bModifiesData = true);

    CBasePin* GetPin(int n) override;

    virtual HRESULT Transform(IMediaSample* pSample) = 0;
    // The types in and out are one and the same.
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProperties) override;
    HRESULT CompleteConnect(PIN_DIRECTION dir, IPin* pReceivePin) override;
    HRESULT Receive(IMediaSample* pSample) override;

    CTransInPlaceInputPin* InputPin() const { return (CTransInPlaceInputPin*)m_pInput; }
    CTransInPlaceOutputPin* OutputPin() const { return (CTransInPlaceOutputPin*)m_pOutput; }
    BOOL TypesMatch() { return InputPin()->CurrentMediaType() == OutputPin()->CurrentMediaType(); }
    BOOL UsingDifferentAllocators() const;

protected:
    // The output sample that carries a copy of the input sample.
    IMediaSample* Copy(IMediaSample* pSource);

    friend class CTransInPlaceInputPin;
    friend class CTransInPlaceOutputPin;

    bool m_bModifiesData;
};
