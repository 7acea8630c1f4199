#pragma once

#include <afx.h>

// IPv4 addresses as one 32-bit number, first byte most significant.
class UIpUtils {
public:
    static CString FormatIpAddress(DWORD address);
    // Each dot-separated part is read as atoi reads it and only its low 8 bits
    // count; missing parts are 0, null text is 0.
    static DWORD ParseIpAddress(const char* text);
};
