/*
 * Evens out the timing of a video stream, either by filling numbered periods of a fixed rate or by
 * stretching each frame to the start of the next. Connecting comes first: the output pin and
 * CompleteConnect settle the rate and get both sides to agree on a type with that frame time.
 * Samples then enter at Receive, which chooses between Regulate, CloseGap and plain pass-through,
 * and the first two deliver through DeliverWithTimes. The position in the stream, the held sample
 * and the repeat buffer carry over from one sample to the next, until StopStreaming resets them.
 */
#include "commonfilters/video/CPulseRegulatorFilter.h"

#include "basicutils/video/CFieldRemover.h"
#include "contracts/FilterIdentifiers.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"

#include <cstring>
#include <new>

#include <uuids.h>
#include <vfwmsgs.h>

namespace {

// AvgTimePerFrame lies at the same place in VIDEOINFOHEADER and VIDEOINFOHEADER2.
const size_t kFrameTimeOffset = offsetof(VIDEOINFOHEADER, AvgTimePerFrame);
static_assert(kFrameTimeOffset == offsetof(VIDEOINFOHEADER2, AvgTimePerFrame), "same frame time offset");
const size_t kFrameTimeEnd = kFrameTimeOffset + sizeof(REFERENCE_TIME);

// The size of the fixed part of a video format block, 0 for other formats.
ULONG FixedVideoFormatSize(const AM_MEDIA_TYPE& type) {
    // The result also serves as a test for a supported format: CheckTransform and
    // EqualApartFromFrameTime take 0 as a refusal.
    if (type.formattype == FORMAT_VideoInfo2)
        return sizeof(VIDEOINFOHEADER2);
    if (type.formattype == FORMAT_VideoInfo)
        return sizeof(VIDEOINFOHEADER);
    return 0;
}

// A format type alone proves nothing about the block behind it, so the pointer and length are
// tested too. This must hold before FrameTime or a cast to a header is used.
bool HasVideoFormat(const AM_MEDIA_TYPE& type) {
    const ULONG size = FixedVideoFormatSize(type);
    return size && type.pbFormat && type.cbFormat >= size;
}

// Returns a reference into the format block itself, so assigning to it changes the type even
// though the parameter is const. The caller must have checked HasVideoFormat first.
REFERENCE_TIME& FrameTime(const AM_MEDIA_TYPE& type) {
    return *reinterpret_cast<REFERENCE_TIME*>(type.pbFormat + kFrameTimeOffset);
}

} // namespace

// Offers types whose frame time is already the target one. The enumerator has to be the one of
// CBasePin, because it asks GetMediaType for each type; the in-place base class would hand out the
// upstream pin's enumerator, and its types would bypass the change.
class CPulseRegulatorFilter::COutputPin : public CTransInPlaceOutputPin {
public:
    COutputPin(CPulseRegulatorFilter* filter, HRESULT* result)
        : CTransInPlaceOutputPin(TEXT("output pin"), filter, result, L"Output"), mRegulator(filter) {}

    // The upstream types, offered with the target frame time.
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override { return CBasePin::EnumMediaTypes(types); }
    HRESULT GetMediaType(int position, CMediaType* type) override {
        if (position < 0)
            return E_INVALIDARG;
        HRESULT hr = CTransInPlaceOutputPin::GetMediaType(position, type);
        // Only S_OK means that a type was filled in; the end of the list is a success code as
        // well, so SUCCEEDED would not do here.
        if (hr == S_OK)
            mRegulator->SetTargetFrameTime(*type);
        return hr;
    }

private:
    CPulseRegulatorFilter* const mRegulator;
};

CPulseRegulatorFilter::CPulseRegulatorFilter(LPCTSTR name, LPUNKNOWN outer, HRESULT* result)
    : CPassThroughFilter(name, outer, CLSID_SelvanePulseRegulator, result), mFrameRate(0), mRegulate(true),
      mPassThrough(false), mHeld(nullptr), mLastDuration(0), mNextFrame(0), mRepeat(nullptr), mRepeatSize(0),
      mFormatUpdate(true) {}

