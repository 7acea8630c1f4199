/*
 * Locates the bridge DLL through a registry setting and routes every ff_ call to it. The
 * constructor stores the library path and puts the loader on a process-wide list, whose first
 * entry serves the whole process. Each forwarder asks Resolve for its function, which loads the
 * DLL on demand through that first entry. The list and the function tables it hands out are
 * guarded by one lock, since calls arrive from several threads.
 */
#include "devicefilters/CffMpegBridgeLoader.h"

#include "basicutils/framework/CPointerList.h"
#include "windowsutils/CRegistry.h"
#include "windowsutils/CSlvCriticalSection.h"

#include <cstring>

const char* const CffMpegBridgeLoader::kLibraryName = "ffmpegbridge.dll";
const char* const CffMpegBridgeLoader::kLocationSection = "SDK";
const char* const CffMpegBridgeLoader::kLocationKey = "Location";
const char* const CffMpegBridgeLoader::kCompany = "Selvane";
const char* const CffMpegBridgeLoader::kApplication = "ffMpeg";

namespace {

// Expanded from the same two lists in the same order as the k_ enumerators in the class, so name i
// belongs to index i. Changing the order on one side only would bind forwarders to the wrong
// functions.
const char* const kFunctionNames[] = {
#define QV_FF_NAME(result, name, params, args, missing) "ff_" #name,
    QV_FF_BRIDGE_FUNCTIONS(QV_FF_NAME) QV_FF_ADAPTED_FUNCTIONS(QV_FF_NAME)
#undef QV_FF_NAME
};

// Streaming threads resolve while the engine's thread creates and destroys
// filters: the list of live loaders and each resolution are locked.
CSlvCriticalSection& LoaderLock() {
    static CSlvCriticalSection section;
    return section;
}

CPointerList& LiveLoaders() {
    static CPointerList loaders;
    return loaders;
}

} // namespace

CffMpegBridgeLoader::CffMpegBridgeLoader() {
    for (FARPROC& function : mFunctions)
        function = nullptr;
    CRegistry location(kLocationSection, kLocationKey, nullptr);
    location.SetCompany(kCompany);
    location.SetApplication(kApplication);
    location.SetCurrentUser(false);
    char path[kMaxPath];
    MakeLibraryPath(location.GetTextValue(""), path);
    Load(path);

    // The loader joins the list only once its table is cleared and its path set, because another
    // thread may resolve through it from then on.
    CSlvSingleLock lock(LoaderLock(), true);
    LiveLoaders().Add(this);
}

CffMpegBridgeLoader::~CffMpegBridgeLoader() {
    CSlvSingleLock lock(LoaderLock(), true);
    CPointerList& loaders = LiveLoaders();
    // Noted before Remove, since afterwards entry 0 is already the successor.
    bool current = loaders.GetAt(0) == this;
    loaders.Remove(this);
    CffMpegBridgeLoader* next = static_cast<CffMpegBridgeLoader*>(loaders.GetAt(0));
    // The successor takes the bridge before this loader's module is freed.
    if (current && next && IsLoaded())
        next->LoadLibraryA();
}

void CffMpegBridgeLoader::MakeLibraryPath(const char* folder, char* path) {
    path[0] = '\0';
    if (!folder || !*folder) {
        std::strcpy(path, kLibraryName);
        return;
    }
    // The >= keeps room for the terminating zero. A folder of 5 characters needs 5 + 1 + 16 = 22,
    // plus that zero. A folder that is too long leaves the empty path set above.
    if (std::strlen(folder) + 1 + std::strlen(kLibraryName) >= kMaxPath)
        return;
    std::strcpy(path, folder);
    std::strcat(path, "\\");
    std::strcat(path, kLibraryName);
}

bool CffMpegBridgeLoader::LoadLibraryA() {
    if (!CLibrary::LoadLibraryA())
        return false;
    // One entry stands for the whole table: once it is filled, later calls skip the lookups and
    // only check for gaps.
    if (!mFunctions[k_av_guess_format]) {
        for (int i = 0; i < kFunctionCount; ++i)
            mFunctions[i] = GetProcAddress(GetModule(), kFunctionNames[i]);
    }
    for (FARPROC function : mFunctions)
        if (!function)
            return false;
    return true;
}

CffMpegBridgeLoader* CffMpegBridgeLoader::GetCurrent() {
    CSlvSingleLock lock(LoaderLock(), true);
    return static_cast<CffMpegBridgeLoader*>(LiveLoaders().GetAt(0));
}

FARPROC CffMpegBridgeLoader::Resolve(int index) {
    CSlvSingleLock lock(LoaderLock(), true);
    CffMpegBridgeLoader* loader = static_cast<CffMpegBridgeLoader*>(LiveLoaders().GetAt(0));
    if (!loader || index < 0 || index >= kFunctionCount || !loader->LoadLibraryA())
        return nullptr;
    return loader->mFunctions[index];
}

// Defines one exported forwarder per listed function. The pointer is cast back to the forwarder's
// own type, so the bridge function must have exactly the declared signature; when nothing
// resolves, the list's "missing" value is returned.
#define QV_FF_FORWARD(result, name, params, args, missing)                                                   \
    extern "C" result CDECL ff_##name params {                                                               \
        auto function = reinterpret_cast<decltype(&ff_##name)>(                                              \
            reinterpret_cast<void*>(CffMpegBridgeLoader::Resolve(CffMpegBridgeLoader::k_##name)));           \
        if (!function)                                                                                       \
            return missing;                                                                                  \
        return function args;                                                                                \
    }
QV_FF_BRIDGE_FUNCTIONS(QV_FF_FORWARD)
QV_FF_ADAPTED_FUNCTIONS(QV_FF_FORWARD)
#undef QV_FF_FORWARD
