/*
 * Carries media samples from one input pin to one output pin, with a derived class supplying the
 * conversion. The pins hold little logic of their own: they check connection state, take a lock
 * where needed and forward to the filter, which negotiates types, starts and stops streaming and
 * delivers downstream. A sample enters at the input pin's Receive, gets an output buffer with
 * matching times and flags, goes through Transform and leaves by the output pin. State changes and
 * flushes hold m_csFilter, while samples and end of stream hold m_csReceive. Stop and Pause take
 * m_csFilter before m_csReceive, so code holding the receive lock must not wait for the filter
 * lock.
 */
#include "platform/dshowbase/CTransformFilter.h"

#include "platform/dshowbase/CPosPassThru.h"
#include "platform/dshowbase/DbgLog.h"

#include <evcode.h>
#include <new>
#include <vfwmsgs.h>

namespace {
// The copy comes from the COM task allocator, so the caller frees it with CoTaskMemFree. The size
// counts the terminator: "In" has two characters and needs three WCHARs, six bytes.
HRESULT CopyPinId(LPCWSTR id, LPWSTR* pId) {
    CheckPointer(pId, E_POINTER);
    *pId = (LPWSTR)CoTaskMemAlloc((lstrlenW(id) + 1) * sizeof(WCHAR));
    if (*pId == NULL)
        return E_OUTOFMEMORY;
    lstrcpyW(*pId, id);
    return S_OK;
}
} // namespace

// The pin is given the filter's own m_csFilter as its lock, so connection work on either pin and
// state changes of the filter exclude one another.
CTransformInputPin::CTransformInputPin(LPCTSTR pObjectName, CTransformFilter* pTransformFilter, HRESULT* phr,
                                       LPCWSTR pName)
    : CBaseInputPin(pObjectName, pTransformFilter, &pTransformFilter->m_csFilter, phr, pName),
      m_pTransformFilter(pTransformFilter) {}

STDMETHODIMP CTransformInputPin::QueryId(LPWSTR* Id) { return CopyPinId(L"In", Id); }

// The filter can veto a connection before the base class examines the other pin.
HRESULT CTransformInputPin::CheckConnect(IPin* pPin) {
    HRESULT hr = m_pTransformFilter->CheckConnect(PINDIR_INPUT, pPin);
    if (FAILED(hr))
        return hr;
    return CBaseInputPin::CheckConnect(pPin);
}

HRESULT CTransformInputPin::BreakConnect() {
    m_pTransformFilter->BreakConnect(PINDIR_INPUT);
    return CBaseInputPin::BreakConnect();
}

HRESULT CTransformInputPin::CompleteConnect(IPin* pReceivePin) {
    HRESULT hr = m_pTransformFilter->CompleteConnect(PINDIR_INPUT, pReceivePin);
    if (FAILED(hr))
        return hr;
    return CBaseInputPin::CompleteConnect(pReceivePin);
}

// A type must suit the filter alone and, when the output is already connected, also convert to the
// type agreed there. Without the second test an upstream type change could be accepted that the
// existing output connection cannot carry.
HRESULT CTransformInputPin::CheckMediaType(const CMediaType* mtIn) {
    HRESULT hr = m_pTransformFilter->CheckInputType(mtIn);
    // S_FALSE is a refusal here too, so FAILED would be too weak a test.
    if (hr != S_OK)
        return hr;
    CTransformOutputPin* pOutput = m_pTransformFilter->m_pOutput;
    if (pOutput != NULL && pOutput->IsConnected())
        return m_pTransformFilter->CheckTransform(mtIn, &pOutput->CurrentMediaType());
    return S_OK;
}

// The base records the type first, so CurrentMediaType already returns the new one when the
// filter's hook runs.
HRESULT CTransformInputPin::SetMediaType(const CMediaType* mt) {
    HRESULT hr = CBasePin::SetMediaType(mt);
    if (FAILED(hr))
        return hr;
    return m_pTransformFilter->SetMediaType(PINDIR_INPUT, mt);
}

HRESULT CTransformInputPin::CheckStreaming() {
    // Without a connected output there is nowhere to deliver to.
    CTransformOutputPin* pOutput = m_pTransformFilter->m_pOutput;
    if (pOutput == NULL || !pOutput->IsConnected())
        return VFW_E_NOT_CONNECTED;
    return CBaseInputPin::CheckStreaming();
}

