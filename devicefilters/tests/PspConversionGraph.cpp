/*
 * Assembles a DirectShow graph that turns a clip into the handheld's movie and thumbnail, runs it
 * and reports the first step that fails. Build creates the graph and its filters, configures them,
 * then connects the video chain before the audio chain, checking each result before the next step.
 * Run needs a successful Build: it starts the graph, pumps window messages until completion, an
 * abort or the timeout, and stops it. The graph pointer and the error text are the state these
 * calls share, and the destructor stops and releases the graph. The free functions hand out
 * counted COM pointers that their callers must release.
 */
#include "devicefilters/tests/PspConversionGraph.h"

#include "contracts/FilterInterfaces.h"
#include "devicefilters/tests/MediaProbe.h"
#include "graphengine/core/StGraphStopGuard.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"
#include "platform/dshowbase/CMediaType.h"

#include <control.h>
#include <evcode.h>
#include <strmif.h>
#include <uuids.h>

#include <cstdio>
#include <vector>

namespace {

// Lies in the WM_APP range, so it cannot collide with a system message. Run passes it to
// SetNotifyWindow and recognizes the graph's notifications by it.
const UINT kGraphEvent = WM_APP + 15;

// Gives null both for a null object and for a missing interface, so callers test only the pointer.
// A non-null result carries its own reference.
template <typename T> T* Query(IUnknown* object, REFIID iid) {
    T* p = nullptr;
    return object && SUCCEEDED(object->QueryInterface(iid, reinterpret_cast<void**>(&p))) ? p : nullptr;
}

// Accepts null and resets the pointer, which lets cleanup code run unconditionally after a partial
// failure.
template <typename T> void Release(T*& p) {
    if (p)
        p->Release();
    p = nullptr;
}

// ANSI text never needs more wide characters than it has bytes, so size plus one leaves room for
// the terminator. The buffer is writable because some COM calls take a non-const string; a
// temporary lives until the end of the full call expression.
std::vector<WCHAR> Wide(const std::string& text) {
    std::vector<WCHAR> wide(text.size() + 1, 0);
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), int(wide.size()));
    return wide;
}

// The result code is dropped: a class that is not registered shows up as a null filter, which the
// callers check.
IBaseFilter* Create(REFCLSID clsid) {
    IBaseFilter* filter = nullptr;
    CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                     reinterpret_cast<void**>(&filter));
    return filter;
}

// The first pin of the direction (and, when given, the name) that is not connected yet.
IPin* FreePin(IBaseFilter* filter, PIN_DIRECTION direction, const char* name = nullptr) {
    IEnumPins* pins = nullptr;
    if (!filter || FAILED(filter->EnumPins(&pins)))
        return nullptr;
    IPin* pin = nullptr;
    IPin* found = nullptr;
    // Every pin that Next returns holds a reference. Only the match keeps it and passes it to the
    // caller; the others are released in the loop.
    while (!found && pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_INFO info;
        IPin* peer = nullptr;
        bool match = SUCCEEDED(pin->QueryPinInfo(&info)) && info.dir == direction;
        // QueryPinInfo adds a reference to the owning filter, which would otherwise keep that
        // filter alive.
        if (info.pFilter)
            info.pFilter->Release();
        if (match && name) {
            char text[MAX_PIN_NAME * 2];
            WideCharToMultiByte(CP_ACP, 0, info.achName, -1, text, sizeof(text), nullptr, nullptr);
            match = lstrcmpA(text, name) == 0;
        }
        // ConnectedTo succeeds only on a connected pin and returns a counted peer, so success here
        // means the pin is taken.
        if (match && SUCCEEDED(pin->ConnectedTo(&peer))) {
            peer->Release();
            match = false;
        }
        if (match)
            found = pin;
        else
            pin->Release();
    }
    pins->Release();
    return found;
}

// Judges a pin by the types it proposes, stopping at the first audio one. Each enumerated type is
// freed, including its format block.
bool OffersAudio(IPin* pin) {
    IEnumMediaTypes* types = nullptr;
    if (FAILED(pin->EnumMediaTypes(&types)))
        return false;
    AM_MEDIA_TYPE* type = nullptr;
    bool audio = false;
    while (!audio && types->Next(1, &type, nullptr) == S_OK) {
        audio = type->majortype == MEDIATYPE_Audio;
        DeleteMediaType(type);
    }
    types->Release();
    return audio;
}

