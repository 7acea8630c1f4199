/*
 * Takes one stream of samples and renders them one at a time when they fall due. CRendererInputPin
 * forwards streaming and connection calls to CBaseRenderer, whose Receive parks the sample in
 * m_pMediaSample and blocks the upstream thread until the filter runs and the clock reaches the
 * sample's start. Stop, Pause, Run and flushes wake that thread through m_ThreadSignal.
 * m_InterfaceLock covers state changes, while m_RendererLock covers the pending sample, the end of
 * stream flags and the clock request; where both are held, the interface lock is taken first.
 */
#include "platform/dshowbase/CBaseRenderer.h"

#include "platform/dshowbase/DbgLog.h"

#include <evcode.h>
#include <new>
#include <vfwmsgs.h>

CRendererInputPin::CRendererInputPin(CBaseRenderer* pRenderer, HRESULT* phr, LPCWSTR pPinName)
    : CBaseInputPin(NAME("Renderer pin"), pRenderer, &pRenderer->m_InterfaceLock, phr, pPinName),
      m_pRenderer(pRenderer) {}

STDMETHODIMP CRendererInputPin::EndOfStream() {
    HRESULT hr = CheckStreaming();
    if (hr != S_OK)
        return hr;
    return m_pRenderer->EndOfStream();
}

STDMETHODIMP CRendererInputPin::BeginFlush() {
    CAutoLock lock(&m_pRenderer->m_InterfaceLock);
    // The pin starts refusing samples before the renderer drops the pending one, so a new sample
    // can't take its place during the flush.
    CBaseInputPin::BeginFlush();
    return m_pRenderer->BeginFlush();
}

STDMETHODIMP CRendererInputPin::EndFlush() {
    CAutoLock lock(&m_pRenderer->m_InterfaceLock);
    // The order is the reverse of BeginFlush: the renderer forgets the old end of stream first,
    // because once the pin accepts samples again Receive would reject them with
    // VFW_E_SAMPLE_REJECTED_EOS.
    HRESULT hr = m_pRenderer->EndFlush();
    if (SUCCEEDED(hr))
        hr = CBaseInputPin::EndFlush();
    return hr;
}

STDMETHODIMP CRendererInputPin::Receive(IMediaSample* pSample) {
    HRESULT hr = CBaseInputPin::Receive(pSample);
    // S_FALSE, the answer while flushing, also stops here, so the renderer sees just those samples
    // the base pin accepted with S_OK.
    if (hr != S_OK)
        return hr;
    return m_pRenderer->Receive(pSample);
}

STDMETHODIMP CRendererInputPin::QueryInternalConnections(IPin**, ULONG* nPin) {
    CheckPointer(nPin, E_POINTER);
    *nPin = 0;
    return S_OK;
}

HRESULT CRendererInputPin::BreakConnect() {
    // The renderer goes first and can veto: if it fails, the base pin's connection state is left
    // untouched.
    HRESULT hr = m_pRenderer->BreakConnect();
    if (FAILED(hr))
        return hr;
    return CBaseInputPin::BreakConnect();
}

HRESULT CRendererInputPin::CompleteConnect(IPin* pReceivePin) {
    HRESULT hr = m_pRenderer->CompleteConnect(pReceivePin);
    if (FAILED(hr))
        return hr;
    return CBaseInputPin::CompleteConnect(pReceivePin);
}

HRESULT CRendererInputPin::SetMediaType(const CMediaType* pmt) {
    HRESULT hr = CBaseInputPin::SetMediaType(pmt);
    if (FAILED(hr))
        return hr;
    return m_pRenderer->SetMediaType(pmt);
}

HRESULT CRendererInputPin::CheckMediaType(const CMediaType* pmt) { return m_pRenderer->CheckMediaType(pmt); }

HRESULT CRendererInputPin::Active() { return m_pRenderer->Active(); }

