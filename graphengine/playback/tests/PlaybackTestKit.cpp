/*
 * Sets a test process up for file playback and runs a player in a real window.
 * CPlaybackEnvironment has to be made first and outlive the players: it brings up COM, the
 * filters, the redirected folders and the registries in that order, then takes registries, folders
 * and COM down in reverse. CTestPlayer ties clip, player and window together, and the message
 * pumps keep the thread's windows served while a test waits.
 */
#include "graphengine/playback/tests/PlaybackTestKit.h"

#include "graphengine/outputs/CRenderOutputFilters2.h"
#include "graphengine/registries/UEngineRegistries.h"
#include "graphengine/registries/tests/RedirectedAppData.h"

#include <cstdlib>

namespace {

// Our own filter module beside the test: the registry's first source of
// MPEG-4 files is one of its filters.
bool RegisterOwnFilters() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string module(path);
    // Keeps the last backslash: C:\t\a.exe gives C:\t\commonfilters.dll. The library stays loaded
    // after registration.
    module = module.substr(0, module.find_last_of('\\') + 1) + "commonfilters.dll";
    HMODULE library = LoadLibraryA(module.c_str());
    typedef HRESULT(STDAPICALLTYPE * TEntry)();
    TEntry entry =
        library
            ? reinterpret_cast<TEntry>(reinterpret_cast<void*>(GetProcAddress(library, "DllRegisterServer")))
            : nullptr;
    return entry && entry() == S_OK;
}

} // namespace

CPlaybackEnvironment::CPlaybackEnvironment() {
    CoInitialize(nullptr);
    RegisterOwnFilters();
    mFolders.reset(new RedirectedAppData());
    UEngineRegistries::StartUp();
}

CPlaybackEnvironment::~CPlaybackEnvironment() {
    UEngineRegistries::ShutDown();
    mFolders.reset();
    CoUninitialize();
}

std::string CPlaybackEnvironment::ClipPath() {
    const char* path = getenv("QV_PLAYBACK_CLIP");
    return path ? path : "";
}

bool CClassicFilePlayer::CreateRenderOutputFilters() {
    bool made = CFilePlaybackAdministrator2::CreateRenderOutputFilters();
    if (CRenderOutputFilters2* render = dynamic_cast<CRenderOutputFilters2*>(mRenderOutputFilters))
        render->SetVideoFreeScale(true);
    return made;
}

CTestPlayer::CTestPlayer() {
    mWindow.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "Video", WS_POPUP | WS_VISIBLE, 600, 20, 320, 240,
                     nullptr, nullptr);
    mPlayer.SetFilePath(CPlaybackEnvironment::ClipPath().c_str());
    mPlayer.SetWantsAudio(false);
    mPlayer.SetVideoWindow(&mWindow);
}

// The player is released while its window still exists; the window drops its graph before it is
// destroyed.
CTestPlayer::~CTestPlayer() {
    mPlayer.Release();
    mWindow.SetGraph(nullptr);
    mWindow.DestroyWindow();
}

bool CTestPlayer::CreatePaused() { return mPlayer.Create() && mPlayer.Pause(); }

// The condition is tested after the queue is drained and before the clock, so it gets one try even
// with 0 milliseconds. The unsigned tick difference stays right when GetTickCount wraps. The 10 ms
// wait bounds how long a change that posts no message goes unnoticed.
bool PumpMessagesUntil(const std::function<bool()>& done, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done && done())
            return true;
        if (GetTickCount() - start >= milliseconds)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void PumpMessagesFor(DWORD milliseconds) { PumpMessagesUntil(nullptr, milliseconds); }
