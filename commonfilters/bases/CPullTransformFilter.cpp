/*
 * Drives a transform whose input fetches its own data from an upstream IAsyncReader. The pull
 * engine's thread passes each buffer to the input pin, which checks that the stream is live under
 * the receive lock; the filter then copies the timing to an output buffer, transforms the data and
 * delivers it. End of stream and flushes follow the same path. Seeking runs the other way: the
 * output pin turns media times into byte positions with the DV data rate and the input pin
 * repositions the pull. Throughout, such positions are bytes times 10^7, so dividing by bytes per
 * second gives 100 ns units.
 */
#include "commonfilters/bases/CPullTransformFilter.h"

#include "platform/dshowbase/CBaseAllocator.h"
#include "windowsutils/CTracer.h"

#include <new>
#include <uuids.h>

namespace {

// The buffer size proposed when the caller of DecideAllocator gives no properties;
// DecideInputBufferSize may still change it.
constexpr LONG kDefaultInputBuffer = 16384;
constexpr double kDifSequenceBytes = 12000.0;

} // namespace

CPullInPin::CPullInPin(CPullTransformInputPin* owner) : mOwner(owner) {}

// Creates an allocator when none is offered, lets the filter size the request, and leaves the
// negotiation with the reader to the base class.
HRESULT CPullInPin::DecideAllocator(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* props) {
    CAutoLock lock(&mLock);
    IMemAllocator* created = nullptr;
    if (!allocator) {
        HRESULT hr = S_OK;
        CMemAllocator* memory = new (std::nothrow) CMemAllocator(TEXT("Base memory allocator"), nullptr, &hr);
        if (!memory)
            return E_OUTOFMEMORY;
        // A new object starts without a reference; this query takes the one that is released at
        // the end of the method.
        memory->NonDelegatingQueryInterface(IID_IMemAllocator, reinterpret_cast<void**>(&created));
        allocator = created;
    }
    ALLOCATOR_PROPERTIES request = props ? *props : ALLOCATOR_PROPERTIES{1, kDefaultInputBuffer, 1, 0};
    HRESULT hr = mOwner->mTransform->DecideInputBufferSize(allocator, &request);
    if (SUCCEEDED(hr))
        hr = CPullPin::DecideAllocator(allocator, &request);
    if (SUCCEEDED(hr) && m_pAlloc) {
        // The chosen allocator must have exactly the buffer size requested. A larger one fails
        // too, not just a smaller one.
        ALLOCATOR_PROPERTIES got;
        if (FAILED(m_pAlloc->GetProperties(&got)) || got.cbBuffer != request.cbBuffer)
            hr = E_FAIL;
    }
    if (created)
        created->Release();
    return hr;
}

HRESULT CPullInPin::Receive(IMediaSample* sample) { return mOwner->PulledSample(sample); }

HRESULT CPullInPin::EndOfStream() { return mOwner->PulledEnd(); }

void CPullInPin::OnError(HRESULT hr) {
    char text[64];
    wsprintfA(text, "Pull error 0x%08lx\n", static_cast<unsigned long>(hr));
    CTracer::Trace(text);
}

HRESULT CPullInPin::BeginFlush() { return mOwner->PulledBeginFlush(); }

HRESULT CPullInPin::EndFlush() { return mOwner->PulledEndFlush(); }

// With 16,384-byte buffers, a start at byte 40,000 moves down to 32,768, so reads begin on a
// buffer boundary. The stop is passed on unchanged. Without an allocator the size stays 0 and the
// rounding, which would divide by it, is left out.
HRESULT CPullInPin::SeekBytes(REFERENCE_TIME start, REFERENCE_TIME stop) {
    ALLOCATOR_PROPERTIES props = {};
    if (m_pAlloc)
        m_pAlloc->GetProperties(&props);
    if (props.cbBuffer > 0) {
        const LONGLONG bytes = start / UNITS;
        start = (bytes - bytes % props.cbBuffer) * UNITS;
    }
    return Seek(start, stop);
}

