/*
 * Lets a filter answer seeking calls by handing them to the pin connected upstream. An
 * IMediaSeeking call finds the peer's interface through GetPeerSeeking, makes the call and
 * releases the interface. IMediaPosition times are converted between seconds and 100-nanosecond
 * units and then follow the same path. The renderer variant adds a position of its own, filled by
 * RegisterMediaTime or EOS and guarded by a lock, which GetCurrentPosition prefers to the peer's
 * when the time format is media time. CreatePosPassThru builds either kind for aggregation.
 */
#include "platform/dshowbase/CPosPassThru.h"

#include "platform/dshowbase/CRefTime.h"
#include "platform/dshowbase/DbgLog.h"

#include <new>
#include <uuids.h>
#include <vfwmsgs.h>

CMediaPosition::CMediaPosition(LPCTSTR pName, LPUNKNOWN pUnk) : CUnknown(pName, pUnk) {}

CMediaPosition::CMediaPosition(LPCTSTR pName, LPUNKNOWN pUnk, HRESULT*) : CUnknown(pName, pUnk) {}

STDMETHODIMP CMediaPosition::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (IsEqualIID(riid, IID_IMediaPosition))
        return GetInterface(static_cast<IMediaPosition*>(this), ppv);
    if (IsEqualIID(riid, IID_IDispatch))
        return GetInterface(static_cast<IDispatch*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CMediaPosition::GetTypeInfoCount(UINT* pctinfo) {
    CheckPointer(pctinfo, E_POINTER);
    *pctinfo = 0;
    return S_OK;
}

STDMETHODIMP CMediaPosition::GetTypeInfo(UINT, LCID, ITypeInfo** pptinfo) {
    CheckPointer(pptinfo, E_POINTER);
    *pptinfo = NULL;
    return E_NOTIMPL;
}

STDMETHODIMP CMediaPosition::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

STDMETHODIMP CMediaPosition::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
}

// The pin is stored without a reference, so it must outlive this object or be replaced through
// SetPin. A null pin is reported through phr, yet the object is still built, and GetPeerSeeking
// then answers that it is not connected.
CPosPassThru::CPosPassThru(LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr, IPin* pPin)
    : CMediaPosition(pName, pUnk), m_pPin(pPin) {
    if (pPin == NULL && phr != NULL)
        *phr = E_POINTER;
}

STDMETHODIMP CPosPassThru::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (IsEqualIID(riid, IID_IMediaSeeking))
        return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
    return CMediaPosition::NonDelegatingQueryInterface(riid, ppv);
}

// On success the caller owns a reference to the returned interface and must release it. The
// connection is looked up at each call, so a reconnected pin is followed without any update here.
HRESULT CPosPassThru::GetPeerSeeking(IMediaSeeking** ppMS) {
    *ppMS = NULL;
    IPin* pConnected = NULL;
    if (m_pPin == NULL || FAILED(m_pPin->ConnectedTo(&pConnected)) || pConnected == NULL)
        return VFW_E_NOT_CONNECTED;
    HRESULT hr = pConnected->QueryInterface(IID_IMediaSeeking, (void**)ppMS);
    pConnected->Release();
    if (FAILED(hr)) {
        *ppMS = NULL;
        // Whatever the query's error was, the caller gets E_NOTIMPL, which keeps a peer that
        // cannot seek apart from a missing connection.
        return E_NOTIMPL;
    }
    return S_OK;
}

// Failing here sends GetCurrentPosition on to the peer; CRendererPosPassThru overrides it.
HRESULT CPosPassThru::GetMediaTime(LONGLONG*, LONGLONG*) { return E_FAIL; }

// Every IMediaSeeking call goes to the upstream pin unchanged.
#define PASS_TO_PEER(call)                                                                                   \
    IMediaSeeking* pMS = NULL;                                                                               \
    HRESULT hr = GetPeerSeeking(&pMS);                                                                       \
    if (FAILED(hr))                                                                                          \
        return hr;                                                                                           \
    hr = pMS->call;                                                                                          \
    pMS->Release();                                                                                          \
    return hr

// The macro declares pMS and hr and ends in a return, so it has to be the last statement of a
// method and can appear there once.
STDMETHODIMP CPosPassThru::GetCapabilities(DWORD* pCapabilities) {
    PASS_TO_PEER(GetCapabilities(pCapabilities));
}

STDMETHODIMP CPosPassThru::CheckCapabilities(DWORD* pCapabilities) {
    PASS_TO_PEER(CheckCapabilities(pCapabilities));
}

STDMETHODIMP CPosPassThru::IsFormatSupported(const GUID* pFormat) {
    PASS_TO_PEER(IsFormatSupported(pFormat));
}

STDMETHODIMP CPosPassThru::QueryPreferredFormat(GUID* pFormat) {
    PASS_TO_PEER(QueryPreferredFormat(pFormat));
}

STDMETHODIMP CPosPassThru::GetTimeFormat(GUID* pFormat) { PASS_TO_PEER(GetTimeFormat(pFormat)); }

STDMETHODIMP CPosPassThru::IsUsingTimeFormat(const GUID* pFormat) {
    PASS_TO_PEER(IsUsingTimeFormat(pFormat));
}

