/*
 * Groups Windows Media profiles by version number and keeps each group sorted by profile name.
 * AddSetting is the usual way in: it finds or creates the entry for a version and passes the
 * profile on to it. Lookups then go from CWmProfilesInfo::Find to the entry's own Find or
 * FindFirst. Lookups that find nothing return null. The first default-constructed list is also
 * reachable through the static sInfo.
 */
#include "graphengine/codecs/CWmProfilesInfo.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"
#include "graphengine/codecs/UCodecListUtils.h"

#include <cstring>

CMetaClass CWmProfileVersion::sMetaClass;
bool CWmProfileVersion::sInitialized = CWmProfileVersion::Initialize();
CWmProfilesInfo* CWmProfilesInfo::sInfo = nullptr;
CMetaClass CWmProfilesInfo::sMetaClass;
// Each Initialize call uses the sMetaClass of its own class, so both must remain defined above
// their sInitialized.
bool CWmProfilesInfo::sInitialized = CWmProfilesInfo::Initialize();

bool CWmProfileVersion::Initialize() {
    return InitializeMetaClass<CWmProfileVersion>(sMetaClass, kWmProfileVersionType);
}

CWmProfileVersion::CWmProfileVersion() : mVersion(0), mProfiles(true) {}

CWmProfileVersion::CWmProfileVersion(const CWmProfileVersion& other)
    : CPersistObject(other), mVersion(other.mVersion), mProfiles(other.mProfiles) {}

CWmProfileVersion& CWmProfileVersion::operator=(const CWmProfileVersion& other) {
    CPersistObject::operator=(other);
    mVersion = other.mVersion;
    // Self-assignment must not reach the list, whose source and target would be the same.
    if (this != &other)
        mProfiles = other.mProfiles;
    return *this;
}

CWmProfileVersion::~CWmProfileVersion() {}

bool CWmProfileVersion::IsInstanceOf(LONG type) const {
    return type == kWmProfileVersionType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CWmProfileVersion::Clone() const { return ClonePersistObject(*this); }

bool CWmProfileVersion::SetVersion(unsigned short version) {
    return UDataCommon::Change(*this, mVersion, ValidateVersion(version), kWmProfileVersionVersionChanged,
                               &CWmProfileVersion::SideEffectVersionChanged);
}

// The cast gives null for an entry that is not a runtime profile. Such entries still count in
// GetProfileCount, so loops over the index have to test the result.
CWmProfile2* CWmProfileVersion::GetProfile(int index) const {
    return dynamic_cast<CWmProfile2*>(mProfiles.GetAt(index));
}

// A null profile is ignored. The comparison takes CMediaProfile because a loaded list can hold
// plain profiles, and it goes by byte value, so "Zoom" comes before "audio". The name has to be
// final before the call, as it decides the position.
void CWmProfileVersion::AddProfile(CWmProfile2* profile) {
    if (profile)
        UCodecListUtils::AddSorted<CMediaProfile>(mProfiles, profile,
                                                  [](const CMediaProfile& a, const CMediaProfile& b) {
                                                      return std::strcmp(a.GetName(), b.GetName()) < 0;
                                                  });
}

// The match is exact and case-sensitive. If several profiles share a name, the first in the list
// is returned.
CWmProfile2* CWmProfileVersion::Find(const char* name) const {
    if (!name)
        return nullptr;
    for (int i = 0; i < GetProfileCount(); ++i) {
        CWmProfile2* profile = GetProfile(i);
        if (profile && std::strcmp(profile->GetName(), name) == 0)
            return profile;
    }
    return nullptr;
}

CWmProfile2* CWmProfileVersion::FindFirst(bool audioOnly) const {
    for (int i = 0; i < GetProfileCount(); ++i) {
        CWmProfile2* profile = GetProfile(i);
        // The two flags must differ: audioOnly true accepts a profile without video, and false
        // accepts one with video. A profile with neither audio nor video therefore also matches
        // audioOnly.
        if (profile && profile->GetHasVideo() != audioOnly)
            return profile;
    }
    return nullptr;
}

void CWmProfileVersion::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kWmProfileVersionVersionTag, mVersion);
    mProfiles.Save(kWmProfileVersionProfilesTag, storage);
}

void CWmProfileVersion::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    storage.Load(kWmProfileVersionVersionTag, mVersion);
    mProfiles.Load(kWmProfileVersionProfilesTag, storage);
}

bool CWmProfilesInfo::Initialize() {
    return InitializeMetaClass<CWmProfilesInfo>(sMetaClass, kWmProfilesInfoType);
}

CWmProfilesInfo::CWmProfilesInfo() : mVersions(true) {
    // A later list leaves sInfo alone and does not move up when the first is destroyed; sInfo is
    // then null until another list is default-constructed.
    if (!sInfo)
        sInfo = this;
}

// Copying does not touch sInfo, so a clone never becomes the shared list.
CWmProfilesInfo::CWmProfilesInfo(const CWmProfilesInfo& other)
    : CPersistObject(other), mVersions(other.mVersions) {}

CWmProfilesInfo& CWmProfilesInfo::operator=(const CWmProfilesInfo& other) {
    CPersistObject::operator=(other);
    if (this != &other)
        mVersions = other.mVersions;
    return *this;
}

CWmProfilesInfo::~CWmProfilesInfo() {
    // Only the registered list clears the pointer; destroying a copy or a later list must not
    // unregister the first.
    if (sInfo == this)
        sInfo = nullptr;
}

bool CWmProfilesInfo::IsInstanceOf(LONG type) const {
    return type == kWmProfilesInfoType || CPersistObject::IsInstanceOf(type);
}

// Returns null if there is no memory for the new list object, so the caller has to test the
// result.
CPersistObject* CWmProfilesInfo::Clone() const { return new (std::nothrow) CWmProfilesInfo(*this); }

CWmProfileVersion* CWmProfilesInfo::GetVersion(int index) const {
    return UCodecListUtils::ItemAt<CWmProfileVersion>(mVersions, index,
                                                      CWmProfileVersion::kWmProfileVersionType);
}

CWmProfileVersion* CWmProfilesInfo::Find(unsigned short version) const {
    for (int i = 0; i < GetVersionCount(); ++i) {
        CWmProfileVersion* entry = GetVersion(i);
        if (entry && entry->GetVersion() == version)
            return entry;
    }
    return nullptr;
}

// Keeps one entry per version as long as entries are added here, because an existing one is
// returned. A new entry goes to the end, so versions 9, 7, 8 stay in that order.
CWmProfileVersion* CWmProfilesInfo::Add(unsigned short version) {
    CWmProfileVersion* entry = Find(version);
    if (entry)
        return entry;
    entry = new CWmProfileVersion;
    entry->SetVersion(version);
    mVersions.Add(entry);
    return entry;
}

// The version entry is created even for a null profile, which AddProfile then ignores, leaving the
// entry empty.
void CWmProfilesInfo::AddSetting(unsigned short version, CWmProfile2* profile) {
    Add(version)->AddProfile(profile);
}

void CWmProfilesInfo::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    mVersions.Save(kWmProfilesInfoVersionsTag, storage);
}

// Profiles read back this way are plain ones, so Find and FindFirst in the entries skip them.
void CWmProfilesInfo::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    mVersions.Load(kWmProfilesInfoVersionsTag, storage);
}
