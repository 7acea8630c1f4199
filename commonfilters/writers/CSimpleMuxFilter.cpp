/*
 * Turns an audio stream into the bytes of a file without touching the sample data. While
 * connecting, the pins translate between the upstream audio type and the byte-stream type shown
 * downstream, and may reconnect each other to keep the two in step. While running, Receive
 * replaces each sample's times with its byte range and advances the stream's size once downstream
 * has accepted it. Stopping writes the headers from those sizes, so the streams must live until
 * then; the next start drops them. The derived muxes supply the type rules and, for WAV, the
 * header.
 */
#include "commonfilters/writers/CSimpleMuxFilter.h"

#include "contracts/FilterIdentifiers.h"
#include "windowsutils/CTracer.h"

#include <mmreg.h>
#include <new>
#include <uuids.h>

namespace {

// MPEG layer-3 audio: the wave format tag 0x55 as a subtype.
const GUID kMp3Subtype = {0x00000055, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// Gives null unless the block holds at least a WAVEFORMAT, 14 bytes. The later WAVEFORMATEX
// fields, wBitsPerSample and cbSize, may therefore be absent and must not be read through this
// pointer.
const WAVEFORMATEX* WaveFormat(const AM_MEDIA_TYPE* type) {
    if (!type || type->formattype != FORMAT_WaveFormatEx || !type->pbFormat ||
        type->cbFormat < sizeof(WAVEFORMAT))
        return nullptr;
    return reinterpret_cast<const WAVEFORMATEX*>(type->pbFormat);
}

// The upstream pin's answer: only S_OK accepts.
HRESULT AskUpstream(CBasePin* input, const AM_MEDIA_TYPE* type) {
    IPin* upstream = input->GetConnected();
    return upstream ? upstream->QueryAccept(type) : S_OK;
}

} // namespace

CSimpleMuxInputPin::CSimpleMuxInputPin(CSimpleMuxFilter* filter, HRESULT* phr)
    : CTransInPlaceInputPin(TEXT("input pin"), filter, phr, L"Input"), m_Mux(filter) {}

STDMETHODIMP CSimpleMuxInputPin::EnumMediaTypes(IEnumMediaTypes** ppEnum) {
    return CBasePin::EnumMediaTypes(ppEnum);
}

HRESULT CSimpleMuxInputPin::CheckMediaType(const CMediaType* type) {
    HRESULT hr = m_Mux->CheckInputType(type);
    if (FAILED(hr))
        return hr;
    CBasePin* output = m_Mux->MuxOutput();
    // With no output connected yet, the filter's own check is enough.
    if (!output || !output->IsConnected())
        return S_OK;
    // Downstream is asked about the type it would really see, so a copy is converted and the
    // caller's type stays as it is.
    CMediaType out(*type);
    m_Mux->MakeOutputType(&out);
    return output->GetConnected()->QueryAccept(&out);
}

CSimpleMuxOutputPin::CSimpleMuxOutputPin(CSimpleMuxFilter* filter, HRESULT* phr)
    : CTransInPlaceOutputPin(TEXT("output pin"), filter, phr, L"Output"), m_Mux(filter) {}

STDMETHODIMP CSimpleMuxOutputPin::EnumMediaTypes(IEnumMediaTypes** ppEnum) {
    // The in-place base pin would list the types of the pin across the filter; CBasePin's
    // enumerator asks GetMediaType below instead.
    return CBasePin::EnumMediaTypes(ppEnum);
}

HRESULT CSimpleMuxOutputPin::GetMediaType(int position, CMediaType* type) {
    if (position < 0)
        return E_INVALIDARG;
    CSimpleMuxInputPin* input = m_Mux->MuxInput();
    // There is a single type, at position 0, and it derives from the input's, so an unconnected
    // input means none.
    if (position > 0 || !input || !input->IsConnected())
        return VFW_S_NO_MORE_ITEMS;
    *type = input->CurrentMediaType();
    m_Mux->MakeOutputType(type);
    return S_OK;
}

HRESULT CSimpleMuxOutputPin::CheckMediaType(const CMediaType* type) {
    // While running on their own allocators the pins cannot change type.
    if (m_Mux->UsingDifferentAllocators() && !m_Mux->IsStopped())
        return *type == m_mt ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    CMediaType upstream;
    // The proposed byte-stream type is traced back to the audio type it came from, since the
    // filter and the upstream pin can judge only that one. Without a connected input there is
    // nothing to search, and the type is refused.
    if (!FindMatchingType(type, upstream))
        return E_FAIL;
    HRESULT hr = m_Mux->CheckInputType(&upstream);
    if (FAILED(hr))
        return hr;
    CSimpleMuxInputPin* input = m_Mux->MuxInput();
    return input && input->IsConnected() ? AskUpstream(input, &upstream) : hr;
}

bool CSimpleMuxOutputPin::FindMatchingType(const AM_MEDIA_TYPE* type, CMediaType& match) {
    CSimpleMuxInputPin* input = m_Mux->MuxInput();
    IPin* upstream = input ? input->GetConnected() : nullptr;
    IEnumMediaTypes* types = nullptr;
    if (!upstream || FAILED(upstream->EnumMediaTypes(&types)) || !types)
        return false;
    bool found = false;
    AM_MEDIA_TYPE* offered = nullptr;
    while (!found && types->Next(1, &offered, nullptr) == S_OK) {
        // The major type is not compared, which is what lets a byte-stream type pair with an audio
        // type.
        if (m_Mux->IsSameType(offered, type)) {
            // The assignment copies the format block too, so the match outlives the offered type,
            // which is freed on each turn whether it matched or not.
            match = *offered;
            found = true;
        }
        DeleteMediaType(offered);
    }
    types->Release();
    return found;
}

CSimpleMuxFilter::CSimpleMuxFilter(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid, HRESULT* phr)
    : CTransInPlaceFilter(name, outer, clsid, phr, true), m_PassTime(GetOwner()) {
    m_PassTime.Clear();
}

CSimpleMuxFilter::~CSimpleMuxFilter() { DeleteStreams(); }

STDMETHODIMP CSimpleMuxFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    CAutoLock lock(&m_QueryLock);
    if (riid == IID_IPassTime)
        return GetInterface(static_cast<IPassTime*>(&m_PassTime), ppv);
    return CTransInPlaceFilter::NonDelegatingQueryInterface(riid, ppv);
}