STDMETHODIMP CTransformInputPin::EndOfStream() {
    // Taking the receive lock makes end of stream wait for a sample still being transformed, so it
    // cannot overtake that sample on the way downstream.
    CAutoLock lock(&m_pTransformFilter->m_csReceive);
    HRESULT hr = CheckStreaming();
    if (hr != S_OK)
        return hr;
    return m_pTransformFilter->EndOfStream();
}

// Takes the filter lock and not the receive lock: a Receive in progress may be blocked downstream
// while holding the latter, and the flush is what has to free it.
STDMETHODIMP CTransformInputPin::BeginFlush() {
    CAutoLock lock(&m_pTransformFilter->m_csFilter);
    CTransformOutputPin* pOutput = m_pTransformFilter->m_pOutput;
    if (!IsConnected() || pOutput == NULL || !pOutput->IsConnected())
        return VFW_E_NOT_CONNECTED;
    // The input pin enters the flushing state before the news goes downstream, so that new samples
    // are turned away while the later filters discard theirs.
    HRESULT hr = CBaseInputPin::BeginFlush();
    if (FAILED(hr))
        return hr;
    return m_pTransformFilter->BeginFlush();
}

// Reverses the order of BeginFlush: downstream leaves the flush first, and this pin accepts
// samples again once the filters after it are ready for them.
STDMETHODIMP CTransformInputPin::EndFlush() {
    CAutoLock lock(&m_pTransformFilter->m_csFilter);
    CTransformOutputPin* pOutput = m_pTransformFilter->m_pOutput;
    if (!IsConnected() || pOutput == NULL || !pOutput->IsConnected())
        return VFW_E_NOT_CONNECTED;
    HRESULT hr = m_pTransformFilter->EndFlush();
    if (FAILED(hr))
        return hr;
    return CBaseInputPin::EndFlush();
}

STDMETHODIMP CTransformInputPin::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) {
    CBasePin::NewSegment(tStart, tStop, dRate);
    return m_pTransformFilter->NewSegment(tStart, tStop, dRate);
}

// The base call must come first, because the filter's Receive and InitializeOutputSample read this
// sample's properties through SampleProps. Any result but S_OK, S_FALSE included, ends the call
// before the filter sees the sample.
STDMETHODIMP CTransformInputPin::Receive(IMediaSample* pSample) {
    CAutoLock lock(&m_pTransformFilter->m_csReceive);
    HRESULT hr = CBaseInputPin::Receive(pSample);
    if (hr != S_OK)
        return hr;
    return m_pTransformFilter->Receive(pSample);
}

CTransformOutputPin::CTransformOutputPin(LPCTSTR pObjectName, CTransformFilter* pTransformFilter,
                                         HRESULT* phr, LPCWSTR pName)
    : CBaseOutputPin(pObjectName, pTransformFilter, &pTransformFilter->m_csFilter, phr, pName),
      m_pTransformFilter(pTransformFilter), m_pPosition(NULL) {}

CTransformOutputPin::~CTransformOutputPin() {
    if (m_pPosition != NULL)
        m_pPosition->Release();
}

// Both seeking interfaces are answered by one helper object tied to the input pin. The lock keeps
// two simultaneous first requests from creating two helpers; later requests reuse the first, which
// the destructor releases.
STDMETHODIMP CTransformOutputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (IsEqualIID(riid, IID_IMediaPosition) || IsEqualIID(riid, IID_IMediaSeeking)) {
        CAutoLock lock(m_pLock);
        if (m_pPosition == NULL) {
            HRESULT hr = CreatePosPassThru(GetOwner(), FALSE, m_pTransformFilter->m_pInput, &m_pPosition);
            if (FAILED(hr))
                return hr;
        }
        return m_pPosition->QueryInterface(riid, ppv);
    }
    return CBaseOutputPin::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CTransformOutputPin::QueryId(LPWSTR* Id) { return CopyPinId(L"Out", Id); }

// The input has to be connected first, since the output types are worked out from the input type.
HRESULT CTransformOutputPin::CheckConnect(IPin* pPin) {
    CTransformInputPin* pInput = m_pTransformFilter->m_pInput;
    if (pInput == NULL || !pInput->IsConnected())
        return E_UNEXPECTED;
    HRESULT hr = m_pTransformFilter->CheckConnect(PINDIR_OUTPUT, pPin);
    if (FAILED(hr))
        return hr;
    return CBaseOutputPin::CheckConnect(pPin);
}

HRESULT CTransformOutputPin::BreakConnect() {
    m_pTransformFilter->BreakConnect(PINDIR_OUTPUT);
    return CBaseOutputPin::BreakConnect();
}

