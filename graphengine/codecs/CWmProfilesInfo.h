#pragma once

#include "basicutils/framework/CPersistList.h"
#include "graphengine/codecs/CWmProfile2.h"

// The profiles of one Windows Media profile version (4, 7, 8, 9; 0 for any
// other), sorted by name.
class CWmProfileVersion : public CPersistObject {
public:
    enum : LONG { kWmProfileVersionType = 'wmpf', kWmProfileVersionVersionChanged = 'wmpg' };
    static constexpr const char* kWmProfileVersionVersionTag = "version";
    static constexpr const char* kWmProfileVersionProfilesTag = "profiles";

    CWmProfileVersion();
    CWmProfileVersion(const CWmProfileVersion& other);
    CWmProfileVersion& operator=(const CWmProfileVersion& other);
    ~CWmProfileVersion() override;

    LONG GetObjectType() const override { return kWmProfileVersionType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual unsigned short ValidateVersion(unsigned short version) { return version; }
    virtual void SideEffectVersionChanged() {}

    bool SetVersion(unsigned short version);
    unsigned short GetVersion() const { return mVersion; }

    int GetProfileCount() const { return mProfiles.GetItemCount(); }
    // Only runtime profiles are offered: a loaded list holds plain profiles.
    CWmProfile2* GetProfile(int index) const;
    int GetProfileIndex(CWmProfile2* profile) const { return mProfiles.GetIndex(profile); }
    // The entry owns an added profile.
    void AddProfile(CWmProfile2* profile);
    void RemoveProfile(CWmProfile2* profile) { mProfiles.Remove(profile); }
    CWmProfile2* Find(const char* name) const;
    // The first profile without video (audio only), else the first with video.
    CWmProfile2* FindFirst(bool audioOnly) const;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    unsigned short mVersion;
    CPersistList mProfiles;
};

// The Windows Media profiles by version, in the order the versions came.
// The first list constructed is CWmProfilesInfo::sInfo until it is destroyed.
class CWmProfilesInfo : public CPersistObject {
public:
    enum : LONG { kWmProfilesInfoType = 'wpfs' };
    static constexpr const char* kWmProfilesInfoVersionsTag = "versions";

    CWmProfilesInfo();
    CWmProfilesInfo(const CWmProfilesInfo& other);
    CWmProfilesInfo& operator=(const CWmProfilesInfo& other);
    ~CWmProfilesInfo() override;

    LONG GetObjectType() const override { return kWmProfilesInfoType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    int GetVersionCount() const { return mVersions.GetItemCount(); }
    CWmProfileVersion* GetVersion(int index) const;
    void AddVersion(CWmProfileVersion* version) { mVersions.Add(version); }
    void RemoveVersion(CWmProfileVersion* version) { mVersions.Remove(version); }
    CWmProfileVersion* Find(unsigned short version) const;
    CWmProfileVersion* Add(unsigned short version);
    // The version's entry takes the profile.
    void AddSetting(unsigned short version, CWmProfile2* profile);

    static CWmProfilesInfo* sInfo;
    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CPersistList mVersions;
};