HRESULT CRendererInputPin::Inactive() {
    HRESULT hr = CBaseInputPin::Inactive();
    // The renderer is told even if the base pin failed, and the pin's result is the one returned.
    m_pRenderer->Inactive();
    return hr;
}

CBaseRenderer::CBaseRenderer(REFCLSID RenderClass, LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr)
    : CBaseFilter(pName, pUnk, &m_InterfaceLock, RenderClass), m_pInputPin(NULL), m_evComplete(TRUE, phr),
      m_RenderEvent(FALSE, phr), m_ThreadSignal(FALSE, phr), m_pMediaSample(NULL), m_bEOS(FALSE),
      m_bEOSDelivered(FALSE), m_dwAdvise(0), m_pPosition(NULL) {
    Ready();
}

CBaseRenderer::~CBaseRenderer() {
    if (m_pMediaSample != NULL)
        m_pMediaSample->Release();
    // Matches the NonDelegatingAddRef in CreatePosition. The helper's ordinary references go to
    // its owner, so its own count is handled through the non-delegating calls.
    if (m_pPosition != NULL)
        m_pPosition->NonDelegatingRelease();
    delete m_pInputPin;
}

HRESULT CBaseRenderer::CreatePosition() {
    CAutoLock lock(&m_InterfaceLock);
    // The helper is made on the first request for IMediaPosition or IMediaSeeking, so other
    // methods must expect m_pPosition to be NULL.
    if (m_pPosition != NULL)
        return S_OK;
    HRESULT hr = S_OK;
    CRendererPosPassThru* pPosition =
        new (std::nothrow) CRendererPosPassThru(NAME("Renderer CPosPassThru"), GetOwner(), &hr, GetPin(0));
    if (pPosition == NULL)
        return E_OUTOFMEMORY;
    if (FAILED(hr)) {
        delete pPosition;
        return hr;
    }
    pPosition->NonDelegatingAddRef();
    m_pPosition = pPosition;
    return S_OK;
}

STDMETHODIMP CBaseRenderer::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (IsEqualIID(riid, IID_IMediaPosition) || IsEqualIID(riid, IID_IMediaSeeking)) {
        HRESULT hr = CreatePosition();
        if (FAILED(hr))
            return hr;
        return m_pPosition->NonDelegatingQueryInterface(riid, ppv);
    }
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

int CBaseRenderer::GetPinCount() { return 1; }

CBasePin* CBaseRenderer::GetPin(int n) {
    CAutoLock lock(&m_InterfaceLock);
    if (n != 0)
        return NULL;
    // The pin is created on first use and owned by the filter, which deletes it in its destructor.
    // GetPin hands it out without a reference; FindPin adds one for its caller.
    if (m_pInputPin == NULL) {
        HRESULT hr = S_OK;
        m_pInputPin = new (std::nothrow) CRendererInputPin(this, &hr, L"In");
        if (m_pInputPin != NULL && FAILED(hr)) {
            delete m_pInputPin;
            m_pInputPin = NULL;
        }
    }
    return m_pInputPin;
}

STDMETHODIMP CBaseRenderer::FindPin(LPCWSTR Id, IPin** ppPin) {
    CheckPointer(Id, E_POINTER);
    CheckPointer(ppPin, E_POINTER);
    if (lstrcmpW(Id, L"In") != 0) {
        *ppPin = NULL;
        return VFW_E_NOT_FOUND;
    }
    *ppPin = GetPin(0);
    if (*ppPin == NULL)
        return VFW_E_NOT_FOUND;
    (*ppPin)->AddRef();
    return S_OK;
}

BOOL CBaseRenderer::HaveCurrentSample() {
    CAutoLock lock(&m_RendererLock);
    return m_pMediaSample != NULL;
}

