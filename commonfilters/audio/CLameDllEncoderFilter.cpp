/*
 * Encodes 16-bit PCM into MPEG layer-3 inside a DirectShow transform filter, calling LAME through
 * mLame. Tables of rates, channel counts and bit rates become the media types the output pin
 * offers, and the type settled on the output side sets up the encoder. Streaming opens the
 * encoder, and Transform fills one output sample from one input sample. The end of the stream
 * closes the encoder, which yields the last bytes; these go downstream before the end is passed
 * on, with the times and flags kept from the last input.
 */
#include "commonfilters/audio/CLameDllEncoderFilter.h"

#include "contracts/FilterIdentifiers.h"
#include "windowsutils/CTracer.h"

#include <mmreg.h>
#include <new>
#include <uuids.h>

namespace {

const GUID kMp3Subtype = {0x00000055, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// The position of a rate is also its row in kMono and kStereo and its list in mFormatsByRate, so
// all of them must keep the same order.
const ULONG kRates[CLameDllEncoderFilter::kRateCount] = {8000,  11025, 16000, 22050,
                                                         24000, 32000, 44100, 48000};

// Per rate: the mono bit rates, then the stereo ones, ending at 0.
const ULONG kMono[CLameDllEncoderFilter::kRateCount][6] = {{8, 16, 0},
                                                           {8, 16, 18, 20, 0},
                                                           {16, 18, 20, 24, 32, 0},
                                                           {24, 32, 36, 40, 48, 0},
                                                           {24, 32, 36, 40, 48, 0},
                                                           {40, 48, 56, 64, 72, 0},
                                                           {40, 48, 56, 64, 72, 0},
                                                           {40, 48, 56, 64, 72, 0}};
// BuildFormats stops only at the 0, so a row of eight bit rates needs all nine places.
const ULONG kStereo[CLameDllEncoderFilter::kRateCount][9] = {{16, 18, 20, 24, 32, 0},
                                                             {16, 18, 20, 24, 32, 0},
                                                             {32, 40, 48, 56, 64, 0},
                                                             {40, 48, 56, 64, 96, 0},
                                                             {40, 48, 56, 64, 96, 0},
                                                             {96, 112, 128, 160, 192, 224, 256, 320, 0},
                                                             {96, 112, 128, 160, 192, 224, 256, 320, 0},
                                                             {96, 112, 128, 160, 192, 224, 256, 320, 0}};

// Gives null unless the type holds a complete WAVEFORMATEX, so callers test one pointer before
// reading rate or channels. The result points into the type's own format block and lasts no longer
// than it.
const WAVEFORMATEX* WaveFormat(const AM_MEDIA_TYPE* type) {
    if (!type || type->formattype != FORMAT_WaveFormatEx || !type->pbFormat ||
        type->cbFormat < sizeof(WAVEFORMATEX))
        return nullptr;
    return reinterpret_cast<const WAVEFORMATEX*>(type->pbFormat);
}

// Only exact matches count: 44100 gives 6, while 12000 gives -1, which GetMediaType turns into a
// failure.
int RateIndex(ULONG rate) {
    for (int i = 0; i < CLameDllEncoderFilter::kRateCount; ++i)
        if (kRates[i] == rate)
            return i;
    return -1;
}

} // namespace

CSimAudioEncoderOutputPin::CSimAudioEncoderOutputPin(CLameDllEncoderFilter* filter, HRESULT* phr)
    : CTransformOutputPin(TEXT("Transform output pin"), filter, phr, L"XForm Out"), mEncoder(filter) {}

HRESULT CSimAudioEncoderOutputPin::GetMediaType(int position, CMediaType* type) {
    return mEncoder->GetMediaType(position, type);
}

CLameDllEncoderFilter::CLameDllEncoderFilter(LPUNKNOWN outer, HRESULT*)
    : CTransformFilter(TEXT("Selvane Lame DLL Interface"), outer, CLSID_SelvaneLameDllInterface),
      mLastInput(), mHasLastInput(false) {
    BuildFormats();
}

CLameDllEncoderFilter::~CLameDllEncoderFilter() {
    // The lists by rate hold the same pointers, so freeing through them as well would delete each
    // entry twice.
    for (int i = 0; i < mFormats.GetItemCount(); ++i)
        delete static_cast<SOutputFormat*>(mFormats.GetAt(i));
}

CUnknown* CALLBACK CLameDllEncoderFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    CLameDllEncoderFilter* filter = new (std::nothrow) CLameDllEncoderFilter(outer, phr);
    if (!filter && phr)
        *phr = E_OUTOFMEMORY;
    return filter;
}

