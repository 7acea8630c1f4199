#pragma once

#include <afx.h>

class CIniProfile;

// The "blocked" marks of the codec and device testers: an item is marked 1
// in its own section for the time of its test, so an item that crashed the
// process stays marked and is never tried again.
class UTestMarks {
public:
    static constexpr const char* kCodecsFile = "codecs.ini";
    static constexpr const char* kDevicesFile = "devices.ini";
    static constexpr const char* kBlockedKey = "blocked";

    // The file of that name in the common application-data folder.
    static CString GetMarksFile(const char* fileName);
    // 0 when missing.
    static DWORD GetBlocked(CIniProfile* profile, const char* name);
    static void SetBlocked(CIniProfile* profile, const char* name, DWORD value);
    // The section of a display name: a "]" or a line break would end the
    // section header early or open a line of its own, so each becomes "_".
    static CString GetSectionName(const char* name);
};