void CBaseRenderer::CancelNotification() {
    // Called with m_RendererLock held. Zero in m_dwAdvise means no clock request is outstanding,
    // which is also what makes Receive ask for a new one.
    if (m_dwAdvise != 0 && m_pClock != NULL)
        m_pClock->Unadvise(m_dwAdvise);
    m_dwAdvise = 0;
    // A request that has already fired would leave the event set, and the next sample would then
    // be rendered at once instead of at its time.
    m_RenderEvent.Reset();
}

// Callers hold m_RendererLock. Releasing the sample before setting the signal matters: the woken
// Receive finds m_pMediaSample NULL and returns without rendering.
void CBaseRenderer::ClearPendingSample() {
    if (m_pMediaSample != NULL) {
        m_pMediaSample->Release();
        m_pMediaSample = NULL;
    }
    CancelNotification();
    m_ThreadSignal.Set();
}

STDMETHODIMP CBaseRenderer::Stop() {
    CAutoLock lock(&m_InterfaceLock);
    if (m_State == State_Stopped)
        return S_OK;
    // The pin decommits its allocator, so upstream stops waiting for buffers.
    CBaseFilter::Stop();
    {
        CAutoLock rendererLock(&m_RendererLock);
        ClearPendingSample();
        m_bEOS = FALSE;
        m_bEOSDelivered = FALSE;
    }
    OnStopStreaming();
    if (m_pPosition != NULL)
        m_pPosition->ResetMediaTime();
    Ready();
    return S_OK;
}

STDMETHODIMP CBaseRenderer::Pause() {
    CAutoLock lock(&m_InterfaceLock);
    FILTER_STATE oldState = m_State;
    if (oldState == State_Paused)
        return m_evComplete.Check() ? S_OK : S_FALSE;
    if (oldState == State_Stopped) {
        // End of stream flags and readiness are reset before the base class pauses, because a
        // sample may arrive as soon as it has; resetting afterwards could wipe out the Ready that
        // sample caused.
        CAutoLock rendererLock(&m_RendererLock);
        m_bEOS = FALSE;
        m_bEOSDelivered = FALSE;
        NotReady();
    }
    HRESULT hr = CBaseFilter::Pause();
    if (FAILED(hr)) {
        Ready();
        return hr;
    }
    if (oldState == State_Stopped)
        OnStartStreaming();
    CAutoLock rendererLock(&m_RendererLock);
    // Running to paused stops the clock for the waiting sample. Receive wakes, sees the paused
    // state and waits on m_ThreadSignal alone until Run signals again.
    CancelNotification();
    m_ThreadSignal.Set();
    // From running the pause is complete at once; from stopped it waits for
    // data unless there is nothing to wait for.
    if (oldState == State_Running || m_pInputPin == NULL || !m_pInputPin->IsConnected() || m_bEOS ||
        m_pMediaSample != NULL) {
        Ready();
        return S_OK;
    }
    // S_FALSE means the pause is still in progress; the first sample or an end of stream completes
    // it, and GetState can wait for that.
    return S_FALSE;
}

STDMETHODIMP CBaseRenderer::Run(REFERENCE_TIME StartTime) {
    CAutoLock lock(&m_InterfaceLock);
    if (m_State == State_Running)
        return S_OK;
    if (m_State == State_Stopped) {
        // A filter can't run straight from stopped, so it passes through Pause. Its S_FALSE for an
        // unfinished pause is not a failure, and the run goes on.
        HRESULT hr = Pause();
        if (FAILED(hr))
            return hr;
    }
    HRESULT hr = CBaseFilter::Run(StartTime);
    if (FAILED(hr))
        return hr;
    Ready();
    bool complete;
    {
        CAutoLock rendererLock(&m_RendererLock);
        m_ThreadSignal.Set();
        // Nothing connected or the stream already over: the run is complete at once.
        if (m_pInputPin == NULL || !m_pInputPin->IsConnected())
            m_bEOS = TRUE;
        // If a sample is still pending, Receive reports the end after rendering it. Otherwise the
        // delivered flag is cleared, so a stream that ended before a pause reports EC_COMPLETE
        // again on this run.
        complete = m_bEOS && m_pMediaSample == NULL;
        if (complete)
            m_bEOSDelivered = FALSE;
    }
    if (complete)
        SendEndOfStream();
    return S_OK;
}