// Each format is one object shared by two lists: 36 mono and 49 stereo ones, 85 in all. Within a
// rate mono comes first, then stereo, each by rising bit rate; GetMediaType's positions follow
// this order.
void CLameDllEncoderFilter::BuildFormats() {
    for (int r = 0; r < kRateCount; ++r) {
        const ULONG* lists[2] = {kMono[r], kStereo[r]};
        for (ULONG channels = 1; channels <= 2; ++channels)
            for (const ULONG* bitrate = lists[channels - 1]; *bitrate; ++bitrate) {
                SOutputFormat* format = new SOutputFormat{kRates[r], channels, *bitrate};
                mFormats.Add(format);
                mFormatsByRate[r].Add(format);
            }
    }
}

STDMETHODIMP CLameDllEncoderFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_ILameDllPath)
        return GetInterface(static_cast<ILameDllPath*>(this), ppv);
    return CTransformFilter::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CLameDllEncoderFilter::SetDllPath(const char* path) {
    mLame.Load(path);
    return S_OK;
}

CBasePin* CLameDllEncoderFilter::GetPin(int n) {
    if (!m_pInput) {
        HRESULT hr = S_OK;
        CTransformInputPin* input =
            new (std::nothrow) CTransformInputPin(TEXT("Transform input pin"), this, &hr, L"XForm In");
        CSimAudioEncoderOutputPin* output =
            input ? new (std::nothrow) CSimAudioEncoderOutputPin(this, &hr) : nullptr;
        if (!SetPins(input, output))
            return nullptr;
    }
    return PinAt(n);
}

void CLameDllEncoderFilter::MakeMp3Type(const SOutputFormat& format, CMediaType* type) {
    type->InitMediaType();
    type->SetType(&MEDIATYPE_Audio);
    type->SetSubtype(&kMp3Subtype);
    type->SetFormatType(&FORMAT_WaveFormatEx);
    type->SetTemporalCompression(FALSE);
    type->SetSampleSize(1);
    MPEGLAYER3WAVEFORMAT* mp3 =
        reinterpret_cast<MPEGLAYER3WAVEFORMAT*>(type->AllocFormatBuffer(sizeof(MPEGLAYER3WAVEFORMAT)));
    // Without memory for the format block the type is left without one, and WaveFormat gives null
    // for it.
    if (!mp3)
        return;
    ZeroMemory(mp3, sizeof *mp3);
    mp3->wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    mp3->wfx.nChannels = static_cast<WORD>(format.channels);
    mp3->wfx.nSamplesPerSec = format.rate;
    // Turns kbit/s into bytes per second: 128 gives 16000. TakeOutputType and CheckTransform
    // reverse this with * 8 / 1000, which is exact because 1 kbit/s is 125 whole bytes.
    mp3->wfx.nAvgBytesPerSec = format.bitrate * 1000 / 8;
    mp3->wfx.nBlockAlign = 1;
    mp3->wfx.wBitsPerSample = 0;
    mp3->wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    mp3->wID = MPEGLAYER3_ID_MPEG;
    mp3->fdwFlags = 0;
    // The division drops the fraction: 128 kbit/s at 44100 Hz is 18432000 / 44100, stored as 417.
    mp3->nBlockSize = static_cast<WORD>(format.bitrate * 144000 / format.rate);
    mp3->nFramesPerBlock = 1;
    mp3->nCodecDelay = kMp3CodecDelay;
}

HRESULT CLameDllEncoderFilter::GetMediaType(int position, CMediaType* type) {
    if (position < 0)
        return E_INVALIDARG;
    // Unconnected, the full list is offered; once connected, only the formats of the input's rate,
    // 13 of them at 44100 Hz. Channels are not filtered here, so stereo input is offered mono
    // types too, and matching them is left to CheckTransform.
    const CPointerList* list = &mFormats;
    if (m_pInput && m_pInput->IsConnected()) {
        const WAVEFORMATEX* wave = WaveFormat(&m_pInput->CurrentMediaType());
        const int r = wave ? RateIndex(wave->nSamplesPerSec) : -1;
        if (r < 0)
            return E_FAIL;
        list = &mFormatsByRate[r];
    }
    if (position >= list->GetItemCount())
        return E_FAIL;
    MakeMp3Type(*static_cast<const SOutputFormat*>(list->GetAt(position)), type);
    return S_OK;
}

