/*
 * Takes samples in on the upstream thread and delivers copies of them from the output pin's own
 * thread. Receive hands a sample to Queue, which copies it into mQueue; FillBuffer takes the
 * oldest copy, fills a downstream sample and returns the used item to mFree. The filter's state
 * lock guards both lists, and mReceiveEvent wakes the waiting thread on data, end or stop. Type
 * and allocator negotiation passes through to the peer on the other side. Stop has to clear the
 * running flag before the base class stops the thread.
 */
#include "commonfilters/video/CDoubleBufferFilter.h"

#include "contracts/FilterIdentifiers.h"
#include "platform/dshowbase/CPosPassThru.h"

#include <cstring>
#include <new>

namespace {

// Queued times are kept as seconds, and the added half undoes the loss: 333667 units stored as
// 0.0333667 could otherwise truncate to 333666.
REFERENCE_TIME ToReference(double seconds) { return static_cast<REFERENCE_TIME>(seconds * 1e7 + 0.5); }

HRESULT EnumOf(CBasePin* other, IEnumMediaTypes** ppEnum) {
    if (!ppEnum)
        return E_POINTER;
    IPin* peer = other ? other->GetConnected() : nullptr;
    return peer ? peer->EnumMediaTypes(ppEnum) : VFW_E_NOT_CONNECTED;
}

} // namespace

CDoubleBufferOutPin::CDoubleBufferOutPin(HRESULT* phr, CDoubleBufferFilter* filter)
    : CFedSourceStream(TEXT("Output"), phr, filter, L"Output"), mBuffer(filter), mRunning(false), mEnd(false),
      mReceiveEvent(FALSE), mSharedAllocator(nullptr), mPosition(nullptr) {}

CDoubleBufferOutPin::~CDoubleBufferOutPin() {
    for (CTimedData* d : mQueue)
        delete d;
    for (CTimedData* d : mFree)
        delete d;
    if (mSharedAllocator)
        mSharedAllocator->Release();
    if (mPosition)
        mPosition->Release();
}

// Seeking is passed to upstream through the input pin. The helper is made on the first request,
// under the lock so that only one comes about, and kept until the pin goes.
STDMETHODIMP CDoubleBufferOutPin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IMediaSeeking || riid == IID_IMediaPosition) {
        CAutoLock lock(mBuffer->Lock());
        if (!mPosition) {
            HRESULT hr = CreatePosPassThru(GetOwner(), FALSE, mBuffer->Input(), &mPosition);
            if (FAILED(hr))
                return hr;
        }
        return mPosition->QueryInterface(riid, ppv);
    }
    return CSourceStream::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CDoubleBufferOutPin::EnumMediaTypes(IEnumMediaTypes** ppEnum) {
    return EnumOf(mBuffer->Input(), ppEnum);
}

HRESULT CDoubleBufferOutPin::CheckMediaType(const CMediaType* type) {
    IPin* upstream = mBuffer->Input()->GetConnected();
    return upstream ? upstream->QueryAccept(type) : S_OK;
}

HRESULT CDoubleBufferOutPin::CompleteConnect(IPin* pin) {
    HRESULT hr = mBuffer->CompleteConnect(PINDIR_OUTPUT);
    return FAILED(hr) ? hr : CSourceStream::CompleteConnect(pin);
}

HRESULT CDoubleBufferOutPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    ALLOCATOR_PROPERTIES reference = {1, 1, 1, 0};
    CDoubleBufferInPin* input = mBuffer->Input();
    if (input->IsConnected() && input->PeekAllocator()) {
        HRESULT hr = input->PeekAllocator()->GetProperties(&reference);
        if (FAILED(hr))
            return hr;
    }
    request->cBuffers = reference.cBuffers > 1 ? reference.cBuffers : 1;
    // Twice the upstream size leaves room for a larger copy, since FillBuffer cuts what does not
    // fit: 4 buffers of 100000 bytes become 4 of 200000.
    request->cbBuffer = reference.cbBuffer > 0 ? 2 * reference.cbBuffer : 1;
    if (request->cbAlign < reference.cbAlign)
        request->cbAlign = reference.cbAlign > 0 ? reference.cbAlign : 1;
    ALLOCATOR_PROPERTIES actual;
    HRESULT hr = allocator->SetProperties(request, &actual);
    if (FAILED(hr))
        return hr;
    return actual.cBuffers < request->cBuffers || actual.cbBuffer < request->cbBuffer ||
                   actual.cbAlign < reference.cbAlign
               ? E_FAIL
               : S_OK;
}

