// Adds twenty clips (3 s H.264/AAC, made here with ffmpeg) through the media
// file verifier as a drop on the conversion list does: the engine's file
// check on the worker thread under the progress dialog. Prints the time of
// each file (from the worker's status text changing) and the mean; the goal
// is under 0.3 s a file.
// The standard headers come before the Windows min and max macros.
#include <cstdio>
#include <string>
#include <vector>

#include "commonfilters/writers/tests/ShellProbe.h"
#include "encodingui/conversion/lists/CMediaFileVerifier.h"
#include "graphengine/registries/UEngineRegistries.h"
#include "graphengine/registries/tests/RedirectedAppData.h"
#include "mediadata/CMediaFile2.h"
#include "platform/gtest/TestTempFolder.h"

#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

namespace {

const int kClipCount = 20;

double Seconds() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return double(counter.QuadPart) / double(frequency.QuadPart);
}

bool RegisterOwnFilters() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string module(path);
    module = module.substr(0, module.find_last_of('\\') + 1) + "commonfilters.dll";
    HMODULE library = LoadLibraryA(module.c_str());
    typedef HRESULT(STDAPICALLTYPE * TEntry)();
    TEntry entry =
        library
            ? reinterpret_cast<TEntry>(reinterpret_cast<void*>(GetProcAddress(library, "DllRegisterServer")))
            : nullptr;
    return entry && entry() == S_OK;
}

// Takes the verified files as a list would, counting them.
class CTaker : public CListener {
public:
    int accepted = 0;
    int failed = 0;
    bool ListenToMessage(LONG message, void* p, void* q) override {
        if (message == CMediaFileVerifier::kMediaFilesVerified) {
            CMediaFileVerifier* verifier = static_cast<CMediaFileVerifier*>(p);
            accepted = verifier->GetMediaList().GetItemCount();
            failed = verifier->GetFailList().GetItemCount();
            return true;
        }
        return CListener::ListenToMessage(message, p, q);
    }
};

// A drop as the shell hands it over: ANSI names after a DROPFILES header.
HDROP MakeDrop(const std::vector<std::string>& paths) {
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& path : paths)
        size += path.size() + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    DROPFILES* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = FALSE;
    char* names = reinterpret_cast<char*>(drop + 1);
    for (const std::string& path : paths) {
        lstrcpyA(names, path.c_str());
        names += path.size() + 1;
    }
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

} // namespace

int main() {
    CoInitialize(nullptr);
    if (!RegisterOwnFilters()) {
        std::printf("the filter module could not be registered\n");
        return 1;
    }
    RedirectedAppData folders;
    if (!UEngineRegistries::StartUp()) {
        std::printf("the engine's registries could not be started\n");
        return 1;
    }
    TestTempFolder clips;
    std::vector<std::string> paths;
    for (int i = 0; i < kClipCount; ++i) {
        std::string path = clips.Path("clip" + std::to_string(i) + ".mp4");
        std::string arguments =
            "-f lavfi -i testsrc=size=320x240:rate=25:duration=3 -f lavfi -i "
            "sine=frequency=" +
            std::to_string(300 + 20 * i) +
            ":sample_rate=44100:duration=3 -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest";
        if (!ShellProbe::MakeClip(arguments, path)) {
            std::printf("ffmpeg could not make %s\n", path.c_str());
            return 1;
        }
        paths.push_back(path);
    }

    {
        CMediaFileVerifier verifier(false, true, true, true);
        CTaker taker;
        verifier.AddListener(&taker);
        std::vector<double> starts;
        std::vector<std::string> names;
        double begin = Seconds();
        HDROP drop = MakeDrop(paths);
        verifier.AddFiles(drop);
        DragFinish(drop);
        std::string last;
        while (verifier.IsChecking()) {
            std::string text = verifier.GetWorker().GetText();
            if (text != last && !text.empty()) {
                starts.push_back(Seconds());
                names.push_back(text);
                last = text;
            }
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&message);
            Sleep(1);
        }
        double end = Seconds();
        starts.push_back(end);
        for (size_t i = 0; i + 1 < starts.size(); ++i)
            std::printf("%-28s %.3f s\n", names[i].c_str(), starts[i + 1] - starts[i]);
        std::printf("%d files, %d accepted, %d refused: %.3f s in all, %.3f s a file (goal under 0.300 s)\n",
                    kClipCount, taker.accepted, taker.failed, end - begin, (end - begin) / kClipCount);
        verifier.RemoveListener(&taker);
    }
    UEngineRegistries::ShutDown();
    CoUninitialize();
    return 0;
}
