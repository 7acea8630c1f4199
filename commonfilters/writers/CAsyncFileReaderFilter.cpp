/*
 * Serves byte ranges of a file held whole in memory to parsers that pull their data. Load fills
 * the memory stream and sets the media type; until then the output pin can neither offer nor
 * accept a type, so loading comes before connecting. The pin turns sample times into byte
 * positions and passes the reads to a CAsyncIo over that stream, whose thread it starts and closes
 * as the filter becomes active and inactive.
 */
#include "commonfilters/writers/CAsyncFileReaderFilter.h"

#include "contracts/FilterIdentifiers.h"
#include "platform/dshowbase/CBaseAllocator.h"
#include "windowsutils/CTracer.h"

#include <new>
#include <uuids.h>

CAsyncReader::CAsyncReader(HRESULT* phr, CAsyncFileReaderFilter* filter, CAsyncIo* io, CCritSec* lock)
    : CBasePin(TEXT("Async output pin"), filter, lock, phr, L"Output", PINDIR_OUTPUT), m_Reader(filter),
      m_Io(io), m_QueriedForAsyncReader(false) {}

STDMETHODIMP CAsyncReader::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IAsyncReader) {
        // Remembered until CompleteConnect, which uses it to tell a pull-mode peer from one that
        // cannot read here.
        m_QueriedForAsyncReader = true;
        return GetInterface(static_cast<IAsyncReader*>(this), ppv);
    }
    return CBasePin::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CAsyncReader::GetMediaType(int position, CMediaType* type) {
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    const CMediaType* loaded = m_Reader->LoadedType();
    if (!loaded)
        return E_UNEXPECTED;
    *type = *loaded;
    return S_OK;
}

HRESULT CAsyncReader::CheckMediaType(const CMediaType* type) {
    const CMediaType* loaded = m_Reader->LoadedType();
    if (!loaded || !type || type->majortype != loaded->majortype)
        return S_FALSE;
    // A loaded subtype of GUID_NULL, which Load sets when it is given no type, accepts any
    // subtype; otherwise the two must match.
    return loaded->subtype == GUID_NULL || type->subtype == loaded->subtype ? S_OK : S_FALSE;
}

STDMETHODIMP CAsyncReader::Connect(IPin* pin, const AM_MEDIA_TYPE* type) {
    m_QueriedForAsyncReader = false;
    return CBasePin::Connect(pin, type);
}

// The base class calls this early in a connection attempt, before the peer receives the
// connection, so a query left from an earlier attempt cannot count for this one.
HRESULT CAsyncReader::CheckConnect(IPin* pin) {
    m_QueriedForAsyncReader = false;
    return CBasePin::CheckConnect(pin);
}

// A downstream pin that never asked for IAsyncReader cannot read from us.
HRESULT CAsyncReader::CompleteConnect(IPin* pin) {
    return m_QueriedForAsyncReader ? CBasePin::CompleteConnect(pin) : VFW_E_NO_TRANSPORT;
}

HRESULT CAsyncReader::BreakConnect() {
    m_QueriedForAsyncReader = false;
    return CBasePin::BreakConnect();
}

HRESULT CAsyncReader::Active() { return m_Io->StartThread(); }

HRESULT CAsyncReader::Inactive() {
    m_Io->CloseThread();
    return S_OK;
}

STDMETHODIMP CAsyncReader::BeginFlush() { return m_Io->BeginFlush(); }

STDMETHODIMP CAsyncReader::EndFlush() { return m_Io->EndFlush(); }

HRESULT CAsyncReader::TryAllocator(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* props,
                                   IMemAllocator** actual) {
    ALLOCATOR_PROPERTIES got;
    HRESULT hr = allocator->SetProperties(props, &got);
    if (FAILED(hr))
        return hr;
    // SetProperties may succeed with another alignment than asked for, so the granted one is
    // checked. The reference added below belongs to the caller of RequestAllocator.
    if (got.cbAlign == 0 || got.cbAlign % m_Io->Alignment() != 0)
        return VFW_E_BADALIGN;
    allocator->AddRef();
    *actual = allocator;
    return S_OK;
}

