/*
 * Builds small DirectShow graphs in which a test feeds samples by hand and reads back what comes
 * out. A test creates a filter from the module by its class id, puts it in a CTestGraph between a
 * CTestPushSource and a CTestSink, connects them and starts the graph before it delivers, since
 * delivery buffers come from an allocator that must be committed. Samples run on the caller's
 * thread from the source's pin into the next filter, and the sink copies what reaches it under a
 * lock for the test to read. Frame and type helpers supply the input.
 */
#include "commonfilters/video/tests/TestGraph.h"

#include "basicutils/video/UColorSpace.h"
#include "graphengine/core/StGraphStopGuard.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"
#include "platform/dshowbase/CMediaSample.h"
#include "platform/gtest/WineGTest.h"

#include <evcode.h>
#include <uuids.h>
#include <vfwmsgs.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

// COM on the test thread and the module registered for the whole run.
class ComEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        ASSERT_EQ(S_OK, RegisterModule(true));
    }
    void TearDown() override { CoUninitialize(); }
};
::testing::Environment* const sComEnvironment = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

HMODULE Module() {
    static HMODULE module = LoadLibraryA(ModulePath().c_str());
    return module;
}

} // namespace

// The substring keeps the last backslash: C:\t\run.exe gives C:\t\commonfilters.dll. Without a
// backslash, npos + 1 wraps to 0 and the bare file name is left.
std::string ModulePath() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of('\\') + 1) + "commonfilters.dll";
}

HRESULT RegisterModule(bool registering) {
    typedef HRESULT(STDAPICALLTYPE * Entry)();
    Entry entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(
        GetProcAddress(Module(), registering ? "DllRegisterServer" : "DllUnregisterServer")));
    return entry ? entry() : E_FAIL;
}

// The caller owns the reference returned and must release it. On failure the filter is null, and
// the optional result holds the reason.
IBaseFilter* CreateFilter(REFCLSID clsid, HRESULT* result) {
    IBaseFilter* filter = nullptr;
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                  reinterpret_cast<void**>(&filter));
    if (result)
        *result = hr;
    return SUCCEEDED(hr) ? filter : nullptr;
}

IPin* FindPin(IBaseFilter* filter, PIN_DIRECTION direction, int index) {
    IEnumPins* pins = nullptr;
    if (!filter || FAILED(filter->EnumPins(&pins)))
        return nullptr;
    IPin* pin = nullptr;
    IPin* found = nullptr;
    while (!found && pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_DIRECTION d;
        // The tests short-circuit, so index counts down only on pins of the wanted direction. With
        // index 1, the first match lowers it to 0 and is released; the second is kept with the
        // reference Next gave it, which the caller must release.
        if (SUCCEEDED(pin->QueryDirection(&d)) && d == direction && index-- == 0)
            found = pin;
        else
            pin->Release();
    }
    pins->Release();
    return found;
}

std::string PinName(IPin* pin) {
    PIN_INFO info;
    if (!pin || FAILED(pin->QueryPinInfo(&info)))
        return std::string();
    // QueryPinInfo adds a reference to the owning filter, which would keep it alive if it were not
    // dropped here.
    if (info.pFilter)
        info.pFilter->Release();
    char name[MAX_PIN_NAME * 2];
    WideCharToMultiByte(CP_ACP, 0, info.achName, -1, name, sizeof(name), nullptr, nullptr);
    return name;
}

std::string TempFile(const char* name) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

std::vector<CMediaType> OfferedTypes(IBaseFilter* filter) {
    std::vector<CMediaType> types;
    IPin* out = FindPin(filter, PINDIR_OUTPUT);
    IEnumMediaTypes* e = nullptr;
    if (out && SUCCEEDED(out->EnumMediaTypes(&e))) {
        AM_MEDIA_TYPE* t = nullptr;
        while (e->Next(1, &t, nullptr) == S_OK) {
            // Next hands over an allocated block, so the type goes into the list before the block
            // is freed.
            types.push_back(CMediaType(*t));
            DeleteMediaType(t);
        }
        e->Release();
    }
    if (out)
        out->Release();
    return types;
}

// The source's output pin.
class CTestPushSource::CPin : public CBaseOutputPin {
public:
    CPin(CTestPushSource* owner, CCritSec* lock, const AM_MEDIA_TYPE& type, LONG bufferSize, HRESULT* phr)
        : CBaseOutputPin(TEXT("Test push pin"), owner, lock, phr, L"Out"), mType(type),
          mBufferSize(bufferSize) {}

