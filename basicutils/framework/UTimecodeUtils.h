/*
 * Turns seconds or separate time fields into text, and text back into seconds. The texts are
 * borrowed from the calling thread's ring, so a caller copies what it wants to keep.
 */
#pragma once

#include <windows.h>

// Time texts; every result is a ring string.
class UTimecodeUtils {
public:
    static char* Format(double seconds);
    static char* FormatShort(double seconds);
    static char* FormatTimecode(WORD h, WORD m, WORD s, WORD f, bool dot);
    static char* FormatTimecode(WORD h, WORD m, WORD s);
    static void ParseTime(DWORD seconds, WORD& h, WORD& m, WORD& s);
    static char* FormatTime(DWORD seconds);
    static char* FormatTime(WORD h, WORD m, WORD s);
    static char* FriendlyFormat(double seconds);
    static char* FullFormat(DWORD seconds);
    static char* FullFormat(WORD h, WORD m, WORD s);
    static double Parse(const char* text);
};
