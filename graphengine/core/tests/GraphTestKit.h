#pragma once

// What the engine's tests share: filters of their own whose pins the test
// describes, a class factory that serves them by class id, a listener that
// records broadcasts, and message pumping for graph events.
#include <windows.h>

#include <strmif.h>

#include <control.h>

#include "basicutils/framework/CBroadcaster.h"
#include "contracts/FilterInterfaces.h"
#include "platform/dshowbase/CBaseFilter.h"
#include "platform/dshowbase/CBasePin.h"

#include <functional>
#include <string>
#include <vector>

class CTestFilter;

// A pin with the names and media types the test gives it. It accepts what it
// offers (by major type and subtype), or anything when it offers nothing.
// When seeking is on it answers IMediaSeeking itself with a fake position.
class CTestPin : public CBasePin, public IMediaSeeking {
public:
    CTestPin(CTestFilter* filter, const WCHAR* name, PIN_DIRECTION direction, const WCHAR* id = nullptr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    void Offer(const CMediaType& type) { mTypes.push_back(type); }
    // Accepts only the offered types whose subtype is not this one.
    void Refuse(const GUID& subtype) { mRefused = subtype; }
    void EnableSeeking(bool frames) {
        mSeeking = true;
        mFrames = frames;
    }
    // Each reading of the duration adds this many units (a growing source).
    LONGLONG mDuration = 20000000, mDurationGrowth = 0, mCurrent = 0, mStop = 20000000;
    LONGLONG mFrameTime = 400000;
    int mDurationReadings = 0;

    STDMETHODIMP QueryId(LPWSTR* id) override;
    STDMETHODIMP BeginFlush() override { return S_OK; }
    STDMETHODIMP EndFlush() override { return S_OK; }
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CheckMediaType(const CMediaType* type) override;

    // IMediaSeeking
    STDMETHODIMP GetCapabilities(DWORD* capabilities) override;
    STDMETHODIMP CheckCapabilities(DWORD* capabilities) override;
    STDMETHODIMP IsFormatSupported(const GUID* format) override;
    STDMETHODIMP QueryPreferredFormat(GUID* format) override;
    STDMETHODIMP GetTimeFormat(GUID* format) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* format) override;
    STDMETHODIMP SetTimeFormat(const GUID* format) override;
    STDMETHODIMP GetDuration(LONGLONG* duration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* stop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* current) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                   const GUID* sourceFormat) override;
    STDMETHODIMP SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                              DWORD stopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override;
    STDMETHODIMP GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
    STDMETHODIMP SetRate(double rate) override;
    STDMETHODIMP GetRate(double* rate) override;
    STDMETHODIMP GetPreroll(LONGLONG* preroll) override;

private:
    LONGLONG InFormat(LONGLONG units) const { return mInFrames ? units / mFrameTime : units; }

    WCHAR mId[64];
    std::vector<CMediaType> mTypes;
    GUID mRefused = GUID_NULL;
    bool mSeeking = false, mFrames = false, mInFrames = false;
};

// A filter whose pins the test adds; it answers IBasicAudio with a volume
// the test can read, so the graph's volume reaches it, and, when asked, the
// seeking of its first pin and a pass time.
class CTestFilter : public CBaseFilter, public IBasicAudio, public IPassTime {
public:
    explicit CTestFilter(const GUID& clsid = GUID_NULL, bool basicAudio = false);
    ~CTestFilter();

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    CTestPin* AddPin(const WCHAR* name, PIN_DIRECTION direction, const WCHAR* id = nullptr);
    // A pin made again on demand: the old object goes, a new one takes its place.
    CTestPin* ReplacePin(int index);
    int GetPinCount() override { return static_cast<int>(mPins.size()); }
    CBasePin* GetPin(int n) override;
    CTestPin* Pin(int n) { return mPins[n]; }
    CCritSec* Lock() { return &mLock; }

    LONG mVolume = 0;
    bool mAnswersSeeking = false;
    double mPassTime = -1; // below 0: no IPassTime

    STDMETHODIMP GetPassTime(double* seconds) override {
        *seconds = mPassTime;
        return S_OK;
    }

    // IDispatch and IBasicAudio
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;
    STDMETHODIMP put_Volume(LONG volume) override;
    STDMETHODIMP get_Volume(LONG* volume) override;
    STDMETHODIMP put_Balance(LONG) override { return S_OK; }
    STDMETHODIMP get_Balance(LONG* balance) override;

private:
    CCritSec mLock;
    std::vector<CTestPin*> mPins;
    std::vector<CTestPin*> mGone;
    bool mBasicAudio;
};

// Serves new filters of one class id from a maker while it lives.
class CTestClassRegistration {
public:
    typedef std::function<CTestFilter*()> TMaker;
    CTestClassRegistration(const GUID& clsid, TMaker maker);
    ~CTestClassRegistration();
    int Created() const;

private:
    class CFactory;
    CFactory* mFactory;
    DWORD mCookie;
};

// Records the messages of the broadcasters it listens to; can veto an end of stream.
class CRecorder : public CListener {
public:
    bool ListenToMessage(LONG message, void* p, void* q) override;
    int Count(LONG message) const;

    std::vector<LONG> mMessages;
    std::vector<std::string> mTexts; // file paths offered
    bool mVeto = false;
    bool mAccept = false;
    LONG mEventCode = 0;
    LONG_PTR mEventParam1 = 0, mEventParam2 = 0;
    UINT mKey = 0, mRepeat = 0;
};

// Dispatches this thread's messages until the condition holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds);
void PumpFor(DWORD milliseconds);

// A test's own class ids, all unregistered anywhere else.
GUID TestClassId(int n);

// A video type of the colour format (VIDEOINFOHEADER or VIDEOINFOHEADER2) and
// a PCM-style audio type.
CMediaType TestVideoType(int color, int width, int height, bool videoInfo2 = false,
                         REFERENCE_TIME frameTime = 400000);
CMediaType TestAudioType(ULONG rate, WORD channels, WORD bits, WORD tag = 1, ULONG averageBytes = 0);