// The decoded audio output the splitter left unconnected.
IPin* FreeAudioOutput(IGraphBuilder* graph) {
    IEnumFilters* filters = nullptr;
    if (FAILED(graph->EnumFilters(&filters)))
        return nullptr;
    IBaseFilter* filter = nullptr;
    IPin* found = nullptr;
    // Looks at no more than one pin per filter, the first unconnected output. A filter whose first
    // free output offers no audio is passed over.
    while (!found && filters->Next(1, &filter, nullptr) == S_OK) {
        IPin* pin = FreePin(filter, PINDIR_OUTPUT);
        if (pin && OffersAudio(pin))
            found = pin;
        else
            Release(pin);
        filter->Release();
    }
    filters->Release();
    return found;
}

// ConnectDirect adds no filters in between, so the two pins must agree by themselves. Without a
// type they negotiate one; with a type the connection is held to it. A missing free pin gives
// E_FAIL.
HRESULT ConnectFilters(IGraphBuilder* graph, IBaseFilter* from, IBaseFilter* to, const char* toPin = nullptr,
                       const AM_MEDIA_TYPE* type = nullptr) {
    IPin* out = FreePin(from, PINDIR_OUTPUT);
    IPin* in = FreePin(to, PINDIR_INPUT, toPin);
    HRESULT hr = out && in ? graph->ConnectDirect(out, in, type) : E_FAIL;
    Release(out);
    Release(in);
    return hr;
}

// Puts the in-place filter between the connected input of the filter and its upstream pin,
// with the type of that connection.
HRESULT InsertBefore(IGraphBuilder* graph, IBaseFilter* filter, IBaseFilter* inserted) {
    IPin* in = nullptr;
    IPin* upstream = nullptr;
    IEnumPins* pins = nullptr;
    if (FAILED(filter->EnumPins(&pins)))
        return E_FAIL;
    // Finds the first connected input. Both its reference and the one on the upstream pin are kept
    // past the loop, since they are needed to rebuild the connection.
    IPin* pin = nullptr;
    while (!upstream && pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_DIRECTION direction;
        if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_INPUT &&
            SUCCEEDED(pin->ConnectedTo(&upstream)))
            in = pin;
        else
            pin->Release();
    }
    pins->Release();
    if (!upstream)
        return E_FAIL;
    AM_MEDIA_TYPE type;
    // The type has to be copied before the disconnects, because a pin without a connection has
    // none to report.
    HRESULT hr = in->ConnectionMediaType(&type);
    if (SUCCEEDED(hr)) {
        // A connection is held by both pins, and Disconnect breaks only one side, so it is called
        // for each.
        graph->Disconnect(upstream);
        graph->Disconnect(in);
        IPin* insertedIn = FreePin(inserted, PINDIR_INPUT);
        IPin* insertedOut = FreePin(inserted, PINDIR_OUTPUT);
        // The input side goes first: an in-place filter passes its input type on, so its output
        // can only be settled afterwards.
        hr = insertedIn && insertedOut ? graph->ConnectDirect(upstream, insertedIn, &type) : E_FAIL;
        if (SUCCEEDED(hr))
            hr = graph->ConnectDirect(insertedOut, in, &type);
        Release(insertedIn);
        Release(insertedOut);
        FreeMediaType(type);
    }
    Release(in);
    Release(upstream);
    return hr;
}

LRESULT CALLBACK EventWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// The module stays loaded after its registration entry has run. A module that does not load or
// lacks the entry gives E_FAIL.
HRESULT RegisterModule(const std::string& path) {
    HMODULE module = LoadLibraryA(path.c_str());
    typedef HRESULT(STDAPICALLTYPE * Entry)();
    Entry entry =
        module ? reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")))
               : nullptr;
    return entry ? entry() : E_FAIL;
}

// An MPEG program stream starts with a pack header.
bool IsProgramStream(const std::string& clip) {
    HANDLE file =
        CreateFileA(clip.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // The pack header's start code is 00 00 01 BA. A file that cannot be opened or has fewer than
    // four bytes counts as no program stream and takes the ordinary source path in Build.
    unsigned char head[4] = {};
    DWORD read = 0;
    const bool ok = ReadFile(file, head, sizeof(head), &read, nullptr) && read == sizeof(head);
    CloseHandle(file);
    return ok && head[0] == 0 && head[1] == 0 && head[2] == 1 && head[3] == 0xBA;
}

// Program streams are read by the movie decoder source, as the engine does:
// Wine's splitter ends streams that start late at their length counted from 0.
HRESULT AddMovieDecoderSource(IGraphBuilder* graph, const std::string& clip, IBaseFilter** source) {
    *source = Create(CLSID_SelvaneQuickTimeDecoder);
    if (!*source)
        return E_FAIL;
    // The file is loaded before the filter joins the graph. On any failure the source is released
    // and set back to null, so the caller has nothing to clean up.
    IFileSourceFilter* file = Query<IFileSourceFilter>(*source, IID_IFileSourceFilter);
    HRESULT hr = file ? file->Load(Wide(clip).data(), nullptr) : E_NOINTERFACE;
    Release(file);
    if (SUCCEEDED(hr))
        hr = graph->AddFilter(*source, L"Source");
    if (FAILED(hr))
        Release(*source);
    return hr;
}

} // namespace

