#pragma once

#include <windows.h>

// Reads text values at arbitrary registry paths. Every key it opens or
// creates is asked for reading, setting values and creating subkeys.
class URegistryUtils {
public:
    static const REGSAM kAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

    // Opens (never creates) a key directly below HKLM (true) or HKCU (false).
    static HKEY GetTopRegistry(bool localMachine, const char* keyName);
    // Opens a subkey, creating it when missing.
    static HKEY GetRegistry(HKEY parent, const char* keyName);
    // The value's bytes as a borrowed text; empty when it cannot be read.
    static char* GetTextValue(HKEY key, const char* valueName);
    static void CloseRegistry(HKEY key);
    // path is top\sub\...\value name; empty text on any failure.
    static char* GetRegistryTextValue(bool localMachine, const char* path);
    // path is sub\...\value name below key; null for a null key or path.
    static char* GetRegistryKeyTextValue(HKEY key, const char* path);
};