HRESULT CLameDllEncoderFilter::CheckInputType(const CMediaType* type) {
    const WAVEFORMATEX* wave = WaveFormat(type);
    // The tag must be plain PCM, so 16-bit input described as WAVE_FORMAT_EXTENSIBLE is refused as
    // well.
    return type->majortype == MEDIATYPE_Audio && wave && wave->wFormatTag == WAVE_FORMAT_PCM &&
                   wave->wBitsPerSample == 16
               ? S_OK
               : E_FAIL;
}

HRESULT CLameDllEncoderFilter::CheckTransform(const CMediaType* in, const CMediaType* out) {
    if (!m_pInput || !m_pInput->IsConnected())
        return E_FAIL;
    const WAVEFORMATEX* output = WaveFormat(out);
    if (!output)
        return E_FAIL;
    // A bit rate other than 0 means an output type has been taken: only its rate, channels and bit
    // rate pass, and the input type is not looked at. At 0, rate and channels are compared with
    // the input's instead.
    if (mLame.GetBitrate() != 0)
        return output->nSamplesPerSec == mLame.GetSampleRate() &&
                       output->nChannels == mLame.GetChannelCount() &&
                       output->nAvgBytesPerSec * 8 / 1000 == mLame.GetBitrate()
                   ? S_OK
                   : E_FAIL;
    if (FAILED(CheckInputType(in)))
        return E_FAIL;
    const WAVEFORMATEX* input = WaveFormat(in);
    return input->nSamplesPerSec == output->nSamplesPerSec && input->nChannels == output->nChannels ? S_OK
                                                                                                    : E_FAIL;
}

HRESULT CLameDllEncoderFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    if (!m_pInput || !m_pInput->IsConnected())
        return E_UNEXPECTED;
    ALLOCATOR_PROPERTIES input = {};
    IMemAllocator* upstream = m_pInput->PeekAllocator();
    if (upstream)
        upstream->GetProperties(&input);
    LONG size = input.cbBuffer;
    // LAME needs room for its worst case: an output buffer the size of the
    // input one would make it refuse most input buffers.
    if (mLame.Open()) {
        // The encoder is opened only to ask for its sizes and closed again, as StartStreaming
        // opens it for the real run. One byte less than a chunk is added to the input size, the
        // most an unfinished chunk can hold.
        const DWORD worst =
            mLame.GetCapacityFor(static_cast<DWORD>(input.cbBuffer) + mLame.GetChunkSize() - 1);
        CHandle discarded;
        mLame.Close(discarded);
        if (worst > static_cast<DWORD>(size))
            size = static_cast<LONG>(worst);
    }
    request->cBuffers = 1;
    request->cbAlign = 1;
    request->cbPrefix = 0;
    request->cbBuffer = size > 0 ? size : 1;
    ALLOCATOR_PROPERTIES actual;
    HRESULT hr = allocator->SetProperties(request, &actual);
    if (FAILED(hr))
        return hr;
    // An allocator may succeed and still grant less than was asked, so the granted values are
    // checked too.
    return actual.cBuffers < request->cBuffers || actual.cbBuffer < request->cbBuffer ? E_FAIL : S_OK;
}

void CLameDllEncoderFilter::TakeOutputType(const AM_MEDIA_TYPE* type) {
    const WAVEFORMATEX* wave = WaveFormat(type);
    if (!wave)
        return;
    mLame.SetSampleRate(wave->nSamplesPerSec);
    mLame.SetChannel(wave->nChannels);
    mLame.SetBitrate(wave->nAvgBytesPerSec * 8 / 1000);
}

HRESULT CLameDllEncoderFilter::SetMediaType(PIN_DIRECTION direction, const CMediaType* type) {
    HRESULT hr = CTransformFilter::SetMediaType(direction, type);
    if (FAILED(hr))
        return hr;
    // A new input makes the settled output type stale; 0 sends CheckTransform back to comparing
    // with the input.
    if (direction == PINDIR_INPUT)
        mLame.SetBitrate(0);
    else
        TakeOutputType(type);
    return S_OK;
}

HRESULT CLameDllEncoderFilter::StartStreaming() {
    HRESULT hr = CTransformFilter::StartStreaming();
    if (FAILED(hr))
        return hr;
    // Times from an earlier run must not end up on the last bytes of this one.
    mHasLastInput = false;
    return mLame.Open() ? S_OK : E_FAIL;
}

HRESULT CLameDllEncoderFilter::StopStreaming() {
    CHandle discarded;
    // After a normal end EndOfStream has already closed the encoder; when stopped midway, the
    // bytes it gives back are discarded.
    if (mLame.IsOpen())
        mLame.Close(discarded);
    return CTransformFilter::StopStreaming();
}

