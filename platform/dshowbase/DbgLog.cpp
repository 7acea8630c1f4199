/*
 * Formats the trace and assertion messages of debug builds in fixed buffers, cutting overlong
 * text, and sends them to the debugger.
 */
#include "platform/dshowbase/DbgLog.h"

#ifdef DSHOWBASE_DEBUG
#include <cstdarg>
#include <cstdio>

void WINAPI DbgLogInfo(DWORD type, DWORD level, LPCSTR format, ...) {
    char line[1024];
    int n = snprintf(line, sizeof(line), "dshow(%lx,%lu): ", (unsigned long)type, (unsigned long)level);
    va_list args;
    va_start(args, format);
    // After a prefix such as "dshow(2,1): ", 12 characters, the limit is 1010 bytes, leaving room
    // for the newline.
    vsnprintf(line + n, sizeof(line) - n - 2, format, args);
    va_end(args);
    lstrcatA(line, "\n");
    OutputDebugStringA(line);
}

void WINAPI DbgAssert(LPCSTR condition, LPCSTR file, INT line) {
    char text[1024];
    snprintf(text, sizeof(text), "assertion failed: %s at %s(%d)\n", condition, file, line);
    OutputDebugStringA(text);
}
#endif
