/*
 * Derives the DirectX version from the libraries that load: 0 without DDRAW.DLL or D3D8.DLL, 0x800
 * when only dpnhpast.dll is missing, otherwise 0x801. The Windows Media version is fixed. A probe,
 * once set, answers instead of the loader until it is replaced by null.
 */
#include "graphengine/mediatypes/UDirectShowUtils.h"

namespace {

UDirectShowUtils::TLibraryProbe gProbe = nullptr;

bool CanLoad(const char* name) {
    if (gProbe)
        return gProbe(name);
    HMODULE module = LoadLibraryA(name);
    if (!module)
        return false;
    FreeLibrary(module);
    return true;
}

} // namespace

ULONG UDirectShowUtils::GetDXVersion() {
    if (!CanLoad("DDRAW.DLL")) {
        OutputDebugStringA("Couldn't LoadLibrary DDraw\r\n");
        return 0;
    }
    if (!CanLoad("D3D8.DLL")) {
        OutputDebugStringA("Couldn't LoadLibrary D3D8.DLL\r\n");
        return 0;
    }
    if (!CanLoad("dpnhpast.dll")) {
        OutputDebugStringA("Couldn't LoadLibrary dpnhpast.dll\r\n");
        return 0x800;
    }
    return 0x801;
}

ULONG UDirectShowUtils::GetWMFVersion() { return 0x900; }

UDirectShowUtils::TLibraryProbe UDirectShowUtils::SetLibraryProbe(TLibraryProbe probe) {
    TLibraryProbe previous = gProbe;
    gProbe = probe;
    return previous;
}
