/*
 * Declares the pin base class that input and output pins build on, joining the IPin methods a peer
 * calls to the virtual hooks a subclass fills in. CheckMediaType, BeginFlush and EndFlush are left
 * pure, so a concrete pin must supply them. The remaining hooks have defaults that mostly just
 * succeed. Connection state, the agreed type and the current segment live in the protected fields,
 * which subclasses read directly.
 */
#pragma once

#include "platform/dshowbase/CBaseFilter.h"
#include "platform/dshowbase/CMediaType.h"
#include "platform/dshowbase/CRefTime.h"
#include "platform/dshowbase/CUnknown.h"

#include <strmif.h>

// The connection protocol of IPin. A pin lives inside its filter: its
// AddRef and Release are the filter's. Connect (on the output side) agrees
// a media type by trying a complete type as given, else the peer's types
// and then its own (or its own first when m_bTryMyTypesFirst), each passing
// CheckConnect, CheckMediaType and the peer's ReceiveConnection.
class CBasePin : public CUnknown, public IPin, public IQualityControl {
public:
    CBasePin(LPCTSTR pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr, LPCWSTR pName,
             PIN_DIRECTION dir);
    virtual ~CBasePin();

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    // Both counting methods forward to m_pFilter, so that pointer must be valid for as long as the
    // pin can be referenced.
    STDMETHODIMP_(ULONG) NonDelegatingAddRef() override;
    STDMETHODIMP_(ULONG) NonDelegatingRelease() override;

    // IPin
    STDMETHODIMP Connect(IPin* pReceivePin, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP ReceiveConnection(IPin* pConnector, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP Disconnect() override;
    STDMETHODIMP ConnectedTo(IPin** pPin) override;
    STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP QueryPinInfo(PIN_INFO* pInfo) override;
    STDMETHODIMP QueryDirection(PIN_DIRECTION* pPinDir) override;
    STDMETHODIMP QueryId(LPWSTR* Id) override;
    STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** ppEnum) override;
    STDMETHODIMP QueryInternalConnections(IPin** apPin, ULONG* nPin) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override = 0;
    STDMETHODIMP EndFlush() override = 0;
    STDMETHODIMP NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) override;

    // IQualityControl
    STDMETHODIMP Notify(IBaseFilter* pSender, Quality q) override;
    STDMETHODIMP SetSink(IQualityControl* piqc) override;

    // Media types this pin proposes, from 0; VFW_S_NO_MORE_ITEMS past the end.
    virtual HRESULT GetMediaType(int iPosition, CMediaType* pMediaType);
    // Must return exactly S_OK to accept a type; other success codes are treated as a refusal by
    // both connection paths and by QueryAccept.
    virtual HRESULT CheckMediaType(const CMediaType* pmt) = 0;
    virtual HRESULT SetMediaType(const CMediaType* pmt);
    virtual HRESULT CheckConnect(IPin* pPin);
    // Can run after a partial or failed connection attempt as well as on a disconnect, so
    // overrides must cope with members that were not set.
    virtual HRESULT BreakConnect();
    virtual HRESULT CompleteConnect(IPin* pReceivePin);
    virtual HRESULT Active();
    virtual HRESULT Inactive();
    virtual HRESULT Run(REFERENCE_TIME tStart);

    virtual LONG GetMediaTypeVersion() { return m_TypeVersion; }
    // The increment is atomic, so the version can be raised without holding the pin's lock.
    void IncrementTypeVersion() { InterlockedIncrement(&m_TypeVersion); }

    BOOL IsConnected() const { return m_Connected != NULL; }
    // Returns the pointer without adding a reference, unlike ConnectedTo, so it must not be
    // released by the caller.
    IPin* GetConnected() const { return m_Connected; }
    BOOL IsStopped() const { return m_pFilter->IsStopped(); }
    LPWSTR Name() const { return m_pName; }
    CMediaType& CurrentMediaType() { return m_mt; }
    BOOL CanReconnectWhenActive() const { return m_bCanReconnectWhenActive; }
    void SetReconnectWhenActive(BOOL bCanReconnect) { m_bCanReconnectWhenActive = bCanReconnect; }

    REFERENCE_TIME CurrentStopTime() const { return m_tStop; }
    REFERENCE_TIME CurrentStartTime() const { return m_tStart; }
    double CurrentRate() const { return m_dRate; }

    HRESULT DisconnectInternal();

protected:
    virtual HRESULT AgreeMediaType(IPin* pReceivePin, const CMediaType* pmt);
    virtual HRESULT AttemptConnection(IPin* pReceivePin, const CMediaType* pmt);
    HRESULT TryMediaTypes(IPin* pReceivePin, const CMediaType* pmt, IEnumMediaTypes* pEnum);

    WCHAR* m_pName;
    // Holds a counted reference to the peer while connected and is NULL otherwise.
    IPin* m_Connected;
    PIN_DIRECTION m_dir;
    // Supplied by the creator and not owned; a renderer passes its interface lock, so pin
    // connection calls and filter state changes exclude each other.
    CCritSec* m_pLock;
    bool m_bRunTimeError;
    bool m_bCanReconnectWhenActive;
    bool m_bTryMyTypesFirst;
    // The owning filter, kept without a reference: the pin's own count is the filter's, so
    // counting it here would keep the filter alive forever.
    CBaseFilter* m_pFilter;
    IQualityControl* m_pQSink;
    volatile LONG m_TypeVersion;
    CMediaType m_mt;
    // The segment last given to NewSegment; CBaseRenderer adds this start to sample times to get
    // positions in the stream.
    CRefTime m_tStart;
    CRefTime m_tStop;
    double m_dRate;
};