CPspConversionGraph::CPspConversionGraph(const std::string& clip, const std::string& output,
                                         const std::string& thumbnail)
    : mClip(clip), mOutput(output), mThumbnail(thumbnail), mGraph(nullptr) {}

// Also covers a graph that Build left half connected or that Run has already stopped. The guard's
// scope ends before the graph is released, so the guard never outlives the pointer it was given.
CPspConversionGraph::~CPspConversionGraph() {
    if (mGraph) {
        IMediaControl* control = Query<IMediaControl>(mGraph, IID_IMediaControl);
        if (control) {
            StGraphStopGuard guard(mGraph);
            control->Stop();
            control->Release();
        }
        mGraph->Release();
    }
}

bool CPspConversionGraph::RegisterModules() {
    const std::string folder = MediaProbe::ProgramFolder();
    // The bridge's folder is recorded before either module is loaded. The second module is
    // registered only if the first succeeded.
    MediaProbe::SetBridgeLocation(folder.c_str());
    return SUCCEEDED(RegisterModule(folder + "\\commonfilters.dll")) &&
           SUCCEEDED(RegisterModule(folder + "\\devicefilters.dll"));
}

// Returns false at all times, so callers can write "condition || Fail(...)". The code is appended
// only when it is not S_OK: E_FAIL adds " (0x80004005)". A later call replaces the earlier text.
bool CPspConversionGraph::Fail(const std::string& what, HRESULT hr) {
    char code[32];
    std::snprintf(code, sizeof(code), " (0x%08X)", unsigned(hr));
    mError = what + (hr != S_OK ? code : "");
    return false;
}