HRESULT CPullInPin::Length(REFERENCE_TIME* duration) {
    if (!duration)
        return E_POINTER;
    IAsyncReader* reader = GetReader();
    if (!reader)
        return VFW_E_NOT_CONNECTED;
    LONGLONG total = 0, available = 0;
    HRESULT hr = reader->Length(&total, &available);
    // GetReader hands over a reference, so it is given back before the result is examined and both
    // outcomes release it.
    reader->Release();
    if (FAILED(hr))
        return hr;
    ALLOCATOR_PROPERTIES props = {};
    if (m_pAlloc)
        m_pAlloc->GetProperties(&props);
    *duration = AlignUp(total, props.cbAlign) * UNITS;
    return S_OK;
}

CPullTransformInputPin::CPullTransformInputPin(CPullTransformFilter* filter, HRESULT* phr)
    : CBaseInputPin(TEXT("Transform input pin"), filter, &filter->m_csFilter, phr, L"In"), mTransform(filter),
      mPull(this) {}

// The pull engine connects last, so no reader is taken for a peer that the filter or the base pin
// turns down. A peer without IAsyncReader fails in that last step. Passing no allocator makes
// DecideAllocator create one.
HRESULT CPullTransformInputPin::CheckConnect(IPin* pin) {
    HRESULT hr = mTransform->CheckConnect(PINDIR_INPUT, pin);
    if (FAILED(hr))
        return hr;
    hr = CBaseInputPin::CheckConnect(pin);
    if (FAILED(hr))
        return hr;
    return mPull.Connect(pin, nullptr, TRUE);
}

// Lets go of the reader that CheckConnect attached, so the pin can be connected again later.
HRESULT CPullTransformInputPin::BreakConnect() {
    mTransform->BreakConnect(PINDIR_INPUT);
    mPull.Disconnect();
    return CBaseInputPin::BreakConnect();
}

HRESULT CPullTransformInputPin::CompleteConnect(IPin* pin) {
    HRESULT hr = mTransform->CompleteConnect(PINDIR_INPUT, pin);
    return FAILED(hr) ? hr : CBaseInputPin::CompleteConnect(pin);
}

// While the output is connected, a new input type must also be convertible to the type already
// agreed downstream.
HRESULT CPullTransformInputPin::CheckMediaType(const CMediaType* type) {
    HRESULT hr = mTransform->CheckInputType(type);
    if (hr != S_OK)
        return hr;
    CPullTransformOutputPin* output = mTransform->mOutput;
    if (output && output->IsConnected())
        return mTransform->CheckTransform(type, &output->CurrentMediaType());
    return S_OK;
}

HRESULT CPullTransformInputPin::SetMediaType(const CMediaType* type) {
    HRESULT hr = CBaseInputPin::SetMediaType(type);
    return FAILED(hr) ? hr : mTransform->SetMediaType(PINDIR_INPUT, type);
}

STDMETHODIMP CPullTransformInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    CBasePin::NewSegment(start, stop, rate);
    return mTransform->NewSegment(start, stop, rate);
}

STDMETHODIMP CPullTransformInputPin::EndOfStream() { return PulledEnd(); }

STDMETHODIMP CPullTransformInputPin::BeginFlush() { return PulledBeginFlush(); }

STDMETHODIMP CPullTransformInputPin::EndFlush() { return PulledEndFlush(); }

// Once the pull engine has settled on an allocator, that one is handed out with a reference for
// the caller; before that, the base pin supplies its own.
STDMETHODIMP CPullTransformInputPin::GetAllocator(IMemAllocator** allocator) {
    if (!allocator)
        return E_POINTER;
    if (!mPull.Allocator()) {
        HRESULT hr = CBaseInputPin::GetAllocator(allocator);
        return hr;
    }
    *allocator = mPull.Allocator();
    (*allocator)->AddRef();
    return S_OK;
}

