/*
 * Moves a filter between stopped, paused and running by calling its connected pins, and keeps its
 * clock, name and graph pointers. Pins come from the subclass through GetPinCount and GetPin, and
 * the loops over them skip null entries. Run goes through Pause when the filter is stopped, so
 * pins see Active before Run, and Stop sends them Inactive. The start time kept by Run is what
 * StreamTime later subtracts from the clock. State changes, clock changes and graph membership are
 * guarded by m_pLock, which belongs to the subclass and must outlive its use here.
 */
#include "platform/dshowbase/CBaseFilter.h"

#include "platform/dshowbase/CBasePin.h"
#include "platform/dshowbase/CEnumPins.h"
#include "platform/dshowbase/DbgLog.h"

#include <evcode.h>
#include <new>
#include <vfwmsgs.h>

CBaseFilter::CBaseFilter(LPCTSTR pName, LPUNKNOWN pUnk, CCritSec* pLock, REFCLSID clsid)
    : CUnknown(pName, pUnk), m_State(State_Stopped), m_pClock(NULL), m_clsid(clsid), m_pLock(pLock),
      m_pName(NULL), m_pGraph(NULL), m_pSink(NULL), m_PinVersion(1) {}

// The HRESULT is accepted but not written, as this construction reports no failure.
CBaseFilter::CBaseFilter(LPCTSTR pName, LPUNKNOWN pUnk, CCritSec* pLock, REFCLSID clsid, HRESULT*)
    : CBaseFilter(pName, pUnk, pLock, clsid) {}

CBaseFilter::~CBaseFilter() {
    // Only the name and the clock are owned; m_pGraph and m_pSink carry no reference to give back.
    delete[] m_pName;
    if (m_pClock != NULL)
        m_pClock->Release();
}

