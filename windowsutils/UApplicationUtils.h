#pragma once

#include <windows.h>

// The names under which the product presents itself, from its application
// identifier (StApplicationId::Id in practice).
class UApplicationUtils {
public:
    enum : DWORD { kQuilloVideoPspId = 63387 };

    // Constant texts.
    static const char* GetRegistryName(DWORD id);
    static const char* GetShortApplicationName(DWORD id);
    // Borrowed strings of UStringBuffer: "Selvane <short name>" and that
    // followed by the running executable's simple version text.
    static char* GetApplicationName(DWORD id);
    static char* GetApplicationNameWithVersion(DWORD id);

    static const char* const kCompanyName;
};
