/*
 * Offers a fixed list of PCM output formats and converts each input sample to the chosen one
 * through the ACM converter. Both pin types are passed to the converter as they are set, and a
 * type change carried by a sample takes the same path. The converter opens its stream on the first
 * conversion and may hold input bytes back for the next, so a sample can yield no output and the
 * output times come from the converter, not straight from the input. Stopping closes it and drops
 * those bytes.
 */
#include "commonfilters/audio/CAudioResamplerFilter.h"

#include "commonfilters/bases/UMediaSampleUtils.h"
#include "contracts/FilterIdentifiers.h"

#include <new>

namespace {

const DWORD kRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000, 96000};
// Each entry is a channel count and a width in bits; the order is the order of preference within a
// rate.
const WORD kLayouts[][2] = {{2, 16}, {1, 16}, {2, 8}, {1, 8}, {2, 24}, {1, 24}};

// Returns a pointer into the type's own format block, valid only as long as that type, or null if
// it is not plain PCM. Extensible formats are refused because their tag differs.
const WAVEFORMATEX* PcmWave(const AM_MEDIA_TYPE* type) {
    if (!type || type->majortype != MEDIATYPE_Audio || type->formattype != FORMAT_WaveFormatEx ||
        !type->pbFormat || type->cbFormat < sizeof(WAVEFORMATEX))
        return nullptr;
    const WAVEFORMATEX* wave = reinterpret_cast<const WAVEFORMATEX*>(type->pbFormat);
    return wave->wFormatTag == WAVE_FORMAT_PCM ? wave : nullptr;
}

} // namespace

CAudioResamplerFilter::CAudioResamplerFilter(LPCTSTR name, LPUNKNOWN outer, HRESULT*)
    : CTransformFilter(name, outer, CLSID_SelvaneAudioResampler) {}

CUnknown* CALLBACK CAudioResamplerFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    CUnknown* filter =
        new (std::nothrow) CAudioResamplerFilter(TEXT("Selvane Audio Resampler"), outer, result);
    if (!filter && result)
        *result = E_OUTOFMEMORY;
    return filter;
}

HRESULT CAudioResamplerFilter::CheckInputType(const CMediaType* type) {
    return PcmWave(type) ? S_OK : E_FAIL;
}

HRESULT CAudioResamplerFilter::CheckTransform(const CMediaType* in, const CMediaType* out) {
    if (!m_pInput || !m_pInput->IsConnected() || CheckInputType(in) != S_OK)
        return E_FAIL;
    return PcmWave(out) ? S_OK : E_FAIL;
}

HRESULT CAudioResamplerFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) {
    if (!m_pInput || !m_pInput->IsConnected())
        return E_UNEXPECTED;
    // The converter works this size out from the output format, which must therefore be set before
    // the buffers are decided.
    return UMediaSampleUtils::SetSingleBuffer(allocator, properties, LONG(mConverter.GetBufferSize()));
}

HRESULT CAudioResamplerFilter::GetMediaType(int position, CMediaType* type) {
    if (position < 0 || position >= kOutputTypeCount)
        return E_FAIL;
    type->InitMediaType();
    type->SetType(&MEDIATYPE_Audio);
    type->SetSubtype(&MEDIASUBTYPE_PCM);
    type->SetFormatType(&FORMAT_WaveFormatEx);
    WAVEFORMATEX* wave = reinterpret_cast<WAVEFORMATEX*>(type->AllocFormatBuffer(sizeof(WAVEFORMATEX)));
    if (!wave)
        return E_OUTOFMEMORY;
    wave->wFormatTag = WAVE_FORMAT_PCM;
    // The list runs through the six layouts of one rate before the next rate. Position 43 gives 43
    // / 6 = 7, which is 44100 Hz, and 43 % 6 = 1, which is mono at 16 bits. Ten rates make 60
    // positions, so kOutputTypeCount must not exceed that, and the 6 must match the length of
    // kLayouts.
    wave->nSamplesPerSec = kRates[position / 6];
    wave->nChannels = kLayouts[position % 6][0];
    wave->wBitsPerSample = kLayouts[position % 6][1];
    wave->nBlockAlign = WORD(wave->nChannels * wave->wBitsPerSample / 8);
    wave->nAvgBytesPerSec = wave->nBlockAlign * wave->nSamplesPerSec;
    wave->cbSize = 0;
    type->SetSampleSize(wave->nBlockAlign);
    return S_OK;
}

HRESULT CAudioResamplerFilter::StopStreaming() {
    // Without this, bytes carried over from the old run would be played at the start of the next
    // one.
    mConverter.Close();
    return CTransformFilter::StopStreaming();
}

void CAudioResamplerFilter::SetFormat(PIN_DIRECTION direction, const AM_MEDIA_TYPE& type) {
    if (type.formattype != FORMAT_WaveFormatEx || !type.pbFormat || type.cbFormat < sizeof(WAVEFORMATEX))
        return;
    const WAVEFORMATEX* wave = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
    // Either setter closes an open stream and drops its carried bytes, so the next conversion
    // reopens with the new format.
    if (direction == PINDIR_INPUT)
        mConverter.SetInputFormat(wave->nSamplesPerSec, wave->nChannels, wave->wBitsPerSample);
    else
        mConverter.SetOutputFormat(wave->nSamplesPerSec, wave->nChannels, wave->wBitsPerSample);
}

HRESULT CAudioResamplerFilter::SetMediaType(PIN_DIRECTION direction, const CMediaType* type) {
    HRESULT hr = CTransformFilter::SetMediaType(direction, type);
    if (FAILED(hr))
        return hr;
    SetFormat(direction, *type);
    return S_OK;
}

HRESULT CAudioResamplerFilter::Transform(IMediaSample* in, IMediaSample* out) {
    // Both types are taken before any data is touched, so that this sample is already converted
    // with the formats it was sent in.
    if (UMediaSampleUtils::TakeMediaType(in, m_pInput->CurrentMediaType()))
        SetFormat(PINDIR_INPUT, m_pInput->CurrentMediaType());
    if (UMediaSampleUtils::TakeMediaType(out, m_pOutput->CurrentMediaType()))
        SetFormat(PINDIR_OUTPUT, m_pOutput->CurrentMediaType());

    REFERENCE_TIME inStart = 0, inStop = 0;
    in->GetTime(&inStart, &inStop);
    // Sample times count 100 ns units, while the converter works in seconds.
    double start = inStart * 1e-7;
    double duration = (inStop - inStart) * 1e-7;
    BYTE* source = nullptr;
    BYTE* destination = nullptr;
    if (FAILED(in->GetPointer(&source)) || FAILED(out->GetPointer(&destination)))
        return S_FALSE;
    // Goes in as the buffer's capacity and comes back as the number of bytes written.
    DWORD written = DWORD(out->GetSize());
    // A failed conversion delivers nothing rather than the buffer's old bytes.
    if (!mConverter.Convert(source, DWORD(in->GetActualDataLength()), destination, written, start,
                            duration) ||
        written == 0)
        return S_FALSE;
    // The start has been moved back by the time of the bytes carried in, and the duration covers
    // only the source bytes used, so successive outputs join up. Adding 0.5 rounds to the nearest
    // unit.
    REFERENCE_TIME outStart = REFERENCE_TIME(start * 1e7 + 0.5);
    REFERENCE_TIME outStop = REFERENCE_TIME((start + duration) * 1e7 + 0.5);
    out->SetTime(&outStart, &outStop);
    out->SetActualDataLength(LONG(written));
    return S_OK;
}