void CDoubleBufferOutPin::KeepAllocator(IMemAllocator* allocator) {
    // AddRef comes before Release so that passing the allocator already held cannot destroy it.
    if (allocator)
        allocator->AddRef();
    if (mSharedAllocator)
        mSharedAllocator->Release();
    mSharedAllocator = allocator;
}

size_t CDoubleBufferOutPin::QueuedCount() {
    CAutoLock lock(mBuffer->Lock());
    return mQueue.size();
}

void CDoubleBufferOutPin::Queue(IMediaSample* sample) {
    CTimedData* item = nullptr;
    {
        CAutoLock lock(mBuffer->Lock());
        if (!mFree.empty()) {
            item = mFree.front();
            mFree.pop_front();
        }
    }
    if (!item)
        item = new (std::nothrow) CTimedData;
    if (!item)
        return;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    const LONG length = sample->GetActualDataLength();
    // A reused item still holds its old bytes, so it is emptied before Append.
    item->SetSize(0);
    if (data && length > 0)
        item->Append(data, static_cast<DWORD>(length));
    REFERENCE_TIME start = 0, stop = 0;
    sample->GetTime(&start, &stop);
    item->SetStart(start / 1e7);
    item->SetEnd(stop / 1e7);
    LONGLONG mediaStart = 0, mediaStop = 0;
    sample->GetMediaTime(&mediaStart, &mediaStop);
    item->SetMediaStart(mediaStart / 1e7);
    item->SetMediaEnd(mediaStop / 1e7);

    // A slow downstream holds the upstream back a little, never for long.
    for (int i = 0; i < kBackOffWaits && QueuedCount() > kQueueLimit; ++i)
        Sleep(kBackOffMs);
    {
        // The copy goes in even if the queue is still over the limit after 4 waits of 50 ms, so 30
        // is no hard cap. The lock is free during those waits, or FillBuffer could not drain the
        // queue.
        CAutoLock lock(mBuffer->Lock());
        mQueue.push_back(item);
    }
    mReceiveEvent.Set();
}

// Copies already queued still go out: FillBuffer reports the end only once mQueue is empty.
void CDoubleBufferOutPin::SetEnd() {
    if (!mEnd) {
        mEnd = true;
        mReceiveEvent.Set();
    }
}

void CDoubleBufferOutPin::SetRunning(bool running) {
    // The flag falls before the queue is emptied, so FillBuffer takes no further copy, and the
    // event at the end wakes it to see the change.
    mRunning = running;
    if (running)
        return;
    {
        CAutoLock lock(mBuffer->Lock());
        for (CTimedData* d : mQueue)
            delete d;
        mQueue.clear();
    }
    // Wakes a FillBuffer that waits for data.
    mReceiveEvent.Set();
}

HRESULT CDoubleBufferOutPin::OnThreadStartPlay() {
    // A replay after an earlier end of stream needs the flag cleared, or FillBuffer would report
    // the end at once on an empty queue.
    mEnd = false;
    mRunning = true;
    return S_OK;
}

