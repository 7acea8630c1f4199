#pragma once

#include <windows.h>

// Hexadecimal text of bytes. alt picks a second alphabet; the system itself
// always uses the plain one.
class UHexConverter {
public:
    static const char sText[17];
    static const char sEncryptedText[17];

    static char* MakeText(const BYTE* bytes, DWORD len, bool alt);
    static void MakeText(const BYTE* byte, char* output, bool alt);
    static BYTE* MakeData(const char* text, bool alt);
    static BYTE MakeBinary(const char* twoLetters, bool alt);
    static BYTE MakeBinary(char letter, bool alt);
};
