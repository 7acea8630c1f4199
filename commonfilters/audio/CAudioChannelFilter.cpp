/*
 * Offers one stereo PCM type derived from the connected input and mixes each incoming sample into
 * it. Setting the input type configures the mixer, and the output type, the buffer size and the
 * frame arithmetic in Receive are all read back from the mixer, so the input has to be set first.
 * Receive replaces the usual one-in, one-out transform, because a long input may need several
 * output buffers. A type change carried by a sample reconfigures the mixer before any of its bytes
 * are read.
 */
#include "commonfilters/audio/CAudioChannelFilter.h"

#include "commonfilters/bases/UMediaSampleUtils.h"
#include "contracts/FilterIdentifiers.h"

#include <ks.h>
#include <ksmedia.h>

#include <new>

namespace {

bool IsPcmWave(const AM_MEDIA_TYPE& type) {
    return type.majortype == MEDIATYPE_Audio && type.subtype == MEDIASUBTYPE_PCM &&
           type.formattype == FORMAT_WaveFormatEx;
}

// A decoder's float samples are taken as they are: a decoder that makes
// 16-bit PCM of them itself may dither, and its noise need not be the same
// from one run to the next.
bool IsFloatWave(const AM_MEDIA_TYPE& type) {
    // The format block is checked for presence and size before the cast, since the sample width is
    // read from it; only 32-bit floats pass.
    return type.majortype == MEDIATYPE_Audio && type.subtype == MEDIASUBTYPE_IEEE_FLOAT &&
           type.formattype == FORMAT_WaveFormatEx && type.pbFormat &&
           type.cbFormat >= sizeof(PCMWAVEFORMAT) &&
           reinterpret_cast<const PCMWAVEFORMAT*>(type.pbFormat)->wBitsPerSample == 32;
}

} // namespace

CAudioChannelFilter::CAudioChannelFilter(LPCTSTR name, LPUNKNOWN outer, HRESULT*)
    : CTransformFilter(name, outer, CLSID_SelvaneAudioChannelDownSampler) {}

CUnknown* CALLBACK CAudioChannelFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    CUnknown* filter =
        new (std::nothrow) CAudioChannelFilter(TEXT("Selvane Audio Channel Down Sampler"), outer, result);
    if (!filter && result)
        *result = E_OUTOFMEMORY;
    return filter;
}

HRESULT CAudioChannelFilter::CheckInputType(const CMediaType* type) {
    return type && (IsPcmWave(*type) || IsFloatWave(*type)) ? S_OK : E_FAIL;
}

HRESULT CAudioChannelFilter::CheckTransform(const CMediaType* in, const CMediaType* out) {
    if (!m_pInput || !m_pInput->IsConnected() || CheckInputType(in) != S_OK)
        return E_FAIL;
    return out && IsPcmWave(*out) ? S_OK : E_FAIL;
}

HRESULT CAudioChannelFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) {
    if (!m_pInput || !m_pInput->IsConnected())
        return E_UNEXPECTED;
    // The size depends on the configured rate and width, hence the check above for a connected
    // input.
    return UMediaSampleUtils::SetSingleBuffer(allocator, properties, LONG(mMixer.GetBufferSize()));
}

HRESULT CAudioChannelFilter::GetMediaType(int position, CMediaType* type) {
    if (position != 0)
        return E_FAIL;
    type->InitMediaType();
    type->SetType(&MEDIATYPE_Audio);
    type->SetSubtype(&MEDIASUBTYPE_PCM);
    type->SetFormatType(&FORMAT_WaveFormatEx);
    WAVEFORMATEX* wave = reinterpret_cast<WAVEFORMATEX*>(type->AllocFormatBuffer(sizeof(WAVEFORMATEX)));
    if (!wave)
        return E_OUTOFMEMORY;
    // The width comes from the mixer and not from the input type, since 32-bit float input leaves
    // as 16-bit PCM. At 16 bits and 48000 Hz the block is 16 * 2 / 8 = 4 bytes and the byte rate
    // 192000.
    const WORD bits = mMixer.GetTable().GetOutputBitsPerSample();
    wave->wFormatTag = WAVE_FORMAT_PCM;
    wave->nChannels = 2;
    wave->nSamplesPerSec = mMixer.GetSampleRate();
    wave->wBitsPerSample = bits;
    wave->nBlockAlign = WORD(bits * 2 / 8);
    wave->nAvgBytesPerSec = wave->nBlockAlign * wave->nSamplesPerSec;
    wave->cbSize = 0;
    type->SetSampleSize(wave->nBlockAlign);
    return S_OK;
}