CPulseRegulatorFilter::~CPulseRegulatorFilter() {
    // A stream that is torn down without StopStreaming can still leave a sample held here, and its
    // reference must go back to the allocator.
    if (mHeld)
        mHeld->Release();
    FreeRepeatBuffer();
}

CUnknown* CALLBACK CPulseRegulatorFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    CUnknown* filter =
        new (std::nothrow) CPulseRegulatorFilter(TEXT("Selvane Pulse Regulater Filter"), outer, result);
    if (!filter && result)
        *result = E_OUTOFMEMORY;
    return filter;
}

STDMETHODIMP CPulseRegulatorFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    // All three interface identifiers lead to the same IPulseRegulator pointer.
    if (riid == IID_IPulseRegulator || riid == IID_IPulseRegulator2 || riid == IID_IPulseRegulator3)
        return GetInterface(static_cast<IPulseRegulator*>(this), ppv);
    if (riid == IID_ISpecifyPropertyPages)
        return GetInterface(static_cast<ISpecifyPropertyPages*>(this), ppv);
    return CPassThroughFilter::NonDelegatingQueryInterface(riid, ppv);
}

// A rate of 0 means that none is set: CompleteConnect then derives one from the input type, and
// Receive falls back to 30 when it regulates.
STDMETHODIMP CPulseRegulatorFilter::SetFrameRate(double fps) {
    mFrameRate = fps;
    return S_OK;
}

STDMETHODIMP CPulseRegulatorFilter::GetFrameRate(double* fps) {
    if (!fps)
        return E_POINTER;
    *fps = mFrameRate;
    return S_OK;
}

STDMETHODIMP CPulseRegulatorFilter::SetRegulation(BOOL regulate) {
    mRegulate = regulate != FALSE;
    return S_OK;
}

STDMETHODIMP CPulseRegulatorFilter::SetPassThrough(BOOL passThrough) {
    mPassThrough = passThrough != FALSE;
    return S_OK;
}

STDMETHODIMP CPulseRegulatorFilter::GetPages(CAUUID* pages) {
    if (!pages)
        return E_POINTER;
    // The array is allocated with CoTaskMemAlloc because by COM rules the caller frees it with
    // CoTaskMemFree.
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
    if (!pages->pElems) {
        pages->cElems = 0;
        return E_OUTOFMEMORY;
    }
    pages->cElems = 1;
    pages->pElems[0] = CLSID_PulseRegulatorPropertyPage;
    return S_OK;
}

// Both pins are created together on the first call, whichever one is asked for. If the second
// cannot be allocated the first is deleted again, so m_pInput being set means that both exist and
// a later call can retry.
CBasePin* CPulseRegulatorFilter::GetPin(int n) {
    if (!m_pInput) {
        HRESULT hr = S_OK;
        m_pInput = new (std::nothrow) CInPlaceInputPin(TEXT("input pin"), this, &hr, L"Input");
        if (!m_pInput)
            return nullptr;
        m_pOutput = new (std::nothrow) COutputPin(this, &hr);
        if (!m_pOutput) {
            delete m_pInput;
            m_pInput = nullptr;
            return nullptr;
        }
    }
    return n == 0 ? static_cast<CBasePin*>(m_pInput) : n == 1 ? static_cast<CBasePin*>(m_pOutput) : nullptr;
}

HRESULT CPulseRegulatorFilter::CheckTransform(const CMediaType* in, const CMediaType* out) {
    // Just the format types are tested, so a differing frame time, which this filter brings about
    // itself, does not stand in the way.
    return in && out && FixedVideoFormatSize(*in) && FixedVideoFormatSize(*out) ? S_OK : E_FAIL;
}

HRESULT CPulseRegulatorFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) {
    HRESULT hr = CPassThroughFilter::DecideBufferSize(allocator, properties);
    if (FAILED(hr))
        return hr;
    // Repeated frames need a buffer of their own beside the one being repeated.
    ALLOCATOR_PROPERTIES granted, actual;
    hr = allocator->GetProperties(&granted);
    if (FAILED(hr))
        return hr;
    // While Regulate asks for a copy it still has the incoming sample, which may come from this
    // same allocator. With a single buffer that request would wait for a sample that cannot be
    // released.
    granted.cBuffers += 1;
    return allocator->SetProperties(&granted, &actual);
}

