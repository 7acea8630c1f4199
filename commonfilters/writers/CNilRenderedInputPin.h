#pragma once

#include "commonfilters/bases/CPassTime.h"
#include "contracts/FilterInterfaces.h"
#include "platform/dshowbase/CRenderedInputPin.h"

class CUntimedRendererFilter;

// The input pin of a sink that keeps nothing: it counts the samples, keeps
// the time of the latest one and leaves every decision to its owner.
class CNilRenderedInputPin : public CRenderedInputPin, public IRenderedInput {
public:
    CNilRenderedInputPin(CUntimedRendererFilter* owner, CCritSec* lock, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    HRESULT BreakConnect() override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP ReceiveCanBlock() override;
    STDMETHODIMP QueryInternalConnections(IPin** pins, ULONG* count) override;

    // IRenderedInput
    STDMETHODIMP ResetCount() override;
    STDMETHODIMP GetCount(int* count) override;

    double GetPassTime() const { return mPassTime.Get(); }

private:
    CUntimedRendererFilter* const mOwner;
    CPassTime mPassTime;
    volatile LONG mCount;
};