    HRESULT GetMediaType(int position, CMediaType* type) override {
        if (position < 0)
            return E_INVALIDARG;
        if (position > 0)
            return VFW_S_NO_MORE_ITEMS;
        *type = mType;
        return S_OK;
    }
    // Compares three GUIDs and leaves the format block out, so a type with another picture size
    // still passes.
    HRESULT CheckMediaType(const CMediaType* type) override {
        return type->majortype == mType.majortype && type->subtype == mType.subtype &&
                       type->formattype == mType.formattype
                   ? S_OK
                   : S_FALSE;
    }
    // Raises the downstream request where it is too small and keeps it where it is larger. With a
    // bufferSize of 0 and an lSampleSize of 57600, the buffers get at least 57600 bytes. The size
    // actually granted is checked at the end, because SetProperties may succeed with less.
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override {
        ALLOCATOR_PROPERTIES props = *request, actual;
        if (props.cBuffers < 2)
            props.cBuffers = 2;
        const LONG size = mBufferSize > LONG(mType.lSampleSize) ? mBufferSize : LONG(mType.lSampleSize);
        if (props.cbBuffer < size)
            props.cbBuffer = size;
        if (props.cbAlign < 1)
            props.cbAlign = 1;
        HRESULT hr = allocator->SetProperties(&props, &actual);
        if (FAILED(hr))
            return hr;
        return actual.cbBuffer >= size ? S_OK : E_FAIL;
    }

private:
    CMediaType mType;
    LONG mBufferSize;
};

CTestPushSource::CTestPushSource(const AM_MEDIA_TYPE& type, LONG bufferSize)
    : CBaseFilter(TEXT("Test push source"), nullptr, &mLock, GUID_NULL), mPin(nullptr) {
    HRESULT hr = S_OK;
    mPin = new CPin(this, &mLock, type, bufferSize, &hr);
}

CTestPushSource::~CTestPushSource() { delete mPin; }

CBasePin* CTestPushSource::GetPin(int n) { return n == 0 ? mPin : nullptr; }

// The pin's Deliver calls the connected input's Receive on this same thread. GetDeliveryBuffer can
// wait while the buffers are in use, and fails when the allocator is not committed, as before the
// graph is paused or run.
HRESULT CTestPushSource::Deliver(const void* data, LONG size, REFERENCE_TIME start, REFERENCE_TIME stop) {
    IMediaSample* sample = nullptr;
    HRESULT hr = mPin->GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
    if (FAILED(hr))
        return hr;
    BYTE* buffer = nullptr;
    sample->GetPointer(&buffer);
    const LONG n = size < sample->GetSize() ? size : sample->GetSize();
    memcpy(buffer, data, n);
    sample->SetActualDataLength(n);
    // A negative start sets no times. A negative stop becomes start + 1, so a start of 400000
    // alone gives 400000 to 400001.
    if (start >= 0) {
        REFERENCE_TIME s = start, e = stop >= 0 ? stop : start + 1;
        sample->SetTime(&s, &e);
    }
    hr = mPin->Deliver(sample);
    sample->Release();
    return hr;
}

// Sends a sample as Deliver does but with the type attached, so the receiving pin learns of the
// format change together with the first frame it applies to. The start is used as given, even when
// negative.
HRESULT CTestPushSource::DeliverWithType(const void* data, LONG size, const AM_MEDIA_TYPE& type,
                                         REFERENCE_TIME start) {
    IMediaSample* sample = nullptr;
    HRESULT hr = mPin->GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
    if (FAILED(hr))
        return hr;
    BYTE* buffer = nullptr;
    sample->GetPointer(&buffer);
    const LONG n = size < sample->GetSize() ? size : sample->GetSize();
    memcpy(buffer, data, n);
    sample->SetActualDataLength(n);
    REFERENCE_TIME s = start, e = start + 1;
    sample->SetTime(&s, &e);
    sample->SetMediaType(const_cast<AM_MEDIA_TYPE*>(&type));
    hr = mPin->Deliver(sample);
    sample->Release();
    return hr;
}

HRESULT CTestPushSource::DeliverEndOfStream() { return mPin->DeliverEndOfStream(); }

// Begin makes downstream drop queued data and refuse samples, and end lets it take them again. End
// is not sent when begin failed.
HRESULT CTestPushSource::DeliverFlush() {
    HRESULT hr = mPin->DeliverBeginFlush();
    if (FAILED(hr))
        return hr;
    return mPin->DeliverEndFlush();
}

