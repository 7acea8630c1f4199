/*
 * Mixes a left and a right video input into one output picture. Each input pin's Receive parks its
 * newest sample in mPending through Hold; the output pin's FillBuffer takes both sides, runs the
 * shared CStereoPairConverter and stamps the frame with the left side's times, counted from zero.
 * mSampleLock covers the pending samples and mConversionLock the converter's setup and conversion;
 * the two are not held together. Input 0 must be connected before output types are offered, since
 * it sets their size, and both inputs before a buffer size is decided.
 */
#include "commonfilters/video/C3dMixFilter.h"

#include "basicutils/video/UColorSpace.h"
#include "contracts/FilterIdentifiers.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"
#include "windowsutils/CTracer.h"

#include <new>
#include <uuids.h>

namespace {

// The cbFormat test keeps a block too short for its header from being read. The result points into
// the type's own format block, so it must not outlive the type.
const RECT* TargetOf(const AM_MEDIA_TYPE* type) {
    if (type->formattype == FORMAT_VideoInfo2 && type->cbFormat >= sizeof(VIDEOINFOHEADER2))
        return &reinterpret_cast<const VIDEOINFOHEADER2*>(type->pbFormat)->rcTarget;
    if (type->formattype == FORMAT_VideoInfo && type->cbFormat >= sizeof(VIDEOINFOHEADER))
        return &reinterpret_cast<const VIDEOINFOHEADER*>(type->pbFormat)->rcTarget;
    return nullptr;
}

// The helpers below use the bitmap header without a null check, so callers must pass a type
// through this test first.
bool IsVideoForm(const AM_MEDIA_TYPE* type) {
    return type && (type->formattype == FORMAT_VideoInfo || type->formattype == FORMAT_VideoInfo2) &&
           type->pbFormat && UDirectShowUtils::GetBitmapInfoHeader(type);
}

// The picture size of a type: its target rectangle, else the bitmap.
void PictureSize(const AM_MEDIA_TYPE* type, WORD& width, WORD& height) {
    const BITMAPINFOHEADER* header = UDirectShowUtils::GetBitmapInfoHeader(type);
    const RECT* target = TargetOf(type);
    const LONG absHeight = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    // A bitmap 768 wide with a target from 0 to 720 gives a picture width of 720. An empty or
    // inverted rectangle falls back to the bitmap's size.
    const bool hasTarget = target && target->right > target->left && target->bottom > target->top;
    width = static_cast<WORD>(hasTarget ? target->right - target->left : header->biWidth);
    height = static_cast<WORD>(hasTarget ? target->bottom - target->top : absHeight);
}

// Relies on the RGB formats lying together in the enum between kColorRgb8 and kColorRgb32. Only
// for those does the sign count: a biHeight of 480 is bottom-up, -480 top-down. Formats outside
// the range are top-down either way.
bool IsTopDown(EColorFormat color, const BITMAPINFOHEADER* header) {
    return color < kColorRgb8 || color > kColorRgb32 || header->biHeight < 0;
}

} // namespace

CVieoInputPin::CVieoInputPin(LPCWSTR name, int index, C3dMixFilter* filter, HRESULT* phr)
    : CBaseInputPin(index == 0 ? TEXT("Input 1") : TEXT("Input 2"), filter, filter->pStateLock(), phr, name),
      mMixer(filter), mIndex(index) {}

CVieoInputPin::~CVieoInputPin() {
#ifdef _DEBUG
    CTracer::Trace("CVieoInputPin destructor");
#endif
}

HRESULT CVieoInputPin::CheckMediaType(const CMediaType* type) {
    return type->majortype == MEDIATYPE_Video && IsVideoForm(type) &&
                   UDirectShowUtils::GetColorFormat(type) != kColorUnknown
               ? S_OK
               : E_FAIL;
}

