/*
 * Offers copies whose size is part of the name, and one for any length built on the largest of
 * them. The caller provides that many readable bytes at s and writable bytes at d.
 */
#pragma once

#include <cstddef>

// Fixed-size block copies; source and destination never overlap.
class UMemoryUtils {
public:
    static void* memcpy1(void* d, const void* s);
    static void* memcpy2(void* d, const void* s);
    static void* memcpy4(void* d, const void* s);
    static void* memcpy8(void* d, const void* s);
    static void* memcpy16(void* d, const void* s);
    static void* memcpy32(void* d, const void* s);
    static void* memcpy64(void* d, const void* s);
    static void* memcpy128(void* d, const void* s);
    static void* memcpy256(void* d, const void* s);
    static void* memcpy512(void* d, const void* s);
    static void* memcpy1024(void* d, const void* s);
    static void* fastmemcpy(void* d, const void* s, size_t n);
};