STDMETHODIMP CBaseRenderer::GetState(DWORD dwMSecs, FILTER_STATE* State) {
    CheckPointer(State, E_POINTER);
    // The wait holds no lock, so Receive and the state methods can go on and complete the
    // transition. On a timeout the caller still gets the target state, marked as intermediate.
    if (!m_evComplete.Wait(dwMSecs)) {
        *State = m_State;
        return VFW_S_STATE_INTERMEDIATE;
    }
    *State = m_State;
    return S_OK;
}

HRESULT CBaseRenderer::Receive(IMediaSample* pSample) {
    {
        CAutoLock rendererLock(&m_RendererLock);
        if (m_bEOS)
            return VFW_E_SAMPLE_REJECTED_EOS;
        // There is room for one sample, so a second call to Receive while the first is still
        // waiting is refused.
        if (m_pMediaSample != NULL)
            return E_UNEXPECTED;
        m_pMediaSample = pSample;
        pSample->AddRef();
        // The first sample in hand is what a paused renderer was waiting for, so the pause is now
        // complete.
        if (m_State == State_Paused)
            Ready();
    }
    if (m_State == State_Paused)
        OnReceiveFirstSample(pSample);

    // Wait until the filter runs and, with a clock, until the sample's time.
    for (;;) {
        HANDLE handles[2] = {m_ThreadSignal, m_RenderEvent};
        // While paused, the state signal alone is watched; the render event is added once running,
        // when a clock request exists.
        DWORD count = 1;
        {
            CAutoLock rendererLock(&m_RendererLock);
            if (m_pMediaSample == NULL)
                return S_OK; // dropped by a flush or a stop
            if (m_State == State_Stopped) {
                ClearPendingSample();
                return S_OK;
            }
            if (m_State == State_Running) {
                // A wake-up that changed nothing comes back here with the request still
                // outstanding and does not ask the clock twice.
                if (m_dwAdvise == 0) {
                    REFERENCE_TIME start = 0, end = 0;
                    // Without a clock, without sample times or with a refused request, the sample
                    // is rendered at once. Otherwise it is due at m_tStart plus its start: a run
                    // begun at 50,000,000 and a sample at 10,000,000, in units of 100 ns, fire at
                    // 60,000,000, one second into the run.
                    if (m_pClock == NULL || GetSampleTimes(pSample, &start, &end) != S_OK ||
                        FAILED(m_pClock->AdviseTime(m_tStart, start, (HEVENT)(HANDLE)m_RenderEvent,
                                                    &m_dwAdvise)))
                        break;
                }
                count = 2;
            }
        }
        // No lock is held during the wait, or Stop and flushes could not get in to end it. If both
        // events are set, the lower index wins, so a state change is looked at before the sample
        // is rendered.
        DWORD wait = WaitForMultipleObjects(count, handles, FALSE, INFINITE);
        if (wait == WAIT_OBJECT_0 + 1) {
            CAutoLock rendererLock(&m_RendererLock);
            // The request has fired and is used up, so there is nothing left to unadvise.
            m_dwAdvise = 0;
            if (m_pMediaSample == NULL)
                return S_OK;
            break;
        }
    }

    IMediaSample* pRender;
    {
        CAutoLock rendererLock(&m_RendererLock);
        // The sample's reference moves from the member to this local under the lock. Rendering
        // then runs unlocked, and a flush that comes now finds nothing to release.
        pRender = m_pMediaSample;
        m_pMediaSample = NULL;
        m_dwAdvise = 0;
    }
    if (pRender == NULL)
        return S_OK;
    OnRenderStart(pRender);
    HRESULT hr = DoRenderSample(pRender);
    OnRenderEnd(pRender);
    REFERENCE_TIME start, end;
    if (m_pPosition != NULL && SUCCEEDED(pRender->GetTime(&start, &end))) {
        REFERENCE_TIME segment = m_pInputPin->CurrentStartTime();
        // Sample times count from the start of the segment. With a segment at 30 s, a sample from
        // 2 s to 3 s is registered as 32 s to 33 s.
        m_pPosition->RegisterMediaTime(start + segment, end + segment);
    }
    pRender->Release();
    // An end of stream that came in while this sample waited completes now.
    bool complete;
    {
        CAutoLock rendererLock(&m_RendererLock);
        complete = m_bEOS && m_State == State_Running;
    }
    if (complete)
        SendEndOfStream();
    return hr;
}

