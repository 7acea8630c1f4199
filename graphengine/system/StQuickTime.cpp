#include "graphengine/system/StQuickTime.h"

#include "platform/standins/MovieToolbox.h"

DWORD StQuickTime::sVersion = 0;
int StQuickTime::sInitialized = 0;

StQuickTime::StQuickTime(const char*) : mStarted(false) {
    if (InitializeQTML(0) != noErr)
        return;
    LONG version = 0;
    if (Gestalt(gestaltQuickTime, &version) == noErr)
        sVersion = static_cast<DWORD>(version);
    if (EnterMovies() != noErr) {
        TerminateQTML();
        return;
    }
    mStarted = true;
    ++sInitialized;
}

StQuickTime::~StQuickTime() {
    // Only an object that started the services stops them: a failed start
    // must not take another object's start away.
    if (mStarted && sInitialized != 0) {
        ExitMovies();
        TerminateQTML();
        --sInitialized;
    }
}
