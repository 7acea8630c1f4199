/*
 * Provides an audio and a video push source that walk through fixed lists of uncompressed formats.
 * A connection picks a type from GetMediaType by index, DecideBufferSize then asks for one buffer
 * of that type's sample size, and FillBuffer passes each buffer on without writing to it. The
 * video pin has two size lists, switched through ITestSource, which can also be queried on the
 * filter. Each filter creates its single pin in its constructor and reports a failed allocation
 * through the result pointer.
 */
#include "commonfilters/bases/CTestSourceFilters.h"

#include "graphengine/mediatypes/UDirectShowUtils.h"

#include <new>
#include <uuids.h>

namespace {

// Nine rates times four layouts give the 36 types of kAudioTypeCount; a change to either table
// must be matched there and in the divisor 4 of GetMediaType.
const ULONG kAudioRates[] = {8000, 11025, 16000, 22050, 24000, 32000, 44100, 48000, 96000};
const struct { char channels, bits; } kAudioLayouts[] = {{1, 8}, {1, 16}, {2, 8}, {2, 16}};

const struct {
    WORD width, height;
} kStandardSizes[CVideoTestPin::kStandardSizeCount] = {
    {128, 96},  {160, 120}, {176, 144}, {320, 240}, {320, 288}, {352, 240}, {352, 288}, {352, 480},
    {352, 576}, {480, 480}, {480, 576}, {704, 480}, {704, 576}, {720, 480}, {720, 576}, {1408, 1152}};
// Widths just past 320, for encoders that need particular multiples.
const WORD kOddSizes[CVideoTestPin::kOddSizeCount] = {321, 322, 324, 328, 336, 352, 384};

// One buffer of the connected type's sample size.
HRESULT DecideOneBuffer(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request, ULONG sampleSize) {
    // A sample size of zero means there is no usable type to size the buffer from.
    if (!allocator || !request || sampleSize == 0)
        return E_FAIL;
    request->cBuffers = 1;
    request->cbBuffer = static_cast<LONG>(sampleSize);
    if (request->cbAlign <= 0)
        request->cbAlign = 1;
    ALLOCATOR_PROPERTIES actual;
    HRESULT hr = allocator->SetProperties(request, &actual);
    if (FAILED(hr))
        return E_FAIL;
    // SetProperties may succeed and still grant less than was asked, so the actual values decide.
    return actual.cbBuffer < request->cbBuffer || actual.cBuffers < 1 ? E_FAIL : S_OK;
}

// The buffer goes out as it is: the testers only look at whether it is taken.
HRESULT TakeBuffer(IMediaSample* sample) {
    BYTE* data = nullptr;
    // S_OK lets CSourceStream deliver the buffer and go on; S_FALSE makes it end the stream.
    return sample && SUCCEEDED(sample->GetPointer(&data)) && data ? S_OK : S_FALSE;
}

} // namespace

CAudioTestPin::CAudioTestPin(HRESULT* phr, CSource* filter)
    : CSourceStream(TEXT("Selvane Audio Test"), phr, filter, L"Audio Pin") {}

HRESULT CAudioTestPin::GetMediaType(int position, CMediaType* type) {
    if (position < 0)
        return E_INVALIDARG;
    // The index is checked before the pointer, so asking past the end gives VFW_S_NO_MORE_ITEMS
    // even with a null type.
    if (position >= kAudioTypeCount)
        return VFW_S_NO_MORE_ITEMS;
    if (!type)
        return E_POINTER;
    type->InitMediaType();
    type->SetType(&MEDIATYPE_Audio);
    type->SetSubtype(&MEDIASUBTYPE_PCM);
    type->SetFormatType(&FORMAT_WaveFormatEx);
    // Index 26 gives rate entry 6, 44100, and layout entry 2, two channels of 8 bits. The layout
    // changes fastest as the index rises.
    UDirectShowUtils::MakeAudioInfo(type, kAudioRates[position / 4], kAudioLayouts[position % 4].channels,
                                    kAudioLayouts[position % 4].bits);
    return S_OK;
}

// Takes whatever type is proposed, including ones outside the list.
HRESULT CAudioTestPin::CheckMediaType(const CMediaType*) { return S_OK; }

HRESULT CAudioTestPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    return DecideOneBuffer(allocator, request, m_mt.GetSampleSize());
}

HRESULT CAudioTestPin::FillBuffer(IMediaSample* sample) { return TakeBuffer(sample); }