// The graph activates the input first: the output's buffers are committed
// here, before the first pulled sample needs one.
HRESULT CPullTransformInputPin::Active() {
    HRESULT hr = CBaseInputPin::Active();
    CPullTransformOutputPin* output = mTransform->mOutput;
    if (SUCCEEDED(hr) && output && output->IsConnected())
        hr = output->Active();
    return hr;
}

HRESULT CPullTransformInputPin::StartPulling() { return mPull.Active(); }

// The pull thread stops before the base pin shuts down, so no sample arrives at a pin that is
// already inactive.
HRESULT CPullTransformInputPin::Inactive() {
    mPull.Inactive();
    return CBaseInputPin::Inactive();
}

// Reads straight from the upstream reader, apart from the pull thread and its buffers. The data
// goes into the caller's memory, which must hold length bytes.
HRESULT CPullTransformInputPin::SyncRead(LONGLONG position, LONG length, BYTE* buffer) {
    IAsyncReader* reader = mPull.GetReader();
    if (!reader)
        return VFW_E_NOT_CONNECTED;
    HRESULT hr = reader->SyncRead(position, length, buffer);
    reader->Release();
    return hr;
}

// Any result other than S_OK makes the pull engine stop reading, so a disconnected, stopped or
// flushing pin ends the pull here. The receive lock keeps a sample and the end of stream from
// overlapping.
HRESULT CPullTransformInputPin::PulledSample(IMediaSample* sample) {
    CAutoLock lock(&mTransform->m_csReceive);
    if (!IsConnected())
        return S_FALSE;
    HRESULT hr = CheckStreaming();
    if (hr != S_OK)
        return hr;
    return mTransform->Receive(sample);
}

HRESULT CPullTransformInputPin::PulledEnd() {
    CAutoLock lock(&mTransform->m_csReceive);
    CPullTransformOutputPin* output = mTransform->mOutput;
    if (!output || !output->IsConnected())
        return VFW_E_NOT_CONNECTED;
    return mTransform->EndOfStream();
}

// Takes no receive lock, unlike PulledSample and PulledEnd: a Receive blocked downstream may be
// holding it, and this flush is what frees that call. The pin is marked as flushing first, so new
// samples are refused before downstream is told.
HRESULT CPullTransformInputPin::PulledBeginFlush() {
    CPullTransformOutputPin* output = mTransform->mOutput;
    if (!output || !output->IsConnected())
        return VFW_E_NOT_CONNECTED;
    CBaseInputPin::BeginFlush();
    return mTransform->BeginFlush();
}

HRESULT CPullTransformInputPin::PulledEndFlush() {
    CPullTransformOutputPin* output = mTransform->mOutput;
    if (!output || !output->IsConnected())
        return VFW_E_NOT_CONNECTED;
    // The reverse of the begin: downstream finishes its flush before this pin accepts samples
    // again.
    HRESULT hr = mTransform->EndFlush();
    CBaseInputPin::EndFlush();
    return hr;
}

CPullTransformOutputPin::CPullTransformOutputPin(CPullTransformFilter* filter, HRESULT* phr)
    : CBaseOutputPin(TEXT("Transform output pin"), filter, &filter->m_csFilter, phr, L"Out"),
      mTransform(filter), mStop(0) {}

STDMETHODIMP CPullTransformOutputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
    return CBaseOutputPin::NonDelegatingQueryInterface(riid, ppv);
}

// An output type can only be judged against an input type, so the input has to be connected first.
// GetMediaType likewise offers nothing until then.
HRESULT CPullTransformOutputPin::CheckMediaType(const CMediaType* type) {
    CPullTransformInputPin* input = mTransform->mInput;
    if (!input || !input->IsConnected())
        return E_INVALIDARG;
    return mTransform->CheckTransform(&input->CurrentMediaType(), type);
}

HRESULT CPullTransformOutputPin::GetMediaType(int position, CMediaType* type) {
    CPullTransformInputPin* input = mTransform->mInput;
    if (!input || !input->IsConnected())
        return VFW_S_NO_MORE_ITEMS;
    return mTransform->GetMediaType(position, type);
}

