#pragma once

#include <windows.h>

// Writes a whole file so that it is either replaced completely or left as it
// was: the bytes go to a temporary file beside the target, which is renamed
// over the target only once every byte was written and flushed. A read-only
// target is left as it is and the write fails.
class UFileReplacer {
public:
    static bool Write(const char* path, const void* bytes, DWORD len);
};