HRESULT CBaseRenderer::EndOfStream() {
    bool complete;
    {
        CAutoLock rendererLock(&m_RendererLock);
        if (m_bEOS)
            return S_OK;
        m_bEOS = TRUE;
        // No more data will come, so a pause that was waiting for a first sample is complete.
        Ready();
        // The end is reported now if the filter runs and nothing is pending. With a sample
        // waiting, Receive reports it after rendering; while paused, the next Run does.
        complete = m_State == State_Running && m_pMediaSample == NULL;
    }
    if (m_pPosition != NULL)
        m_pPosition->EOS();
    if (complete)
        SendEndOfStream();
    return S_OK;
}

HRESULT CBaseRenderer::BeginFlush() {
    CAutoLock rendererLock(&m_RendererLock);
    ClearPendingSample();
    return S_OK;
}

HRESULT CBaseRenderer::EndFlush() {
    CAutoLock rendererLock(&m_RendererLock);
    m_bEOS = FALSE;
    m_bEOSDelivered = FALSE;
    if (m_pPosition != NULL)
        m_pPosition->ResetMediaTime();
    // A paused renderer waits again for data from the new position.
    if (m_State == State_Paused)
        NotReady();
    return S_OK;
}

void CBaseRenderer::SendEndOfStream() {
    {
        CAutoLock rendererLock(&m_RendererLock);
        // Receive, EndOfStream and Run can each get here for the same end of stream; testing and
        // setting the flag under the lock lets one of them through.
        if (m_bEOSDelivered)
            return;
        m_bEOSDelivered = TRUE;
    }
    // The event is sent after the renderer lock is released, so handling it can't block the
    // streaming thread on that lock.
    NotifyEndOfStream();
}

HRESULT CBaseRenderer::NotifyEndOfStream() {
    return NotifyEvent(EC_COMPLETE, S_OK, (LONG_PTR) static_cast<IBaseFilter*>(this));
}

HRESULT CBaseRenderer::GetSampleTimes(IMediaSample* pMediaSample, REFERENCE_TIME* pStartTime,
                                      REFERENCE_TIME* pEndTime) {
    // A sample without times is no error: S_FALSE makes Receive render it without waiting for the
    // clock.
    if (FAILED(pMediaSample->GetTime(pStartTime, pEndTime)))
        return S_FALSE;
    return S_OK;
}

HRESULT CBaseRenderer::SetMediaType(const CMediaType*) { return S_OK; }

HRESULT CBaseRenderer::BreakConnect() { return S_OK; }

HRESULT CBaseRenderer::CompleteConnect(IPin*) { return S_OK; }

void CBaseRenderer::OnReceiveFirstSample(IMediaSample*) {}

void CBaseRenderer::OnRenderStart(IMediaSample*) {}

void CBaseRenderer::OnRenderEnd(IMediaSample*) {}

HRESULT CBaseRenderer::OnStartStreaming() { return S_OK; }

HRESULT CBaseRenderer::OnStopStreaming() { return S_OK; }

HRESULT CBaseRenderer::Active() { return S_OK; }

HRESULT CBaseRenderer::Inactive() { return S_OK; }
