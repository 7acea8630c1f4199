/*
 * Registers and unregisters the COM classes and DirectShow filters that the g_Templates table
 * lists. Class entries go to the registry under HKEY_CLASSES_ROOT, and filters go through the
 * system's filter mapper. Registration writes the classes first and then the filters; removal
 * takes the filters out first and the classes after them. Results travel as HRESULTs, with
 * registry errors converted on the way.
 */
#include "platform/dshowbase/AMovieSetup.h"

#include "platform/dshowbase/CFactoryTemplate.h"
#include "platform/dshowbase/DbgLog.h"

#include <cstddef>
#include <uuids.h>
#include <vfwmsgs.h>

// RegisterFilters casts the pin array to REGFILTERPINS, so the size and the checked offsets must
// agree or the mapper would read wrong fields.
static_assert(sizeof(AMOVIESETUP_PIN) == sizeof(REGFILTERPINS), "pin setup data is a REGFILTERPINS");
static_assert(offsetof(AMOVIESETUP_PIN, lpMediaType) == offsetof(REGFILTERPINS, lpMediaType),
              "pin setup data is a REGFILTERPINS");
static_assert(offsetof(AMOVIESETUP_PIN, strConnectsToPin) == offsetof(REGFILTERPINS, strConnectsToPin),
              "pin setup data is a REGFILTERPINS");

namespace {
// "CLSID\{...}" for a class id.
void ClassKeyName(REFCLSID clsid, WCHAR* name, int size) {
    lstrcpynW(name, L"CLSID\\", size);
    // The prefix is 6 characters long, so the id is written over its terminator. With 38
    // characters for the id and a new terminator, 45 of the callers' 64 are used.
    StringFromGUID2(clsid, name + 6, size - 6);
}

HRESULT SetDefaultValue(HKEY hKey, LPCWSTR name, LPCWSTR value) {
    // A null name sets the key's default value. The size is in bytes and includes the terminator,
    // as REG_SZ data requires.
    LONG rc =
        RegSetValueExW(hKey, name, 0, REG_SZ, (const BYTE*)value, (lstrlenW(value) + 1) * sizeof(WCHAR));
    return HRESULT_FROM_WIN32(rc);
}

HRESULT RegisterFilters(BOOL bRegister) {
    // After the creation step exactly one of the two pointers is set, and it decides which
    // interface the loop uses and what is released at the end.
    IFilterMapper2* pMapper2 = NULL;
    IFilterMapper* pMapper = NULL;
    HRESULT hr = CoCreateInstance(CLSID_FilterMapper2, NULL, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                  (void**)&pMapper2);
    if (FAILED(hr)) {
        hr = CoCreateInstance(CLSID_FilterMapper, NULL, CLSCTX_INPROC_SERVER, IID_IFilterMapper,
                              (void**)&pMapper);
        if (FAILED(hr))
            return hr;
    }
    for (int i = 0; i < g_cTemplates && SUCCEEDED(hr); ++i) {
        const AMOVIESETUP_FILTER* pSetup = g_Templates[i].m_pAMovieSetup_Filter;
        // An entry without filter data is a plain COM class: it gets its registry keys but nothing
        // in the mapper.
        if (pSetup == NULL)
            continue;
        if (pMapper2 != NULL) {
            if (bRegister) {
                REGFILTER2 rf2;
                // Version 1 selects the form of the structure that holds cPins and rgPins.
                rf2.dwVersion = 1;
                rf2.dwMerit = pSetup->dwMerit;
                rf2.cPins = pSetup->nPins;
                rf2.rgPins = reinterpret_cast<const REGFILTERPINS*>(pSetup->lpPin);
                hr = pMapper2->RegisterFilter(*pSetup->clsID, pSetup->strName, NULL,
                                              &CLSID_LegacyAmFilterCategory, NULL, &rf2);
            } else {
                hr = pMapper2->UnregisterFilter(&CLSID_LegacyAmFilterCategory, NULL, *pSetup->clsID);
            }
        } else {
            if (bRegister) {
                hr = pMapper->RegisterFilter(*pSetup->clsID, pSetup->strName, pSetup->dwMerit);
                // The older interface takes no pin array, so each pin is added after its filter
                // and each media type after its pin. The first failure ends the loops.
                for (UINT p = 0; p < pSetup->nPins && SUCCEEDED(hr); ++p) {
                    const AMOVIESETUP_PIN& pin = pSetup->lpPin[p];
                    hr = pMapper->RegisterPin(
                        *pSetup->clsID, pin.strName, pin.bRendered, pin.bOutput, pin.bZero, pin.bMany,
                        pin.clsConnectsToFilter ? *pin.clsConnectsToFilter : GUID_NULL, pin.strConnectsToPin);
                    for (UINT t = 0; t < pin.nMediaTypes && SUCCEEDED(hr); ++t)
                        hr = pMapper->RegisterPinType(*pSetup->clsID, pin.strName,
                                                      *pin.lpMediaType[t].clsMajorType,
                                                      *pin.lpMediaType[t].clsMinorType);
                }
            } else {
                hr = pMapper->UnregisterFilter(*pSetup->clsID);
            }
        }
        // Removing what is not there is no failure.
        if (!bRegister && (hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || hr == VFW_E_NOT_FOUND))
            hr = S_OK;
    }
    if (pMapper2 != NULL)
        pMapper2->Release();
    if (pMapper != NULL)
        pMapper->Release();
    return hr;
}
} // namespace

