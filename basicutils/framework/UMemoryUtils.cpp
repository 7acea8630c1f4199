/*
 * Copies blocks of a fixed size through memcpy, and splits a copy of run-time length into
 * 1024-byte blocks and a remainder. Like memcpy, the functions return the destination.
 */
#include "basicutils/framework/UMemoryUtils.h"

#include <cstring>

void* UMemoryUtils::memcpy1(void* d, const void* s) { return std::memcpy(d, s, 1); }
void* UMemoryUtils::memcpy2(void* d, const void* s) { return std::memcpy(d, s, 2); }
void* UMemoryUtils::memcpy4(void* d, const void* s) { return std::memcpy(d, s, 4); }
void* UMemoryUtils::memcpy8(void* d, const void* s) { return std::memcpy(d, s, 8); }
void* UMemoryUtils::memcpy16(void* d, const void* s) { return std::memcpy(d, s, 16); }
void* UMemoryUtils::memcpy32(void* d, const void* s) { return std::memcpy(d, s, 32); }
void* UMemoryUtils::memcpy64(void* d, const void* s) { return std::memcpy(d, s, 64); }
void* UMemoryUtils::memcpy128(void* d, const void* s) { return std::memcpy(d, s, 128); }
void* UMemoryUtils::memcpy256(void* d, const void* s) { return std::memcpy(d, s, 256); }
void* UMemoryUtils::memcpy512(void* d, const void* s) { return std::memcpy(d, s, 512); }
void* UMemoryUtils::memcpy1024(void* d, const void* s) { return std::memcpy(d, s, 1024); }

// For n = 2500 the loop copies two blocks, done is 2048 and the last memcpy moves 452 bytes. Below
// 1024 the loop does not run and the remainder is the whole copy.
void* UMemoryUtils::fastmemcpy(void* d, const void* s, size_t n) {
    char* dst = static_cast<char*>(d);
    const char* src = static_cast<const char*>(s);
    for (size_t i = 0; i < n / 1024; ++i)
        memcpy1024(dst + 1024 * i, src + 1024 * i);
    size_t done = n / 1024 * 1024;
    std::memcpy(dst + done, src + done, n % 1024);
    return d;
}
