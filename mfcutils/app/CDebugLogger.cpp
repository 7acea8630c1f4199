/*
 * Writes numbered text lines to a log file if a registry switch, read once at construction, is on.
 * The first logger alive also serves the static Log.
 */
#include "mfcutils/app/CDebugLogger.h"

#include "mfcutils/persist/UDirectoryUtils.h"
#include "windowsutils/CIniProfile.h"

#include <cstdio>

CDebugLogger* CDebugLogger::sLogger = nullptr;

const char* const CDebugLogger::kLogFile = "log.ini";
const char* const CDebugLogger::kSection = "Debug";
const char* const CDebugLogger::kEndLine = "End Log";

CDebugLogger::CDebugLogger()
    : mSwitch(kSection, "Enable", nullptr), mEnabled(false), mProfile(nullptr), mLineCount(0) {
    // A later logger does not take over Log, but its own LogText still works.
    if (!sLogger)
        sLogger = this;
    mEnabled = mSwitch.GetValue(0) == 1;
    if (mEnabled) {
        mProfile = new CIniProfile;
        mProfile->SetIniFile(GetLogFile());
    }
}

CDebugLogger::~CDebugLogger() {
    // This has to precede the delete, as LogText writes through the profile. The closing line
    // takes a number too: after 3 lines it is 4.
    LogText(kEndLine);
    delete mProfile;
    mProfile = nullptr;
    if (sLogger == this)
        sLogger = nullptr;
}

CString CDebugLogger::GetLogFile() { return UDirectoryUtils::GetAppDirectory() + kLogFile; }

void CDebugLogger::LogText(const char* text) {
    if (!mEnabled || !mProfile)
        return;
    // Incremented before use, so the first key is "1".
    ++mLineCount;
    char key[16];
    std::snprintf(key, sizeof key, "%d", static_cast<int>(mLineCount));
    CRegistry line(kSection, key, mProfile);
    line.SetTextValue(text ? text : "");
}

void CDebugLogger::Log(const char* text) {
    if (sLogger)
        sLogger->LogText(text);
}
