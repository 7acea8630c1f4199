/*
 * Replaces a file by way of a temporary one: the target's attributes are checked, the bytes are
 * written beside it, and a rename puts them in place.
 */
#include "mfcutils/persist/UFileReplacer.h"

#include <afx.h>

namespace {

bool WriteWhole(const char* path, const void* bytes, DWORD len) {
    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes, len, &written, nullptr) && written == len && FlushFileBuffers(file);
    // The close comes first in the expression so that the handle is closed even when the write
    // failed.
    return CloseHandle(file) && ok;
}

} // namespace

bool UFileReplacer::Write(const char* path, const void* bytes, DWORD len) {
    // A rename may replace a read-only file: the user's protection holds.
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    CString folder(path);
    int slash = folder.ReverseFind('\\');
    folder = slash < 0 ? CString(".") : folder.Left(slash + 1);
    char temp[MAX_PATH];
    // The 0 makes the call create the file under an unused name, which is why a failure further
    // down has to delete it. Being in the target's folder keeps the rename on one volume.
    if (!GetTempFileNameA(folder, "qvs", 0, temp))
        return false;
    if (WriteWhole(temp, bytes, len) &&
        MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileA(temp);
    return false;
}