HRESULT CPulseRegulatorFilter::StopStreaming() {
    if (mHeld) {
        mHeld->Release();
        mHeld = nullptr;
    }
    // Periods are counted from zero in each run, so a leftover count would make the next run drop
    // its frames until it caught up.
    mLastDuration = 0;
    mNextFrame = 0;
    FreeRepeatBuffer();
    mFormatUpdate = true;
    return S_OK;
}

void CPulseRegulatorFilter::FreeRepeatBuffer() {
    delete[] mRepeat;
    mRepeat = nullptr;
    mRepeatSize = 0;
}

bool CPulseRegulatorFilter::EqualApartFromFrameTime(const AM_MEDIA_TYPE& a, const AM_MEDIA_TYPE& b) {
    const ULONG size = FixedVideoFormatSize(a);
    if (a.majortype != b.majortype || a.subtype != b.subtype || a.bFixedSizeSamples != b.bFixedSizeSamples ||
        a.bTemporalCompression != b.bTemporalCompression || a.lSampleSize != b.lSampleSize ||
        a.formattype != b.formattype || a.cbFormat != b.cbFormat || !size || !HasVideoFormat(a) ||
        !HasVideoFormat(b))
        return false;
    // The block is compared in two pieces, before and after the eight bytes of the frame time.
    // HasVideoFormat has already shown that both blocks are long enough.
    return std::memcmp(a.pbFormat, b.pbFormat, kFrameTimeOffset) == 0 &&
           std::memcmp(a.pbFormat + kFrameTimeEnd, b.pbFormat + kFrameTimeEnd, size - kFrameTimeEnd) == 0;
}

void CPulseRegulatorFilter::SetTargetFrameTime(AM_MEDIA_TYPE& type) const {
    if (mFrameRate != 0 && HasVideoFormat(type))
        FrameTime(type) = TargetFrameTime();
}

bool CPulseRegulatorFilter::FindOfferedType(const AM_MEDIA_TYPE& like, CMediaType& found) {
    // Walks the positions until the pin reports anything but S_OK, which ends the loop at the end
    // of the list as well as on an error.
    for (int i = 0;; ++i) {
        CMediaType offered;
        if (m_pOutput->GetMediaType(i, &offered) != S_OK)
            return false;
        if (EqualApartFromFrameTime(offered, like)) {
            found = offered;
            return true;
        }
    }
}

HRESULT CPulseRegulatorFilter::CompleteConnect(PIN_DIRECTION direction, IPin*) {
    const CMediaType& input = m_pInput->CurrentMediaType();
    // A rate set by the user wins over the one in the type. A frame time of 400000 units of 100 ns
    // gives 1e7 / 400000 = 25 frames per second; a frame time of 0 is skipped, as it would divide
    // by zero.
    if (mFrameRate == 0 && HasVideoFormat(input) && FrameTime(input) != 0)
        mFrameRate = 1e7 / double(FrameTime(input));
    // ReconnectPin works through the filter graph, so it needs one.
    if (!m_pGraph)
        return VFW_E_NOT_IN_GRAPH;
    CMediaType type;
    if (direction == PINDIR_OUTPUT) {
        // Upstream is told the target rate too, so both sides carry one type.
        if (m_pInput->IsConnected() && FindOfferedType(m_pOutput->CurrentMediaType(), type))
            return ReconnectPin(m_pInput, &type);
        return S_OK;
    }
    if (!m_pOutput->IsConnected())
        return S_OK;
    // When the output already has a type matching the new input there is nothing to redo. This
    // check also ends the round of reconnections that the output branch above starts.
    if (FindOfferedType(m_pOutput->CurrentMediaType(), type) && EqualApartFromFrameTime(type, input))
        return S_OK;
    if (FindOfferedType(input, type))
        return ReconnectPin(m_pOutput, &type);
    return S_OK;
}