HRESULT CTransformOutputPin::CompleteConnect(IPin* pReceivePin) {
    HRESULT hr = m_pTransformFilter->CompleteConnect(PINDIR_OUTPUT, pReceivePin);
    if (FAILED(hr))
        return hr;
    return CBaseOutputPin::CompleteConnect(pReceivePin);
}

HRESULT CTransformOutputPin::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProp) {
    return m_pTransformFilter->DecideBufferSize(pAlloc, pProp);
}

// An output type is judged as a pair with the current input type, so nothing can be accepted while
// the input is unconnected.
HRESULT CTransformOutputPin::CheckMediaType(const CMediaType* mtOut) {
    CTransformInputPin* pInput = m_pTransformFilter->m_pInput;
    if (pInput == NULL || !pInput->IsConnected())
        return E_INVALIDARG;
    return m_pTransformFilter->CheckTransform(&pInput->CurrentMediaType(), mtOut);
}

HRESULT CTransformOutputPin::SetMediaType(const CMediaType* pmt) {
    HRESULT hr = CBasePin::SetMediaType(pmt);
    if (FAILED(hr))
        return hr;
    return m_pTransformFilter->SetMediaType(PINDIR_OUTPUT, pmt);
}

HRESULT CTransformOutputPin::GetMediaType(int iPosition, CMediaType* pMediaType) {
    CTransformInputPin* pInput = m_pTransformFilter->m_pInput;
    if (pInput == NULL || !pInput->IsConnected())
        return E_UNEXPECTED;
    return m_pTransformFilter->GetMediaType(iPosition, pMediaType);
}

// Quality messages go to the filter first, then upstream.
STDMETHODIMP CTransformOutputPin::Notify(IBaseFilter*, Quality q) {
    // S_FALSE means the filter did not deal with the message, and it then travels upstream; S_OK
    // or an error ends it here. The default AlterQuality returns S_FALSE, so a transform that does
    // not override it passes quality messages on.
    HRESULT hr = m_pTransformFilter->AlterQuality(q);
    if (hr != S_FALSE)
        return hr;
    CTransformInputPin* pInput = m_pTransformFilter->m_pInput;
    IPin* pUpstream = pInput != NULL ? pInput->GetConnected() : NULL;
    if (pUpstream == NULL)
        return VFW_E_NOT_FOUND;
    IQualityControl* pQC = NULL;
    if (FAILED(pUpstream->QueryInterface(IID_IQualityControl, (void**)&pQC)))
        return VFW_E_NOT_FOUND;
    // The upstream pin sees this filter as the sender, not the filter that raised the message.
    hr = pQC->Notify(m_pTransformFilter, q);
    pQC->Release();
    return hr;
}

// The base class is built before m_csFilter, so its constructor can keep the lock's address but
// must not enter the lock.
CTransformFilter::CTransformFilter(LPCTSTR pName, LPUNKNOWN pUnk, REFCLSID clsid)
    : CBaseFilter(pName, pUnk, &m_csFilter, clsid), m_bEOSDelivered(FALSE), m_bSampleSkipped(FALSE),
      m_bQualityChanged(FALSE), m_pInput(NULL), m_pOutput(NULL) {}

CTransformFilter::~CTransformFilter() {
    delete m_pInput;
    delete m_pOutput;
}

int CTransformFilter::GetPinCount() { return 2; }

// The pins are made on the first request, whichever index is asked for. If either allocation
// fails, m_pInput stays NULL, PinAt returns NULL and the next call tries again. A derived class
// that overrides this can install its own pair through SetPins.
CBasePin* CTransformFilter::GetPin(int n) {
    if (m_pInput == NULL) {
        HRESULT hr = S_OK;
        SetPins(new (std::nothrow) CTransformInputPin(NAME("Transform input pin"), this, &hr, L"XForm In"),
                new (std::nothrow)
                    CTransformOutputPin(NAME("Transform output pin"), this, &hr, L"XForm Out"));
    }
    return PinAt(n);
}

// Ownership of both pins passes in with the call. Either both members are set or neither is, which
// lets GetPin test m_pInput alone; deleting the NULL one of a partial pair has no effect.
bool CTransformFilter::SetPins(CTransformInputPin* pInput, CTransformOutputPin* pOutput) {
    if (pInput == NULL || pOutput == NULL) {
        delete pInput;
        delete pOutput;
        return false;
    }
    m_pInput = pInput;
    m_pOutput = pOutput;
    return true;
}

