#include "commonfilters/video/CDoubleBufferFilter.h"

#include "contracts/FilterIdentifiers.h"
#include "platform/dshowbase/CPosPassThru.h"

#include <cstring>
#include <new>

namespace {

REFERENCE_TIME ToReference(double seconds) { return static_cast<REFERENCE_TIME>(seconds * 1e7 + 0.5); }

HRESULT EnumOf(CBasePin* other, IEnumMediaTypes** ppEnum) {
    if (!ppEnum)
        return E_POINTER;
    IPin* peer = other ? other->GetConnected() : nullptr;
    return peer ? peer->EnumMediaTypes(ppEnum) : VFW_E_NOT_CONNECTED;
}

} // namespace

CDoubleBufferOutPin::CDoubleBufferOutPin(HRESULT* phr, CDoubleBufferFilter* filter)
    : CSourceStream(TEXT("Output"), phr, filter, L"Output"), m_Buffer(filter), m_Running(false), m_End(false),
      m_ReceiveEvent(FALSE), m_SharedAllocator(nullptr), m_Position(nullptr) {}

CDoubleBufferOutPin::~CDoubleBufferOutPin() {
    for (CTimedData* d : m_Queue)
        delete d;
    for (CTimedData* d : m_Free)
        delete d;
    if (m_SharedAllocator)
        m_SharedAllocator->Release();
    if (m_Position)
        m_Position->Release();
}

STDMETHODIMP CDoubleBufferOutPin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IMediaSeeking || riid == IID_IMediaPosition) {
        CAutoLock lock(m_Buffer->Lock());
        if (!m_Position) {
            HRESULT hr = CreatePosPassThru(GetOwner(), FALSE, m_Buffer->Input(), &m_Position);
            if (FAILED(hr))
                return hr;
        }
        return m_Position->QueryInterface(riid, ppv);
    }
    return CSourceStream::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CDoubleBufferOutPin::EnumMediaTypes(IEnumMediaTypes** ppEnum) {
    return EnumOf(m_Buffer->Input(), ppEnum);
}

HRESULT CDoubleBufferOutPin::CheckMediaType(const CMediaType* type) {
    IPin* upstream = m_Buffer->Input()->GetConnected();
    return upstream ? upstream->QueryAccept(type) : S_OK;
}

HRESULT CDoubleBufferOutPin::CompleteConnect(IPin* pin) {
    HRESULT hr = m_Buffer->CompleteConnect(PINDIR_OUTPUT);
    return FAILED(hr) ? hr : CSourceStream::CompleteConnect(pin);
}

HRESULT CDoubleBufferOutPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    ALLOCATOR_PROPERTIES reference = {1, 1, 1, 0};
    CDoubleBufferInPin* input = m_Buffer->Input();
    if (input->IsConnected() && input->PeekAllocator()) {
        HRESULT hr = input->PeekAllocator()->GetProperties(&reference);
        if (FAILED(hr))
            return hr;
    }
    request->cBuffers = reference.cBuffers > 1 ? reference.cBuffers : 1;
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
    if (allocator)
        allocator->AddRef();
    if (m_SharedAllocator)
        m_SharedAllocator->Release();
    m_SharedAllocator = allocator;
}

size_t CDoubleBufferOutPin::QueuedCount() {
    CAutoLock lock(m_Buffer->Lock());
    return m_Queue.size();
}

void CDoubleBufferOutPin::Queue(IMediaSample* sample) {
    CTimedData* item = nullptr;
    {
        CAutoLock lock(m_Buffer->Lock());
        if (!m_Free.empty()) {
            item = m_Free.front();
            m_Free.pop_front();
        }
    }
    if (!item)
        item = new (std::nothrow) CTimedData;
    if (!item)
        return;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    const LONG length = sample->GetActualDataLength();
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
        CAutoLock lock(m_Buffer->Lock());
        m_Queue.push_back(item);
    }
    m_ReceiveEvent.Set();
}

void CDoubleBufferOutPin::SetEnd() {
    if (!m_End) {
        m_End = true;
        m_ReceiveEvent.Set();
    }
}

void CDoubleBufferOutPin::SetRunning(bool running) {
    m_Running = running;
    if (running)
        return;
    {
        CAutoLock lock(m_Buffer->Lock());
        for (CTimedData* d : m_Queue)
            delete d;
        m_Queue.clear();
    }
    // Wakes a FillBuffer that waits for data.
    m_ReceiveEvent.Set();
}

HRESULT CDoubleBufferOutPin::OnThreadStartPlay() {
    m_End = false;
    m_Running = true;
    return S_OK;
}

HRESULT CDoubleBufferOutPin::FillBuffer(IMediaSample* sample) {
    for (;;) {
        {
            CAutoLock lock(m_Buffer->Lock());
            if (!m_Queue.empty() || !m_Running || m_End)
                break;
        }
        m_ReceiveEvent.Wait(kFillWaitMs);
    }
    CTimedData* item = nullptr;
    {
        CAutoLock lock(m_Buffer->Lock());
        if (!m_Queue.empty() && m_Running) {
            item = m_Queue.front();
            m_Queue.pop_front();
        }
    }
    if (!item)
        return m_Running ? S_FALSE : E_FAIL;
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
    CAutoLock lock(m_Buffer->Lock());
    m_Free.push_back(item);
    return S_OK;
}