HRESULT CVieoInputPin::SetMediaType(const CMediaType* type) {
    if (IsVideoForm(type)) {
        const BITMAPINFOHEADER* header = UDirectShowUtils::GetBitmapInfoHeader(type);
        const EColorFormat color = UDirectShowUtils::GetColorFormat(type);
        WORD width, height;
        PictureSize(type, width, height);
        // The output thread may be converting at this moment, so the side's setup changes as one
        // step under the lock.
        CAutoLock lock(&mMixer->mConversionLock);
        CStereoPairConverter& c = mMixer->mConverter;
        c.SetInput(mIndex, color, width, height);
        // The bitmap size goes in apart from the picture size because rows may be wider than the
        // visible picture. The height loses its sign here; the direction travels in the top-down
        // flag.
        c.SetInputImageWidth(mIndex, static_cast<WORD>(header->biWidth));
        c.SetInputImageHeight(mIndex,
                              static_cast<WORD>(header->biHeight < 0 ? -header->biHeight : header->biHeight));
        c.SetInputTopDown(mIndex, IsTopDown(color, header));
    }
    return CBaseInputPin::SetMediaType(type);
}

STDMETHODIMP CVieoInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) {
    HRESULT hr = CBaseInputPin::NotifyAllocator(allocator, readOnly);
    ALLOCATOR_PROPERTIES props, actual;
    // One sample can sit in mPending while upstream fills the next. With a single buffer, upstream
    // would have to wait for the held one to be released.
    if (SUCCEEDED(hr) && allocator && SUCCEEDED(allocator->GetProperties(&props)) && props.cBuffers < 2) {
        props.cBuffers = 2;
        allocator->SetProperties(&props, &actual);
    }
    return hr;
}

STDMETHODIMP CVieoInputPin::Receive(IMediaSample* sample) {
    // The base class decides first whether a sample may be taken; any answer but S_OK, S_FALSE
    // included, goes back without the sample being held.
    HRESULT hr = CBaseInputPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    // Hold may block the upstream thread for up to kPartnerWaitMs. Samples of a side that has
    // ended are accepted but not kept.
    if (mMixer->mRunning && !mMixer->mEnd[mIndex])
        mMixer->Hold(mIndex, sample);
    return S_OK;
}

STDMETHODIMP CVieoInputPin::EndOfStream() {
    // The end is flagged and the event raised before the base class acts, so a waiting thread need
    // not sit out its timeout.
    mMixer->SetEnd(mIndex);
    return CBaseInputPin::EndOfStream();
}

C3dMixOutPin::C3dMixOutPin(HRESULT* phr, C3dMixFilter* filter)
    : CFedSourceStream(TEXT("output"), phr, filter, L"Output"), mMixer(filter), mLastEnd(0), mFirstStart(0),
      mFirstMediaStart(0) {}

HRESULT C3dMixOutPin::GetMediaType(int position, CMediaType* type) {
    if (position < 0)
        return E_INVALIDARG;
    CVieoInputPin* first = mMixer->Input(0);
    EColorFormat color;
    bool topDown, videoInfo2;
    // The same answer serves two cases: the left input has no size to offer yet, or the position
    // is past the end of the format list.
    if (!first || !first->IsConnected() || !mMixer->mFormats.GetAt(position, color, topDown, videoInfo2))
        return VFW_S_NO_MORE_ITEMS;
    const WORD width = mMixer->mConverter.GetOriginalWidth(0),
               height = mMixer->mConverter.GetOriginalHeight(0);
    type->InitMediaType();
    type->SetType(&MEDIATYPE_Video);
    if (videoInfo2) {
        UDirectShowUtils::MakeVideoInfo2(type, color, topDown, width, height);
    } else {
        UDirectShowUtils::MakeVideoInfo(type, color, topDown, width, height);
        auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type->Format());
        info->rcSource = {0, 0, width, height};
        info->rcTarget = {0, 0, width, height};
        info->AvgTimePerFrame = kFrameTime;
        // Bits per second: 8 bits a byte times the two frames a second that kFrameTime stands for.
        // A 640x480 RGB32 picture of 1,228,800 bytes gives 19,660,800.
        info->dwBitRate = info->bmiHeader.biSizeImage * 16;
    }
    return S_OK;
}

HRESULT C3dMixOutPin::CheckMediaType(const CMediaType* type) {
    if (!IsVideoForm(type) || UDirectShowUtils::GetColorFormat(type) != kColorRgb32)
        return E_FAIL;
    const BITMAPINFOHEADER* header = UDirectShowUtils::GetBitmapInfoHeader(type);
    const LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    // Only the height must match the left picture, whichever sign it has. Another biWidth passes,
    // and ConfigureOutput hands it to the converter as the image width.
    return height == mMixer->mConverter.GetOriginalHeight(0) ? S_OK : E_FAIL;
}