STDMETHODIMP CBaseFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (IsEqualIID(riid, IID_IBaseFilter))
        return GetInterface(static_cast<IBaseFilter*>(this), ppv);
    if (IsEqualIID(riid, IID_IMediaFilter))
        return GetInterface(static_cast<IMediaFilter*>(this), ppv);
    if (IsEqualIID(riid, IID_IPersist))
        return GetInterface(static_cast<IPersist*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CBaseFilter::GetClassID(CLSID* pClsID) {
    CheckPointer(pClsID, E_POINTER);
    *pClsID = m_clsid;
    return S_OK;
}

// The timeout is unused: Stop, Pause and Run here finish their change before they return, so there
// is no pending state to wait for.
STDMETHODIMP CBaseFilter::GetState(DWORD, FILTER_STATE* State) {
    CheckPointer(State, E_POINTER);
    *State = m_State;
    return S_OK;
}

STDMETHODIMP CBaseFilter::SetSyncSource(IReferenceClock* pClock) {
    CAutoLock lock(m_pLock);
    // The new clock is referenced before the old one is released, so setting the same clock again
    // cannot destroy it. Null leaves the filter without a clock.
    if (pClock != NULL)
        pClock->AddRef();
    if (m_pClock != NULL)
        m_pClock->Release();
    m_pClock = pClock;
    return S_OK;
}

// Having no clock is a success with a null pointer; otherwise the caller must release what it
// gets.
STDMETHODIMP CBaseFilter::GetSyncSource(IReferenceClock** pClock) {
    CheckPointer(pClock, E_POINTER);
    CAutoLock lock(m_pLock);
    *pClock = m_pClock;
    if (m_pClock != NULL)
        m_pClock->AddRef();
    return S_OK;
}

STDMETHODIMP CBaseFilter::Stop() {
    CAutoLock lock(m_pLock);
    HRESULT hrResult = S_OK;
    if (m_State != State_Stopped) {
        for (int i = 0, n = GetPinCount(); i < n; ++i) {
            CBasePin* pPin = GetPin(i);
            if (pPin != NULL && pPin->IsConnected()) {
                HRESULT hr = pPin->Inactive();
                // A failing pin does not end the loop, since the remaining pins must still be
                // stopped. The first error is the one returned: if pins 2 and 3 fail, the caller
                // sees the error of pin 2.
                if (FAILED(hr) && SUCCEEDED(hrResult))
                    hrResult = hr;
            }
        }
    }
    m_State = State_Stopped;
    return hrResult;
}

STDMETHODIMP CBaseFilter::Pause() {
    CAutoLock lock(m_pLock);
    // Pins are activated only when coming from stopped. Going from running to paused changes just
    // m_State, as the pins are active already.
    if (m_State == State_Stopped) {
        for (int i = 0, n = GetPinCount(); i < n; ++i) {
            CBasePin* pPin = GetPin(i);
            if (pPin != NULL && pPin->IsConnected()) {
                HRESULT hr = pPin->Active();
                if (FAILED(hr))
                    return hr;
            }
        }
    }
    m_State = State_Paused;
    return S_OK;
}

STDMETHODIMP CBaseFilter::Run(REFERENCE_TIME tStart) {
    CAutoLock lock(m_pLock);
    // Stored before any pin runs, so a pin that asks for the stream time already gets the new
    // start. A Run while running changes only this value.
    m_tStart = tStart;
    if (m_State == State_Stopped) {
        // Pause takes m_pLock again on the same thread, so the lock has to be one that its owner
        // can enter twice.
        HRESULT hr = Pause();
        if (FAILED(hr))
            return hr;
    }
    if (m_State != State_Running) {
        for (int i = 0, n = GetPinCount(); i < n; ++i) {
            CBasePin* pPin = GetPin(i);
            if (pPin != NULL && pPin->IsConnected()) {
                HRESULT hr = pPin->Run(tStart);
                if (FAILED(hr))
                    return hr;
            }
        }
    }
    m_State = State_Running;
    return S_OK;
}

HRESULT CBaseFilter::StreamTime(CRefTime& rtStream) {
    if (m_pClock == NULL)
        return VFW_E_NO_CLOCK;
    REFERENCE_TIME now;
    HRESULT hr = m_pClock->GetTime(&now);
    if (FAILED(hr))
        return hr;
    // Both values are in units of 100 ns: a clock at 50,000,000 and a start of 30,000,000 give
    // 20,000,000, or 2 seconds. The result is negative until the start time is reached.
    rtStream = now - m_tStart.m_time;
    return S_OK;
}

BOOL CBaseFilter::IsActive() {
    CAutoLock lock(m_pLock);
    return m_State == State_Paused || m_State == State_Running;
}

STDMETHODIMP CBaseFilter::EnumPins(IEnumPins** ppEnum) {
    CheckPointer(ppEnum, E_POINTER);
    *ppEnum = new (std::nothrow) CEnumPins(this, NULL);
    if (*ppEnum == NULL)
        return E_OUTOFMEMORY;
    (*ppEnum)->AddRef();
    return S_OK;
}

// Compares each pin's QueryId string with Id, case included, and returns the first match with a
// reference for the caller.
STDMETHODIMP CBaseFilter::FindPin(LPCWSTR Id, IPin** ppPin) {
    CheckPointer(Id, E_POINTER);
    CheckPointer(ppPin, E_POINTER);
    CAutoLock lock(m_pLock);
    for (int i = 0, n = GetPinCount(); i < n; ++i) {
        CBasePin* pPin = GetPin(i);
        if (pPin == NULL)
            continue;
        LPWSTR pinId = NULL;
        if (FAILED(pPin->QueryId(&pinId)))
            continue;
        bool match = lstrcmpW(pinId, Id) == 0;
        // The string from QueryId belongs to this loop, so it is freed before the match is acted
        // on, on both paths.
        CoTaskMemFree(pinId);
        if (match) {
            *ppPin = pPin;
            pPin->AddRef();
            return S_OK;
        }
    }
    *ppPin = NULL;
    return VFW_E_NOT_FOUND;
}

STDMETHODIMP CBaseFilter::QueryFilterInfo(FILTER_INFO* pInfo) {
    CheckPointer(pInfo, E_POINTER);
    pInfo->achName[0] = 0;
    // A longer name is cut to fit the fixed array, terminator included.
    if (m_pName != NULL)
        lstrcpynW(pInfo->achName, m_pName, MAX_FILTER_NAME);
    pInfo->pGraph = m_pGraph;
    // The caller receives a counted graph pointer and must release it, although the filter itself
    // holds none.
    if (m_pGraph != NULL)
        m_pGraph->AddRef();
    return S_OK;
}

// The graph holds the filter, so the filter holds only weak pointers to
// the graph and its event sink.
STDMETHODIMP CBaseFilter::JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR pName) {
    CAutoLock lock(m_pLock);
    m_pGraph = pGraph;
    m_pSink = NULL;
    // A null graph means the filter is leaving, and both pointers then stay null, so NotifyEvent
    // and ReconnectPin fail from here on.
    if (pGraph != NULL) {
        if (SUCCEEDED(pGraph->QueryInterface(IID_IMediaEventSink, (void**)&m_pSink)))
            m_pSink->Release();
        else
            m_pSink = NULL;
    }
    delete[] m_pName;
    m_pName = NULL;
    if (pName != NULL) {
        int len = lstrlenW(pName);
        // lstrlenW leaves out the terminator, hence the extra character.
        m_pName = new (std::nothrow) WCHAR[len + 1];
        if (m_pName == NULL)
            return E_OUTOFMEMORY;
        lstrcpyW(m_pName, pName);
    }
    return S_OK;
}

STDMETHODIMP CBaseFilter::QueryVendorInfo(LPWSTR*) { return E_NOTIMPL; }

HRESULT CBaseFilter::NotifyEvent(LONG EventCode, LONG_PTR EventParam1, LONG_PTR EventParam2) {
    IMediaEventSink* pSink = m_pSink;
    // Outside a graph, or in one without an event sink, the event is not delivered and the caller
    // is told so.
    if (pSink == NULL)
        return E_NOTIMPL;
    // Whatever the caller passed as the second parameter is replaced. The cast matters because the
    // class has several bases and the receiver expects the address of the IBaseFilter part.
    if (EventCode == EC_COMPLETE)
        EventParam2 = (LONG_PTR) static_cast<IBaseFilter*>(this);
    return pSink->Notify(EventCode, EventParam1, EventParam2);
}

HRESULT CBaseFilter::ReconnectPin(IPin* pPin, const AM_MEDIA_TYPE* pmt) {
    if (m_pGraph == NULL)
        return VFW_E_NOT_IN_GRAPH;
    IFilterGraph2* pGraph2 = NULL;
    if (SUCCEEDED(m_pGraph->QueryInterface(IID_IFilterGraph2, (void**)&pGraph2))) {
        HRESULT hr = pGraph2->ReconnectEx(pPin, pmt);
        pGraph2->Release();
        return hr;
    }
    // The older interface has no parameter for a type, so pmt is dropped on this path.
    return m_pGraph->Reconnect(pPin);
}