HRESULT CDoubleBufferOutPin::DoBufferProcessingLoop() {
    OnThreadStartPlay();
    Command com;
    do {
        while (!CheckRequest(&com)) {
            IMediaSample* sample = nullptr;
            if (FAILED(GetDeliveryBuffer(&sample, nullptr, nullptr, 0))) {
                Sleep(1);
                continue;
            }
            HRESULT hr = FillBuffer(sample);
            if (hr == S_OK) {
                hr = Deliver(sample);
                sample->Release();
                if (hr != S_OK)
                    return S_OK;
            } else if (hr == S_FALSE) {
                sample->Release();
                if (m_End) {
                    DeliverEndOfStream();
                    return S_OK;
                }
            } else {
                sample->Release();
                DeliverEndOfStream();
                m_pFilter->NotifyEvent(EC_ERRORABORT, hr, 0);
                return hr;
            }
        }
        if (com == CMD_RUN || com == CMD_PAUSE) {
            Reply(S_OK);
        } else if (com != CMD_STOP) {
            Reply(static_cast<DWORD>(E_UNEXPECTED));
        }
    } while (com != CMD_STOP);
    return S_FALSE;
}

CDoubleBufferInPin::CDoubleBufferInPin(HRESULT* phr, CDoubleBufferFilter* filter)
    : CBaseInputPin(TEXT("Input"), filter, filter->Lock(), phr, L"Input"), m_Buffer(filter) {}

HRESULT CDoubleBufferInPin::CheckMediaType(const CMediaType* type) {
    IPin* downstream = m_Buffer->Output()->GetConnected();
    return downstream ? downstream->QueryAccept(type) : S_OK;
}

HRESULT CDoubleBufferInPin::CompleteConnect(IPin* pin) {
    HRESULT hr = m_Buffer->CompleteConnect(PINDIR_INPUT);
    return FAILED(hr) ? hr : CBaseInputPin::CompleteConnect(pin);
}

STDMETHODIMP CDoubleBufferInPin::EnumMediaTypes(IEnumMediaTypes** ppEnum) {
    return EnumOf(m_Buffer->Output(), ppEnum);
}

STDMETHODIMP CDoubleBufferInPin::GetAllocator(IMemAllocator** allocator) {
    CAutoLock lock(m_Buffer->Lock());
    CDoubleBufferOutPin* output = m_Buffer->Output();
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

STDMETHODIMP CDoubleBufferInPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) {
    HRESULT hr;
    {
        CAutoLock lock(m_Buffer->Lock());
        CDoubleBufferOutPin* output = m_Buffer->Output();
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
        if (SUCCEEDED(allocator->GetProperties(&props)) && props.cBuffers < 4) {
            props.cBuffers = 4;
            allocator->SetProperties(&props, &actual);
        }
    }
    return hr;
}

STDMETHODIMP CDoubleBufferInPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* props) {
    IPin* downstream = m_Buffer->Output()->GetConnected();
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
    m_Buffer->Output()->Queue(sample);
    return S_OK;
}

STDMETHODIMP CDoubleBufferInPin::EndOfStream() {
    m_Buffer->Output()->SetEnd();
    return CBaseInputPin::EndOfStream();
}

CDoubleBufferFilter::CDoubleBufferFilter(LPUNKNOWN outer, HRESULT* phr)
    : CSource(TEXT("Selvane Double Buffer Filter"), outer, CLSID_SelvaneDoubleBuffer), m_Input(nullptr),
      m_Output(nullptr) {
    m_Output = new (std::nothrow) CDoubleBufferOutPin(phr, this);
    if (!m_Output && phr)
        *phr = E_OUTOFMEMORY;
}

CDoubleBufferFilter::~CDoubleBufferFilter() { delete m_Input; }

CUnknown* CALLBACK CDoubleBufferFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    CDoubleBufferFilter* filter = new (std::nothrow) CDoubleBufferFilter(outer, phr);
    if (!filter && phr)
        *phr = E_OUTOFMEMORY;
    return filter;
}

CDoubleBufferInPin* CDoubleBufferFilter::Input() {
    if (!m_Input) {
        HRESULT hr = S_OK;
        m_Input = new (std::nothrow) CDoubleBufferInPin(&hr, this);
    }
    return m_Input;
}

CBasePin* CDoubleBufferFilter::GetPin(int n) {
    if (n == 0)
        return Input();
    if (n == 1)
        return m_Output;
    return nullptr;
}

STDMETHODIMP CDoubleBufferFilter::FindPin(LPCWSTR id, IPin** pin) {
    if (id && pin && lstrcmpW(id, L"1") == 0) {
        *pin = m_Output;
        if (m_Output)
            m_Output->AddRef();
        return m_Output ? S_OK : VFW_E_NOT_FOUND;
    }
    return CSource::FindPin(id, pin);
}

STDMETHODIMP CDoubleBufferFilter::Stop() {
    if (m_Output)
        m_Output->SetRunning(false);
    return CSource::Stop();
}

HRESULT CDoubleBufferFilter::CompleteConnect(PIN_DIRECTION direction) {
    if (!m_pGraph)
        return VFW_E_NOT_IN_GRAPH;
    CDoubleBufferInPin* input = Input();
    if (direction == PINDIR_OUTPUT) {
        if (input->IsConnected())
            return ReconnectPin(input, &m_Output->CurrentMediaType());
    } else if (m_Output->IsConnected() && !(m_Output->CurrentMediaType() == input->CurrentMediaType())) {
        return ReconnectPin(m_Output, &input->CurrentMediaType());
    }
    return S_OK;
}