bool CPspConversionGraph::Build() {
    if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                reinterpret_cast<void**>(&mGraph))))
        return Fail("no filter graph manager");
    // Without a reference clock the filters do not wait for presentation times, so the conversion
    // runs as fast as the processing allows.
    IMediaFilter* timing = Query<IMediaFilter>(mGraph, IID_IMediaFilter);
    if (timing) {
        timing->SetSyncSource(nullptr);
        timing->Release();
    }

    IBaseFilter* source = nullptr;
    // Both branches leave the source in the graph and hand back a reference of their own, released
    // at the end of Build.
    HRESULT hr = IsProgramStream(mClip) ? AddMovieDecoderSource(mGraph, mClip, &source)
                                        : mGraph->AddSourceFilter(Wide(mClip).data(), L"Source", &source);
    if (FAILED(hr))
        return Fail("the clip has no source", hr);
    struct Step {
        const CLSID* clsid;
        const WCHAR* name;
        IBaseFilter* filter;
    } steps[] = {
        {&CLSID_SelvaneColorConverter, L"Color Converter", nullptr},
        {&CLSID_SelvaneSnapShoot, L"Snap Shoot", nullptr},
        {&CLSID_SelvanePulseRegulator, L"Pulse Regulator", nullptr},
        {&CLSID_SelvaneAudioChannelDownSampler, L"Down Sampler", nullptr},
        {&CLSID_SelvaneAudioResampler, L"Resampler", nullptr},
        {&CLSID_SelvanePspExport, L"PSP Export", nullptr},
        {&CLSID_SelvaneTimeShifter, L"Video Time Shifter", nullptr},
        {&CLSID_SelvaneTimeShifter, L"Audio Time Shifter", nullptr},
    };
    bool made = true;
    // The loop goes on after a failure, so each slot ends up either null or owned and the cleanup
    // below treats them alike. Filters are no longer added once one step has failed.
    for (Step& step : steps) {
        step.filter = Create(*step.clsid);
        made = made && step.filter && SUCCEEDED(mGraph->AddFilter(step.filter, step.name));
    }
    // These indexes follow the order of the table above; moving a row means changing them too.
    IBaseFilter* converter = steps[0].filter;
    IBaseFilter* snapshot = steps[1].filter;
    IBaseFilter* regulator = steps[2].filter;
    IBaseFilter* mixer = steps[3].filter;
    IBaseFilter* resampler = steps[4].filter;
    IBaseFilter* exporter = steps[5].filter;
    IBaseFilter* videoShifter = steps[6].filter;
    IBaseFilter* audioShifter = steps[7].filter;
    bool ok = made || Fail("a filter could not be created");

    if (ok) {
        IVideoOutputColor* color = Query<IVideoOutputColor>(converter, IID_IVideoOutputColor);
        IVideoScaling* scaling = Query<IVideoScaling>(converter, IID_IVideoScaling);
        ISnapShoot* snap = Query<ISnapShoot>(snapshot, IID_ISnapShoot);
        IPulseRegulator* pulse = Query<IPulseRegulator>(regulator, IID_IPulseRegulator);
        IFileSinkFilter* sink = Query<IFileSinkFilter>(exporter, IID_IFileSinkFilter);
        // All the interfaces are required before any setting is made, so no filter is left
        // configured when another lacks its interface.
        ok = color && scaling && snap && pulse && sink;
        if (ok) {
            color->SetOutputColor(kColorI420);
            scaling->SetAutomaticSize(false);
            scaling->SetOutputWidth(320);
            scaling->SetOutputHeight(240);
            scaling->SetAutomaticInputAspect(false);
            // The input is treated as 16:9 whatever the clip's own shape. At full width the
            // picture takes 320 * 9 / 16 = 180 of the 240 lines, leaving 60 for the bars.
            scaling->SetInputAspect(16.0 / 9.0);
            scaling->SetAutomaticOutputAspect(false);
            scaling->SetOutputAspect(4.0 / 3.0);
            scaling->SetFitMode(2);
            snap->SetCaptureMode(2);
            snap->SetCapturePosition(2.0);
            snap->SetResize(true);
            snap->SetWidth(120);
            snap->SetHeight(90);
            snap->SetFileName(mThumbnail.c_str());
            // 30000/1001 is about 29.97, so a 10 s clip yields roughly 10 * 29.97 = 299.7, or 300
            // frames, whatever its own rate.
            pulse->SetFrameRate(30000.0 / 1001.0);
            ok = SUCCEEDED(sink->SetFileName(Wide(mOutput).data(), nullptr)) || Fail("the output name");
        } else {
            Fail("a filter lacks its interface");
        }
        Release(color);
        Release(scaling);
        Release(snap);
        Release(pulse);
        Release(sink);
    }

    if (ok) {
        IPin* out = FreePin(source, PINDIR_OUTPUT);
        IPin* in = FreePin(converter, PINDIR_INPUT);
        // Connect, unlike ConnectDirect, may bring in further filters such as a splitter and
        // decoders, which is how a compressed clip reaches the converter.
        hr = out && in ? mGraph->Connect(out, in) : E_FAIL;
        Release(out);
        Release(in);
        ok = SUCCEEDED(hr) || Fail("the clip's video does not reach the Color Converter", hr);
    }
    // Streams that start late are moved to start at zero, as the engine's chains do.
    if (ok && FAILED(hr = InsertBefore(mGraph, converter, videoShifter)))
        ok = Fail("the decoded video does not reach its Time Shifter", hr);
    if (ok && FAILED(hr = ConnectFilters(mGraph, converter, snapshot)))
        ok = Fail("Color Converter to Snap Shoot", hr);
    if (ok && FAILED(hr = ConnectFilters(mGraph, snapshot, regulator)))
        ok = Fail("Snap Shoot to Pulse Regulator", hr);
    // The exporter has separate video and audio inputs, so the pin is chosen by name rather than
    // by position.
    if (ok && FAILED(hr = ConnectFilters(mGraph, regulator, exporter, "Video In")))
        ok = Fail("Pulse Regulator to Video In", hr);
    if (ok) {
        // Follows the video connection, as the search covers the filters now in the graph,
        // including those that connection brought in.
        IPin* audio = FreeAudioOutput(mGraph);
        IPin* in = FreePin(mixer, PINDIR_INPUT);
        hr = audio && in ? mGraph->Connect(audio, in) : E_FAIL;
        Release(audio);
        Release(in);
        ok = SUCCEEDED(hr) || Fail("the clip's audio does not reach the down-mixer", hr);
    }
    if (ok && FAILED(hr = InsertBefore(mGraph, mixer, audioShifter)))
        ok = Fail("the decoded audio does not reach its Time Shifter", hr);
    if (ok && FAILED(hr = ConnectFilters(mGraph, mixer, resampler)))
        ok = Fail("down-mixer to resampler", hr);
    if (ok) {
        // A complete type pins the resampler's output to 24000 Hz, stereo, 16-bit, which is 24000
        // * 2 * 2 = 96000 bytes per second, instead of leaving the rate to negotiation.
        CMediaType pcm(&MEDIATYPE_Audio);
        pcm.subtype = MEDIASUBTYPE_PCM;
        pcm.formattype = FORMAT_WaveFormatEx;
        UDirectShowUtils::MakeAudioInfo(&pcm, 24000, 2, 16);
        if (FAILED(hr = ConnectFilters(mGraph, resampler, exporter, "Audio In", &pcm)))
            ok = Fail("resampler to Audio In", hr);
    }
    // Reached on success and failure alike. The graph holds its own references to the filters
    // added to it, so they live on after these are dropped.
    for (Step& step : steps)
        Release(step.filter);
    Release(source);
    return ok;
}

