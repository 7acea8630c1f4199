#pragma once

#include <windows.h>

// Tracing and assertions of the filter modules. In release builds every
// macro compiles to nothing (EXECUTE_ASSERT still evaluates its argument);
// a build that defines DEBUG or _DEBUG writes through OutputDebugString.

enum {
    LOG_TIMING = 0x01,
    LOG_TRACE = 0x02,
    LOG_MEMORY = 0x04,
    LOG_LOCKING = 0x08,
    LOG_ERROR = 0x10,
};

#if defined(DEBUG) || defined(_DEBUG)
#define DSHOWBASE_DEBUG 1
void WINAPI DbgLogInfo(DWORD type, DWORD level, LPCSTR format, ...);
void WINAPI DbgAssert(LPCSTR condition, LPCSTR file, INT line);
#define DbgLog(_x_) DbgLogInfo _x_
#define DbgBreak(_x_) DbgAssert(_x_, __FILE__, __LINE__)
#define DSHOW_ASSERT(_x_)                                                                                    \
    do {                                                                                                     \
        if (!(_x_))                                                                                          \
            DbgAssert(#_x_, __FILE__, __LINE__);                                                             \
    } while (0)
#define EXECUTE_ASSERT(_x_) DSHOW_ASSERT(_x_)
#define NAME(_x_) TEXT(_x_)
#else
#define DbgLog(_x_) ((void)0)
#define DbgBreak(_x_) ((void)0)
#define DSHOW_ASSERT(_x_) ((void)0)
#define EXECUTE_ASSERT(_x_) ((void)(_x_))
#define NAME(_x_) ((LPCTSTR)NULL)
#endif

// MFC defines its own ASSERT; whichever comes first stays.
#ifndef ASSERT
#define ASSERT(_x_) DSHOW_ASSERT(_x_)
#endif

#define CheckPointer(p, ret)                                                                                 \
    do {                                                                                                     \
        if ((p) == NULL)                                                                                     \
            return (ret);                                                                                    \
    } while (0)
#define ValidateReadPtr(p, cb) ((void)0)
#define ValidateWritePtr(p, cb) ((void)0)
#define ValidateReadWritePtr(p, cb) ((void)0)
