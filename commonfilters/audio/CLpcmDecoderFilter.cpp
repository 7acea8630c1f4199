/*
 * Turns 16-bit DVD LPCM into PCM in a DirectShow filter that works in the sample's own buffer. The
 * input type is checked for subtype and width, the output type is derived from it, and Transform
 * then swaps the bytes. The nested pin classes replace the type negotiation of the in-place base
 * pins, which expects the same type on both sides. When the output connects, the input is
 * reconnected once so that both sides can agree.
 */
#include "commonfilters/audio/CLpcmDecoderFilter.h"

#include "contracts/FilterIdentifiers.h"

#include <new>

namespace {

// {E06D8032-DB46-11CF-B4D1-00805F6CBBEA}
const GUID kSubtypeDvdLpcm = {0xE06D8032, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};

const WAVEFORMATEX* Wave(const AM_MEDIA_TYPE* type) {
    if (type->formattype != FORMAT_WaveFormatEx || !type->pbFormat || type->cbFormat < sizeof(WAVEFORMATEX))
        return nullptr;
    return reinterpret_cast<const WAVEFORMATEX*>(type->pbFormat);
}

} // namespace

// Input and output carry different types, so the pins check and offer them
// as a copying transform does, while samples still pass in place.
class CLpcmDecoderFilter::CInputPin : public CTransInPlaceInputPin {
public:
    CInputPin(CLpcmDecoderFilter* filter, HRESULT* result)
        : CTransInPlaceInputPin(TEXT("Input Pin"), filter, result, L"Input") {}

    // The in-place base pin would list the types of the pin connected on the filter's other side;
    // CBasePin lists this pin's own.
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override { return CBasePin::EnumMediaTypes(types); }
    HRESULT CheckMediaType(const CMediaType* type) override {
        return CTransformInputPin::CheckMediaType(type);
    }
};

class CLpcmDecoderFilter::COutputPin : public CTransInPlaceOutputPin {
public:
    COutputPin(CLpcmDecoderFilter* filter, HRESULT* result)
        : CTransInPlaceOutputPin(TEXT("Output Pin"), filter, result, L"Output") {}

    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override { return CBasePin::EnumMediaTypes(types); }
    HRESULT CheckMediaType(const CMediaType* type) override {
        return CTransformOutputPin::CheckMediaType(type);
    }
    HRESULT GetMediaType(int position, CMediaType* type) override {
        // The transform pin asks the filter's GetMediaType, and only while the input is connected,
        // so the input type read there is a settled one.
        return CTransformOutputPin::GetMediaType(position, type);
    }
};

CLpcmDecoderFilter::CLpcmDecoderFilter(LPCTSTR name, LPUNKNOWN outer, HRESULT* result)
    : CTransInPlaceFilter(name, outer, CLSID_SelvaneLpcmDecoder, result, true), mReconnectInput(true) {}

CUnknown* CALLBACK CLpcmDecoderFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    CUnknown* filter = new (std::nothrow) CLpcmDecoderFilter(TEXT("Selvane LPCM Decoder"), outer, result);
    if (!filter && result)
        *result = E_OUTOFMEMORY;
    return filter;
}

CBasePin* CLpcmDecoderFilter::GetPin(int n) {
    if (!m_pInput) {
        HRESULT hr = S_OK;
        m_pInput = new (std::nothrow) CInputPin(this, &hr);
        if (!m_pInput)
            return nullptr;
        m_pOutput = new (std::nothrow) COutputPin(this, &hr);
        if (!m_pOutput) {
            // The test above looks at m_pInput alone, so a lone input pin must go; the next call
            // then tries both again.
            delete m_pInput;
            m_pInput = nullptr;
            return nullptr;
        }
    }
    return n == 0 ? static_cast<CBasePin*>(m_pInput) : n == 1 ? static_cast<CBasePin*>(m_pOutput) : nullptr;
}

HRESULT CLpcmDecoderFilter::CheckInputType(const CMediaType* type) {
    if (!type || type->majortype != MEDIATYPE_Audio || type->subtype != kSubtypeDvdLpcm)
        return E_FAIL;
    const WAVEFORMATEX* wave = Wave(type);
    // A type without a wave format passes, as it states no width; 20-bit or 24-bit input is
    // refused.
    return !wave || wave->wBitsPerSample == 16 ? S_OK : E_FAIL;
}

HRESULT CLpcmDecoderFilter::CheckTransform(const CMediaType* in, const CMediaType* out) {
    return CheckInputType(in) == S_OK && out && out->majortype == MEDIATYPE_Audio &&
                   out->subtype == MEDIASUBTYPE_PCM
               ? S_OK
               : S_FALSE;
}

HRESULT CLpcmDecoderFilter::GetMediaType(int position, CMediaType* type) {
    if (position != 0)
        return VFW_S_NO_MORE_ITEMS;
    *type = m_pInput->CurrentMediaType();
    // The rest of the type is the input's. Without a wave format the subtype is the only change.
    type->SetSubtype(&MEDIASUBTYPE_PCM);
    if (Wave(type)) {
        // The block of whole frames follows the stream's channels.
        WAVEFORMATEX* wave = reinterpret_cast<WAVEFORMATEX*>(type->Format());
        wave->wFormatTag = WAVE_FORMAT_PCM;
        wave->nBlockAlign = WORD(wave->nChannels * 2);
        // Uses the block align just set: 48000 Hz stereo gives 4 bytes a frame and 192000 bytes a
        // second.
        wave->nAvgBytesPerSec = wave->nBlockAlign * wave->nSamplesPerSec;
        type->SetSampleSize(wave->nBlockAlign);
    }
    return S_OK;
}

HRESULT CLpcmDecoderFilter::BreakConnect(PIN_DIRECTION direction) {
    if (direction == PINDIR_OUTPUT)
        mReconnectInput = true;
    return CTransInPlaceFilter::BreakConnect(direction);
}

HRESULT CLpcmDecoderFilter::CompleteConnect(PIN_DIRECTION direction, IPin*) {
    if (!m_pGraph)
        return VFW_E_NOT_IN_GRAPH;
    // Upstream and downstream settle on one allocator once both sides are known.
    if (direction == PINDIR_OUTPUT && mReconnectInput && m_pInput->IsConnected()) {
        // Cleared first, so the reconnection is asked for once per output connection; BreakConnect
        // sets it again when the output is disconnected.
        mReconnectInput = false;
        CMediaType type(m_pInput->CurrentMediaType());
        return ReconnectPin(m_pInput, &type);
    }
    return S_OK;
}

HRESULT CLpcmDecoderFilter::Transform(IMediaSample* sample) {
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)))
        return S_OK;
    const LONG length = sample->GetActualDataLength();
    // Stops before an unpaired last byte, which stays as it is: with 5 bytes, two pairs are
    // swapped, 12 34 becoming 34 12.
    for (LONG i = 0; i + 1 < length; i += 2) {
        const BYTE first = data[i];
        data[i] = data[i + 1];
        data[i + 1] = first;
    }
    return S_OK;
}
