/*
 * Rounds by adding one half and truncating, so 2.5 gives 3 and -2.5 gives -2, and formats byte
 * counts in whole units, rounded down.
 */
#include "basicutils/framework/UMathUtils.h"

#include "basicutils/framework/UStringBuffer.h"

#include <cstdio>

LONG UMathUtils::Round(double x) { return static_cast<LONG>(static_cast<DWORD>(Round64(x))); }

LONGLONG UMathUtils::Round64(double x) { return static_cast<LONGLONG>(x + 0.5); }

char* UMathUtils::Format(DWORD bytes) {
    char* out = UStringBuffer::Reserve(64);
    // Exactly 1048576 still reads "1024 KB", and 1024 reads "1024 Bytes".
    if (bytes >= 1048577)
        std::snprintf(out, 64, "%d MB", static_cast<int>(bytes / 1048576));
    else if (bytes <= 1024)
        std::snprintf(out, 64, "%u Bytes", static_cast<unsigned>(bytes));
    else
        std::snprintf(out, 64, "%d KB", static_cast<int>(bytes / 1024));
    return out;
}
