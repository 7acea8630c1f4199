// Base definitions every header of the framework layer shares: the Win32
// headers, the debugging macros and the handler marker.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <stdarg.h>
#include <stddef.h>
#include <string.h>

// Diagnostics are compiled out: the system is always built for release.
#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#define ASSERT_VALID(p) ((void)0)
#define ASSERT_KINDOF(c, p) ((void)0)
#define TRACE(...) ((void)0)
#define TRACE0(s) ((void)0)
#define TRACE1(s, a) ((void)0)
#define TRACE2(s, a, b) ((void)0)
#define TRACE3(s, a, b, c) ((void)0)
#define DEBUG_ONLY(f) ((void)0)
#define UNUSED_ALWAYS(x) ((void)(x))

// Marks message handlers in class declarations.
#define afx_msg

#ifndef AFXAPI
#define AFXAPI
#endif
#ifndef AFX_EXT_CLASS
#define AFX_EXT_CLASS
#endif
#ifndef AFX_CLASS_EXPORT
#define AFX_CLASS_EXPORT
#endif
#ifndef AFX_CLASS_IMPORT
#define AFX_CLASS_IMPORT
#endif

#ifndef _countof
#define _countof(a) (sizeof(a) / sizeof((a)[0]))
#endif

// An opaque place in a collection; BEFORE_START_POSITION starts a walk.
struct __POSITION {};
typedef __POSITION* POSITION;
#define BEFORE_START_POSITION ((POSITION)-1L)