CBasePin* CSimpleMuxFilter::GetPin(int n) {
    // Both pins are made together at the first request for either, so the input stands for the
    // pair.
    if (!m_pInput) {
        HRESULT hr = S_OK;
        CSimpleMuxInputPin* input = new (std::nothrow) CSimpleMuxInputPin(this, &hr);
        CSimpleMuxOutputPin* output = input ? new (std::nothrow) CSimpleMuxOutputPin(this, &hr) : nullptr;
        if (!SetPins(input, output))
            return nullptr;
    }
    return PinAt(n);
}

HRESULT CSimpleMuxFilter::CheckTransform(const CMediaType* in, const CMediaType* out) {
    // The two types differ in major type by design, so they are paired by IsSameType and not
    // tested for equality.
    return in && out && IsSameType(in, out) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CSimpleMuxFilter::CompleteConnect(PIN_DIRECTION direction, IPin*) {
    if (!m_pGraph)
        return VFW_E_NOT_IN_GRAPH;
    CSimpleMuxOutputPin* output = MuxOutput();
    // The output has just connected: the input is reconnected with the upstream type that pairs
    // with it. If none is found, null leaves the choice to the negotiation.
    if (direction == PINDIR_OUTPUT) {
        if (!m_pInput->IsConnected())
            return S_OK;
        CMediaType match;
        bool found = output->FindMatchingType(&output->CurrentMediaType(), match);
        return ReconnectPin(m_pInput, found ? &match : nullptr);
    }
    if (!output->IsConnected())
        return S_OK;
    CMediaType match;
    // The input has just connected under an existing output. If the two types still pair, nothing
    // needs to change.
    if (!output->FindMatchingType(&output->CurrentMediaType(), match) ||
        IsSameType(&match, &m_pInput->CurrentMediaType()))
        return S_OK;
    // Suppose the output was agreed at 44100 Hz and the input has now connected at 48000 Hz, with
    // upstream offering both. The 48000 Hz type is looked up, made a byte stream, and the output
    // is reconnected with it.
    CMediaType renewed;
    if (!output->FindMatchingType(&m_pInput->CurrentMediaType(), renewed))
        return S_OK;
    MakeOutputType(&renewed);
    return ReconnectPin(m_pOutput, &renewed);
}

HRESULT CSimpleMuxFilter::StartStreaming() {
    // Positions grow from the stream objects, so dropping them makes a new run begin again at the
    // start of the file.
    DeleteStreams();
    m_PassTime.Clear();
    return CTransInPlaceFilter::StartStreaming();
}

STDMETHODIMP CSimpleMuxFilter::Stop() {
    const HRESULT hr = CTransInPlaceFilter::Stop();
    if (FAILED(hr)) {
        // The base stays running after a failed StopStreaming; a header that
        // could not be written is no reason to keep streaming.
        CAutoLock lock(&m_csFilter);
        m_State = State_Stopped;
        m_bEOSDelivered = FALSE;
    }
    return hr;
}

HRESULT CSimpleMuxFilter::StopStreaming() {
    CTracer::Trace("StopStreaming\n");
    // Headers go first but do not cut the stop short: the base is stopped even after a failure,
    // and the header's error then takes precedence over the base's result.
    const HRESULT written = WriteHeaders();
    const HRESULT hr = CTransInPlaceFilter::StopStreaming();
    return FAILED(written) ? written : hr;
}

HRESULT CSimpleMuxFilter::Receive(IMediaSample* sample) {
    CTracer::Trace("Receive\n");
    REFERENCE_TIME start = 0, stop = 0;
    const HRESULT timed = sample->GetTime(&start, &stop);
    const bool hasTimes = SUCCEEDED(timed);
    if (hasTimes) {
        if (timed == VFW_S_NO_STOP_TIME)
            stop = start;
        // Taken from the original times, before they are overwritten below: 25000000 units of 100
        // ns give 2.5 seconds.
        m_PassTime.SetPassTime((start > stop ? start : stop) / 10000000.0);
    }
    const LONG length = sample->GetActualDataLength();
    CMuxStream* stream = GetStream(static_cast<ULONG>(length));
    // Null means no memory or, for WAV, a file that has reached its size limit.
    if (!stream)
        return E_FAIL;

    // With data starting at byte 46 and 2000 bytes already accepted, a sample of 1000 is stamped
    // 2046 to 3046.
    REFERENCE_TIME first = stream->Position(), last = first + length;
    sample->SetTime(&first, &last);
    HRESULT hr = CTransInPlaceFilter::Receive(sample);
    // Anything but S_OK leaves the size alone, so a refused sample takes no room and the next one
    // gets the same position.
    if (hr == S_OK)
        stream->m_DataSize += length;
    // The byte range is meant for downstream only. The sample gets back what it came with: both
    // times, a start alone, or none.
    if (hasTimes && timed != VFW_S_NO_STOP_TIME)
        sample->SetTime(&start, &stop);
    else if (hasTimes)
        sample->SetTime(&start, nullptr);
    else
        sample->SetTime(nullptr, nullptr);
    return hr;
}

CMuxStream* CSimpleMuxFilter::GetStream(ULONG) {
    // The single stream starts with all offsets at 0, so samples fill the file from its first byte
    // and no room is kept for a header.
    if (StreamCount() == 0) {
        CMuxStream* stream = new (std::nothrow) CMuxStream;
        if (!stream)
            return nullptr;
        AddStream(stream);
    }
    return StreamAt(0);
}

HRESULT CSimpleMuxFilter::WriteHeaders() {
    IPin* downstream = m_pOutput ? m_pOutput->GetConnected() : nullptr;
    IStream* output = nullptr;
    // A downstream pin without IStream is no error: the samples have been delivered, and the
    // headers are left out.
    if (!downstream || FAILED(downstream->QueryInterface(IID_IStream, reinterpret_cast<void**>(&output))))
        return S_OK;
    HRESULT result = S_OK;
    // A failing header does not keep the others from being written. If no sample arrived there is
    // no stream, and so no header either.
    for (int i = 0; i < StreamCount(); ++i) {
        const HRESULT hr = WriteHeader(StreamAt(i), output);
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    output->Release();
    return result;
}

HRESULT CSimpleMuxFilter::WriteHeader(CMuxStream*, IStream*) { return S_OK; }

void CSimpleMuxFilter::DeleteStreams() {
    // The list stores plain pointers, so the objects are deleted before it is emptied. Called from
    // the destructor, this version runs even if a derived class overrides it.
    for (int i = 0; i < StreamCount(); ++i)
        delete StreamAt(i);
    m_Streams.RemoveAll();
}

// Subtype and format block stay as they are; IsSameType relies on them to find the way back to the
// audio type.
void CAudioMuxFilter::MakeOutputType(AM_MEDIA_TYPE* type) { type->majortype = MEDIATYPE_Stream; }

bool CAudioMuxFilter::IsSameType(const AM_MEDIA_TYPE* a, const AM_MEDIA_TYPE* b) {
    const WAVEFORMATEX *wa = WaveFormat(a), *wb = WaveFormat(b);
    // Types without a usable wave format never pair. The byte rate also separates sample sizes:
    // 44100 Hz stereo PCM is 176400 bytes per second at 16 bits but 88200 at 8.
    return a->subtype == b->subtype && wa && wb && wa->nSamplesPerSec == wb->nSamplesPerSec &&
           wa->nChannels == wb->nChannels && wa->nAvgBytesPerSec == wb->nAvgBytesPerSec;
}

CMp3MuxFilter::CMp3MuxFilter(LPUNKNOWN outer, HRESULT* phr)
    : CAudioMuxFilter(TEXT("Selvane Mp3 Mux"), outer, CLSID_SelvaneMp3Mux, phr) {}

CUnknown* CALLBACK CMp3MuxFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    CMp3MuxFilter* filter = new (std::nothrow) CMp3MuxFilter(outer, phr);
    if (!filter && phr)
        *phr = E_OUTOFMEMORY;
    return filter;
}

HRESULT CMp3MuxFilter::CheckInputType(const CMediaType* type) {
    // The format block is not looked at here; a type without a wave format fails later, when types
    // are paired.
    return type && type->majortype == MEDIATYPE_Audio && type->subtype == kMp3Subtype ? S_OK : E_FAIL;
}

CWavMuxFilter::CWavMuxFilter(LPUNKNOWN outer, HRESULT* phr)
    : CAudioMuxFilter(TEXT("Selvane Wav Mux"), outer, CLSID_SelvaneWavMux, phr) {}

CUnknown* CALLBACK CWavMuxFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    CWavMuxFilter* filter = new (std::nothrow) CWavMuxFilter(outer, phr);
    if (!filter && phr)
        *phr = E_OUTOFMEMORY;
    return filter;
}