CBasePin* CTransformFilter::PinAt(int n) const {
    if (n == 0)
        return m_pInput;
    if (n == 1)
        return m_pOutput;
    return NULL;
}

// The ids must equal the strings the pins return from QueryId, "In" and "Out", not their names
// "XForm In" and "XForm Out". A pin found here goes out with a reference the caller releases.
STDMETHODIMP CTransformFilter::FindPin(LPCWSTR Id, IPin** ppPin) {
    CheckPointer(Id, E_POINTER);
    CheckPointer(ppPin, E_POINTER);
    if (lstrcmpW(Id, L"In") == 0)
        *ppPin = GetPin(0);
    else if (lstrcmpW(Id, L"Out") == 0)
        *ppPin = GetPin(1);
    else
        return CBaseFilter::FindPin(Id, ppPin);
    if (*ppPin == NULL)
        return VFW_E_NOT_FOUND;
    (*ppPin)->AddRef();
    return S_OK;
}

STDMETHODIMP CTransformFilter::Stop() {
    CAutoLock lock(&m_csFilter);
    if (m_State == State_Stopped)
        return S_OK;
    CBaseInputPin* const input = StateInput();
    CBaseOutputPin* const output = StateOutput();
    // With a side unconnected, Pause never called StartStreaming, so StopStreaming is skipped as
    // well and just the state is reset.
    if (input == NULL || !input->IsConnected() || output == NULL || !output->IsConnected()) {
        m_State = State_Stopped;
        m_bEOSDelivered = FALSE;
        return S_OK;
    }
    // The input refuses samples from here on; then wait for the one in
    // progress before the output lets go of its buffers.
    input->Inactive();
    // Held until the method returns, so StopStreaming cannot run alongside a Receive.
    CAutoLock receive(&m_csReceive);
    output->Inactive();
    HRESULT hr = StopStreaming();
    if (SUCCEEDED(hr)) {
        m_State = State_Stopped;
        m_bEOSDelivered = FALSE;
    }
    return hr;
}

STDMETHODIMP CTransformFilter::Pause() {
    CAutoLock lock(&m_csFilter);
    HRESULT hr = S_OK;
    if (m_State == State_Paused)
        return S_OK;
    CBaseInputPin* const input = StateInput();
    CBaseOutputPin* const output = StateOutput();
    // The flag keeps the end of stream from being sent twice: going from paused to running and
    // back finds it set, and Stop clears it for the next start.
    if (input == NULL || !input->IsConnected()) {
        // Nothing will ever arrive: downstream hears the end at once.
        if (output != NULL && output->IsConnected() && !m_bEOSDelivered) {
            output->DeliverEndOfStream();
            m_bEOSDelivered = TRUE;
        }
        m_State = State_Paused;
    } else if (output == NULL || !output->IsConnected()) {
        m_State = State_Paused;
    } else {
        // StartStreaming belongs to the step out of the stopped state, so pausing a running filter
        // does not repeat it. It precedes the base Pause, which activates the pins, so the
        // transform is ready before samples can arrive; if it fails, the pins are not activated.
        if (m_State == State_Stopped) {
            CAutoLock receive(&m_csReceive);
            hr = StartStreaming();
        }
        if (SUCCEEDED(hr))
            hr = CBaseFilter::Pause();
    }
    m_bSampleSkipped = FALSE;
    m_bQualityChanged = FALSE;
    return hr;
}

// Reached when a derived class keeps the standard Receive but supplies no Transform; one that
// overrides Receive may never need it.
HRESULT CTransformFilter::Transform(IMediaSample*, IMediaSample*) { return E_UNEXPECTED; }

HRESULT CTransformFilter::StartStreaming() { return S_OK; }

HRESULT CTransformFilter::StopStreaming() { return S_OK; }

HRESULT CTransformFilter::AlterQuality(Quality) { return S_FALSE; }

HRESULT CTransformFilter::SetMediaType(PIN_DIRECTION, const CMediaType*) { return S_OK; }

HRESULT CTransformFilter::CheckConnect(PIN_DIRECTION, IPin*) { return S_OK; }

HRESULT CTransformFilter::BreakConnect(PIN_DIRECTION) { return S_OK; }

HRESULT CTransformFilter::CompleteConnect(PIN_DIRECTION, IPin*) { return S_OK; }

