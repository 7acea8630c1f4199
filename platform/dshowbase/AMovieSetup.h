#pragma once

#include <strmif.h>
#include <windows.h>

// Registration data of a filter: the layouts of IFilterMapper2's REGPINTYPES
// and REGFILTERPINS, with constant strings so tables can be static data.
typedef REGPINTYPES AMOVIESETUP_MEDIATYPE;
typedef const AMOVIESETUP_MEDIATYPE* LPAMOVIESETUP_MEDIATYPE;

struct AMOVIESETUP_PIN {
    const WCHAR* strName;
    BOOL bRendered;
    BOOL bOutput;
    BOOL bZero;
    BOOL bMany;
    const CLSID* clsConnectsToFilter;
    const WCHAR* strConnectsToPin;
    UINT nMediaTypes;
    LPAMOVIESETUP_MEDIATYPE lpMediaType;
};
typedef const AMOVIESETUP_PIN* LPAMOVIESETUP_PIN;

struct AMOVIESETUP_FILTER {
    const CLSID* clsID;
    const WCHAR* strName;
    DWORD dwMerit;
    UINT nPins;
    LPAMOVIESETUP_PIN lpPin;
};
typedef const AMOVIESETUP_FILTER* LPAMOVIESETUP_FILTER;

// Registers (or removes) every class of g_Templates: the COM class keys with
// this module's path and threading model "Both", then each filter's setup
// data with the filter mapper (IFilterMapper2, else IFilterMapper).
STDAPI AMovieDllRegisterServer2(BOOL bRegister);

// The COM class keys of one class under HKEY_CLASSES_ROOT\CLSID.
STDAPI AMovieSetupRegisterServer(CLSID clsServer, LPCWSTR szDescription, LPCWSTR szFileName,
                                 LPCWSTR szThreadingModel = L"Both",
                                 LPCWSTR szServerType = L"InprocServer32");
STDAPI AMovieSetupUnregisterServer(CLSID clsServer);
