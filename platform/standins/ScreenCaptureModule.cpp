#include "contracts/FilterIdentifiers.h"
#include "platform/dshowbase/AMovieSetup.h"
#include "platform/dshowbase/CFactoryTemplate.h"
#include "platform/standins/ScreenCaptureSource.h"

#include <uuids.h>

// The screen-capture source's module: one filter, registered with the lowest
// merit so that the graph never picks it on its own.

namespace {

const AMOVIESETUP_MEDIATYPE kVideoType = {&MEDIATYPE_Video, &MEDIASUBTYPE_RGB32};
const AMOVIESETUP_PIN kPins[] = {
    {L"Capture", FALSE, TRUE, FALSE, FALSE, &GUID_NULL, nullptr, 1, &kVideoType}};
const AMOVIESETUP_FILTER kScreenCapture = {&CLSID_ScreenCaptureSource, L"Selvane Screen Capture",
                                           MERIT_DO_NOT_USE, 1, kPins};

} // namespace

CFactoryTemplate g_Templates[] = {
    {kScreenCapture.strName, kScreenCapture.clsID, CScreenCaptureSourceFilter::CreateInstance, nullptr,
     &kScreenCapture},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    return DllEntryPoint(instance, reason, reserved);
}

STDAPI DllRegisterServer() { return AMovieDllRegisterServer2(TRUE); }

STDAPI DllUnregisterServer() { return AMovieDllRegisterServer2(FALSE); }
