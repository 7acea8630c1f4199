/*
 * Wraps the C string functions and adds in-place edits. The searches step by whole characters of
 * the ANSI code page, so the second byte of a double-byte character is never taken for a match
 * start. The edits work in the caller's buffer, which must have room for the result.
 */
#include "basicutils/framework/UStringUtils.h"

#include <cstring>

namespace {

// Advances over one character of the ANSI code page.
const char* NextChar(const char* p) {
    // A lead byte right before the terminator counts as one byte, so the step cannot jump over the
    // end.
    if (IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1] != 0)
        return p + 2;
    return p + 1;
}

} // namespace

char* UStringUtils::strcpy(char* dst, const char* src) { return std::strcpy(dst, src); }

char* UStringUtils::strncpy(char* dst, const char* src, size_t n) { return std::strncpy(dst, src, n); }

char* UStringUtils::strcat(char* dst, const char* src) { return std::strcat(dst, src); }

char* UStringUtils::strncat(char* dst, const char* src, size_t n) { return std::strncat(dst, src, n); }

int UStringUtils::strcmp(const char* a, const char* b) {
    // Two null texts also compare as different.
    if (!a || !b)
        return -1;
    return std::strcmp(a, b);
}

int UStringUtils::strncmp(const char* a, const char* b, size_t n) { return std::strncmp(a, b, n); }

size_t UStringUtils::strlen(const char* text) { return std::strlen(text); }

char* UStringUtils::strstr(const char* text, const char* part) {
    size_t n = std::strlen(part);
    for (const char* p = text; *p; p = NextChar(p))
        if (std::strncmp(p, part, n) == 0)
            return const_cast<char*>(p);
    // Reached with n == 0 only for an empty text, where an empty part is found at the start.
    return n == 0 ? const_cast<char*>(text) : nullptr;
}

char* UStringUtils::strchr(const char* text, int c) {
    const char* p = text;
    for (; *p; p = NextChar(p))
        if (*p == static_cast<char>(c))
            return const_cast<char*>(p);
    // Searching for 0 finds the terminator, as in the C function.
    return c == 0 ? const_cast<char*>(p) : nullptr;
}

// Scans forward and remembers the last match, because character boundaries cannot be told reliably
// from the end.
char* UStringUtils::strrchr(const char* text, int c) {
    const char* found = nullptr;
    const char* p = text;
    for (; *p; p = NextChar(p))
        if (*p == static_cast<char>(c))
            found = p;
    return const_cast<char*>(c == 0 ? p : found);
}

void UStringUtils::CtoPascal(unsigned char* output, const char* text) {
    size_t len = std::strlen(text);
    // A text of 300 bytes stores 44 here but is still copied whole, so output needs len + 2 bytes.
    output[0] = static_cast<unsigned char>(len & 0xFF);
    std::memcpy(output + 1, text, len + 1);
}

void UStringUtils::InsertAt(char* text, WORD position, char c) {
    size_t len = std::strlen(text);
    // A position at or past the end appends.
    if (position >= len) {
        text[len] = c;
        text[len + 1] = 0;
        return;
    }
    // The old terminator is not moved; a new one is written below.
    std::memmove(text + position + 1, text + position, len - position);
    text[position] = c;
    text[len + 1] = 0;
}

void UStringUtils::RemoveChar(char* text, char c) {
    size_t len = std::strlen(text);
    // Going backwards, a removal shifts only bytes already examined. The len - i bytes moved
    // include the terminator.
    for (size_t i = len; i-- > 0;) {
        if (text[i] == c) {
            std::memmove(text + i, text + i + 1, len - i);
            --len;
        }
    }
}
