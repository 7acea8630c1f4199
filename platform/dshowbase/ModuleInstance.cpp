/*
 * Stores the module handle that SetModuleInstance is given and, while it is still NULL, has
 * GetModuleInstance look up and cache the handle of the module containing its own address.
 */
#include "platform/dshowbase/CFactoryTemplate.h"

namespace {
HINSTANCE g_hInst = NULL;
}

void WINAPI SetModuleInstance(HINSTANCE hInstance) { g_hInst = hInstance; }

// Without DllEntryPoint the module is the one holding this code.
HINSTANCE WINAPI GetModuleInstance() {
    if (g_hInst == NULL) {
        HMODULE hModule = NULL;
        // The lookup takes no reference, so the cached handle needs no FreeLibrary and does not
        // keep the module loaded.
        if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                   GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               (LPCSTR)&GetModuleInstance, &hModule))
            g_hInst = hModule;
    }
    return g_hInst;
}
