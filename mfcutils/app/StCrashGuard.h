#pragma once

// A registry marker (Crash Guard\Running of the application's key) that is 1
// only while a guard is alive: a run that ended inside a guarded operation
// leaves it set, and the next guard reports it once.
class StCrashGuard {
public:
    StCrashGuard();
    StCrashGuard(const StCrashGuard& other) = default;
    StCrashGuard& operator=(const StCrashGuard& other) = default;
    virtual ~StCrashGuard();

    bool Crashed() const { return mCrashed; }
    // Crashed of the first guard alive; false without one.
    static bool CrashedLastTime();

    static StCrashGuard* sGuard;

    static const char* const kSection;
    static const char* const kKey;

private:
    bool mCrashed;
};
