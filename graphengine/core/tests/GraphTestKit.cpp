#include "graphengine/core/tests/GraphTestKit.h"

#include "graphengine/mediatypes/UDirectShowUtils.h"

#include <mmreg.h>
#include <uuids.h>
#include <vfwmsgs.h>

#include <cstring>

CTestPin::CTestPin(CTestFilter* filter, const WCHAR* name, PIN_DIRECTION direction, const WCHAR* id)
    : CBasePin(TEXT("Test pin"), filter, filter->Lock(), nullptr, name, direction) {
    // Without an id of its own the pin uses its name. The copy is cut to 63 characters and a null.
    lstrcpynW(mId, id ? id : name, 64);
}

// The interface is there only while mSeeking is set, so a test can have pins with and without
// seeking.
STDMETHODIMP CTestPin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (mSeeking && riid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
    return CBasePin::NonDelegatingQueryInterface(riid, ppv);
}

// The caller frees the string with CoTaskMemFree, as ReplacePin does.
STDMETHODIMP CTestPin::QueryId(LPWSTR* id) {
    *id = static_cast<LPWSTR>(CoTaskMemAlloc((lstrlenW(mId) + 1) * sizeof(WCHAR)));
    lstrcpyW(*id, mId);
    return S_OK;
}

HRESULT CTestPin::GetMediaType(int position, CMediaType* type) {
    if (position < 0)
        return E_INVALIDARG;
    // This is a success code, so a caller has to compare with S_OK to notice the end of the list.
    if (position >= static_cast<int>(mTypes.size()))
        return VFW_S_NO_MORE_ITEMS;
    *type = mTypes[position];
    return S_OK;
}

// A refused subtype loses even if it is offered, which lets a pin list a type and still turn it
// down. A mRefused of GUID_NULL refuses nothing, and a pin without offers accepts all other types.
// Only the major type and subtype are compared, so another picture size passes.
HRESULT CTestPin::CheckMediaType(const CMediaType* type) {
    if (type->subtype == mRefused && mRefused != GUID_NULL)
        return S_FALSE;
    if (mTypes.empty())
        return S_OK;
    for (const CMediaType& offered : mTypes)
        if (offered.majortype == type->majortype && offered.subtype == type->subtype)
            return S_OK;
    return S_FALSE;
}

STDMETHODIMP CTestPin::GetCapabilities(DWORD* capabilities) {
    *capabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanGetDuration | AM_SEEKING_CanGetCurrentPos |
                    AM_SEEKING_CanGetStopPos;
    return S_OK;
}
STDMETHODIMP CTestPin::CheckCapabilities(DWORD* capabilities) { return GetCapabilities(capabilities); }
STDMETHODIMP CTestPin::IsFormatSupported(const GUID* format) {
    return *format == TIME_FORMAT_MEDIA_TIME || (mFrames && *format == TIME_FORMAT_FRAME) ? S_OK : S_FALSE;
}
STDMETHODIMP CTestPin::QueryPreferredFormat(GUID* format) {
    *format = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}
STDMETHODIMP CTestPin::GetTimeFormat(GUID* format) {
    *format = mInFrames ? TIME_FORMAT_FRAME : TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}
STDMETHODIMP CTestPin::IsUsingTimeFormat(const GUID* format) {
    GUID current;
    GetTimeFormat(&current);
    return *format == current ? S_OK : S_FALSE;
}
// Changes only how values are passed in and out; the stored times stay in media time.
STDMETHODIMP CTestPin::SetTimeFormat(const GUID* format) {
    if (IsFormatSupported(format) != S_OK)
        return E_INVALIDARG;
    mInFrames = *format == TIME_FORMAT_FRAME;
    return S_OK;
}
// Each reading first lengthens the duration, as with a source that is still growing: from 100 with
// a growth of 10, the first call leaves mDuration at 110 and the second at 120.
STDMETHODIMP CTestPin::GetDuration(LONGLONG* duration) {
    ++mDurationReadings;
    mDuration += mDurationGrowth;
    *duration = InFormat(mDuration);
    return S_OK;
}
STDMETHODIMP CTestPin::GetStopPosition(LONGLONG* stop) {
    *stop = InFormat(mStop);
    return S_OK;
}
STDMETHODIMP CTestPin::GetCurrentPosition(LONGLONG* current) {
    *current = InFormat(mCurrent);
    return S_OK;
}
STDMETHODIMP CTestPin::ConvertTimeFormat(LONGLONG*, const GUID*, LONGLONG, const GUID*) { return E_NOTIMPL; }
STDMETHODIMP CTestPin::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) {
    // Frames are turned into media time on the way in: with a frame time of 400000, frame 25 is
    // stored as 10,000,000, which is one second.
    const LONGLONG scale = mInFrames ? mFrameTime : 1;
    // Other kinds of positioning leave the stored value alone and still succeed, so each of the
    // two positions can be set without the other.
    if ((currentFlags & AM_SEEKING_PositioningBitsMask) == AM_SEEKING_AbsolutePositioning)
        mCurrent = *current * scale;
    if ((stopFlags & AM_SEEKING_PositioningBitsMask) == AM_SEEKING_AbsolutePositioning)
        mStop = *stop * scale;
    return S_OK;
}
STDMETHODIMP CTestPin::GetPositions(LONGLONG* current, LONGLONG* stop) {
    GetCurrentPosition(current);
    return GetStopPosition(stop);
}
// Reads mDuration directly, so it neither lengthens the duration nor counts as a reading.
STDMETHODIMP CTestPin::GetAvailable(LONGLONG* earliest, LONGLONG* latest) {
    *earliest = 0;
    *latest = InFormat(mDuration);
    return S_OK;
}
STDMETHODIMP CTestPin::SetRate(double) { return S_OK; }
STDMETHODIMP CTestPin::GetRate(double* rate) {
    *rate = 1.0;
    return S_OK;
}
STDMETHODIMP CTestPin::GetPreroll(LONGLONG* preroll) {
    *preroll = 0;
    return S_OK;
}