HRESULT CWavMuxFilter::CheckInputType(const CMediaType* type) {
    // Any subtype will do, because the format block is copied into the header as it stands.
    return type && type->formattype == FORMAT_WaveFormatEx ? S_OK : E_FAIL;
}

CMuxStream* CWavMuxFilter::GetStream(ULONG bytes) {
    if (StreamCount() == 0) {
        CMuxStream* stream = new (std::nothrow) CMuxStream;
        if (!stream)
            return nullptr;
        // Room for the header is left at the front, as its sizes are known only at the end. An
        // 18-byte format puts the first sample at byte 46.
        stream->m_DataStart = MuxInput()->CurrentMediaType().FormatLength() + kHeaderBytes;
        AddStream(stream);
        return stream;
    }
    // The RIFF sizes are 32-bit: a file that would outgrow them ends here.
    CMuxStream* stream = StreamAt(0);
    // The sum is 64-bit, so the comparison cannot wrap. Null makes Receive fail before the sample
    // is counted, and the header still describes what was accepted.
    return stream->Position() + bytes >= (1LL << 32) ? nullptr : stream;
}

namespace {

// A write that lands short (a full disk that still takes part) fails too.
HRESULT WriteAll(IStream* output, const void* data, ULONG size) {
    ULONG written = 0;
    const HRESULT hr = output->Write(data, size, &written);
    if (FAILED(hr))
        return hr;
    return written == size ? S_OK : STG_E_MEDIUMFULL;
}

} // namespace

