/*
 * Puts a list with one Windows Media profile in the global place where the size estimate looks,
 * replacing an earlier test list first, and takes it away again.
 */
#include "encodingui/conversion/decisions/tests/UTestWmProfiles.h"

#include "graphengine/codecs/CWmProfilesInfo.h"

namespace {

CWmProfilesInfo* sInstalled = nullptr;

} // namespace

void UTestWmProfiles::Install(unsigned short version, const char* name, ULONG bitrate) {
    Uninstall();
    sInstalled = new CWmProfilesInfo;
    CWmProfile2* profile = new CWmProfile2(nullptr, nullptr);
    profile->SetName(name);
    profile->SetBitrate(bitrate);
    sInstalled->AddSetting(version, profile);
    CWmProfilesInfo::sInfo = sInstalled;
}

void UTestWmProfiles::Uninstall() {
    // Clears the global pointer before the delete, but leaves a list set by others alone.
    if (CWmProfilesInfo::sInfo == sInstalled)
        CWmProfilesInfo::sInfo = nullptr;
    delete sInstalled;
    sInstalled = nullptr;
}