CTestFilter::CTestFilter(const GUID& clsid, bool basicAudio)
    : CBaseFilter(TEXT("Test filter"), nullptr, &mLock, clsid), mBasicAudio(basicAudio) {}

// The filter owns its pins, including those that ReplacePin took out of use.
CTestFilter::~CTestFilter() {
    for (CTestPin* pin : mPins)
        delete pin;
    for (CTestPin* pin : mGone)
        delete pin;
}

STDMETHODIMP CTestFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (mBasicAudio && riid == IID_IBasicAudio)
        return GetInterface(static_cast<IBasicAudio*>(this), ppv);
    // Passes the question to the first pin, which still answers with IMediaSeeking only if its own
    // mSeeking is set.
    if (mAnswersSeeking && riid == IID_IMediaSeeking && !mPins.empty())
        return mPins[0]->NonDelegatingQueryInterface(riid, ppv);
    // A negative mPassTime means that the filter does not offer IPassTime at all.
    if (mPassTime >= 0 && riid == IID_IPassTime)
        return GetInterface(static_cast<IPassTime*>(this), ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

CTestPin* CTestFilter::AddPin(const WCHAR* name, PIN_DIRECTION direction, const WCHAR* id) {
    CTestPin* pin = new CTestPin(this, name, direction, id);
    mPins.push_back(pin);
    // Makes enumerators that are already open report that they are out of date, so that callers
    // list the pins again.
    IncrementPinVersion();
    return pin;
}

// Puts a new pin with the same name, direction and id in the old one's place. Offers, seeking
// values and the connection are not carried over.
CTestPin* CTestFilter::ReplacePin(int index) {
    CTestPin* old = mPins[index];
    PIN_INFO info;
    old->QueryPinInfo(&info);
    // QueryPinInfo added a reference to the filter; if it were kept, the filter would never be
    // destroyed.
    info.pFilter->Release();
    LPWSTR id = nullptr;
    old->QueryId(&id);
    CTestPin* pin = new CTestPin(this, info.achName, info.dir, id);
    CoTaskMemFree(id);
    // Callers may still hold the old pin, so it lives on until the filter goes.
    mGone.push_back(old);
    mPins[index] = pin;
    IncrementPinVersion();
    return pin;
}

CBasePin* CTestFilter::GetPin(int n) {
    return n >= 0 && n < static_cast<int>(mPins.size()) ? mPins[n] : nullptr;
}

// IBasicAudio derives from IDispatch, so these four methods must exist; they offer no type
// information and no calls by name.
STDMETHODIMP CTestFilter::GetTypeInfoCount(UINT* count) {
    *count = 0;
    return S_OK;
}
STDMETHODIMP CTestFilter::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
STDMETHODIMP CTestFilter::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
STDMETHODIMP CTestFilter::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
}
STDMETHODIMP CTestFilter::put_Volume(LONG volume) {
    mVolume = volume;
    return S_OK;
}
STDMETHODIMP CTestFilter::get_Volume(LONG* volume) {
    *volume = mVolume;
    return S_OK;
}
STDMETHODIMP CTestFilter::get_Balance(LONG* balance) {
    *balance = 0;
    return S_OK;
}

class CTestClassRegistration::CFactory : public IClassFactory {
public:
    explicit CFactory(TMaker maker) : mMaker(maker) {}
    virtual ~CFactory() {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&mRef); }
    STDMETHODIMP_(ULONG) Release() override {
        LONG ref = InterlockedDecrement(&mRef);
        if (ref == 0)
            delete this;
        return ref;
    }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The maker returns a filter without references. The one added here keeps it alive during
        // the query; releasing it destroys the filter if the query failed, and otherwise leaves
        // the caller's reference alone.
        CTestFilter* filter = mMaker();
        filter->NonDelegatingAddRef();
        HRESULT hr = filter->NonDelegatingQueryInterface(riid, ppv);
        filter->NonDelegatingRelease();
        if (SUCCEEDED(hr))
            ++mCreated;
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

    TMaker mMaker;
    // The first reference belongs to the CTestClassRegistration that made the factory and is given
    // up in its destructor.
    volatile LONG mRef = 1;
    int mCreated = 0;
};

