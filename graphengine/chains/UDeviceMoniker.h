#pragma once

#include <afx.h>

#include <windows.h>

// The DirectShow headers need the COM interfaces first.
#include <strmif.h>

// The first device of the category whose friendly name is the name and,
// when deviceName is not empty, whose moniker display name is deviceName;
// the caller owns the reference. Null when none matches or binds. With
// deviceNameOnly a known moniker name alone picks the device, so a device
// is found even when its friendly name was changed or is shared.
IBaseFilter* BindDeviceByName(REFCLSID category, const char* friendlyName, const char* deviceName,
                              bool deviceNameOnly = false);
