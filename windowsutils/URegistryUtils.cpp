/*
 * Resolves a path of the form top\sub\...\value name to a text by opening one key per component.
 * The part before the first backslash is opened below HKLM or HKCU, the rest is walked
 * recursively, and the last component is read as a value name. A level closes the key it opened
 * once the deeper call has returned. A key that cannot be opened travels up as null and becomes an
 * empty text at the entry point.
 */
#include "windowsutils/URegistryUtils.h"

#include "basicutils/framework/UStringBuffer.h"

#include <cstring>
#include <string>
#include <vector>

HKEY URegistryUtils::GetTopRegistry(bool localMachine, const char* keyName) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(localMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, keyName, 0, kAccess, &key) !=
        ERROR_SUCCESS)
        return nullptr;
    return key;
}

HKEY URegistryUtils::GetRegistry(HKEY parent, const char* keyName) {
    HKEY key = nullptr;
    if (!parent || RegCreateKeyExA(parent, keyName, 0, nullptr, REG_OPTION_NON_VOLATILE, kAccess, nullptr,
                                   &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

char* URegistryUtils::GetTextValue(HKEY key, const char* valueName) {
    DWORD size = 0;
    if (!key || RegQueryValueExA(key, valueName, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return UStringBuffer::Text("");
    // The spare zero byte ends the text even when the value was stored without a terminator: 3
    // bytes of data get a 4-byte buffer whose last byte stays 0.
    std::vector<char> bytes(size + 1, 0);
    if (RegQueryValueExA(key, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(bytes.data()), &size) !=
        ERROR_SUCCESS)
        return UStringBuffer::Text("");
    bytes[size] = 0;
    return UStringBuffer::Text(bytes.data());
}

void URegistryUtils::CloseRegistry(HKEY key) {
    if (key)
        RegCloseKey(key);
}

char* URegistryUtils::GetRegistryTextValue(bool localMachine, const char* path) {
    if (!path)
        return UStringBuffer::Text("");
    // The caller's path is const, so the cut is made in a copy; the + 1 brings the terminator
    // along.
    std::vector<char> copy(path, path + std::strlen(path) + 1);
    char* cut = std::strchr(copy.data(), '\\');
    if (!cut)
        return UStringBuffer::Text("");
    *cut = 0;
    HKEY top = GetTopRegistry(localMachine, copy.data());
    char* result = GetRegistryKeyTextValue(top, cut + 1);
    CloseRegistry(top);
    return result ? result : UStringBuffer::Text("");
}

char* URegistryUtils::GetRegistryKeyTextValue(HKEY key, const char* path) {
    if (!key || !path)
        return nullptr;
    const char* cut = std::strchr(path, '\\');
    if (!cut)
        return GetTextValue(key, path);
    // For "A\B\Value" the name is "A" and the recursive call gets "B\Value". If A cannot be
    // opened, sub is null and the guard at the top of that call ends the walk.
    std::string name(path, cut);
    HKEY sub = GetRegistry(key, name.c_str());
    char* result = GetRegistryKeyTextValue(sub, cut + 1);
    CloseRegistry(sub);
    return result;
}
