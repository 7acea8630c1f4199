/*
 * Connects the module to Windows and COM through the g_Templates table. Loading and unloading run
 * the table's init routines, class requests look up a matching entry, and COM asks here whether
 * the module can go.
 */
#include "platform/dshowbase/CFactoryTemplate.h"

#include "platform/dshowbase/DbgLog.h"

#include <new>

BOOL WINAPI DllEntryPoint(HINSTANCE hInstance, ULONG ulReason, LPVOID) {
    switch (ulReason) {
    case DLL_PROCESS_ATTACH:
        DisableThreadLibraryCalls(hInstance);
        // Stored before the init routines run, so they can already rely on it.
        SetModuleInstance(hInstance);
        for (int i = 0; i < g_cTemplates; ++i)
            if (g_Templates[i].m_lpfnInit != NULL)
                g_Templates[i].m_lpfnInit(TRUE, g_Templates[i].m_ClsID);
        break;
    case DLL_PROCESS_DETACH:
        for (int i = 0; i < g_cTemplates; ++i)
            if (g_Templates[i].m_lpfnInit != NULL)
                g_Templates[i].m_lpfnInit(FALSE, g_Templates[i].m_ClsID);
        break;
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID rClsID, REFIID riid, void** pv) {
    CheckPointer(pv, E_POINTER);
    *pv = NULL;
    // A factory offers just these two interfaces, so others are refused before anything is
    // allocated.
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory))
        return E_NOINTERFACE;
    for (int i = 0; i < g_cTemplates; ++i) {
        if (!g_Templates[i].IsClassID(rClsID))
            continue;
        CClassFactory* pFactory = new (std::nothrow) CClassFactory(&g_Templates[i]);
        if (pFactory == NULL)
            return E_OUTOFMEMORY;
        // This reference belongs to the caller.
        pFactory->AddRef();
        *pv = static_cast<IClassFactory*>(pFactory);
        return S_OK;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

// Live objects include the class factories themselves.
STDAPI DllCanUnloadNow() {
    // Either a server lock or one live object keeps the module loaded.
    return CClassFactory::IsLocked() || CBaseObject::ObjectsActive() != 0 ? S_FALSE : S_OK;
}
