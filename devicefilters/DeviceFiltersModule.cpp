#include "contracts/FilterIdentifiers.h"
#include "devicefilters/CffExportFilter.h"
#include "platform/dshowbase/AMovieSetup.h"
#include "platform/dshowbase/CFactoryTemplate.h"

#include <uuids.h>

// The device filter module: one export filter, its registration and the COM entry points.

namespace {

const AMOVIESETUP_MEDIATYPE kAnyType = {&GUID_NULL, &GUID_NULL};

// The registered pin names; the pins are "Video In" and "Audio In" at run time.
const AMOVIESETUP_PIN kPins[] = {
    {L"Video Input", TRUE, FALSE, FALSE, FALSE, &GUID_NULL, nullptr, 1, &kAnyType},
    {L"Audio Input", TRUE, FALSE, FALSE, FALSE, &GUID_NULL, nullptr, 1, &kAnyType},
};

const AMOVIESETUP_FILTER kPspExport = {&CLSID_SelvanePspExport, L"Quillo Video ff PSP Export",
                                       MERIT_DO_NOT_USE, sizeof(kPins) / sizeof(kPins[0]), kPins};

} // namespace

CFactoryTemplate g_Templates[] = {
    {kPspExport.strName, kPspExport.clsID, CffPspExportFilter::CreateInstance, nullptr, &kPspExport},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    return DllEntryPoint(instance, reason, reserved);
}

STDAPI DllRegisterServer() { return AMovieDllRegisterServer2(TRUE); }

STDAPI DllUnregisterServer() { return AMovieDllRegisterServer2(FALSE); }
