/*
 * Holds an ordered list of encoder profiles, which it deletes with itself, and offers the first
 * system constructed as the shared sSystem.
 */
#include "encodingui/CRealSystem.h"

CRealSystem* CRealSystem::sSystem = nullptr;

CRealProfile::CRealProfile(const char* name, bool hasVideo) : mName(name ? name : ""), mHasVideo(hasVideo) {}

CRealProfile::~CRealProfile() {}

CRealSystem::CRealSystem() {
    if (!sSystem)
        sSystem = this;
}

CRealSystem::~CRealSystem() {
    // Only the registered system empties the slot; destroying a second one leaves the first in
    // place.
    if (sSystem == this)
        sSystem = nullptr;
    for (int i = 0; i < GetProfileCount(); ++i)
        delete GetProfile(i);
    mProfiles.RemoveAll();
}

CRealProfile* CRealSystem::AddProfile(const char* name, bool hasVideo) {
    CRealProfile* profile = new CRealProfile(name, hasVideo);
    mProfiles.Add(profile);
    return profile;
}

CRealProfile* CRealSystem::FindProfile(const char* name) const {
    // A null name finds nothing, and the comparison is case-sensitive.
    for (int i = 0; name && i < GetProfileCount(); ++i)
        if (GetProfile(i)->GetName() == name)
            return GetProfile(i);
    return nullptr;
}

CRealProfile* CRealSystem::FindFirst(bool audioOnly) const {
    for (int i = 0; i < GetProfileCount(); ++i)
        if (GetProfile(i)->GetHasVideo() != audioOnly)
            return GetProfile(i);
    return nullptr;
}