// Makes the class known inside this process, so creating it by clsid needs no registry entry. COM
// has to be initialised first. If the call fails, mCookie stays 0 and the destructor has nothing
// to revoke.
CTestClassRegistration::CTestClassRegistration(const GUID& clsid, TMaker maker)
    : mFactory(new CFactory(maker)), mCookie(0) {
    CoRegisterClassObject(clsid, mFactory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &mCookie);
}

CTestClassRegistration::~CTestClassRegistration() {
    if (mCookie)
        CoRevokeClassObject(mCookie);
    mFactory->Release();
}

int CTestClassRegistration::Created() const { return mFactory->mCreated; }

bool CRecorder::ListenToMessage(LONG message, void* p, void* q) {
    // Comes before the switch, so messages passed on to CListener are counted too.
    mMessages.push_back(message);
    switch (message) {
    case 1002: // end of stream: the veto flag
        // Without a veto the sender's flag is left as it came.
        if (mVeto)
            *static_cast<LONG*>(p) = 1;
        return true;
    case 1006: {
        // The layout has to match what the sender passes: the second parameter stands before the
        // first.
        struct Event {
            LONG code;
            LONG_PTR param2;
            LONG_PTR param1;
        };
        const Event* e = static_cast<const Event*>(p);
        mEventCode = e->code;
        mEventParam1 = e->param1;
        mEventParam2 = e->param2;
        return true;
    }
    case 21773488:
        mTexts.push_back(static_cast<const char*>(p));
        if (mAccept)
            *static_cast<bool*>(q) = true;
        return true;
    case 21773491:
    case 21773492: {
        const UINT* values = static_cast<const UINT*>(p);
        mKey = values[0];
        mRepeat = values[1];
        return true;
    }
    default:
        return CListener::ListenToMessage(message, p, q);
    }
}

int CRecorder::Count(LONG message) const {
    int n = 0;
    for (LONG m : mMessages)
        n += m == message;
    return n;
}

// Empties the queue, then tests the condition, then the time. The condition is therefore tested at
// least once, even with 0 milliseconds, and success in the last round still counts. With a null
// function it simply pumps for the whole time, which is how PumpFor uses it.
bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done && done())
            return true;
        // The unsigned difference stays right when the tick count wraps to 0.
        if (GetTickCount() - start >= milliseconds)
            return false;
        // Wakes for a message or after 10 ms, so a condition that changes without a message is
        // noticed as well.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void PumpFor(DWORD milliseconds) { PumpUntil(nullptr, milliseconds); }

GUID TestClassId(int n) {
    GUID id = {0x7E57F117, 0x0000, 0x4000, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
    // Only the low 16 bits of n count: 0x400 and 0x10400 would give the same id.
    id.Data2 = static_cast<WORD>(n);
    return id;
}

CMediaType TestVideoType(int color, int width, int height, bool videoInfo2, REFERENCE_TIME frameTime) {
    CMediaType type;
    type.majortype = MEDIATYPE_Video;
    if (videoInfo2)
        UDirectShowUtils::MakeVideoInfo2(&type, static_cast<EColorFormat>(color), false, WORD(width),
                                         WORD(height));
    else
        UDirectShowUtils::MakeVideoInfo(&type, static_cast<EColorFormat>(color), false, WORD(width),
                                        WORD(height));
    // Serves both kinds of header, since AvgTimePerFrame lies at the same offset in
    // VIDEOINFOHEADER and VIDEOINFOHEADER2.
    reinterpret_cast<VIDEOINFOHEADER*>(type.pbFormat)->AvgTimePerFrame = frameTime;
    return type;
}

CMediaType TestAudioType(ULONG rate, WORD channels, WORD bits, WORD tag, ULONG averageBytes) {
    CMediaType type;
    type.majortype = MEDIATYPE_Audio;
    type.formattype = FORMAT_WaveFormatEx;
    GUID subtype = MEDIASUBTYPE_PCM;
    // Wave subtypes differ from the PCM one only in this field, which holds the format tag; with
    // WAVE_FORMAT_PCM the result is MEDIASUBTYPE_PCM itself.
    subtype.Data1 = tag;
    type.subtype = subtype;
    WAVEFORMATEX* format = reinterpret_cast<WAVEFORMATEX*>(type.AllocFormatBuffer(sizeof(WAVEFORMATEX)));
    memset(format, 0, sizeof *format);
    format->wFormatTag = tag;
    format->nChannels = channels;
    format->nSamplesPerSec = rate;
    format->wBitsPerSample = bits;
    format->nBlockAlign = static_cast<WORD>(channels * bits / 8);
    // For 44100 Hz, 2 channels and 16 bits the block is 4 bytes and the rate 176400. Compressed
    // types are given 0 bits, which makes the block 0, so they have to pass averageBytes.
    format->nAvgBytesPerSec = averageBytes ? averageBytes : rate * format->nBlockAlign;
    return type;
}
