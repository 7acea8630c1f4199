#include "platform/dshowbase/CRenderedInputPin.h"

#include "platform/dshowbase/DbgLog.h"

#include <evcode.h>

CRenderedInputPin::CRenderedInputPin(LPCTSTR pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr,
                                     LPCWSTR pName)
    : CBaseInputPin(pObjectName, pFilter, pLock, phr, pName), m_bAtEndOfStream(FALSE),
      m_bCompleteNotified(FALSE) {}

STDMETHODIMP CRenderedInputPin::EndOfStream() {
    HRESULT hr = CheckStreaming();
    if (hr != S_OK)
        return hr;
    {
        CAutoLock lock(m_pLock);
        if (m_bAtEndOfStream)
            return S_OK;
        m_bAtEndOfStream = TRUE;
        FILTER_STATE fs;
        EXECUTE_ASSERT(SUCCEEDED(m_pFilter->GetState(0, &fs)));
        if (fs != State_Running)
            return S_OK;
    }
    // The graph hears of the end outside the filter's lock: the platform's
    // graph holds its event lock while it calls into the filter (to count
    // its renderers at each pause and run), and the filter may answer under
    // its own lock.
    DoCompleteHandling();
    return S_OK;
}

STDMETHODIMP CRenderedInputPin::EndFlush() {
    CAutoLock lock(m_pLock);
    m_bAtEndOfStream = FALSE;
    m_bCompleteNotified = FALSE;
    return CBaseInputPin::EndFlush();
}

HRESULT CRenderedInputPin::Active() {
    m_bAtEndOfStream = FALSE;
    m_bCompleteNotified = FALSE;
    return CBaseInputPin::Active();
}

HRESULT CRenderedInputPin::Run(REFERENCE_TIME tStart) {
    m_bCompleteNotified = FALSE;
    if (m_bAtEndOfStream)
        DoCompleteHandling();
    return CBaseInputPin::Run(tStart);
}

STDMETHODIMP CRenderedInputPin::QueryInternalConnections(IPin**, ULONG* nPin) {
    CheckPointer(nPin, E_POINTER);
    *nPin = 0;
    return S_OK;
}

void CRenderedInputPin::DoCompleteHandling() {
    if (m_bCompleteNotified)
        return;
    m_bCompleteNotified = TRUE;
    m_pFilter->NotifyEvent(EC_COMPLETE, S_OK, (LONG_PTR) static_cast<IBaseFilter*>(m_pFilter));
}
