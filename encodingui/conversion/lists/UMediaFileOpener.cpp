/*
 * Gates a shell launch on checks made in turn: the path names an existing non-folder, its
 * extension is not on a fixed refusal list, and the file-type registry holds that extension. Open
 * runs CanOpen itself, so a caller need not ask first.
 */
#include "encodingui/conversion/lists/UMediaFileOpener.h"

#include "graphengine/registries/CSplitterInfo.h"
#include "mfcutils/app/UShellUtils.h"
#include "windowsutils/UFileUtils.h"

#include <windows.h>

namespace {

// Whatever the registry has been edited to say, these run or redirect.
const char* const kNeverOpened[] = {"exe", "com", "bat", "cmd", "pif", "scr",
                                    "lnk", "url", "msi", "cpl", "vbs", "js"};

bool IsKnownMediaExtension(const CString& extension) {
    CSplitterInfo* registry = CSplitterInfo::sSplitterInfo;
    // Without a registry, or with an empty extension, nothing counts as known and the file is
    // refused.
    if (!registry || extension.IsEmpty())
        return false;
    for (const char* refused : kNeverOpened)
        if (extension == refused)
            return false;
    CFileFilterData& data = registry->GetFilterData();
    if (data.FindExtension(extension))
        return true;
    for (int i = 0; i < data.GetFileTypeCount(); ++i) {
        CFileTypeData* type = data.GetFileType(i);
        if (type && type->FindExtension(extension))
            return true;
    }
    return false;
}

} // namespace

bool UMediaFileOpener::CanOpen(const char* path) {
    if (!path || !*path)
        return false;
    DWORD attributes = ::GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    CString extension = UFileUtils::GetFileExtension(path);
    // The refusal list is lower case and compared exactly, so EXE has to become exe to be caught.
    extension.MakeLower();
    return IsKnownMediaExtension(extension);
}

bool UMediaFileOpener::Open(const char* path) {
    if (!CanOpen(path))
        return false;
    UShellUtils::Open(path);
    return true;
}
