#pragma once

// What the filter tests share: the filter module reached through COM, a
// source the test pushes frames from, a sink that records what arrives, and
// Wine's filter graph manager around them.
#include <control.h>
#include <strmif.h>
#include <windows.h>

#include "basicutils/video/EColorFormat.h"
#include "platform/dshowbase/CBaseFilter.h"
#include "platform/dshowbase/CBaseOutputPin.h"
#include "platform/dshowbase/CRenderedInputPin.h"

#include <string>
#include <vector>

// The module's path beside the test program, and its COM entry points.
std::string ModulePath();
HRESULT RegisterModule(bool registering);
IBaseFilter* CreateFilter(REFCLSID clsid, HRESULT* result = nullptr);
template <typename T> T* Query(IUnknown* object, REFIID iid) {
    T* p = nullptr;
    return object && SUCCEEDED(object->QueryInterface(iid, reinterpret_cast<void**>(&p))) ? p : nullptr;
}
IPin* FindPin(IBaseFilter* filter, PIN_DIRECTION direction, int index = 0);
// The pin's name in ANSI (the C++ library's wide strings do not match Win32's here).
std::string PinName(IPin* pin);
std::string TempFile(const char* name);
// The types the filter's output pin offers, in order.
std::vector<CMediaType> OfferedTypes(IBaseFilter* filter);

// A source whose only output offers one media type; the test thread
// delivers each sample itself while the graph runs.
class CTestPushSource : public CBaseFilter {
public:
    explicit CTestPushSource(const AM_MEDIA_TYPE& type, LONG bufferSize = 0);
    ~CTestPushSource();

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;

    // A sample of the bytes with times (when start >= 0), and end of stream.
    HRESULT Deliver(const void* data, LONG size, REFERENCE_TIME start = -1, REFERENCE_TIME stop = -1);
    HRESULT DeliverEndOfStream();
    HRESULT DeliverFlush();
    // A frame that carries a new media type.
    HRESULT DeliverWithType(const void* data, LONG size, const AM_MEDIA_TYPE& type, REFERENCE_TIME start);

private:
    class CPin;
    CCritSec mLock;
    CPin* mPin;
};

// A sink that accepts the types its filter function allows and keeps a copy
// of every sample and the type it came with.
class CTestSink : public CBaseFilter, public IAMFilterMiscFlags {
public:
    struct Sample {
        std::vector<BYTE> data;
        REFERENCE_TIME start = 0, stop = 0;
        bool hasTimes = false;
        bool discontinuity = false;
    };
    typedef bool (*Accept)(const AM_MEDIA_TYPE& type);

    explicit CTestSink(Accept accept = nullptr);
    ~CTestSink();

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;
    STDMETHODIMP Stop() override;

    std::vector<Sample> Samples();
    CMediaType ConnectionType();
    void Clear();

private:
    class CPin;
    CCritSec mLock;
    CCritSec mSamplesLock;
    CPin* mPin;
    std::vector<Sample> mSamples;
    volatile LONG mStops = 0;
    friend class CPin;
};

// Wine's filter graph manager with the event interface, run without a clock.
class CTestGraph {
public:
    CTestGraph();
    ~CTestGraph();

    IGraphBuilder* Graph() const { return mGraph; }
    HRESULT Add(IBaseFilter* filter, LPCWSTR name);
    HRESULT Connect(IBaseFilter* from, IBaseFilter* to, const AM_MEDIA_TYPE* type = nullptr);
    HRESULT Run();
    HRESULT Pause();
    // Stopped as the engine stops its graphs, with Wine's parsers watched
    // for a stream thread whose wake-up the stop lost.
    HRESULT Stop();
    // Waits for the graph's completion; false when it did not come.
    bool WaitForCompletion(DWORD milliseconds);
    // The event that ended the graph's run (EC_COMPLETE, EC_ERRORABORT...); 0 when none came.
    LONG WaitForEnd(DWORD milliseconds);
    // Each renderer's completion reaches the test instead of one for the graph.
    void CountEachCompletion();
    // Completion events that arrive within the time.
    int CountCompletions(DWORD milliseconds);

private:
    IGraphBuilder* mGraph;
    IMediaControl* mControl;
    IMediaEventEx* mEvents;
};

// A frame of a solid colour in one of the colour formats, rows padded to 4 bytes.
std::vector<BYTE> SolidFrame(int color, int width, int height, BYTE r, BYTE g, BYTE b);
// A video type of the colour format: VIDEOINFOHEADER or VIDEOINFOHEADER2.
CMediaType VideoType(int color, int width, int height, bool videoInfo2 = false, bool topDown = false,
                     REFERENCE_TIME frameTime = 400000);
// Whether the first input of a new filter of the class takes a 32-bit RGB
// picture type (VIDEOINFOHEADER or VIDEOINFOHEADER2) and refuses the same
// type with its format block one byte shorter than the header.
bool RefusesShortPictureFormats(REFCLSID clsid);
