#pragma once

#include <windows.h>

class CHandle;

// Path and whole-file functions; every text result is a borrowed string of
// UStringBuffer.
class UFileUtils {
public:
    enum { kMaxPath = 260 };
    // Numbered names are tried up to "name 60000", then "name 100000" is
    // taken untested.
    enum : DWORD { kNumberedTries = 60000, kLastNumber = 99999 };

    // The text after the last "." when it follows the last "\", else empty.
    static char* GetFileExtension(const char* path);
    static char* GetFileNameOnly(const char* path);
    static char* GetFileNameWithoutExtension(const char* path);
    static char* GetPathOnly(const char* path);
    // "THM" and ".THM" both give "...\name.THM"; an empty extension drops it.
    static char* ReplaceExtension(const char* path, const char* extension);
    static void DeleteFileA(const char* path);
    // Only a file-not-found or path-not-found answer means missing.
    static bool FileExist(const char* path);
    static bool ReadFile(const char* path, CHandle& data);
    // True only when every byte was written.
    static bool WriteFile(const char* path, const unsigned char* bytes, DWORD length);
    // n = 0: the path; otherwise "<name> <n + 1><.ext>".
    static char* GetNumberedFileName(const char* path, DWORD n);
    static char* GetNonExistingFileName(const char* path);
};