HRESULT CDoubleBufferOutPin::FillBuffer(IMediaSample* sample) {
    for (;;) {
        {
            CAutoLock lock(mBuffer->Lock());
            if (!mQueue.empty() || !mRunning || mEnd)
                break;
        }
        // Waits outside the lock so that Queue can append. A timeout only leads to another check,
        // never to an empty sample.
        mReceiveEvent.Wait(kFillWaitMs);
    }
    CTimedData* item = nullptr;
    {
        CAutoLock lock(mBuffer->Lock());
        if (!mQueue.empty() && mRunning) {
            item = mQueue.front();
            mQueue.pop_front();
        }
    }
    // S_FALSE means the input has ended and nothing is left; E_FAIL means the pin was stopped.
    if (!item)
        return mRunning ? S_FALSE : E_FAIL;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    const DWORD room = static_cast<DWORD>(sample->GetSize());
    const DWORD n = item->GetSize() < room ? item->GetSize() : room;
    if (data && n)
        memcpy(data, item->GetBuffer(), n);
    sample->SetActualDataLength(static_cast<LONG>(n));
    REFERENCE_TIME start = ToReference(item->GetStart()), stop = ToReference(item->GetEnd());
    sample->SetTime(&start, &stop);
    LONGLONG mediaStart = ToReference(item->GetMediaStart()), mediaStop = ToReference(item->GetMediaEnd());
    sample->SetMediaTime(&mediaStart, &mediaStop);
    // Only now may the item be reused, as Queue could overwrite it as soon as it is in mFree.
    CAutoLock lock(mBuffer->Lock());
    mFree.push_back(item);
    return S_OK;
}

bool CDoubleBufferOutPin::HasEnded() { return mEnd; }

CDoubleBufferInPin::CDoubleBufferInPin(HRESULT* phr, CDoubleBufferFilter* filter)
    : CBaseInputPin(TEXT("Input"), filter, filter->Lock(), phr, L"Input"), mBuffer(filter) {}

HRESULT CDoubleBufferInPin::CheckMediaType(const CMediaType* type) {
    IPin* downstream = mBuffer->Output()->GetConnected();
    return downstream ? downstream->QueryAccept(type) : S_OK;
}

HRESULT CDoubleBufferInPin::CompleteConnect(IPin* pin) {
    HRESULT hr = mBuffer->CompleteConnect(PINDIR_INPUT);
    return FAILED(hr) ? hr : CBaseInputPin::CompleteConnect(pin);
}

STDMETHODIMP CDoubleBufferInPin::EnumMediaTypes(IEnumMediaTypes** ppEnum) {
    return EnumOf(mBuffer->Output(), ppEnum);
}

// Offers upstream the allocator of the downstream pin, and keeps a reference to it, when
// downstream is connected and has IMemInputPin; otherwise the base class answers.
STDMETHODIMP CDoubleBufferInPin::GetAllocator(IMemAllocator** allocator) {
    CAutoLock lock(mBuffer->Lock());
    CDoubleBufferOutPin* output = mBuffer->Output();
    IPin* downstream = output->GetConnected();
    IMemInputPin* memory = nullptr;
    if (!downstream ||
        FAILED(downstream->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&memory))))
        return CBaseInputPin::GetAllocator(allocator);
    HRESULT hr = memory->GetAllocator(allocator);
    memory->Release();
    if (SUCCEEDED(hr))
        output->KeepAllocator(*allocator);
    return hr;
}

// Downstream hears of the allocator first and can refuse it, in which case it is not recorded here
// either.
STDMETHODIMP CDoubleBufferInPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) {
    HRESULT hr;
    {
        CAutoLock lock(mBuffer->Lock());
        CDoubleBufferOutPin* output = mBuffer->Output();
        IPin* downstream = output->GetConnected();
        IMemInputPin* memory = nullptr;
        if (downstream &&
            SUCCEEDED(downstream->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&memory)))) {
            hr = memory->NotifyAllocator(allocator, readOnly);
            memory->Release();
            if (FAILED(hr))
                return hr;
            output->KeepAllocator(allocator);
            hr = CBaseInputPin::NotifyAllocator(allocator, readOnly);
        } else {
            hr = CBaseInputPin::NotifyAllocator(allocator, readOnly);
        }
    }
    if (SUCCEEDED(hr) && allocator) {
        ALLOCATOR_PROPERTIES props, actual;
        // Raises a small pool to 4 buffers, for example from 1. The outcome is not checked, so the
        // connection stands even if the allocator declines.
        if (SUCCEEDED(allocator->GetProperties(&props)) && props.cBuffers < 4) {
            props.cBuffers = 4;
            allocator->SetProperties(&props, &actual);
        }
    }
    return hr;
}

