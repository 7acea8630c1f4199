#pragma once

#include "commonfilters/writers/CNilRenderedInputPin.h"
#include "platform/dshowbase/CBaseFilter.h"
#include "platform/dshowbase/CPosPassThru.h"

// A sink that accepts every type and drops each sample at once, without
// waiting for the clock, so that a branch runs as fast as it is fed.
class CUntimedRendererFilter : public CBaseFilter {
public:
    CUntimedRendererFilter(LPUNKNOWN outer, HRESULT* phr);
    ~CUntimedRendererFilter();

    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;

    // The renderer's decisions, asked by its pin.
    virtual HRESULT CheckMediaType(const CMediaType* type);
    virtual HRESULT SetMediaType(const CMediaType* type);
    virtual HRESULT BreakConnect();
    virtual HRESULT ReceiveCanBlock();
    virtual HRESULT Receive(IMediaSample* sample);

protected:
    // For subclasses: their own object name and class id.
    CUntimedRendererFilter(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid, HRESULT* phr);

    CCritSec mLock;
    CNilRenderedInputPin* mPin;

private:
    void CreatePin(HRESULT* phr);

    CPosPassThru* mPosition;
};
