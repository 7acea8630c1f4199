/*
 * Keeps the leading number of a registry text, as atoi stops at the dot.
 */
#include "windowsutils/USystemUtils.h"

#include "windowsutils/URegistryUtils.h"

#include <cstdlib>

int USystemUtils::GetKernelVersion() {
    const char* text = URegistryUtils::GetRegistryTextValue(
        true, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\CurrentVersion");
    return std::atoi(text);
}