GUID CPspConversionGraph::GetSoundSubtype() const {
    GUID subtype = GUID_NULL;
    IBaseFilter* mixer = nullptr;
    IEnumPins* pins = nullptr;
    // The name must stay the one Build gives the down-mixer. The subtype is read from that
    // filter's connected input, which InsertBefore reconnects with the decoder's type.
    if (!mGraph || FAILED(mGraph->FindFilterByName(L"Down Sampler", &mixer)))
        return subtype;
    IPin* pin = nullptr;
    AM_MEDIA_TYPE type;
    if (SUCCEEDED(mixer->EnumPins(&pins))) {
        while (subtype == GUID_NULL && pins->Next(1, &pin, nullptr) == S_OK) {
            PIN_DIRECTION direction;
            if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_INPUT &&
                SUCCEEDED(pin->ConnectionMediaType(&type))) {
                subtype = type.subtype;
                FreeMediaType(type);
            }
            pin->Release();
        }
        pins->Release();
    }
    mixer->Release();
    return subtype;
}

// Must be called on a thread that can pump messages, since the window belongs to the calling
// thread. Without a graph the interface queries give null and it fails before anything starts.
bool CPspConversionGraph::Run(DWORD timeoutMilliseconds) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = EventWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "QvGraphEvents";
    // Registering the class again in the same process fails, but the existing class still serves,
    // so the result is not checked.
    RegisterClassA(&windowClass);
    HWND window = CreateWindowA("QvGraphEvents", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                windowClass.hInstance, nullptr);
    IMediaEventEx* events = Query<IMediaEventEx>(mGraph, IID_IMediaEventEx);
    IMediaControl* control = Query<IMediaControl>(mGraph, IID_IMediaControl);
    bool ok = window && events && control;
    if (!ok)
        Fail("no event window");
    if (ok)
        ok = SUCCEEDED(events->SetNotifyWindow(reinterpret_cast<OAHWND>(window), kGraphEvent, 0)) ||
             Fail("no notify window");
    HRESULT hr = S_OK;
    if (ok && FAILED(hr = control->Run()))
        ok = Fail("the graph does not run", hr);

    bool complete = false;
    const DWORD end = GetTickCount() + timeoutMilliseconds;
    while (ok && !complete) {
        const DWORD now = GetTickCount();
        if (now >= end) {
            ok = Fail("no completion in time");
            break;
        }
        // With no handles to wait on, this sleeps until a message arrives or the remaining time is
        // over; the loop then checks the deadline again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message != kGraphEvent) {
                DispatchMessageA(&message);
                continue;
            }
            LONG code = 0;
            LONG_PTR p1 = 0, p2 = 0;
            // One notification may stand for several queued events, so the queue is drained with a
            // zero timeout. Each event's parameters must be freed, whatever its code.
            while (events->GetEvent(&code, &p1, &p2, 0) == S_OK) {
                if (code == EC_COMPLETE)
                    complete = true;
                else if (code == EC_ERRORABORT || code == EC_USERABORT)
                    ok = Fail("the graph aborted", HRESULT(p1));
                events->FreeEventParams(code, p1, p2);
            }
        }
    }
    if (control) {
        // Stopped right at the completion, as the engine stops its graphs.
        StGraphStopGuard guard(mGraph);
        control->Stop();
    }
    // Notification is switched off before the window is destroyed, so the graph posts nothing to a
    // window that is gone.
    if (events)
        events->SetNotifyWindow(0, 0, 0);
    Release(events);
    Release(control);
    if (window)
        DestroyWindow(window);
    // An abort drained after a completion still makes the result false.
    return ok && complete;
}
