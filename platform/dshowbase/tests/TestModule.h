// Creation functions of the test module's filters.
#pragma once

#include "platform/dshowbase/CUnknown.h"

CUnknown* WINAPI CreateTestSource(LPUNKNOWN pUnk, HRESULT* phr);
CUnknown* WINAPI CreateTestInvert(LPUNKNOWN pUnk, HRESULT* phr);
CUnknown* WINAPI CreateTestInPlace(LPUNKNOWN pUnk, HRESULT* phr);
CUnknown* WINAPI CreateTestSink(LPUNKNOWN pUnk, HRESULT* phr);
