#pragma once

#include "windowsutils/CRegistry.h"

#include <afx.h>

class CIniProfile;

// Numbered debug lines (1=..., 2=...) in section "Debug" of "log.ini" in the
// program folder, closed by "End Log". Silent unless the registry value
// Debug\Enable of the application's key is exactly 1.
class CDebugLogger {
public:
    CDebugLogger();
    virtual ~CDebugLogger();

    void LogText(const char* text);
    // Through the first logger alive; nothing without one.
    static void Log(const char* text);

    bool IsEnabled() const { return mEnabled; }
    DWORD GetLineCount() const { return mLineCount; }
    static CString GetLogFile();

    static CDebugLogger* sLogger;

    static const char* const kLogFile;
    static const char* const kSection;
    static const char* const kEndLine;

private:
    // A copy would share the profile it owns.
    CDebugLogger(const CDebugLogger&) = delete;
    CDebugLogger& operator=(const CDebugLogger&) = delete;

    CRegistry mSwitch;
    bool mEnabled;
    CIniProfile* mProfile;
    DWORD mLineCount;
};