STDMETHODIMP CAsyncReader::RequestAllocator(IMemAllocator* preferred, ALLOCATOR_PROPERTIES* props,
                                            IMemAllocator** actual) {
    if (!props || !actual)
        return E_POINTER;
    *actual = nullptr;
    // This changes the caller's props as well. If the alignment were 512, a request of 0 or 100
    // would become 512, and 1024 would stay.
    if (props->cbAlign == 0 || props->cbAlign % m_Io->Alignment() != 0)
        props->cbAlign = m_Io->Alignment();
    if (preferred && TryAllocator(preferred, props, actual) == S_OK)
        return S_OK;
    IMemAllocator* allocator = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                                  reinterpret_cast<void**>(&allocator));
    if (FAILED(hr))
        return hr;
    hr = TryAllocator(allocator, props, actual);
    // Drops the reference from creation. On success TryAllocator has added another for the caller;
    // on failure this lets the allocator go.
    allocator->Release();
    return hr;
}

HRESULT CAsyncReader::RangeOf(IMediaSample* sample, LONGLONG& start, LONG& length) {
    REFERENCE_TIME first, last;
    HRESULT hr = sample->GetTime(&first, &last);
    if (FAILED(hr))
        return hr;
    // Sample times stand for byte positions times 10,000,000, so 40,960,000,000 is byte 4096. Both
    // are converted before first and last are reused as outputs of Length.
    start = first / 10000000;
    LONGLONG end = last / 10000000;
    const LONGLONG total = m_Io->Length(&first, &last) == S_OK ? first : 0;
    if (end > total) {
        const LONG align = m_Io->Alignment();
        // Rounds the end of the file up to the alignment: 1000 bytes at an alignment of 512 give
        // (1000 + 511) / 512 * 512 = 1024. The sample's times are rewritten so that its owner sees
        // the shortened range.
        end = (total + align - 1) / align * align;
        REFERENCE_TIME newStop = end * 10000000;
        REFERENCE_TIME newStart = start * 10000000;
        sample->SetTime(&newStart, &newStop);
    }
    // A start beyond the cut end gives a length of 0 instead of a negative one.
    if (end < start)
        end = start;
    // A range is never longer than the sample's own buffer.
    LONGLONG span = end - start;
    if (span > sample->GetSize())
        span = sample->GetSize();
    length = static_cast<LONG>(span);
    return S_OK;
}

STDMETHODIMP CAsyncReader::Request(IMediaSample* sample, DWORD_PTR user) {
    if (!sample)
        return E_POINTER;
    LONGLONG start;
    LONG length;
    HRESULT hr = RangeOf(sample, start, length);
    if (FAILED(hr))
        return hr;
    BYTE* buffer = nullptr;
    hr = sample->GetPointer(&buffer);
    if (FAILED(hr))
        return hr;
    // The sample itself travels as the request's context, which is how WaitForNext can hand it
    // back. This method adds no reference to it.
    return m_Io->Request(start, length, true, buffer, sample, user);
}

STDMETHODIMP CAsyncReader::WaitForNext(DWORD timeout, IMediaSample** sample, DWORD_PTR* user) {
    if (!sample || !user)
        return E_POINTER;
    void* context = nullptr;
    LONG actual = 0;
    HRESULT hr = m_Io->WaitForNext(timeout, &context, user, &actual);
    IMediaSample* done = static_cast<IMediaSample*>(context);
    // After a failed read the sample is still handed back, with its length left alone, so the
    // caller does not lose track of it.
    if (done && SUCCEEDED(hr))
        done->SetActualDataLength(actual);
    *sample = done;
    return hr;
}

STDMETHODIMP CAsyncReader::SyncReadAligned(IMediaSample* sample) {
    if (!sample)
        return E_POINTER;
    LONGLONG start;
    LONG length;
    HRESULT hr = RangeOf(sample, start, length);
    if (FAILED(hr))
        return hr;
    BYTE* buffer = nullptr;
    hr = sample->GetPointer(&buffer);
    if (FAILED(hr))
        return hr;
    LONG actual = 0;
    hr = m_Io->SyncReadAligned(start, length, buffer, &actual, sample);
    // Set on failure too, where actual is 0 unless the read changed it, so that a length from
    // earlier use does not remain.
    sample->SetActualDataLength(actual);
    return hr;
}

