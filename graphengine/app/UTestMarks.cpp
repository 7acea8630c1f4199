/*
 * Reads and writes the testers' marks as numbers in an ini profile, one section per item. Reading
 * and writing build the section name the same way, so a mark is found again under the same display
 * name.
 */
#include "graphengine/app/UTestMarks.h"

#include "mfcutils/persist/UDirectoryUtils.h"
#include "windowsutils/CIniProfile.h"
#include "windowsutils/CRegistry.h"

CString UTestMarks::GetMarksFile(const char* fileName) {
    return UDirectoryUtils::GetCommonAppDataDirectory() + fileName;
}

DWORD UTestMarks::GetBlocked(CIniProfile* profile, const char* name) {
    CRegistry mark(GetSectionName(name), kBlockedKey, profile);
    return mark.GetValue(0);
}

void UTestMarks::SetBlocked(CIniProfile* profile, const char* name, DWORD value) {
    CRegistry mark(GetSectionName(name), kBlockedKey, profile);
    mark.SetValue(value);
}

CString UTestMarks::GetSectionName(const char* name) {
    CString section = name ? name : "";
    for (int i = 0; i < section.GetLength(); ++i) {
        char c = section[i];
        // "Mic [USB]" becomes "Mic [USB_": the opening bracket does no harm within a header and
        // stays.
        if (c == ']' || c == '\r' || c == '\n')
            section.SetAt(i, '_');
    }
    return section;
}
