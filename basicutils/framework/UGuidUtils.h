#pragma once

#include <windows.h>

class UGuidUtils {
public:
    // 36 upper-case hex digits with dashes and no braces; empty for the null GUID.
    static char* GuidToString(const GUID& guid);
    // The null GUID for any text not in that layout.
    static GUID GuidFromString(const char* text);
};