// Runs when a type is set and again from FillBuffer when a sample brings a new type, so the
// converter follows a format change in mid-stream. A type that is not a video form leaves the
// setup as it was.
void C3dMixOutPin::ConfigureOutput(const AM_MEDIA_TYPE* type) {
    if (!IsVideoForm(type))
        return;
    const BITMAPINFOHEADER* header = UDirectShowUtils::GetBitmapInfoHeader(type);
    const EColorFormat color = UDirectShowUtils::GetColorFormat(type);
    WORD width, height;
    PictureSize(type, width, height);
    CAutoLock lock(&mMixer->mConversionLock);
    CStereoPairConverter& c = mMixer->mConverter;
    c.SetOutput(color, width, height);
    c.SetOutputImageWidth(static_cast<WORD>(header->biWidth));
    c.SetOutputImageHeight(static_cast<WORD>(header->biHeight < 0 ? -header->biHeight : header->biHeight));
    c.SetOutputTopDown(IsTopDown(color, header));
}

HRESULT C3dMixOutPin::SetMediaType(const CMediaType* type) {
    ConfigureOutput(type);
    return CSourceStream::SetMediaType(type);
}

HRESULT C3dMixOutPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    CVieoInputPin *first = mMixer->Input(0), *second = mMixer->Input(1);
    // Refusing here keeps the output from getting buffers until both sides are connected.
    if (!first || !second || !first->IsConnected() || !second->IsConnected())
        return E_UNEXPECTED;
    if (!IsVideoForm(&m_mt))
        return E_FAIL;
    const BITMAPINFOHEADER* header = UDirectShowUtils::GetBitmapInfoHeader(&m_mt);
    const LONG line = UColorSpace::GetLineBytes(UDirectShowUtils::GetColorFormat(&m_mt),
                                                static_cast<WORD>(header->biWidth));
    // Negative for a top-down bitmap: 2560 bytes a line times -480 is -1,228,800, so the sign is
    // dropped below before the size is requested.
    LONG size = line * header->biHeight;
    request->cBuffers = 1;
    request->cbBuffer = size < 0 ? -size : size;
    if (request->cbAlign <= 0)
        request->cbAlign = 1;
    ALLOCATOR_PROPERTIES actual;
    HRESULT hr = allocator->SetProperties(request, &actual);
    if (FAILED(hr))
        return hr;
    // An allocator may succeed and still grant less than was asked, and a smaller buffer could not
    // take a whole frame.
    return actual.cBuffers < 1 || actual.cbBuffer < request->cbBuffer ? E_FAIL : S_OK;
}

HRESULT C3dMixOutPin::OnThreadStartPlay() {
    mLastEnd = 0;
    // The end flags are cleared before running turns true, because Receive keeps a sample only
    // when both allow it. SetRunning also drops samples left from an earlier run.
    mMixer->mEnd[0] = mMixer->mEnd[1] = false;
    mMixer->SetRunning(true);
    return S_OK;
}

