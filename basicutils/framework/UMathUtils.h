#pragma once

#include <windows.h>

class UMathUtils {
public:
    // x + 0.5 truncated toward zero.
    static LONG Round(double x);
    static LONGLONG Round64(double x);
    // "%d Bytes", "%d KB" or "%d MB" as a ring string.
    static char* Format(DWORD bytes);
};
