/*
 * Keeps two process-wide module handles and resolves unset ones by falling back: from the resource
 * module to the instance, and from there to the program's executable.
 */
#include "platform/mfc/AfxResource.h"

namespace {

struct ModuleHandles {
    HINSTANCE instance = nullptr;
    HINSTANCE resource = nullptr;
};

ModuleHandles& Handles() {
    static ModuleHandles handles;
    return handles;
}

} // namespace

HINSTANCE AfxGetInstanceHandle() {
    ModuleHandles& h = Handles();
    return h.instance ? h.instance : GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle() {
    ModuleHandles& h = Handles();
    return h.resource ? h.resource : AfxGetInstanceHandle();
}

void AfxSetInstanceHandle(HINSTANCE hInstance) { Handles().instance = hInstance; }

void AfxSetResourceHandle(HINSTANCE hResource) { Handles().resource = hResource; }

HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType) {
    HINSTANCE resource = AfxGetResourceHandle();
    if (FindResourceA(resource, lpszName, lpszType))
        return resource;
    HINSTANCE instance = AfxGetInstanceHandle();
    // When both handles name one module the second search is skipped, since the first has already
    // failed there.
    if (instance != resource && FindResourceA(instance, lpszName, lpszType))
        return instance;
    return resource;
}
