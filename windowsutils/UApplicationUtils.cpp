/*
 * Builds the product's names from an application identifier: one identifier has names of its own,
 * every other value gets the general ones. The longer names are put together from the shorter.
 */
#include "windowsutils/UApplicationUtils.h"

#include "basicutils/framework/UStringBuffer.h"
#include "windowsutils/CVersion.h"

#include <cstdio>

const char* const UApplicationUtils::kCompanyName = "Selvane";

const char* UApplicationUtils::GetRegistryName(DWORD id) {
    return id == kQuilloVideoPspId ? "zQuilloVideoPsp" : "zSoftware";
}

const char* UApplicationUtils::GetShortApplicationName(DWORD id) {
    return id == kQuilloVideoPspId ? "Quillo Video for PSP" : "Software";
}

char* UApplicationUtils::GetApplicationName(DWORD id) {
    char* out = UStringBuffer::Reserve(256);
    std::snprintf(out, 256, "%s %s", kCompanyName, GetShortApplicationName(id));
    return out;
}

char* UApplicationUtils::GetApplicationNameWithVersion(DWORD id) {
    // The extra zero byte keeps the path terminated even if it fills all MAX_PATH characters.
    char module[MAX_PATH + 1] = {0};
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    CVersion version(module);
    char* name = GetApplicationName(id);
    char* versionText = version.GetSimpleVersionText();
    // Fits the longest parts exactly: 255 + a space + 127 + the terminator = 384.
    char* out = UStringBuffer::Reserve(256 + 128);
    std::snprintf(out, 256 + 128, "%s %s", name, versionText);
    return out;
}