STDMETHODIMP CDoubleBufferInPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* props) {
    IPin* downstream = mBuffer->Output()->GetConnected();
    IMemInputPin* memory = nullptr;
    if (!downstream ||
        FAILED(downstream->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&memory))))
        return E_NOTIMPL;
    HRESULT hr = memory->GetAllocatorRequirements(props);
    memory->Release();
    if (SUCCEEDED(hr))
        props->cBuffers += 1;
    return hr;
}

STDMETHODIMP CDoubleBufferInPin::Receive(IMediaSample* sample) {
    HRESULT hr = CBaseInputPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    mBuffer->Output()->Queue(sample);
    return S_OK;
}

STDMETHODIMP CDoubleBufferInPin::EndOfStream() {
    mBuffer->Output()->SetEnd();
    return CBaseInputPin::EndOfStream();
}

CDoubleBufferFilter::CDoubleBufferFilter(LPUNKNOWN outer, HRESULT* phr)
    : CSource(TEXT("Selvane Double Buffer Filter"), outer, CLSID_SelvaneDoubleBuffer), mInput(nullptr),
      mOutput(nullptr) {
    mOutput = new (std::nothrow) CDoubleBufferOutPin(phr, this);
    if (!mOutput && phr)
        *phr = E_OUTOFMEMORY;
}

// Only the input is deleted here; CSource deletes the stream pins that register with it, so
// deleting mOutput too would free it twice.
CDoubleBufferFilter::~CDoubleBufferFilter() { delete mInput; }

CUnknown* CALLBACK CDoubleBufferFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    CDoubleBufferFilter* filter = new (std::nothrow) CDoubleBufferFilter(outer, phr);
    if (!filter && phr)
        *phr = E_OUTOFMEMORY;
    return filter;
}

CDoubleBufferInPin* CDoubleBufferFilter::Input() {
    if (!mInput) {
        HRESULT hr = S_OK;
        mInput = new (std::nothrow) CDoubleBufferInPin(&hr, this);
    }
    return mInput;
}

CBasePin* CDoubleBufferFilter::GetPin(int n) {
    if (n == 0)
        return Input();
    if (n == 1)
        return mOutput;
    return nullptr;
}

STDMETHODIMP CDoubleBufferFilter::FindPin(LPCWSTR id, IPin** pin) {
    if (id && pin && lstrcmpW(id, L"1") == 0) {
        *pin = mOutput;
        if (mOutput)
            mOutput->AddRef();
        return mOutput ? S_OK : VFW_E_NOT_FOUND;
    }
    return CSource::FindPin(id, pin);
}

STDMETHODIMP CDoubleBufferFilter::Stop() {
    // Comes before the base class, which waits for the delivery thread: a FillBuffer waiting on an
    // empty queue with no more data coming would otherwise hold up the stop.
    if (mOutput)
        mOutput->SetRunning(false);
    return CSource::Stop();
}

// Brings both connections to one type by reconnecting the opposite pin with the type just agreed.
// Reconnection goes through the graph, so the filter must be in one.
HRESULT CDoubleBufferFilter::CompleteConnect(PIN_DIRECTION direction) {
    if (!m_pGraph)
        return VFW_E_NOT_IN_GRAPH;
    CDoubleBufferInPin* input = Input();
    if (direction == PINDIR_OUTPUT) {
        if (input->IsConnected())
            return ReconnectPin(input, &mOutput->CurrentMediaType());
    } else if (mOutput->IsConnected() && !(mOutput->CurrentMediaType() == input->CurrentMediaType())) {
        // Reconnecting only on a difference ends the back and forth: once the input has taken the
        // output's type, the two match and no further reconnect follows.
        return ReconnectPin(mOutput, &input->CurrentMediaType());
    }
    return S_OK;
}