HRESULT CLameDllEncoderFilter::Transform(IMediaSample* in, IMediaSample* out) {
    AM_MEDIA_TYPE* type = nullptr;
    // A sample carries a type only when the format changes. GetMediaType hands over a copy that
    // the caller owns, so it is freed once the pin has taken its contents.
    if (in->GetMediaType(&type) == S_OK && type) {
        m_pInput->CurrentMediaType() = *type;
        DeleteMediaType(type);
    }
    type = nullptr;
    if (out->GetMediaType(&type) == S_OK && type) {
        m_pOutput->CurrentMediaType() = *type;
        TakeOutputType(type);
        DeleteMediaType(type);
    }
    REFERENCE_TIME start, stop;
    const HRESULT timed = in->GetTime(&start, &stop);
    if (timed == S_OK)
        out->SetTime(&start, &stop);
    else if (timed == VFW_S_NO_STOP_TIME)
        out->SetTime(&start, nullptr);
    LONGLONG mediaStart, mediaStop;
    if (in->GetMediaTime(&mediaStart, &mediaStop) == S_OK)
        out->SetMediaTime(&mediaStart, &mediaStop);
    // EndOfStream has no sample of its own to take times from. The copied struct also contains
    // pointers that belong to the sample and may not outlive it; DeliverTail reads only times and
    // flags.
    mLastInput = *m_pInput->SampleProps();
    mHasLastInput = true;

    BYTE *input = nullptr, *output = nullptr;
    in->GetPointer(&input);
    out->GetPointer(&output);
    DWORD written = 0;
    if (!mLame.Encode(input, static_cast<DWORD>(in->GetActualDataLength()), output,
                      static_cast<DWORD>(out->GetSize()), written))
        return E_FAIL;
    out->SetActualDataLength(static_cast<LONG>(written));
    return S_OK;
}

// The bytes LAME gives at the end go in as many buffers as they need.
HRESULT CLameDllEncoderFilter::DeliverTail(const BYTE* bytes, DWORD length) {
    while (length > 0) {
        // Every piece gets the last input's times again, as no later input exists to time it by. A
        // stop time counts only together with a valid start.
        const bool timed = mHasLastInput && (mLastInput.dwSampleFlags & AM_SAMPLE_TIMEVALID);
        const bool stopped = timed && (mLastInput.dwSampleFlags & AM_SAMPLE_STOPVALID);
        IMediaSample* sample = nullptr;
        HRESULT hr = m_pOutput->GetDeliveryBuffer(&sample, timed ? &mLastInput.tStart : nullptr,
                                                  stopped ? &mLastInput.tStop : nullptr, 0);
        if (FAILED(hr))
            return hr;
        if (timed)
            sample->SetTime(&mLastInput.tStart, stopped ? &mLastInput.tStop : nullptr);
        if (mHasLastInput) {
            sample->SetSyncPoint((mLastInput.dwSampleFlags & AM_SAMPLE_SPLICEPOINT) != 0);
            sample->SetPreroll((mLastInput.dwSampleFlags & AM_SAMPLE_PREROLL) != 0);
            sample->SetDiscontinuity((mLastInput.dwSampleFlags & AM_SAMPLE_DATADISCONTINUITY) != 0);
        }
        BYTE* buffer = nullptr;
        sample->GetPointer(&buffer);
        const DWORD room = static_cast<DWORD>(sample->GetSize());
        // Sends what fits: 10000 bytes with room for 4096 go out as 4096, 4096 and 1808. A buffer
        // without room must fail, since length would never shrink and the loop would not end.
        const DWORD n = length < room ? length : room;
        if (!buffer || n == 0) {
            sample->Release();
            return E_FAIL;
        }
        memcpy(buffer, bytes, n);
        sample->SetActualDataLength(static_cast<LONG>(n));
        hr = m_pOutput->Deliver(sample);
        sample->Release();
        if (FAILED(hr))
            return hr;
        bytes += n;
        length -= n;
    }
    return S_OK;
}

HRESULT CLameDllEncoderFilter::EndOfStream() {
    if (mLame.IsOpen()) {
        CHandle tail;
        // Close hands back the encoder's remaining bytes. They must go out before the base class
        // passes on the end of the stream, which it is asked to do even if their delivery fails.
        mLame.Close(tail);
        if (tail.GetSize() > 0 && m_pOutput && m_pOutput->IsConnected()) {
            HRESULT hr = DeliverTail(tail.GetBuffer(), tail.GetSize());
            if (FAILED(hr))
                CTracer::Trace("CLameDllEncoderFilter: the end of the stream could not be delivered\n");
        }
    }
    return CTransformFilter::EndOfStream();
}
