#pragma once

#include <string>
#include <vector>

// One RealMedia encoding profile: its name and whether it encodes video.
class CRealProfile {
public:
    CRealProfile(const char* name, bool hasVideo) : mName(name ? name : ""), mHasVideo(hasVideo) {}
    virtual ~CRealProfile() {}

    const char* GetName() const { return mName.c_str(); }
    bool GetHasVideo() const { return mHasVideo; }

private:
    std::string mName;
    bool mHasVideo;
};

// The RealMedia profile library: the profiles in a stable order, looked up
// by index and by name. No RealMedia encoder exists here, so the system
// offers no profile unless one is added. The first system constructed is
// CRealSystem::sSystem until it is destroyed.
class CRealSystem {
public:
    CRealSystem();
    CRealSystem(const CRealSystem&) = delete;
    CRealSystem& operator=(const CRealSystem&) = delete;
    virtual ~CRealSystem();

    int GetProfileCount() const { return static_cast<int>(mProfiles.size()); }
    // Null outside 0 .. count - 1.
    CRealProfile* GetProfile(int index) const;
    // Exact, case-sensitive; null when none.
    CRealProfile* FindProfile(const char* name) const;
    // The first profile without video (audio only), else the first with video.
    CRealProfile* FindFirst(bool audioOnly) const;
    // The system owns the added profile.
    void AddProfile(CRealProfile* profile);

    static CRealSystem* sSystem;

private:
    std::vector<CRealProfile*> mProfiles;
};