HRESULT CPulseRegulatorFilter::DeliverWithTimes(IMediaSample* sample, REFERENCE_TIME start,
                                                REFERENCE_TIME end, bool mediaTimes) {
    IMediaSample* out = sample;
    // With different allocators the sample belongs to the upstream side and downstream needs the
    // data in a buffer of its own. Otherwise the sample itself goes on, with an extra reference so
    // that both paths end in the same Release.
    if (UsingDifferentAllocators()) {
        out = Copy(sample);
        if (!out)
            return E_UNEXPECTED;
        AM_MEDIA_TYPE* type = nullptr;
        // A type attached to the sample, such as the one Receive puts on the first, has to travel
        // with the copy. GetMediaType hands over an allocated structure, which is freed here.
        if (sample->GetMediaType(&type) == S_OK && type) {
            out->SetMediaType(type);
            DeleteMediaType(type);
        }
    } else {
        out->AddRef();
    }
    out->SetTime(&start, &end);
    if (mediaTimes)
        out->SetMediaTime(&start, &end);
    out->SetDiscontinuity(FALSE);
    HRESULT hr = m_pOutput->Deliver(out);
    out->Release();
    return hr;
}

HRESULT CPulseRegulatorFilter::Receive(IMediaSample* sample) {
    if (!sample)
        return E_FAIL;
    // The flag is set again by StopStreaming and EndOfStream, so the type is sent once per run.
    if (mFormatUpdate) {
        // The first sample of a run tells downstream the regulated frame time.
        mFormatUpdate = false;
        CMediaType type;
        AM_MEDIA_TYPE* own = nullptr;
        if (sample->GetMediaType(&own) == S_OK && own) {
            type = *own;
            DeleteMediaType(own);
        } else {
            type = m_pOutput->CurrentMediaType();
        }
        SetTargetFrameTime(type);
        sample->SetMediaType(&type);
    }
    // Samples of other streams are not video frames and must not be counted or held.
    if (m_pInput->SampleProps()->dwStreamId != AM_STREAM_MEDIA || mPassThrough)
        return CPassThroughFilter::Receive(sample);
    if (mFrameRate == 0) {
        if (!mRegulate)
            return CloseGap(sample);
        mFrameRate = 30;
    }
    return mRegulate ? Regulate(sample) : CloseGap(sample);
}