// Makes a frame only from a complete pair. S_FALSE means this call produced none: not running, no
// pair in time, or a pair that ends before the last frame did.
HRESULT C3dMixOutPin::FillBuffer(IMediaSample* sample) {
    if (!mMixer->mRunning)
        return S_FALSE;
    AM_MEDIA_TYPE* type = nullptr;
    // A type attached to the sample announces a new output format from this frame on. It is a copy
    // owned by the caller, hence the DeleteMediaType.
    if (sample->GetMediaType(&type) == S_OK && type) {
        m_mt = *type;
        ConfigureOutput(type);
        DeleteMediaType(type);
    }
    // Waits for a sample of either side, at most three times 30 ms. The lock is released before
    // each wait, since Hold needs it to store a sample. One side is enough to leave the loop;
    // whether there is a pair is checked below.
    for (int waits = 0;; ++waits) {
        {
            CAutoLock lock(&mMixer->mSampleLock);
            if (mMixer->mPending[0] || mMixer->mPending[1])
                break;
        }
        if (!mMixer->mRunning || mMixer->mEnd[0] || mMixer->mEnd[1] || waits >= C3dMixFilter::kOutputWaits)
            break;
        mMixer->mReceiveEvent.Wait(C3dMixFilter::kPartnerWaitMs);
    }
    IMediaSample *left = nullptr, *right = nullptr;
    REFERENCE_TIME start = 0, stop = 0;
    {
        CAutoLock lock(&mMixer->mSampleLock);
        // Both samples are taken in one locked step or neither is. Their references move to the
        // local pointers, so a later Hold cannot release them and this method must.
        if (mMixer->mPending[0] && mMixer->mPending[1] &&
            SUCCEEDED(mMixer->mPending[0]->GetTime(&start, &stop))) {
            left = mMixer->mPending[0];
            right = mMixer->mPending[1];
            mMixer->mPending[0] = mMixer->mPending[1] = nullptr;
        }
    }
    if (!left) {
        // Pausing keeps the thread from spinning while there is no pair. A lone sample stays in
        // mPending for a later call.
        Sleep(C3dMixFilter::kPartnerWaitMs);
        return S_FALSE;
    }
    BYTE *l = nullptr, *r = nullptr, *out = nullptr;
    left->GetPointer(&l);
    right->GetPointer(&r);
    sample->GetPointer(&out);
    {
        CAutoLock lock(&mMixer->mConversionLock);
        // Sample times count units of 100 ns, so dividing by 1e7 gives seconds: 15,000,000 becomes
        // 1.5.
        mMixer->mConverter.Convert(l, r, out, start / 1e7);
    }
    sample->SetActualDataLength(sample->GetSize());
    LONGLONG mediaStart = 0, mediaStop = 0;
    // Read before the left sample is released below, as the pointer must not be used after that.
    const bool mediaTimes = left->GetMediaTime(&mediaStart, &mediaStop) == S_OK;
    left->Release();
    right->Release();

    // Zero means no frame has gone out since the thread started playing; that first frame sets the
    // base for the times of all later ones.
    if (mLastEnd != 0) {
        if (stop < mLastEnd)
            return S_FALSE;
        // A start after the previous end means that time is missing between the two frames. A
        // start equal to it is seamless.
        sample->SetDiscontinuity(start > mLastEnd);
    } else {
        mFirstStart = start;
        mFirstMediaStart = mediaStart;
        sample->SetDiscontinuity(FALSE);
    }
    mLastEnd = stop;
    // If the first left sample runs from 2,000,000 to 2,400,000, it goes out as 0 to 400,000, and
    // one starting at 2,400,000 follows at 400,000.
    REFERENCE_TIME outStart = start - mFirstStart, outStop = stop - mFirstStart;
    sample->SetTime(&outStart, &outStop);
    if (mediaTimes) {
        LONGLONG ms = mediaStart - mFirstMediaStart, me = mediaStop - mFirstMediaStart;
        sample->SetMediaTime(&ms, &me);
    }
    return S_OK;
}

// Needs both sides, although FillBuffer stops waiting as soon as one has ended.
bool C3dMixOutPin::HasEnded() { return mMixer->mEnd[0] && mMixer->mEnd[1]; }

// Stopping: both sides end, and what waits is let go.
void C3dMixOutPin::OnStopped() {
    mMixer->SetEnd(0);
    mMixer->SetEnd(1);
    // Comes after both end flags, so later Receive calls no longer put samples into the slots
    // emptied here.
    mMixer->SetRunning(false);
}

C3dMixFilter::C3dMixFilter(LPUNKNOWN outer, HRESULT* phr)
    : CSource(TEXT("Selvane  3D Mixer"), outer, CLSID_Selvane3dMixer), mInputs{nullptr, nullptr},
      mOutput(nullptr), mPending{nullptr, nullptr}, mRunning(false), mEnd{false, false},
      mReceiveEvent(FALSE) {
    mFormats.Update();
    mOutput = new (std::nothrow) C3dMixOutPin(phr, this);
    if (!mOutput && phr)
        *phr = E_OUTOFMEMORY;
}

C3dMixFilter::~C3dMixFilter() {
    // Only the input pins are deleted here; in the DirectShow base classes CSource deletes its own
    // stream pins, which include the output.
    ReleasePending();
    delete mInputs[0];
    delete mInputs[1];
}