// The sink's input pin.
class CTestSink::CPin : public CRenderedInputPin {
public:
    CPin(CTestSink* owner, CCritSec* lock, Accept accept, HRESULT* phr)
        : CRenderedInputPin(TEXT("Test sink pin"), owner, lock, phr, L"In"), mSink(owner), mAccept(accept) {}

    HRESULT CheckMediaType(const CMediaType* type) override {
        return !mAccept || mAccept(*type) ? S_OK : S_FALSE;
    }

    // For stress runs (QV_STRESS_END_OF_STREAM=1) the thread that hands the
    // end of stream comes back from it only once the graph has stopped this
    // sink (or after half a second), and then after a random spin of up to
    // 30 microseconds: it goes back to its parser while the graph goes on to
    // stop that parser, the moment a stop right after a completion meets.
    STDMETHODIMP EndOfStream() override {
        // Read before the base class handles the end of stream, because that may signal completion
        // and let another thread stop the sink before the call returns. A count read afterwards
        // would already include that stop, and the loop would wait out its 500 ms.
        const LONG stops = mSink->mStops;
        const HRESULT hr = CRenderedInputPin::EndOfStream();
        static const bool stress = getenv("QV_STRESS_END_OF_STREAM") != nullptr;
        if (stress) {
            const DWORD begun = GetTickCount();
            while (mSink->mStops == stops && GetTickCount() - begun < 500)
                YieldProcessor();
            LARGE_INTEGER frequency, start, now;
            QueryPerformanceFrequency(&frequency);
            QueryPerformanceCounter(&start);
            // The counter value is scrambled into a cheap pseudo-random number, and % 301 picks 0
            // to 300 steps of 100 ns. At 10,000,000 ticks a second, 300 steps are 300 ticks, or 30
            // microseconds.
            const ULONGLONG mixed = static_cast<ULONGLONG>(start.QuadPart) * 2654435761ULL >> 8;
            const LONGLONG spin = static_cast<LONGLONG>(mixed % 301) * frequency.QuadPart / 10000000;
            do
                QueryPerformanceCounter(&now);
            while (now.QuadPart - start.QuadPart < spin);
        }
        return hr;
    }

    // The base class turns samples away while flushing or stopped, and those are not recorded. The
    // bytes are copied because the buffer returns to the allocator after delivery and is filled
    // again.
    STDMETHODIMP Receive(IMediaSample* sample) override {
        HRESULT hr = CRenderedInputPin::Receive(sample);
        if (hr != S_OK)
            return hr;
        Sample s;
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        s.data.assign(data, data + sample->GetActualDataLength());
        s.hasTimes = SUCCEEDED(sample->GetTime(&s.start, &s.stop));
        s.discontinuity = sample->IsDiscontinuity() == S_OK;
        CAutoLock lock(&mSink->mSamplesLock);
        mSink->mSamples.push_back(s);
        return S_OK;
    }

private:
    CTestSink* mSink;
    Accept mAccept;
};

CTestSink::CTestSink(Accept accept)
    : CBaseFilter(TEXT("Test sink"), nullptr, &mLock, GUID_NULL), mPin(nullptr) {
    HRESULT hr = S_OK;
    mPin = new CPin(this, &mLock, accept, &hr);
}

CTestSink::~CTestSink() { delete mPin; }

// The graph manager asks for this interface to learn that the sink is a renderer, whose
// EC_COMPLETE it must await before it reports the graph complete.
STDMETHODIMP CTestSink::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IAMFilterMiscFlags)
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

CBasePin* CTestSink::GetPin(int n) { return n == 0 ? mPin : nullptr; }

// The count goes up after the base class has stopped the filter, so a thread spinning in the pin's
// EndOfStream is not released by a stop still in progress.
STDMETHODIMP CTestSink::Stop() {
    const HRESULT hr = CBaseFilter::Stop();
    InterlockedIncrement(&mStops);
    return hr;
}

// Returns a copy made under the lock, so the caller can walk it while the streaming thread adds
// more samples.
std::vector<CTestSink::Sample> CTestSink::Samples() {
    CAutoLock lock(&mSamplesLock);
    return mSamples;
}

void CTestSink::Clear() {
    CAutoLock lock(&mSamplesLock);
    mSamples.clear();
}

CMediaType CTestSink::ConnectionType() {
    CAutoLock lock(&mLock);
    return mPin->CurrentMediaType();
}