STDMETHODIMP CAsyncReader::SyncRead(LONGLONG position, LONG length, BYTE* buffer) {
    if (!buffer)
        return E_POINTER;
    return m_Io->SyncRead(position, length, buffer);
}

STDMETHODIMP CAsyncReader::Length(LONGLONG* total, LONGLONG* available) {
    if (!total || !available)
        return E_POINTER;
    return m_Io->Length(total, available);
}

// The stream, the I/O object and the pin are declared, and so constructed, in that order, because
// the I/O object takes the stream's address and the pin takes the I/O object's.
CAsyncFileReaderFilter::CAsyncFileReaderFilter(LPUNKNOWN outer, HRESULT* phr)
    : CBaseFilter(TEXT("Selvane Async File Reader"), outer, &m_Lock, CLSID_SelvaneAsyncFileReader),
      m_Io(&m_Stream), m_Pin(phr, this, &m_Io, &m_Lock), m_HasType(false), m_FileName(nullptr) {}

CAsyncFileReaderFilter::~CAsyncFileReaderFilter() { delete[] m_FileName; }

CUnknown* CALLBACK CAsyncFileReaderFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    CAsyncFileReaderFilter* filter = new (std::nothrow) CAsyncFileReaderFilter(outer, phr);
    if (!filter && phr)
        *phr = E_OUTOFMEMORY;
    return filter;
}

STDMETHODIMP CAsyncFileReaderFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IFileSourceFilter)
        return GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

CBasePin* CAsyncFileReaderFilter::GetPin(int n) { return n == 0 ? &m_Pin : nullptr; }

STDMETHODIMP CAsyncFileReaderFilter::Load(LPCOLESTR name, const AM_MEDIA_TYPE* type) {
    if (!name)
        return E_POINTER;
    CAutoLock lock(&m_Lock);
    char path[MAX_PATH];
    // A name that does not fit into MAX_PATH bytes with its terminator fails the conversion.
    if (!WideCharToMultiByte(CP_ACP, 0, name, -1, path, MAX_PATH, nullptr, nullptr))
        return E_INVALIDARG;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        char text[MAX_PATH + 32];
        wsprintfA(text, "Could not open %s\n", path);
        CTracer::Trace(text);
        return E_FAIL;
    }
    LARGE_INTEGER size;
    BYTE* data = nullptr;
    // The limit keeps the size within the DWORD that ReadFile takes, so the casts below lose
    // nothing.
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart < 0x7FFFFFFF;
    if (ok) {
        data = new (std::nothrow) BYTE[size.QuadPart ? size.QuadPart : 1];
        DWORD read = 0;
        ok = data && ReadFile(file, data, static_cast<DWORD>(size.QuadPart), &read, nullptr) &&
             read == static_cast<DWORD>(size.QuadPart);
    }
    CloseHandle(file);
    if (!ok) {
        delete[] data;
        CTracer::Trace("Could not read file\n");
        return E_FAIL;
    }
    // Reached only once the whole file has been read, so the failures above leave an earlier file,
    // its name and its type in place.
    m_Stream.Init(data, size.QuadPart);
    delete[] m_FileName;
    const int length = lstrlenW(name) + 1;
    m_FileName = new WCHAR[length];
    lstrcpyW(m_FileName, name);
    if (type) {
        m_Type = *type;
    } else {
        m_Type.InitMediaType();
        m_Type.SetType(&MEDIATYPE_Stream);
        m_Type.SetSubtype(&GUID_NULL);
    }
    m_HasType = true;
    return S_OK;
}

// The name is a CoTaskMemAlloc copy that the caller must free. With no file loaded the call still
// succeeds, with a null name and a zeroed type; the type argument may be null.
STDMETHODIMP CAsyncFileReaderFilter::GetCurFile(LPOLESTR* name, AM_MEDIA_TYPE* type) {
    if (!name)
        return E_POINTER;
    CAutoLock lock(&m_Lock);
    *name = nullptr;
    if (m_FileName) {
        const int bytes = (lstrlenW(m_FileName) + 1) * sizeof(WCHAR);
        *name = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
        if (!*name)
            return E_OUTOFMEMORY;
        memcpy(*name, m_FileName, bytes);
    }
    if (type) {
        if (m_HasType)
            CopyMediaType(type, &m_Type);
        else
            ZeroMemory(type, sizeof *type);
    }
    return S_OK;
}
