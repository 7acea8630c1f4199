/*
 * Converts between a 32-bit IPv4 number and its dotted text, one byte at a time.
 */
#include "mfcutils/app/UIpUtils.h"

#include <cstdlib>
#include <cstring>

CString UIpUtils::FormatIpAddress(DWORD address) {
    CString text;
    text.Format("%d.%d.%d.%d", static_cast<int>((address >> 24) & 0xFF),
                static_cast<int>((address >> 16) & 0xFF), static_cast<int>((address >> 8) & 0xFF),
                static_cast<int>(address & 0xFF));
    return text;
}

DWORD UIpUtils::ParseIpAddress(const char* text) {
    if (!text)
        return 0;
    DWORD address = 0;
    const char* part = text;
    for (int i = 0; i < 4; ++i) {
        DWORD byte = 0;
        if (part) {
            byte = static_cast<DWORD>(std::atoi(part)) & 0xFF;
            const char* dot = std::strchr(part, '.');
            part = dot ? dot + 1 : nullptr;
        }
        // Shifting on each of the four passes keeps missing parts in place as zeros: "10.1" grows
        // through 0x0A and 0x0A01 to 0x0A010000.
        address = (address << 8) | byte;
    }
    return address;
}
