/*
 * Implements the two sides of a pin connection and the state that goes with it. Connect leads
 * through AgreeMediaType and TryMediaTypes to AttemptConnection, which calls ReceiveConnection on
 * the peer; both ends then run CheckConnect, CheckMediaType, SetMediaType and CompleteConnect in
 * that order. Subclasses hook into these steps and undo them in BreakConnect, which also runs when
 * an attempt fails. m_Connected shows whether a connection exists, and connecting and
 * disconnecting happen under m_pLock.
 */
#include "platform/dshowbase/CBasePin.h"

#include "platform/dshowbase/CEnumMediaTypes.h"
#include "platform/dshowbase/DbgLog.h"

#include <new>
#include <vfwmsgs.h>

CBasePin::CBasePin(LPCTSTR pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT*, LPCWSTR pName,
                   PIN_DIRECTION dir)
    : CUnknown(pObjectName, NULL), m_pName(NULL), m_Connected(NULL), m_dir(dir), m_pLock(pLock),
      m_bRunTimeError(false), m_bCanReconnectWhenActive(false), m_bTryMyTypesFirst(false), m_pFilter(pFilter),
      m_pQSink(NULL), m_TypeVersion(1), m_tStart(), m_tStop(MAX_TIME), m_dRate(1.0) {
    // The name is copied, so the caller's string need not outlive the constructor. If the
    // allocation fails the pin carries on without a name, and QueryId and QueryPinInfo report an
    // empty one.
    if (pName != NULL) {
        m_pName = new (std::nothrow) WCHAR[lstrlenW(pName) + 1];
        if (m_pName != NULL)
            lstrcpyW(m_pName, pName);
    }
}

CBasePin::~CBasePin() {
    ASSERT(m_Connected == NULL);
    if (m_Connected != NULL)
        m_Connected->Release();
    delete[] m_pName;
}

