/*
 * Reads the marker left by the previous guard, then sets it until this guard is destroyed.
 */
#include "mfcutils/app/StCrashGuard.h"

#include "windowsutils/CRegistry.h"

StCrashGuard* StCrashGuard::sGuard = nullptr;

const char* const StCrashGuard::kSection = "Crash Guard";
const char* const StCrashGuard::kKey = "Running";

StCrashGuard::StCrashGuard() : mCrashed(false) {
    CRegistry marker(kSection, kKey, nullptr);
    // Read before the marker is set to 1 below, or each guard would report a crash.
    mCrashed = marker.GetValue(0) != 0;
    marker.SetValue(1);
    if (!sGuard)
        sGuard = this;
}

StCrashGuard::~StCrashGuard() {
    CRegistry(kSection, kKey, nullptr).SetValue(0);
    if (sGuard == this)
        sGuard = nullptr;
}

bool StCrashGuard::CrashedLastTime() { return sGuard ? sGuard->mCrashed : false; }