HRESULT CWavMuxFilter::WriteHeader(CMuxStream* stream, IStream* output) {
    LARGE_INTEGER offset;
    offset.QuadPart = stream->m_HeaderOffset;
    // Goes back to the room GetStream left before the samples.
    HRESULT hr = output->Seek(offset, STREAM_SEEK_SET, nullptr);
    if (FAILED(hr))
        return hr;
    const CMediaType& format = MuxInput()->CurrentMediaType();
    // The RIFF size leaves out its own tag and size field, 8 bytes. With an 18-byte format and
    // 1000 bytes of data, Position is 1046 and the size 1038.
    const DWORD riffSize = static_cast<DWORD>(stream->Position() - 8);
    const DWORD formatSize = format.FormatLength();
    const DWORD dataSize = static_cast<DWORD>(stream->m_DataSize);
    // The parts add up to 28 bytes plus the format, the same sum GetStream used for m_DataStart. A
    // part added here without changing kHeaderBytes would overwrite the first samples.
    const struct {
        const void* data;
        ULONG size;
    } parts[] = {{"RIFF", 4}, {&riffSize, 4},   {"WAVE", 4},
                 {"fmt ", 4}, {&formatSize, 4}, {format.Format(), formatSize},
                 {"data", 4}, {&dataSize, 4}};
    for (const auto& part : parts)
        if (FAILED(hr = WriteAll(output, part.data, part.size)))
            return hr;
    return S_OK;
}
