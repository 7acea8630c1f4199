/*
 * Takes paths apart, rebuilds them with another extension or a number, and tests, reads, writes
 * and deletes files. SplitPath accepts both slashes and splits off a drive, while
 * GetFileExtension, GetFileNameOnly and GetPathOnly look for a backslash only.
 * GetNonExistingFileName draws its candidates from GetNumberedFileName and tests them with
 * FileExist. Returned strings live in UStringBuffer storage.
 */
#include "windowsutils/UFileUtils.h"

#include "basicutils/framework/CHandle.h"
#include "basicutils/framework/UStringBuffer.h"
#include "basicutils/framework/UStringUtils.h"

#include <cstdio>
#include <string>

namespace {

// The parts of a path as the runtime's path splitter gives them: drive
// ("C:"), folder up to its last "\" or "/", name, extension from the name's
// last "." with the dot.
struct SPathParts {
    std::string drive, folder, name, extension;
};

// Splits "C:\clips\a.b.avi" into "C:", "\clips\", "a.b" and ".avi". Joining the four parts gives
// the path again; a null path gives four empty parts.
SPathParts SplitPath(const char* path) {
    SPathParts parts;
    std::string rest(path ? path : "");
    if (rest.size() >= 2 && rest[1] == ':') {
        parts.drive = rest.substr(0, 2);
        rest = rest.substr(2);
    }
    size_t slash = rest.find_last_of("\\/");
    if (slash != std::string::npos) {
        parts.folder = rest.substr(0, slash + 1);
        rest = rest.substr(slash + 1);
    }
    // Searched only after the folder is cut off, so a dot in a folder name does not start an
    // extension.
    size_t dot = rest.rfind('.');
    if (dot != std::string::npos) {
        parts.extension = rest.substr(dot);
        rest = rest.substr(0, dot);
    }
    parts.name = rest;
    return parts;
}

char* Result(const std::string& text) {
    char* out = UStringBuffer::Reserve(UFileUtils::kMaxPath);
    // Copies at most kMaxPath - 1 characters and terminates them; a longer text is cut.
    lstrcpynA(out, text.c_str(), UFileUtils::kMaxPath);
    return out;
}

} // namespace

char* UFileUtils::GetFileExtension(const char* path) {
    if (!path)
        return UStringBuffer::Text("");
    const char* dot = UStringUtils::strrchr(path, '.');
    const char* slash = UStringUtils::strrchr(path, '\\');
    // A dot before the last backslash belongs to a folder: "C:\a.b\file" has no extension.
    if (!dot || (slash && dot < slash))
        return UStringBuffer::Text("");
    return UStringBuffer::Text(dot + 1);
}

char* UFileUtils::GetFileNameOnly(const char* path) {
    if (!path)
        return UStringBuffer::Text("");
    const char* slash = UStringUtils::strrchr(path, '\\');
    return UStringBuffer::Text(slash ? slash + 1 : path);
}

char* UFileUtils::GetFileNameWithoutExtension(const char* path) { return Result(SplitPath(path).name); }

char* UFileUtils::GetPathOnly(const char* path) {
    if (!path)
        return UStringBuffer::Text("");
    const char* slash = UStringUtils::strrchr(path, '\\');
    if (!slash)
        return UStringBuffer::Text(path);
    // Leaves out the backslash itself: "C:\clips\a.avi" gives "C:\clips".
    return UStringBuffer::Text(path, static_cast<size_t>(slash - path));
}

char* UFileUtils::ReplaceExtension(const char* path, const char* extension) {
    if (!path || !path[0])
        return UStringBuffer::Text("");
    SPathParts parts = SplitPath(path);
    std::string text = parts.drive + parts.folder + parts.name;
    // Both "avi" and ".avi" give "name.avi"; a null or empty extension just removes the old one.
    if (extension && extension[0]) {
        if (extension[0] != '.')
            text += '.';
        text += extension;
    }
    return Result(text);
}

void UFileUtils::DeleteFileA(const char* path) {
    if (path)
        ::DeleteFileA(path);
}

bool UFileUtils::FileExist(const char* path) {
    if (!path)
        return false;
    // Asks for no read or write access and shares everything, so a file in use elsewhere can still
    // be found.
    HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return true;
    }
    DWORD error = GetLastError();
    // Only these two errors count as absent. Any other, such as denied access, counts as existing,
    // so GetNonExistingFileName passes over that name.
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

bool UFileUtils::ReadFile(const char* path, CHandle& data) {
    data.Clean();
    if (!path)
        return false;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    // The length is kept in a DWORD, so files of 4 GB or more are refused rather than cut to their
    // low 32 bits.
    if (!GetFileSizeEx(file, &size) || size.QuadPart >= 0x100000000LL) {
        CloseHandle(file);
        return false;
    }
    DWORD length = static_cast<DWORD>(size.QuadPart);
    data.Allocate(length, true);
    DWORD read = 0;
    BOOL ok = length == 0 || ::ReadFile(file, data.GetBuffer(), length, &read, nullptr);
    CloseHandle(file);
    // An empty file succeeds without a read; a read shorter than the file counts as failure.
    return ok && read == length;
}

bool UFileUtils::WriteFile(const char* path, const unsigned char* bytes, DWORD length) {
    if (!path)
        return false;
    ::DeleteFileA(path);
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // With length 0 nothing is written and bytes may be null; the result is an empty file.
    BOOL ok = length == 0 || (bytes && ::WriteFile(file, bytes, length, &written, nullptr));
    CloseHandle(file);
    return ok && written == length;
}

char* UFileUtils::GetNumberedFileName(const char* path, DWORD n) {
    if (n == 0)
        return Result(path ? path : "");
    SPathParts parts = SplitPath(path);
    char number[32];
    // The plain name counts as the first, so numbers start at 2: n = 1 turns "clip.avi" into "clip
    // 2.avi".
    std::snprintf(number, sizeof number, " %d", static_cast<int>(n + 1));
    return Result(parts.drive + parts.folder + parts.name + number + parts.extension);
}

char* UFileUtils::GetNonExistingFileName(const char* path) {
    for (DWORD n = 0; n < kNumberedTries; ++n) {
        char* candidate = GetNumberedFileName(path, n);
        if (!FileExist(candidate))
            return candidate;
    }
    // Reached when every name tried was taken; this last name is returned without a test and may
    // exist.
    return GetNumberedFileName(path, kLastNumber);
}
