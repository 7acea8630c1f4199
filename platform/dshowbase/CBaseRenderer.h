#pragma once

#include "platform/dshowbase/CAMEvent.h"
#include "platform/dshowbase/CBaseFilter.h"
#include "platform/dshowbase/CBaseInputPin.h"
#include "platform/dshowbase/CPosPassThru.h"

class CBaseRenderer;

// The renderer's input pin "In": hands everything to the filter.
class CRendererInputPin : public CBaseInputPin {
public:
    CRendererInputPin(CBaseRenderer* pRenderer, HRESULT* phr, LPCWSTR Name);

    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP Receive(IMediaSample* pMediaSample) override;
    STDMETHODIMP QueryInternalConnections(IPin** apPin, ULONG* nPin) override;

    HRESULT BreakConnect() override;
    HRESULT CompleteConnect(IPin* pReceivePin) override;
    HRESULT SetMediaType(const CMediaType* pmt) override;
    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT Active() override;
    HRESULT Inactive() override;

protected:
    CBaseRenderer* m_pRenderer;
};

// A filter with one input that renders each sample at its start time on
// the reference clock (at once without a clock or times). Pausing from
// stopped completes when the first sample or the end of the stream
// arrives; the sample then waits until the filter runs. The end of the
// stream becomes EC_COMPLETE, sent once per run, after the last sample.
// Seeking is passed upstream; the position is the latest rendered sample's.
class CBaseRenderer : public CBaseFilter {
public:
    CBaseRenderer(REFCLSID RenderClass, LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr);
    ~CBaseRenderer();

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME StartTime) override;
    STDMETHODIMP GetState(DWORD dwMSecs, FILTER_STATE* State) override;
    STDMETHODIMP FindPin(LPCWSTR Id, IPin** ppPin) override;

    int GetPinCount() override;
    CBasePin* GetPin(int n) override;

    // What a concrete renderer provides.
    virtual HRESULT CheckMediaType(const CMediaType* pmt) = 0;
    virtual HRESULT DoRenderSample(IMediaSample* pMediaSample) = 0;

    // Hooks, each doing nothing by default.
    virtual HRESULT SetMediaType(const CMediaType* pmt);
    virtual HRESULT BreakConnect();
    virtual HRESULT CompleteConnect(IPin* pReceivePin);
    virtual void OnReceiveFirstSample(IMediaSample* pMediaSample);
    virtual void OnRenderStart(IMediaSample* pMediaSample);
    virtual void OnRenderEnd(IMediaSample* pMediaSample);
    virtual HRESULT OnStartStreaming();
    virtual HRESULT OnStopStreaming();
    virtual HRESULT Active();
    virtual HRESULT Inactive();

    // Streaming, called by the input pin.
    virtual HRESULT Receive(IMediaSample* pMediaSample);
    virtual HRESULT EndOfStream();
    virtual HRESULT BeginFlush();
    virtual HRESULT EndFlush();

    // The times to render at; S_OK to schedule, S_FALSE to render at once.
    virtual HRESULT GetSampleTimes(IMediaSample* pMediaSample, REFERENCE_TIME* pStartTime,
                                   REFERENCE_TIME* pEndTime);
    virtual void SendEndOfStream();
    virtual HRESULT NotifyEndOfStream();

    BOOL IsEndOfStream() { return m_bEOS; }
    BOOL HaveCurrentSample();
    CRendererInputPin* InputPin() { return m_pInputPin; }
    CCritSec* InterfaceLock() { return &m_InterfaceLock; }
    CCritSec* RendererLock() { return &m_RendererLock; }

protected:
    void Ready() { m_evComplete.Set(); }
    void NotReady() { m_evComplete.Reset(); }
    // Drops the waiting sample and wakes the streaming thread; under m_RendererLock.
    void ClearPendingSample();
    void CancelNotification();
    HRESULT CreatePosition();

    friend class CRendererInputPin;

    CRendererInputPin* m_pInputPin;
    CCritSec m_InterfaceLock; // state changes and connections
    CCritSec m_RendererLock;  // the waiting sample and the end-of-stream flags
    CAMEvent m_evComplete;    // set while the last state change is complete
    CAMEvent m_RenderEvent;   // set by the clock at a sample's start time
    CAMEvent m_ThreadSignal;  // wakes a waiting streaming thread
    IMediaSample* m_pMediaSample;
    BOOL m_bEOS;
    BOOL m_bEOSDelivered;
    DWORD_PTR m_dwAdvise;
    CRendererPosPassThru* m_pPosition;
};