HRESULT CPullTransformOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    return mTransform->DecideBufferSize(allocator, request);
}

HRESULT CPullTransformOutputPin::SetMediaType(const CMediaType* type) {
    CPullTransformInputPin* input = mTransform->mInput;
    // The check only leaves a trace; the type is set on the pin and the filter whatever it says.
    if (input && input->IsConnected() && mTransform->CheckTransform(&input->CurrentMediaType(), type) != S_OK)
        CTracer::Trace(
            "*** This filter is accepting an output media type that it can't currently transform to.\n");
    HRESULT hr = CBaseOutputPin::SetMediaType(type);
    return FAILED(hr) ? hr : mTransform->SetMediaType(PINDIR_OUTPUT, type);
}

HRESULT CPullTransformOutputPin::CheckConnect(IPin* pin) {
    HRESULT hr = mTransform->CheckConnect(PINDIR_OUTPUT, pin);
    return FAILED(hr) ? hr : CBaseOutputPin::CheckConnect(pin);
}

HRESULT CPullTransformOutputPin::BreakConnect() {
    mTransform->BreakConnect(PINDIR_OUTPUT);
    return CBaseOutputPin::BreakConnect();
}

HRESULT CPullTransformOutputPin::CompleteConnect(IPin* pin) {
    HRESULT hr = mTransform->CompleteConnect(PINDIR_OUTPUT, pin);
    return FAILED(hr) ? hr : CBaseOutputPin::CompleteConnect(pin);
}

// S_FALSE from AlterQuality means the filter did not deal with the message, so it goes to the peer
// of the input pin. Any other result ends it here.
STDMETHODIMP CPullTransformOutputPin::Notify(IBaseFilter*, Quality q) {
    HRESULT hr = mTransform->AlterQuality(q);
    if (hr != S_FALSE)
        return hr;
    CTracer::Trace("Passing Quality notification through transform\n");
    CPullTransformInputPin* input = mTransform->mInput;
    // GetConnected adds no reference, so only the queried interface is released below.
    IPin* upstream = input ? input->GetConnected() : nullptr;
    IQualityControl* control = nullptr;
    if (!upstream ||
        FAILED(upstream->QueryInterface(IID_IQualityControl, reinterpret_cast<void**>(&control))))
        return VFW_E_NOT_FOUND;
    hr = control->Notify(mTransform, q);
    control->Release();
    return hr;
}

// Gives 25 × 12 × 12,000 = 3,600,000 for the first geometry and 29.97 × 10 × 12,000 = 3,596,400
// for the second. Callers treat 0 as "cannot seek" and fail with E_FAIL; a rate other than 0 also
// tells them that the input pin exists.
double CPullTransformOutputPin::DvBytesPerSecond() {
    CPullTransformInputPin* input = mTransform->mInput;
    if (!input)
        return 0;
    const CMediaType& type = input->CurrentMediaType();
    // The field read below is the sixth DWORD, which ends at byte 24, so a shorter format block is
    // turned away before it is touched.
    if (type.formattype != FORMAT_DvInfo || !type.pbFormat || type.cbFormat < 6 * sizeof(DWORD))
        return 0;
    const DWORD control = reinterpret_cast<const DWORD*>(type.pbFormat)[5];
    // 1: 25 frames of 12 DIF sequences; 0: 29.97 frames of 10; others have no size.
    switch ((control >> 16) & 3) {
    case 1:
        return 25.0 * 12 * kDifSequenceBytes;
    case 0:
        return 29.97 * 10 * kDifSequenceBytes;
    default:
        return 0;
    }
}

STDMETHODIMP CPullTransformOutputPin::GetCapabilities(DWORD* capabilities) {
    if (!capabilities)
        return E_POINTER;
    *capabilities = kCapabilities;
    return S_OK;
}