// Works out which periods are due by the end of this frame and fills those from mNextFrame up to,
// but not including, last. The first gets the sample itself, the others get copies. If none is
// due, the frame is dropped and S_OK returned.
HRESULT CPulseRegulatorFilter::Regulate(IMediaSample* sample) {
    const double rate = mFrameRate;
    // An interlaced frame that is repeated shows one field twice, so the copy does not judder.
    bool interlaced = false, keepSecondField = false;
    WORD width = 0, height = 0;
    EColorFormat color = kColorUnknown;
    const CMediaType& out = m_pOutput->CurrentMediaType();
    if (out.formattype == FORMAT_VideoInfo2 && HasVideoFormat(out)) {
        const VIDEOINFOHEADER2* info = reinterpret_cast<const VIDEOINFOHEADER2*>(out.pbFormat);
        const DWORD flags = info->dwInterlaceFlags;
        if ((flags & AMINTERLACE_IsInterlaced) && !(flags & AMINTERLACE_1FieldPerSample)) {
            interlaced = true;
            width = WORD(info->bmiHeader.biWidth ? info->bmiHeader.biWidth : info->rcTarget.right);
            height = WORD(info->bmiHeader.biHeight ? info->bmiHeader.biHeight : info->rcTarget.bottom);
            color = UDirectShowUtils::GetColorFormat(&out);
            keepSecondField = !(flags & AMINTERLACE_Field1First);
        }
    }

    REFERENCE_TIME start = 0, end = 0;
    if (FAILED(sample->GetTime(&start, &end)))
        start = end = 0;
    if (end == 0)
        end = start + REFERENCE_TIME(1e7 / rate);
    // Rounds the end time to the nearest period border. At 25 fps an end of 1600000 gives 4, so
    // with mNextFrame at 1 the periods 1, 2 and 3 are filled. An end of 500000 gives 1.25, rounded
    // to 1, and nothing is due.
    const LONGLONG last = LONGLONG(rate * end * 1e-7 + 0.5);
    const LONG length = sample->GetActualDataLength();
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    // The frame length can change with the format, and the buffer is used with the full current
    // length below.
    if (mRepeat && mRepeatSize != length)
        FreeRepeatBuffer();
    // The buffer is needed only when two or more periods are due, and it is kept for later frames
    // of equal length.
    if (last - mNextFrame >= 2 && !mRepeat && length > 0) {
        mRepeat = new (std::nothrow) BYTE[length];
        mRepeatSize = mRepeat ? length : 0;
    }

    HRESULT hr = S_OK;
    for (LONGLONG i = mNextFrame; i < last && hr == S_OK; ++i) {
        // Both borders are computed from the period number, so rounding errors do not add up and
        // each period starts exactly where the one before ended. At 30 fps period 1 runs from
        // 333333 to 666667, and period 2 starts at 666667.
        const REFERENCE_TIME periodStart = REFERENCE_TIME(i * 1e7 / rate + 0.5);
        const REFERENCE_TIME periodEnd = REFERENCE_TIME((i + 1) * 1e7 / rate + 0.5);
        // mNextFrame stays unchanged until the loop is over, so this holds for the first due
        // period only.
        if (i == mNextFrame) {
            // The data must be saved before the sample is delivered, since its contents may be
            // changed downstream afterwards. Field removal works on the saved bytes, so the sample
            // itself goes out with both fields.
            if (last - mNextFrame >= 2 && mRepeat && data) {
                std::memcpy(mRepeat, data, length);
                if (interlaced) {
                    CFieldRemover remover;
                    remover.SetVideoFrame(mRepeat, color, width, SHORT(height), keepSecondField);
                    remover.Process();
                }
            }
            hr = DeliverWithTimes(sample, periodStart, periodEnd, false);
            continue;
        }
        // Without memory for the repeat buffer the frame has still been shown once; the remaining
        // periods stay empty.
        if (!mRepeat)
            break;
        IMediaSample* copy = nullptr;
        hr = InitializeOutputSample(sample, &copy);
        if (FAILED(hr))
            break;
        BYTE* buffer = nullptr;
        copy->GetPointer(&buffer);
        // The copy has to be released on this path too, or its buffer would never return to the
        // allocator.
        if (!buffer || copy->GetSize() < length) {
            copy->Release();
            hr = E_FAIL;
            break;
        }
        std::memcpy(buffer, mRepeat, length);
        copy->SetActualDataLength(length);
        REFERENCE_TIME s = periodStart, e = periodEnd;
        copy->SetTime(&s, &e);
        copy->SetDiscontinuity(FALSE);
        hr = m_pOutput->Deliver(copy);
        copy->Release();
    }
    // Never moves backwards: a frame that ends before the filled periods would otherwise open them
    // again. It moves on after a failed delivery as well.
    if (last > mNextFrame)
        mNextFrame = last;
    return hr;
}

// Holds each frame until the next arrives, because only the start of the next tells where it
// should end. Frames starting at 0, 400000 and 1200000 leave as 0 to 400000 and 400000 to 1200000,
// while the third waits for EndOfStream.
HRESULT CPulseRegulatorFilter::CloseGap(IMediaSample* sample) {
    REFERENCE_TIME start = 0, end = 0;
    if (FAILED(sample->GetTime(&start, &end)))
        start = end = 0;
    if (!mHeld) {
        mHeld = sample;
        mHeld->AddRef();
        return S_OK;
    }
    REFERENCE_TIME heldStart = 0, heldEnd = 0;
    if (FAILED(mHeld->GetTime(&heldStart, &heldEnd)))
        heldStart = 0;
    mLastDuration = start - heldStart;
    HRESULT hr = DeliverWithTimes(mHeld, heldStart, start, true);
    mHeld->Release();
    mHeld = sample;
    mHeld->AddRef();
    return hr;
}

// No frame follows the held one, so it gets the length of the one before: in the example of
// CloseGap, 1200000 to 2000000. It has to leave before the base class passes the end of the stream
// on.
HRESULT CPulseRegulatorFilter::EndOfStream() {
    if (mHeld) {
        REFERENCE_TIME start = 0, end = 0;
        if (FAILED(mHeld->GetTime(&start, &end)))
            start = 0;
        DeliverWithTimes(mHeld, start, start + mLastDuration, true);
        mHeld->Release();
        mHeld = nullptr;
    }
    mLastDuration = 0;
    mFormatUpdate = true;
    return CPassThroughFilter::EndOfStream();
}
