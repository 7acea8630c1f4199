// The test module: its class table, registration data and entry points.
#include "platform/dshowbase/tests/TestModule.h"

#include "platform/dshowbase/DShowBase.h"
#include "platform/dshowbase/tests/TestFilters.h"

#include <uuids.h>

namespace {
const AMOVIESETUP_MEDIATYPE kRawVideo[] = {{&MEDIATYPE_Video, &MEDIASUBTYPE_TestRaw}};
const AMOVIESETUP_MEDIATYPE kInvertedVideo[] = {{&MEDIATYPE_Video, &MEDIASUBTYPE_TestInverted}};
const AMOVIESETUP_MEDIATYPE kAnyVideo[] = {{&MEDIATYPE_Video, &GUID_NULL}};

// Each pin entry gives name, rendered, output, zero allowed, many allowed, two connection hints,
// and its type count and list.
const AMOVIESETUP_PIN kInvertPins[] = {
    {L"XForm In", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, NULL, 1, kRawVideo},
    {L"XForm Out", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, NULL, 1, kInvertedVideo},
};
// Normal merit lets the graph builder pick this filter by itself when it has to join the raw type
// to the inverted one.
const AMOVIESETUP_FILTER kInvertSetup = {&CLSID_TestInvert, L"Test Invert", MERIT_NORMAL, 2, kInvertPins};

// Filters only ever created by class id.
const AMOVIESETUP_PIN kInPlacePins[] = {
    {L"Input", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, NULL, 1, kAnyVideo},
    {L"Output", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, NULL, 1, kAnyVideo},
};
// This merit keeps the filter out of automatic graph building, although its pins are registered
// for any video subtype.
const AMOVIESETUP_FILTER kInPlaceSetup = {&CLSID_TestInPlace, L"Test In Place", MERIT_DO_NOT_USE, 2,
                                          kInPlacePins};
} // namespace

// The base library looks up this table and g_cTemplates by these names. Entries with a null last
// field are registered as COM classes but not listed with the filter mapper.
CFactoryTemplate g_Templates[] = {
    {L"Test Source", &CLSID_TestSource, CreateTestSource, NULL, NULL},
    {L"Test Invert", &CLSID_TestInvert, CreateTestInvert, NULL, &kInvertSetup},
    {L"Test In Place", &CLSID_TestInPlace, CreateTestInPlace, NULL, &kInPlaceSetup},
    {L"Test Sink", &CLSID_TestSink, CreateTestSink, NULL, NULL},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

STDAPI DllRegisterServer() { return AMovieDllRegisterServer2(TRUE); }

STDAPI DllUnregisterServer() { return AMovieDllRegisterServer2(FALSE); }

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pv) {
    return DllEntryPoint(hInstance, dwReason, pv);
}