// Succeeds only if every requested bit lies within kCapabilities: 3 passes, while 64 or 65 gives
// S_FALSE. The caller's mask is not narrowed to the supported bits.
STDMETHODIMP CPullTransformOutputPin::CheckCapabilities(DWORD* capabilities) {
    if (!capabilities)
        return E_POINTER;
    return (*capabilities & ~kCapabilities) == 0 ? S_OK : S_FALSE;
}

// A null format counts as unsupported, not as an error; media time is the one format accepted.
STDMETHODIMP CPullTransformOutputPin::IsFormatSupported(const GUID* format) {
    return format && *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

STDMETHODIMP CPullTransformOutputPin::QueryPreferredFormat(GUID* format) {
    if (!format)
        return E_POINTER;
    *format = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

STDMETHODIMP CPullTransformOutputPin::GetTimeFormat(GUID*) { return S_OK; }

STDMETHODIMP CPullTransformOutputPin::IsUsingTimeFormat(const GUID* format) {
    return IsFormatSupported(format);
}

STDMETHODIMP CPullTransformOutputPin::SetTimeFormat(const GUID* format) {
    return format && *format == TIME_FORMAT_MEDIA_TIME ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CPullTransformOutputPin::GetDuration(LONGLONG* duration) {
    if (!duration)
        return E_POINTER;
    const double rate = DvBytesPerSecond();
    if (rate == 0)
        return E_FAIL;
    REFERENCE_TIME bytes = 0;
    // The length arrives as bytes times 10^7. A file of 36,000,000 bytes at 3,600,000 bytes per
    // second gives 100,000,000, which is ten seconds in 100 ns units.
    HRESULT hr = mTransform->mInput->Duration(&bytes);
    if (FAILED(hr))
        return hr;
    *duration = static_cast<LONGLONG>(bytes / rate);
    return S_OK;
}

STDMETHODIMP CPullTransformOutputPin::GetStopPosition(LONGLONG* stop) {
    if (!stop)
        return E_POINTER;
    const double rate = DvBytesPerSecond();
    if (rate == 0)
        return E_FAIL;
    CAutoLock lock(&mSeekLock);
    REFERENCE_TIME bytes = mStop;
    // An mStop of 0 means no stop has been set, so the end of the input stands in for it.
    if (bytes == 0 && FAILED(mTransform->mInput->Duration(&bytes)))
        return E_FAIL;
    *stop = static_cast<LONGLONG>(bytes / rate);
    return S_OK;
}

STDMETHODIMP CPullTransformOutputPin::GetCurrentPosition(LONGLONG*) { return S_OK; }

STDMETHODIMP CPullTransformOutputPin::ConvertTimeFormat(LONGLONG*, const GUID*, LONGLONG, const GUID*) {
    return S_OK;
}

// Works out both ends as media times, converts them to bytes times 10^7 and seeks the input. mStop
// changes only after the flags, the rate and any length query have succeeded. The seek lock covers
// the whole step from reading the old stop to starting the seek.
STDMETHODIMP CPullTransformOutputPin::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                                   DWORD stopFlags) {
    // Stop flags may hold nothing outside the positioning bits, whereas extra bits in the current
    // flags are masked away and ignored.
    if (stopFlags & ~AM_SEEKING_PositioningBitsMask)
        return E_INVALIDARG;
    const DWORD currentBits = currentFlags & AM_SEEKING_PositioningBitsMask;
    if (currentBits != AM_SEEKING_NoPositioning && currentBits != AM_SEEKING_AbsolutePositioning &&
        currentBits != AM_SEEKING_RelativePositioning)
        return E_INVALIDARG;
    const double rate = DvBytesPerSecond();
    if (rate == 0)
        return E_FAIL;
    CAutoLock lock(&mSeekLock);
    // The pass-through keeps no position: the new one is taken as given.
    const LONGLONG from = currentBits != AM_SEEKING_NoPositioning && current ? *current : 0;
    // The stored stop is turned back into time because a relative stop is added to it and a call
    // without a stop keeps it.
    LONGLONG to = mStop ? static_cast<LONGLONG>(mStop / rate) : 0;
    if (stop) {
        switch (stopFlags & AM_SEEKING_PositioningBitsMask) {
        case AM_SEEKING_AbsolutePositioning:
            to = *stop;
            break;
        case AM_SEEKING_RelativePositioning:
            to += *stop;
            break;
        case AM_SEEKING_IncrementalPositioning:
            // An incremental stop counts from the new start: a start of 20,000,000 with a stop of
            // 50,000,000 ends at 70,000,000, or seven seconds.
            to = from + *stop;
            break;
        default:
            break;
        }
    }
    // At 3,600,000 bytes per second, a start of 20,000,000 (two seconds) becomes byte 7,200,000
    // times 10^7.
    const REFERENCE_TIME startBytes = static_cast<REFERENCE_TIME>(from * rate);
    REFERENCE_TIME stopBytes = static_cast<REFERENCE_TIME>(to * rate);
    // A stop that works out to 0 means the end of the input, so its length is used and stored.
    if (stopBytes == 0 && FAILED(mTransform->mInput->Duration(&stopBytes)))
        return E_FAIL;
    mStop = stopBytes;
    return mTransform->mInput->Seek(startBytes, stopBytes);
}

STDMETHODIMP CPullTransformOutputPin::GetPositions(LONGLONG*, LONGLONG*) { return S_OK; }

STDMETHODIMP CPullTransformOutputPin::GetAvailable(LONGLONG*, LONGLONG*) { return S_OK; }

// Data is pulled at normal speed only, so any rate but 1.0 is refused.
STDMETHODIMP CPullTransformOutputPin::SetRate(double rate) { return rate == 1.0 ? S_OK : E_INVALIDARG; }

STDMETHODIMP CPullTransformOutputPin::GetRate(double* rate) {
    if (!rate)
        return E_POINTER;
    *rate = 1.0;
    return S_OK;
}

STDMETHODIMP CPullTransformOutputPin::GetPreroll(LONGLONG* preroll) {
    if (!preroll)
        return E_POINTER;
    *preroll = 0;
    return S_OK;
}

CPullTransformFilter::CPullTransformFilter(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid)
    : CTransformFilter(name, outer, clsid), mInput(nullptr), mOutput(nullptr) {}

CPullTransformFilter::~CPullTransformFilter() {
    delete mInput;
    delete mOutput;
}

// Both pins exist or neither does, and mInput serves as the mark for that. If the output cannot be
// allocated, the input is deleted again, so a later call starts afresh.
bool CPullTransformFilter::CreatePins() {
    if (mInput)
        return true;
    HRESULT hr = S_OK;
    mInput = new (std::nothrow) CPullTransformInputPin(this, &hr);
    if (!mInput)
        return false;
    mOutput = new (std::nothrow) CPullTransformOutputPin(this, &hr);
    if (!mOutput) {
        delete mInput;
        mInput = nullptr;
        return false;
    }
    return true;
}

// Counting makes the pins: a filter whose pins appear only when asked for
// by index would show none to a graph that enumerates them.
int CPullTransformFilter::GetPinCount() {
    CreatePins();
    return (mInput ? 1 : 0) + (mOutput ? 1 : 0);
}

// Index 0 is the input and 1 the output, and asking for either creates both. Other indexes return
// null without creating anything.
CBasePin* CPullTransformFilter::GetPin(int n) {
    if ((n == 0 || n == 1) && !CreatePins())
        return nullptr;
    return n == 0 ? static_cast<CBasePin*>(mInput) : n == 1 ? static_cast<CBasePin*>(mOutput) : nullptr;
}

CBaseInputPin* CPullTransformFilter::StateInput() const { return mInput; }

CBaseOutputPin* CPullTransformFilter::StateOutput() const { return mOutput; }

STDMETHODIMP CPullTransformFilter::Pause() {
    CAutoLock lock(&m_csFilter);
    // Must be worked out before the base call, which changes m_State. A pause from running is no
    // start, so the pull is not started a second time.
    const bool starting =
        m_State == State_Stopped && mInput && mInput->IsConnected() && mOutput && mOutput->IsConnected();
    HRESULT hr = CTransformFilter::Pause();
    // The pins count as streaming only once the filter is paused: a sample
    // pulled before would be refused, and the stream would end there
    // without an end of stream.
    if (SUCCEEDED(hr) && starting)
        hr = mInput->StartPulling();
    return hr;
}

// Receive calls this virtual for every sample, so a concrete filter has to override it; the
// failure returned here would discard the output buffer.
HRESULT CPullTransformFilter::Transform(IMediaSample*, IMediaSample*) {
    CTracer::Trace("CPullTransformFilter::Transform() should never be called");
    return E_UNEXPECTED;
}

// Runs on the pull thread under the receive lock taken by PulledSample. The result goes back to
// the pull engine, where anything but S_OK ends the reading.
HRESULT CPullTransformFilter::Receive(IMediaSample* sample) {
    REFERENCE_TIME start = 0, stop = 0;
    // Three outcomes matter below: S_OK gives both times, VFW_S_NO_STOP_TIME only the start, and a
    // failure neither, in which case the output sample gets no time from here.
    const HRESULT timed = sample->GetTime(&start, &stop);
    DWORD flags = m_bSampleSkipped ? AM_GBF_PREVFRAMESKIPPED : 0;
    if (sample->IsSyncPoint() != S_OK)
        flags |= AM_GBF_NOTASYNCPOINT;
    IMediaSample* out = nullptr;
    HRESULT hr = mOutput->GetDeliveryBuffer(&out, SUCCEEDED(timed) ? &start : nullptr,
                                            timed == S_OK ? &stop : nullptr, flags);
    if (FAILED(hr))
        return hr;
    if (timed == S_OK)
        out->SetTime(&start, &stop);
    else if (timed == VFW_S_NO_STOP_TIME)
        out->SetTime(&start, nullptr);
    LONGLONG mediaStart, mediaStop;
    if (sample->GetMediaTime(&mediaStart, &mediaStop) == S_OK)
        out->SetMediaTime(&mediaStart, &mediaStop);
    out->SetSyncPoint(sample->IsSyncPoint() == S_OK);
    // The first sample delivered after a skipped one is marked as a break, since downstream never
    // saw the one between.
    out->SetDiscontinuity(sample->IsDiscontinuity() == S_OK || m_bSampleSkipped);
    out->SetPreroll(sample->IsPreroll() == S_OK);

    hr = Transform(sample, out);
    if (FAILED(hr)) {
        CTracer::Trace("Error from transform");
    } else if (hr == S_FALSE) {
        // S_FALSE from Transform means drop this sample. The graph is told of the quality change
        // once, while m_bQualityChanged is still clear, and the result becomes S_OK so that
        // pulling goes on.
        m_bSampleSkipped = TRUE;
        if (!m_bQualityChanged) {
            m_bQualityChanged = TRUE;
            NotifyEvent(EC_QUALITY_CHANGE, 0, 0);
        }
        hr = S_OK;
    } else {
        hr = mOutput->Deliver(out);
        m_bSampleSkipped = FALSE;
    }
    // Delivered, dropped or failed, the output buffer returns to its allocator here; keeping it
    // would in time leave GetDeliveryBuffer waiting for a free one.
    out->Release();
    return hr;
}

// Without an output pin there is nobody to tell, so this and the flush and segment calls below
// succeed without doing anything.
HRESULT CPullTransformFilter::EndOfStream() { return mOutput ? mOutput->DeliverEndOfStream() : S_OK; }

HRESULT CPullTransformFilter::BeginFlush() { return mOutput ? mOutput->DeliverBeginFlush() : S_OK; }

HRESULT CPullTransformFilter::EndFlush() { return mOutput ? mOutput->DeliverEndFlush() : S_OK; }

HRESULT CPullTransformFilter::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    return mOutput ? mOutput->DeliverNewSegment(start, stop, rate) : S_OK;
}
