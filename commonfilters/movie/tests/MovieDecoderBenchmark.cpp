// Decodes a clip through the movie decoder into a renderer that drops every
// frame, and prints the wall time. movie_benchmark.sh sets it beside
// ffmpeg decoding the same clip to BGRA.
#include "contracts/FilterIdentifiers.h"
#include "platform/dshowbase/CBaseFilter.h"
#include "platform/dshowbase/CRenderedInputPin.h"

#include <control.h>
#include <strmif.h>
#include <uuids.h>
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// A video renderer that counts samples and draws nothing. It reports itself as a renderer through
// IAMFilterMiscFlags, so the filter graph counts it among the filters whose end of stream
// completes playback.
class CNullRenderer : public CBaseFilter, public IAMFilterMiscFlags {
public:
    // The filter is created directly rather than through COM, so it needs no class id of its own.
    // The pin shares the filter's lock.
    CNullRenderer() : CBaseFilter(TEXT("Null renderer"), nullptr, &m_Lock, GUID_NULL) {
        HRESULT hr = S_OK;
        m_Pin = new CPin(this, &hr);
    }
    ~CNullRenderer() { delete m_Pin; }
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IAMFilterMiscFlags)
            return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
        return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override { return n == 0 ? m_Pin : nullptr; }
    IPin* Input() { return m_Pin; }
    LONG Frames() const { return m_Pin->frames; }

private:
    class CPin : public CRenderedInputPin {
    public:
        CPin(CNullRenderer* owner, HRESULT* phr)
            : CRenderedInputPin(TEXT("Null pin"), owner, &owner->m_Lock, phr, L"In") {}
        // Takes video of any subtype, so the decoder's own choice of output format is not
        // restricted here.
        HRESULT CheckMediaType(const CMediaType* type) override {
            return *type->Type() == MEDIATYPE_Video ? S_OK : S_FALSE;
        }
        // The base class decides first whether the sample may be taken; one refused, for instance
        // during a flush, is not counted.
        STDMETHODIMP Receive(IMediaSample* sample) override {
            HRESULT hr = CRenderedInputPin::Receive(sample);
            if (hr == S_OK)
                InterlockedIncrement(&frames);
            return hr;
        }
        // Raised on the streaming thread and read by main, hence the interlocked increment.
        volatile LONG frames = 0;
    };
    CCritSec m_Lock;
    CPin* m_Pin;
};

} // namespace

// Returns 2 for missing arguments, 1 when the set-up fails and 0 after a measured run.
int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s MODULE.dll CLIP\n", argv[0]);
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    HMODULE module = LoadLibraryA(argv[1]);
    typedef HRESULT(STDAPICALLTYPE * Register)();
    Register reg =
        module
            ? reinterpret_cast<Register>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")))
            : nullptr;
    // Registration has to come before CoCreateInstance below, which looks the decoder up by its
    // class id.
    if (!reg || FAILED(reg())) {
        fprintf(stderr, "cannot register %s\n", argv[1]);
        return 1;
    }
    WCHAR clip[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, argv[2], -1, clip, MAX_PATH);

    IGraphBuilder* graph = nullptr;
    IBaseFilter* decoder = nullptr;
    CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                     reinterpret_cast<void**>(&graph));
    CoCreateInstance(CLSID_SelvaneQuickTimeDecoder, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                     reinterpret_cast<void**>(&decoder));
    if (!graph || !decoder)
        return 1;
    // The load time runs from here to the start of playback, so it includes connecting the pins as
    // well as opening the clip.
    const DWORD loadStart = GetTickCount();
    IFileSourceFilter* source = nullptr;
    decoder->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&source));
    if (!source || FAILED(source->Load(clip, nullptr)))
        return 1;
    source->Release();
    CNullRenderer* sink = new CNullRenderer;
    // Holds the sink past the release of the graph; its frame count is read after playback has
    // stopped.
    sink->AddRef();
    graph->AddFilter(decoder, L"Decoder");
    graph->AddFilter(sink, L"Null");
    IEnumPins* pins = nullptr;
    IPin* out = nullptr;
    decoder->EnumPins(&pins);
    // Takes the first pin the decoder lists and joins it directly to the sink, with no converter
    // in between that would add to the time. A first pin that does not offer video fails here.
    if (!pins || pins->Next(1, &out, nullptr) != S_OK ||
        FAILED(graph->ConnectDirect(out, sink->Input(), nullptr))) {
        fprintf(stderr, "no video pin\n");
        return 1;
    }
    IMediaFilter* filter = nullptr;
    graph->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(&filter));
    // With no reference clock samples are not held back until their time stamps, so the run
    // measures decoding speed and not the length of the clip.
    filter->SetSyncSource(nullptr);
    IMediaControl* control = nullptr;
    IMediaEvent* events = nullptr;
    graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
    graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events));
    const DWORD start = GetTickCount();
    control->Run();
    LONG code = 0;
    // Waits at most 600000 ms, ten minutes. The end time is taken before Stop, which keeps the
    // shutdown out of the result.
    events->WaitForCompletion(600000, &code);
    const DWORD end = GetTickCount();
    control->Stop();
    printf("filter: %.3f s for %d frames (load %.3f s)\n", (end - start) / 1000.0, int(sink->Frames()),
           (start - loadStart) / 1000.0);
    out->Release();
    pins->Release();
    events->Release();
    control->Release();
    filter->Release();
    graph->Release();
    decoder->Release();
    sink->Release();
    return 0;
}
