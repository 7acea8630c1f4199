/*
 * Supports graph tests: registers the test module with COM, creates filters, looks up pins and
 * filters, and gathers a graph's events. The suite fixture registers the module before its tests
 * and unregisters it afterwards, so its filters can be created by class id in between.
 * CGraphEvents has the graph post a message to a hidden window; WndProc then calls Collect, which
 * moves the queued event codes into m_codes. WaitFor and Drain dispatch those messages, so they
 * must run on the thread that constructed the object.
 */
#include "platform/dshowbase/tests/GraphHelpers.h"

#include <uuids.h>

namespace {
const UINT WM_GRAPHNOTIFY = WM_APP + 1;
const char kWindowClass[] = "DShowBaseTestEvents";
} // namespace

std::string TestModulePath() {
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string s(path);
    s = s.substr(0, s.find_last_of('\\') + 1);
    return s + "testmodules\\dshowbase_testfilters.dll";
}

DWORD RunRegsvr32(const std::string& module, bool unregister) {
    std::string cmd = std::string("regsvr32.exe /s ") + (unregister ? "/u " : "") + "\"" + module + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(NULL, &cmd[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return (DWORD)-1;
    // If the minute runs out, the exit code read below is STILL_ACTIVE (259), which is nonzero and
    // so fails the check in SetUpTestSuite.
    WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = (DWORD)-1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

void RegisteredModuleTest::SetUpTestSuite() {
    CoInitializeEx(NULL, COINIT_MULTITHREADED);
    ASSERT_EQ(0u, RunRegsvr32(TestModulePath(), false));
}

void RegisteredModuleTest::TearDownTestSuite() {
    RunRegsvr32(TestModulePath(), true);
    CoUninitialize();
}

IBaseFilter* CreateFilter(REFCLSID clsid) {
    IBaseFilter* filter = NULL;
    if (FAILED(CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter, (void**)&filter)))
        return NULL;
    return filter;
}

IPin* FindPinByName(IBaseFilter* filter, LPCWSTR name) {
    IEnumPins* pins = NULL;
    if (filter == NULL || FAILED(filter->EnumPins(&pins)))
        return NULL;
    IPin* found = NULL;
    IPin* pin = NULL;
    while (found == NULL && pins->Next(1, &pin, NULL) == S_OK) {
        PIN_INFO info;
        if (SUCCEEDED(pin->QueryPinInfo(&info))) {
            // QueryPinInfo adds a reference to the owning filter, which has to be released whether
            // or not the name matches.
            if (info.pFilter != NULL)
                info.pFilter->Release();
            if (lstrcmpW(info.achName, name) == 0) {
                found = pin;
                // Skips the Release below, so the enumerator's reference passes to the caller; the
                // loop then ends because found is set.
                continue;
            }
        }
        pin->Release();
    }
    pins->Release();
    return found;
}

bool GraphHasFilterOfClass(IFilterGraph* graph, REFCLSID clsid) {
    IEnumFilters* filters = NULL;
    if (FAILED(graph->EnumFilters(&filters)))
        return false;
    bool found = false;
    IBaseFilter* filter = NULL;
    while (!found && filters->Next(1, &filter, NULL) == S_OK) {
        CLSID id;
        found = SUCCEEDED(filter->GetClassID(&id)) && IsEqualCLSID(id, clsid);
        filter->Release();
    }
    filters->Release();
    return found;
}

CGraphEvents::CGraphEvents(IGraphBuilder* graph) : m_events(NULL), m_hwnd(NULL) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = kWindowClass;
    // For a second object the class already exists and this call fails, but CreateWindowA still
    // finds the class by name.
    RegisterClassA(&wc);
    m_hwnd = CreateWindowA(kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
    SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, (LONG_PTR)this);
    graph->QueryInterface(IID_IMediaEventEx, (void**)&m_events);
    m_events->SetNotifyWindow((OAHWND)m_hwnd, WM_GRAPHNOTIFY, 0);
}

CGraphEvents::~CGraphEvents() {
    // Notifications end before the window and this object go, because the window holds a plain
    // pointer to the object.
    m_events->SetNotifyWindow(0, 0, 0);
    m_events->Release();
    DestroyWindow(m_hwnd);
}

LRESULT CALLBACK CGraphEvents::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_GRAPHNOTIFY) {
        CGraphEvents* self = (CGraphEvents*)GetWindowLongPtrA(hwnd, GWLP_USERDATA);
        if (self != NULL)
            self->Collect();
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

void CGraphEvents::Collect() {
    LONG code;
    LONG_PTR p1, p2;
    // One message can stand for several events, so the queue is emptied; the zero timeout ends the
    // loop instead of blocking.
    while (m_events->GetEvent(&code, &p1, &p2, 0) == S_OK) {
        m_codes.push_back(code);
        m_events->FreeEventParams(code, p1, p2);
    }
}

bool CGraphEvents::WaitFor(LONG code, DWORD timeoutMs, int count) {
    DWORD start = GetTickCount();
    for (;;) {
        // Codes are never removed, so earlier arrivals count too: waiting for a second event of
        // the same code needs count 2.
        if (Count(code) >= count)
            return true;
        // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 gives 32
        // ms.
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, NULL, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
}

void CGraphEvents::Drain(DWORD ms) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
}

int CGraphEvents::Count(LONG code) const {
    int n = 0;
    for (LONG c : m_codes)
        n += c == code;
    return n;
}