STDAPI AMovieSetupRegisterServer(CLSID clsServer, LPCWSTR szDescription, LPCWSTR szFileName,
                                 LPCWSTR szThreadingModel, LPCWSTR szServerType) {
    WCHAR keyName[64];
    ClassKeyName(clsServer, keyName, 64);
    HKEY hKey = NULL;
    // Opens the key if it already exists, so registering again overwrites the old values.
    LONG rc = RegCreateKeyExW(HKEY_CLASSES_ROOT, keyName, 0, NULL, 0, KEY_WRITE, NULL, &hKey, NULL);
    if (rc != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(rc);
    HRESULT hr = SetDefaultValue(hKey, NULL, szDescription);
    HKEY hServer = NULL;
    if (SUCCEEDED(hr)) {
        rc = RegCreateKeyExW(hKey, szServerType, 0, NULL, 0, KEY_WRITE, NULL, &hServer, NULL);
        // ERROR_SUCCESS converts to S_OK, so one line covers both outcomes.
        hr = HRESULT_FROM_WIN32(rc);
    }
    if (SUCCEEDED(hr)) {
        hr = SetDefaultValue(hServer, NULL, szFileName);
        if (SUCCEEDED(hr))
            hr = SetDefaultValue(hServer, L"ThreadingModel", szThreadingModel);
        // Closed only here, where the key is known to have been opened.
        RegCloseKey(hServer);
    }
    RegCloseKey(hKey);
    return hr;
}

STDAPI AMovieSetupUnregisterServer(CLSID clsServer) {
    WCHAR keyName[64];
    ClassKeyName(clsServer, keyName, 64);
    LONG rc = RegDeleteTreeW(HKEY_CLASSES_ROOT, keyName);
    // A class that was not registered counts as removed, so unregistering twice succeeds.
    if (rc == ERROR_FILE_NOT_FOUND)
        return S_OK;
    // The key itself may already be gone along with its tree, which is why not found is accepted
    // below.
    if (rc == ERROR_SUCCESS)
        rc = RegDeleteKeyW(HKEY_CLASSES_ROOT, keyName);
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND ? S_OK : HRESULT_FROM_WIN32(rc);
}

STDAPI AMovieDllRegisterServer2(BOOL bRegister) {
    WCHAR path[MAX_PATH];
    DWORD len = GetModuleFileNameW(GetModuleInstance(), path, MAX_PATH);
    // A length of MAX_PATH means that the path was cut off. If no error code is set, a fixed one
    // is used, because converting 0 would report success.
    if (len == 0 || len >= MAX_PATH)
        return HRESULT_FROM_WIN32(GetLastError() != 0 ? GetLastError() : ERROR_FILENAME_EXCED_RANGE);

    HRESULT hr = S_OK;
    if (bRegister) {
        // The first class that fails ends the registration before the filter mapper is touched.
        for (int i = 0; i < g_cTemplates && SUCCEEDED(hr); ++i)
            hr = AMovieSetupRegisterServer(*g_Templates[i].m_ClsID, g_Templates[i].m_Name, path);
        if (FAILED(hr))
            return hr;
    }

    HRESULT hrInit = CoInitialize(NULL);
    hr = RegisterFilters(bRegister);
    // Only a successful CoInitialize may be balanced. That includes S_FALSE for a thread already
    // initialised, but not the failure for a different threading mode.
    if (SUCCEEDED(hrInit))
        CoUninitialize();

    if (!bRegister) {
        // The loop has no early exit, so one failure does not keep the remaining classes
        // registered; hr holds on to the first error.
        for (int i = 0; i < g_cTemplates; ++i) {
            HRESULT hrClass = AMovieSetupUnregisterServer(*g_Templates[i].m_ClsID);
            if (SUCCEEDED(hr))
                hr = hrClass;
        }
    }
    return hr;
}