CVideoTestPin::CVideoTestPin(HRESULT* phr, CSource* filter)
    : CSourceStream(TEXT("Selvane Video Test"), phr, filter, L"Video Pin"), mStandardSizes(true) {}

STDMETHODIMP CVideoTestPin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_ITestSource)
        return GetInterface(static_cast<ITestSource*>(this), ppv);
    return CSourceStream::NonDelegatingQueryInterface(riid, ppv);
}

// Takes effect at the next GetMediaType call; a type already agreed on stays as it is.
STDMETHODIMP CVideoTestPin::SetStandardSizes(BOOL standard) {
    mStandardSizes = standard != FALSE;
    return S_OK;
}

HRESULT CVideoTestPin::GetMediaType(int position, CMediaType* type) {
    if (position < 0)
        return E_INVALIDARG;
    WORD width, height;
    if (mStandardSizes) {
        if (position >= kStandardSizeCount)
            return VFW_S_NO_MORE_ITEMS;
        width = kStandardSizes[position].width;
        height = kStandardSizes[position].height;
    } else {
        if (position >= kOddSizeCount)
            return VFW_S_NO_MORE_ITEMS;
        // The odd sizes are square: index 0 offers 321 by 321.
        width = height = kOddSizes[position];
    }
    if (!type)
        return E_POINTER;
    type->InitMediaType();
    type->SetType(&MEDIATYPE_Video);
    UDirectShowUtils::MakeVideoInfo(type, kColorRgb32, false, width, height);
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type->Format());
    // Bytes per frame times 8 bits times 15 frames a second, hence 120: a 320 by 240 frame of
    // 307200 bytes gives 36864000 bits a second.
    info->dwBitRate = info->bmiHeader.biSizeImage * 120;
    info->AvgTimePerFrame = kFrameTime;
    return S_OK;
}

HRESULT CVideoTestPin::CheckMediaType(const CMediaType* type) {
    // The format block must be known to be a full VIDEOINFOHEADER before the colour format is read
    // from it. The frame size is not restricted.
    if (!type || *type->FormatType() != FORMAT_VideoInfo || !type->Format() ||
        type->FormatLength() < sizeof(VIDEOINFOHEADER))
        return E_FAIL;
    return UDirectShowUtils::GetColorFormat(type) == kColorRgb32 ? S_OK : E_FAIL;
}

HRESULT CVideoTestPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    return DecideOneBuffer(allocator, request, m_mt.GetSampleSize());
}

HRESULT CVideoTestPin::FillBuffer(IMediaSample* sample) { return TakeBuffer(sample); }

CAudioTestFilter::CAudioTestFilter(LPUNKNOWN outer, HRESULT* phr)
    : CSource(TEXT("Selvane Audio Test"), outer, CLSID_SelvaneAudioTestFilter) {
    // The pin adds itself to the filter, which deletes it.
    if (!new (std::nothrow) CAudioTestPin(phr, this) && phr)
        *phr = E_OUTOFMEMORY;
}

CUnknown* CALLBACK CAudioTestFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    CAudioTestFilter* filter = new (std::nothrow) CAudioTestFilter(outer, phr);
    if (!filter && phr)
        *phr = E_OUTOFMEMORY;
    // When only the pin failed to allocate, a filter is still returned and the error is in phr, so
    // callers must check both.
    return filter;
}

CVideoTestFilter::CVideoTestFilter(LPUNKNOWN outer, HRESULT* phr)
    : CSource(TEXT("Selvane Video Test"), outer, CLSID_SelvaneVideoTestFilter) {
    // Kept only to forward the ITestSource query; the pin belongs to the filter's pin list, as in
    // the audio filter.
    mPin = new (std::nothrow) CVideoTestPin(phr, this);
    if (!mPin && phr)
        *phr = E_OUTOFMEMORY;
}

CUnknown* CALLBACK CVideoTestFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    CVideoTestFilter* filter = new (std::nothrow) CVideoTestFilter(outer, phr);
    if (!filter && phr)
        *phr = E_OUTOFMEMORY;
    return filter;
}

STDMETHODIMP CVideoTestFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    // The caller receives the pin's interface. Without a pin the query falls through to CSource.
    if (riid == IID_ITestSource && mPin)
        return mPin->NonDelegatingQueryInterface(riid, ppv);
    return CSource::NonDelegatingQueryInterface(riid, ppv);
}
