// A Windows Media profile list of the tests, kept apart from the data
// model's headers like the codec system.
#pragma once

#include <windows.h>

class UTestWmProfiles {
public:
    // Makes the process's profile list hold one profile; Uninstall removes
    // the list again.
    static void Install(unsigned short version, const char* name, ULONG bitrate);
    static void Uninstall();
};
