#pragma once

#include "basicutils/framework/CPointerList.h"

#include <afx.h>

// A RealMedia encoder profile: its name and whether it encodes video.
class CRealProfile {
public:
    CRealProfile(const char* name, bool hasVideo);
    virtual ~CRealProfile();

    const CString& GetName() const { return mName; }
    bool GetHasVideo() const { return mHasVideo; }

private:
    CString mName;
    bool mHasVideo;
};

// The RealMedia profiles of the process. The engine loads none (its
// RealMedia switch is off), so sSystem stays null; the first system
// constructed takes the slot until it is destroyed.
class CRealSystem {
public:
    CRealSystem();
    CRealSystem(const CRealSystem&) = delete;
    CRealSystem& operator=(const CRealSystem&) = delete;
    virtual ~CRealSystem();

    // The system owns an added profile; profiles keep their order.
    CRealProfile* AddProfile(const char* name, bool hasVideo);
    int GetProfileCount() const { return mProfiles.GetItemCount(); }
    CRealProfile* GetProfile(int index) const { return static_cast<CRealProfile*>(mProfiles.GetAt(index)); }
    CRealProfile* FindProfile(const char* name) const;
    // The first profile without video (true) or with video (false).
    CRealProfile* FindFirst(bool audioOnly) const;

    static CRealSystem* sSystem;

private:
    CPointerList mProfiles;
};
