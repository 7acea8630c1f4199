#pragma once

#include <windows.h>

// The process-wide product identifier. The first instance registers itself;
// later instances and copies hold their value without replacing it.
class StApplicationId {
public:
    explicit StApplicationId(DWORD id = 0);
    StApplicationId(const StApplicationId& other);
    StApplicationId& operator=(const StApplicationId& other);
    virtual ~StApplicationId();

    void SetId(DWORD id) { mId = id; }
    DWORD GetId() const { return mId; }

    // The registered instance's id, or 0 when none is registered.
    static DWORD Id() { return sId ? sId->mId : 0; }

    static StApplicationId* sId;

private:
    DWORD mId;
};
