#pragma once

#include <windows.h>

// Multibyte forms of the C string functions: character boundaries of the
// ANSI code page are respected where a search could split a character.
class UStringUtils {
public:
    static char* strcpy(char* dst, const char* src);
    static char* strncpy(char* dst, const char* src, size_t n);
    static char* strcat(char* dst, const char* src);
    static char* strncat(char* dst, const char* src, size_t n);
    // -1 when either text is null.
    static int strcmp(const char* a, const char* b);
    static int strncmp(const char* a, const char* b, size_t n);
    static size_t strlen(const char* text);
    static char* strstr(const char* text, const char* part);
    static char* strchr(const char* text, int c);
    static char* strrchr(const char* text, int c);

    // output[0] is the byte length (low 8 bits), the text and its NUL follow.
    static void CtoPascal(unsigned char* output, const char* text);
    static void InsertAt(char* text, WORD position, char c);
    static void RemoveChar(char* text, char c);
};
