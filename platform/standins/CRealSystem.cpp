/*
 * Keeps owned profiles in the order they were added and answers lookups with null when nothing
 * matches, while a static pointer names the system that registered itself.
 */
#include "platform/standins/CRealSystem.h"

#include <cstring>

CRealSystem* CRealSystem::sSystem = nullptr;

CRealSystem::CRealSystem() {
    if (!sSystem)
        sSystem = this;
}

CRealSystem::~CRealSystem() {
    // Destroying a system that does not hold the pointer leaves the registered one in place.
    if (sSystem == this)
        sSystem = nullptr;
    for (CRealProfile* profile : mProfiles)
        delete profile;
}

CRealProfile* CRealSystem::GetProfile(int index) const {
    return index >= 0 && index < GetProfileCount() ? mProfiles[static_cast<size_t>(index)] : nullptr;
}

CRealProfile* CRealSystem::FindProfile(const char* name) const {
    if (!name)
        return nullptr;
    for (CRealProfile* profile : mProfiles)
        if (std::strcmp(profile->GetName(), name) == 0)
            return profile;
    return nullptr;
}

CRealProfile* CRealSystem::FindFirst(bool audioOnly) const {
    // Unequal flags match: audioOnly true accepts a profile without video.
    for (CRealProfile* profile : mProfiles)
        if (profile->GetHasVideo() != audioOnly)
            return profile;
    return nullptr;
}

void CRealSystem::AddProfile(CRealProfile* profile) {
    if (profile)
        mProfiles.push_back(profile);
}
