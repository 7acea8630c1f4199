#pragma once

#include <windows.h>

// Starts the movie services for as long as it lives and records their
// version. Objects may nest; each one that started the services counts once.
class StQuickTime {
public:
    // The text is not used.
    explicit StQuickTime(const char* text = nullptr);
    StQuickTime(const StQuickTime&) = delete;
    StQuickTime& operator=(const StQuickTime&) = delete;
    virtual ~StQuickTime();

    // Version 6.5 or later.
    static bool CheckVersion() { return sVersion > 0x064FFFFF; }
    // Later than 7.0.2.
    static bool SupportH264() { return sVersion > 0x0702FFFF; }

    // As the services report it: major version in the top byte, then one
    // nibble each for the minor version and the revision; 0 until read.
    static DWORD sVersion;
    // How many objects started the services and have not stopped them.
    static int sInitialized;

private:
    bool mStarted;
};