// On success the caller owns one reference to the returned sample; on failure the pointer stays
// NULL.
HRESULT CTransformFilter::InitializeOutputSample(IMediaSample* pSample, IMediaSample** ppOutSample) {
    *ppOutSample = NULL;
    AM_SAMPLE2_PROPERTIES* const pProps = m_pInput->SampleProps();
    // The allocator is told what it is being asked for. For example, a delta frame following a
    // dropped sample requests its buffer with both AM_GBF_PREVFRAMESKIPPED and
    // AM_GBF_NOTASYNCPOINT, and is later marked as a discontinuity.
    DWORD dwFlags = m_bSampleSkipped ? AM_GBF_PREVFRAMESKIPPED : 0;
    if (!(pProps->dwSampleFlags & AM_SAMPLE_SPLICEPOINT))
        dwFlags |= AM_GBF_NOTASYNCPOINT;
    IMediaSample* pOutSample = NULL;
    HRESULT hr = m_pOutput->GetDeliveryBuffer(
        &pOutSample, (pProps->dwSampleFlags & AM_SAMPLE_TIMEVALID) ? &pProps->tStart : NULL,
        (pProps->dwSampleFlags & AM_SAMPLE_STOPVALID) ? &pProps->tStop : NULL, dwFlags);
    if (FAILED(hr))
        return hr;

    // A sample with a start but no stop time keeps that distinction, as SetTime gets NULL for the
    // stop.
    if (pProps->dwSampleFlags & AM_SAMPLE_TIMEVALID)
        pOutSample->SetTime(&pProps->tStart,
                            (pProps->dwSampleFlags & AM_SAMPLE_STOPVALID) ? &pProps->tStop : NULL);
    pOutSample->SetSyncPoint((pProps->dwSampleFlags & AM_SAMPLE_SPLICEPOINT) != 0);
    pOutSample->SetPreroll((pProps->dwSampleFlags & AM_SAMPLE_PREROLL) != 0);
    pOutSample->SetDiscontinuity((pProps->dwSampleFlags & AM_SAMPLE_DATADISCONTINUITY) != 0 ||
                                 m_bSampleSkipped);
    LONGLONG mediaStart, mediaEnd;
    // Media times are optional, so they are copied when the input sample has them.
    if (pSample->GetMediaTime(&mediaStart, &mediaEnd) == S_OK)
        pOutSample->SetMediaTime(&mediaStart, &mediaEnd);
    *ppOutSample = pOutSample;
    return S_OK;
}

HRESULT CTransformFilter::Receive(IMediaSample* pSample) {
    AM_SAMPLE2_PROPERTIES* const pProps = m_pInput->SampleProps();
    // Samples of other streams carry control data rather than media, so they go downstream as they
    // are, without Transform.
    if (pProps->dwStreamId != AM_STREAM_MEDIA)
        return m_pOutput->Deliver(pSample);

    IMediaSample* pOutSample = NULL;
    HRESULT hr = InitializeOutputSample(pSample, &pOutSample);
    if (FAILED(hr))
        return hr;
    hr = Transform(pSample, pOutSample);
    if (hr == S_OK) {
        hr = m_pOutput->Deliver(pOutSample);
        // Cleared after delivery, because InitializeOutputSample has by then marked this sample as
        // the discontinuity.
        m_bSampleSkipped = FALSE;
    } else if (hr == S_FALSE) {
        // A dropped sample is no failure; the next one is a discontinuity,
        // and the graph hears once per pause that quality went down.
        m_bSampleSkipped = TRUE;
        if (!m_bQualityChanged) {
            m_bQualityChanged = TRUE;
            NotifyEvent(EC_QUALITY_CHANGE, 0, 0);
        }
        hr = S_OK;
    }
    // Drops this method's own reference whether the sample was delivered, skipped or failed, so
    // its buffer can return to the allocator.
    pOutSample->Release();
    return hr;
}

// Before any output pin exists there is nobody to tell, which counts as success; the flush and
// segment calls below follow the same rule.
HRESULT CTransformFilter::EndOfStream() {
    if (m_pOutput == NULL)
        return S_OK;
    return m_pOutput->DeliverEndOfStream();
}

HRESULT CTransformFilter::BeginFlush() {
    if (m_pOutput == NULL)
        return S_OK;
    return m_pOutput->DeliverBeginFlush();
}

HRESULT CTransformFilter::EndFlush() {
    if (m_pOutput == NULL)
        return S_OK;
    return m_pOutput->DeliverEndFlush();
}

HRESULT CTransformFilter::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) {
    if (m_pOutput == NULL)
        return S_OK;
    return m_pOutput->DeliverNewSegment(tStart, tStop, dRate);
}