STDMETHODIMP CPosPassThru::SetTimeFormat(const GUID* pFormat) { PASS_TO_PEER(SetTimeFormat(pFormat)); }

STDMETHODIMP CPosPassThru::GetDuration(LONGLONG* pDuration) { PASS_TO_PEER(GetDuration(pDuration)); }

STDMETHODIMP CPosPassThru::GetStopPosition(LONGLONG* pStop) { PASS_TO_PEER(GetStopPosition(pStop)); }

STDMETHODIMP CPosPassThru::GetCurrentPosition(LONGLONG* pCurrent) {
    CheckPointer(pCurrent, E_POINTER);
    // Only media time can be answered from rendered samples.
    GUID format;
    LONGLONG end;
    // The tests run in order: the peer's time format must be readable, it must be media time, and
    // a position must be known here. If one fails, the peer is asked instead, so a renderer that
    // has seen no sample reports the upstream position.
    if (SUCCEEDED(GetTimeFormat(&format)) && IsEqualGUID(format, TIME_FORMAT_MEDIA_TIME) &&
        SUCCEEDED(GetMediaTime(pCurrent, &end)))
        return S_OK;
    PASS_TO_PEER(GetCurrentPosition(pCurrent));
}

STDMETHODIMP CPosPassThru::ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG Source,
                                             const GUID* pSourceFormat) {
    PASS_TO_PEER(ConvertTimeFormat(pTarget, pTargetFormat, Source, pSourceFormat));
}

STDMETHODIMP CPosPassThru::SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop,
                                        DWORD dwStopFlags) {
    PASS_TO_PEER(SetPositions(pCurrent, dwCurrentFlags, pStop, dwStopFlags));
}

STDMETHODIMP CPosPassThru::GetPositions(LONGLONG* pCurrent, LONGLONG* pStop) {
    PASS_TO_PEER(GetPositions(pCurrent, pStop));
}

STDMETHODIMP CPosPassThru::GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest) {
    PASS_TO_PEER(GetAvailable(pEarliest, pLatest));
}

// A zero rate is refused before the peer sees it; put_Rate comes through here too.
STDMETHODIMP CPosPassThru::SetRate(double dRate) {
    if (dRate == 0.0)
        return E_INVALIDARG;
    PASS_TO_PEER(SetRate(dRate));
}

STDMETHODIMP CPosPassThru::GetRate(double* pdRate) { PASS_TO_PEER(GetRate(pdRate)); }

STDMETHODIMP CPosPassThru::GetPreroll(LONGLONG* pllPreroll) { PASS_TO_PEER(GetPreroll(pllPreroll)); }

#undef PASS_TO_PEER

namespace {
// The half added before the cast rounds to the nearest unit, because the cast cuts toward zero. A
// product of -2.6 becomes -3.1 and then -3; 1.5 seconds give 15000000.
REFERENCE_TIME ToUnits(REFTIME seconds) {
    return (REFERENCE_TIME)(seconds * UNITS + (seconds < 0 ? -0.5 : 0.5));
}
// Converting before dividing keeps the fraction: 15000000 units give 1.5, not 1.
REFTIME ToSeconds(REFERENCE_TIME units) { return (REFTIME)units / UNITS; }

// OLE automation's booleans.
const LONG kOaTrue = -1;
const LONG kOaFalse = 0;

// IMediaPosition in seconds over IMediaSeeking in units.
template <class Get> HRESULT AsSeconds(Get get, REFTIME* pSeconds) {
    CheckPointer(pSeconds, E_POINTER);
    LONGLONG units;
    HRESULT hr = get(&units);
    // After a failure units may never have been written, so the caller's value is left alone.
    if (SUCCEEDED(hr))
        *pSeconds = ToSeconds(units);
    return hr;
}
} // namespace

STDMETHODIMP CPosPassThru::get_Duration(REFTIME* plength) {
    return AsSeconds([this](LONGLONG* t) { return GetDuration(t); }, plength);
}

STDMETHODIMP CPosPassThru::put_CurrentPosition(REFTIME llTime) {
    LONGLONG current = ToUnits(llTime);
    // The stop position stays as it is, through the null pointer and the no-positioning flag.
    // put_StopTime does the reverse.
    return SetPositions(&current, AM_SEEKING_AbsolutePositioning, NULL, AM_SEEKING_NoPositioning);
}

STDMETHODIMP CPosPassThru::get_CurrentPosition(REFTIME* pllTime) {
    return AsSeconds([this](LONGLONG* t) { return GetCurrentPosition(t); }, pllTime);
}

STDMETHODIMP CPosPassThru::get_StopTime(REFTIME* pllTime) {
    return AsSeconds([this](LONGLONG* t) { return GetStopPosition(t); }, pllTime);
}

STDMETHODIMP CPosPassThru::put_StopTime(REFTIME llTime) {
    LONGLONG stop = ToUnits(llTime);
    return SetPositions(NULL, AM_SEEKING_NoPositioning, &stop, AM_SEEKING_AbsolutePositioning);
}

