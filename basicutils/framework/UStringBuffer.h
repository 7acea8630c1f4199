#pragma once

#include <cstddef>
#include <windows.h>

// Temporary strings: a 128 KB ring from which formatting functions hand out
// borrowed texts, valid until the ring comes round again. Worker threads
// format texts too, so every thread has a ring of its own.
class UStringBuffer {
public:
    enum : DWORD {
        kRingSize = 131072,
        kMaxRequest = 65535 // one request is a 16-bit count
    };

    static bool Initialize();
    // Larger requests are clamped to kMaxRequest bytes.
    static char* Reserve(size_t n);
    static char* Text(const char* text);
    static char* Text(const char* text, size_t len);
    static char* Text(int value);
    static WCHAR* ToWide(const char* text);
    static char* ToMultiByte(const WCHAR* text);
    static void ToWide(const char* text, WCHAR* output);
    static void ToMultiByte(const WCHAR* text, char* output);
    static char* FourccToText(DWORD code);
};