STDMETHODIMP CBasePin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (IsEqualIID(riid, IID_IPin))
        return GetInterface(static_cast<IPin*>(this), ppv);
    if (IsEqualIID(riid, IID_IQualityControl))
        return GetInterface(static_cast<IQualityControl*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

// A reference to the pin keeps the whole filter alive, so the pin has no count of its own and its
// lifetime is decided by the filter that holds it.
STDMETHODIMP_(ULONG) CBasePin::NonDelegatingAddRef() { return m_pFilter->AddRef(); }

STDMETHODIMP_(ULONG) CBasePin::NonDelegatingRelease() { return m_pFilter->Release(); }

STDMETHODIMP CBasePin::Connect(IPin* pReceivePin, const AM_MEDIA_TYPE* pmt) {
    CheckPointer(pReceivePin, E_POINTER);
    CAutoLock lock(m_pLock);
    if (m_Connected != NULL)
        return VFW_E_ALREADY_CONNECTED;
    if (!IsStopped() && !m_bCanReconnectWhenActive)
        return VFW_E_NOT_STOPPED;
    CMediaType mt;
    if (pmt != NULL)
        mt = *pmt;
    return AgreeMediaType(pReceivePin, pmt != NULL ? &mt : NULL);
}

HRESULT CBasePin::AgreeMediaType(IPin* pReceivePin, const CMediaType* pmt) {
    // A complete type gets a single attempt. A partial or absent one goes on to the enumeration
    // below, where it serves as a filter.
    if (pmt != NULL && !pmt->IsPartiallySpecified())
        return AttemptConnection(pReceivePin, pmt);

    HRESULT hrFailure = VFW_E_NO_ACCEPTABLE_TYPES;
    for (int round = 0; round < 2; ++round) {
        // With m_bTryMyTypesFirst false, round 0 compares true with false and uses the peer's
        // types, and round 1 compares false with false and uses this pin's. With the flag true the
        // order is reversed.
        bool mine = (round == 0) == m_bTryMyTypesFirst;
        IEnumMediaTypes* pEnum = NULL;
        HRESULT hr = mine ? EnumMediaTypes(&pEnum) : pReceivePin->EnumMediaTypes(&pEnum);
        if (FAILED(hr) || pEnum == NULL)
            continue;
        hr = TryMediaTypes(pReceivePin, pmt, pEnum);
        pEnum->Release();
        if (SUCCEEDED(hr))
            return S_OK;
        // A refusal that says more than "no acceptable type" is the answer to report.
        if (hr != E_FAIL && hr != E_INVALIDARG && hr != VFW_E_TYPE_NOT_ACCEPTED)
            hrFailure = hr;
    }
    return hrFailure;
}

HRESULT CBasePin::TryMediaTypes(IPin* pReceivePin, const CMediaType* pmt, IEnumMediaTypes* pEnum) {
    HRESULT hr = pEnum->Reset();
    if (FAILED(hr))
        return hr;
    HRESULT hrFailure = VFW_E_NO_ACCEPTABLE_TYPES;
    for (;;) {
        AM_MEDIA_TYPE* pMediaType = NULL;
        ULONG fetched = 0;
        if (pEnum->Next(1, &pMediaType, &fetched) != S_OK || fetched != 1 || pMediaType == NULL)
            return hrFailure;
        // The candidate is a copy, so the enumerator's structure can be freed at once, before the
        // paths that continue or return.
        CMediaType candidate(*pMediaType);
        DeleteMediaType(pMediaType);
        if (pmt != NULL && !candidate.MatchesPartial(pmt))
            continue;
        hr = AttemptConnection(pReceivePin, &candidate);
        if (SUCCEEDED(hr))
            return hr;
        // The three generic refusals don't replace the result; a more telling error does, and the
        // last such error is returned when the enumeration runs out.
        if (hr != E_FAIL && hr != E_INVALIDARG && hr != VFW_E_TYPE_NOT_ACCEPTED)
            hrFailure = hr;
    }
}

HRESULT CBasePin::AttemptConnection(IPin* pReceivePin, const CMediaType* pmt) {
    HRESULT hr = CheckConnect(pReceivePin);
    if (FAILED(hr)) {
        // CheckConnect may have acquired something before it failed, such as the peer's
        // IMemInputPin in CBaseOutputPin, so BreakConnect runs on this path too.
        BreakConnect();
        return hr;
    }
    hr = CheckMediaType(pmt);
    if (hr == S_OK) {
        // The peer is recorded before SetMediaType and ReceiveConnection, so code called from
        // either already sees this pin as connected. The failure path below takes the reference
        // back.
        m_Connected = pReceivePin;
        m_Connected->AddRef();
        hr = SetMediaType(pmt);
        if (SUCCEEDED(hr)) {
            hr = pReceivePin->ReceiveConnection(static_cast<IPin*>(this), pmt);
            if (SUCCEEDED(hr)) {
                hr = CompleteConnect(pReceivePin);
                if (SUCCEEDED(hr))
                    return hr;
                // The peer has already completed its side, so it must be told to let go; otherwise
                // it would stay connected to a pin that has given up.
                pReceivePin->Disconnect();
            }
        }
    } else if (SUCCEEDED(hr) || hr == E_FAIL || hr == E_INVALIDARG) {
        // CheckMediaType accepts with S_OK alone. S_FALSE, though a success code, counts as a
        // refusal here and becomes VFW_E_TYPE_NOT_ACCEPTED, while more specific errors pass
        // through unchanged.
        hr = VFW_E_TYPE_NOT_ACCEPTED;
    }
    if (m_Connected != NULL) {
        m_Connected->Release();
        m_Connected = NULL;
    }
    BreakConnect();
    return hr;
}

STDMETHODIMP CBasePin::ReceiveConnection(IPin* pConnector, const AM_MEDIA_TYPE* pmt) {
    CheckPointer(pConnector, E_POINTER);
    CheckPointer(pmt, E_POINTER);
    CAutoLock lock(m_pLock);
    if (m_Connected != NULL)
        return VFW_E_ALREADY_CONNECTED;
    if (!IsStopped() && !m_bCanReconnectWhenActive)
        return VFW_E_NOT_STOPPED;
    // From here the steps mirror AttemptConnection for the receiving end, except that the type is
    // already fixed: it is accepted or refused, with no search for another.
    HRESULT hr = CheckConnect(pConnector);
    if (FAILED(hr)) {
        BreakConnect();
        return hr;
    }
    CMediaType mt(*pmt);
    hr = CheckMediaType(&mt);
    if (hr != S_OK) {
        BreakConnect();
        return SUCCEEDED(hr) || hr == E_FAIL || hr == E_INVALIDARG ? VFW_E_TYPE_NOT_ACCEPTED : hr;
    }
    m_Connected = pConnector;
    m_Connected->AddRef();
    hr = SetMediaType(&mt);
    if (SUCCEEDED(hr)) {
        hr = CompleteConnect(pConnector);
        if (SUCCEEDED(hr))
            return S_OK;
    }
    m_Connected->Release();
    m_Connected = NULL;
    BreakConnect();
    return hr;
}

STDMETHODIMP CBasePin::Disconnect() {
    CAutoLock lock(m_pLock);
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    return DisconnectInternal();
}

HRESULT CBasePin::DisconnectInternal() {
    if (m_Connected == NULL)
        return S_FALSE;
    // The hook runs while m_Connected is still set, so an override can still reach the peer. If it
    // fails, the peer's reference is kept and the pin stays connected.
    HRESULT hr = BreakConnect();
    if (FAILED(hr))
        return hr;
    m_Connected->Release();
    m_Connected = NULL;
    return S_OK;
}

STDMETHODIMP CBasePin::ConnectedTo(IPin** pPin) {
    CheckPointer(pPin, E_POINTER);
    // The pointer is read once into a local, so the value returned, tested and referenced is the
    // same one. An unconnected pin stores NULL for the caller.
    IPin* pConnected = m_Connected;
    *pPin = pConnected;
    if (pConnected == NULL)
        return VFW_E_NOT_CONNECTED;
    pConnected->AddRef();
    return S_OK;
}

STDMETHODIMP CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* pmt) {
    CheckPointer(pmt, E_POINTER);
    CAutoLock lock(m_pLock);
    if (m_Connected == NULL) {
        memset(pmt, 0, sizeof(*pmt));
        return VFW_E_NOT_CONNECTED;
    }
    return CopyMediaType(pmt, &m_mt);
}