HRESULT CAudioChannelFilter::SetMediaType(PIN_DIRECTION direction, const CMediaType* type) {
    HRESULT hr = CTransformFilter::SetMediaType(direction, type);
    if (FAILED(hr))
        return hr;
    // Only the input decides how to mix; the output type already follows from it.
    if (direction == PINDIR_INPUT)
        Configure(*type);
    return S_OK;
}

void CAudioChannelFilter::Configure(const AM_MEDIA_TYPE& type) {
    if (type.formattype != FORMAT_WaveFormatEx || !type.pbFormat || type.cbFormat < sizeof(WAVEFORMATEX))
        return;
    const WAVEFORMATEX* wave = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
    // Stays 0 when the format names no speaker layout. The mask is read only if the extensible
    // part is really there: 22 bytes beyond WAVEFORMATEX, and a block large enough to hold them.
    DWORD mask = 0;
    if (wave->wFormatTag == WAVE_FORMAT_EXTENSIBLE && wave->cbSize >= 22 &&
        type.cbFormat >= sizeof(WAVEFORMATEXTENSIBLE))
        mask = reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(wave)->dwChannelMask;
    mMixer.Configure(wave->nSamplesPerSec, wave->nChannels, mask, wave->wBitsPerSample, IsFloatWave(type));
}

// Each input sample is mixed into as many output buffers as its frames need,
// so a long sample is neither cut nor written past a buffer.
HRESULT CAudioChannelFilter::Receive(IMediaSample* sample) {
    // Samples of another stream id are not media data and pass through unmixed.
    if (m_pInput->SampleProps()->dwStreamId != AM_STREAM_MEDIA)
        return m_pOutput->Deliver(sample);
    // Must come before the frame size and rate are read below, as a new type can change both.
    if (UMediaSampleUtils::TakeMediaType(sample, m_pInput->CurrentMediaType()))
        Configure(m_pInput->CurrentMediaType());

    BYTE* source = nullptr;
    HRESULT hr = sample->GetPointer(&source);
    if (FAILED(hr))
        return hr;
    const DWORD total = DWORD(sample->GetActualDataLength());
    REFERENCE_TIME start = 0, stop = 0;
    const bool timed = SUCCEEDED(sample->GetTime(&start, &stop));
    // One frame is a sample for each input channel: six 16-bit channels make 12 bytes.
    const DWORD frameBytes = DWORD(mMixer.GetTable().GetCount()) * mMixer.GetTable().GetBytesPerSample();
    const DWORD rate = mMixer.GetSampleRate();

    DWORD offset = 0;
    do {
        IMediaSample* out = nullptr;
        hr = InitializeOutputSample(sample, &out);
        if (FAILED(hr))
            return hr;
        UMediaSampleUtils::TakeMediaType(out, m_pOutput->CurrentMediaType());
        BYTE* destination = nullptr;
        out->GetPointer(&destination);
        DWORD written = 0, consumed = 0;
        // Zero consumed bytes must end the loop as well, or the offset would never advance. S_OK
        // keeps the stream running.
        if (!mMixer.Mix(source + offset, total - offset, destination, DWORD(out->GetSize()), written,
                        consumed) ||
            consumed == 0) {
            // Nothing mixable: no stale buffer goes downstream.
            out->Release();
            return S_OK;
        }
        out->SetActualDataLength(LONG(written));
        if (timed) {
            // Whole-sample times when it fits; else each part's share by its frames.
            REFERENCE_TIME partStart = start, partStop = stop;
            // True when the input is split: an earlier part went out, or at least one whole frame
            // remains. Times are in 100 ns units. For 1.5 seconds of 12-byte frames at 48000 Hz,
            // 864000 bytes, a first part of 576000 bytes ends at start + 10000000; the second
            // begins there and takes the input's own stop, so rounding leaves no gap at the end.
            if (offset > 0 || offset + consumed + frameBytes <= total) {
                if (rate && frameBytes) {
                    partStart = start + REFERENCE_TIME(offset / frameBytes) * 10000000 / rate;
                    partStop = start + REFERENCE_TIME((offset + consumed) / frameBytes) * 10000000 / rate;
                }
                if (offset + consumed + frameBytes > total)
                    partStop = stop;
            }
            out->SetTime(&partStart, &partStop);
            // InitializeOutputSample copies the input's flags to each part, but a discontinuity
            // can only lie before the first.
            if (offset > 0)
                out->SetDiscontinuity(FALSE);
        }
        hr = m_pOutput->Deliver(out);
        // Released before the next buffer is requested; holding it could leave the allocator with
        // none to give.
        out->Release();
        // Goes on only after S_OK, so S_FALSE from downstream also stops the loop. Trailing bytes
        // that do not fill a frame are left out.
        offset += consumed;
    } while (hr == S_OK && offset + frameBytes <= total);
    return hr;
}