CUnknown* CALLBACK C3dMixFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    C3dMixFilter* filter = new (std::nothrow) C3dMixFilter(outer, phr);
    if (!filter && phr)
        *phr = E_OUTOFMEMORY;
    return filter;
}

STDMETHODIMP C3dMixFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_I3dMixer || riid == IID_I3dMixer2)
        return GetInterface(static_cast<I3dMixer*>(this), ppv);
    return CSource::NonDelegatingQueryInterface(riid, ppv);
}

// The setters take the conversion lock, so a setting cannot change halfway through a frame and
// takes effect with the next one.
#define QV_MIXER_SETTER(name)                                                                                \
    STDMETHODIMP C3dMixFilter::name(int value) {                                                             \
        CAutoLock lock(&mConversionLock);                                                                    \
        mConverter.name(value);                                                                              \
        return S_OK;                                                                                         \
    }
#define QV_MIXER_GETTER(name)                                                                                \
    STDMETHODIMP C3dMixFilter::name(int* value) {                                                            \
        if (!value)                                                                                          \
            return E_FAIL;                                                                                   \
        *value = mConverter.name();                                                                          \
        return S_OK;                                                                                         \
    }
QV_MIXER_SETTER(SetMixMode)
QV_MIXER_GETTER(GetMixMode)
QV_MIXER_SETTER(SetGreyAnaglyph)
QV_MIXER_GETTER(GetGreyAnaglyph)
QV_MIXER_SETTER(SetAnaglyphFilter)
QV_MIXER_GETTER(GetAnaglyphFilter)
#undef QV_MIXER_SETTER
#undef QV_MIXER_GETTER

CVieoInputPin* C3dMixFilter::Input(int index) {
    // Both input pins are made together on the first request, whichever index is asked for.
    if (!mInputs[0]) {
        HRESULT hr = S_OK;
        mInputs[0] = new (std::nothrow) CVieoInputPin(L"Input 1", 0, this, &hr);
        mInputs[1] = new (std::nothrow) CVieoInputPin(L"Input 2", 1, this, &hr);
    }
    return index == 0 || index == 1 ? mInputs[index] : nullptr;
}

CBasePin* C3dMixFilter::GetPin(int n) {
    if (n == 0 || n == 1)
        return Input(n);
    return n == 2 ? mOutput : nullptr;
}

STDMETHODIMP C3dMixFilter::FindPin(LPCWSTR id, IPin** pin) {
    // "2" is the output's index in GetPin. The caller receives a counted reference and has to
    // release it; other ids go to the base class.
    if (id && pin && lstrcmpW(id, L"2") == 0) {
        *pin = mOutput;
        if (mOutput)
            mOutput->AddRef();
        return mOutput ? S_OK : VFW_E_NOT_FOUND;
    }
    return CSource::FindPin(id, pin);
}

// A newer sample of a side replaces the one not yet mixed: frames are
// dropped, never queued. The wait for the partner is outside the sample
// lock, which the partner needs to hand in the sample that ends the wait.
void C3dMixFilter::Hold(int index, IMediaSample* sample) {
    bool partner;
    {
        CAutoLock lock(&mSampleLock);
        // The sample outlives the Receive call that brought it, so each filled slot of mPending
        // owns one reference.
        sample->AddRef();
        if (mPending[index])
            mPending[index]->Release();
        mPending[index] = sample;
        partner = mPending[1 - index] != nullptr;
    }
    // The second sample of a pair raises the event. The first holds its upstream thread back until
    // the event or the timeout, which keeps the two sides roughly in step.
    if (partner)
        mReceiveEvent.Set();
    else
        mReceiveEvent.Wait(kPartnerWaitMs);
}

void C3dMixFilter::SetEnd(int index) {
    // Set before the event, so a thread woken by it already finds the flag.
    mEnd[index] = true;
    mReceiveEvent.Set();
}

void C3dMixFilter::SetRunning(bool running) {
    mRunning = running;
    // Done on start as well as on stop: a run starts without old pictures, and a stop hands held
    // buffers back to their allocators.
    ReleasePending();
}

void C3dMixFilter::ReleasePending() {
    CAutoLock lock(&mSampleLock);
    // p refers to the array slot itself, so the null is stored in mPending and a second call
    // releases nothing twice.
    for (IMediaSample*& p : mPending) {
        if (p)
            p->Release();
        p = nullptr;
    }
}
