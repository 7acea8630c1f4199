/*
 * Hands out zeroed blocks from a per-thread ring and builds text copies and code page conversions
 * on them. Nothing is freed singly: a block is overwritten once later requests come round to it.
 * Since blocks arrive zeroed, most functions here write no terminator.
 */
#include "basicutils/framework/UStringBuffer.h"

#include <cstdio>
#include <cstring>

namespace {

// Frees the ring when its thread ends, so a borrowed text must not outlive the thread that made
// it.
struct SRing {
    char* buffer = nullptr;
    char* current = nullptr;
    ~SRing() { delete[] buffer; }
};

// A small thread-local holder: the ring itself lives on the heap, since
// modules loaded at run time have little static TLS room.
thread_local SRing tRing;

size_t WideLength(const WCHAR* text) { return static_cast<size_t>(lstrlenW(text)); }

} // namespace

bool UStringBuffer::Initialize() {
    if (!tRing.buffer) {
        tRing.buffer = new char[kRingSize]();
        tRing.current = tRing.buffer;
    }
    return true;
}

char* UStringBuffer::Reserve(size_t n) {
    Initialize();
    if (n > kMaxRequest)
        n = kMaxRequest;
    char* end = tRing.buffer + kRingSize;
    char* out = tRing.current;
    // A block is never split: when the rest is too short, it starts again at the front. The <=
    // keeps current below the end even after an exact fit.
    if (static_cast<size_t>(end - out) <= n)
        out = tRing.buffer;
    std::memset(out, 0, n);
    tRing.current = out + n;
    return out;
}

char* UStringBuffer::Text(const char* text) {
    if (!text)
        return nullptr;
    return Text(text, std::strlen(text));
}

char* UStringBuffer::Text(const char* text, size_t len) {
    if (!text)
        return nullptr;
    // Leaves room for two zero bytes after the text.
    if (len > kMaxRequest - 2)
        len = kMaxRequest - 2;
    char* out = Reserve(len + 2);
    // Stops at a NUL inside len, so a shorter text is not read past its end.
    size_t copy = strnlen(text, len);
    std::memcpy(out, text, copy);
    return out;
}

char* UStringBuffer::Text(int value) {
    char* out = Reserve(128);
    std::snprintf(out, 128, "%d", value);
    return out;
}

WCHAR* UStringBuffer::ToWide(const char* text) {
    if (!text)
        return nullptr;
    size_t len = std::strlen(text);
    // Each WCHAR takes two bytes, so 32766 characters and a terminator fit one request.
    if (len > (kMaxRequest - 2) / 2)
        len = (kMaxRequest - 2) / 2;
    WCHAR* out = reinterpret_cast<WCHAR*>(Reserve(2 * len + 2));
    // The conversion call fails for a length of 0; the zeroed block is already an empty text.
    if (len != 0)
        MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(len), out, static_cast<int>(len));
    return out;
}

char* UStringBuffer::ToMultiByte(const WCHAR* text) {
    if (!text)
        return nullptr;
    size_t len = WideLength(text);
    if (len > kMaxRequest - 2)
        len = kMaxRequest - 2;
    char* out = Reserve(len + 2);
    if (len != 0)
        WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(len), out, static_cast<int>(len + 1), nullptr,
                            nullptr);
    return out;
}

void UStringBuffer::ToWide(const char* text, WCHAR* output) {
    int len = lstrlenA(text);
    // The count includes the terminator, so output needs room for len + 1 characters.
    MultiByteToWideChar(CP_ACP, 0, text, len + 1, output, len + 1);
}

void UStringBuffer::ToMultiByte(const WCHAR* text, char* output) {
    int len = lstrlenW(text);
    int written = WideCharToMultiByte(CP_ACP, 0, text, len, output, len + 1, nullptr, nullptr);
    // An explicit length converts no terminator, so it is added here.
    output[written] = 0;
}

// The lowest byte comes first: 0x64636261 gives "abcd".
char* UStringBuffer::FourccToText(DWORD code) {
    char* out = Reserve(5);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((code >> (8 * i)) & 0xFF);
    return out;
}
