#pragma once

#include <windows.h>

#include <objidl.h>

// Called once per device of a category: the context given to Iterate, the
// device's moniker, its friendly name and the moniker's display name (both
// ANSI) and 0.
typedef void (*TDeviceCallback)(void* context, IMoniker* moniker, const char* friendlyName,
                                const char* displayName, unsigned short reserved);

// The walk of one category of the system device enumerator, for the codec
// and format system's population of its device and codec lists.
class UDeviceIterator {
public:
    // Reports each device that has both a display name and a friendly name,
    // in the enumerator's order; returns how many were reported. A category
    // without devices (the enumerator answers it with no class enumerator)
    // reports nothing and is not an error. COM must be initialised.
    static int Iterate(REFGUID category, TDeviceCallback callback, void* context);
};
