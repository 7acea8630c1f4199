/*
 * Reverses byte order in two ways: integers are shifted and masked in their unsigned form, so no
 * sign bits are dragged in, while floating-point values are reversed in place as raw bytes and
 * never handled as swapped numbers.
 */
#pragma once

#include <windows.h>

#include <cstring>

// Byte order reversal of 2-, 4- and 8-byte values.
class UByteSwapper {
public:
    static LONG SwapData(LONG v) { return static_cast<LONG>(SwapData(static_cast<ULONG>(v))); }
    static ULONG SwapData(ULONG v) {
        // 0x11223344 becomes 0x44332211.
        return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
    }
    static short SwapData(short v) { return static_cast<short>(SwapData(static_cast<unsigned short>(v))); }
    static unsigned short SwapData(unsigned short v) {
        return static_cast<unsigned short>((v >> 8) | (v << 8));
    }

    static void Swap(short& v) { v = SwapData(v); }
    static void Swap(unsigned short& v) { v = SwapData(v); }
    static void Swap(LONG& v) { v = SwapData(v); }
    static void Swap(ULONG& v) { v = SwapData(v); }
    static void Swap(float& v) { SwapBytes(&v, sizeof v); }
    static void Swap(double& v) { SwapBytes(&v, sizeof v); }

private:
    // Exchanges mirrored bytes up to the middle; for n = 8 the pairs are 0-7, 1-6, 2-5 and 3-4.
    static void SwapBytes(void* p, size_t n) {
        BYTE* b = static_cast<BYTE*>(p);
        for (size_t i = 0; i < n / 2; ++i) {
            BYTE t = b[i];
            b[i] = b[n - 1 - i];
            b[n - 1 - i] = t;
        }
    }
};