CTestGraph::CTestGraph() : mGraph(nullptr), mControl(nullptr), mEvents(nullptr) {
    CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                     reinterpret_cast<void**>(&mGraph));
    if (!mGraph)
        return;
    mControl = Query<IMediaControl>(mGraph, IID_IMediaControl);
    mEvents = Query<IMediaEventEx>(mGraph, IID_IMediaEventEx);
    IMediaFilter* filter = Query<IMediaFilter>(mGraph, IID_IMediaFilter);
    if (filter) {
        // Without a clock, renderers have no presentation time to wait for, so samples pass as
        // fast as they are delivered.
        filter->SetSyncSource(nullptr);
        filter->Release();
    }
}

CTestGraph::~CTestGraph() {
    // Comes first, while the interfaces are still held and before the graph can go away with its
    // filters running.
    Stop();
    if (mEvents)
        mEvents->Release();
    if (mControl)
        mControl->Release();
    if (mGraph)
        mGraph->Release();
}

HRESULT CTestGraph::Add(IBaseFilter* filter, LPCWSTR name) { return mGraph->AddFilter(filter, name); }

// ConnectDirect joins the first output to the first input with no filter put in between; a null
// type leaves the choice to the pins. A missing pin gives E_FAIL, and whichever pin was found is
// still released.
HRESULT CTestGraph::Connect(IBaseFilter* from, IBaseFilter* to, const AM_MEDIA_TYPE* type) {
    IPin* out = FindPin(from, PINDIR_OUTPUT);
    IPin* in = FindPin(to, PINDIR_INPUT);
    HRESULT hr = out && in ? mGraph->ConnectDirect(out, in, type) : E_FAIL;
    if (out)
        out->Release();
    if (in)
        in->Release();
    return hr;
}

// S_FALSE means the change of state is still under way, so GetState waits up to five seconds and
// its result replaces S_FALSE. On a timeout that is VFW_S_STATE_INTERMEDIATE, itself a success
// code, so compare with S_OK to be sure that the graph runs.
HRESULT CTestGraph::Run() {
    HRESULT hr = mControl->Run();
    if (hr == S_FALSE) {
        OAFilterState state;
        hr = mControl->GetState(5000, &state);
    }
    return hr;
}

HRESULT CTestGraph::Pause() {
    HRESULT hr = mControl->Pause();
    if (hr == S_FALSE) {
        OAFilterState state;
        hr = mControl->GetState(5000, &state);
    }
    return hr;
}

HRESULT CTestGraph::Stop() {
    if (!mControl)
        return E_FAIL;
    const LONG wakeUps = StGraphStopGuard::GetWakeUps();
    HRESULT hr;
    {
        // The inner block ends the guard's life before the count is read again, so that wake-ups
        // made up to the end of its destructor are included.
        StGraphStopGuard guard(mGraph);
        hr = mControl->Stop();
    }
    if (StGraphStopGuard::GetWakeUps() != wakeUps)
        std::cout << "The stop woke a parser's stream threads again." << std::endl;
    return hr;
}

bool CTestGraph::WaitForCompletion(DWORD milliseconds) {
    LONG code = 0;
    return SUCCEEDED(mEvents->WaitForCompletion(milliseconds, &code)) && code == EC_COMPLETE;
}

// Wine's WaitForCompletion returns on completion only; an abort comes as an event.
LONG CTestGraph::WaitForEnd(DWORD milliseconds) {
    // The deadline covers the whole call: with 1000 ms allowed and an unrelated event after 300,
    // the next GetEvent waits 700. Past the deadline the wait is 0, which still takes an event
    // already queued.
    const DWORD end = GetTickCount() + milliseconds;
    for (;;) {
        const DWORD now = GetTickCount();
        LONG code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        if (mEvents->GetEvent(&code, &p1, &p2, now < end ? end - now : 0) != S_OK)
            return 0;
        // Event parameters may hold strings or references, so they are freed for skipped events
        // too.
        mEvents->FreeEventParams(code, p1, p2);
        if (code == EC_COMPLETE || code == EC_ERRORABORT || code == EC_USERABORT)
            return code;
    }
}

void CTestGraph::CountEachCompletion() { mEvents->CancelDefaultHandling(EC_COMPLETE); }