STDMETHODIMP CBasePin::QueryPinInfo(PIN_INFO* pInfo) {
    CheckPointer(pInfo, E_POINTER);
    pInfo->pFilter = m_pFilter;
    // The caller receives a counted filter pointer and has to release it.
    m_pFilter->AddRef();
    pInfo->achName[0] = 0;
    if (m_pName != NULL)
        lstrcpynW(pInfo->achName, m_pName, MAX_PIN_NAME);
    pInfo->dir = m_dir;
    return S_OK;
}

STDMETHODIMP CBasePin::QueryDirection(PIN_DIRECTION* pPinDir) {
    CheckPointer(pPinDir, E_POINTER);
    *pPinDir = m_dir;
    return S_OK;
}

STDMETHODIMP CBasePin::QueryId(LPWSTR* Id) {
    CheckPointer(Id, E_POINTER);
    // A nameless pin yields an empty string rather than an error. For the name "In" the allocation
    // is (2 + 1) * 2 = 6 bytes, which the caller frees with CoTaskMemFree.
    LPCWSTR name = m_pName != NULL ? m_pName : L"";
    *Id = (LPWSTR)CoTaskMemAlloc((lstrlenW(name) + 1) * sizeof(WCHAR));
    if (*Id == NULL)
        return E_OUTOFMEMORY;
    lstrcpyW(*Id, name);
    return S_OK;
}

STDMETHODIMP CBasePin::QueryAccept(const AM_MEDIA_TYPE* pmt) {
    CheckPointer(pmt, E_POINTER);
    CMediaType mt(*pmt);
    HRESULT hr = CheckMediaType(&mt);
    // Errors from CheckMediaType are folded into S_FALSE, so a caller learns that the type is
    // refused but not why.
    return hr == S_OK ? S_OK : S_FALSE;
}

STDMETHODIMP CBasePin::EnumMediaTypes(IEnumMediaTypes** ppEnum) {
    CheckPointer(ppEnum, E_POINTER);
    *ppEnum = new (std::nothrow) CEnumMediaTypes(this, NULL);
    if (*ppEnum == NULL)
        return E_OUTOFMEMORY;
    (*ppEnum)->AddRef();
    return S_OK;
}

STDMETHODIMP CBasePin::QueryInternalConnections(IPin**, ULONG*) { return E_NOTIMPL; }

STDMETHODIMP CBasePin::EndOfStream() { return S_OK; }

STDMETHODIMP CBasePin::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) {
    m_tStart = tStart;
    m_tStop = tStop;
    m_dRate = dRate;
    return S_OK;
}

STDMETHODIMP CBasePin::Notify(IBaseFilter*, Quality) { return E_NOTIMPL; }

STDMETHODIMP CBasePin::SetSink(IQualityControl* piqc) {
    CAutoLock lock(m_pLock);
    // The sink is stored without a reference, so whoever sets it must keep it alive or set NULL
    // before it goes away.
    m_pQSink = piqc;
    return S_OK;
}

HRESULT CBasePin::GetMediaType(int, CMediaType*) { return E_UNEXPECTED; }

HRESULT CBasePin::SetMediaType(const CMediaType* pmt) { return m_mt.Set(*pmt); }

HRESULT CBasePin::CheckConnect(IPin* pPin) {
    PIN_DIRECTION pd;
    HRESULT hr = pPin->QueryDirection(&pd);
    if (FAILED(hr))
        return hr;
    return pd == m_dir ? VFW_E_INVALID_DIRECTION : S_OK;
}

HRESULT CBasePin::BreakConnect() { return S_OK; }

HRESULT CBasePin::CompleteConnect(IPin*) { return S_OK; }

HRESULT CBasePin::Active() { return S_OK; }

HRESULT CBasePin::Inactive() {
    m_bRunTimeError = false;
    return S_OK;
}

HRESULT CBasePin::Run(REFERENCE_TIME) { return S_OK; }