STDMETHODIMP CPosPassThru::get_PrerollTime(REFTIME* pllTime) {
    return AsSeconds([this](LONGLONG* t) { return GetPreroll(t); }, pllTime);
}

STDMETHODIMP CPosPassThru::put_PrerollTime(REFTIME) { return E_NOTIMPL; }

STDMETHODIMP CPosPassThru::put_Rate(double dRate) { return SetRate(dRate); }

STDMETHODIMP CPosPassThru::get_Rate(double* pdRate) { return GetRate(pdRate); }

// The peer may write to the mask it is given, and the by-value parameter keeps that change local.
// S_OK alone counts as yes: S_FALSE gives false with success, and a failure gives false along with
// its code.
HRESULT CPosPassThru::CanSeek(DWORD capability, LONG* pCanSeek) {
    CheckPointer(pCanSeek, E_POINTER);
    HRESULT hr = CheckCapabilities(&capability);
    *pCanSeek = hr == S_OK ? kOaTrue : kOaFalse;
    return SUCCEEDED(hr) ? S_OK : hr;
}

STDMETHODIMP CPosPassThru::CanSeekForward(LONG* pCanSeekForward) {
    return CanSeek(AM_SEEKING_CanSeekForwards, pCanSeekForward);
}

STDMETHODIMP CPosPassThru::CanSeekBackward(LONG* pCanSeekBackward) {
    return CanSeek(AM_SEEKING_CanSeekBackwards, pCanSeekBackward);
}

// Starting in the reset state makes the position come from the peer until one is registered.
CRendererPosPassThru::CRendererPosPassThru(LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr, IPin* pPin)
    : CPosPassThru(pName, pUnk, phr, pPin), m_StartMedia(0), m_EndMedia(0), m_bReset(TRUE) {}

HRESULT CRendererPosPassThru::RegisterMediaTime(IMediaSample* pMediaSample) {
    CheckPointer(pMediaSample, E_POINTER);
    LONGLONG start, end;
    // The times from GetTime are used, not the sample's media times. If they cannot be had, the
    // earlier position stays in place.
    if (FAILED(pMediaSample->GetTime(&start, &end)))
        return E_FAIL;
    return RegisterMediaTime(start, end);
}

HRESULT CRendererPosPassThru::RegisterMediaTime(LONGLONG StartTime, LONGLONG EndTime) {
    // The lock makes both times and the flag change together, so GetMediaTime cannot read a start
    // from one sample and an end from another.
    CAutoLock lock(&m_PositionLock);
    m_StartMedia = StartTime;
    m_EndMedia = EndTime;
    m_bReset = FALSE;
    return S_OK;
}

HRESULT CRendererPosPassThru::ResetMediaTime() {
    CAutoLock lock(&m_PositionLock);
    m_StartMedia = 0;
    m_EndMedia = 0;
    m_bReset = TRUE;
    return S_OK;
}

HRESULT CRendererPosPassThru::EOS() {
    LONGLONG stop;
    // The upstream call is made before the lock is taken, so the lock is not held while the peer
    // runs. When the stop position is unknown, the reset flag turns later queries over to the
    // peer.
    HRESULT hr = GetStopPosition(&stop);
    CAutoLock lock(&m_PositionLock);
    if (SUCCEEDED(hr)) {
        m_StartMedia = stop;
        m_EndMedia = stop;
        m_bReset = FALSE;
    } else {
        m_bReset = TRUE;
    }
    return S_OK;
}

HRESULT CRendererPosPassThru::GetMediaTime(LONGLONG* pStartTime, LONGLONG* pEndTime) {
    CheckPointer(pStartTime, E_POINTER);
    CAutoLock lock(&m_PositionLock);
    // After a reset the stored zeros are not a position, and the failure makes GetCurrentPosition
    // ask the peer.
    if (m_bReset)
        return E_FAIL;
    *pStartTime = m_StartMedia;
    if (pEndTime != NULL)
        *pEndTime = m_EndMedia;
    return S_OK;
}

// The result is the non-delegating unknown, whose AddRef and Release count for this object itself
// and not for pAgg. The cast works because INonDelegatingUnknown lays out its methods in the order
// of IUnknown.
HRESULT WINAPI CreatePosPassThru(LPUNKNOWN pAgg, BOOL bRenderer, IPin* pPin, IUnknown** ppPassThru) {
    CheckPointer(ppPassThru, E_POINTER);
    *ppPassThru = NULL;
    HRESULT hr = S_OK;
    CPosPassThru* pPassThru =
        bRenderer ? new (std::nothrow)
                        CRendererPosPassThru(NAME("Renderer position pass through"), pAgg, &hr, pPin)
                  : new (std::nothrow) CPosPassThru(NAME("Position pass through"), pAgg, &hr, pPin);
    if (pPassThru == NULL)
        return E_OUTOFMEMORY;
    // No reference has been handed out yet, so the object is deleted directly.
    if (FAILED(hr)) {
        delete pPassThru;
        return hr;
    }
    *ppPassThru = reinterpret_cast<IUnknown*>(static_cast<INonDelegatingUnknown*>(pPassThru));
    (*ppPassThru)->AddRef();
    return S_OK;
}