// Reads until GetEvent gives up, so it normally takes the full time even after the last
// completion. Without CountEachCompletion beforehand, the graph manager folds the renderers'
// completions into one.
int CTestGraph::CountCompletions(DWORD milliseconds) {
    int count = 0;
    const DWORD end = GetTickCount() + milliseconds;
    for (;;) {
        const DWORD now = GetTickCount();
        LONG code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        if (mEvents->GetEvent(&code, &p1, &p2, now < end ? end - now : 0) != S_OK)
            break;
        if (code == EC_COMPLETE)
            ++count;
        mEvents->FreeEventParams(code, p1, p2);
    }
    return count;
}

std::vector<BYTE> SolidFrame(int color, int width, int height, BYTE r, BYTE g, BYTE b) {
    UColorSpace::Initialize();
    const BYTE y = UColorSpace::RGBtoY(r, g, b), u = UColorSpace::RGBtoCb(r, g, b),
               v = UColorSpace::RGBtoCr(r, g, b);
    // Starts as zeros, so row padding and the fourth byte of 32-bit pixels stay 0, and a format
    // without a case below comes back all zero.
    std::vector<BYTE> frame(UColorSpace::GetBufferSize(color, WORD(width), WORD(height)), 0);
    const size_t stride = UColorSpace::GetLineBytes(color, WORD(width));
    const size_t lumaSize = size_t(width) * height;
    switch (color) {
    case kColorRgb24:
    case kColorRgb32:
    case kColorArgb32: {
        const int size = color == kColorRgb24 ? 3 : 4;
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x) {
                BYTE* p = &frame[row * stride + x * size];
                p[0] = b;
                p[1] = g;
                p[2] = r;
            }
        break;
    }
    case kColorYuy2:
    case kColorUyvy:
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; x += 2) {
                // Four bytes carry two pixels that share one u and one v: pixels 2 and 3 fill
                // bytes 4 to 7 of the row.
                BYTE* p = &frame[row * stride + x * 2];
                const BYTE quad[4] = {y, u, y, v};
                const BYTE uyvy[4] = {u, y, v, y};
                memcpy(p, color == kColorYuy2 ? quad : uyvy, 4);
            }
        break;
    case kColorYv12:
    case kColorI420:
    case kColorIyuv:
        // The planes are filled without a stride: luma, then two chroma planes a quarter its size.
        // At 16 by 8 that is 128 bytes of y, then 32 at offset 128 and 32 at 160. YV12 puts v
        // before u, the others u before v.
        memset(frame.data(), y, lumaSize);
        memset(frame.data() + lumaSize, color == kColorYv12 ? v : u, lumaSize / 4);
        memset(frame.data() + lumaSize + lumaSize / 4, color == kColorYv12 ? u : v, lumaSize / 4);
        break;
    default:
        break;
    }
    return frame;
}

// The whole type must be accepted before the short one is tried, so a filter that refuses the type
// for another reason does not pass. A missing filter or pin gives false.
bool RefusesShortPictureFormats(REFCLSID clsid) {
    IBaseFilter* filter = CreateFilter(clsid);
    IPin* pin = filter ? FindPin(filter, PINDIR_INPUT, 0) : nullptr;
    bool refuses = pin != nullptr;
    for (bool videoInfo2 : {false, true}) {
        if (!refuses)
            break;
        CMediaType type = VideoType(kColorRgb32, 160, 120, videoInfo2);
        refuses = pin->QueryAccept(&type) == S_OK;
        // Lowers the declared length alone; the block itself keeps its size, so what is tested is
        // whether the filter looks at cbFormat.
        type.cbFormat = (videoInfo2 ? sizeof(VIDEOINFOHEADER2) : sizeof(VIDEOINFOHEADER)) - 1;
        refuses = refuses && pin->QueryAccept(&type) == S_FALSE;
    }
    if (pin)
        pin->Release();
    if (filter)
        filter->Release();
    return refuses;
}

CMediaType VideoType(int color, int width, int height, bool videoInfo2, bool topDown,
                     REFERENCE_TIME frameTime) {
    CMediaType type(&MEDIATYPE_Video);
    if (videoInfo2)
        UDirectShowUtils::MakeVideoInfo2(&type, EColorFormat(color), topDown, WORD(width), WORD(height));
    else
        UDirectShowUtils::MakeVideoInfo(&type, EColorFormat(color), topDown, WORD(width), WORD(height));
    // VIDEOINFOHEADER2 has the same members up to and including AvgTimePerFrame, so one cast
    // serves both. The unit is 100 ns: the default 400000 is 40 ms, or 25 frames a second.
    reinterpret_cast<VIDEOINFOHEADER*>(type.pbFormat)->AvgTimePerFrame = frameTime;
    return type;
}
