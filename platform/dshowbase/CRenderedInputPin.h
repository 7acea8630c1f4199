#pragma once

#include "platform/dshowbase/CBaseInputPin.h"

// The input pin of a filter that renders its stream: end of stream becomes
// EC_COMPLETE, sent once, when the filter runs (at once if it already does).
// Activation and the end of a flush allow another completion.
class CRenderedInputPin : public CBaseInputPin {
public:
    CRenderedInputPin(LPCTSTR pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr,
                      LPCWSTR pName);

    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP EndFlush() override;
    HRESULT Active() override;
    HRESULT Run(REFERENCE_TIME tStart) override;

    // A rendered pin connects to nothing on the filter's other side.
    STDMETHODIMP QueryInternalConnections(IPin** apPin, ULONG* nPin) override;

protected:
    virtual void DoCompleteHandling();

    BOOL m_bAtEndOfStream;
    BOOL m_bCompleteNotified;
};
